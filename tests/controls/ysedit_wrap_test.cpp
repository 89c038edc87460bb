// Line wrapping: rows split at the character that overflows the width by
// count or by pixels, re-wrapped after edits, scrolls and resizes, with the
// caret kept on its character.
#include "controlsfixture.h"
#include "seditrows.h"

#include "controls/ysedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;
using namespace sedittest;

// Kind, number, first column and count of each row, as "k/n/c:count".
std::vector<std::string> RowShapes(const YSEdit& edit) {
    std::vector<std::string> shapes;
    for (int n = 1; n <= edit.lines.GetCount(); ++n) {
        const YSEditLineData* row = edit.lines.RowAt(n);
        // The pieces of one line share its number, and firstColumn tells where in that line the
        // piece begins. An "f" marks the piece that starts the line.
        shapes.push_back(std::to_string(row->Kind()) + "/" + std::to_string(row->number) + "/" +
                         std::to_string(row->firstColumn) + ":" + std::to_string(row->Count()) +
                         (row->IsFirstRow() ? "f" : ""));
    }
    return shapes;
}

class SEditWrap : public ControlsTest {
protected:
    YSEdit* MakeEdit(const std::string& text, int measure, int width,
                     YRect r = {10, 10, 309, 209}) {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(YSEdit::kModeMultiLine);
        EXPECT_TRUE(edit->YWin0::Create(r, dlg_, 150));
        Pump();
        // The text goes in before wrapping is switched on, so the rows are still whole lines when
        // MakeEdit returns. A test can then set the caret or the width before it calls Reflow.
        SetText(edit, text);
        edit->modeWord |= YSEdit::kModeWrap;
        edit->viewFlags =
            static_cast<std::uint16_t>((edit->viewFlags & ~YSEdit::kViewWrapModeMask) |
                                       (measure << YSEdit::kViewWrapModeShift));
        edit->wrapWidth = width;
        return edit;
    }
    static YSEdit* Wrapped(YSEdit* edit) {
        edit->Reflow(true, false, false);
        return edit;
    }
    // Adds up the advances the edit itself reports, so expected widths are in the same units as
    // the wrap width.
    static int Width(YSEdit* edit, const YStr& text) {
        int width = 0;
        for (int advance : edit->CharAdvances(text))
            width += advance;
        return width;
    }
};

TEST_F(SEditWrap, RowsSplitByCountAtTheOverflowingCharacter) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> shapes;
    };
    // Kind 2 means the line goes on in the next row, 1 that it ends there, 3 that the text ends.
    // With width 10, 25 characters give pieces of 10, 10 and 5 from columns 1, 11 and 21, while a
    // line of exactly 10 is not split. The last piece of a line takes the kind the whole line had.
    const Case cases[] = {
        {"aaaaaaaaaaaaaaaaaaaaaaaaa", 10, {"2/1/1:10f", "2/1/11:10", "3/1/21:5"}},
        {"aaaaaaaaaa\nbb", 10, {"1/1/1:10f", "3/2/1:2f"}},
        {"aaaaaaaaaaa\nbbbbb\nccc", 5, {"2/1/1:5f", "2/1/6:5", "1/1/11:1", "1/2/1:5f", "3/3/1:3f"}},
        {"", 3, {"3/1/1:0f"}},
        {"abcd", 1, {"2/1/1:1f", "2/1/2:1", "2/1/3:1", "3/1/4:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        YSEdit* edit = Wrapped(MakeEdit(c.text, YSEdit::kWrapMeasureCount, c.width));
        EXPECT_EQ(RowShapes(*edit), c.shapes);
    }
}

TEST_F(SEditWrap, WithWrappingOffNothingChanges) {
    YSEdit* edit = MakeEdit(std::string(25, 'a') + "\nb", YSEdit::kWrapMeasureCount, 10);
    edit->modeWord &= ~YSEdit::kModeWrap;
    const std::vector<std::string> before = RowShapes(*edit);
    // Starts at -1 so that the check shows WrapRow wrote 0 even when it had nothing to do.
    int added = -1;
    EXPECT_EQ(edit->WrapRow(1, true, true, &added), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(edit->ReflowCaretRow(true), 0);
    // A width of 10 is still set and the first row has 25 characters, so only the cleared mode
    // flag keeps these calls from splitting it.
    edit->Reflow(true, true, true);
    edit->Reflow(false, true, true);
    EXPECT_EQ(RowShapes(*edit), before);
}

TEST_F(SEditWrap, PixelWrapsFitEachPieceAndCountWrapsCountCharacters) {
    YStr mixed;
    mixed.AssignText("Wide ");
    YStr cjk;
    cjk.SetWide(u"\u523A\u7E4D\u523A\u7E4D\u523A\u7E4D\u523A\u7E4D", kCharsetSJIS);
    mixed.AppendStr(cjk);
    mixed.SetText(" and narrow letters", true);
    for (int measure : {0, 1, YSEdit::kWrapMeasureCount}) {
        SCOPED_TRACE(measure);
        YSEdit* edit = MakeEdit("", measure, 0);
        edit->lines.RowAt(1)->AssignSub(YSubStr::Of(mixed));
        // No piece may be wider than a third of the text, which forces at least three rows and
        // thus a row that has neighbours on both sides.
        edit->wrapWidth = measure == YSEdit::kWrapMeasureCount ? 7 : Width(edit, mixed) / 3;
        ASSERT_GT(edit->wrapWidth, 0);
        Wrapped(edit);
        ASSERT_GT(edit->lines.GetCount(), 2);
        YStr joined;
        for (int n = 1; n <= edit->lines.GetCount(); ++n) {
            const YSEditLineData* row = edit->lines.RowAt(n);
            joined.AppendStr(*row);
            const int size =
                measure == YSEdit::kWrapMeasureCount ? row->Count() : Width(edit, *row);
            EXPECT_LE(size, edit->wrapWidth) << n;
            if (n == edit->lines.GetCount()) continue;
            // Adds the first character of the next row to this one. The result must be too wide,
            // which proves that the row was broken as late as possible and not merely somewhere
            // within the width.
            YStr longer(*row);
            longer.AddChar(edit->lines.RowAt(n + 1)->CharAt(1).code,
                           edit->lines.RowAt(n + 1)->CharAt(1).charset);
            const int more =
                measure == YSEdit::kWrapMeasureCount ? longer.Count() : Width(edit, longer);
            EXPECT_GT(more, edit->wrapWidth) << n;
        }
        // Joined again, the pieces must equal the source text: no character is lost, doubled or
        // changed in charset at a break.
        EXPECT_TRUE(YStr::Equals(joined, mixed));
    }
}

TEST_F(SEditWrap, ReflowKeepsTheCaretOnItsCharacter) {
    std::string text = "first\n";
    for (int n = 0; n < 30; ++n)
        text += static_cast<char>('a' + n % 26);
    text += "\nlast";
    // Chosen around the first break: 10 is the last column of the first piece and 11 the start of
    // the second. Column 31 is the place behind the last of the 30 letters.
    for (int column : {1, 9, 10, 11, 25, 31}) {
        SCOPED_TRACE(column);
        YSEdit* edit = MakeEdit(text, YSEdit::kWrapMeasureCount, 10);
        // With wrapping off, row 2 is the whole line and GoTo can reach any of its columns
        // directly.
        edit->modeWord &= ~YSEdit::kModeWrap;
        edit->GoTo(column, 2);
        edit->modeWord |= YSEdit::kModeWrap;
        const YChar before = edit->GetCharAtCaret();
        edit->Reflow(true, false, true);
        // One row for "first", three for the 30 letters and one for "last".
        ASSERT_EQ(edit->lines.GetCount(), 5);
        EXPECT_EQ(edit->GetCharAtCaret(), before);
        int position[2];
        edit->GetCaretPosition(position);
        // GetCaretPosition counts in lines, not wrapped rows, so wrapping must not change its
        // result.
        EXPECT_EQ(position[0], column);
        EXPECT_EQ(position[1], 2);
        // caretRow is counted from the top of the view and both values start at 1, hence the minus
        // one.
        EXPECT_EQ(edit->CurrentLineText(), edit->lines.RowAt(edit->topRow + edit->caretRow - 1));
    }
}

TEST_F(SEditWrap, TypingAndDeletingReflowTheCaretRow) {
    YSEdit* edit = Wrapped(MakeEdit("abcdefghij", YSEdit::kWrapMeasureCount, 10));
    edit->GoTo(11, 1);
    edit->InsertText('k', kCharsetBasic, YStr());
    EXPECT_EQ(RowShapes(*edit), (std::vector<std::string>{"2/1/1:10f", "3/1/11:1"}));
    // The eleventh character goes to a row of its own and the caret follows to the place behind
    // it.
    EXPECT_EQ(Caret(*edit), "2,2");
    // This is what the edit returns when the caret is at the end of the text, where no character
    // stands.
    EXPECT_EQ(edit->GetCharAtCaret(), (YChar{'Z', kCharsetControl}));
    // Deleting from the first row joins the pieces and splits them anew.
    edit->GoTo(1, 1);
    edit->DeleteForward();
    EXPECT_EQ(RowShapes(*edit), (std::vector<std::string>{"3/1/1:10f"}));
    EXPECT_EQ(EditText(*edit), "bcdefghijk");
    edit->GoTo(3, 1);
    YStr piece;
    piece.AssignText("12345");
    edit->InsertText(0, kCharsetBasic, piece);
    // Fifteen characters now, so "ghijk" moves to a second row; the caret stays behind the "5", in
    // column 8.
    EXPECT_EQ(EditText(*edit), "bc12345def\nghijk");
    EXPECT_EQ(Caret(*edit), "8,1");
    // Backspace at a continuation's start deletes the last character of the row
    // before; the next character moves up into its place.
    edit->GoTo(1, 2);
    edit->Backspace();
    EXPECT_EQ(EditText(*edit), "bc12345deg\nhijk");
    EXPECT_EQ(Caret(*edit), "10,1");
    edit->InsertText('f', kCharsetBasic, YStr());
    EXPECT_EQ(EditText(*edit), "bc12345def\nghijk");
    // The letter fills column 10. The caret then goes to the start of the continuation, as a
    // wrapped row has no place behind its last character.
    EXPECT_EQ(Caret(*edit), "1,2");
    // Emptying the last piece leaves one row.
    edit->GoTo(1, 2);
    for (int n = 0; n < 5; ++n)
        edit->DeleteForward();
    EXPECT_EQ(RowShapes(*edit), (std::vector<std::string>{"3/1/1:10f"}));
}

TEST_F(SEditWrap, MovesCrossWrappedRowsAsOneLine) {
    YSEdit* edit = Wrapped(MakeEdit(std::string(25, 'a') + "\nb", YSEdit::kWrapMeasureCount, 10));
    edit->GoTo(10, 1);
    edit->MoveRight();
    // Column 10 is the last place in a wrapped row, so one step right goes straight to the next
    // row and one step left comes back.
    EXPECT_EQ(Caret(*edit), "1,2");
    edit->MoveLeft();
    EXPECT_EQ(Caret(*edit), "10,1");
    edit->MoveLineEnd();
    EXPECT_EQ(Caret(*edit), "10,1");
    edit->MoveLogicalLineEnd();
    // The logical end is behind the fifth character of the third piece, while MoveLineEnd stays
    // within the row.
    EXPECT_EQ(Caret(*edit), "6,3");
    edit->MoveLogicalLineStart();
    EXPECT_EQ(Caret(*edit), "1,1");
    edit->GoTo(4, 2);
    edit->ExecuteCommand(YSEdit::kCmdLogicalLineStart, true);
    // The caret moved backwards from 4,2, yet the selection is given with its earlier end first.
    EXPECT_EQ(SelectionText(*edit), "1,1-4,2");
}

TEST_F(SEditWrap, ScrollsWrapTheRowsTheyBringIntoView) {
    std::string text;
    for (int n = 0; n < 60; ++n)
        text += (n ? "\n" : "") + std::string(15, static_cast<char>('a' + n % 26));
    YSEdit* edit = Wrapped(MakeEdit(text, YSEdit::kWrapMeasureCount, 10));
    const int page = edit->visibleRows;
    // Makes sure that much of the 60 lines lies below the view; otherwise the counts below would
    // show nothing about rows not yet wrapped.
    ASSERT_LT(page, 20);
    auto wrappedRows = [&] {
        int count = 0;
        for (int n = 1; n <= edit->lines.GetCount(); ++n)
            count += edit->lines.RowAt(n)->Kind() == YSEditLineData::kKindWrapped;
        return count;
    };
    const int first = wrappedRows();
    // Each line fills two rows and only the first of them has the wrapped kind, so a full page
    // holds about half as many as it has rows.
    EXPECT_GT(first, page / 2 - 1);
    // Fewer than half of the 60 lines are wrapped at first: the rest are left until a scroll
    // brings them into view.
    EXPECT_LT(first, 30);
    edit->PageDown();
    EXPECT_GT(wrappedRows(), first);
    for (int n = edit->topRow; n < edit->topRow + page && n <= edit->lines.GetCount(); ++n)
        EXPECT_LE(edit->lines.RowAt(n)->Count(), 10) << n;
    edit->MoveTextEnd();
    EXPECT_TRUE(edit->lines.RowAt(edit->lines.GetCount())->IsFirstRow() == false);
    EXPECT_EQ(edit->GetCharAtCaret(), (YChar{'Z', kCharsetControl}));
    // The jump to the end wraps the last line too: 15 characters leave a second piece of 5.
    EXPECT_EQ(edit->lines.RowAt(edit->lines.GetCount())->Count(), 5);
}

TEST_F(SEditWrap, AreaWidthFollowsResizes) {
    const std::string text(200, 'w');
    // The width is passed as 0 because with this measure the edit takes it from its text area, two
    // less than the area's width, and renews it on each resize.
    YSEdit* edit = MakeEdit(text, YSEdit::kWrapMeasureArea, 0);
    edit->SetRect(true, 10, 10, 409, 209);
    Pump();
    const int wide = edit->wrapWidth;
    EXPECT_EQ(wide, edit->TextAreaWidth(nullptr, nullptr) - 2);
    const int wideRows = edit->lines.GetCount();
    ASSERT_GT(wideRows, 1);
    edit->SetRect(true, 10, 10, 159, 209);
    Pump();
    EXPECT_LT(edit->wrapWidth, wide);
    EXPECT_GT(edit->lines.GetCount(), wideRows);
    for (int n = 1; n <= edit->lines.GetCount(); ++n)
        EXPECT_LE(Width(edit, *edit->lines.RowAt(n)), edit->wrapWidth) << n;
    YStr joined;
    for (int n = 1; n <= edit->lines.GetCount(); ++n)
        joined.AppendStr(*edit->lines.RowAt(n));
    // Narrowing the window splits the rows anew without losing any of the 200 letters.
    EXPECT_EQ(joined.Count(), 200);
}

} // namespace
