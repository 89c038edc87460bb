// The one-line field's input types: characters typed one by one and the
// same characters pasted at once pass through the same filter.
#include "controlsfixture.h"
#include "seditrows.h"

#include "controls/yledit.h"
#include "platform/headless_services.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::ControlsTest;
using sedittest::EditText;
namespace hl = yplat::headless;

class LEdit : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The clipboard outlives a single test, so it is emptied before and after each one.
        hl::ResetClipboard();
    }
    void TearDown() override {
        hl::ResetClipboard();
        ControlsTest::TearDown();
    }
    // Puts the text straight into the caption, past the filter, so a case can start from a text
    // the type would refuse, such as "x" in a real field. The column is the caret's and counts
    // from 1: column 3 in "1e" is its end.
    YLEdit* Make(int type, const char* text, int column) {
        auto* edit = Keep(new YLEdit);
        edit->SetMode(type);
        EXPECT_TRUE(edit->YWin0::Create({10, 10, 209, 35}, dlg_, 150));
        edit->SetFocus();
        Pump();
        edit->Text().caption.AssignText(text);
        edit->caretColumn = column;
        edit->ClearSelection();
        return edit;
    }
    static void Type(YLEdit* edit, const char* chars) {
        // The cast keeps characters above 127 from turning negative on their way to TypeChar.
        for (const char* p = chars; *p; ++p)
            edit->TypeChar(static_cast<unsigned char>(*p), kCharsetBasic);
    }
    static void Paste(YLEdit* edit, const char* chars) {
        YStr text;
        text.AssignText(chars);
        // A failed assertion leaves only this helper, not the test, so the caller's comparison
        // still runs.
        ASSERT_TRUE(YClipboard_CopyText(edit, text));
        edit->Paste();
    }
};

TEST_F(LEdit, TypedAndPastedInputPassTheSameFilter) {
    struct Case {
        int type;
        const char* text;
        int column;
        const char* input;
        const char* want;
    };
    // Each character is judged against the text as it stands by then. In "--1.2e3" the second
    // minus, the point and the e are dropped, which leaves -123; in "1.2.3e4e5" the second point
    // and the second e go. A sign may follow an e, as in "1e+4", but may not stand before another
    // sign. Only the input changes case, so the "Q" in the lower-case field stays.
    const Case cases[] = {
        {YLEdit::kInputAny, "", 1, "a-1.e", "a-1.e"},
        {YLEdit::kInputInteger, "", 1, "-12", "-12"},
        {YLEdit::kInputInteger, "", 1, "--1.2e3", "-123"},
        {YLEdit::kInputInteger, "", 1, "1-2+3", "123"},
        {YLEdit::kInputReal, "", 1, "1.5E-3", "1.5e-3"},
        {YLEdit::kInputReal, "", 1, "1.2.3e4e5", "1.23e45"},
        {YLEdit::kInputReal, "1e", 3, "+4", "1e+4"},
        {YLEdit::kInputReal, "2.5", 4, ".7", "2.57"},
        {YLEdit::kInputReal, "-5", 1, "+", "-5"},
        {YLEdit::kInputReal, "x", 2, "abc 9", "x9"},
        {YLEdit::kInputUpper, "", 1, "abc1", "ABC1"},
        {YLEdit::kInputLower, "Q", 2, "ABc", "Qabc"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh field for each way of input, and both must end in the same text.
        for (bool pasted : {false, true}) {
            SCOPED_TRACE(std::string(c.input) + (pasted ? " pasted" : " typed"));
            YLEdit* edit = Make(c.type, c.text, c.column);
            if (pasted)
                Paste(edit, c.input);
            else
                Type(edit, c.input);
            EXPECT_EQ(EditText(*edit), c.want);
        }
    }
}

TEST_F(LEdit, PastingOverASelectionFiltersAgainstTheRemainingText) {
    YLEdit* edit = Make(YLEdit::kInputReal, "1.5", 4);
    // The old point goes with the selection, so the point in "2.75" is the first one and passes.
    edit->SelectAll();
    Paste(edit, "2.75");
    EXPECT_EQ(EditText(*edit), "2.75");
}

// Typing over a selection is judged against the text without the selection,
// with the caret where the selection starts.
TEST_F(LEdit, TypingOverASelectionFiltersAgainstTheRemainingText) {
    struct Case {
        int type;
        const char* text;
        int from; // selection [from, to); caret at to, no selection when from == to
        int to;
        const char* input;
        const char* want;
    };
    // With "51" selected in "512", only "2" remains and the caret is at its start, so a minus is
    // taken and gives "-2". With "12" selected in "312", the caret stands after the 3 and the
    // minus is refused; a refused character also leaves the selected text in place, so "312" stays
    // whole. In "1.5e3" the selection ".5e" leaves "13", which can take a new point or a new e.
    const Case cases[] = {
        {YLEdit::kInputInteger, "12", 1, 3, "-2", "-2"},
        {YLEdit::kInputInteger, "12", 1, 3, "+", "+"},
        {YLEdit::kInputInteger, "512", 1, 3, "-", "-2"},
        {YLEdit::kInputInteger, "312", 2, 4, "-", "312"},
        {YLEdit::kInputInteger, "-12", 1, 2, "+", "+12"},
        {YLEdit::kInputInteger, "12", 1, 1, "-", "-12"},
        {YLEdit::kInputInteger, "12", 2, 2, "-", "12"},
        {YLEdit::kInputReal, "1.5", 1, 4, "-2.5e3", "-2.5e3"},
        {YLEdit::kInputReal, "1.5e3", 2, 5, ".", "1.3"},
        {YLEdit::kInputReal, "1.5e3", 2, 5, "E", "1e3"},
        {YLEdit::kInputReal, "2.5", 1, 2, ".", "2.5"},
        {YLEdit::kInputReal, "1e5", 2, 4, "E-", "1e-"},
        {YLEdit::kInputReal, "1e5", 1, 2, "-", "-e5"},
        {YLEdit::kInputReal, "1.5", 4, 4, ".e", "1.5e"},
        {YLEdit::kInputReal, "1.5", 1, 1, "-", "-1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.from) + "-" +
                     std::to_string(c.to) + " " + c.input);
        YLEdit* edit = Make(c.type, c.text, c.from);
        // The order matters: the selection is anchored where Make left the caret, then the caret
        // moves, then the selection is stretched to it. Equal ends skip this and leave a plain
        // caret.
        if (c.from != c.to) {
            edit->BeginSelection();
            edit->caretColumn = c.to;
            edit->ExtendSelection();
        }
        Type(edit, c.input);
        EXPECT_EQ(EditText(*edit), c.want);
    }
}

TEST_F(LEdit, SetModeKeepsOnlyKnownTypesAndSetsTheSmallFont) {
    // The values 3 and 0x300 lie among the known ones without being one of them, and must fall
    // back to 0 like any other unknown type.
    for (int type : {0, 2, 3, 4, 0x100, 0x200, 0x300}) {
        YLEdit edit;
        edit.SetMode(type);
        const bool known = type == 2 || type == 4 || type == 0x100 || type == 0x200;
        EXPECT_EQ(edit.inputType, known ? type : 0);
        EXPECT_EQ(edit.Mode(), YSEdit::kModeSingleLine);
        EXPECT_FALSE(edit.IsMultiLine());
        EXPECT_EQ(edit.fontSet, 2);
        EXPECT_EQ(edit.fontSize, 12);
        EXPECT_EQ(edit.rowHeight, 17);
    }
}

TEST_F(LEdit, TextsTheProgramInsertsAreNotFiltered) {
    YLEdit* edit = Make(YLEdit::kInputInteger, "", 1);
    YStr text;
    text.AssignText("n/a");
    // InsertString does not go through the filter that TypeChar and Paste apply, so letters stay
    // even in an integer field.
    edit->InsertString(text);
    EXPECT_EQ(EditText(*edit), "n/a");
}

} // namespace
