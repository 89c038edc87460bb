// A right press during a left drag of a shape tool, through the desktop's
// mouse, with either button released first: the screen shows what the chart
// holds, without a repaint; with the right button released first the drag
// draws nothing and its band is gone.
#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace commandtest {
namespace rightpress {
namespace {

constexpr int kRightButton = 1;

struct RightPressCase {
    std::string name;
    std::uint16_t tool;
    bool rightFirst; // the right button is released before the left one
};

void PrintTo(const RightPressCase& c, std::ostream* out) {
    *out << c.name;
}

class RightPressTest : public WorkflowTest, public testing::WithParamInterface<RightPressCase> {
protected:
    // The screen over the middle of each chart pixel.
    std::vector<COLORREF> Screen() {
        std::vector<COLORREF> out;
        for (int y = 0; y < kHeight * 2; ++y)
            for (int x = 0; x < kWidth * 2; ++x) {
                YPoint at{0, 0};
                EXPECT_TRUE(chartpointer::PixelPoint(View(), {x, y}, at));
                out.push_back(hl::ReadPixel(View().Handle(), at.x, at.y));
            }
        return out;
    }
    static int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
};

TEST_P(RightPressTest, TheScreenShowsTheChart) {
    const RightPressCase& c = GetParam();
    // A chart without back stitches, changed already: the drag's paints
    // repaint no more than they change.
    ASSERT_NO_FATAL_FAILURE(OpenBlankChart());
    ASSERT_EQ(View().shapes.Count(), 0);
    ChangeByPencil();
    ASSERT_TRUE(Modified());
    if (c.tool)
        Command(c.tool);
    else
        LineTool(1, 5);
    const std::vector<COLORREF> shown = Screen();
    const YPoint a = CellPoint(4, 5), b = CellPoint(9, 8);
    PressAndMove(a, b);
    ASSERT_GT(Differing(shown, Screen()), 2) << "the band is shown";
    Press(kRightButton);
    if (c.rightFirst) Release(kRightButton);
    Release();
    if (!c.rightFirst) Release(kRightButton);
    const std::vector<COLORREF> after = Screen();
    View().Redraw();
    Pump();
    EXPECT_EQ(Differing(after, Screen()), 0) << "the screen is the chart's";
    // Released by the right button, the drag draws the fabric's colour.
    if (c.rightFirst) {
        EXPECT_EQ(Differing(shown, after), 0) << "the band is gone";
    }
}

std::vector<RightPressCase> Cases() {
    const struct {
        const char* name;
        std::uint16_t id;
    } tools[] = {{"Line", 112},          {"BoxFill", 113}, {"Frame", 117},
                 {"FilledEllipse", 118}, {"Ellipse", 119}, {"BackStitch", 0}};
    std::vector<RightPressCase> out;
    for (const auto& t : tools)
        for (bool rightFirst : {true, false})
            out.push_back({std::string(t.name) + (rightFirst ? "RightUpFirst" : "LeftUpFirst"),
                           t.id, rightFirst});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tools, RightPressTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RightPressCase>& i) {
                             return i.param.name;
                         });

} // namespace
} // namespace rightpress
} // namespace commandtest
