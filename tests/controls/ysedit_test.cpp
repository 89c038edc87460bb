// The text editor object: its modes, the row model it starts with, the
// selection it reports, and creation with the view reset on a window.
#include "controlsfixture.h"

#include "controls/yscrollbar.h"
#include "controls/ysedit.h"
#include "foundation/yservices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;

// Checks the editor's state mostly through its public members, which the tests also write directly
// to set up a case. The SEditModes tests need no window: they cover mode settings, rows, selection
// and menu text. The SEditWindow tests create the editor on the fixture's dialog, because
// placement, row counts and scroll bars depend on a real size. Where a mode is set there, that
// happens before creation, and LayoutScrollBars is called after a change to bring the derived
// values up to date. Rows and columns count from 1 throughout.
TEST(SEditModes, EachModeSetsItsFlagsAndMetrics) {
    struct Case {
        int mode;
        std::uint16_t editFlags;
        // Only the upper byte of modeWord; the comparison masks out the lower one.
        std::uint16_t modeHigh;
        int frameStyle;
        int rowHeight;
        int rowPadding;
        int topMargin;
        int leftMargin;
        bool records;
        bool readOnlyState;
    };
    const Case cases[] = {
        {10, 0x200F, 0x8D00, 1, 19, 4, 21, 10, true, false},
        {11, 0x2002, 0xCC00, 1, 17, 3, 2, 2, true, false},
        {12, 0x2802, 0xCC00, 2, 19, 4, 2, 2, false, true},
        {21, 0x4C03, 0x8C00, 0, 19, 4, 2, 10, false, false},
        {22, 0x0803, 0x8C00, 0, 19, 4, 2, 10, false, false},
        {30, 0x4803, 0x8C00, 0, 19, 4, 2, 10, false, false},
        {15, 0x2003, 0x8C00, 0, 19, 4, 2, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        YSEdit edit;
        // Both flags are raised beforehand, so IsModified can only be false below if SetMode
        // clears them.
        edit.stateFlags |= YSEdit::kStateModified | YSEdit::kStateModifiedSinceFocus;
        edit.SetMode(c.mode);
        EXPECT_EQ(edit.Mode(), c.mode);
        EXPECT_EQ(edit.editFlags, c.editFlags);
        EXPECT_EQ(edit.modeWord & 0xFF00, c.modeHigh);
        EXPECT_EQ(edit.FrameStyle(), c.frameStyle);
        EXPECT_EQ(edit.rowHeight, c.rowHeight);
        EXPECT_EQ(edit.rowPadding, c.rowPadding);
        EXPECT_EQ(edit.topMargin, c.topMargin);
        EXPECT_EQ(edit.leftMargin, c.leftMargin);
        EXPECT_EQ((edit.historyFlags & 1) != 0, c.records);
        EXPECT_EQ((edit.WidgetState() & YWidget::kStateReadOnly) != 0, c.readOnlyState);
        // The focus frame and multi-line editing exclude each other in each of these modes.
        EXPECT_EQ(edit.HasFocusFrame(), !edit.IsMultiLine());
        EXPECT_FALSE(edit.IsModified());
        EXPECT_EQ(edit.fontSize, 14);
        EXPECT_EQ(edit.fontSet, 3);
    }
}

TEST(SEditModes, ANewMultiLineEditHoldsOneEmptyRow) {
    YSEdit edit;
    // Choosing the multi-line mode is what creates the first row; nothing is appended before the
    // count is checked.
    edit.SetMode(YSEdit::kModeMultiLine);
    ASSERT_EQ(edit.lines.GetCount(), 1);
    EXPECT_EQ(edit.CurrentLineText(), edit.lines.RowAt(1));
    EXPECT_TRUE(edit.IsEmpty());
    edit.lines.Append();
    EXPECT_EQ(edit.GetLineCount(), 2);
    // Two rows count as content even though neither holds a character, since the break between
    // them is text.
    EXPECT_FALSE(edit.IsEmpty());

    // With no mode set, the editor is single-line: its current line is the caption itself, not a
    // row of lines.
    YSEdit single;
    EXPECT_EQ(single.CurrentLineText(), &single.Text().caption);
    EXPECT_TRUE(single.IsEmpty());
    single.Text().caption.AssignText("x");
    EXPECT_FALSE(single.IsEmpty());
}

TEST(SEditModes, SelectionFollowsTheAnchorEndAndKind) {
    YSEdit edit;
    edit.SetMode(YSEdit::kModeMultiLine);
    edit.lines.RowAt(1)->AssignText("first");
    edit.lines.RowAt(1)->SetKind(YSEditLineData::kKindLineEnd);
    edit.lines.RowAt(1)->SetEndType(YSEditLineData::kEndLF);
    edit.lines.Append()->AssignText("second");
    // Index 0 is the column and index 1 the row. The anchor (3, 2) lies after the end (4, 1), as
    // in a selection made backwards.
    edit.selAnchor[0] = 3;
    edit.selAnchor[1] = 2;
    edit.selEnd[0] = 4;
    edit.selEnd[1] = 1;
    YStr text;
    int range[4] = {};
    // Anchor and end alone select nothing; the kEditSelection flag decides.
    EXPECT_FALSE(edit.GetSelectedText(&text));
    edit.editFlags |= YSEdit::kEditSelection;
    ASSERT_TRUE(edit.GetSelectionRange(range));
    // The range comes out in text order, start before end, whichever of the two was the anchor.
    EXPECT_EQ(std::vector<int>(range, range + 4), (std::vector<int>{4, 1, 3, 2}));
    ASSERT_TRUE(edit.GetSelectedText(&text));
    // From column 4 of "first" come "st", then one character for the line break, then "se" up to
    // but not including column 3 of "second": 2 + 1 + 2 = 5. The break is therefore character 3.
    ASSERT_EQ(text.Count(), 5);
    EXPECT_EQ(text.CharAt(3), (YChar{'*', kCharsetControl}));

    // Selecting by rows widens the same two points to whole rows: column 1 of row 1 to column 7 of
    // row 2, one past the six letters of "second".
    edit.viewFlags |= YSEditSelection::kKindRows << YSEdit::kViewSelKindShift;
    ASSERT_TRUE(edit.GetSelectionRange(range));
    EXPECT_EQ(std::vector<int>(range, range + 4), (std::vector<int>{1, 1, 7, 2}));
}

TEST(SEditModes, TheContextMenuFollowsTheInterfaceLanguage) {
    struct Case {
        int language;
        bool english;
    };
    for (const Case& c : {Case{kUILanguageJapanese, false}, Case{kUILanguageEnglish, true}}) {
        YSetUILanguage(c.language);
        // Created after the language is set, because menuText is examined just as the new editor
        // holds it.
        YSEdit edit;
        YStr english;
        english.AssignText("@<`1;Cut`22012;Copy`22013;Paste`22014;Delete`22017;>;");
        EXPECT_EQ(YStr::Equals(edit.menuText, english), c.english);
        // The first label starts after "@<`1;".
        EXPECT_EQ(edit.menuText.CharAt(6).charset == kCharsetBasic, c.english);
        // The markup characters stay in the basic character set in both languages; only the labels
        // change.
        EXPECT_EQ(edit.menuText.CharAt(1), (YChar{'@', kCharsetBasic}));
    }
    // The language setting outlives the editors, so 0 is put back for the tests that follow.
    YSetUILanguage(0);
}

// Adds nothing to the fixture; it gives the window tests a suite name of their own.
class SEditWindow : public ControlsTest {};

TEST_F(SEditWindow, CreatePlacesTheBaselineAndResetsTheView) {
    auto* edit = Keep(new YSEdit);
    const YRect expected = edit->CreateRect(20, 40, 200);
    // The y passed in is the baseline, not the top edge: with 40 the top is 24 less the upper
    // margin, and the bottom is 44 plus the lower one.
    EXPECT_EQ(expected.top, 40 + 3 - 17 - 2 - edit->MarginTop());
    EXPECT_EQ(expected.bottom, 40 + 3 + edit->MarginBottom() + 1);
    ASSERT_TRUE(edit->Create(dlg_, 101, 20, 40, 200));
    EXPECT_EQ(edit->GetRectInParent().top, expected.top);
    // Right edges are inclusive: 20 + 200 - 1 = 219.
    EXPECT_EQ(edit->GetRectInParent().right, 219);
    EXPECT_EQ(edit->history.limit, YSEdit::kHistoryLimit);
    EXPECT_TRUE(edit->editFlags & YSEdit::kEditInsert);
    EXPECT_EQ(edit->caret.X(), edit->leftMargin);
    EXPECT_EQ(edit->caret.Y(), edit->topMargin);
    EXPECT_EQ(edit->dragTimer.id, YSEdit::kDragTimerId);
    EXPECT_EQ(edit->dragTimer.interval, YSEdit::kDragPeriod);
    // Read-only also withdraws the permission to show a caret, and lifting it must give both back.
    edit->SetReadOnly(true);
    EXPECT_TRUE(edit->WidgetState() & YWidget::kStateReadOnly);
    EXPECT_FALSE(edit->stateFlags & YSEdit::kStateCaretAllowed);
    edit->SetReadOnly(false);
    EXPECT_FALSE(edit->WidgetState() & YWidget::kStateReadOnly);
    EXPECT_TRUE(edit->stateFlags & YSEdit::kStateCaretAllowed);
    // The notification reaches the dialog as a command carrying the editor's id, 101, and the code
    // 451.
    edit->Notify(YSEdit::kCodeEnter);
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(101, 451)}));
}

TEST_F(SEditWindow, LayoutCountsFullAndPartialRows) {
    auto* edit = Keep(new YSEdit);
    edit->SetMode(YSEdit::kModeMultiLine);
    ASSERT_TRUE(edit->YWin0::Create({0, 0, 299, 199}, dlg_, 102));
    // The height is built from the inside out: rows, extra pixels, text margins, then frame
    // margins. That leaves exactly the wanted space for rows.
    const int margins = edit->MarginTop() + edit->MarginBottom();
    struct Case {
        int extra; // pixels beyond whole rows
        bool partial;
    };
    // The two sides of the threshold: 6 spare pixels are ignored, while 7 count as a partial row,
    // making visibleRows 4 though fullRows stays 3.
    for (const Case& c : {Case{0, false}, Case{6, false}, Case{7, true}}) {
        const int available = 3 * edit->rowHeight + c.extra;
        const int height = available + edit->topMargin + edit->bottomMargin + margins;
        edit->Resize(300, height);
        Pump();
        edit->LayoutScrollBars();
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(edit->fullRows, 3);
        EXPECT_EQ(edit->visibleRows, c.partial ? 4 : 3);
        EXPECT_EQ((edit->viewFlags & YSEdit::kViewPartialRow) != 0, c.partial);
    }
    // One horizontal scroll step is a quarter of the text width, rounded down by integer division.
    EXPECT_EQ(edit->scrollStep, edit->TextAreaWidth(nullptr, nullptr) / 4);
}

TEST_F(SEditWindow, TheVerticalBarFollowsRowsAndTopRow) {
    auto* edit = Keep(new YSEdit);
    edit->SetMode(YSEdit::kModeMultiLine);
    // Asks for the bars regardless of content and before creation, so that VBar exists before any
    // rows are added.
    edit->SetFrameFlags(YFrame::kFlagAlwaysBars, true);
    ASSERT_TRUE(edit->YWin0::Create({0, 0, 299, 119}, dlg_, 103));
    ASSERT_NE(edit->VBar(), nullptr);
    // Nine rows on top of the one the mode created make the 10 expected as the upper end of the
    // range.
    for (int i = 0; i < 9; ++i)
        edit->lines.Append();
    edit->topRow = 4;
    edit->LayoutScrollBars();
    EXPECT_EQ(edit->VBar()->RangeLow(), 1);
    EXPECT_EQ(edit->VBar()->RangeHigh(), 10);
    EXPECT_EQ(edit->VBar()->Page(), edit->visibleRows);
    EXPECT_EQ(edit->VBar()->Position(), 4);
    // Cutting the text to two rows leaves topRow at 4, past the end. The next layout has to pull
    // it back to 1 and move the bar with it.
    while (edit->lines.GetCount() > 2)
        edit->lines.DeleteRow(1);
    edit->LayoutScrollBars();
    EXPECT_EQ(edit->topRow, 1);
    EXPECT_EQ(edit->VBar()->RangeHigh(), 2);
    EXPECT_EQ(edit->VBar()->Position(), 1);
}

} // namespace
