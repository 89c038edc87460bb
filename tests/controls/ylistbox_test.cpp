// The list base and the text list box: selection by mouse and keys with the
// codes the owner receives, the context menu, header clicks and column
// resizing, field drawing, sorting and painted rows.
#include "controlsfixture.h"

#include "controls/yheader.h"
#include "controls/ylistbox.h"
#include "controls/ymenu.h"
#include "tests/controls/menutext.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
using Commands = std::vector<std::string>;
namespace hl = yplat::headless;

// The id under which the lists report to their owner, so expected commands read Cmd(kListId,
// code). A test that makes two lists gives both the same id.
constexpr std::uint16_t kListId = 40;

// An empty YStr may hand back a null pointer, which std::string cannot be built from, so null
// becomes "".
std::string Str(const YStr& s) {
    return std::string(s.CStr() ? s.CStr() : "");
}

// Records what the text painter is asked to draw.
class RecordingList : public YListBox {
public:
    // One recorded call. The text is kept as a std::string, so a record stays valid after the
    // painter's YSubStr is gone.
    struct Call {
        int column;
        int x1;
        std::string text;
    };
    // Grows with each paint and is not cleared here. Tests that index from 0 therefore start with
    // a list without rows.
    std::vector<Call> calls;
    int resized = 0;
    // Counts the header's resize reports, then passes the command on, so the base class still
    // reacts to it.
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override {
        if (id == kHeaderId && code == YHeader::kCodeResized) ++resized;
        YListBox::OnCommand(id, code, sender);
    }
    void DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2, const YSubStr& text,
                      int reserved, YTextStyle* style, int alignment) override {
        calls.push_back({column, x1, Str(YStr(text))});
        YListBox::DrawItemText(dc, column, x1, y1, x2, y2, text, reserved, style, alignment);
    }
};

class ListBoxTest : public ControlsTest {
protected:
    // A list of n items "i\n<letter>" under a two-column header.
    RecordingList* MakeList(int n, bool header = true) {
        auto* list = Make<RecordingList>(kListId, {10, 10, 309, 209});
        if (header) {
            EXPECT_TRUE(list->CreateHeader(2));
            list->SetColumn(1, Text("Number"), 80, 1);
            list->SetColumn(2, Text("Name"), 120, 1);
        }
        MakeListItems(list, n);
        return list;
    }
    // The letter is 'a' + (i * 3) % 5, so rows 1 to 5 get d, b, e, c, a: unsorted on purpose for
    // the sort tests, and row 6 repeats d. The data is "d1", "d2" and so on. Items are appended,
    // so a refill needs an emptied list.
    void MakeListItems(YListBox* list, int n) {
        for (int i = 1; i <= n; ++i) {
            const std::string text =
                std::to_string(i) + "\n" + static_cast<char>('a' + (i * 3) % 5);
            EXPECT_TRUE(list->AddItem(Text(text.c_str()), Text(("d" + std::to_string(i)).c_str())));
        }
        // Layout and queued messages are settled first, then the commands they caused are thrown
        // away, so a test sees only what its own input sends.
        list->UpdateLayout();
        Pump();
        TakeCommands();
    }
    // The client point in the middle of row `row` (1-based, as shown).
    static YPoint Row(YLBClass* list, int row, int x = 40) {
        const YBorderMargins m = YWin_BorderMargins(list->BorderStyle(), list->HasFocusFrame());
        const int top = m.top + (list->Header() ? YHeader::kHeight : 0);
        return {m.left + x, top + (row - 1) * list->ItemHeight() + list->ItemHeight() / 2};
    }
    // Button 0 is the left button and 1 the right. The pointer has to move first, since Press and
    // Release take no position.
    void ClickRow(YLBClass* list, int row, int button = 0) {
        const YPoint p = Row(list, row);
        MoveTo(list, p.x, p.y);
        Press(button);
        Release(button);
    }
    // Joins the first field of the items in list order, each followed by a comma, so the result
    // shows the order after a sort: "2,4,1,3,".
    static std::string Texts(const YListBox* list) {
        std::string out;
        for (int i = 1; i <= list->Count(); ++i)
            out += Str(YListBox_Field(list->GetItem(i)->text, 1)) + ",";
        return out;
    }
};

TEST_F(ListBoxTest, SetCurSelClampsIntoTheListAndIgnoresAnEmptyOne) {
    RecordingList* empty = MakeList(0);
    empty->SetCurSel(1, 0, true);
    EXPECT_EQ(empty->Current(), -1);
    EXPECT_EQ(empty->PendingCode(), 0);
    // Starts at 7 so that the 0 below proves a failed GetCurSel still writes its output.
    int index = 7;
    EXPECT_FALSE(empty->GetCurSel(&index));
    EXPECT_EQ(index, 0);

    RecordingList* list = MakeList(4);
    // Index 0 lands on the last item, not the first; 4 + 5 = 9 is beyond the end and also lands on
    // 4.
    list->SetCurSel(0, 0, false);
    EXPECT_EQ(list->Current(), 4);
    list->SetCurSel(2, 0, false);
    list->SetCurSel(4 + 5, 0, false);
    EXPECT_EQ(list->Current(), 4);
    EXPECT_TRUE(list->IsSelected(4));
    EXPECT_FALSE(list->IsSelected(2)) << "single selection";
    EXPECT_TRUE(list->GetCurSel(&index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list->GetResult(), 4);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndReportItAtOnce) {
    struct Case {
        // -1 stands for a list in which nothing is selected yet.
        int start;
        UINT key;
        int expected;
    };
    // With 12 items, Up from 1 and Down from 12 wrap round. The page keys move by 5 (9 to 4, 2 to
    // 7) and stop at the ends (3 to 1, 10 to 12); they wrap only when they start on the end
    // itself. With no selection, Down goes to 12 but Page Up to 1.
    const Case cases[] = {
        {1, VK_UP, 12},   {12, VK_DOWN, 1}, {5, VK_DOWN, 6},   {5, VK_UP, 4},     {1, VK_PRIOR, 12},
        {3, VK_PRIOR, 1}, {9, VK_PRIOR, 4}, {12, VK_NEXT, 1},  {2, VK_NEXT, 7},   {10, VK_NEXT, 12},
        {6, VK_HOME, 1},  {6, VK_END, 12},  {-1, VK_DOWN, 12}, {-1, VK_PRIOR, 1},
    };
    RecordingList* list = MakeList(12);
    list->SetFocus();
    Pump();
    for (const Case& c : cases) {
        if (c.start > 0) list->SetCurSel(c.start, 0, false);
        // Reset drops the items along with the selection, so the list is filled again before the
        // key is sent.
        if (c.start < 0) list->Reset(true);
        if (c.start < 0) MakeListItems(list, 12);
        // Setting the start position must not count as a report of the key under test.
        TakeCommands();
        Key(c.key, true);
        Key(c.key, false);
        EXPECT_EQ(list->Current(), c.expected) << c.start << " key " << c.key;
        // The comparison is with the whole list of commands: key down and key up together give
        // exactly one report, code 3.
        EXPECT_EQ(TakeCommands(), Commands{Cmd(kListId, 3)}) << c.start << " key " << c.key;
    }
    Key(VK_LEFT, true);
    Key(VK_LEFT, false);
    EXPECT_TRUE(TakeCommands().empty()) << "left and right move nothing";
}

// The owner (a main window, a dialog) runs its shortcuts while a list has the focus.
TEST_F(ListBoxTest, OnlyTheSelectionKeysStayInTheList) {
    const struct {
        const char* what;
        UINT modifier; // 0 for none
        UINT key;
        bool kept;
    } cases[] = {
        {"Up", 0, VK_UP, true},
        {"Down", 0, VK_DOWN, true},
        {"Page Up", 0, VK_PRIOR, true},
        {"Page Down", 0, VK_NEXT, true},
        {"Home", 0, VK_HOME, true},
        {"End", 0, VK_END, true},
        {"Ctrl+Home", VK_CONTROL, VK_HOME, true},
        {"Ctrl+S", VK_CONTROL, 'S', false},
        {"Ctrl+Z", VK_CONTROL, 'Z', false},
        {"Ctrl+O", VK_CONTROL, 'O', false},
        {"Ctrl+N", VK_CONTROL, 'N', false},
        {"Alt+Backspace", VK_MENU, VK_BACK, false},
        {"Left", 0, VK_LEFT, false},
        {"Right", 0, VK_RIGHT, false},
        {"Enter", 0, VK_RETURN, false},
        {"Escape", 0, VK_ESCAPE, false},
        {"Delete", 0, VK_DELETE, false},
        {"A", 0, 'A', false},
        {"F2", 0, VK_F2, false},
    };
    RecordingList* list = MakeList(12);
    std::vector<UINT> reached;
    // The handler holds a reference to the local vector, while dlg_ belongs to the fixture and
    // outlives this body. It has to be removed at the end, or a later key would write to a dead
    // vector.
    dlg_->onKeyDown = [&reached](YKey key) { reached.push_back(key.key); };
    list->SetFocus();
    Pump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From item 5 of 12 each selection key in the table has somewhere to go, so an unchanged
        // position means that the list did not take the key.
        list->SetCurSel(5, 0, false);
        reached.clear();
        if (c.modifier) hl::KeyDown(c.modifier);
        Key(c.key, true);
        Key(c.key, false);
        if (c.modifier) Key(c.modifier, false);
        // Looks for the key itself instead of testing for an empty vector, because the modifier's
        // own key down may reach the dialog too.
        const bool arrived = std::count(reached.begin(), reached.end(), c.key) > 0;
        EXPECT_EQ(arrived, !c.kept);
        EXPECT_EQ(list->Current() != 5, c.kept) << "the list moves only on its own keys";
    }
    dlg_->onKeyDown = nullptr;
}

TEST_F(ListBoxTest, AClickReportsAtItsReleaseAndADoubleClickAtTheNextRelease) {
    RecordingList* list = MakeList(5);
    const YPoint p = Row(list, 2);
    MoveTo(list, p.x, p.y);
    Press();
    EXPECT_EQ(list->Current(), 2);
    EXPECT_TRUE(TakeCommands().empty()) << "nothing before the release";
    Release();
    EXPECT_EQ(TakeCommands(), Commands{Cmd(kListId, 3)});
    // No time passes between the two clicks and the pointer stays put, so this press makes a
    // double click: its release sends 5 in place of 3.
    Press();
    Release();
    EXPECT_EQ(TakeCommands(), Commands{Cmd(kListId, 5)});

    // Below the last row nothing is selected or reported.
    hl::AdvanceTime(2000);
    ClickRow(list, 7);
    EXPECT_EQ(list->Current(), 2);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ListBoxTest, AKeyboardSelectionIsNotReportedAgainAtTheNextRelease) {
    RecordingList* list = MakeList(5);
    list->SetFocus();
    Pump();
    Key(VK_DOWN, true);
    Key(VK_DOWN, false);
    EXPECT_EQ(TakeCommands(), Commands{Cmd(kListId, 3)});
    // A release without a press. It would send a code still pending from the key, so silence shows
    // that the key's report used it up.
    list->OnButtonUp(YMouseEvent{});
    Pump();
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ListBoxTest, HoverSelectionFollowsThePointer) {
    RecordingList* list = MakeList(5);
    list->SetHoverSelection(true);
    const YPoint p = Row(list, 3);
    // The pointer only moves; no button is pressed.
    MoveTo(list, p.x, p.y);
    EXPECT_EQ(list->Current(), 3);
}

class ContextList : public ListBoxTest {
protected:
    // Answers the menu with the keys when it opens.
    void AnswerWith(std::vector<UINT> keys) {
        dlg_->onCommand = [this, keys](std::uint16_t id, std::uint16_t code, HWND) {
            if (code == YMenu::kCodeOpened) {
                for (UINT k : keys) {
                    hl::KeyDown(k);
                    hl::KeyUp(k);
                }
                return;
            }
            if (code != YMenu::kCodeClosed) commands_.push_back(Cmd(id, code));
        };
    }
};

TEST_F(ContextList, ARightClickSendsTheChosenCommandAtOnce) {
    RecordingList* list = MakeList(5);
    list->SetContextMenu(Text("@<`1;Change Mark`701;Change Color`702;>;@>"));
    EXPECT_EQ(list->ContextPopup(), 1);
    // The first Down reaches 701 and the second 702, which Return then chooses.
    AnswerWith({VK_DOWN, VK_DOWN, VK_RETURN});
    const YPoint p = Row(list, 3);
    MoveTo(list, p.x, p.y);
    Press(1);
    // Checked before the release: the menu opens, is answered and closes within the press, which
    // also selects the row under the pointer.
    EXPECT_EQ(list->ContextCommand(), 702);
    EXPECT_EQ(list->Current(), 3);
    const Commands sent = TakeCommands();
    // Counts only code 4, since the right click may send other commands beside it.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Cmd(kListId, 4)), 1);
    Release(1);
    TakeCommands();

    AnswerWith({VK_ESCAPE});
    MoveTo(list, p.x, p.y);
    // Moves the clock on so that this press is not paired with the earlier one as a double click.
    hl::AdvanceTime(2000);
    Press(1);
    Release(1);
    for (const std::string& c : TakeCommands())
        EXPECT_NE(c, Cmd(kListId, 4)) << "a cancelled menu sends nothing";
}

TEST_F(ContextList, AnEmptyMenuTextMeansNoMenu) {
    RecordingList* list = MakeList(2);
    list->SetContextMenu(YStr());
    EXPECT_EQ(list->ContextPopup(), 0);
    ClickRow(list, 1, 1);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
}

// ---- Header -----------------------------------------------------------------

class HeaderTest : public ListBoxTest {
protected:
    void SetUp() override {
        ListBoxTest::SetUp();
        list_ = MakeList(4);
        // The header has two columns. Setting a third must neither add one nor change the total
        // width, which the first test checks.
        list_->SetColumn(3, Text("None"), 50, 1);
        header_ = list_->Header();
        ASSERT_NE(header_, nullptr);
    }
    // The point of the header's inner area at x.
    void MoveOnHeader(int x) {
        const YPoint inner{x + header_->MarginLeft(), 10};
        MoveTo(header_, inner.x, inner.y);
    }
    RecordingList* list_ = nullptr;
    YHeader* header_ = nullptr;
};

TEST_F(HeaderTest, TheHeaderSitsAboveTheRowsWithItsColumns) {
    EXPECT_EQ(header_->Id(), YLBClass::kHeaderId);
    EXPECT_EQ(header_->GetClientRect().bottom, YHeader::kHeight - 1);
    EXPECT_EQ(header_->ColumnCount(), 2);
    EXPECT_EQ(header_->TotalWidth(), 200);
    EXPECT_EQ(header_->Column(3), nullptr) << "outside the columns";
    EXPECT_EQ(list_->HitTest(5, 0), 1) << "under the header counts as the first row";
    // Row 1 covers the 22 pixels below the header, so an offset of 22 is the first pixel of row 2.
    EXPECT_EQ(list_->HitTest(5, YHeader::kHeight + 22), 2);
    // The list counts x = 80 to column 1 and 200 to column 2, while the header's HitTest gives 80
    // to column 2 and 200 to no column.
    EXPECT_EQ(list_->ColumnAt(80, 0), 1) << "both ends belong to a column";
    EXPECT_EQ(list_->ColumnAt(81, 0), 2);
    EXPECT_EQ(list_->ColumnAt(201, 0), 0);
}

TEST_F(HeaderTest, HitTestFindsTheBorderZones) {
    struct Case {
        int x, column, kind, edge;
    };
    // A border zone is three pixels wide: 0 to 2 on the left of column 1 and 77 to 79 on its
    // right. The edge is the column's own first or last pixel, so the two sides of one border give
    // 79 and 80. Away from a border it is 0.
    const Case cases[] = {
        {0, 1, YHeader::kBorderLeft, 0},      {2, 1, YHeader::kBorderLeft, 0},
        {3, 1, YHeader::kBorderNone, 0},      {76, 1, YHeader::kBorderNone, 0},
        {77, 1, YHeader::kBorderRight, 79},   {80, 2, YHeader::kBorderLeft, 80},
        {199, 2, YHeader::kBorderRight, 199}, {200, 0, YHeader::kBorderNone, 0},
    };
    for (const Case& c : cases) {
        // The outputs start with values no case expects, so a match proves that HitTest wrote
        // them. No column is sortable here, hence clickable must turn false.
        int kind = -1, edge = -1;
        bool clickable = true;
        YRect r{};
        EXPECT_EQ(header_->HitTest(c.x, &kind, &edge, &clickable, &r), c.column) << c.x;
        EXPECT_EQ(kind, c.kind) << c.x;
        EXPECT_EQ(edge, c.edge) << c.x;
        EXPECT_FALSE(clickable);
    }
}

TEST_F(HeaderTest, ClickingASortableCaptionSortsAscendingThenDescending) {
    list_->EnableColumnSort(2);
    list_->SetCurSel(2, 0, false);
    // Kept as a pointer, because sorting changes the item's index: item 2 goes to place 1
    // ascending and to place 4 descending, yet stays the current one.
    const YListBoxItem* current = list_->GetCurrentItem();
    MoveOnHeader(120);
    Press();
    EXPECT_EQ(header_->PressedColumn(), 2);
    Release();
    EXPECT_EQ(header_->SortColumn(), 2);
    EXPECT_EQ(header_->Column(2)->Mark(), 1);
    EXPECT_EQ(Texts(list_), "2,4,1,3,") << "b c d e ascending";
    EXPECT_EQ(list_->GetCurrentItem(), current) << "the current item keeps its place";
    // Without this the second press would come soon enough to count as a double click.
    hl::AdvanceTime(2000);
    Press();
    Release();
    EXPECT_EQ(header_->Column(2)->Mark(), 2);
    EXPECT_EQ(Texts(list_), "3,1,4,2,");
    EXPECT_EQ(list_->GetCurrentItem(), current);

    // Column 1 is not sortable: a click there does nothing.
    MoveOnHeader(40);
    hl::AdvanceTime(2000);
    Press();
    Release();
    EXPECT_EQ(header_->SortColumn(), 2);
}

TEST_F(HeaderTest, APressThatLeavesTheCaptionReportsNoClick) {
    list_->EnableColumnSort(1);
    MoveOnHeader(40);
    Press();
    MoveOnHeader(120);
    // Leaving the pressed caption clears the pressed column at once, so the release over column 2
    // counts as a click on neither.
    EXPECT_EQ(header_->PressedColumn(), 0);
    Release();
    EXPECT_EQ(header_->Column(1)->Mark(), 0) << "no sort";
}

TEST_F(HeaderTest, DraggingABorderResizesTheColumnLiveWithALowerBound) {
    MoveOnHeader(79);
    EXPECT_TRUE(header_->HeaderFlags() & YHeader::kOnBorder);
    Press();
    ASSERT_TRUE(header_->IsDragging());
    MoveOnHeader(85);
    EXPECT_EQ(list_->resized, 0) << "the first move arms the drag";
    MoveOnHeader(90);
    MoveOnHeader(100);
    EXPECT_EQ(list_->resized, 2) << "every later move of a live drag";
    // The grabbed pixel is the last one of column 1, so with the pointer at 100 the column covers
    // 0 to 100 and is 101 wide.
    EXPECT_EQ(header_->ColumnWidth(1), 101) << "live: the border pixel follows the pointer";
    MoveOnHeader(-200);
    EXPECT_EQ(header_->ColumnWidth(1), YHeader::kMinColumnWidth);
    // The width comes from the pointer's position, not from summed steps: after the stop at the
    // minimum, 110 gives 111 straight away.
    MoveOnHeader(110);
    Release();
    EXPECT_FALSE(header_->IsDragging());
    EXPECT_EQ(header_->ColumnWidth(1), 111);
    EXPECT_EQ(list_->ColumnAt(150, 0), 2) << "the list follows the header's widths";
}

TEST_F(HeaderTest, ALeftBorderResizesThePreviousColumnAndOuterBordersDoNotDrag) {
    // Column 1 has no column before it that its left border could resize.
    MoveOnHeader(1);
    EXPECT_FALSE(header_->HeaderFlags() & YHeader::kOnBorder) << "left border of column 1";
    MoveOnHeader(198);
    EXPECT_FALSE(header_->HeaderFlags() & YHeader::kOnBorder) << "right border of the last";
    Press();
    EXPECT_FALSE(header_->IsDragging());
    Release();

    // Pixel 81 is in the left zone of column 2, so column 1 changes. The pointer marks the first
    // pixel of column 2 here, so 61 gives a width of 61, where a right border would give 62.
    MoveOnHeader(81);
    Press();
    MoveOnHeader(82);
    MoveOnHeader(61);
    Release();
    EXPECT_EQ(header_->ColumnWidth(1), 61);
    EXPECT_EQ(header_->ColumnWidth(2), 120);

    // A drag that ends where it began reports nothing.
    list_->resized = 0;
    // Column 1 is now 61 wide, so its last pixel is 60. The move to 61 only arms the drag, and the
    // move back to 60 yields the old width.
    MoveOnHeader(60);
    Press();
    MoveOnHeader(61);
    MoveOnHeader(60);
    Release();
    EXPECT_EQ(list_->resized, 0);
    EXPECT_EQ(header_->ColumnWidth(1), 61);
}

TEST_F(HeaderTest, EscapeDuringADragRestoresTheWidth) {
    MoveOnHeader(79);
    Press();
    MoveOnHeader(85);
    MoveOnHeader(130);
    EXPECT_EQ(header_->ColumnWidth(1), 131);
    // The live move to 130 has already been reported, so the cancel is measured against this
    // count, not against 0.
    const int before = list_->resized;
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    EXPECT_EQ(list_->resized, before) << "a cancel reports nothing";
    EXPECT_FALSE(header_->IsDragging());
    EXPECT_EQ(header_->ColumnWidth(1), 80);
    // The button is still down after Escape; letting go must not bring the dragged width back.
    Release();
    EXPECT_EQ(header_->ColumnWidth(1), 80);
}

// ---- Text list --------------------------------------------------------------

TEST_F(ListBoxTest, FieldsGoToTheirColumnsAndWithoutAHeaderTheWholeText) {
    RecordingList* list = MakeList(0);
    list->AddItem(Text("12\nabc"), YStr());
    list->Redraw();
    // At least two, as the row may be painted more than once; the first two calls belong to the
    // first paint.
    ASSERT_GE(list->calls.size(), 2u);
    EXPECT_EQ(list->calls[0].column, 1);
    EXPECT_EQ(list->calls[0].text, "12");
    EXPECT_EQ(list->calls[0].x1, 5);
    EXPECT_EQ(list->calls[1].column, 2);
    EXPECT_EQ(list->calls[1].text, "abc");
    // Column 2 begins one pixel after x = 80, and its text is set in by 2 more, which gives 83.
    EXPECT_EQ(list->calls[1].x1, 80 + 1 + 2);

    RecordingList* bare = MakeList(0, false);
    bare->AddItem(Text("12\nabc"), YStr());
    bare->Redraw();
    ASSERT_EQ(bare->calls.size(), 1u);
    EXPECT_EQ(bare->calls[0].text, "12\nabc");
    EXPECT_EQ(bare->calls[0].x1, 3);
}

TEST_F(ListBoxTest, SortsByTheTextOfAColumn) {
    struct Case {
        std::vector<const char*> texts;
        int column, direction;
        const char* expected;
    };
    // Direction 1 is ascending and 2 descending. Fields compare as text, so "10" comes before "2",
    // and by character code, so "B" comes before "a".
    const Case cases[] = {
        {{"1\nb", "2\nc", "3\na"}, 2, 2, "2,1,3,"},
        {{"1\nb", "2\nc", "3\na"}, 2, 1, "3,1,2,"},
        {{"10\nx", "2\nx", "1\nx"}, 1, 1, "1,10,2,"},
        {{"b\nx", "B\nx", "a\nx"}, 1, 1, "B,a,b,"},
        {{"only"}, 1, 2, "only,"},
    };
    for (const Case& c : cases) {
        RecordingList* list = MakeList(0);
        for (const char* t : c.texts)
            list->AddItem(Text(t), YStr());
        list->Sort(c.column, c.direction, 0);
        EXPECT_EQ(Texts(list), c.expected) << c.texts[0] << " column " << c.column;
    }
}

TEST_F(ListBoxTest, SelectByDataSearchesEveryItemExactly) {
    RecordingList* list = MakeList(6);
    EXPECT_EQ(list->SelectByData(Text("d6")), 6);
    EXPECT_EQ(list->Current(), 6);
    EXPECT_EQ(list->PendingCode(), 0) << "no notification";
    // The match is case-sensitive. A miss returns 0 and leaves the selection where it was.
    EXPECT_EQ(list->SelectByData(Text("D6")), 0);
    EXPECT_EQ(list->Current(), 6);
    RecordingList* one = MakeList(1);
    EXPECT_EQ(one->SelectByData(Text("d1")), 1);
}

TEST_F(ListBoxTest, TextListsCannotDeleteSingleItemsButResetEmptiesThem) {
    RecordingList* list = MakeList(3);
    list->SetCurSel(2, 0, false);
    // Refused even though item 2 is current, so the cause is the kind of list and not a lacking
    // selection.
    EXPECT_FALSE(list->DeleteCurrent());
    EXPECT_EQ(list->Count(), 3);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Current(), -1);
    EXPECT_EQ(list->GetCurrentItem(), nullptr);
}

TEST_F(ListBoxTest, ASelectedRowIsPaintedInTheSelectionColourAboveItsLine) {
    RecordingList* list = MakeList(3);
    list->SetFocus();
    list->SetCurSel(2, 0, false);
    Pump();
    // x = 150 lies in column 2 but well to the right of its single letter, so the pixel shows the
    // row's background.
    const YPoint row1 = Row(list, 1, 150), row2 = Row(list, 2, 150);
    EXPECT_EQ(Pixel(list, row1.x, row1.y), YUIColors_Color(41));
    EXPECT_EQ(Pixel(list, row2.x, row2.y), YUIColors_Color(43));
    // Row 2's y is 11 below its top; taking 11 off and adding 21 gives the last of its 22 pixels.
    EXPECT_EQ(Pixel(list, row2.x, row2.y - 11 + 21), YUIColors_Color(48)) << "the row line";
    // Only three items exist, so row 5 is the empty area below them.
    const YPoint below = Row(list, 5, 150);
    EXPECT_EQ(Pixel(list, below.x, below.y), YUIColors_Color(40));
    // The header's plain caption face and the empty part right of the columns.
    YHeader* header = list->Header();
    EXPECT_EQ(Pixel(header, header->MarginLeft() + 40, 10), YUIColors_Color(31));
    // The columns end at 200, so 250 is beyond the last caption.
    EXPECT_EQ(Pixel(header, header->MarginLeft() + 250, 10), YUIColors_Color(31));
    // Making a column sortable changes its caption face from colour 31 to 30.
    list->EnableColumnSort(1);
    header->Redraw();
    EXPECT_EQ(Pixel(header, header->MarginLeft() + 40, 10), YUIColors_Color(30));
}

} // namespace

namespace {

TEST_F(ListBoxTest, SelectingOutsideThePageScrollsTheItemIntoView) {
    RecordingList* list = MakeList(12);
    ASSERT_LT(list->RowsPerPage(), 12);
    ASSERT_NE(list->VBar(), nullptr);
    list->SetCurSel(12, 0, false);
    // If a page held 8 rows, the first visible item would be 12 - 8 + 1 = 5.
    EXPECT_EQ(list->FirstVisible(), 12 - list->RowsPerPage() + 1) << "the last row at the bottom";
    const YPoint last = Row(list, list->RowsPerPage());
    // Row gives a client point, while HitTest expects one without the margins. It returns the
    // item's index and not the visible row, so the scroll position has to be part of the result.
    EXPECT_EQ(list->HitTest(last.x - list->MarginLeft(), last.y - list->MarginTop()), 12);
    list->SetCurSel(3, 0, false);
    EXPECT_EQ(list->FirstVisible(), 3) << "an item above the page comes to the top";
    list->SetCurSel(4, 0, false);
    EXPECT_EQ(list->FirstVisible(), 3) << "an item in view does not scroll";
    list->Clear();
    EXPECT_EQ(list->FirstVisible(), 1);
}

} // namespace

namespace {

TEST_F(ListBoxTest, TheHeaderScrollsSidewaysWithTheList) {
    // The list is 150 pixels wide and the columns take 240, which is what calls for the horizontal
    // bar.
    auto* list = Make<RecordingList>(kListId, {10, 10, 159, 209});
    ASSERT_TRUE(list->CreateHeader(2));
    list->SetColumn(1, Text("Number"), 120, 1);
    list->SetColumn(2, Text("Name"), 120, 1);
    MakeListItems(list, 3);
    ASSERT_NE(list->HBar(), nullptr) << "the columns are wider than the list";
    list->SetHScrollPos(30);
    Pump();
    EXPECT_EQ(list->Header()->ScrollOffset(), -30);
    int kind = 0, edge = 0;
    bool clickable = false;
    YRect r{};
    // Unscrolled, x = 95 would be in column 1, which is 120 wide; the offset of -30 brings the
    // start of column 2 to 90.
    EXPECT_EQ(list->Header()->HitTest(95, &kind, &edge, &clickable, &r), 2)
        << "column 2 starts at 120 - 30";
}

} // namespace
