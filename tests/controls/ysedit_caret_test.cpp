// The editor's caret and pointer: caret placement and pixel-to-column mapping
// on rows of mixed charsets, drag selection scrolling on the virtual clock,
// focus codes and input-method results inserted at the caret.
#include "controlsfixture.h"

#include "controls/ymenu.h"
#include "controls/ysedit.h"
#include "platform/headless_ime.h"
#include "platform/winclip.h"
#include "window/yclipboard.h"
#include "window/ydc.h"
#include "window/ytextstyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
namespace hl = yplat::headless;

// Latin, Japanese, a tab, Greek and Latin again: runs of four charsets.
YStr MixedRow() {
    // Nine characters in all: columns 1 and 2 are Latin, 3 and 4 Japanese, 5 the tab, 6 and 7
    // Greek, 8 and 9 Latin. The tests below count on these columns.
    YStr row;
    row.AssignText("Wi");
    YStr part;
    part.SetWide(u"\u523A\u7E4D", kCharsetSJIS);
    row.AppendStr(part);
    row.AddChar(')', kCharsetControl);
    part.SetWide(u"\u03B1\u03B2", kCharsetNoPreference);
    row.AppendStr(part);
    row.SetText("lx", true);
    return row;
}

TEST(SEditKeyMap, BindingsByModifierAndKey) {
    // Needed although nothing else uses it: the lookup is a free function that reads the map this
    // object sets up.
    YSEdit edit; // builds the map
    struct Case {
        std::uint16_t modifiers;
        std::uint32_t key;
        int command;
    };
    // A result of 0 means that no command is bound. Shift keeps VK_LEFT on the same command, since
    // extending the selection is a matter of the modifier, but it unbinds VK_RETURN and VK_DELETE.
    const Case cases[] = {
        {0, VK_RETURN, YSEdit::kCmdNewLine},
        {YKey::kShift, VK_RETURN, 0},
        {YKey::kShift, VK_DELETE, 0},
        {YKey::kShift | YKey::kCtrl, VK_END, YSEdit::kCmdTextEnd},
        {YKey::kShift, VK_LEFT, YSEdit::kCmdLeft},
        {YKey::kCtrl, 'C', YSEdit::kCmdCopy},
        {YKey::kAlt, VK_BACK, YSEdit::kCmdUndo},
        {YKey::kShift, VK_INSERT, 0},
        {0, 200, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YSEdit_LookupKey(c.modifiers, c.key), c.command) << c.key;
}

// Builds editors inside the fixture's dialog and fills their rows directly. The tests set and read
// the editor's own fields, so whoever changes rows or the caret this way must also call the
// methods that bring the view and the current line up to date.
class SEditCaret : public ControlsTest {
protected:
    YSEdit* MakeEdit(std::uint16_t id, int mode, YRect r) {
        auto* edit = Keep(new YSEdit);
        // The mode is set before the window exists. The qualified call picks the Create of YWin0,
        // whatever YSEdit itself declares under that name.
        edit->SetMode(mode);
        EXPECT_TRUE(edit->YWin0::Create(r, dlg_, id));
        Pump();
        return edit;
    }
    // Widths of every prefix of the text, each measured whole.
    static std::vector<int> PrefixWidths(YSEdit* edit, const YStr& text) {
        YClientDC dc(edit);
        std::vector<int> widths;
        for (int n = 0; n <= text.Count(); ++n) {
            YTextStyle style(&dc);
            edit->InitTextStyle(&style);
            widths.push_back(YSEdit::MeasureText(&dc, &style, text.Left(n)));
        }
        return widths;
    }
    // Expects an editor with its single first row: row 1 is reused and the others are appended
    // after it. The last row must have the kind kKindLast and no line end, the others a CRLF.
    void SetRows(YSEdit* edit, int count, const char* prefix) {
        YSEditLineData* row = edit->lines.RowAt(1);
        for (int n = 1; n <= count; ++n) {
            if (n > 1) row = edit->lines.Append();
            row->AssignText((std::string(prefix) + std::to_string(n)).c_str());
            row->SetKind(n < count ? YSEditLineData::kKindLineEnd : YSEditLineData::kKindLast);
            row->SetEndType(n < count ? YSEditLineData::kEndCRLF : YSEditLineData::kEndNone);
        }
        // The rows were changed behind the editor's back, so the view and the scroll bars are
        // worked out again here.
        edit->ResetView();
        edit->LayoutScrollBars();
    }
};

TEST_F(SEditCaret, PixelsMapToTheNearestBoundaryOnMixedRows) {
    YSEdit* edit = MakeEdit(101, YSEdit::kModeMultiLine, {10, 10, 409, 109});
    YSEditLineData* row = edit->lines.RowAt(1);
    MixedRow().CopyTo(*row);
    // Guards the fixed columns of the mixed row before widths are compared.
    ASSERT_EQ(row->Count(), 9);
    const std::vector<int> p = PrefixWidths(edit, *row);
    const int count = row->Count();
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(p[i], p[i - 1]);
        EXPECT_EQ(edit->ColumnToPixel(row, i + 1), p[i]);
        // On a boundary: the column after it.
        EXPECT_EQ(edit->PixelToColumn(row, p[i - 1] + (i == 1 ? 1 : 0)), i);
        // Either side of the middle of character i.
        const int twice = p[i - 1] + p[i];
        const int below = (twice - 1) / 2;
        // For a character one or two pixels wide this pixel is the left edge again, which has been
        // checked already.
        if (below > p[i - 1]) {
            EXPECT_EQ(edit->PixelToColumn(row, below), i);
        }
        EXPECT_EQ(edit->PixelToColumn(row, twice / 2 + 1), i + 1);
        if (twice % 2 == 0) {
            EXPECT_EQ(edit->PixelToColumn(row, twice / 2), i);
        }
    }
    EXPECT_EQ(edit->PixelToColumn(row, 0), 1);
    // Pixels at the end of the row or beyond give the column after the last character, and a null
    // row gives column 1.
    EXPECT_EQ(edit->PixelToColumn(row, p[count]), count + 1);
    EXPECT_EQ(edit->PixelToColumn(row, p[count] + 40), count + 1);
    EXPECT_EQ(edit->PixelToColumn(nullptr, 30), 1);
    EXPECT_EQ(edit->ColumnToPixel(row, 1), 0);
}

TEST_F(SEditCaret, TheCaretStandsAtItsColumnAndIsAsWideAsItsCharacter) {
    YSEdit* edit = MakeEdit(102, YSEdit::kModeMultiLine, {10, 10, 409, 109});
    YSEditLineData* row = edit->lines.RowAt(1);
    MixedRow().CopyTo(*row);
    // With a second row following, row 1 can no longer be of the last kind.
    row->SetKind(YSEditLineData::kKindLineEnd);
    edit->lines.Append();
    edit->ResetView();
    edit->LayoutScrollBars();
    const std::vector<int> p = PrefixWidths(edit, *row);
    struct Case {
        int column;
        int row;
        bool insert;
        int width; // 0: the character's own width
    };
    // In insert mode the caret is 2 wide everywhere. In overwrite mode it covers the character:
    // column 3 is p[3] - p[2] wide, a Japanese character. Column 10 lies behind the nine
    // characters and row 2 is empty, so there is nothing to cover and the width is 2 again.
    const Case cases[] = {
        {1, 1, true, 2},  {4, 1, true, 2},   {1, 1, false, 0}, {3, 1, false, 0},
        {6, 1, false, 0}, {10, 1, false, 2}, {1, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.row);
        edit->editFlags =
            static_cast<std::uint16_t>(c.insert ? edit->editFlags | YSEdit::kEditInsert
                                                : edit->editFlags & ~YSEdit::kEditInsert);
        // The fields are set directly, so SyncCurrentLine has to follow before PlaceCaret;
        // otherwise the caret would be measured against the row that was current before.
        edit->caretRow = c.row;
        edit->caretColumn = c.column;
        edit->SyncCurrentLine(false);
        edit->PlaceCaret();
        // Row 2 is empty, so its one column starts at 0.
        const int w = c.row == 1 ? p[c.column - 1] : 0;
        EXPECT_EQ(edit->caret.X(), edit->leftMargin + w);
        EXPECT_EQ(edit->caret.Y(), edit->topMargin + (c.row - 1) * edit->rowHeight);
        const int expected = c.width ? c.width : p[c.column] - p[c.column - 1];
        // Wide characters are cut to the largest size a caret may have.
        EXPECT_EQ(edit->caret.Width(), std::min(expected, YCaret::kMaxSize));
        EXPECT_TRUE(edit->viewFlags & YSEdit::kViewCaretVisible);
    }
    // Scrolled out of the text area the caret is hidden; following it back shows it.
    edit->caretRow = 1;
    edit->caretColumn = 1;
    edit->SyncCurrentLine(false);
    // scrollX is zero or negative. At -40 column 1 lies 40 pixels left of the text area, so
    // PlaceCaret has to hide the caret, and only a scroll back to 0 brings it into view.
    edit->scrollX = -40;
    edit->PlaceCaret();
    EXPECT_FALSE(edit->viewFlags & YSEdit::kViewCaretVisible);
    EXPECT_EQ(edit->ScrollCaretIntoViewX(), 0x100);
    edit->PlaceCaret();
    EXPECT_EQ(edit->scrollX, 0);
    EXPECT_TRUE(edit->viewFlags & YSEdit::kViewCaretVisible);
}

TEST_F(SEditCaret, HorizontalScrollingMovesInWholeSteps) {
    YSEdit* edit = MakeEdit(103, YSEdit::kModeMultiLine, {10, 10, 209, 109});
    YSEditLineData* row = edit->lines.RowAt(1);
    row->AssignText(std::string(200, 'm').c_str());
    edit->ResetView();
    edit->LayoutScrollBars();
    const int step = edit->scrollStep;
    const int limit = edit->TextAreaWidth(nullptr, nullptr) - 8 - 1;
    // Just past the limit: one step; far past it: several.
    edit->caretColumn = edit->PixelToColumn(row, limit + 1) + 1;
    EXPECT_EQ(edit->ScrollCaretIntoViewX(), 0x302);
    EXPECT_EQ(edit->scrollX, -step);
    edit->caretColumn = 200;
    EXPECT_EQ(edit->ScrollCaretIntoViewX(), 0x100);
    // The scroll is a multiple of the step and the smallest one that is enough: the caret ends at
    // or before the limit, but less than one step away from it.
    EXPECT_EQ(-edit->scrollX % step, 0);
    EXPECT_LE(edit->ColumnToPixel(row, 200) + edit->scrollX, limit);
    EXPECT_GT(edit->ColumnToPixel(row, 200) + edit->scrollX, limit - step);
}

TEST_F(SEditCaret, AClickBelowTheLastRowLandsOnIt) {
    YSEdit* edit = MakeEdit(104, YSEdit::kModeMultiLine, {10, 10, 409, 209});
    SetRows(edit, 3, "row ");
    // Both coordinates lie outside the text: the ninth row of a view with three, and 500 pixels to
    // the right. The row is cut to 3, and the column becomes 6, behind the five characters of "row
    // 3".
    edit->MoveCaretToPoint(edit->leftMargin + 500, edit->topMargin + 8 * edit->rowHeight);
    EXPECT_EQ(edit->caretRow, 3);
    EXPECT_EQ(edit->caretColumn, 6);
    EXPECT_EQ(edit->CurrentLineText(), edit->lines.RowAt(3));
    // A click also resets the goal for later vertical moves to the place where the caret landed.
    EXPECT_EQ(edit->goalX, edit->caretX);
}

TEST_F(SEditCaret, ADragBelowTheViewScrollsOnTheDragTimer) {
    YSEdit* edit = MakeEdit(105, YSEdit::kModeMultiLine, {10, 10, 309, 139});
    // Forty rows are far more than the view holds, so the drag never runs out of rows to scroll.
    SetRows(edit, 40, "line ");
    ASSERT_GE(edit->visibleRows, 3);
    const YRect client = edit->GetClientRect();
    const int x = edit->leftMargin + 3;
    MoveTo(edit, x, edit->topMargin + edit->rowHeight / 2);
    Press();
    // Without the capture the editor would get no moves from outside its window, and the drag
    // below depends on them.
    ASSERT_TRUE(edit->StateWord() & YWin0::kStateCapture);
    EXPECT_EQ(edit->selAnchor[1], 1);
    TakeCommands();

    // 40 pixels below: a row at once, then a row every 70 ms.
    MoveTo(edit, x, client.bottom + 40);
    EXPECT_TRUE(edit->editFlags & YSEdit::kEditDragDown);
    EXPECT_EQ(edit->dragTimer.interval, 70);
    // The move itself has scrolled from row 1 to row 2 before any time has passed. The two ticks
    // that follow bring the top row to 4.
    const int first = edit->topRow;
    EXPECT_EQ(first, 2);
    hl::AdvanceTime(70);
    Pump();
    hl::AdvanceTime(70);
    Pump();
    EXPECT_EQ(edit->topRow, first + 2);
    int range[4];
    ASSERT_TRUE(edit->GetSelectionRange(range));
    EXPECT_EQ(range[1], 1);
    // caretRow counts from the top of the view and the selection counts from the top of the text,
    // hence topRow + caretRow - 1. The second check puts the caret on the last visible row.
    EXPECT_EQ(range[3], edit->topRow + edit->caretRow - 1);
    EXPECT_EQ(range[3], edit->topRow + edit->visibleRows - 1);

    // Closer than 30 pixels: every 210 ms.
    MoveTo(edit, x, client.bottom + 10);
    // Read after the move, so a row scrolled by the move itself does not count. 140 ms, two of the
    // fast ticks, must bring nothing; the row comes when 210 ms are full.
    const int slow = edit->topRow;
    EXPECT_EQ(edit->dragTimer.interval, 210);
    hl::AdvanceTime(140);
    Pump();
    EXPECT_EQ(edit->topRow, slow);
    hl::AdvanceTime(70);
    Pump();
    EXPECT_EQ(edit->topRow, slow + 1);

    // Back inside: the scrolling stops; the release reports the selection.
    MoveTo(edit, x, edit->topMargin + edit->rowHeight / 2);
    EXPECT_FALSE(edit->dragTimer.running);
    const int stopped = edit->topRow;
    // 500 ms would be enough for two ticks even at the slow rate, so a timer still running would
    // be noticed.
    hl::AdvanceTime(500);
    Pump();
    EXPECT_EQ(edit->topRow, stopped);
    Release();
    EXPECT_FALSE(edit->StateWord() & YWin0::kStateCapture);
    const std::vector<std::string> commands = TakeCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), Cmd(105, YSEdit::kCodeSelected)),
              commands.end());
}

TEST_F(SEditCaret, APressInTheMarginSelectsTheWholeRow) {
    YSEdit* edit = MakeEdit(106, YSEdit::kModeMultiLine, {10, 10, 309, 209});
    SetRows(edit, 4, "row ");
    // x = 3 lies in the margin left of the text, and one row height below the top margin is row 2.
    MoveTo(edit, 3, edit->topMargin + edit->rowHeight + 4);
    EXPECT_EQ(edit->GetCursor(), edit->gutterCursor);
    Press();
    Release();
    EXPECT_EQ(edit->SelectionKind(), YSEditSelection::kKindRows);
    EXPECT_TRUE(edit->lines.RowAt(2)->marks & YSEditLineData::kMarkRowSelected);
    EXPECT_FALSE(edit->lines.RowAt(1)->marks & YSEditLineData::kMarkRowSelected);
    YStr text;
    ASSERT_TRUE(edit->GetSelectedText(&text));
    // The text of a whole-row selection comes without the line end that SetRows gave the row.
    EXPECT_TRUE(text.EqualsAnsi("row 2"));
}

TEST_F(SEditCaret, WheelStepsOfAnySizeScrollOneRow) {
    YSEdit* edit = MakeEdit(107, YSEdit::kModeMultiLine, {10, 10, 309, 139});
    SetRows(edit, 30, "r");
    MoveTo(edit, 40, 30);
    // The sign gives the direction and the size is ignored, even for a delta of -1. Three steps
    // down lead from row 1 to row 4, and the single step up with 480 ends at 3.
    for (int delta : {-120, -360, -1}) {
        const int before = edit->topRow;
        hl::Wheel(delta);
        Pump();
        EXPECT_EQ(edit->topRow, before + 1);
    }
    hl::Wheel(480);
    Pump();
    EXPECT_EQ(edit->topRow, 3);
}

TEST_F(SEditCaret, FocusCodesAndSelectAllFromTheKeyboardOnly) {
    YSEdit* first = MakeEdit(110, YSEdit::kModeSingleLine, {10, 10, 209, 35});
    YSEdit* second = MakeEdit(111, YSEdit::kModeSingleLine, {10, 50, 209, 75});
    first->Text().caption.AssignText("hello");
    TakeCommands();

    // Reached from the keyboard: the whole text is selected.
    first->SetFocus();
    Pump();
    int range[4];
    ASSERT_TRUE(first->GetSelectionRange(range));
    EXPECT_EQ(range[0], 1);
    // The end column is the one after the last character, so five letters run from 1 to 6.
    EXPECT_EQ(range[2], 6);
    // Arriving by keyboard sends 455 ahead of 452. The second editor is empty and has nothing to
    // select, so further down it sends 452 alone.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(110, 455), Cmd(110, 452)}));

    // Typing replaces the selection; leaving sends 2, then 453.
    hl::TypeText(u"Q");
    Pump();
    EXPECT_TRUE(first->Text().caption.EqualsAnsi("Q"));
    TakeCommands();
    second->SetFocus();
    Pump();
    // Leaving puts the caret back to column 1 and drops the selection, so nothing of either is
    // left for the next visit.
    EXPECT_EQ(first->caretColumn, 1);
    EXPECT_FALSE(first->GetSelectionRange(range));
    const std::vector<std::string> left = TakeCommands();
    // The order is part of the contract: the changed text is reported first, then the loss of the
    // focus, and the other editor's gain comes last.
    const std::vector<std::string> expected = {Cmd(110, 2), Cmd(110, 453), Cmd(111, 452)};
    EXPECT_EQ(left, expected);

    // Clicked into: no select-all; leaving unchanged sends no 2.
    const YPoint p = first->ClientToScreen(30, 10);
    hl::MoveMouse(p.x, p.y);
    Pump();
    hl::Click(p.x, p.y);
    Pump();
    EXPECT_TRUE(first->HasFocus());
    EXPECT_FALSE(first->GetSelectionRange(range));
    // Discards the codes of the click, so the list that follows shows only what leaving sends.
    TakeCommands();
    second->SetFocus();
    Pump();
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(110, 453), Cmd(111, 452)}));
}

TEST_F(SEditCaret, ClickReportStateOnlyReportsThePress) {
    YSEdit* edit = MakeEdit(112, YSEdit::kModeSingleLine, {10, 10, 209, 35});
    // With this flag the click still gives the focus, seen as one 452, and sends 454, but typed
    // characters no longer change the text. The exact count of two commands rules out any report
    // of a change.
    edit->stateFlags |= YSEdit::kStateClickReport;
    edit->Text().caption.AssignText("abc");
    TakeCommands();
    const YPoint p = edit->ClientToScreen(20, 10);
    hl::Click(p.x, p.y);
    Pump();
    hl::TypeText(u"z");
    Pump();
    EXPECT_TRUE(edit->Text().caption.EqualsAnsi("abc"));
    const std::vector<std::string> commands = TakeCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), Cmd(112, 454)), commands.end());
    EXPECT_EQ(std::count(commands.begin(), commands.end(), Cmd(112, 452)), 1);
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(SEditCaret, InputMethodResultsAreInsertedAtTheCaret) {
    YStr japanese;
    japanese.SetWide(u"\u523A\u7E4D", kCharsetSJIS);
    struct Case {
        int mode;
        bool insert;
        const char* before;
        int column;
        int expectedCount;
        int expectedColumn;
        char kept; // the character after the result, 0 for none
    };
    // In insert mode "abcd" with the caret at 3 becomes ab, two Japanese characters and cd: six
    // characters, caret at 5, on the c. In overwrite mode at 2 the same text loses b and c, so it
    // stays four long and the caret stands at 4, on the d.
    const Case cases[] = {
        {YSEdit::kModeSingleLine, true, "abcd", 3, 6, 5, 'c'},
        {YSEdit::kModeSingleLine, false, "abcd", 2, 4, 4, 'd'},
        {YSEdit::kModeMultiLine, true, "xy", 2, 4, 4, 'y'},
        {YSEdit::kModeSingleLine, true, "", 1, 2, 3, 0},
    };
    std::uint16_t id = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        YSEdit* edit = MakeEdit(id++, c.mode, {10, 10, 309, 109});
        // A multi-line editor keeps its text in the rows, a single-line one in its caption; the
        // test writes to whichever the editor really shows.
        YStr* text =
            edit->IsMultiLine() ? static_cast<YStr*>(edit->lines.RowAt(1)) : &edit->Text().caption;
        text->AssignText(c.before);
        edit->ResetView();
        edit->editFlags =
            static_cast<std::uint16_t>(c.insert ? edit->editFlags | YSEdit::kEditInsert
                                                : edit->editFlags & ~YSEdit::kEditInsert);
        edit->SetFocus();
        Pump();
        // The column is set after the focus arrived, because arriving by keyboard selects the text
        // of a single-line editor. ClearSelection removes that selection; otherwise the result
        // would replace it, as typing does.
        edit->caretColumn = c.column;
        edit->ClearSelection();
        // Start and end frame the result: between them the composing flag is set and the caret
        // stands still, and after the end it must blink again.
        edit->OnIme(YWin3::kImeStart);
        EXPECT_TRUE(edit->stateFlags & YSEdit::kStateComposing);
        EXPECT_FALSE(edit->caret.IsBlinking());
        ASSERT_TRUE(hl::CommitImeText(u"\u523A\u7E4D"));
        Pump();
        edit->OnIme(YWin3::kImeEnd);
        EXPECT_FALSE(edit->stateFlags & YSEdit::kStateComposing);
        const YStr* now = edit->CurrentLineText();
        ASSERT_EQ(now->Count(), c.expectedCount);
        // Compared with characters built as Japanese text, so the charset given to the inserted
        // characters is checked along with their codes.
        EXPECT_EQ(now->CharAt(c.column), japanese.CharAt(1));
        EXPECT_EQ(now->CharAt(c.column + 1), japanese.CharAt(2));
        if (c.kept) {
            EXPECT_EQ(now->CharAt(c.expectedColumn),
                      (YChar{static_cast<std::uint32_t>(c.kept), kCharsetBasic}));
        }
        EXPECT_EQ(edit->caretColumn, c.expectedColumn);
        EXPECT_TRUE(edit->IsModified());
        EXPECT_TRUE(edit->caret.IsBlinking());
    }
}

TEST_F(SEditCaret, KeysMoveTheCaretAndShiftExtendsTheSelection) {
    YSEdit* edit = MakeEdit(130, YSEdit::kModeMultiLine, {10, 10, 309, 209});
    SetRows(edit, 3, "word ");
    edit->SetFocus();
    Pump();
    // Leads to the end of "word 2": six characters, so column 7.
    hl::PressKey(VK_DOWN);
    hl::PressKey(VK_END);
    Pump();
    EXPECT_EQ(edit->caretRow, 2);
    EXPECT_EQ(edit->caretColumn, 7);
    // Two steps left with shift go from column 7 to 5 and select the space and the digit.
    hl::KeyDown(VK_SHIFT);
    hl::PressKey(VK_LEFT);
    hl::PressKey(VK_LEFT);
    hl::KeyUp(VK_SHIFT);
    Pump();
    YStr text;
    ASSERT_TRUE(edit->GetSelectedText(&text));
    EXPECT_TRUE(text.EqualsAnsi(" 2"));
    TakeCommands();
    // Dropping the selection does not swallow the move: the caret goes from 5 to 6, not to the old
    // end at 7. That is why the backspace that follows removes the space and leaves it at 5.
    hl::PressKey(VK_RIGHT);
    Pump();
    EXPECT_FALSE(edit->GetSelectedText(&text));
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(130, YSEdit::kCodeSelectionCleared)}));
    hl::PressKey(VK_BACK);
    Pump();
    EXPECT_TRUE(edit->lines.RowAt(2)->EqualsAnsi("word2"));
    EXPECT_EQ(edit->caretColumn, 5);
    // Delete at a row's end joins the next row to it.
    hl::PressKey(VK_END);
    hl::PressKey(VK_DELETE);
    Pump();
    EXPECT_EQ(edit->GetLineCount(), 2);
    EXPECT_TRUE(edit->lines.RowAt(2)->EqualsAnsi("word2word 3"));
    // The joined row takes over the kind of the row it absorbed, so the text still ends with a row
    // of the last kind.
    EXPECT_EQ(edit->lines.RowAt(2)->Kind(), YSEditLineData::kKindLast);
}

TEST_F(SEditCaret, ALeftDoubleClickSelectsTheWordUnderThePointer) {
    YSEdit* edit = MakeEdit(132, YSEdit::kModeMultiLine, {10, 10, 309, 209});
    const char* row = "cross, stitch here";
    edit->lines.RowAt(1)->AssignText(row);
    edit->ResetView();
    struct Case {
        // In "cross, stitch here" the words cover columns 1 to 5, 8 to 13 and 15 to 18, so the
        // comma must stay out of the first one. The last case repeats column 10 with another
        // button.
        int column, button;
        const char* word; // nullptr: nothing selected
    } cases[] = {{2, 0, "cross"}, {10, 0, "stitch"}, {17, 0, "here"}, {10, 2, nullptr}};
    for (const Case& c : cases) {
        // Clears what the previous case selected; without it the case that expects no selection
        // would find the old word.
        edit->ClearSelection();
        const YStr* shown = edit->lines.RowAt(1);
        // Aims at the middle of the character, clear of the boundaries on both sides.
        const int middle =
            (edit->ColumnToPixel(shown, c.column) + edit->ColumnToPixel(shown, c.column + 1)) / 2;
        const YPoint p = edit->ClientToScreen(edit->leftMargin + middle, 8);
        hl::MoveMouse(p.x, p.y);
        hl::Click(p.x, p.y, c.button);
        hl::Click(p.x, p.y, c.button);
        Pump();
        YStr text;
        const bool selected = edit->GetSelectedText(&text);
        if (!c.word) {
            EXPECT_FALSE(selected) << "middle double click at column " << c.column;
            continue;
        }
        ASSERT_TRUE(selected) << c.word;
        EXPECT_TRUE(text.EqualsAnsi(c.word)) << c.word;
    }
}

TEST_F(SEditCaret, WordMovesStopAtWords) {
    YSEdit* edit = MakeEdit(132, YSEdit::kModeMultiLine, {10, 10, 309, 209});
    edit->lines.RowAt(1)->AssignText("cross, stitch here");
    edit->ResetView();
    edit->caretColumn = 3;
    // Passes over the rest of the word, the comma and the space, and stops at the start of
    // "stitch", column 8. The way back stops at the start of a word too, so it ends at 1 and not
    // at the 3 where it began.
    edit->MoveWordRight();
    EXPECT_EQ(edit->caretColumn, 8);
    edit->MoveWordLeft();
    EXPECT_EQ(edit->caretColumn, 1);
}

// Does nothing if the clipboard cannot be opened. Once it is open it has to be closed again, since
// other windows cannot open it in the meantime.
void EmptyTheClipboard(HWND owner) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    CloseClipboard();
}

TEST_F(SEditCaret, TheContextMenuOffersWhatTheSelectionAllows) {
    YSEdit* edit = MakeEdit(133, YSEdit::kModeSingleLine, {10, 10, 209, 35});
    edit->Text().caption.AssignText("hello world");
    edit->SetFocus();
    Pump();
    EmptyTheClipboard(edit->Handle());
    std::vector<int> disabled; // the menu reports an item's disabled bit
    std::vector<UINT> answer;
    // Plays the user's part in the menu: when the menu reports that it is open, the disabled bits
    // are read and the keys in answer are pressed. Other codes go to commands_ as usual, because
    // this handler replaces the fixture's. answer must therefore be filled before the press that
    // opens the menu.
    dlg_->onCommand = [&](std::uint16_t id, std::uint16_t code, HWND) {
        if (code != YMenu::kCodeOpened) {
            commands_.push_back(Cmd(id, code));
            return;
        }
        YMenu* root = YMenu_PopupAt(1);
        ASSERT_NE(root, nullptr);
        disabled.clear();
        for (std::uint16_t item : {22012, 22013, 22014, 22017})
            disabled.push_back(root->GetItemState(YMenu::kStateDisabled, item));
        for (UINT k : answer) {
            hl::KeyDown(k);
            hl::KeyUp(k);
        }
    };
    TakeCommands();
    // With the whole text selected and nothing on the clipboard: all but Paste; Copy chosen.
    answer = {VK_DOWN, VK_DOWN, VK_RETURN};
    MoveTo(edit, 30, 12);
    Press(1);
    Release(1);
    EXPECT_EQ(disabled, (std::vector<int>{0, 0, 1, 0}));
    YStr pasted;
    // Reads the clipboard back, which shows that the chosen item really copied the selection. The
    // text also stays there for the second half of the test.
    YClipboard_PasteTextACP(edit, pasted);
    EXPECT_TRUE(pasted.EqualsAnsi("hello world"));
    const std::vector<std::string> commands = TakeCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), Cmd(133, YSEdit::kCodeCopied)),
              commands.end());

    // Without a selection and with text on the clipboard: only Paste.
    edit->ClearSelection();
    answer = {VK_ESCAPE};
    // Keeps the second press well apart in time from the first one at the same point.
    hl::AdvanceTime(2000);
    Press(1);
    Release(1);
    EXPECT_EQ(disabled, (std::vector<int>{1, 1, 0, 1}));
    // Leaving the menu with escape must not change the text.
    EXPECT_TRUE(edit->Text().caption.EqualsAnsi("hello world"));
    EmptyTheClipboard(edit->Handle());
}

TEST_F(SEditCaret, KeyHookModeSendsKeysAndCharactersToTheHooks) {
    // Collects what the two hooks receive: the key codes in one list and the character codes in
    // the other.
    struct Hooked : YSEdit {
        void OnKeyHook(YKey key) override { keys.push_back(key.key); }
        void OnCharHook(const YKeyEvent& event, const YStr&, bool*) override {
            chars.push_back(event.character.code);
        }
        std::vector<std::uint32_t> keys;
        std::vector<std::uint32_t> chars;
    };
    auto* edit = Keep(new Hooked);
    edit->SetMode(YSEdit::kModeConsoleInput);
    edit->editFlags |= YSEdit::kEditKeyHook;
    ASSERT_TRUE(edit->YWin0::Create({10, 10, 309, 109}, dlg_, 131));
    edit->SetFocus();
    Pump();
    hl::TypeText(u"k");
    Pump();
    // A letter key has the code of its capital, so typing k gives the key K and the character k.
    // The key list is only searched, as it may hold other keys, while the character list must
    // match exactly.
    EXPECT_NE(std::find(edit->keys.begin(), edit->keys.end(), static_cast<std::uint32_t>('K')),
              edit->keys.end());
    EXPECT_EQ(edit->chars, (std::vector<std::uint32_t>{'k'}));
    // The hooks took the input in place of the editor, so the row is still empty.
    EXPECT_EQ(edit->lines.RowAt(1)->Count(), 0);
}

} // namespace
