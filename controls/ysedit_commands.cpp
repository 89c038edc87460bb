// The editor's numbered commands and the jump to a position.
#include "controls/ysedit.h"

#include <algorithm>

int YSEdit::ExecuteCommand(int command, bool shift) {
    // Starting, stopping and playing a macro are handled before the recording below, so they do
    // not become steps of the macro.
    if (command == kCmdMacroRecord) return ToggleMacroRecording();
    if (command == kCmdMacroPlay) return PlayMacro();
    // The command is the macro step: what it types is not recorded again.
    RecordMacroStep(command, shift);
    const YSEditFlagPause macroSteps(&macroFlags, kMacroRecording);
    ExtendSelection();
    // The first shifted command opens a selection at the caret before the command moves it; later
    // ones extend the same selection.
    if (shift && !(editFlags & kEditSelection)) {
        if (SelectionKind() == 0) SetSelectionKind(YSEditSelection::kKindStream);
        ExtendSelection();
        editFlags |= kEditSelection;
    }
    switch (command) {
    case kCmdSelectAll:
        return SelectAll();
    case kCmdSelectWord:
        return SelectWord();
    case kCmdBeginSelection:
        BeginSelection();
        return 0;
    case kCmdClearSelection:
        return ClearSelection();
    default:
        break;
    }
    const int bits = RunCommand(command);
    // Without shift the selection is dropped after the command has run, because copying, cutting
    // and deleting still need it.
    return shift ? bits : bits | ClearSelection();
}

int YSEdit::RunCommand(int command) {
    const bool readOnly = (editFlags & kEditReadOnly) != 0;
    switch (command) {
    case kCmdNewLine:
        if (!IsMultiLine()) {
            // A single-line edit has no rows to break, so Enter changes no text and just leaves a
            // notification pending.
            pendingNotify = kCodeEnter;
            return 0;
        }
        if (readOnly) return 0;
        // In console input the break goes to the end of the text, wherever the caret stood in it.
        if (Mode() == kModeConsoleInput) MoveTextEnd();
        // Code 0 makes InsertLineBreak() use the line end type kept in stateFlags.
        return InsertLineBreak(YChar{0, kCharsetBasic}, false);
    case kCmdDeleteForward:
        return readOnly ? 0 : DeleteForward();
    case kCmdRowStart:
        return MoveLineStart();
    case kCmdRowEnd:
        return MoveLineEnd();
    case kCmdLeft:
        return MoveLeft();
    case kCmdRight:
        return MoveRight();
    case kCmdUp:
        return MoveUp();
    case kCmdDown:
        return MoveDown();
    case kCmdPageUp:
        return PageUp();
    case kCmdPageDown:
        return PageDown();
    case kCmdCut:
        return readOnly ? 0 : Cut();
    case kCmdCopy:
        return Copy();
    case kCmdPaste:
        return readOnly ? 0 : Paste();
    case kCmdUndo:
        return Undo();
    case kCmdRedo:
        return Redo();
    case kCmdInsertMode:
        if (readOnly) return 0;
        editFlags ^= kEditInsert;
        return 0x80;
    case kCmdBackspace:
        return readOnly ? 0 : Backspace();
    case kCmdTextStart:
        return MoveTextStart();
    case kCmdTextEnd:
        return MoveTextEnd();
    case kCmdWordLeft:
        return MoveWordLeft();
    case kCmdWordRight:
        return MoveWordRight();
    case kCmdInsertTab:
        return readOnly ? 0 : InsertText(')', kCharsetControl, YStr());
    case kCmdClear:
        return readOnly ? 0 : ClearText(true);
    case kCmdDeleteRowText:
        return DeleteCurrentLine();
    case kCmdLogicalLineStart:
        return MoveLogicalLineStart();
    case kCmdLogicalLineEnd:
        return MoveLogicalLineEnd();
    default:
        // 29 and 30 are free.
        return 0;
    }
}

// Unlike SetCaretPosition(), this takes a row of the list, not a logical line. A single-line edit
// ignores the row.
int YSEdit::GoTo(int column, int row) {
    if (IsMultiLine()) {
        if (column < 1 || row < 1) return 0;
        const int rows = lines.GetCount();
        row = std::min(row, rows);
        // The view stays put if the row is already visible; otherwise the row lands near the
        // middle. With 10 visible rows, row 50 gives topRow 50 - 5 + 1 = 46 and caretRow 5.
        if (rows <= visibleRows)
            topRow = 1;
        else if (row < topRow || row > topRow + visibleRows - 1)
            topRow = std::max(1, std::min(row, row - visibleRows / 2 + 1));
        caretRow = row - topRow + 1;
        RefreshIfScrolled(true);
        SyncCurrentLine(false);
    }
    // The column is limited after the cursor has reached its row, since the limit depends on that
    // row's length.
    caretColumn = column;
    ClampCaretToLine(true);
    goalX = caretX;
    PlaceCaret();
    return 0x100 | ExtendSelection();
}
