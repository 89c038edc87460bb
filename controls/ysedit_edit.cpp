// Text changes at the caret: typed characters and texts, line breaks,
// deletion forward and of the selection, and the clipboard.
#include "controls/ysedit.h"

#include "foundation/ystrpos.h"
#include "window/yclipboard.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kRepaintAll = 0x100;

bool IsRawLineFeed(YChar c) {
    return c.code == 0x0A && c.charset == kCharsetBasic;
}

bool IsRawCarriageReturn(YChar c) {
    return c.code == 0x0D && c.charset == kCharsetBasic;
}

bool EndsPiece(YChar c) {
    // These three control codes and the raw line feed and carriage return split a text in
    // InsertString(); they are not put into a row as characters.
    if (c.charset == kCharsetControl) return c.code == '@' || c.code == '-' || c.code == '*';
    return IsRawLineFeed(c) || IsRawCarriageReturn(c);
}

bool IsCarriageReturn(YChar c) {
    return IsRawCarriageReturn(c) || c == YChar{'-', kCharsetControl};
}

// Deletes n characters of the text from a 1-based column.
void DeleteAt(YStr* text, int column, int n) {
    if (n <= 0 || column > text->Count()) return;
    YStrPos pos;
    pos.SetString(*text);
    if (pos.MoveTo(column) == 0) return;
    pos.Delete(n);
}

// Characters that may be typed at the column without the row passing the
// limit (0: none); an overwrite may also cover the rest of the row.
int TypingRoom(const YStr& row, int column, bool overwrite, int limit) {
    // With a limit of 10, a row of 8 characters and the caret at column 7, inserting has room for
    // 2. Overwriting has room for 4, since it may also cover columns 7 and 8.
    if (limit <= 0) return std::numeric_limits<int>::max();
    const int spare = std::max(0, limit - row.Count());
    return spare + (overwrite ? std::max(0, row.Count() - column + 1) : 0);
}

// The edit group of one text change: the outermost change closes it.
class EditGroup {
public:
    // OpenEditGroup() tells whether this object opened the group. A nested change gets false and
    // leaves the closing to the outer one.
    explicit EditGroup(YSEdit* edit) : edit_(edit), open_(edit->OpenEditGroup()) {}
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;
    ~EditGroup() {
        if (open_) edit_->CloseEditGroup();
    }

private:
    YSEdit* edit_;
    bool open_;
};

} // namespace

YStr* YSEdit::CaretText() {
    if (!IsMultiLine()) return &Text().caption;
    // The row itself is the text, since YSEditLineData is a YStr. The result is null when the
    // cursor has no item, and the pointer must be fetched again after rows were deleted.
    return static_cast<YSEditLineData*>(cursor.GetItem());
}

bool YSEdit::HasSelectedText() const {
    int range[4];
    // The flag alone is not enough: there must also be a range to work on.
    return (editFlags & kEditSelection) && GetSelectionRange(range);
}

void YSEdit::SetModifiedMarks() {
    stateFlags |= kStateModified | kStateModifiedSinceFocus;
}

int YSEdit::InsertText(std::uint32_t code, YCharset charset, const YStr& text) {
    // Code 0 in the basic charset means that the text parameter is to be inserted; any other pair
    // is a single character and leaves the text to the filter and the hook.
    const bool isText = code == 0 && charset == kCharsetBasic;
    if (isText && text.Count() == 0) return 0;
    if (!(viewFlags & kViewInputAccepted)) return 0;
    YStr* target = CaretText();
    if (!target) return 0;
    const bool overwrite = !(editFlags & kEditInsert);
    const bool replaces = HasSelectedText() && (editFlags & kEditReplaceSelection);
    // A full row stops the input before anything is changed. When a selection is to be replaced
    // the check waits, because the deletion may make room.
    if (!replaces && TypingRoom(*target, caretColumn, overwrite, maxLength) == 0) return 0;
    YChar c{code, charset};
    lastChar = c;
    SetModifiedMarks();
    const EditGroup group(this);
    bool reject = false;
    // The filter may change the character or refuse it, so it runs before the selection is
    // deleted.
    FilterChar(&c, text, &reject);
    if (reject) return 0;
    int bits = 0;
    if (replaces) {
        bits |= DeleteForward() | kRepaintCaretRow;
        // Deleting the selection can remove and join rows, so the earlier pointer may no longer be
        // the caret's row.
        target = CaretText();
        if (!target) return bits;
    }
    // Overwriting does not cover a raw line feed or the place after the last character; there the
    // input is inserted.
    const bool overCharacter =
        caretColumn <= target->Count() && !IsRawLineFeed(target->CharAt(caretColumn));
    const int room = TypingRoom(*target, caretColumn, overwrite && overCharacter, maxLength);
    if (room == 0) return bits;
    YStrPos pos;
    pos.SetString(*target);
    if (isText) {
        YStr piece(text);
        // A text too long for the row is cut to the room left, not refused.
        if (piece.Count() > room) piece.AssignSub(text.Left(room));
        if (overwrite && overCharacter) {
            // The covered text is read before it is deleted. Both records are made while
            // caretColumn still marks the start of the change, so it moves on last.
            RecordTextEdit(YVarItem_YSEdit::kDeleted,
                           YStr(target->Mid(caretColumn, piece.Count())));
            DeleteAt(target, caretColumn, piece.Count());
        }
        if (pos.MoveTo(caretColumn) == 0) pos.SetEnd(true);
        pos.Insert(piece);
        RecordTextEdit(YVarItem_YSEdit::kInserted, piece);
        RecordMacroText(piece);
        caretColumn += piece.Count();
    } else {
        if (overwrite && overCharacter) {
            const YChar covered = target->CharAt(caretColumn);
            RecordCharEdit(YVarItem_YSEdit::kDeleted, covered.code, covered.charset);
            DeleteAt(target, caretColumn, 1);
        }
        pos.InsertCharAt(caretColumn, c.code, c.charset);
        RecordMacroChar(c.code, c.charset);
        RecordCharEdit(YVarItem_YSEdit::kInserted, c.code, c.charset);
        ++caretColumn;
    }
    ClearSelection();
    bool hookStop = false;
    YKeyEvent event;
    event.character = c;
    OnCharHook(event, text, &hookStop);
    // While InsertString() defers the measuring, just the text and column are noted here.
    // Otherwise every piece would measure its whole row again.
    ClampCaretColumn(target, !deferredX_.on);
    if (deferredX_.on) deferredX_ = {true, target, caretColumn};
    bits |= ReflowCaretRow(true);
    goalX = caretX;
    pendingNotify = kCodeChanged;
    return bits | kRepaintCaretRow;
}

int YSEdit::InsertChar(std::uint32_t code, YCharset charset) {
    return InsertText(code, charset, YStr());
}

int YSEdit::TypeChar(std::uint32_t code, YCharset charset) {
    return InsertText(code, charset, YStr());
}

int YSEdit::InsertString(const YStr& text) {
    if (text.Count() == 0) return 0;
    const EditGroup group(this);
    int bits = 0;
    // The selection goes first, recorded, so the text's step stands where it lands.
    if (HasSelectedText() && (editFlags & kEditReplaceSelection)) bits |= DeleteForward();
    RecordTextEdit(YVarItem_YSEdit::kInserted, text);
    RecordMacroText(text);
    SetModifiedMarks();
    // The pieces are one step, recorded above; they insert, never overwrite.
    const YSEditFlagPause records(&historyFlags, kHistoryRecording);
    const YSEditFlagPause macroSteps(&macroFlags, kMacroRecording);
    const std::uint16_t insertMode = editFlags & kEditInsert;
    editFlags |= kEditInsert;
    // Kept and put back at the end, so a call made inside another one does not end the outer
    // deferral.
    const DeferredCaretX outerX = deferredX_;
    // The measuring is put off only when rows do not wrap.
    deferredX_ = {!WrapsRows(), nullptr, 1};
    int lineEnds = 0;
    YStr piece;
    piece.Reserve(512, false);
    YStrPos pos;
    pos.AttachConst(text);
    for (pos.ToFirst(); !pos.AtEnd(); pos.Next()) {
        YChar c = pos.Get();
        if (!EndsPiece(c)) {
            YSEditLine_AddChar(&piece, c);
            continue;
        }
        // An empty piece returns at once from InsertText(), so line ends in a row need no check
        // here.
        bits |= InsertText(0, kCharsetBasic, piece);
        piece.Clear();
        // A single-line edit drops the line ends and joins the pieces: "ab", a line feed and "cd"
        // become "abcd".
        if (!IsMultiLine()) continue;
        // A carriage return followed by another line break character is one line end, not two, so
        // the second is skipped.
        if (IsCarriageReturn(c) && YChar_IsLineBreak(pos.PeekNext())) {
            pos.Next();
            c = YChar{'@', kCharsetControl};
        }
        bits |= InsertLineBreak(c, true);
        ++lineEnds;
    }
    bits |= InsertText(0, kCharsetBasic, piece);
    if (deferredX_.text) {
        caretX = ColumnToPixel(deferredX_.text, deferredX_.column);
        goalX = caretX;
    }
    deferredX_ = outerX;
    if (IsMultiLine()) {
        // The breaks above were made as a batch and left the rows unnumbered; numbering once here
        // avoids a pass for each line.
        lines.Renumber();
        if (lineEnds > 1) bits |= kRepaintAll;
    }
    // Just the insert bit is put back, since other flags, such as the one for the selection, may
    // have changed meanwhile.
    editFlags = static_cast<std::uint16_t>((editFlags & ~kEditInsert) | insertMode);
    pendingNotify = kCodeChanged;
    return bits;
}

// With batch set, the clearing of the selection, the measuring, numbering, reflow and indenting
// are left out, as InsertString() does what it needs of them for the text as a whole.
int YSEdit::InsertLineBreak(YChar end, bool batch) {
    if (!IsMultiLine()) return 0;
    const EditGroup group(this);
    SetModifiedMarks();
    int bits = kRepaintAll;
    if (HasSelectedText() && (editFlags & kEditReplaceSelection)) bits |= DeleteForward();
    auto* row = static_cast<YSEditLineData*>(cursor.GetItem());
    if (!row) return bits;
    // An end code of 0 takes the type from the top four bits of stateFlags.
    const int type = end.code != 0 ? YSEditLineData::LineEndType(end) : (stateFlags >> 12) & 0xF;
    // Saved before the row gets its new end, because the part split off inherits the old one.
    const int oldKind = row->Kind();
    const int oldType = row->EndType();
    row->SetKind(YSEditLineData::kKindLineEnd);
    row->SetEndType(type);
    RecordCharEdit(YVarItem_YSEdit::kLineBreak, (stateFlags >> 12) & 0xF, 0);
    YSEditLineData* next = lines.InsertAfterCursor(&cursor);
    if (!next) return bits;
    if (caretColumn <= row->Count()) {
        // The tail is copied before it is deleted: "abcdef" broken at column 4 leaves "abc" here
        // and puts "def" in the new row.
        next->AssignSub(row->MidToEnd(caretColumn));
        DeleteAt(row, caretColumn, row->Count() - caretColumn + 1);
    }
    ++caretRow;
    caretColumn = 1;
    // On the last full row the view moves down by one and the caret keeps its place on screen.
    if (caretRow > fullRows) {
        ++topRow;
        caretRow = fullRows;
    }
    cursorRow = topRow + caretRow - 1;
    // A new row with others after it ends as the split row did; a new last row keeps the kind it
    // was created with.
    if (cursorRow < lines.GetCount()) {
        next->SetKind(oldKind);
        next->SetEndType(oldType);
    }
    if (batch) {
        ClampCaretToLine(false);
    } else {
        ClearSelection();
        ClampCaretToLine(true);
        goalX = caretX;
    }
    // Must be set before AutoIndent(), which takes its blanks from the row before inputRow.
    inputRow = cursorRow;
    if (!batch) {
        lines.Renumber();
        bits |= ReflowCaretRow(true) | AutoIndent();
    }
    pendingNotify = kCodeEnter;
    return bits;
}

int YSEdit::AutoIndent() {
    if (!(viewFlags & kViewAutoIndent)) return 0;
    const YStr* previous = IsMultiLine() ? lines.RowAt(inputRow - 1) : &Text().caption;
    if (!previous) return 0;
    YStr blanks;
    YStrPos pos;
    pos.AttachConst(*previous);
    for (pos.ToFirst(); !pos.AtEnd(); pos.Next()) {
        const YChar c = pos.Get();
        if (c.charset != kCharsetBasic || (c.code != ' ' && c.code != '\t')) break;
        // Each leading blank or tab becomes one blank, so two tabs and a blank indent the new row
        // by three.
        blanks.AddChar(' ', kCharsetBasic);
    }
    return InsertText(0, kCharsetBasic, blanks);
}

int YSEdit::Backspace() {
    if (HasSelectedText()) return DeleteForward();
    // Nothing stands before the caret here, and a forward deletion would take the character after
    // it.
    if (AtTextStart()) return 0;
    return MoveLeft() | DeleteForward();
}

int YSEdit::DeleteCurrentLine() {
    SetModifiedMarks();
    int bits = ClearSelection() | MoveLineStart();
    SetSelectionKind(YSEditSelection::kKindStream);
    bits |= BeginSelection() | MoveLineEnd() | DeleteForward() | MoveLineStart();
    return bits | ClearSelection();
}

// Deletes the selection if there is one, joins the next row if the caret stands behind the row's
// text, and otherwise removes the character at the caret.
int YSEdit::DeleteForward() {
    const EditGroup group(this);
    int bits = 0;
    int range[4];
    YStr* text = CaretText();
    if (HasSelectedText()) {
        GetSelectionRange(range);
        YStr selected;
        // Recorded before the deletion, while the text can still be read, and at the start of the
        // range, because the caret may stand at its other end.
        if ((historyFlags & kHistoryRecording) && GetSelectedText(&selected))
            RecordTextEditAt(YVarItem_YSEdit::kDeleted, selected, range[0], range[1]);
        bits |= DeleteRange(range[0], range[1], range[2], range[3]);
    } else if (IsMultiLine() && text && caretColumn > text->Count()) {
        // The last row has no next one to join, so its end is neither recorded nor removed.
        if (topRow + caretRow - 1 < lines.GetCount()) {
            // A wrapped row has no line end: joining it changes no text.
            const auto* row = static_cast<const YSEditLineData*>(text);
            if (row->Kind() != YSEditLineData::kKindWrapped) {
                const YChar end = YSEditLineData::SetEndMarker(row->EndType());
                RecordCharEdit(YVarItem_YSEdit::kDeleted, end.code, end.charset);
            }
            bits |= JoinWithNextRow() | kRepaintCaretRow;
        }
    } else if (text && caretColumn <= text->Count()) {
        const YChar c = text->CharAt(caretColumn);
        RecordCharEdit(YVarItem_YSEdit::kDeleted, c.code, c.charset);
        DeleteAt(text, caretColumn, 1);
        bits |= kRepaintCaretRow;
    }
    ClampCaretToLine(true);
    bits |= ReflowCaretRow(true);
    SetModifiedMarks();
    pendingNotify = kCodeChanged;
    goalX = caretX;
    return bits;
}

int YSEdit::DeleteRange(int startColumn, int startRow, int endColumn, int endRow) {
    if (!(editFlags & kEditSelection)) return 0;
    int bits = 0;
    if (!IsMultiLine()) {
        // The end column is exclusive: from 3 to 6 three characters go.
        DeleteAt(&Text().caption, startColumn, endColumn - startColumn);
    } else {
        YSEditLineData* first = lines.RowAt(startRow);
        if (!first) return 0;
        if (startRow == endRow) {
            // Within one row the two columns may come in either order.
            const int from = std::min(startColumn, endColumn);
            DeleteAt(first, from, std::max(startColumn, endColumn) - from);
        } else {
            DeleteAt(first, startColumn, first->Count() - startColumn + 1);
            // For rows 2 to 5 this deletes the 2 rows from row 3 on. The node returned is then the
            // former row 5, which loses the characters before endColumn.
            YListNode* after = lines.DeleteRows(lines.GetNode(startRow + 1), endRow - startRow - 1);
            if (after && endRow > startRow)
                DeleteAt(static_cast<YSEditLineData*>(after->item), 1, endColumn - 1);
        }
        if (startRow < topRow) topRow = startRow;
        caretRow = startRow - topRow + 1;
        // The cursor may have stood on a deleted row, so its place is looked up anew. This has to
        // come before the join, which works on the cursor's row.
        cursorRow = 0;
        SyncCurrentLine(true);
        if (startRow != endRow) JoinWithNextRow();
        bits = kRepaintAll;
    }
    caretColumn = startColumn;
    ClampCaretToLine(true);
    ClearSelection();
    return bits;
}

int YSEdit::JoinWithNextRow() {
    if (!IsMultiLine()) return 0;
    auto* row = static_cast<YSEditLineData*>(cursor.GetItem());
    YListNode* node = cursor.GetNode();
    if (!row || !node || !node->next) return 0;
    const auto* next = static_cast<const YSEditLineData*>(node->next->item);
    row->AppendStr(*next);
    // The joined row now ends where the next one ended, so it takes over that row's kind and end
    // type. This must be read before the next row is deleted.
    row->SetKind(next->Kind());
    row->SetEndType(next->EndType());
    // Relies on cursorRow matching the cursor's node; otherwise a different row would be deleted
    // than the one just appended.
    lines.DeleteRow(cursorRow + 1);
    lines.Renumber();
    ClampCaretToLine(true);
    return kRepaintAll;
}

// A password field's text never leaves it: Copy and Cut do nothing there.
int YSEdit::Copy() {
    YStr text;
    if (IsPassword() || !HasSelectedText() || !GetSelectedText(&text)) return 0;
    YClipboard_CopyText(this, text);
    Notify(kCodeCopied);
    return 0;
}

int YSEdit::Cut() {
    // Checked here as well as in Copy(), or a password's selection would be deleted without having
    // been copied.
    if (IsPassword() || !HasSelectedText()) return 0;
    // The copy comes first, as the deletion takes the selection with it.
    Copy();
    SetModifiedMarks();
    const int bits = DeleteForward();
    pendingNotify = kCodeChanged;
    return bits;
}

int YSEdit::Paste() {
    SetModifiedMarks();
    YStr text;
    YClipboard_PasteTextACP(this, text);
    // The filter works on the whole text before InsertString() splits it into pieces and records
    // it.
    FilterPastedText(&text);
    // The Paste command is the macro step: a replay pastes again.
    const YSEditFlagPause macroSteps(&macroFlags, kMacroRecording);
    const int bits = InsertString(text);
    pendingNotify = kCodeChanged;
    return bits;
}
