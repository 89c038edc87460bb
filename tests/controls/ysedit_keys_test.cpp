// The editor's key map and commands: key sequences run against texts, each
// checked by the text, the caret and the selection it leaves; the clipboard
// commands through the platform clipboard.
#include "controlsfixture.h"
#include "seditrows.h"

#include "controls/ysedit.h"
#include "platform/headless_services.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
using namespace sedittest;
namespace hl = yplat::headless;

// Typed as 16 bits to match Step::modifiers, which is filled through braces where narrowing from
// int is an error.
constexpr std::uint16_t kShift = YKey::kShift;
constexpr std::uint16_t kCtrl = YKey::kCtrl;
constexpr std::uint16_t kAlt = YKey::kAlt;

// One step: a key press, or a command run directly when command is set.
struct Step {
    std::uint16_t modifiers = 0;
    std::uint32_t key = 0;
    int command = 0;
};

Step K(std::uint32_t key, std::uint16_t modifiers = 0) {
    return Step{modifiers, key, 0};
}
Step Run(int command, bool shift = false) {
    // The typed zero keeps the conditional at 16 bits; a plain 0 would make it int and the braces
    // would reject it.
    return Step{shift ? kShift : std::uint16_t{0}, 0, command};
}

class SEditKeys : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The clipboard outlives a single test, so it is emptied before and after each one; tests
        // that expect it to be empty rely on this.
        hl::ResetClipboard();
    }
    void TearDown() override {
        hl::ResetClipboard();
        ControlsTest::TearDown();
    }

    // Returns a focused edit with its text set, the caret at the given place, no selection and no
    // command codes waiting. A second call moves the focus to the newer edit, so a test with two
    // edits must set the focus itself.
    YSEdit* MakeEdit(int mode, const std::string& text, int column, int row,
                     std::uint16_t id = 140) {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(mode);
        EXPECT_TRUE(edit->YWin0::Create({10, 10, 309, 209}, dlg_, id));
        edit->SetFocus();
        Pump();
        SetText(edit, text);
        edit->GoTo(column, row);
        edit->ClearSelection();
        Pump();
        // Throws away the codes sent during setup, so a test's own TakeCommands sees only what its
        // steps caused.
        TakeCommands();
        return edit;
    }
    // Runs the steps; true for each key the edit consumed.
    static std::vector<bool> Play(YSEdit* edit, const std::vector<Step>& steps) {
        // Commands add no entry, so the result lines up with the key steps alone.
        std::vector<bool> consumed;
        for (const Step& step : steps) {
            if (step.command) {
                // A command run directly needs its result handed to UpdateView here, whereas the
                // key path below makes just the one call to OnKeyDown.
                edit->UpdateView(edit->ExecuteCommand(step.command, step.modifiers & kShift), true);
                continue;
            }
            YKey key;
            key.key = step.key;
            key.modifiers = step.modifiers;
            // Reset for each key, so one consumed key does not make the next look consumed.
            bool stop = false;
            // The key goes straight to the edit and skips the platform's routing. What happens to
            // a key the edit leaves alone, such as Tab moving the focus, has to be tested with
            // PressKey instead.
            edit->OnKeyDown(key, &stop);
            consumed.push_back(stop);
        }
        Pump();
        return consumed;
    }
};

TEST(SEditKeyMap, BindsEachKeyUnderItsModifiers) {
    // No window is needed, but an edit must be constructed before the first lookup, since the map
    // is empty until then.
    YSEdit edit; // builds the map
    struct Binding {
        std::uint32_t key;
        // Command numbers for each modifier set, 0 meaning unbound.
        int plain, shift, ctrl, ctrlShift, alt;
    };
    // Movement keys give the same command with and without Shift: Home is 3 in both and 19 with
    // Ctrl, alone or with Shift. Whether the selection grows is decided apart from the map.
    // Editing keys are bound without Shift only, and Alt+Backspace shares 15 with Ctrl+Z.
    const Binding bindings[] = {
        {VK_RETURN, 1, 0, 0, 0, 0},  {VK_DELETE, 2, 0, 0, 0, 0}, {VK_TAB, 23, 0, 0, 0, 0},
        {VK_HOME, 3, 3, 19, 19, 0},  {VK_END, 4, 4, 20, 20, 0},  {VK_LEFT, 5, 5, 21, 21, 0},
        {VK_RIGHT, 6, 6, 22, 22, 0}, {VK_UP, 7, 7, 0, 0, 0},     {VK_DOWN, 8, 8, 0, 0, 0},
        {VK_PRIOR, 9, 9, 0, 0, 0},   {VK_NEXT, 10, 10, 0, 0, 0}, {'A', 0, 0, 11, 0, 0},
        {'X', 0, 0, 12, 0, 0},       {'C', 0, 0, 13, 0, 0},      {'V', 0, 0, 14, 0, 0},
        {'Z', 0, 0, 15, 0, 0},       {'Y', 0, 0, 16, 0, 0},      {VK_INSERT, 17, 0, 0, 0, 0},
        {VK_BACK, 18, 0, 0, 0, 15},  {'B', 0, 0, 0, 0, 0},       {VK_F1, 0, 0, 0, 0, 0},
    };
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.key);
        EXPECT_EQ(YSEdit_LookupKey(0, b.key), b.plain);
        EXPECT_EQ(YSEdit_LookupKey(kShift, b.key), b.shift);
        EXPECT_EQ(YSEdit_LookupKey(kCtrl, b.key), b.ctrl);
        EXPECT_EQ(YSEdit_LookupKey(kCtrl | kShift, b.key), b.ctrlShift);
        EXPECT_EQ(YSEdit_LookupKey(kAlt, b.key), b.alt);
        // Alt together with Ctrl finds nothing, even for keys that are bound under one of them
        // alone.
        EXPECT_EQ(YSEdit_LookupKey(kAlt | kCtrl, b.key), 0);
        EXPECT_EQ(YSEdit_LookupKey(kAlt | kShift | kCtrl, b.key), 0);
    }
    // Codes of 128 and above are never bound.
    for (std::uint32_t key : {128u, 200u, 0x1FFu, 0x10000u})
        for (std::uint16_t modifiers = 0; modifiers < 8; ++modifiers)
            EXPECT_EQ(YSEdit_LookupKey(modifiers, key), 0) << key;
}

// Caret strings are "column,row", counted from 1. Selections are "start-end" with the earlier
// place first, whichever way the caret moved, and an empty string means no selection.
struct KeyCase {
    const char* name;
    // The table uses 10 for multi-line, 11 for single-line and 30 for read-only text.
    int mode;
    const char* text;
    int column, row;
    std::vector<Step> steps;
    const char* wantText;
    const char* wantCaret;
    const char* wantSelection;
};

// The rows hold 14, 4 and 8 characters, and the caret may stand one past the last, so the row ends
// are at columns 15, 5 and 9.
const char* const kThree = "one two, three\nfour\nfive six";

const std::vector<KeyCase>& KeyCases() {
    // A selection leaves out the character at its end column: selecting the word from column 6
    // gives 5,1-8,1, the three letters of "two" without the comma. Ctrl+Right goes further, over
    // the comma and the space to column 10. Moving down from column 5 over the two-character row
    // stops at column 3 there, yet reaches 5 again on the next row, because the goal column is
    // kept.
    static const std::vector<KeyCase> cases = {
        {"shift right selects",
         10,
         kThree,
         3,
         1,
         {K(VK_RIGHT, kShift), K(VK_RIGHT, kShift)},
         kThree,
         "5,1",
         "3,1-5,1"},
        {"right without shift clears",
         10,
         kThree,
         3,
         1,
         {K(VK_RIGHT, kShift), K(VK_RIGHT, kShift), K(VK_RIGHT)},
         kThree,
         "6,1",
         ""},
        {"shift left then home",
         10,
         kThree,
         5,
         2,
         {K(VK_LEFT, kShift), K(VK_HOME, kShift)},
         kThree,
         "1,2",
         "1,2-5,2"},
        {"end and home", 10, kThree, 5, 1, {K(VK_END)}, kThree, "15,1", ""},
        {"home", 10, kThree, 5, 1, {K(VK_HOME)}, kThree, "1,1", ""},
        {"ctrl end", 10, kThree, 5, 1, {K(VK_END, kCtrl)}, kThree, "9,3", ""},
        {"ctrl home", 10, kThree, 5, 3, {K(VK_HOME, kCtrl)}, kThree, "1,1", ""},
        {"ctrl shift end selects to the end",
         10,
         kThree,
         5,
         2,
         {K(VK_END, kCtrl | kShift)},
         kThree,
         "9,3",
         "5,2-9,3"},
        {"ctrl shift home selects to the start",
         10,
         kThree,
         3,
         2,
         {K(VK_HOME, kCtrl | kShift)},
         kThree,
         "1,1",
         "1,1-3,2"},
        {"left at a row start", 10, kThree, 1, 2, {K(VK_LEFT)}, kThree, "15,1", ""},
        {"left at the text start", 10, kThree, 1, 1, {K(VK_LEFT)}, kThree, "1,1", ""},
        {"right at a row end", 10, kThree, 15, 1, {K(VK_RIGHT)}, kThree, "1,2", ""},
        {"right at the text end", 10, kThree, 9, 3, {K(VK_RIGHT)}, kThree, "9,3", ""},
        {"down and up keep the goal column",
         10,
         "abcdef\nab\nabcdef",
         5,
         1,
         {K(VK_DOWN), K(VK_DOWN)},
         "abcdef\nab\nabcdef",
         "5,3",
         ""},
        {"up", 10, "abcdef\nab\nabcdef", 5, 3, {K(VK_UP)}, "abcdef\nab\nabcdef", "3,2", ""},
        {"shift down", 10, kThree, 2, 1, {K(VK_DOWN, kShift)}, kThree, "2,2", "2,1-2,2"},
        {"ctrl right to the next word", 10, kThree, 2, 1, {K(VK_RIGHT, kCtrl)}, kThree, "5,1", ""},
        {"ctrl right over a comma", 10, kThree, 6, 1, {K(VK_RIGHT, kCtrl)}, kThree, "10,1", ""},
        {"ctrl right over a line end", 10, kThree, 12, 1, {K(VK_RIGHT, kCtrl)}, kThree, "1,2", ""},
        {"ctrl left to the word start", 10, kThree, 12, 1, {K(VK_LEFT, kCtrl)}, kThree, "10,1", ""},
        {"ctrl left over a comma", 10, kThree, 10, 1, {K(VK_LEFT, kCtrl)}, kThree, "5,1", ""},
        {"ctrl left stops at a line end",
         10,
         kThree,
         1,
         2,
         {K(VK_LEFT, kCtrl)},
         kThree,
         "15,1",
         ""},
        {"ctrl shift right selects a word",
         10,
         kThree,
         1,
         1,
         {K(VK_RIGHT, kCtrl | kShift)},
         kThree,
         "5,1",
         "1,1-5,1"},
        {"select all", 10, kThree, 3, 2, {K('A', kCtrl)}, kThree, "9,3", "1,1-9,3"},
        {"copy leaves no selection",
         10,
         kThree,
         3,
         2,
         {K('A', kCtrl), K('C', kCtrl)},
         kThree,
         "9,3",
         ""},
        {"backspace joins rows",
         10,
         kThree,
         1,
         2,
         {K(VK_BACK)},
         "one two, threefour\nfive six",
         "15,1",
         ""},
        {"backspace deletes the selection",
         10,
         kThree,
         1,
         1,
         {K(VK_RIGHT, kCtrl | kShift), K(VK_BACK)},
         "two, three\nfour\nfive six",
         "1,1",
         ""},
        {"delete joins rows",
         10,
         kThree,
         5,
         2,
         {K(VK_DELETE)},
         "one two, three\nfourfive six",
         "5,2",
         ""},
        {"delete a character",
         10,
         kThree,
         1,
         3,
         {K(VK_DELETE)},
         "one two, three\nfour\nive six",
         "1,3",
         ""},
        {"enter splits the row",
         10,
         kThree,
         4,
         1,
         {K(VK_RETURN)},
         "one\n two, three\nfour\nfive six",
         "1,2",
         ""},
        {"tab inserts the tab character",
         10,
         kThree,
         1,
         2,
         {K(VK_TAB)},
         "one two, three\n\tfour\nfive six",
         "2,2",
         ""},
        {"cut the selection",
         10,
         kThree,
         5,
         1,
         {K(VK_RIGHT, kShift | kCtrl), K('X', kCtrl)},
         "one three\nfour\nfive six",
         "5,1",
         ""},
        {"unbound keys change nothing",
         10,
         kThree,
         2,
         2,
         {K(VK_RETURN, kShift), K(VK_DELETE, kShift), K(VK_TAB, kShift), K(VK_BACK, kShift),
          K(VK_INSERT, kShift), K('B', kCtrl), K(200)},
         kThree,
         "2,2",
         ""},
        {"read-only edits only move",
         30,
         kThree,
         2,
         2,
         {K(VK_DELETE), K(VK_BACK), K(VK_RETURN), K(VK_TAB), K(VK_RIGHT)},
         kThree,
         "3,2",
         ""},
        {"single-line end and home",
         11,
         "field text",
         3,
         1,
         {K(VK_END), K(VK_LEFT, kShift)},
         "field text",
         "10,1",
         "10,1-11,1"},
        {"single-line backspace", 11, "field", 3, 1, {K(VK_BACK), K(VK_DELETE)}, "fld", "2,1", ""},
        {"single-line enter inserts nothing",
         11,
         "field",
         3,
         1,
         {K(VK_RETURN)},
         "field",
         "3,1",
         ""},
        {"single-line up and down do nothing",
         11,
         "field",
         3,
         1,
         {K(VK_UP), K(VK_DOWN)},
         "field",
         "3,1",
         ""},
        {"single-line word moves", 11, "ab cd", 1, 1, {K(VK_RIGHT, kCtrl)}, "ab cd", "4,1", ""},
        {"ctrl z undoes", 10, kThree, 2, 3, {K(VK_BACK), K('Z', kCtrl)}, kThree, "2,3", ""},
        {"alt backspace undoes",
         10,
         kThree,
         5,
         1,
         {K(VK_BACK), K(VK_BACK, kAlt)},
         kThree,
         "5,1",
         ""},
        {"ctrl y redoes",
         10,
         kThree,
         1,
         3,
         {K(VK_DELETE), K('Z', kCtrl), K('Y', kCtrl)},
         "one two, three\nfour\nive six",
         "1,3",
         ""},
        {"undo of a line break",
         10,
         kThree,
         4,
         1,
         {K(VK_RETURN), K('Z', kCtrl)},
         kThree,
         "4,1",
         ""},
        // Commands without keys.
        {"clear", 10, kThree, 3, 2, {Run(YSEdit::kCmdClear)}, "", "1,1", ""},
        {"select word", 10, kThree, 6, 1, {Run(YSEdit::kCmdSelectWord)}, kThree, "8,1", "5,1-8,1"},
        {"delete row text",
         10,
         kThree,
         3,
         2,
         {Run(YSEdit::kCmdDeleteRowText)},
         "one two, three\n\nfive six",
         "1,2",
         ""},
        {"begin selection then extend",
         10,
         kThree,
         3,
         1,
         {Run(YSEdit::kCmdBeginSelection), Run(YSEdit::kCmdRight, true),
          Run(YSEdit::kCmdRight, true)},
         kThree,
         "5,1",
         "3,1-5,1"},
        {"clear selection",
         10,
         kThree,
         3,
         1,
         {K(VK_RIGHT, kShift), Run(YSEdit::kCmdClearSelection)},
         kThree,
         "4,1",
         ""},
        {"free commands do nothing", 10, kThree, 3, 1, {Run(29), Run(30)}, kThree, "3,1", ""},
        {"logical line start and end",
         10,
         kThree,
         3,
         2,
         {Run(YSEdit::kCmdLogicalLineEnd), Run(YSEdit::kCmdLogicalLineStart, true)},
         kThree,
         "1,2",
         "1,2-5,2"},
        {"logical line end on the last row",
         10,
         kThree,
         2,
         3,
         {Run(YSEdit::kCmdLogicalLineEnd)},
         kThree,
         "9,3",
         ""},
    };
    return cases;
}

TEST_F(SEditKeys, KeySequencesLeaveTheirTextCaretAndSelection) {
    for (const KeyCase& c : KeyCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own edit, so undo steps, insert mode and selection from one case
        // cannot reach the next.
        YSEdit* edit = MakeEdit(c.mode, c.text, c.column, c.row);
        Play(edit, c.steps);
        EXPECT_EQ(EditText(*edit), c.wantText);
        EXPECT_EQ(Caret(*edit), c.wantCaret);
        EXPECT_EQ(SelectionText(*edit), c.wantSelection);
    }
}

TEST_F(SEditKeys, UnboundKeysAndSingleLineTabAreNotConsumed) {
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, kThree, 2, 2);
    // Shifted Return, Tab and Insert are unbound and so pass through, as does code 200. A plain
    // Tab is consumed here because a multi-line edit inserts it.
    EXPECT_EQ(Play(edit, {K(VK_RETURN, kShift), K(VK_TAB, kShift), K(VK_INSERT, kShift), K(VK_TAB),
                          K(VK_RIGHT), K(200), K(VK_BACK, kAlt)}),
              (std::vector<bool>{false, false, false, true, true, false, true}));
    YSEdit* field = MakeEdit(YSEdit::kModeSingleLine, "field", 2, 1);
    // The single-line edit leaves Tab unconsumed, which is what allows it to move the focus; the
    // caret then moves by the Right key alone.
    EXPECT_EQ(Play(field, {K(VK_TAB), K(VK_RIGHT)}), (std::vector<bool>{false, true}));
    EXPECT_EQ(Caret(*field), "3,1");
}

TEST_F(SEditKeys, TabInASingleLineEditMovesTheFocus) {
    YSEdit* field = MakeEdit(YSEdit::kModeSingleLine, "field", 2, 1);
    YSEdit* other = MakeEdit(YSEdit::kModeSingleLine, "other", 1, 1, 141);
    YTabOrderBuilder(dlg_).Add(field).Add(other);
    // MakeEdit gave the focus to the second field, so it must go back to the first before Tab is
    // pressed.
    field->SetFocus();
    Pump();
    // Pressed through the platform, since calling OnKeyDown on the edit would never reach the code
    // that changes the focus.
    hl::PressKey(VK_TAB);
    Pump();
    EXPECT_TRUE(other->HasFocus());
    EXPECT_TRUE(field->Text().caption.EqualsAnsi("field"));
}

TEST_F(SEditKeys, EnterInASingleLineEditSendsItsCode) {
    YSEdit* field = MakeEdit(YSEdit::kModeSingleLine, "field", 2, 1);
    Play(field, {K(VK_RETURN)});
    // The whole list is compared, so Enter must send this one code and nothing besides.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(140, YSEdit::kCodeEnter)}));
}

TEST_F(SEditKeys, SelectionCodesFollowShiftMoves) {
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, kThree, 3, 1);
    Play(edit, {K(VK_RIGHT, kShift)});
    // Taking the codes also empties the list, so the next check sees only what the plain Right
    // sends when it drops the selection.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(140, YSEdit::kCodeSelected)}));
    Play(edit, {K(VK_RIGHT)});
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(140, YSEdit::kCodeSelectionCleared)}));
}

TEST_F(SEditKeys, InsertTogglesOverwriteTyping) {
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, kThree, 1, 2);
    // Insert mode is the starting state; without it the first Insert key would switch the other
    // way and the checks below would mean nothing.
    ASSERT_TRUE(edit->editFlags & YSEdit::kEditInsert);
    Play(edit, {K(VK_INSERT)});
    EXPECT_FALSE(edit->editFlags & YSEdit::kEditInsert);
    // Typed text goes to the focused edit. From column 1 of "four", two letters replace "fo" and
    // leave "ZZur".
    hl::TypeText(u"ZZ");
    Pump();
    EXPECT_EQ(EditText(*edit), "one two, three\nZZur\nfive six");
    Play(edit, {K(VK_INSERT)});
    EXPECT_TRUE(edit->editFlags & YSEdit::kEditInsert);
}

TEST_F(SEditKeys, PagesMoveByAViewAndStopAtTheTextEnds) {
    std::string text;
    for (int n = 1; n <= 40; ++n)
        text += (n > 1 ? "\nrow " : "row ") + std::to_string(n);
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, text, 3, 2);
    const int page = edit->visibleRows;
    // These bounds keep two page moves within the 40 rows, so the exact positions below are not
    // cut short by the end of the text.
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 20);
    // On the first page Page Up goes to the text start.
    Play(edit, {K(VK_PRIOR)});
    EXPECT_EQ(Caret(*edit), "1,1");
    Play(edit, {K(VK_NEXT)});
    // A page moves by page - 1 rows, keeping one row in view: from top row 1 it reaches row page.
    // caretRow counts within the view, so it stays 1 while the text row changes.
    EXPECT_EQ(edit->topRow, page);
    EXPECT_EQ(edit->caretRow, 1);
    // Shift+Page Down extends the selection to the new caret at once.
    Play(edit, {K(VK_NEXT, kShift)});
    // With a page of 10 the caret goes from row 10 to row 19, giving "1,10-1,19".
    EXPECT_EQ(SelectionText(*edit),
              "1," + std::to_string(page) + "-1," + std::to_string(2 * page - 1));
    for (int n = 0; n < 10; ++n)
        Play(edit, {K(VK_NEXT)});
    // "row 40" has six characters, so the text end is column 7.
    EXPECT_EQ(Caret(*edit), "7,40");
    EXPECT_EQ(SelectionText(*edit), "");
    Play(edit, {K(VK_PRIOR)});
    // At the end of the text the top row is 40 - fullRows + 1, and Page Up takes off page - 1.
    // With fullRows 10 and a page of 11 that is 31 - 10 = 21.
    EXPECT_EQ(edit->topRow, 40 - edit->fullRows + 1 - page + 1);
}

TEST_F(SEditKeys, UpOnTheFirstRowShownScrollsByOneRow) {
    std::string text;
    for (int n = 1; n <= 40; ++n)
        text += (n > 1 ? "\nabcdef" : "abcdef");
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, text, 5, 30);
    const int top = edit->topRow;
    // There must be rows above the view, or Up would have nothing to scroll to.
    ASSERT_GT(top, 1);
    // This row is already shown, so GoTo moves only the caret and leaves it on the first row of
    // the view.
    edit->GoTo(5, top);
    Play(edit, {K(VK_UP)});
    EXPECT_EQ(edit->topRow, top - 1);
    EXPECT_EQ(edit->caretRow, 1);
    EXPECT_EQ(edit->caretColumn, 5);
}

TEST_F(SEditKeys, GoToBringsTheRowToTheMiddle) {
    std::string text;
    for (int n = 1; n <= 40; ++n)
        text += (n > 1 ? "\nrow" : "row");
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, text, 1, 1);
    const int page = edit->visibleRows;
    edit->GoTo(2, 30);
    // With a page of 10 the top row becomes 30 - 5 + 1 = 26, which puts row 30 fifth in the view.
    EXPECT_EQ(edit->topRow, std::max(1, 30 - page / 2 + 1));
    EXPECT_EQ(Caret(*edit), "2,30");
    EXPECT_TRUE(edit->CurrentLineText() == edit->lines.RowAt(30));
    // A row shown already keeps the view; columns are clamped to the row.
    const int top = edit->topRow;
    // Column 99 becomes 4, one past the three characters of "row".
    edit->GoTo(99, top + 1);
    EXPECT_EQ(edit->topRow, top);
    EXPECT_EQ(Caret(*edit), "4," + std::to_string(top + 1));
    // Column 0 is refused with a result of 0 instead of being clamped like a column that is too
    // large; row 99 below is clamped to the last row.
    EXPECT_EQ(edit->GoTo(0, 3), 0);
    edit->GoTo(1, 99);
    EXPECT_EQ(Caret(*edit), "1,40");
}

TEST_F(SEditKeys, ClipboardCommandsGoThroughThePlatformClipboard) {
    YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, kThree, 5, 1);
    // Ctrl+Shift+Right from column 5 takes in the comma and the space, so "two, " with its
    // trailing space is copied.
    Play(edit, {K(VK_RIGHT, kCtrl | kShift), K('C', kCtrl)});
    EXPECT_FALSE(hl::ClipboardContents().empty());
    YStr text;
    ASSERT_TRUE(YClipboard_PasteTextACP(edit, text));
    EXPECT_TRUE(text.EqualsAnsi("two, "));
    // The order matters: copying reports the copy first and then drops the selection.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(140, YSEdit::kCodeSelected),
                                                        Cmd(140, YSEdit::kCodeCopied),
                                                        Cmd(140, YSEdit::kCodeSelectionCleared)}));
    // Cut takes the selection away; paste puts the clipboard's text in.
    Play(edit, {K(VK_END), K(VK_LEFT, kCtrl | kShift), K('X', kCtrl)});
    EXPECT_EQ(EditText(*edit), "one two, \nfour\nfive six");
    ASSERT_TRUE(YClipboard_PasteTextACP(edit, text));
    EXPECT_TRUE(text.EqualsAnsi("three"));
    Play(edit, {K(VK_HOME, kCtrl), K('V', kCtrl)});
    EXPECT_EQ(EditText(*edit), "threeone two, \nfour\nfive six");
    // The caret ends after the pasted text, one past its five characters.
    EXPECT_EQ(Caret(*edit), "6,1");
    // Text with line ends from another program becomes rows.
    YStr rows;
    rows.AssignText("a\r\nb");
    ASSERT_TRUE(YClipboard_CopyText(edit, rows));
    // Pasted at column 6 of row 1, the CR LF splits that row: "a" joins "three" and "b" goes
    // before the rest, with the caret after the b.
    Play(edit, {K('V', kCtrl)});
    EXPECT_EQ(EditText(*edit), "threea\nbone two, \nfour\nfive six");
    EXPECT_EQ(Caret(*edit), "2,2");
}

TEST_F(SEditKeys, PasswordFieldsDoNotCopyAndReadOnlyEditsDoNotCut) {
    YSEdit* field = MakeEdit(YSEdit::kModeSingleLine, "secret", 1, 1);
    // The password bit is added to a working single-line edit, so it alone accounts for the copy
    // being refused.
    field->modeWord |= YSEdit::kModePassword;
    Play(field, {K(VK_END, kShift), K('C', kCtrl)});
    EXPECT_TRUE(hl::ClipboardContents().empty());
    YSEdit* text = MakeEdit(YSEdit::kModeReadOnlyText, kThree, 1, 1);
    Play(text, {K(VK_RIGHT, kCtrl | kShift), K('X', kCtrl), K('V', kCtrl)});
    // The read-only edit can select, but Ctrl+X neither fills the clipboard nor removes the word.
    EXPECT_TRUE(hl::ClipboardContents().empty());
    EXPECT_EQ(EditText(*text), kThree);
}

TEST_F(SEditKeys, TypingNeverMakesARowLongerThanTheLimit) {
    struct Case {
        bool insert;
        const char* row;
        int column;
        const char* typed; // one character typed alone
        const char* want;
    };
    // The limit is 5, and it is the typed text that is cut, never the row's own tail: inserting
    // "xyz" before "abc" gives "xyabc". Overwriting needs no room while it replaces characters: at
    // column 3 of "abc", "xyzw" replaces c, adds y and z, and loses w. At column 6 of a full row
    // nothing is left to replace, so nothing changes.
    const Case cases[] = {
        {true, "abc", 4, "xyz", "abcxy"},    {true, "abc", 1, "xyz", "xyabc"},
        {true, "abcde", 3, "x", "abcde"},    {true, "abcd", 5, "x", "abcdx"},
        {false, "abcde", 2, "xyz", "axyze"}, {false, "abcde", 4, "xyz", "abcxy"},
        {false, "abcde", 5, "x", "abcdx"},   {false, "abcde", 6, "x", "abcde"},
        {false, "abc", 3, "xyzw", "abxyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + "+" + c.typed + "@" + std::to_string(c.column));
        YSEdit* edit = MakeEdit(YSEdit::kModeMultiLine, c.row, c.column, 1);
        // Set after the text is in place, so the limit acts on the typed characters only.
        edit->maxLength = 5;
        if (!c.insert) edit->editFlags &= ~YSEdit::kEditInsert;
        YStr typed;
        typed.AssignText(c.typed);
        // InsertText takes a single character as a code with an empty string, and longer text as a
        // string with code 0; both ways must respect the limit.
        if (typed.Count() == 1)
            edit->InsertText(typed.CharAt(1).code, kCharsetBasic, YStr());
        else
            edit->InsertText(0, kCharsetBasic, typed);
        EXPECT_EQ(EditText(*edit), c.want);
    }
}

} // namespace
