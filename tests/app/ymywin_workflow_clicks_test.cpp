// A single, double and triple click on one place with each kind of stitch
// placed by a click (the line layer's stamped kinds, the pencil on a chart and
// on a half-drop beads chart): one stitch, which "!" counts once and one
// Ctrl+Z takes away. Two separate clicks stay two stitches.
#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace commandtest {
namespace clicks {
namespace {

constexpr int kPixelTool = 0;
constexpr std::uint16_t kCmdBrush = 114;

struct ClickCase {
    std::string name;
    int lineRow;        // the back-stitch type list's row, or kPixelTool
    std::uint16_t tool; // the pixel tool's command
    bool beads;         // a half-drop beads chart, clicked on a shifted column
    int clicks;         // clicks on one place
    bool separate;      // further apart in time than a double click
    int count;          // the stitches they leave, as "!" counts them
    int steps;          // undo steps they make
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class ClickRunTest : public WorkflowTest, public testing::WithParamInterface<ClickCase> {
protected:
    // The count the label shows after "!".
    int Recount() {
        PressRecount();
        const std::string label = YStr(Win().countLabel.GetCaption()).CStr();
        const std::size_t slash = label.find("/ ");
        EXPECT_NE(slash, std::string::npos) << label;
        return slash == std::string::npos ? -1 : std::stoi(label.substr(slash + 2));
    }
    void OpenBeadsChart() {
        ASSERT_TRUE(View().CreateImage(kWidth * 2, kHeight * 2, 24));
        View().ImageReplaced(true);
        View().chartInfo.cloth.style = YStitch_ClothInfo::kStyleBeads << 4;
        Win().SetViewMode(1);
        ASSERT_TRUE(Win().WriteChart(PathStr("beads.qxe")));
        ASSERT_TRUE(Win().LoadChart(PathStr("beads.qxe")));
        Pump();
        ASSERT_EQ(View().halfDropMode, 1);
    }
};

TEST_P(ClickRunTest, LeavesOneStitchAndOneUndoStep) {
    const ClickCase& c = GetParam();
    if (c.beads)
        OpenBeadsChart();
    else
        OpenBaseChart();
    if (c.lineRow == kPixelTool) {
        Command(c.tool);
        UseColour(7);
    } else {
        LineTool(c.lineRow, 7);
        ASSERT_TRUE(Win().stampOn);
    }
    const int before = Recount();
    const ChartSnapshot empty = SnapshotOf(Win());
    // A shifted column's cell on the beads chart; the middle of a cell on the other.
    const YPoint at = c.beads ? CellPoint(5, 4, 3) : CellPoint(8, 6, 3);
    PointTo(at);
    for (int i = 0; i < c.clicks; ++i) {
        if (i == 0 || c.separate) Pause();
        Press();
        Release();
    }
    EXPECT_EQ(Recount(), before + c.count);
    SetFocus(View().Handle());
    Keys({VK_CONTROL}, 'Z');
    const ChartSnapshot undone = SnapshotOf(Win());
    if (c.steps == 1) {
        EXPECT_EQ(Differences(empty, undone), "") << "one Ctrl+Z leaves the place empty";
    } else {
        EXPECT_NE(Differences(empty, undone), "") << "one Ctrl+Z takes one stitch";
        Keys({VK_CONTROL}, 'Z');
        EXPECT_EQ(Differences(empty, SnapshotOf(Win())), "") << "two Ctrl+Z";
    }
    EXPECT_EQ(Recount(), before);
}

struct Kind {
    const char* name;
    int lineRow;
    std::uint16_t tool;
    bool beads;
    int count = 1; // stitches of one click
};
constexpr Kind kKinds[] = {
    {"FrenchKnot", 3, 0, false},
    {"KlosterBlock", 4, 0, false},
    {"FourSided", 6, 0, false},
    {"Eyelet", 7, 0, false},
    {"DovesEye", 8, 0, false},
    {"WovenBar", 9, 0, false},
    {"Picot", 11, 0, false},
    {"Buttonhole", 14, 0, false},
    {"Pencil", kPixelTool, YMyWin::kCmdPencil, false},
    {"Beads", kPixelTool, YMyWin::kCmdPencil, true},
    {"Brush", kPixelTool, kCmdBrush, false, 4},
};

std::vector<ClickCase> Cases() {
    std::vector<ClickCase> out;
    const struct {
        const char* name;
        int clicks;
        bool separate;
    } runs[] = {{"Single", 1, false}, {"Double", 2, false}, {"Triple", 3, false}};
    for (const Kind& k : kKinds)
        for (const auto& r : runs)
            out.push_back({std::string(k.name) + r.name, k.lineRow, k.tool, k.beads, r.clicks,
                           r.separate, k.count, 1});
    out.push_back({"FrenchKnotTwoSeparate", 3, 0, false, 2, true, 2, 2});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClickRunTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ClickCase>& i) { return i.param.name; });

} // namespace
} // namespace clicks
} // namespace commandtest
