// The editor's whole text: replacing and clearing it, the caption slots,
// replacing the selection and loading rows in bulk.
#include "controlsfixture.h"
#include "seditrows.h"

#include "controls/ysedit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::ControlsTest;
using sedittest::Caret;
using sedittest::EditText;

// Drives a YSEdit through its whole-text operations and compares rows, caret, scroll and flags
// afterwards. Make builds the edit with a window. Dirty then gives it rows, a selection and a
// history, one operation runs, and ExpectFresh checks that the edit is back in the state of a new
// text. RowKinds flattens the row list into one string, so a single comparison covers characters,
// row kinds and line ends.
YStr Text(const char* s) {
    YStr text;
    text.AssignText(s);
    return text;
}

// Each row's text with its kind and line-end type: "ab|1,3".
std::string RowKinds(const YSEdit& edit) {
    std::string out;
    // Rows are numbered from 1, so the loop includes GetCount itself.
    for (int n = 1; n <= edit.lines.GetCount(); ++n) {
        const YSEditLineData* row = edit.lines.RowAt(n);
        out += sedittest::RowText(*row) + "|" + std::to_string(row->Kind()) + "," +
               std::to_string(row->EndType()) + "\n";
    }
    return out;
}

class SEditText : public ControlsTest {
protected:
    YSEdit* Make(int mode) {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(mode);
        // EXPECT and not ASSERT, because a fatal GoogleTest check needs a function that returns
        // void. The qualified name calls YWin0's own Create without virtual dispatch.
        EXPECT_TRUE(edit->YWin0::Create({0, 0, 299, 119}, dlg_, 101));
        return edit;
    }
    // Typed rows, a scrolled view and a selection: everything a new text resets.
    static void Dirty(YSEdit* edit) {
        edit->InsertString(Text("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight"));
        edit->ScrollLineDown();
        edit->SelectAll();
        // A fatal check here leaves only Dirty; the calling test still runs on.
        ASSERT_TRUE(edit->IsModified());
        ASSERT_TRUE(edit->CanUndo());
    }
    static void ExpectFresh(const YSEdit& edit) {
        // The two flags are masked together, so the check fails if either of them is still set.
        EXPECT_FALSE(edit.stateFlags & (YSEdit::kStateModified | YSEdit::kStateModifiedSinceFocus));
        EXPECT_FALSE(edit.CanUndo());
        EXPECT_FALSE(edit.editFlags & YSEdit::kEditSelection);
        // Caret gives the column first, then the row, both counted from 1.
        EXPECT_EQ(Caret(edit), "1,1");
        EXPECT_EQ(edit.topRow, 1);
        EXPECT_EQ(edit.scrollX, 0);
    }
};

TEST_F(SEditText, ReplacingPutsTheWholeTextIntoOneRow) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    Dirty(edit);
    // SetText does not split at line ends: CR and LF stay as two of the six characters of the
    // single row. InsertString, by contrast, makes a new row at each break.
    EXPECT_EQ(edit->SetText(Text("ab\r\ncd"), true), YSEdit::kRepaintScrolled);
    EXPECT_EQ(edit->lines.GetCount(), 1);
    EXPECT_EQ(EditText(*edit), "ab\r\ncd");
    EXPECT_EQ(edit->lines.LogicalCount(), 1);
    ExpectFresh(*edit);
    EXPECT_EQ(EditText(*edit), sedittest::RowText(edit->GetCaption()));
}

TEST_F(SEditText, AClickReportEditShowsTheTextBeforeTheDelimiter) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    // The flag and the delimiter are set before SetText, after which the cut caption is expected.
    // The window shows "shown", while the row keeps all twelve characters.
    edit->stateFlags |= YSEdit::kStateClickReport;
    edit->displayDelimiter = YChar{'|', kCharsetBasic};
    edit->SetText(Text("shown|hidden"), true);
    EXPECT_EQ(sedittest::RowText(edit->Text().caption), "shown");
    EXPECT_EQ(EditText(*edit), "shown|hidden");
}

TEST_F(SEditText, ReplacingTheCaptionOfASingleLineEdit) {
    YSEdit* edit = Make(YSEdit::kModeSingleLine);
    edit->InsertString(Text("typed"));
    ASSERT_TRUE(edit->IsModified());
    // Going through the base class pointer checks that a caller who knows only YWidget gets the
    // edit's full reset: caret, history and modified flags, not just a new caption.
    YWidget* widget = edit;
    widget->SetCaption(Text("new text"));
    EXPECT_EQ(sedittest::RowText(widget->GetCaption()), "new text");
    ExpectFresh(*edit);
    edit->ClearText(true);
    EXPECT_EQ(widget->GetCaption().Count(), 0);
}

TEST_F(SEditText, WithoutReplaceTheRowsStayAndTheViewResets) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    Dirty(edit);
    const std::string rows = RowKinds(*edit);
    // With false the text argument is not used. Rows, kinds and line ends must stay as Dirty left
    // them, while caret, scroll, selection, history and modified flags are reset.
    edit->SetText(Text("ignored"), false);
    EXPECT_EQ(RowKinds(*edit), rows);
    ExpectFresh(*edit);
}

TEST_F(SEditText, TheClearCommandEmptiesTheText) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    Dirty(edit);
    edit->ExecuteCommand(YSEdit::kCmdClear, false);
    // An emptied edit still has one row, without characters, of the kind used for the last row (3)
    // and with no line end (0).
    EXPECT_EQ(RowKinds(*edit), "|3,0\n");
    ExpectFresh(*edit);
}

TEST_F(SEditText, BulkLoadedRowsKeepTheirLineEnds) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    Dirty(edit);
    // BeginLoad takes out every row and switches view updates off; EndLoad must follow, as it
    // switches them on again and puts the caret back on row 1.
    edit->BeginLoad();
    EXPECT_EQ(edit->lines.GetCount(), 0);
    EXPECT_EQ(edit->GetCaption().Count(), 0);
    EXPECT_FALSE(edit->modeWord & YSEdit::kModeViewUpdates);
    const YSEditLineData* first = edit->AppendLine(Text("alpha"), YSEditLineData::kEndCRLF);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, edit->lines.RowAt(1));
    edit->AppendLine(Text("beta"), YSEditLineData::kEndLF);
    edit->AppendLine(Text("gamma"), YSEditLineData::kEndNone);
    edit->EndLoad();
    // Each row keeps the line end it was given: 3 for CRLF, 2 for LF, 0 for none. The last row has
    // kind 3, the rows before it kind 1.
    EXPECT_EQ(RowKinds(*edit), "alpha|1,3\nbeta|1,2\ngamma|3,0\n");
    EXPECT_EQ(edit->lines.LogicalCount(), 3);
    // A loaded text counts as modified although there is no step to undo, so the two states must
    // not be derived from each other.
    EXPECT_TRUE(edit->IsModified());
    EXPECT_TRUE(edit->modeWord & YSEdit::kModeViewUpdates);
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_EQ(Caret(*edit), "1,1");
    EXPECT_EQ(edit->topRow, 1);
    EXPECT_EQ(sedittest::RowText(edit->GetCaption()), "alpha");
}

TEST_F(SEditText, ALoadWithoutRowsLeavesOneEmptyRow) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    // BeginLoad leaves no rows at all, so EndLoad has to add an empty one when nothing was
    // appended; otherwise the caret at 1,1 would have no row.
    edit->BeginLoad();
    edit->EndLoad();
    EXPECT_EQ(RowKinds(*edit), "|3,0\n");
    EXPECT_EQ(Caret(*edit), "1,1");
}

TEST_F(SEditText, ReplaceSelectionInsertsInPlaceOfTheSelection) {
    YSEdit* edit = Make(YSEdit::kModeMultiLine);
    edit->InsertString(Text("hello world"));
    edit->GoTo(1, 1);
    edit->SetSelectionKind(YSEditSelection::kKindStream);
    edit->BeginSelection();
    // The end column is not part of the selection: columns 1 to 6 hold "hello " and column 7 is
    // the "w" that stays, which gives "a" and "bworld".
    edit->GoTo(7, 1);
    edit->ExtendSelection();
    // Only one bit is tested, since the result may carry other repaint bits as well.
    EXPECT_TRUE(edit->ReplaceSelection(Text("a\r\nb")) & YSEdit::kRepaintCaretRow);
    EXPECT_EQ(RowKinds(*edit), "a|1,3\nbworld|3,0\n");
    EXPECT_EQ(Caret(*edit), "2,2");
    EXPECT_TRUE(edit->IsModified());
}

TEST_F(SEditText, AReadOnlyTextGetsTheReplacementAtItsEnd) {
    YSEdit* edit = Make(YSEdit::kModeReadOnlyText);
    edit->InsertString(Text("log"));
    // The caret is moved to the start on purpose: in this mode the replacement ignores it and goes
    // behind "log".
    edit->GoTo(1, 1);
    edit->ReplaceSelection(Text(" more"));
    EXPECT_EQ(EditText(*edit), "log more");
}

} // namespace
