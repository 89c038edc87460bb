// Undo and redo of the editor's text changes by their recorded steps, and the
// keystroke macro recorded and played back.
#include "controlsfixture.h"
#include "seditrows.h"

#include "controls/ysedit.h"
#include "foundation/yalloc.h"
#include "foundation/ystrpos.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;

// Edits a YSEdit, walks its history back and forward, and compares a dump of the text at each
// stop. Most cases run on an edit without a window; wrapping and the clipboard macro use fixtures
// that create one. Load clears the history after filling the edit, so that the groups left are
// those of the test's own edits. Dump compares row by row, while LogicalDump joins wrapped rows so
// that the place of a wrap does not matter.
YStr UndoText(const char* s) {
    YStr text;
    text.AssignText(s);
    return text;
}

// Every row's characters, then its kind and line-end type: "ab|1,3".
std::string Dump(const YSEdit& edit) {
    std::string out;
    auto put = [&out](const YStr& row) {
        YStrPos pos;
        pos.AttachConst(row);
        for (pos.ToFirst(); !pos.AtEnd(); pos.Next()) {
            const YChar c = pos.Get();
            // Only printable characters of the basic charset are written as they are. Others
            // appear as <charset:code>, so code 41 of charset 252 reads <252:41> and cannot be
            // taken for a plain ")".
            if (c.charset == kCharsetBasic && c.code >= 0x20 && c.code < 0x7F)
                out += static_cast<char>(c.code);
            else
                out += "<" + std::to_string(c.charset) + ":" + std::to_string(c.code) + ">";
        }
    };
    // A single-line edit is read from its caption and has no row kinds to show.
    if (!edit.IsMultiLine()) {
        put(edit.Text().caption);
        return out;
    }
    for (int n = 1; n <= edit.lines.GetCount(); ++n) {
        const YSEditLineData* row = edit.lines.RowAt(n);
        put(*row);
        out += "|" + std::to_string(row->Kind()) + "," + std::to_string(row->EndType()) + "\n";
    }
    return out;
}

// The logical lines, wrapped rows joined: "abcd|3".
std::string LogicalDump(const YSEdit& edit) {
    std::string out;
    for (int n = 1; n <= edit.lines.GetCount(); ++n) {
        const YSEditLineData* row = edit.lines.RowAt(n);
        out += sedittest::RowText(*row);
        // A wrapped row goes on in the next one, so the line end is written only after the last
        // piece of a line.
        if (row->Kind() != YSEditLineData::kKindWrapped)
            out += "|" + std::to_string(row->EndType()) + "\n";
    }
    return out;
}

// Each character goes through its own InsertChar call and so becomes its own undo group, whereas a
// string passed to InsertString or InsertText makes one group. The cast keeps codes from 0x80 up
// from turning negative where char is signed.
void Type(YSEdit* edit, const std::string& s) {
    for (char c : s)
        edit->InsertChar(static_cast<unsigned char>(c), kCharsetBasic);
}

// Selects from the first position up to, but not including, the second: 1,1 to 2,1 takes one
// character. The old selection is dropped before the caret moves, and BeginSelection fixes the
// start at the caret, so it has to come between the two GoTo calls.
void Select(YSEdit* edit, int column, int row, int endColumn, int endRow) {
    edit->ClearSelection();
    edit->GoTo(column, row);
    edit->SetSelectionKind(YSEditSelection::kKindStream);
    edit->BeginSelection();
    edit->GoTo(endColumn, endRow);
    edit->ExtendSelection();
}

int UndoAll(YSEdit* edit) {
    int groups = 0;
    // Undo returns 0 when no group is left, which ends the loop; the result is the number of
    // groups taken back.
    while (edit->Undo() != 0)
        ++groups;
    return groups;
}

class SEditUndo : public ::testing::Test {
protected:
    void SetUp() override {
        edit.SetMode(YSEdit::kModeMultiLine);
        // There is no window here, so the view is set up by hand once the mode is known. The tests
        // that call Create do without this step.
        edit.ResetView();
    }
    // Puts the text in and starts a fresh history.
    void Load(const char* text) {
        edit.InsertString(UndoText(text));
        // Without this, the insertion of the test text would itself be a group, and the checks
        // that CanUndo is false after one Undo would fail.
        edit.history.Clear();
        edit.GoTo(1, 1);
    }

    YSEdit edit;
};

TEST_F(SEditUndo, EachTypedCharacterIsOneGroup) {
    Type(&edit, "abc");
    EXPECT_EQ(edit.history.GetCount(), 3);
    // The states after each Undo, starting with the first one below "abc"; the last is the single
    // empty row the edit began with.
    const std::vector<std::string> states = {"ab|3,0\n", "a|3,0\n", "|3,0\n"};
    for (const std::string& state : states) {
        EXPECT_EQ(edit.Undo(), YSEdit::kRepaintScrolled);
        EXPECT_EQ(Dump(edit), state);
    }
    EXPECT_FALSE(edit.CanUndo());
    // At either end of the history the call returns 0 and leaves the text alone.
    EXPECT_EQ(edit.Undo(), 0);
    for (const char* state : {"a|3,0\n", "ab|3,0\n", "abc|3,0\n"}) {
        EXPECT_EQ(edit.Redo(), YSEdit::kRepaintScrolled);
        EXPECT_EQ(Dump(edit), state);
    }
    EXPECT_FALSE(edit.CanRedo());
    EXPECT_EQ(edit.Redo(), 0);
}

TEST_F(SEditUndo, TypingOverASelectionIsOneGroup) {
    Load("one\r\ntwo\r\nthree");
    const std::string before = Dump(edit);
    // Takes "ne", the whole second row and "th" with the two line ends between them, so that "o",
    // the typed "X" and "ree" end up in one row. The deletion and the letter are two records, yet
    // one Undo must restore all three rows.
    Select(&edit, 2, 1, 3, 3);
    edit.InsertChar('X', kCharsetBasic);
    EXPECT_EQ(Dump(edit), "oXree|3,0\n");
    EXPECT_FALSE(edit.editFlags & YSEdit::kEditSelection);
    EXPECT_EQ(edit.Undo(), YSEdit::kRepaintScrolled);
    EXPECT_EQ(Dump(edit), before);
    EXPECT_FALSE(edit.CanUndo());
    edit.Redo();
    EXPECT_EQ(Dump(edit), "oXree|3,0\n");
}

TEST_F(SEditUndo, UndoDropsASelectionFirst) {
    Type(&edit, "abcd");
    // Making a selection is not a step in the history: the single Undo drops it and also takes
    // back the "d".
    Select(&edit, 1, 1, 3, 1);
    edit.Undo();
    EXPECT_FALSE(edit.editFlags & YSEdit::kEditSelection);
    EXPECT_EQ(Dump(edit), "abc|3,0\n");
}

TEST_F(SEditUndo, EnterWithAutoIndentIsOneGroup) {
    Load("  ab");
    // Column 4 lies between "a" and "b". The break is followed by an indent of two spaces copied
    // from the first row, which puts the caret in column 3; break and indent must go away with one
    // Undo.
    edit.GoTo(4, 1);
    edit.ExecuteCommand(YSEdit::kCmdNewLine, false);
    EXPECT_EQ(Dump(edit), "  a|1,3\n  b|3,0\n");
    EXPECT_EQ(edit.caretColumn, 3);
    edit.Undo();
    EXPECT_EQ(Dump(edit), "  ab|3,0\n");
    EXPECT_FALSE(edit.CanUndo());
    edit.Redo();
    EXPECT_EQ(Dump(edit), "  a|1,3\n  b|3,0\n");
}

TEST_F(SEditUndo, JoinedRowsComeApartWithoutAnIndent) {
    Load("  ab\rcd\r\nef");
    // Column 5 is the end of the first row, so deleting forward removes its CR and joins the rows.
    // The joined row takes over the CRLF of the second one.
    edit.GoTo(5, 1);
    edit.DeleteForward();
    EXPECT_EQ(Dump(edit), "  abcd|1,3\nef|3,0\n");
    edit.Undo();
    // The split made by Undo brings back the CR, and "cd" gets no indent although the row above
    // starts with two spaces. Replay must therefore not go through the auto-indent that Enter
    // uses.
    EXPECT_EQ(Dump(edit), "  ab|1,1\ncd|1,3\nef|3,0\n");
    edit.Redo();
    EXPECT_EQ(Dump(edit), "  abcd|1,3\nef|3,0\n");
}

TEST_F(SEditUndo, ANewEditDropsTheUndoneGroups) {
    Type(&edit, "abc");
    edit.Undo();
    edit.Undo();
    // Two undos leave "a" with two groups ahead of the cursor. Typing drops both of them, so the
    // history holds the groups for "a" and "x" and no longer those for "b" and "c".
    Type(&edit, "x");
    EXPECT_FALSE(edit.CanRedo());
    EXPECT_EQ(Dump(edit), "ax|3,0\n");
    EXPECT_EQ(edit.history.GetCount(), 2);
}

TEST_F(SEditUndo, TheHistoryDropsItsOldestGroupBeyondTheLimit) {
    ASSERT_EQ(edit.history.limit, YSEdit::kHistoryLimit);
    Type(&edit, "ab");
    Select(&edit, 1, 1, 2, 1);
    edit.InsertChar('c', kCharsetBasic); // a group of two: "a" deleted, "c" typed
    // GetCount counts records, not groups: two for "ab", two for the replaced letter and the limit
    // less four for the "d"s fill the history exactly.
    for (int n = 0; n < YSEdit::kHistoryLimit - 4; ++n)
        Type(&edit, "d");
    EXPECT_EQ(edit.history.GetCount(), YSEdit::kHistoryLimit);
    // Each of these two letters pushes out one old group with a single record, first that of "a",
    // then that of "b".
    Type(&edit, "ef");
    EXPECT_EQ(edit.history.GetCount(), YSEdit::kHistoryLimit);
    // The next record drops the two records of the oldest group left.
    Type(&edit, "g");
    // A group leaves as a whole. Two records go and one comes, so the count falls to one below the
    // limit; dropping just one record would leave half a replacement to undo.
    EXPECT_EQ(edit.history.GetCount(), YSEdit::kHistoryLimit - 1);
    EXPECT_EQ(UndoAll(&edit), YSEdit::kHistoryLimit - 1);
    // The replacement of "a" by "c" can no longer be undone, so the walk back stops at "cb" and
    // not at an empty text.
    EXPECT_EQ(Dump(edit), "cb|3,0\n");
}

TEST_F(SEditUndo, DeleteAtTheTextEndRecordsNothing) {
    Load("ab");
    // Column 3 is behind the last character and no row follows, so nothing can be deleted and no
    // empty group may be left behind.
    edit.GoTo(3, 1);
    edit.DeleteForward();
    EXPECT_FALSE(edit.CanUndo());
}

TEST_F(SEditUndo, CrLfTextsReplayWithTheirRowBreaks) {
    struct Case {
        const char* text;
        const char* after;
    };
    // The text goes in between "x" and "y". CRLF and a lone LF both give a row with end type 3, a
    // lone CR gives type 1. LF followed by CR is two breaks, so "a\n\rb" has an empty row in the
    // middle.
    const Case cases[] = {
        {"ab\r\ncd", "xab|1,3\ncdy|3,0\n"},
        {"\r\n\r\n", "x|1,3\n|1,3\ny|3,0\n"},
        {"a\rb\nc\r\n", "xa|1,1\nb|1,3\nc|1,3\ny|3,0\n"},
        {"a\n\rb", "xa|1,3\n|1,1\nby|3,0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new edit for each case keeps the text and history of one case out of the next.
        YSEdit local;
        local.SetMode(YSEdit::kModeMultiLine);
        local.ResetView();
        local.InsertString(UndoText("xy"));
        local.history.Clear();
        local.GoTo(2, 1);
        local.InsertString(UndoText(c.text));
        EXPECT_EQ(Dump(local), c.after);
        local.Undo();
        EXPECT_EQ(Dump(local), "xy|3,0\n");
        EXPECT_FALSE(local.CanUndo());
        local.Redo();
        EXPECT_EQ(Dump(local), c.after);
    }
}

TEST(SEditUndoSingle, ASingleLineEditDropsLineEndsAndUndoesExactly) {
    // SetMode is not called: the edit is single-line as constructed, which is why Dump returns its
    // caption without row kinds.
    YSEdit edit;
    edit.InsertString(UndoText("one"));
    edit.history.Clear();
    edit.GoTo(2, 1);
    // Four characters are passed in but only "A" and "B" arrive. Undo has to remove what was
    // really inserted, two characters, or it would take "ne" as well.
    edit.InsertString(UndoText("A\r\nB"));
    EXPECT_EQ(Dump(edit), "oABne");
    edit.Undo();
    EXPECT_EQ(Dump(edit), "one");
    edit.Redo();
    EXPECT_EQ(Dump(edit), "oABne");
}

TEST_F(SEditUndo, OverwriteTypingRestoresTheCoveredCharacters) {
    Load("abcd");
    edit.editFlags &= ~YSEdit::kEditInsert;
    edit.GoTo(2, 1);
    edit.InsertChar('X', kCharsetBasic);
    // "Y" and "Z" cover "c" and "d", while "W" runs past the end of the row and is added. Undo
    // must therefore put two characters back and remove the third. The whole string is one group,
    // the "X" before it another.
    edit.InsertText(0, kCharsetBasic, UndoText("YZW"));
    EXPECT_EQ(Dump(edit), "aXYZW|3,0\n");
    EXPECT_EQ(UndoAll(&edit), 2);
    EXPECT_EQ(Dump(edit), "abcd|3,0\n");
    // Replaying must leave the typing mode alone: the edit is still overwriting after both undos.
    EXPECT_FALSE(edit.editFlags & YSEdit::kEditInsert);
    edit.Redo();
    edit.Redo();
    EXPECT_EQ(Dump(edit), "aXYZW|3,0\n");
}

// Random edits, each one group; undoing them walks back through every state
// and redoing them forward again.
void RoundTripRandomEdits(YSEdit& edit, std::string (*dump)(const YSEdit&)) {
    edit.InsertString(UndoText("alpha beta\r\n  gamma\r\ndelta\nepsilon\rzeta"));
    edit.history.Clear();
    // The fixed seed gives the same edits in each run, so a failure can be repeated. The modulo is
    // used since the standard fixes the numbers of mt19937 but not those of its distributions.
    std::mt19937 random(20261215u);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* texts[] = {"q", "hello", "x\r\ny", "\r\n", "p\nq\rr", "\r\n\r\nend", "  t"};
    // Picks a row from 1 to the row count and a column from 1 to one past the row's last
    // character, so that edits at row ends, where rows are joined, also occur.
    auto somewhere = [&](int* column, int* row) {
        *row = 1 + pick(edit.lines.GetCount());
        *column = 1 + pick(edit.lines.RowAt(*row)->Count() + 1);
    };
    // Holds one dump per undo group, beginning with the loaded text; the walk below relies on this
    // match between states and groups.
    std::vector<std::string> states{dump(edit)};
    for (int n = 0; n < 300; ++n) {
        int column = 1;
        int row = 1;
        somewhere(&column, &row);
        edit.ClearSelection();
        edit.GoTo(column, row);
        // Some draws change nothing, such as Backspace at 1,1. The cursor tells whether the edit
        // was recorded, and only then is a state added.
        const int before = edit.history.cursor;
        switch (pick(8)) {
        case 0:
            edit.InsertChar('a' + pick(26), kCharsetBasic);
            break;
        case 1:
            edit.InsertString(UndoText(texts[pick(7)]));
            break;
        case 2:
            edit.ExecuteCommand(YSEdit::kCmdNewLine, false);
            break;
        case 3:
            edit.Backspace();
            break;
        case 4:
            edit.DeleteForward();
            break;
        // The second position may lie before the first or coincide with it, so backward and empty
        // selections are covered too.
        case 5: {
            int endColumn = 1;
            int endRow = 1;
            somewhere(&endColumn, &endRow);
            Select(&edit, column, row, endColumn, endRow);
            if (pick(2) == 0)
                edit.InsertChar('S', kCharsetBasic);
            else
                edit.InsertString(UndoText(texts[pick(7)]));
            break;
        }
        case 6:
            // Overwriting is switched on for this one step and off again afterwards, as the other
            // cases are meant to insert.
            edit.editFlags &= ~YSEdit::kEditInsert;
            edit.InsertText(0, kCharsetBasic, UndoText("OVER"));
            edit.editFlags |= YSEdit::kEditInsert;
            break;
        default:
            edit.ExecuteCommand(YSEdit::kCmdInsertTab, false);
            break;
        }
        if (edit.history.cursor != before)
            states.push_back(dump(edit));
        else
            EXPECT_EQ(dump(edit), states.back());
    }
    // Had the history reached its limit, the oldest groups would be gone and the walk back could
    // not reach the first state.
    ASSERT_LT(edit.history.GetCount(), edit.history.limit);
    // Guards against a run in which hardly any edit was recorded: at least 200 of the 300 must
    // have made a group.
    ASSERT_GT(states.size(), 200u);
    // The last state is the present text, so the walk starts one before it. The checks are fatal
    // because after one mismatch the later states would differ as well.
    for (auto it = states.rbegin() + 1; it != states.rend(); ++it) {
        ASSERT_NE(edit.Undo(), 0);
        ASSERT_EQ(dump(edit), *it);
    }
    EXPECT_FALSE(edit.CanUndo());
    for (auto it = states.begin() + 1; it != states.end(); ++it) {
        ASSERT_NE(edit.Redo(), 0);
        ASSERT_EQ(dump(edit), *it);
    }
    EXPECT_FALSE(edit.CanRedo());
}

TEST_F(SEditUndo, RandomEditsRoundTripExactly) {
    // Wrapping is off in this edit, so the rows themselves with their kinds and line ends can be
    // compared.
    RoundTripRandomEdits(edit, Dump);
}

class SEditUndoWindow : public ControlsTest {};

TEST_F(SEditUndoWindow, RandomEditsOnWrappedRowsRoundTripExactly) {
    auto* edit = Keep(new YSEdit);
    edit->SetMode(YSEdit::kModeMultiLine);
    ASSERT_TRUE(edit->YWin0::Create({10, 10, 309, 209}, dlg_, 150));
    edit->modeWord |= YSEdit::kModeWrap;
    // The measure is a field of several bits: the old value is masked out before the new one is
    // shifted in, and the other view flags stay. The cast is needed because the arithmetic is done
    // in int.
    edit->viewFlags =
        static_cast<std::uint16_t>((edit->viewFlags & ~YSEdit::kViewWrapModeMask) |
                                   (YSEdit::kWrapMeasureCount << YSEdit::kViewWrapModeShift));
    // Seven characters are few enough to split even the first line, "alpha beta", which has ten.
    edit->wrapWidth = 7;
    // LogicalDump leaves out where rows are wrapped; undo has to restore the lines, not the same
    // split into rows.
    RoundTripRandomEdits(*edit, LogicalDump);
}

class RejectingEdit : public YSEdit {
public:
    // Writes the flag for each character, so an accepted one is explicitly marked as not rejected.
    void FilterChar(YChar* c, const YStr&, bool* reject) override { *reject = c->code == '!'; }
};

TEST(SEditUndoGroups, ARejectedCharacterLeavesNoGroupOpen) {
    RejectingEdit edit;
    edit.SetMode(YSEdit::kModeMultiLine);
    edit.ResetView();
    Type(&edit, "a!b");
    // The group opened for "!" must be closed although no character came in. If it stayed open,
    // later edits would join it, and the Undo below would take back more than the "b".
    EXPECT_EQ(edit.groupDepth, 0);
    EXPECT_EQ(Dump(edit), "ab|3,0\n");
    edit.Undo();
    EXPECT_EQ(Dump(edit), "a|3,0\n");
}

TEST_F(SEditUndo, ARecordThatCannotBeMadeIsNotPushed) {
    Type(&edit, "a");
    YAlloc_FailAfter(0);
    // Kept in a variable so that the simulated allocation failure is over before the checks and
    // the Undo run. The failed record must leave the count at 1, with the "a" still undoable.
    const bool pushed = edit.RecordCharEdit(YVarItem_YSEdit::kInserted, 'b', kCharsetBasic);
    YAlloc_FailAfter(-1);
    EXPECT_FALSE(pushed);
    EXPECT_EQ(edit.history.GetCount(), 1);
    edit.Undo();
    EXPECT_EQ(Dump(edit), "|3,0\n");
}

TEST_F(SEditUndo, ReadOnlyModesMakeNoRecords) {
    edit.SetMode(YSEdit::kModeConsoleInput);
    edit.ResetView();
    Type(&edit, "ab");
    EXPECT_EQ(edit.history.GetCount(), 0);
    EXPECT_EQ(edit.groupDepth, 0);
}

TEST_F(SEditUndo, TheMacroKeepsItsNewestStepsUpToTheLimit) {
    edit.StartMacro();
    // Even steps go right and odd ones left, and the first alone has the shift argument set. Five
    // steps too many push out steps 0 to 4, so the oldest one kept is step 5, a move left whose
    // column field is 0.
    for (int n = 0; n < YSEdit::kMacroLimit + 5; ++n)
        edit.ExecuteCommand(n % 2 ? YSEdit::kCmdLeft : YSEdit::kCmdRight, n == 0);
    EXPECT_EQ(edit.macro.GetCount(), YSEdit::kMacroLimit);
    const auto* first = static_cast<const YVarItem_YSEdit*>(edit.macro.GetAt(1));
    EXPECT_EQ(first->operation, YSEdit::kCmdLeft);
    EXPECT_EQ(first->column, 0);
    edit.ToggleMacroRecording();
    // Switching the recording off adds no step of its own.
    EXPECT_EQ(edit.macro.GetCount(), YSEdit::kMacroLimit);
}

TEST_F(SEditUndo, CommandsAreRecordedWithoutWhatTheyType) {
    Load("  ab");
    edit.GoTo(5, 1);
    edit.ToggleMacroRecording();
    edit.ExecuteCommand(YSEdit::kCmdNewLine, false);
    edit.ExecuteCommand(YSEdit::kCmdInsertTab, false);
    Type(&edit, "z");
    edit.ExecuteCommand(YSEdit::kCmdMacroRecord, false);
    EXPECT_FALSE(edit.macroFlags & YSEdit::kMacroRecording);
    // Enter, tab and "z" make three steps. The indent that Enter added is not recorded, nor is the
    // command that ended the recording.
    ASSERT_EQ(edit.macro.GetCount(), 3);
    EXPECT_EQ(Dump(edit), "  ab|1,3\n  <252:41>z|3,0\n");
    edit.PlayMacro();
    // Played at the end of the text, the steps add one more row like the second. Enter makes its
    // indent again while playing; a recorded indent would appear here as two extra spaces.
    EXPECT_EQ(Dump(edit), "  ab|1,3\n  <252:41>z|1,3\n  <252:41>z|3,0\n");
}

class SEditMacro : public ControlsTest {};

TEST_F(SEditMacro, AShiftMoveALetterAndAPastePlayBack) {
    auto* edit = Keep(new YSEdit);
    edit->SetMode(YSEdit::kModeMultiLine);
    ASSERT_TRUE(edit->YWin0::Create({10, 10, 309, 200}, dlg_, 140));
    edit->InsertString(UndoText("abcdef"));
    edit->GoTo(1, 1);
    ASSERT_TRUE(YClipboard_CopyText(edit, UndoText("PQ")));
    // Drops the commands sent so far, so that the list examined at the end begins with the
    // recording.
    TakeCommands();

    EXPECT_EQ(edit->ExecuteCommand(YSEdit::kCmdMacroRecord, false), YSEdit::kRepaintStatus);
    EXPECT_TRUE(edit->StatusFacts().recording);
    // With shift the move selects "a", which the "x" then replaces; the paste adds "PQ" behind it.
    edit->ExecuteCommand(YSEdit::kCmdRight, true);
    edit->InsertChar('x', kCharsetBasic);
    edit->ExecuteCommand(YSEdit::kCmdPaste, false);
    edit->ExecuteCommand(YSEdit::kCmdMacroRecord, false);
    EXPECT_EQ(Dump(*edit), "xPQbcdef|3,0\n");
    ASSERT_EQ(edit->macro.GetCount(), 3);

    EXPECT_EQ(edit->ExecuteCommand(YSEdit::kCmdMacroPlay, false), YSEdit::kRepaintScrolled);
    // Playback starts at the caret, behind the first "PQ": it selects "b" and replaces it with
    // "xPQ". The next run does the same to "c".
    EXPECT_EQ(Dump(*edit), "xPQxPQcdef|3,0\n");
    edit->PlayMacro();
    EXPECT_EQ(Dump(*edit), "xPQxPQxPQdef|3,0\n");
    std::vector<std::string> macroCodes;
    for (const std::string& command : TakeCommands())
        if (command == Cmd(140, YSEdit::kCodeMacroStarted) ||
            command == Cmd(140, YSEdit::kCodeMacroStopped))
            macroCodes.push_back(command);
    // One start and three stops: the end of the recording and the end of each of the two playbacks
    // send the same code, and playing sends no start code.
    EXPECT_EQ(macroCodes, (std::vector<std::string>{Cmd(140, YSEdit::kCodeMacroStarted),
                                                    Cmd(140, YSEdit::kCodeMacroStopped),
                                                    Cmd(140, YSEdit::kCodeMacroStopped),
                                                    Cmd(140, YSEdit::kCodeMacroStopped)}));
    // Each played step is its own group.
    edit->Undo();
    // The shifted move alters no text and leaves no group, so two undos cover the last run: one
    // for the paste, one for the "x" typed over "c".
    edit->Undo();
    EXPECT_EQ(Dump(*edit), "xPQxPQcdef|3,0\n");
}

} // namespace
