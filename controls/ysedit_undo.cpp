// Edit records for undo: recording the steps of the text changes in groups,
// and replaying them backward and forward.
#include "controls/ysedit.h"

#include "foundation/ystrpos.h"

namespace {

bool IsLineEndChar(YChar c) {
    if (c.charset == kCharsetControl) return c.code == '@' || c.code == '-' || c.code == '*';
    return c.charset == kCharsetBasic && (c.code == 0x0D || c.code == 0x0A);
}

bool IsCarriageReturn(YChar c) {
    return c == YChar{0x0D, kCharsetBasic} || c == YChar{'-', kCharsetControl};
}

// Whether normalizing changes the text: it holds hidden codes, a CR before a
// line break, or a line end in a single-line edit.
bool ChangesWhenNormalized(const YStr& text, bool multiLine) {
    const std::uint8_t* d = text.Data();
    // Looks at the raw bytes for a marker followed by the hidden charset. The bound on i + 1 keeps
    // the second read inside the text, and a null data pointer skips the scan.
    for (int i = 0; d && i + 1 < text.Length(); ++i)
        if (d[i] == kMarkerByte && d[i + 1] == kCharsetHidden) return true;
    bool changes = false;
    bool afterCR = false;
    // The walk stops at the first character that would change, so the flag keeps that hit instead
    // of being overwritten by the next character.
    YStr_ForEachChar(text, -1, [&](YChar c) {
        changes = (!multiLine && IsLineEndChar(c)) || (afterCR && YChar_IsLineBreak(c));
        afterCR = IsCarriageReturn(c);
        return !changes;
    });
    return changes;
}

// The text as the edit holds it once inserted: a CR LF pair becomes the one
// CR LF control character, so that every line end of the step is one row
// break; a single-line edit drops line ends.
void NormalizeLineEnds(const YStr& text, bool multiLine, YStr* out) {
    // Text that is already in its final form is copied whole, which spares the walk by character.
    if (!ChangesWhenNormalized(text, multiLine)) {
        *out = text;
        return;
    }
    out->Clear();
    YStrPos pos;
    pos.AttachConst(text);
    for (pos.ToFirst(); !pos.AtEnd(); pos.Next()) {
        YChar c = pos.Get();
        if (IsLineEndChar(c)) {
            if (!multiLine) continue;
            // The second half of the pair is skipped here and the loop then steps on as usual. An
            // "a", CR, LF, "b" comes out as three characters, with the single CR LF control
            // character in the middle. A lone CR is kept as it is.
            if (IsCarriageReturn(c) && YChar_IsLineBreak(pos.PeekNext())) {
                pos.Next();
                c = YChar{'@', kCharsetControl};
            }
        }
        YSEditLine_AddChar(out, c);
    }
}

} // namespace

void YSEdit::ToLinePosition(int* column, int* row) const {
    if (!IsMultiLine()) return;
    int line = 1;
    int offset = 0;
    YListNode* node = lines.GetHead();
    for (int n = 1; node && n < *row; ++n, node = node->next) {
        const auto* data = static_cast<const YSEditLineData*>(node->item);
        if (data->Kind() == YSEditLineData::kKindWrapped) {
            offset += data->Count();
        } else {
            ++line;
            offset = 0;
        }
    }
    *column += offset;
    *row = line;
}

// The inverse of ToLinePosition, for the wrapping in force now. The first loop finds the line's
// first row, the second moves along its wrapped rows.
void YSEdit::ToRowPosition(int* column, int* row) const {
    if (!IsMultiLine()) return;
    int line = 1;
    int n = 1;
    YListNode* node = lines.GetHead();
    // Requiring a next node keeps a line number beyond the text on the last row.
    for (; node && node->next && line < *row; ++n, node = node->next) {
        if (static_cast<const YSEditLineData*>(node->item)->Kind() != YSEditLineData::kKindWrapped)
            ++line;
    }
    for (; node && node->next; ++n, node = node->next) {
        const auto* data = static_cast<const YSEditLineData*>(node->item);
        // With 10 characters in a wrapped row, column 10 stays on it, while column 11 becomes
        // column 1 of the next row.
        if (data->Kind() != YSEditLineData::kKindWrapped || *column <= data->Count()) break;
        *column -= data->Count();
    }
    *row = n;
}

// The stored line position is converted at the moment of the replay, because earlier replays and
// new wrapping move the rows.
void YSEdit::GoToStep(const YVarItem_YSEdit& record) {
    int column = record.column;
    int row = record.row;
    ToRowPosition(&column, &row);
    GoTo(column, row);
}

bool YSEdit::RecordCharEditAt(int operation, std::uint32_t code, YCharset charset, int column,
                              int row) {
    if (!(historyFlags & kHistoryRecording)) return false;
    // The conversion reads the rows as they are at this call, so column and row must be valid for
    // the text in its present state.
    ToLinePosition(&column, &row);
    YSEditStep step;
    YVarItem_YSEdit::SetChar(&step, operation, code, charset, column, row);
    return PushEditRecord(step, history);
}

bool YSEdit::RecordCharEdit(int operation, std::uint32_t code, YCharset charset) {
    // The caret row counts from the top of the view: top row 11 and caret row 3 mean row 13.
    return RecordCharEditAt(operation, code, charset, caretColumn, topRow + caretRow - 1);
}

bool YSEdit::RecordTextEditAt(int operation, const YStr& text, int column, int row) {
    if (!(historyFlags & kHistoryRecording) || text.Count() == 0) return false;
    ToLinePosition(&column, &row);
    YStr normal;
    // The stored text must match what the edit holds, because DeleteStepSpan later counts one row
    // break for each line end in it. In a single-line edit a text of line ends alone shrinks to
    // nothing and is not recorded.
    NormalizeLineEnds(text, IsMultiLine(), &normal);
    if (normal.Count() == 0) return false;
    YSEditStep step;
    if (!YVarItem_YSEdit::SetText(&step, operation, normal, column, row)) return false;
    return PushEditRecord(step, history);
}

bool YSEdit::RecordTextEdit(int operation, const YStr& text) {
    return RecordTextEditAt(operation, text, caretColumn, topRow + caretRow - 1);
}

// Makes the record and hands it to the list, which owns it once Push succeeds; after a failed Push
// it is deleted here.
bool YSEdit::PushEditRecord(const YSEditStep& step, YLList<YVarItem*>& list) {
    // Macro steps stand alone, so a trim beyond the limit drops only the oldest.
    const bool chained = &list == &history && groupDepth > 0;
    YVarItem_YSEdit* record = YVarItem_YSEdit::Make(step, chained);
    if (!record) return false;
    if (list.Push(record)) return true;
    delete record;
    return false;
}

// Starts a group of records that undo and redo as one. Records made while a group is open are
// chained, and closing the outermost group unchains the newest. A group of A, B and C thus ends as
// chained, chained, unchained. Undo goes back from C as long as the record before is chained, and
// Redo goes on from A until it has replayed the unchained C.
bool YSEdit::OpenEditGroup() {
    if (!(historyFlags & kHistoryRecording)) return false;
    ++groupDepth;
    return true;
}

void YSEdit::EndEditGroup() {
    // Mirrors the test in OpenEditGroup, so recording must be in the same state at both calls for
    // the depth to balance.
    if (historyFlags & kHistoryRecording) CloseEditGroup();
}

void YSEdit::CloseEditGroup() {
    if (groupDepth <= 0) return;
    // An inner group ends without effect; its records stay part of the outer one.
    if (--groupDepth > 0) return;
    if (YVarItem* newest = history.GetAt(history.GetCount())) newest->SetChained(false);
}

bool YSEdit::CanUndo() const {
    return history.CanUndo();
}

bool YSEdit::CanRedo() const {
    return history.CanRedo();
}

// Deletes the text of a record by walking its characters over the present rows to find where it
// ends, then selecting that range. Four characters from column 9 of a wrapped row of 10 end at
// column 3 of the next row: two fill the first row and two stand on the second.
void YSEdit::DeleteStepSpan(const YVarItem_YSEdit& record) {
    int column = record.column;
    int row = record.row;
    ToRowPosition(&column, &row);
    int endColumn = column;
    int endRow = row;
    // The rows are walked along with the characters, one step a row.
    YListNode* node = IsMultiLine() ? lines.GetNode(row) : nullptr;
    YStrPos pos;
    pos.AttachConst(*record.text);
    for (pos.ToFirst(); !pos.AtEnd(); pos.Next()) {
        // A wrapped row goes on at the start of the next one.
        for (; node; node = node->next) {
            const auto* data = static_cast<const YSEditLineData*>(node->item);
            // The test runs before a character is counted, so a text that exactly fills a wrapped
            // row ends just past that row and not on the next one.
            if (data->Kind() != YSEditLineData::kKindWrapped || endColumn <= data->Count()) break;
            ++endRow;
            endColumn = 1;
        }
        if (IsMultiLine() && IsLineEndChar(pos.Get())) {
            ++endRow;
            endColumn = 1;
            if (node) node = node->next;
        } else {
            ++endColumn;
        }
    }
    // This comes first because it also resets the selection kind, which is set again below. The
    // ends are then written directly, and the flag makes them a selection for DeleteForward to
    // remove.
    ClearSelection();
    GoTo(column, row);
    SetSelectionKind(YSEditSelection::kKindStream);
    selAnchor[0] = column;
    selAnchor[1] = row;
    selEnd[0] = endColumn;
    selEnd[1] = endRow;
    editFlags |= kEditSelection;
    DeleteForward();
}

// Applies the opposite of a recorded step: what was inserted or broken is deleted, and what was
// deleted is put back at its position.
void YSEdit::ReplayBackward(const YVarItem_YSEdit& record) {
    switch (record.operation) {
    case YVarItem_YSEdit::kInserted:
        if (record.IsText()) {
            DeleteStepSpan(record);
            return;
        }
        GoToStep(record);
        DeleteForward();
        return;
    case YVarItem_YSEdit::kDeleted:
        GoToStep(record);
        if (record.IsText())
            InsertString(*record.text);
        else if (record.charset == kCharsetControl && IsLineEndChar(record.Char()))
            InsertLineBreak(record.Char(), false);
        else
            InsertChar(record.code, record.charset);
        return;
    case YVarItem_YSEdit::kLineBreak:
        GoToStep(record);
        DeleteForward();
        return;
    default:
        return;
    }
}

void YSEdit::ReplayForward(const YVarItem_YSEdit& record) {
    switch (record.operation) {
    case YVarItem_YSEdit::kInserted:
        GoToStep(record);
        if (record.IsText())
            InsertString(*record.text);
        else
            InsertChar(record.code, record.charset);
        return;
    case YVarItem_YSEdit::kDeleted:
        if (record.IsText()) {
            DeleteStepSpan(record);
            return;
        }
        // A selection still standing would be deleted in place of the single recorded character,
        // as DeleteStepSpan shows.
        ClearSelection();
        GoToStep(record);
        DeleteForward();
        return;
    case YVarItem_YSEdit::kLineBreak:
        GoToStep(record);
        InsertLineBreak(YChar{0, kCharsetBasic}, false);
        return;
    default:
        return;
    }
}

// Replays the records of one group from the newest back. The result is 0 when there is nothing to
// undo; otherwise the caller gets repaint bits, since view updates are paused during the replay.
int YSEdit::Undo() {
    if (!CanUndo()) return 0;
    ClearSelection();
    // Replays insert as recorded: no auto-indent (it has its own steps), no
    // overwriting, and nothing reaches the history or the macro.
    const YSEditFlagPause views(&modeWord, kModeViewUpdates);
    const YSEditFlagPause records(&historyFlags, kHistoryRecording);
    const YSEditFlagPause macroSteps(&macroFlags, kMacroRecording);
    const YSEditFlagPause indent(&viewFlags, kViewAutoIndent);
    const std::uint16_t insert = editFlags & kEditInsert;
    editFlags |= kEditInsert;
    // The current record is undone first, then the cursor moves back, and the record it now stands
    // on decides whether the group goes on. A record of another type is stepped over without a
    // replay.
    while (const YVarItem* item = history.Current()) {
        if (item->TypeId() == kVarItemSEdit)
            ReplayBackward(*static_cast<const YVarItem_YSEdit*>(item));
        if (history.cursor > 0) --history.cursor;
        const YVarItem* previous = history.Current();
        if (!previous || !previous->IsChained()) break;
    }
    // Just the insert bit is put back, so other flags that the replay changed keep their new
    // values.
    editFlags = static_cast<std::uint16_t>((editFlags & ~kEditInsert) | insert);
    return kRepaintScrolled;
}

int YSEdit::Redo() {
    if (!CanRedo()) return 0;
    ClearSelection();
    const YSEditFlagPause records(&historyFlags, kHistoryRecording);
    const YSEditFlagPause views(&modeWord, kModeViewUpdates);
    const YSEditFlagPause macroSteps(&macroFlags, kMacroRecording);
    const YSEditFlagPause indent(&viewFlags, kViewAutoIndent);
    const std::uint16_t insert = editFlags & kEditInsert;
    editFlags |= kEditInsert;
    while (history.CanRedo()) {
        // The cursor stands on the last applied record, so it moves before the replay, the reverse
        // of the order in Undo.
        ++history.cursor;
        const YVarItem* item = history.Current();
        if (!item) break;
        if (item->TypeId() == kVarItemSEdit)
            ReplayForward(*static_cast<const YVarItem_YSEdit*>(item));
        // The unchained record is the last of its group, so the test comes after it has been
        // replayed.
        if (!item->IsChained()) break;
    }
    editFlags = static_cast<std::uint16_t>((editFlags & ~kEditInsert) | insert);
    return kRepaintScrolled;
}
