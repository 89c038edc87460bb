// A large text in a multi-line editor through the clipboard: pasted as another
// program offers it, copied back, deleted, and each change undone and redone;
// the rows, the caret and the clipboard's text after each step.
#include "controlsfixture.h"

#include "controls/ysedit.h"
#include "controls/ysedit_paint.h"
#include "foundation/ylist_steps.h"
#include "foundation/ytextconv.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;
namespace hl = yplat::headless;

// About units UTF-16 units of words in rows of different lengths, blank rows
// among them, ending in CR LF, LF or CR, with tabs and letters beyond ASCII;
// or the same words in one row.
std::u16string LargeText(int units, bool oneRow) {
    const char16_t* words[] = {u"needle ",    u"thread\t", u"caf\u00e9 ", u"cross ",
                               u"\u00fcber ", u"aida ",    u"floss ",     u"stitch"};
    const char16_t* ends[] = {u"\r\n", u"\n", u"\r\n\r\n", u"\r", u"\r\n"};
    std::u16string text;
    for (int i = 0; static_cast<int>(text.size()) < units; ++i) {
        text += words[i % 8];
        if (!oneRow && i % (3 + i % 17) == 0) text += ends[i % 5];
    }
    return text;
}

// The rows a text makes: CR LF, a lone LF and a lone CR each end one.
std::vector<std::u16string> RowsOf(const std::u16string& text) {
    std::vector<std::u16string> rows(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            rows.emplace_back();
        } else {
            rows.back() += text[i];
        }
    }
    return rows;
}

std::u16string Wide(const YStr& row) {
    std::u16string out(static_cast<size_t>(2 * row.Count() + 1), u'\0');
    out.resize(static_cast<size_t>(YStr_ToWide(row, out.data(), static_cast<int>(out.size()))));
    return out;
}

// The editor's rows, walked along the list.
std::vector<std::u16string> EditRows(const YSEdit& edit);

// Equal rows; otherwise the counts and the first row that differs.
::testing::AssertionResult SameRows(const std::vector<std::u16string>& actual,
                                    const std::vector<std::u16string>& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t n = 0;
    while (n < actual.size() && n < expected.size() && actual[n] == expected[n])
        ++n;
    return ::testing::AssertionFailure()
           << actual.size() << " rows for " << expected.size() << ", the first difference in row "
           << n + 1 << " (" << (n < actual.size() ? actual[n].size() : 0) << " units for "
           << (n < expected.size() ? expected[n].size() : 0) << ")";
}

std::vector<std::u16string> EditRows(const YSEdit& edit) {
    std::vector<std::u16string> rows;
    for (YListNode* node = edit.lines.GetHead(); node; node = node->next)
        rows.push_back(Wide(*static_cast<const YSEditLineData*>(node->item)));
    return rows;
}

class SEditLargeText : public ControlsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        hl::ResetClipboard();
        edit_ = Keep(new YSEdit);
        edit_->SetMode(YSEdit::kModeMultiLine);
        ASSERT_TRUE(edit_->YWin0::Create({10, 10, 309, 209}, dlg_, 140));
        edit_->SetFocus();
        Pump();
    }
    void TearDown() override {
        hl::ResetClipboard();
        ControlsTest::TearDown();
    }
    // The text on the clipboard in UTF-16 alone, as another program puts it there.
    void Offer(const std::u16string& text) {
        YClipboard clip;
        ASSERT_TRUE(clip.Open(edit_));
        EmptyClipboard();
        const size_t bytes = 2 * (text.size() + 1);
        void* block = clip.AllocData(bytes, CF_UNICODETEXT);
        ASSERT_NE(block, nullptr);
        std::memcpy(block, text.c_str(), bytes);
        ASSERT_TRUE(clip.SetData());
    }
    std::u16string ClipboardUnicode() {
        YClipboard clip;
        if (!clip.Open(edit_)) return {};
        const auto* p = static_cast<const char16_t*>(clip.GetData(CF_UNICODETEXT));
        return p ? std::u16string(p) : std::u16string();
    }
    // A command run as its key runs it.
    void Run(int command) {
        edit_->UpdateView(edit_->ExecuteCommand(command, false), true);
        Pump();
    }
    // The caret after the last character, its pixel offset measured there.
    void ExpectCaretAtTextEnd(const std::vector<std::u16string>& rows) {
        EXPECT_EQ(edit_->topRow + edit_->caretRow - 1, static_cast<int>(rows.size()));
        EXPECT_EQ(edit_->caretColumn, static_cast<int>(rows.back().size()) + 1);
        const YStr* row = edit_->CurrentLineText();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(edit_->caretX, edit_->ColumnToPixel(row, edit_->caretColumn));
        EXPECT_EQ(edit_->goalX, edit_->caretX);
    }
    YSEdit* edit_ = nullptr;
};

const std::vector<std::u16string> kEmpty{u""};

// Paste into the empty editor, copy it all back, delete it, and undo and redo
// the deletion and the paste.
TEST_P(SEditLargeText, PasteCopyDeleteUndoAndRedoGiveTheText) {
    const std::u16string text = LargeText(250000, GetParam()) + u"end";
    const std::vector<std::u16string> rows = RowsOf(text);
    Offer(text);
    Run(YSEdit::kCmdPaste);
    ASSERT_TRUE(SameRows(EditRows(*edit_), rows));
    ExpectCaretAtTextEnd(rows);

    Run(YSEdit::kCmdSelectAll);
    Run(YSEdit::kCmdCopy);
    EXPECT_TRUE(ClipboardUnicode() == text) << "the text on the clipboard";
    YStr copied;
    ASSERT_TRUE(YClipboard_PasteTextACP(edit_, copied)) << "the private form";
    EXPECT_TRUE(Wide(copied) == text) << "the private form";

    // Copy leaves no selection behind, as every command without Shift.
    Run(YSEdit::kCmdSelectAll);
    Run(YSEdit::kCmdDeleteForward);
    EXPECT_TRUE(SameRows(EditRows(*edit_), kEmpty));
    Run(YSEdit::kCmdUndo);
    EXPECT_TRUE(SameRows(EditRows(*edit_), rows)) << "the deletion undone";
    Run(YSEdit::kCmdUndo);
    EXPECT_TRUE(SameRows(EditRows(*edit_), kEmpty)) << "the paste undone";
    EXPECT_FALSE(edit_->CanUndo());
    Run(YSEdit::kCmdRedo);
    EXPECT_TRUE(SameRows(EditRows(*edit_), rows)) << "the paste redone";
    ExpectCaretAtTextEnd(rows);
    Run(YSEdit::kCmdRedo);
    EXPECT_TRUE(SameRows(EditRows(*edit_), kEmpty)) << "the deletion redone";
    EXPECT_FALSE(edit_->CanRedo());
}

// Pasted into the middle of a row of a text, over a selection: the text goes
// in between, and one undo each brings back the selection's text and then the
// text before.
TEST_P(SEditLargeText, APasteOverASelectionInsideATextIsUndoneInOneStep) {
    const std::u16string before = u"first row\r\nsecond row\r\nthird row";
    Offer(before);
    Run(YSEdit::kCmdPaste);
    const std::u16string text = LargeText(200000, GetParam());
    Offer(text);
    edit_->GoTo(4, 1);
    edit_->SetSelectionKind(YSEditSelection::kKindStream);
    edit_->BeginSelection();
    edit_->GoTo(3, 2);
    edit_->ExtendSelection();
    Run(YSEdit::kCmdPaste);
    EXPECT_TRUE(SameRows(EditRows(*edit_), RowsOf(u"fir" + text + u"cond row\r\nthird row")));
    const std::vector<std::u16string> pasted = RowsOf(u"fir" + text);
    EXPECT_EQ(edit_->topRow + edit_->caretRow - 1, static_cast<int>(pasted.size()));
    EXPECT_EQ(edit_->caretColumn, static_cast<int>(pasted.back().size()) + 1);
    Run(YSEdit::kCmdUndo);
    EXPECT_TRUE(SameRows(EditRows(*edit_), RowsOf(before)));
    Run(YSEdit::kCmdRedo);
    EXPECT_TRUE(SameRows(EditRows(*edit_), RowsOf(u"fir" + text + u"cond row\r\nthird row")));
}

// The work of each step of the paste, copy, delete, undo and redo above, and
// of a deletion of the first half of the rows: the row steps of the list
// walks, and the characters laid out to be measured or drawn.
struct Work {
    const char* step;
    std::uint64_t rowSteps;
    std::uint64_t laidOut;
};

class SEditLargeTextWork : public SEditLargeText {
protected:
    // In an editor of its own, as the fixture's.
    std::vector<Work> WorkOf(const std::u16string& text, int id) {
        edit_ = Keep(new YSEdit);
        edit_->SetMode(YSEdit::kModeMultiLine);
        EXPECT_TRUE(edit_->YWin0::Create({10, 10, 309, 209}, dlg_, id));
        edit_->SetFocus();
        Pump();
        Offer(text);
        std::vector<Work> work;
        const auto step = [&](const char* name, int command) {
            const std::uint64_t steps = YList_WalkSteps();
            const std::uint64_t laidOut = YSEditPaint_LaidOutCharacters();
            Run(command);
            work.push_back(
                {name, YList_WalkSteps() - steps, YSEditPaint_LaidOutCharacters() - laidOut});
        };
        step("paste", YSEdit::kCmdPaste);
        step("select all", YSEdit::kCmdSelectAll);
        step("copy", YSEdit::kCmdCopy);
        step("select all again", YSEdit::kCmdSelectAll);
        step("delete", YSEdit::kCmdDeleteForward);
        step("undo the deletion", YSEdit::kCmdUndo);
        step("undo the paste", YSEdit::kCmdUndo);
        step("redo the paste", YSEdit::kCmdRedo);
        step("redo the deletion", YSEdit::kCmdRedo);
        EXPECT_TRUE(SameRows(EditRows(*edit_), kEmpty));
        // The first half deleted, to a row far from both ends of the list (to
        // the middle of the row in one row).
        step("undo the deletion again", YSEdit::kCmdUndo);
        const std::vector<std::u16string> rows = RowsOf(text);
        const int half = static_cast<int>(rows.size() + 1) / 2;
        const int column = rows.size() == 1 ? static_cast<int>(rows[0].size() / 2) + 1 : 1;
        std::vector<std::u16string> rest(rows.begin() + half - 1, rows.end());
        rest.front().erase(0, static_cast<size_t>(column - 1));
        edit_->GoTo(1, 1);
        edit_->SetSelectionKind(YSEditSelection::kKindStream);
        edit_->BeginSelection();
        edit_->GoTo(column, half);
        edit_->ExtendSelection();
        step("delete the first half", YSEdit::kCmdDeleteForward);
        EXPECT_TRUE(SameRows(EditRows(*edit_), rest));
        step("undo that", YSEdit::kCmdUndo);
        EXPECT_TRUE(SameRows(EditRows(*edit_), rows));
        return work;
    }
};

// Four times the text takes at most about four times the row steps (a walk
// along the list from a neighbour, not from the list's ends for each row, which
// takes sixteen times), and a paint lays out about the same characters (those
// of a row that show, not the whole row).
TEST_P(SEditLargeTextWork, FourTimesTheTextTakesFourTimesTheRowStepsAndTheSamePaints) {
    constexpr int kMB = 1 << 20;
    const std::vector<Work> one = WorkOf(LargeText(kMB, GetParam()), 141);
    const std::vector<Work> four = WorkOf(LargeText(4 * kMB, GetParam()), 142);
    ASSERT_EQ(one.size(), four.size());
    // Room for the few walks any text takes.
    constexpr std::uint64_t kFew = 10000;
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_LE(four[i].rowSteps, 6 * one[i].rowSteps + kFew)
            << one[i].step << ": " << one[i].rowSteps << " row steps at 1 MB, " << four[i].rowSteps
            << " at 4 MB";
        EXPECT_LE(four[i].laidOut, 2 * one[i].laidOut + kFew)
            << one[i].step << ": " << one[i].laidOut << " characters laid out at 1 MB, "
            << four[i].laidOut << " at 4 MB";
    }
}

// A row long enough to be drawn only where it shows paints as a short row of
// the characters shown does, scrolled to a character and with a selection.
class SEditLongRow : public ControlsTest {
protected:
    YSEdit* MakeEdit(int top, const std::string& text) {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(YSEdit::kModeMultiLine);
        EXPECT_TRUE(edit->YWin0::Create({10, top, 309, top + 60}, dlg_, 140));
        edit->lines.RowAt(1)->AssignText(text.c_str());
        edit->ResetView();
        edit->LayoutScrollBars();
        Pump();
        return edit;
    }
    static void Select(YSEdit* edit, int from, int to) {
        edit->SetSelectionKind(YSEditSelection::kKindStream);
        edit->selAnchor[0] = from;
        edit->selAnchor[1] = 1;
        edit->selEnd[0] = to;
        edit->selEnd[1] = 1;
        edit->editFlags |= YSEdit::kEditSelection;
    }
    // The first row's band of the text area, pixel by pixel.
    static std::vector<COLORREF> FirstRow(YSEdit* edit) {
        edit->Redraw();
        Pump();
        std::vector<COLORREF> pixels;
        const int top = edit->MarginTop() + edit->topMargin;
        const int right = edit->GetClientRect().right - edit->MarginRight() - 20;
        for (int y = top; y < top + edit->rowHeight; ++y)
            for (int x = edit->MarginLeft() + edit->leftMargin; x < right; ++x)
                pixels.push_back(Pixel(edit, x, y));
        return pixels;
    }
};

TEST_F(SEditLongRow, PaintsAsTheShortRowOfWhatItShows) {
    std::string text;
    const char* words[] = {"needle ", "thread ", "cross ", "stitch ", "aida ", "floss "};
    for (int i = 0; text.size() < 20000; ++i)
        text += words[i % 6];
    constexpr int kSkipped = 700; // characters scrolled out on the left
    YSEdit* longRow = MakeEdit(10, text);
    YSEdit* shortRow = MakeEdit(100, text.substr(0, 2000));
    EXPECT_TRUE(FirstRow(longRow) == FirstRow(shortRow)) << "at the start";

    const YStr* row = longRow->lines.RowAt(1);
    longRow->scrollX = static_cast<std::int16_t>(-longRow->ColumnToPixel(row, kSkipped + 1));
    shortRow->lines.RowAt(1)->AssignText(text.substr(kSkipped, 2000).c_str());
    Select(longRow, kSkipped + 6, kSkipped + 30);
    Select(shortRow, 6, 30);
    EXPECT_TRUE(FirstRow(longRow) == FirstRow(shortRow)) << "scrolled, with a selection";
}

std::string ShapeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "OneRow" : "Rows";
}

INSTANTIATE_TEST_SUITE_P(Texts, SEditLargeText, ::testing::Values(false, true), ShapeName);
INSTANTIATE_TEST_SUITE_P(Texts, SEditLargeTextWork, ::testing::Values(false, true), ShapeName);

} // namespace
