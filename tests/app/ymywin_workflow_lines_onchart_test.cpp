// Lines on the main window end on the chart: every line type dragged with Stamp
// off and released past each edge, and a crop of each side (Chart Size, and Edit
// > Crop to selection) across a line; then the chart grows again. What the saved
// file holds, what the screen shows in the grown bands and the colour list's
// count follow the cut lines.
#include "workflow_fixture.h"

#include "app/ycw_resize.h"
#include "app/ydlg_resize.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace commandtest::linesonchart {
namespace {

// A line from its start to its end, in line units.
std::string EndsText(double x0, double y0, double x1, double y1) {
    char text[80];
    std::snprintf(text, sizeof text, "%g,%g-%g,%g", x0, y0, x1, y1);
    return text;
}

class OnChartTest : public WorkflowTest {
protected:
    // The client point the line tools take for grid point (x, y) times 100, in
    // picture pixels, on the chart or beyond it.
    YPoint At(int x, int y) {
        const YPoint o = Corner(0, 0), one = Corner(1, 1);
        return {o.x + x * (one.x - o.x), o.y + y * (one.y - o.y)};
    }

    // Each line's frame from its start to its end, in line units, in the set's order.
    std::vector<std::string> Ends(int from = 1) {
        std::vector<std::string> out;
        const YShapeSet* set = View().GetShapeSet();
        for (int i = from; i <= set->Count(); ++i) {
            const double* f = set->GetAt(i)->frame;
            out.push_back(EndsText(f[0], f[1], f[0] + f[2], f[1] + f[5]));
        }
        return out;
    }

    // Chart Size with stitches added (or, negative, taken) on each side.
    void ChartSize(int top, int left, int right, int bottom) {
        Run(602, Steps{OnDialog<YDlg_Resize>([=](YDlg_Resize& d) {
                YCW_Resize& c = d.Canvas();
                const std::pair<std::uint16_t, int> added[] = {{YCW_Resize::kIdAddTop, top},
                                                               {YCW_Resize::kIdAddLeft, left},
                                                               {YCW_Resize::kIdAddRight, right},
                                                               {YCW_Resize::kIdAddBottom, bottom}};
                for (const auto& [id, n] : added) {
                    c.Field(id)->SetCaption(Str(std::to_string(n).c_str()));
                    c.OnCommand(id, YCW_Resize::kCodeChanged, nullptr);
                }
            })});
    }

    void SaveAndReopen() {
        Command(103);
        ASSERT_FALSE(Modified()) << "saved";
        ASSERT_TRUE(Win().LoadChart(Win().chartPath));
        Pump();
    }

    // Screen pixels of a colour over the picture pixels (x0, y0)-(x1, y1).
    int Shown(COLORREF colour, int x0, int y0, int x1, int y1) {
        Pump();
        const YRect a = chartpointer::PixelRect(View(), {x0, y0});
        const YRect b = chartpointer::PixelRect(View(), {x1, y1});
        int n = 0;
        for (int y = a.top; y <= b.bottom; ++y)
            for (int x = a.left; x <= b.right; ++x)
                n += yplat::headless::ReadPixel(View().Handle(), x, y) == colour;
        return n;
    }

    // The colour's count in the list after "!".
    std::string CountAfterRecount(COLORREF colour) {
        PressRecount();
        const YLBItem_Col* row = List().GetItem(Win().FindColorRow(colour));
        return row ? YStr(YListBox_Field(row->text, YMyWin::kColCount)).CStr() : "no row";
    }
};

// The rows of the back-stitch type list, one of each type.
constexpr int kLineTypes[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 13, 14};

// From grid point (18, 14) of the 24 x 20 picture to beyond each edge; where each
// line meets the edge, in line units.
struct ReleaseCase {
    const char* name;
    YPoint to;
    double endX, endY;
};
const ReleaseCase kReleases[] = {
    {"left", {-6, 2}, 0, 500},
    {"right", {30, 8}, 2400, 1100},
    {"above", {10, -2}, 1100, 0},
    {"below", {21, 26}, 1950, 2000},
};

// Every line type dragged with Stamp off from (18, 14) and released past each
// edge ends where it meets the edge, its direction kept; three stitches added on
// every side show nothing of the lines beyond the old edges, the count is the
// lines', and the saved file holds the lines as shown.
TEST_F(OnChartTest, EveryLineTypeReleasedPastAnEdgeEndsOnTheChart) {
    OpenBaseChart();
    std::vector<std::string> drawn;
    bool first = true;
    for (const int row : kLineTypes) {
        LineTool(row, 5, first);
        first = false;
        for (const ReleaseCase& r : kReleases) {
            SCOPED_TRACE(std::string("row ") + std::to_string(row) + " " + r.name);
            const int before = View().GetShapeSet()->Count();
            DragPoints(At(18, 14), At(r.to.x, r.to.y));
            ASSERT_EQ(View().GetShapeSet()->Count(), before + 1);
            drawn.push_back(EndsText(1800, 1400, r.endX, r.endY));
            EXPECT_EQ(Ends(before + 1).front(), drawn.back());
        }
    }
    const COLORREF thread = Colour(5);
    ChartSize(3, 3, 3, 3);
    ASSERT_EQ(View().GetEditImage()->GetSize().width, 36);
    ASSERT_EQ(View().GetEditImage()->GetSize().height, 32);
    std::vector<std::string> grown;
    for (const std::string& d : drawn) {
        double x0, y0, x1, y1;
        ASSERT_EQ(std::sscanf(d.c_str(), "%lf,%lf-%lf,%lf", &x0, &y0, &x1, &y1), 4);
        grown.push_back(EndsText(x0 + 600, y0 + 600, x1 + 600, y1 + 600));
    }
    EXPECT_EQ(Ends(3), grown);
    // Beyond the pixels along the old edges, where the lines' ends are drawn.
    EXPECT_EQ(Shown(thread, 0, 0, 35, 4), 0) << "above the old chart";
    EXPECT_EQ(Shown(thread, 0, 27, 35, 31), 0) << "below it";
    EXPECT_EQ(Shown(thread, 0, 5, 4, 26), 0) << "left of it";
    EXPECT_EQ(Shown(thread, 31, 5, 35, 26), 0) << "right of it";
    EXPECT_GT(Shown(thread, 6, 6, 29, 25), 0) << "on it";
    // Ten of the types are counted under their colour; the cut lines apart.
    EXPECT_EQ(CountAfterRecount(thread), "0+40");
    SaveAndReopen();
    EXPECT_EQ(Ends(3), grown) << "the file holds what was shown";
}

// A crop across a line of palette colour 5: the line is cut at the new edge, the
// base chart's lines wholly outside go; the stitches taken come back empty, and
// the cut line stays cut.
struct CropRow {
    const char* name;
    YRect line;                      // drawn from (left, top) to (right, bottom), in picture pixels
    YRect taken;                     // stitches taken by Chart Size on each side
    bool bySelection;                // Edit > Crop to selection instead
    std::vector<std::string> lines;  // after the chart has grown back
    YRect band;                      // the picture pixels given back, but for the edge's
    std::vector<std::string> counts; // of colours 5 and 4 (column 1's half stitch and line)
};

const CropRow kCrops[] = {
    {"Left",
     {2, 10, 10, 14},
     {3, 0, 0, 0},
     false,
     {"1000,600-1600,600", "600,1200-1000,1400"},
     {0, 0, 4, 19},
     {"0+1", "0"}},
    {"Top",
     {10, 2, 14, 10},
     {0, 3, 0, 0},
     false,
     {"1000,600-1600,600", "200,1200-200,1600", "1200,600-1400,1000"},
     {0, 0, 23, 4},
     {"0+1", "1+1"}},
    {"Right",
     {14, 8, 22, 12},
     {0, 0, 3, 0},
     false,
     {"1000,600-1600,600", "200,1200-200,1600", "1400,800-1800,1000"},
     {19, 0, 23, 19},
     {"0+1", "1+1"}},
    {"Bottom",
     {8, 10, 12, 18},
     {0, 0, 0, 3},
     false,
     {"1000,600-1600,600", "200,1200-200,1400", "800,1000-1000,1400"},
     {0, 15, 23, 19},
     {"0+1", "1+1"}},
    {"CropToSelection",
     {2, 10, 10, 14},
     {3, 0, 0, 0},
     true,
     {"1000,600-1600,600", "600,1200-1000,1400"},
     {0, 0, 4, 19},
     {"0+1", "0"}},
};

void PrintTo(const CropRow& r, std::ostream* out) {
    *out << r.name;
}

class LineCropWorkflowTest : public OnChartTest, public testing::WithParamInterface<CropRow> {};

TEST_P(LineCropWorkflowTest, CutsTheLineAtTheNewEdgeAndGrowingLeavesItCut) {
    const CropRow& c = GetParam();
    const YRect& t = c.taken;
    OpenBaseChart();
    LineTool(1, 5);
    DragPoints(At(c.line.left, c.line.top), At(c.line.right, c.line.bottom));
    ASSERT_EQ(View().GetShapeSet()->Count(), 3);
    if (c.bySelection) {
        Select({t.left, t.top, 11 - t.right, 9 - t.bottom});
        Command(413);
    } else {
        ChartSize(-t.top, -t.left, -t.right, -t.bottom);
    }
    ASSERT_EQ(View().GetEditImage()->GetSize().width, 24 - 2 * (t.left + t.right));
    ASSERT_EQ(View().GetEditImage()->GetSize().height, 20 - 2 * (t.top + t.bottom));
    ChartSize(t.top, t.left, t.right, t.bottom);
    ASSERT_EQ(View().GetEditImage()->GetSize().width, 24);
    EXPECT_EQ(Ends(), c.lines);
    EXPECT_EQ(Shown(Colour(5), c.band.left, c.band.top, c.band.right, c.band.bottom), 0)
        << "the stitches given back show no line";
    EXPECT_EQ(CountAfterRecount(Colour(5)), c.counts[0]);
    EXPECT_EQ(CountAfterRecount(Colour(4)), c.counts[1]);
    SaveAndReopen();
    EXPECT_EQ(Ends(), c.lines) << "the file holds what was shown";
}

std::string RowName(const testing::TestParamInfo<CropRow>& i) {
    return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Sides, LineCropWorkflowTest, testing::ValuesIn(kCrops), RowName);

} // namespace
} // namespace commandtest::linesonchart
