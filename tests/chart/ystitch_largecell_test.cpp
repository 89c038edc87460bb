// The chart view at its tallest cells: zoom 14 with a vertical count 200 times
// the horizontal one, 28 x 5,600 pixels a cell, wider than any view is tall.
#include "ystitch_overlay_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace overlaytest {
namespace {

constexpr double kTallZoomX = 14;
constexpr double kTallZoomY = 14 * 200;
constexpr int kTallViewW = 300;
constexpr int kTallViewH = 240;

class LargeCellTest : public OverlayTest {
protected:
    // A chart view with rulers of cols x rows stitches filled with the scene,
    // every colour with a glyph mark of its own.
    template <class View = YStitch> View* Chart(int cols, int rows) {
        View* v = MakeChart<View>(kTallViewW, kTallViewH, cols, rows);
        v->SetRulerMode(2);
        FillScene(v, 5);
        for (int n = 1; n <= 10; ++n)
            v->markTable.Entry(n)->mark = {0x2023u + 7u * n, kMarkVector};
        Pump();
        return v;
    }
    static int ScrollY(YStitch* v) {
        int x = 0, y = 0;
        v->GetScrollPos(&x, &y);
        return y;
    }
};

// The view scrolls a cell at a time; each row it stops at paints as the cells
// drawn one by one, in mark mode and in the real view.
TEST_F(LargeCellTest, EveryCellRowPaintsAsTheCellByCellDrawing) {
    YStitch* fast = Chart(8, 5);
    ReferenceStitch* slow = Chart<ReferenceStitch>(8, 5);
    for (bool real : {false, true}) {
        Show(fast, {.zx = kTallZoomX, .zy = kTallZoomY, .real = real});
        Show(slow, {.zx = kTallZoomX, .zy = kTallZoomY, .real = real});
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(std::string(real ? "real" : "marks") + ", row " + std::to_string(row));
            fast->SetVScrollPos(row);
            slow->SetVScrollPos(row);
            EXPECT_EQ(ScrollY(fast), 2 * row);
            const std::vector<COLORREF> want = Pixels(slow);
            EXPECT_EQ(FirstDifference(Pixels(fast), want, fast->GetInnerRect().right + 1), "");
        }
    }
}

// The tallest chart at these cells: its scroll range ends at its last cell row,
// which paints in the cell's colour, and the pointer finds it.
TEST_F(LargeCellTest, TheTallestChartScrollsToItsLastRow) {
    YStitch* v = Chart(2, YStitch::kMaxStitches);
    v->viewOptions &= ~YDBase::kViewGrid;
    v->viewFlags = 0;
    PutCross(v, 2, 2 * YStitch::kMaxStitches - 2, 3);
    v->SetZoomXY(kTallZoomX, kTallZoomY);
    v->SetVScrollPos(-1);
    const int last = 2 * YStitch::kMaxStitches - 2;
    EXPECT_EQ(ScrollY(v), last);
    v->LayoutView();
    const std::unique_ptr<YDIB> picture = RenderAll(v);
    const int x = v->origin.x + 28 + 14, y = v->origin.y + 100;
    EXPECT_EQ(picture->GetColor(x, y), SceneColour(2));
    const YPoint p = v->ClientToImage(false, false, false, x, y);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, last);
}

// Client points to picture positions, snapped to the cell and free, at rows
// scrolled to: a 5,600-pixel cell maps as a 28-pixel one does.
TEST_F(LargeCellTest, ThePointerFindsTheCellAndThePixelUnderIt) {
    YStitch* v = Chart(8, 5);
    v->SetZoomXY(kTallZoomX, kTallZoomY);
    v->SetSnapMode(1);
    const struct {
        int row;    // scrolled to
        int cx, cy; // client point from the picture's origin
        int cellX, cellY, freeX, freeY;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},    {0, 13, 239, 0, 0, 0, 0}, {0, 14, 5, 0, 0, 1, 0},
        {0, 27, 120, 0, 0, 1, 0}, {0, 28, 120, 2, 0, 2, 0}, {0, 111, 230, 6, 0, 7, 0},
        {3, 55, 0, 2, 6, 3, 6},   {3, 56, 239, 4, 6, 4, 6}, {4, 223, 100, 14, 8, 15, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ": " + std::to_string(c.cx) + ", " +
                     std::to_string(c.cy));
        v->SetVScrollPos(c.row);
        v->LayoutView();
        const int x = v->origin.x + c.cx, y = v->origin.y + c.cy;
        const YPoint cell = v->ClientToImage(false, false, false, x, y);
        const YPoint pixel = v->ClientToImage(false, true, false, x, y);
        EXPECT_EQ(cell.x, c.cellX);
        EXPECT_EQ(cell.y, c.cellY);
        EXPECT_EQ(pixel.x, c.freeX);
        EXPECT_EQ(pixel.y, c.freeY);
    }
}

} // namespace
} // namespace overlaytest
