// The line layer's history on the main window: an arrow press with nothing
// selected records nothing and keeps the Redo; an arrow run ends at every step
// the master log records and at every Undo; and an Undo right after a stamp
// click, the pointer left where it clicked, leaves the screen as it was.
#include "workflow_fixture.h"

#include "app/ydlg_selmark.h"
#include "colorlist_menu_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace commandtest {
namespace linehistory {
namespace {

using W = WorkflowTest;

void UndoByToolBar(W& t) {
    t.ClickButton(t.Win().mainToolBar, YMyWin::kCmdUndo);
}
void RedoByToolBar(W& t) {
    t.ClickButton(t.Win().mainToolBar, YMyWin::kCmdRedo);
}

// The OTHER tab's Select tool and a click on the base chart's top back stitch.
void PickTopLine(W& t) {
    t.ChooseTab(W::kTabOther);
    t.ClickButton(t.Win().backStitchPalette, YMyWin::kCmdSelectLines);
    t.ClickPoint(t.Corner(13, 6));
    ASSERT_EQ(t.View().GetShapeSet()->GetAt(1)->selected, 1) << "selected by the click";
}

void Down(W&) {
    W::Keys({}, VK_DOWN);
}

// The master log as the Undo and Redo items show it.
struct LogState {
    int count = 0;
    int cursor = 0;
    std::string tag;
    bool operator==(const LogState&) const = default;
};

LogState LogOf(W& t) {
    const YUndoTagLog& log = t.Win().masterLog;
    const YVarItem_YStr* record = log.GetCurrentRecord();
    return {log.history.GetCount(), log.history.cursor,
            record && record->text.CStr() ? record->text.CStr() : ""};
}

void PrintTo(const LogState& s, std::ostream* out) {
    *out << s.cursor << " of " << s.count << " \"" << s.tag << "\"";
}

// The view's own two lists, which must stay in step with the log.
std::vector<int> ViewLists(W& t) {
    const YStitch& v = t.View();
    return {v.undoList.GetCount(), v.undoList.cursor, v.redoList.GetCount(), v.redoList.cursor};
}

// ---- An arrow press with nothing selected ----

struct ClearCase {
    const char* name;
    std::function<void(W&)> clear;
    bool redoKept; // Delete records a step of its own, which cuts the Redo
};

void PrintTo(const ClearCase& c, std::ostream* out) {
    *out << c.name;
}

const ClearCase kClears[] = {
    {"Escape", [](W&) { W::Keys({}, VK_ESCAPE); }, true},
    {"Delete", [](W&) { W::Keys({}, VK_DELETE); }, false},
    {"ToolChange",
     [](W& t) {
         t.ClickButton(t.Win().backStitchPalette, YMyWin::kCmdDrawLine);
         t.ClickButton(t.Win().backStitchPalette, YMyWin::kCmdSelectLines);
     },
     true},
};

class ArrowWithoutSelectionTest : public WorkflowTest,
                                  public testing::WithParamInterface<ClearCase> {};

// A move by Down, undone; the line selected again and the selection cleared;
// then Down: nothing moves, the log and the view's lists stay, and the Redo
// (or, after Delete, the Undo of the delete) gives the chart it should.
TEST_P(ArrowWithoutSelectionTest, RecordsNothingAndKeepsTheRedo) {
    const ClearCase& c = GetParam();
    OpenBaseChart();
    PickTopLine(*this);
    Down(*this);
    const ChartSnapshot moved = SnapshotOf(Win());
    UndoByToolBar(*this);
    const ChartSnapshot start = SnapshotOf(Win());
    ASSERT_NE(Differences(start, moved), "");
    PickTopLine(*this);
    c.clear(*this);
    Pump();
    const ChartSnapshot cleared = SnapshotOf(Win());
    const LogState log = LogOf(*this);
    const std::vector<int> lists = ViewLists(*this);
    Down(*this);
    EXPECT_EQ(Differences(cleared, SnapshotOf(Win())), "") << "nothing moved";
    EXPECT_EQ(LogOf(*this), log) << "nothing recorded";
    EXPECT_EQ(ViewLists(*this), lists);
    if (c.redoKept) {
        RedoByToolBar(*this);
        EXPECT_EQ(Differences(moved, SnapshotOf(Win())), "") << "the Redo kept";
    } else {
        UndoByToolBar(*this);
        EXPECT_EQ(Differences(start, SnapshotOf(Win())), "") << "the delete undone";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ArrowWithoutSelectionTest, testing::ValuesIn(kClears),
                         [](const testing::TestParamInfo<ClearCase>& i) { return i.param.name; });

// ---- An arrow run interrupted ----

// Change Mark from the colour list's menu on row 1, the mark of list row 3 chosen.
void ChangeMarkOfRow1(W& t) {
    const std::vector<Seen> seen = desktest::ColorListCommand(
        t.Win(), 1, 701,
        {OnDialog<YDlg_SelMark>([](YDlg_SelMark& d) { d.list.SetCurSel(3, 0, false); })});
    ASSERT_FALSE(seen.empty()) << "the mark dialog";
}

// A click and a double click on palette cell 8, a colour the table lacks.
void AddPaletteColour(W& t) {
    t.Win().palette.SetCellCursor(false, 0, 7);
    for (std::uint16_t code : {11, 12})
        t.Win().OnCommand(YMyWin::kIdPalette, code, t.Win().palette.Handle());
    W::Pump();
}

struct Action {
    std::function<void(W&)> run;
    bool undoes = false; // an Undo: the chart goes back a step
};

struct RunCase {
    const char* name;
    std::vector<Action> actions;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

const RunCase kRuns[] = {
    {"ChangeMark", {{Down}, {ChangeMarkOfRow1}, {Down}}},
    {"PaletteColour", {{Down}, {AddPaletteColour}, {Down}}},
    {"UndoOfAChangeMark", {{Down}, {ChangeMarkOfRow1}, {UndoByToolBar, true}, {Down}}},
};

class InterruptedRunTest : public WorkflowTest, public testing::WithParamInterface<RunCase> {};

// Every action a step of its own: Undo goes back through each chart the
// stitcher saw, Redo forward again, and nothing is left to redo at the end.
TEST_P(InterruptedRunTest, EachPartIsAStepOfItsOwn) {
    OpenBaseChart();
    PickTopLine(*this);
    std::vector<ChartSnapshot> charts{SnapshotOf(Win())};
    for (const Action& a : GetParam().actions) {
        a.run(*this);
        Pump();
        if (a.undoes) {
            charts.pop_back();
            ASSERT_EQ(Differences(charts.back(), SnapshotOf(Win())), "") << "the Undo";
            continue;
        }
        charts.push_back(SnapshotOf(Win()));
        ASSERT_NE(Differences(charts[charts.size() - 2], charts.back()), "") << "changed nothing";
    }
    const LogState end = LogOf(*this);
    EXPECT_EQ(end.cursor, end.count) << "nothing to redo after a new edit";
    for (std::size_t i = charts.size() - 1; i > 0; --i) {
        UndoByToolBar(*this);
        EXPECT_EQ(Differences(charts[i - 1], SnapshotOf(Win())), "") << "Undo to step " << i - 1;
    }
    for (std::size_t i = 1; i < charts.size(); ++i) {
        RedoByToolBar(*this);
        EXPECT_EQ(Differences(charts[i], SnapshotOf(Win())), "") << "Redo to step " << i;
    }
    EXPECT_EQ(LogOf(*this), end);
}

INSTANTIATE_TEST_SUITE_P(Lines, InterruptedRunTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& i) { return i.param.name; });

// ---- The stamp's template after an Undo ----

// The screen's pixels of the view two cells each way about a client point.
std::vector<COLORREF> ScreenAbout(W& t, YPoint at) {
    W::Pump();
    const int reach = 2 * (t.Corner(2, 0).x - t.Corner(0, 0).x);
    std::vector<COLORREF> pixels;
    for (int y = at.y - reach; y <= at.y + reach; ++y)
        for (int x = at.x - reach; x <= at.x + reach; ++x)
            pixels.push_back(hl::ReadPixel(t.View().Handle(), x, y));
    return pixels;
}

// The pixels of the colour among them.
int CountOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
    int n = 0;
    for (COLORREF p : pixels)
        n += p == colour;
    return n;
}

struct UndoRoute {
    const char* name;
    std::function<void()> undo;
};

void PrintTo(const UndoRoute& r, std::ostream* out) {
    *out << r.name;
}

const UndoRoute kRoutes[] = {
    {"CtrlZ", [] { W::Keys({VK_CONTROL}, 'Z'); }},
    {"AltBackspace", [] { W::Keys({VK_MENU}, VK_BACK); }},
    // Alt alone opens the menu bar, E its Edit menu, U the Undo item.
    {"EditMenuByKeys",
     [] {
         W::Keys({}, VK_MENU);
         W::Keys({}, 'E');
         W::Keys({}, 'U');
     }},
};

class StampUndoTest : public WorkflowTest, public testing::WithParamInterface<UndoRoute> {};

// A knot clicked with the stamp, undone with the pointer left on it: the screen
// about it is the one before the click; once the pointer moves the template
// follows it again.
TEST_P(StampUndoTest, TheUndoneKnotLeavesTheScreen) {
    OpenBaseChart();
    LineTool(3, 5);
    Win().palette.SetCellCursor(false, 1, 0); // a dark thread, the second column's first
    Win().CurrentColorFromPalette();
    const COLORREF colour = Win().palette.GetPixelColor(1, 0);
    const YPoint knot = Corner(14, 14);
    const std::vector<COLORREF> before = ScreenAbout(*this, knot);
    ASSERT_EQ(CountOf(before, colour), 0);
    PointTo(knot);
    ClickPoint(knot);
    ASSERT_EQ(View().GetShapeSet()->Count(), 3);
    GetParam().undo();
    ASSERT_EQ(View().GetShapeSet()->Count(), 2) << "undone";
    EXPECT_EQ(ScreenAbout(*this, knot), before) << "the screen after the Undo";
    PointTo({knot.x + 1, knot.y});
    EXPECT_GT(CountOf(ScreenAbout(*this, knot), colour), 0) << "the template follows again";
}

INSTANTIATE_TEST_SUITE_P(Lines, StampUndoTest, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<UndoRoute>& i) { return i.param.name; });

} // namespace
} // namespace linehistory
} // namespace commandtest
