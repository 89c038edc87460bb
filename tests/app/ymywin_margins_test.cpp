/*
 * Checks how many empty pixels the margin function finds on each side of a chart's coloured
 * stitches and lines. A table drives the main test: each row builds a small chart, colours its
 * cells, adds its lines as shapes and compares the four margins. Two more tests cover a view with
 * no chart made and a picture filled with the fabric colour. Right and bottom count inwards from
 * the far edges.
 */
#include "mywin_fixture.h"

#include "app/ymywin_margins.h"
#include "imaging/yshape.h"

#include <gtest/gtest.h>

#include <vector>

namespace mywintest {
namespace {

// A chart of 10 x 8 stitches (20 x 16 pixels) with cells and lines.
struct MarginCase {
    const char* name;
    std::vector<YPoint> cells; // stitch cells coloured red
    std::vector<YDRect> lines; // line corners in line units (two pixels a unit)
    YRect margins;             // left, top, right, bottom in pixels
};

// Cell (3, 2) covers pixels 6-7 across and 4-5 down, giving 6, 4, 20 - 8 = 12 and 16 - 6 = 10. The
// vertical line at pixel 10 still takes one pixel of width: 20 - 10 - 1 = 9.
const MarginCase kMargins[] = {
    {"empty", {}, {}, {0, 0, 0, 0}},
    {"one cell", {{3, 2}}, {}, {6, 4, 12, 10}},
    {"cells at every edge", {{0, 3}, {9, 0}, {4, 7}}, {}, {0, 0, 0, 0}},
    {"two cells", {{1, 1}, {6, 5}}, {}, {2, 2, 6, 4}},
    {"one line", {}, {{2, 3, 7, 7}}, {4, 6, 6, 2}},
    {"a line drawn backwards", {}, {{7, 7, 2, 3}}, {4, 6, 6, 2}},
    {"a vertical line", {}, {{5, 1, 5, 4}}, {10, 2, 9, 8}},
    {"a line beyond the picture", {}, {{-4, -2, 30, 30}}, {0, 0, 0, 0}},
    {"cells and lines", {{8, 6}}, {{1, 2, 3, 3}}, {2, 4, 2, 2}},
};

class ContentMargins : public MyWinTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(ContentMargins, BoundTheStitchesAndLines) {
    const MarginCase& c = GetParam();
    MakeChart(10, 8);
    View().vectorUnit = 2.0;
    for (const YPoint& cell : c.cells)
        SetCell(cell.x, cell.y, RGB(200, 0, 0), 1);
    for (const YDRect& line : c.lines) {
        auto* shape = new YShape;
        shape->frame[0] = line.x1;
        shape->frame[1] = line.y1;
        // The extents keep their sign: the backwards line {7, 7, 2, 3} gets -5 and -4, yet must
        // give the margins of the forward one.
        shape->frame[2] = line.x2 - line.x1;
        shape->frame[5] = line.y2 - line.y1;
        ASSERT_TRUE(View().GetShapeSet()->Add(shape));
    }
    const YRect m = YMyWin_GetContentMargins(View());
    EXPECT_EQ(m.left, c.margins.left) << c.name;
    EXPECT_EQ(m.top, c.margins.top) << c.name;
    EXPECT_EQ(m.right, c.margins.right) << c.name;
    EXPECT_EQ(m.bottom, c.margins.bottom) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ContentMargins, ::testing::ValuesIn(kMargins));

TEST_F(MyWinTest, ContentMarginsOfAViewWithoutPictureAreZero) {
    const YRect m = YMyWin_GetContentMargins(View());
    EXPECT_EQ(m.left + m.top + m.right + m.bottom, 0);
}

TEST_F(MyWinTest, ContentMarginsCountTheFabricColourAsEmpty) {
    MakeChart(6, 6);
    View().background[0] = RGB(10, 20, 30);
    Planes().D()->Fill(RGB(10, 20, 30));
    // A single pixel one step of blue away from the fabric colour already counts as content.
    SetPixel(5, 7, RGB(10, 20, 31), 0);
    const YRect m = YMyWin_GetContentMargins(View());
    EXPECT_EQ(m.left, 5);
    EXPECT_EQ(m.top, 7);
    EXPECT_EQ(m.right, 12 - 5 - 1);
    EXPECT_EQ(m.bottom, 12 - 7 - 1);
}

} // namespace
} // namespace mywintest
