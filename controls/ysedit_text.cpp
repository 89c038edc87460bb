// The whole text at once: replacing and clearing it, the caption slots, a
// text put in place of the selection, and loading rows in bulk.
#include "controls/ysedit.h"

namespace {

constexpr int kRepaintAll = 0x100;

} // namespace

// With replace false the text argument is ignored and the stored text stays; just the modified
// flags, the selection, the wrapping and the view are reset. EndLoad relies on this after filling
// the rows itself.
int YSEdit::SetText(const YStr& text, bool replace) {
    stateFlags &= ~(kStateModified | kStateModifiedSinceFocus);
    if (replace) {
        if (IsMultiLine()) {
            YSEditLineList::Reset(&lines, &cursor);
            // Assigning through the base type replaces the characters and leaves the row's own
            // fields, such as its kind and marks, as they are.
            if (YSEditLineData* row = lines.RowAt(1)) static_cast<YStr&>(*row) = text;
        } else {
            Text().caption = text;
        }
        if (InClickReportState() && IsMultiLine()) SetDisplayText(text);
    }
    ResetView();
    if (IsMultiLine()) {
        // Zero makes the next RefreshIfScrolled wrap again even when the top row has not changed.
        wrappedTopRow = 0;
        lines.ClearMarks();
        Reflow(true, false, false);
        SyncCurrentLine(true);
        lines.Renumber();
    }
    SuspendCaret();
    ClearSelection();
    UpdateView(kRepaintAll, true);
    LayoutScrollBars();
    return kRepaintAll;
}

void YSEdit::SetDisplayText(const YStr& text) {
    // Positions count from 1, and 0 means not found. A delimiter at position 3 keeps the first two
    // characters; one at position 1 leaves an empty caption.
    const int at = displayDelimiter.code != 0 ? text.FindChar(displayDelimiter) : 0;
    if (at > 0)
        Text().caption = YStr(text.Left(at - 1));
    else
        Text().caption = text;
}

int YSEdit::ClearText(bool replace) {
    return SetText(YStr(), replace);
}

const YStr& YSEdit::GetCaption() {
    if (!IsMultiLine()) return Text().caption;
    // Gives the returned reference something lasting to refer to when there is no first row.
    static const YStr kNoText;
    const YSEditLineData* first = lines.RowAt(1);
    return first ? *first : kNoText;
}

void YSEdit::SetCaption(const YStr& text) {
    SetText(text, true);
}

int YSEdit::ReplaceSelection(const YStr& text) {
    SuspendCaret();
    // In this mode the caret goes to the end and the selection is dropped first, so the text is
    // appended instead of replacing anything.
    if (Mode() == kModeReadOnlyText) {
        MoveTextEnd();
        ClearSelection();
    }
    const int bits = InsertString(text) | kRepaintCaretRow;
    UpdateView(bits, true);
    return bits;
}

void YSEdit::BeginLoad() {
    if (!IsMultiLine()) return;
    HideCaret();
    // UpdateView returns at once while this flag is off, so rows can be appended without a repaint
    // for each. EndLoad must follow to turn it on again.
    modeWord &= ~kModeViewUpdates;
    lines.RemoveAll();
    lines.Renumber();
    cursor.Attach(&lines);
    cursorRow = 0;
}

YSEditLineData* YSEdit::AppendLine(const YStr& text, int endType) {
    if (!IsMultiLine()) {
        // A single-line edit has no rows, so each call overwrites the caption and the last one
        // wins.
        Text().caption = text;
        return nullptr;
    }
    SetModifiedMarks();
    YSEditLineData* row = lines.Append();
    if (!row) return nullptr;
    static_cast<YStr&>(*row) = text;
    row->SetKind(endType > 0 ? YSEditLineData::kKindLineEnd : YSEditLineData::kKindLast);
    row->SetEndType(endType > 0 ? endType : YSEditLineData::kEndNone);
    return row;
}

void YSEdit::EndLoad() {
    if (!IsMultiLine()) return;
    // A load without rows still leaves the one empty row every text has.
    if (lines.GetCount() == 0) lines.Append();
    // Must come before SetText and UpdateView below, which would otherwise leave the view
    // unpainted.
    modeWord |= kModeViewUpdates;
    SetText(YStr(), false);
    SetModifiedMarks();
    SuspendCaret();
    UpdateView(MoveTextStart(), true);
}
