// The "Selected" list as the stitcher sees it: after every way its order
// changes, a row is chosen by where it is drawn, and every command of the
// list's menu, a click and a double click act on the colour drawn there; the
// list is drawn in the order its header shows.
#include "colorlist_menu_fixture.h"
#include "workflow_fixture.h"

#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "controls/ybutton.h"
#include "controls/yheader.h"
#include "foundation/yparse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace colorlisttest {

using namespace commandtest;
using chartsnap::Bytes;
using desktest::OnDialog;

// RowCommand sends these ids for a drawn row. The bare numbers 102, 103, 104 and 107 in the tests
// go through Command instead and are Open, Save, Save As and Close.
constexpr std::uint16_t kCmdChangeMark = 701, kCmdChangeColor = 702, kCmdLinePattern = 703,
                        kCmdDeleteColor = 706;
constexpr int kColNumber = YMyWin::kColNumber, kColSwatch = YMyWin::kColSwatch,
              kColName = YMyWin::kColName, kColCount = YMyWin::kColCount;
// Counted from 0, as YStitch_LinePattern takes it. The dialog's list counts from 1, so the
// LinePattern action selects kLinePatternRow + 1, which is 6.
constexpr int kLinePatternRow = 5; // the dialog's sixth row

// Rows compared as a set: the order is checked against the header instead.
ChartSnapshot Unordered(ChartSnapshot s) {
    // The snapshot came in by value, so the caller's own keeps its order. Colour is the sort key
    // because the tests here identify a row by it; rows of equal colour would come out in no fixed
    // order.
    std::sort(s.rows.begin(), s.rows.end(),
              [](const auto& a, const auto& b) { return a.colour < b.colour; });
    return s;
}

// Reads the list in two independent ways: DrawnColours takes pixels from the screen, HeldColours
// asks the items. ExpectDrawnInShownOrder demands that both agree, and only then checks the items
// against the header, so a list that sorts its items without redrawing them fails.
class ColorListOrderTest : public WithPrinting<WorkflowTest> {
public:
    // The client point of the swatch of the k-th row drawn from the top.
    YPoint RowPoint(int k) {
        YListBox_Col& list = List();
        const YRect client = list.GetClientRect();
        // The swatch column starts where the number column ends; 16 pixels further lies inside the
        // swatch, so the pixel read there is the row's colour and not its text or border.
        const int x = list.GetInnerRect().left + list.Header()->ColumnWidth(kColNumber) + 16;
        // Places count from 1 at the top of the visible part. With row 4 first visible, place 3 is
        // row 4 + 3 - 1 = 6.
        const int row = list.FirstVisible() + k - 1;
        // The scan runs upwards, so the first hit is the row's lowest pixel, and half an item
        // height above it is the row's middle. With items 20 high and a lowest hit at y = 59, the
        // point is y = 49.
        for (int y = client.bottom; y >= client.top; --y)
            if (list.HitTest(x, y) == row) return {x, y - list.ItemHeight() / 2};
        ADD_FAILURE() << "no row drawn at place " << k;
        // ADD_FAILURE does not stop the test, so a caller still gets a point; what it then reads
        // or clicks has no meaning.
        return {0, 0};
    }
    // The colour the screen shows in the k-th row's swatch.
    COLORREF DrawnColour(int k) {
        // Comes before RowPoint, since the point depends on the layout and scroll position the
        // list has once it is shown.
        ShowSelected();
        const YPoint at = RowPoint(k);
        return yplat::headless::ReadPixel(List().Handle(), at.x, at.y);
    }
    std::vector<COLORREF> DrawnColours() {
        // Needs the first Count() places to be drawn without scrolling. A row out of view is hit
        // nowhere, and RowPoint reports it as a failure.
        std::vector<COLORREF> drawn;
        for (int k = 1; k <= List().Count(); ++k)
            drawn.push_back(DrawnColour(k));
        return drawn;
    }
    std::vector<COLORREF> HeldColours() {
        std::vector<COLORREF> held;
        for (int i = 1; i <= List().Count(); ++i)
            held.push_back(List().GetItem(i)->color);
        return held;
    }
    // The column the header marks (0 for none) and its mark.
    std::pair<int, int> ShownSort() {
        const YHeader& h = *List().Header();
        const YHeaderItem* item = h.Column(h.SortColumn());
        // A column with no mark counts as no sort at all, so callers need to test only for column
        // 0.
        return item && item->Mark() != 0 ? std::make_pair(h.SortColumn(), item->Mark())
                                         : std::make_pair(0, 0);
    }
    // Rows drawn as the list holds them, in the order the header shows; "#"
    // order when no column shows a mark.
    void ExpectDrawnInShownOrder(const char* when) {
        SCOPED_TRACE(when);
        // Checked first because the loop below reads the held items; its result says something
        // about the screen only when both sequences are equal.
        EXPECT_EQ(DrawnColours(), HeldColours()) << "the rows drawn are the rows hit";
        const auto [column, mark] = ShownSort();
        for (int i = 1; i < List().Count(); ++i) {
            const YLBItem_Col& a = *List().GetItem(i);
            const YLBItem_Col& b = *List().GetItem(i + 1);
            // The sign of a compared with b: -1, 0 or 1. Ties pass in both directions, so rows
            // with equal hue or equal count may stand in either order.
            int order = 0;
            if (column == 0)
                order = Number(a) < Number(b) ? -1 : 1;
            else if (column == kColSwatch)
                order = YListBox_Col_Hue(a.color) < YListBox_Col_Hue(b.color)   ? -1
                        : YListBox_Col_Hue(a.color) > YListBox_Col_Hue(b.color) ? 1
                                                                                : 0;
            else
                order =
                    Field(a, column) < Field(b, column) ? -1 : Field(a, column) > Field(b, column);
            // Mark 2 is descending and the others ascending. Counts 40 then 25 give order 1, which
            // passes under mark 2 and fails under mark 1.
            EXPECT_TRUE(mark == 2 ? order >= 0 : order <= 0)
                << "rows " << i << " and " << i + 1 << " under column " << column << " mark "
                << mark;
        }
        std::vector<int> numbers;
        for (int i = 1; i <= List().Count(); ++i)
            numbers.push_back(Number(*List().GetItem(i)));
        // Sorting makes the check independent of the order shown. Numbers 3, 1, 2 pass, while 1,
        // 2, 2 fail at the last place, where 3 is expected, so both gaps and duplicates are found.
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << "the rows are numbered 1 on";
    }
    // The number a column's text begins with, as codes and counts sort.
    static int Field(const YLBItem_Col& row, int column) {
        // Compared as numbers, 95 comes before 310; compared as text it would come after.
        return YStr_ParseInt(YListBox_Field(row.text, column), 10);
    }
    static int Number(const YLBItem_Col& row) { return Field(row, kColNumber); }
    // The colour list's menu command on the k-th row drawn.
    void RowCommand(int k, std::uint16_t id, Steps steps) {
        ShowSelected();
        // The same conversion from place to row as in RowPoint, so a command and a pixel read with
        // the same k mean the same row.
        const int row = List().FirstVisible() + k - 1;
        desktest::ColorListCommand(Win(), row, id, std::move(steps));
        Pump();
    }
    void ClickRow(int k, bool twice) {
        ShowSelected();
        const YPoint at = RowPoint(k);
        MoveTo(&List(), at.x, at.y);
        // Separates this press from an earlier click, which could otherwise make the two a double
        // click. The second press below has no pause for the opposite reason.
        Pause();
        Press();
        Release();
        if (twice) {
            Press();
            Release();
        }
        Pump();
    }
    const YLBItem_Col* RowOf(COLORREF colour) {
        // FindColorRow gives 0 for a colour without a row, as rows count from 1; callers test for
        // nullptr to see that a row is gone.
        const int i = Win().FindColorRow(colour);
        return i ? List().GetItem(i) : nullptr;
    }
    // The first palette cell of the first column, from cell 2, that is not the colour.
    int OtherRowCell(COLORREF colour) {
        // Depends on the colour alone, so the combining action and its later check get the same
        // cell: 2, or 3 when the target is the colour of cell 2.
        for (int i : {2, 3, 4, 7})
            if (Colour(i) != colour) return i;
        return 0;
    }
};

// ---- The ways the order changes --------------------------------------------------------

struct OrderCase {
    const char* name;
    // Leaves the list in some order without saying which; the test reads the expected order from
    // the header afterwards.
    std::function<void(ColorListOrderTest&)> run;
    // The current row stays on its colour.
    bool keepsCurrent = true;
};

using T = ColorListOrderTest;

// Cell 6 is no row of the base chart, so the row takes a new colour and is not combined with
// another.
void ChangeRowColour(T& t, int k) {
    t.RowCommand(k, kCmdChangeColor, Steps{T::ChooseCell(6)});
}

void DeleteRow(T& t, int k) {
    t.RowCommand(k, kCmdDeleteColor, {});
}

const OrderCase kOrders[] = {
    {"SwatchUp", [](T& t) { t.ClickCaption(kColSwatch); }},
    {"SwatchDown",
     [](T& t) {
         t.ClickCaption(kColSwatch);
         t.ClickCaption(kColSwatch);
     }},
    {"CodeUp", [](T& t) { t.ClickCaption(kColName); }},
    {"CodeDown",
     [](T& t) {
         t.ClickCaption(kColName);
         t.ClickCaption(kColName);
     }},
    {"CountUp", [](T& t) { t.ClickCaption(kColCount); }},
    {"CountDown",
     [](T& t) {
         t.ClickCaption(kColCount);
         t.ClickCaption(kColCount);
     }},
    {"Save",
     [](T& t) {
         t.ClickCaption(kColName);
         t.Command(103);
     }},
    {"SaveAs",
     [](T& t) {
         t.ClickCaption(kColName);
         // Queued before the command, because the file dialog takes its answer while the command
         // runs.
         yplat::headless::PushFileDialogChoice(t.Path("as.qxe").string());
         t.Command(104);
         // A failed ASSERT returns only from this lambda; the test body goes on after it.
         ASSERT_EQ(Bytes(t.Win().chartPath), t.Path("as.qxe").string());
     }},
    {"PreviewAndBack",
     [](T& t) {
         t.Command(YMyWin::kCmdPreview);
         YPreviewQXE* preview = t.Win().previewHolder.Get();
         ASSERT_NE(preview, nullptr);
         preview->BackButton().Notify(YButton::kCodeClicked);
         t.Pump();
         ASSERT_EQ(t.Win().previewHolder.Get(), nullptr);
     }},
    {"PreviewBackAndSave",
     [](T& t) {
         t.Command(YMyWin::kCmdPreview);
         t.Win().previewHolder.Get()->BackButton().Notify(YButton::kCodeClicked);
         t.Pump();
         t.Command(103);
     }},
    {"Open",
     [](T& t) {
         t.ClickCaption(kColName);
         yplat::headless::PushFileDialogChoice(Bytes(t.Win().chartPath));
         t.Command(102);
     },
     false},
    {"UndoOfADelete",
     [](T& t) {
         t.ClickCaption(kColName);
         t.Command(103);
         // The sort and Save before it matter: the undo must bring the row back into a list whose
         // order has changed since the chart was opened.
         DeleteRow(t, 2);
         t.Command(YMyWin::kCmdUndo);
     },
     false},
    {"RedoOfADelete",
     [](T& t) {
         t.ClickCaption(kColName);
         t.ClickCaption(kColName);
         DeleteRow(t, 1);
         t.Command(YMyWin::kCmdUndo);
         t.Command(YMyWin::kCmdRedo);
     },
     false},
    {"UndoOfAChangeColor",
     [](T& t) {
         t.ClickCaption(kColName);
         ChangeRowColour(t, 1);
         t.Command(YMyWin::kCmdUndo);
     },
     false},
    {"RedoOfAChangeColor",
     [](T& t) {
         t.ClickCaption(kColSwatch);
         ChangeRowColour(t, 3);
         t.Command(YMyWin::kCmdUndo);
         t.Command(YMyWin::kCmdRedo);
     },
     false},
};

// ---- The commands on a drawn row -------------------------------------------------------

struct ActionCase {
    const char* name;
    int place; // the row drawn at this place from the top (the last when fewer)
    std::function<void(T&, int place, COLORREF target)> run;
    // What the command did to the target colour and the other rows.
    std::function<void(T&, COLORREF target, const ChartSnapshot& before)> check;
    // False for actions that only choose a colour: the test then stops before the Close, Save,
    // Undo and reopen steps, which need a changed chart.
    bool logged = true;
};

void ExpectOthersKept(T& t, COLORREF target, const ChartSnapshot& before, int exceptCell = 0) {
    const ChartSnapshot now = SnapshotOf(t.Win());
    for (const chartsnap::ColourRow& r : before.rows) {
        // Cell 0 means no exception. Combining passes the cell of the row that takes in the
        // target, because that row's contents change too.
        if (r.colour == target || (exceptCell && r.colour == t.Colour(exceptCell))) continue;
        // The whole row must be equal, wherever it now stands. Rows that are new in the list go
        // unnoticed here, so the actions that add or remove one also check the count.
        const auto same = std::find(now.rows.begin(), now.rows.end(), r);
        EXPECT_NE(same, now.rows.end()) << std::hex << r.colour << " kept as it was";
    }
}

const ActionCase kActions[] = {
    {"ChangeMark", 1,
     [](T& t, int k, COLORREF) {
         t.RowCommand(k, kCmdChangeMark, Steps{OnDialog<YDlg_SelMark>([](YDlg_SelMark& d) {
                          d.list.SetCurSel(3, 0, false);
                      })});
     },
     [](T& t, COLORREF target, const ChartSnapshot& before) {
         const YLBItem_Col* row = t.RowOf(target);
         ASSERT_NE(row, nullptr);
         const auto old = std::find_if(before.rows.begin(), before.rows.end(),
                                       [&](const auto& r) { return r.colour == target; });
         ASSERT_NE(old, before.rows.end());
         EXPECT_NE(row->symbol.code, old->markCode) << "the target's mark changed";
         ExpectOthersKept(t, target, before);
     }},
    {"ChangeColorReplacing", 2,
     [](T& t, int k, COLORREF) { t.RowCommand(k, kCmdChangeColor, Steps{T::ChooseCell(8)}); },
     [](T& t, COLORREF target, const ChartSnapshot& before) {
         // Cell 8 has no row in the base chart, so one colour goes and one comes, and the row
         // count stays the same.
         EXPECT_EQ(t.RowOf(target), nullptr) << "the target's row took the new colour";
         EXPECT_NE(t.RowOf(t.Colour(8)), nullptr);
         EXPECT_EQ(t.List().Count(), static_cast<int>(before.rows.size()));
         ExpectOthersKept(t, target, before);
     }},
    {"ChangeColorCombining", 3,
     [](T& t, int k, COLORREF target) {
         t.RowCommand(k, kCmdChangeColor, Steps{T::ChooseCell(t.OtherRowCell(target))});
     },
     [](T& t, COLORREF target, const ChartSnapshot& before) {
         EXPECT_EQ(t.RowOf(target), nullptr) << "the target combined into another row";
         EXPECT_EQ(t.List().Count(), static_cast<int>(before.rows.size()) - 1);
         ExpectOthersKept(t, target, before, t.OtherRowCell(target));
     }},
    {"LinePattern", 4,
     [](T& t, int k, COLORREF) {
         t.RowCommand(k, kCmdLinePattern, Steps{OnDialog<YDlg_SelLinePat>([](YDlg_SelLinePat& d) {
                          d.list.SetCurSel(kLinePatternRow + 1, 0, false);
                      })});
     },
     [](T& t, COLORREF target, const ChartSnapshot& before) {
         int entry = 0, kind = 0, v1 = 0, v2 = 0, k = 0, a = 0, b = 0;
         YStitch_LinePattern(kLinePatternRow, kind, v1, v2);
         // The pattern is looked up by colour in the view's mark table, so a pattern given to
         // another row's colour fails here.
         ASSERT_TRUE(t.View().markTable.FindColor(target, entry, k, a, b));
         EXPECT_EQ(std::vector<int>({k, a, b}), std::vector<int>({kind, v1, v2}));
         ExpectOthersKept(t, target, before);
     }},
    {"Delete", 1, [](T& t, int k, COLORREF) { DeleteRow(t, k); },
     [](T& t, COLORREF target, const ChartSnapshot& before) {
         EXPECT_EQ(t.RowOf(target), nullptr) << "the target was deleted";
         EXPECT_EQ(t.List().Count(), static_cast<int>(before.rows.size()) - 1);
         ExpectOthersKept(t, target, before);
     }},
    {"Click", 3, [](T& t, int k, COLORREF) { t.ClickRow(k, false); },
     [](T& t, COLORREF target, const ChartSnapshot&) {
         EXPECT_EQ(t.View().foreground[0], target) << "the drawing colour";
         ASSERT_NE(t.List().GetCurrentItem(), nullptr);
         EXPECT_EQ(t.List().GetCurrentItem()->color, target) << "the current row";
     },
     false},
    {"DoubleClick", 2, [](T& t, int k, COLORREF) { t.ClickRow(k, true); },
     [](T& t, COLORREF target, const ChartSnapshot&) {
         EXPECT_EQ(t.View().foreground[0], target) << "the drawing colour";
         ASSERT_NE(t.List().GetCurrentItem(), nullptr);
         EXPECT_EQ(t.List().GetCurrentItem()->color, target) << "the current row";
     },
     false},
};

struct Row {
    const OrderCase* order;
    const ActionCase* action;
};

void PrintTo(const Row& r, std::ostream* out) {
    *out << r.order->name << r.action->name;
}

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    // Both loops must take references: Row keeps the addresses, and the address of a loop copy
    // would dangle. The arrays are static, so the pointers stay valid for the whole run.
    for (const OrderCase& o : kOrders)
        for (const ActionCase& a : kActions)
            rows.push_back({&o, &a});
    return rows;
}

class ColorListRowTest : public ColorListOrderTest, public testing::WithParamInterface<Row> {};

// The row: the order changed, the list drawn in it; the command on the colour
// drawn at the row's place acts on that colour; Close asks, Save keeps the
// chart shown and draws the list in "#" order, Undo gives the chart before and
// Redo the chart after, and the saved file reopens as the chart shown.
TEST_P(ColorListRowTest, TheCommandActsOnTheColourDrawnUnderThePointer) {
    const OrderCase& order = *GetParam().order;
    const ActionCase& action = *GetParam().action;
    OpenBaseChart();
    ShowSelected();
    // Row 2 is made current before the reorder and remembered by colour, since its row number may
    // change when the list is sorted.
    List().SetCurSel(2, 0, false);
    const COLORREF current = List().GetCurrentItem()->color;
    order.run(*this);
    Pump();
    ExpectDrawnInShownOrder("after the order changed");
    if (order.keepsCurrent) {
        ASSERT_NE(List().GetCurrentItem(), nullptr);
        EXPECT_EQ(List().GetCurrentItem()->color, current) << "the current row kept its colour";
    }

    // Some orders leave fewer rows, such as the redone delete; the last row then stands in for a
    // place beyond the end.
    const int place = std::min(action.place, List().Count());
    // Taken from the screen before the command runs. Later checks follow this colour, so a command
    // that acts on a different row than the one drawn is caught.
    const COLORREF target = DrawnColour(place);
    ASSERT_NE(RowOf(target), nullptr) << "a row's colour is drawn at place " << place;
    const ChartSnapshot before = Unordered(SnapshotOf(Win()));
    action.run(*this, place, target);
    Pump();
    action.check(*this, target, before);
    ExpectDrawnInShownOrder("after the command");
    if (!action.logged) return;

    const ChartSnapshot after = Unordered(SnapshotOf(Win()));
    // Without a real change, the Undo and Redo comparisons below would pass even if neither did
    // anything.
    ASSERT_NE(Differences(before, after), "") << "the command changed the chart";
    // Cancel keeps the chart open and its change unsaved, so the Save that follows still has
    // something to write.
    const std::vector<Seen> asked = Answering({kCancel}, [&] { Command(107); });
    ASSERT_EQ(asked.size(), 1u) << "Close asks about the change";
    EXPECT_EQ(asked[0].text, kPrompt);
    Command(103);
    EXPECT_FALSE(Modified()) << "saved";
    EXPECT_EQ(Differences(after, Unordered(SnapshotOf(Win()))), "") << "the saved chart is shown";
    EXPECT_EQ(ShownSort(), std::make_pair(0, 0)) << "no sort mark after Save";
    ExpectDrawnInShownOrder("after Save");
    const YStr path = Win().chartPath;

    // The undo steps must outlive the Save: this one goes back to the chart before the command,
    // although the file already holds the one after it.
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(Differences(before, Unordered(SnapshotOf(Win()))), "") << "Undo";
    ExpectDrawnInShownOrder("after Undo");
    Command(YMyWin::kCmdRedo);
    EXPECT_EQ(Differences(after, Unordered(SnapshotOf(Win()))), "") << "Redo";
    ExpectDrawnInShownOrder("after Redo");

    // The file was written before Undo and Redo and not since, so it must match the chart after
    // the command.
    ASSERT_TRUE(Win().LoadChart(path));
    Pump();
    EXPECT_EQ(Differences(after, Unordered(SnapshotOf(Win()))), "") << "reopened";
    ExpectDrawnInShownOrder("reopened");
}

INSTANTIATE_TEST_SUITE_P(Orders, ColorListRowTest, testing::ValuesIn(AllRows()),
                         [](const testing::TestParamInfo<Row>& i) {
                             // Joins both names, as in SwatchUpChangeMark, which keeps each pair's
                             // test name unique.
                             return std::string(i.param.order->name) + i.param.action->name;
                         });

// Undo and Redo of a Delete give the rows back in the order the list shows,
// each under its number from before the Delete, and the file keeps that order.
TEST_F(ColorListOrderTest, UndoOfADeleteKeepsTheSavedOrder) {
    OpenBaseChart();
    ClickCaption(kColName);
    RowCommand(1, kCmdChangeMark, Steps{OnDialog<YDlg_SelMark>([](YDlg_SelMark& d) {
                   d.list.SetCurSel(3, 0, false);
               })});
    Command(103);
    // Read after the Save, which renumbers the rows in the order shown; this order and these
    // numbers are what Undo has to restore.
    const std::vector<COLORREF> saved = HeldColours();
    std::vector<int> numbers;
    for (int i = 1; i <= List().Count(); ++i)
        numbers.push_back(Number(*List().GetItem(i)));
    DeleteRow(*this, 2);
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(HeldColours(), saved);
    for (int i = 1; i <= List().Count(); ++i)
        EXPECT_EQ(Number(*List().GetItem(i)), numbers[static_cast<std::size_t>(i - 1)]) << i;
    ExpectDrawnInShownOrder("after Undo");
    // Saves again after the Undo, so the reload tests the order written from the restored list and
    // not the one from the first Save.
    Command(103);
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    EXPECT_EQ(HeldColours(), saved) << "the file keeps the order";
}

} // namespace colorlisttest
