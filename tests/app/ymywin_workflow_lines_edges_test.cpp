// Lines on the main window kept on the chart and brought in with their threads:
// arrow runs and drags against each edge, a paste into a smaller chart, a paste
// into a new chart with its colours, the tab and tool a line paste shows, and
// Ctrl+C, X and V wherever the focus is.
#include "workflow_fixture.h"

#include "app/ydlg_newimage.h"
#include "app/ydlg_selcolor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace commandtest::lineedges {
namespace {

using W = WorkflowTest;

// The boxes of the chart's lines, in line units, in the set's order.
std::vector<std::string> Boxes(W& t) {
    std::vector<std::string> out;
    const YShapeSet* set = t.View().GetShapeSet();
    for (int i = 1; i <= set->Count(); ++i) {
        const YDRect b = YShape_Bounds(*set->GetAt(i));
        out.push_back(std::to_string(static_cast<int>(b.x1)) + "," +
                      std::to_string(static_cast<int>(b.y1)) + "-" +
                      std::to_string(static_cast<int>(b.x2)) + "," +
                      std::to_string(static_cast<int>(b.y2)));
    }
    return out;
}

// Every line lies on the chart: 200 line units a stitch.
void ExpectAllOnTheChart(W& t) {
    const YSize size = t.View().GetEditImage()->GetSize();
    const YDRect chart{0, 0, size.width * 100.0, size.height * 100.0};
    const YShapeSet* set = t.View().GetShapeSet();
    for (int i = 1; i <= set->Count(); ++i) {
        const YDRect b = YShape_Bounds(*set->GetAt(i));
        EXPECT_TRUE(b.x1 >= chart.x1 && b.y1 >= chart.y1 && b.x2 <= chart.x2 && b.y2 <= chart.y2)
            << "line " << i << " off the chart";
    }
}

void SelectTool(W& t) {
    t.ChooseTab(W::kTabOther);
    t.ClickButton(t.Win().backStitchPalette, YMyWin::kCmdSelectLines);
}
// The base chart's top back stitch, (1000, 600)-(1600, 600), selected by a click.
void ClickTopLine(W& t) {
    SelectTool(t);
    t.ClickPoint(t.Corner(13, 6));
    ASSERT_EQ(t.View().GetShapeSet()->GetAt(1)->selected, 1) << "selected by the click";
}
void Presses(UINT key, int n) {
    for (int i = 0; i < n; ++i)
        W::Keys({}, key);
}
// A client point beyond the chart's edge on the top back stitch's row or column.
YPoint Beyond(W& t, UINT direction) {
    const YPoint on = t.Corner(13, 6);
    switch (direction) {
    case VK_LEFT:
        return {t.Corner(0, 6).x - 30, on.y};
    case VK_UP:
        return {on.x, t.Corner(13, 0).y - 30};
    case VK_RIGHT:
        return {t.Corner(23, 6).x + 60, on.y};
    default:
        return {on.x, t.Corner(13, 19).y + 60};
    }
}

struct EdgeRow {
    const char* name;
    UINT key;
    int presses;
    const char* box; // of the top back stitch after the move
};
const EdgeRow kEdges[] = {
    {"Left", VK_LEFT, 12, "0,600-600,600"},
    {"Up", VK_UP, 8, "1000,0-1600,0"},
    {"Right", VK_RIGHT, 12, "1800,600-2400,600"},
    {"Down", VK_DOWN, 25, "1000,2000-1600,2000"},
};
const char* const kLeftBox = "200,1200-200,1600";

std::vector<CommandCase> EdgeCases() {
    static std::vector<std::string> names;
    names.reserve(16);
    std::vector<CommandCase> cases;
    for (const EdgeRow& e : kEdges) {
        const auto check = [e](W& t) {
            EXPECT_EQ(Boxes(t), (std::vector<std::string>{e.box, kLeftBox}));
            ExpectAllOnTheChart(t);
        };
        names.push_back(std::string("ArrowsTo") + e.name + "Edge");
        cases.push_back({.name = names.back().c_str(),
                         .run =
                             [e](W& t) {
                                 ClickTopLine(t);
                                 Presses(e.key, e.presses);
                             },
                         .check = check});
        names.push_back(std::string("DragPast") + e.name + "Edge");
        cases.push_back({.name = names.back().c_str(),
                         .run =
                             [e](W& t) {
                                 ClickTopLine(t);
                                 t.DragPoints(t.Corner(13, 6), Beyond(t, e.key));
                             },
                         .check = check});
    }
    return cases;
}

class LineEdgeWorkflowTest : public WorkflowTest,
                             public testing::WithParamInterface<CommandCase> {};

TEST_P(LineEdgeWorkflowTest, IsAskedAboutSavedAsShownAndUndoneExactly) {
    RunCommandRow(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edges, LineEdgeWorkflowTest, testing::ValuesIn(EdgeCases()), CaseName);

class LinePasteWorkflowTest : public WithPrinting<WorkflowTest> {
protected:
    // The base chart with a French knot at grid point (1600, 1000) and a Kloster
    // block at (2000, 1600), all four lines selected by a band and copied.
    void CopyFourLines() {
        OpenBaseChart();
        for (const auto& [row, at] : {std::pair{3, YPoint{16, 10}}, std::pair{4, YPoint{20, 16}}}) {
            LineTool(row, 5);
            PointTo(Corner(at.x, at.y));
            ClickPoint(Corner(at.x, at.y));
        }
        ASSERT_EQ(View().GetShapeSet()->Count(), 4);
        SelectTool(*this);
        DragPoints(Corner(0, 0), Corner(23, 19));
        for (int i = 1; i <= 4; ++i)
            ASSERT_EQ(View().GetShapeSet()->GetAt(i)->selected, 1) << i;
        Keys({VK_CONTROL}, 'C');
    }
    // Ctrl+N, No to saving, OK: a new chart, of the size given when asked.
    void NewChart(int width = 0, int height = 0) {
        Run(101, Steps{Answer(kNo), OnDialog<YDlg_NewImage>([width, height](YDlg_NewImage& d) {
                           if (width == 0) return;
                           d.Form().SetWidgetText(YDlg_NewImage::kIdWidth,
                                                  Str(std::to_string(width).c_str()));
                           d.Form().SetWidgetText(YDlg_NewImage::kIdHeight,
                                                  Str(std::to_string(height).c_str()));
                       })});
        ASSERT_EQ(View().GetShapeSet()->Count(), 0);
    }
    void SaveAndReopen() {
        hl::PushFileDialogChoice(Path("pasted.qxe").string());
        Command(103);
        ASSERT_FALSE(Modified());
        ASSERT_TRUE(Win().LoadChart(Win().chartPath));
        Pump();
    }
};

// The block reaches past the 8 x 6 chart: what lies in it is pasted, the Kloster
// block is left out; the file holds only what the chart shows.
TEST_F(LinePasteWorkflowTest, APasteIntoASmallerChartKeepsEveryLineInside) {
    CopyFourLines();
    NewChart(8, 6);
    ASSERT_EQ(View().GetEditImage()->GetSize().width, 16);
    ASSERT_EQ(View().GetEditImage()->GetSize().height, 12);
    MenuCommand(YMyWin::kCmdPaste);
    const std::vector<std::string> pasted{"800,0-1400,0", "0,600-0,1000", "1200,200-1600,600"};
    EXPECT_EQ(Boxes(*this), pasted);
    ExpectAllOnTheChart(*this);
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(View().GetShapeSet()->Count(), 0) << "one step";
    Command(YMyWin::kCmdRedo);
    EXPECT_EQ(Boxes(*this), pasted);
    SaveAndReopen();
    EXPECT_EQ(Boxes(*this), pasted) << "the file holds what was shown";
}

// The threads of the pasted lines (palette cells 3, 4 and 5) come into the new
// chart's colour table and list with them, are saved and printed, and leave
// with the paste's one Undo.
TEST_F(LinePasteWorkflowTest, ALinePasteIntoANewChartBringsItsThreads) {
    CopyFourLines();
    NewChart();
    const std::vector<COLORREF> threads{Colour(3), Colour(4), Colour(5)};
    for (const COLORREF c : threads)
        ASSERT_EQ(Win().FindColorRow(c), 0);
    MenuCommand(YMyWin::kCmdPaste);
    ASSERT_EQ(View().GetShapeSet()->Count(), 4);
    const auto expectThreads = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const COLORREF c : threads) {
            EXPECT_NE(Win().FindColorRow(c), 0) << std::hex << c << " in the list";
            EXPECT_NE(View().markTable.IndexOfColor(c), 0) << std::hex << c << " in the table";
        }
    };
    expectThreads("pasted");
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(View().GetShapeSet()->Count(), 0);
    for (const COLORREF c : threads)
        EXPECT_EQ(Win().FindColorRow(c), 0) << std::hex << c << " gone with the paste";
    Command(YMyWin::kCmdRedo);
    expectThreads("redone");
    SaveAndReopen();
    expectThreads("reopened");
    Command(YMyWin::kCmdPreview);
    ASSERT_NE(Win().previewHolder.Get(), nullptr);
    std::vector<COLORREF> printed;
    for (int i = 1; i <= View().colTable.GetCount(); ++i) {
        const YStitch_ColTable_Item* row = View().colTable.GetAt(i);
        if (row && row->count > 0) printed.push_back(row->color);
    }
    for (const COLORREF c : threads)
        EXPECT_NE(std::find(printed.begin(), printed.end(), c), printed.end())
            << std::hex << c << " in the printed table";
}

// With a full table the pasted lines take the nearest colour of the table,
// nothing is added, and Redo gives the lines as pasted.
TEST_F(LinePasteWorkflowTest, ALinePasteIntoAFullTableTakesItsNearestColours) {
    CopyFourLines();
    NewChart();
    const std::vector<COLORREF> threads{Colour(3), Colour(4), Colour(5)};
    std::vector<COLORREF> nearest;
    for (const COLORREF c : threads) {
        nearest.push_back(c ^ 0x000001);
        ASSERT_TRUE(Win().AddColor(nearest.back(), Str("near"), nullptr, false, false));
    }
    for (int i = 0; Win().colorList.Count() < YStitch_MarkTable::kMarkedEntries; ++i)
        ASSERT_TRUE(Win().AddColor(RGB(i, 128, 255), Str("fill"), nullptr, false, false));
    MenuCommand(YMyWin::kCmdPaste);
    const auto expectNearest = [&](const char* when) {
        SCOPED_TRACE(when);
        const YShapeSet* set = View().GetShapeSet();
        ASSERT_EQ(set->Count(), 4);
        const int thread[] = {0, 1, 2, 2}; // the knot and the Kloster block are colour 5's
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(set->GetAt(i)->colour, nearest[thread[i - 1]]) << "line " << i;
        EXPECT_EQ(Win().colorList.Count(), YStitch_MarkTable::kMarkedEntries);
    };
    expectNearest("pasted");
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(View().GetShapeSet()->Count(), 0);
    Command(YMyWin::kCmdRedo);
    expectNearest("redone");
}

// Copied on the OTHER tab, pasted from the Edit menu with the CROSS tab's
// pencil: the OTHER tab and its Select tool show what the view is in; back on
// the CROSS tab the pencil draws.
TEST_F(WorkflowTest, ALinePasteOnTheCrossTabShowsTheSelectTool) {
    OpenBaseChart();
    ClickTopLine(*this);
    Keys({VK_CONTROL}, 'C');
    ChooseTab(kTabCross);
    ClickButton(Win().drawPalette, YMyWin::kCmdPencil);
    ASSERT_EQ(View().tool, YPBox::kToolPencil);
    MenuCommand(YMyWin::kCmdPaste);
    ASSERT_EQ(View().GetShapeSet()->Count(), 3);
    EXPECT_EQ(View().GetShapeSet()->GetAt(3)->selected, 1) << "the pasted line stays selected";
    EXPECT_EQ(View().GetShownTool(), YPBoxV::kToolSelectLines);
    EXPECT_EQ(Win().stitchTabs.TabBar().Current(), kTabOther);
    EXPECT_TRUE(Win().backStitchPalette.IsVisible());
    EXPECT_FALSE(Win().drawPalette.IsVisible());
    int state = 0;
    EXPECT_TRUE(Win().backStitchPalette.ButtonState(YMyWin::kCmdSelectLines, &state) && state)
        << "Select shows pressed";
    EXPECT_EQ(Win().backStitchTool, YMyWin::kCmdSelectLines);
    // The pasted line moves with the arrows as the Select tool's would.
    Keys({}, VK_DOWN);
    EXPECT_EQ(Boxes(*this)[2], "0,100-600,100");
    ChooseTab(kTabCross);
    EXPECT_EQ(View().tool, YPBox::kToolPencil);
    UseColour(5);
    Drag({8, 8}, {10, 8});
    for (int column = 8; column <= 10; ++column)
        EXPECT_EQ(View().GetEditImage()->D()->GetColor(column * 2, 16), Colour(5)) << column;
}

// ---- Ctrl+C, X and V wherever the focus is ----

struct FocusRow {
    const char* name;
    bool stitchTab; // a stitch tab (else a palette tab)
    int tab;
};
const FocusRow kTabs[] = {
    {"CrossStitchTab", true, W::kTabCross},
    {"OtherStitchTab", true, W::kTabOther},
    {"PaletteTab", false, 1},
    {"SelectedTab", false, 2},
};

void PrintTo(const FocusRow& r, std::ostream* out) {
    *out << r.name;
}

class ClipboardKeyTest : public WorkflowTest, public testing::WithParamInterface<FocusRow> {
protected:
    void ClickTheTab() {
        const FocusRow& r = GetParam();
        ClickTab((r.stitchTab ? Win().stitchTabs : Win().paletteTabs).TabBar(), r.tab);
        ASSERT_NE(::GetFocus(), View().Handle()) << "the focus left the chart";
    }
};

// Copied on the chart, then Ctrl+V after a click on the tab: one line pasted.
TEST_P(ClipboardKeyTest, CtrlVPastesAfterAClickOnTheTab) {
    OpenBaseChart();
    ClickTopLine(*this);
    Keys({VK_CONTROL}, 'C');
    ClickTheTab();
    Keys({VK_CONTROL}, 'V');
    EXPECT_EQ(View().GetShapeSet()->Count(), 3);
    EXPECT_EQ(Win().stitchTabs.TabBar().Current(), kTabOther);
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(View().GetShapeSet()->Count(), 2) << "one step";
}

// The tabs of the right column keep the line selection: Ctrl+C copies it and
// Ctrl+X cuts it. (A stitch tab chooses its tool, which deselects.)
class PaletteTabKeyTest : public ClipboardKeyTest {};

TEST_P(PaletteTabKeyTest, CtrlCAndCtrlXAfterAClickOnTheTab) {
    OpenBaseChart();
    ClickTopLine(*this);
    ClickTheTab();
    Keys({VK_CONTROL}, 'C');
    Keys({VK_CONTROL}, 'V');
    EXPECT_EQ(View().GetShapeSet()->Count(), 3) << "copied, then pasted";
    ClickTopLine(*this);
    ClickTheTab();
    Keys({VK_CONTROL}, 'X');
    EXPECT_EQ(View().GetShapeSet()->Count(), 2) << "cut";
    EXPECT_EQ(View().GetShapeSet()->GetAt(1)->frame[1], 1200.0) << "the top line went";
}

std::string RowName(const testing::TestParamInfo<FocusRow>& i) {
    return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Tabs, ClipboardKeyTest, testing::ValuesIn(kTabs), RowName);
INSTANTIATE_TEST_SUITE_P(Tabs, PaletteTabKeyTest, testing::ValuesIn(kTabs + 2, kTabs + 4), RowName);

// The comment editor and the search field keep the keys: no line is pasted.
TEST_F(WorkflowTest, TextFieldsKeepTheClipboardKeys) {
    OpenBaseChart();
    ClickTopLine(*this);
    Keys({VK_CONTROL}, 'C');
    ChooseTab(3);
    ASSERT_EQ(::GetFocus(), Win().commentEdit.Handle());
    Keys({VK_CONTROL}, 'V');
    EXPECT_EQ(View().GetShapeSet()->Count(), 2) << "the comment editor";
    ChooseTab(kTabOther);
    Win().searchEdit.SetFocus();
    Pump();
    Keys({VK_CONTROL}, 'V');
    EXPECT_EQ(View().GetShapeSet()->Count(), 2) << "the search field";
}

TEST(ClipboardKeys, CtrlWithCXOrVAloneAreTheEditCommands) {
    struct Row {
        const char* what;
        std::uint32_t key;
        std::uint16_t modifiers;
        std::uint16_t command;
    };
    constexpr std::uint16_t kCtrl = YKey::kCtrl, kShift = YKey::kShift, kAlt = YKey::kAlt;
    const Row rows[] = {
        {"Ctrl+C", 'C', kCtrl, 204},
        {"Ctrl+X", 'X', kCtrl, 203},
        {"Ctrl+V", 'V', kCtrl, 205},
        {"Ctrl+Shift+V", 'V', kCtrl | kShift, 0},
        {"Ctrl+Alt+C", 'C', kCtrl | kAlt, 0},
        {"C", 'C', 0, 0},
        {"Ctrl+Z", 'Z', kCtrl, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        YKey key;
        key.key = r.key;
        key.modifiers = r.modifiers;
        EXPECT_EQ(YMyWin::ClipboardCommand(key), r.command);
    }
}

} // namespace
} // namespace commandtest::lineedges
