// Caret moves by character, by row and by word, and the word selection of a
// double click.
#include "controls/ysedit.h"

#include <algorithm>

namespace {

// Both halves must match: a '-' that comes from a text charset is not a line end.
bool IsLineEnd(YChar c) {
    return c.charset == kCharsetControl && (c.code == '-' || c.code == '*' || c.code == '@');
}

} // namespace

// caretRow counts from 1 within the view, so the absolute row is topRow + caretRow - 1. Above the
// first view row the view scrolls and the caret stays: topRow 5, caretRow 1 (row 5) becomes topRow
// 4, caretRow 1 (row 4).
int YSEdit::MoveUp() {
    if (!IsMultiLine()) return 0;
    int bits = (stateFlags & kStateCaretRowLine) ? 0x100 : 0x80;
    if (--caretRow < 1) {
        topRow = std::max(1, topRow - 1);
        caretRow = 1;
        bits = 0x308;
        RefreshIfScrolled(true);
    }
    return bits | FollowGoalX();
}

int YSEdit::MoveDown() {
    if (!IsMultiLine()) return 0;
    int bits = (stateFlags & kStateCaretRowLine) ? 0x100 : 0x80;
    // The limit is the absolute row, so the caret stops at the last line even when the view has
    // room below it.
    if (topRow + caretRow - 1 < lines.GetCount()) ++caretRow;
    if (caretRow > visibleRows) {
        ++topRow;
        // The view has scrolled by one, so the caret goes back to the last visible row and is
        // still one absolute row further on.
        --caretRow;
        bits |= 0x304;
        RefreshIfScrolled(true);
    }
    return bits | FollowGoalX();
}

int YSEdit::MoveLeft() {
    int bits = 0x80;
    if (--caretColumn < 1) {
        caretColumn = 1;
        // Left of column 1 is the end of the row above. On the first row the caret stays at column
        // 1 and takes the ordinary path below.
        if (IsMultiLine() && topRow + caretRow - 1 > 1) return bits | MoveUp() | MoveLineEnd();
    }
    ClampCaretToLine(true);
    goalX = caretX;
    return bits | ExtendSelection();
}

int YSEdit::MoveRight() {
    int bits = 0x80;
    ++caretColumn;
    const auto* row =
        IsMultiLine() ? static_cast<const YSEditLineData*>(cursor.GetItem()) : nullptr;
    // In a row of 5 characters end is 6. A hard line end lets the caret rest at 6 and leaves the
    // row on the next step; a wrapped row is left on reaching 6. The last row has no row below, so
    // the clamp holds the caret there.
    if (row && topRow + caretRow - 1 < lines.GetCount()) {
        const int end = row->Count() + 1;
        if (caretColumn > end ||
            (caretColumn == end && row->Kind() == YSEditLineData::kKindWrapped))
            return bits | MoveLineStart() | MoveDown();
    }
    ClampCaretToLine(true);
    goalX = caretX;
    return bits | ExtendSelection();
}

bool YSEdit::AtTextStart() const {
    return caretColumn <= 1 && (!IsMultiLine() || topRow + caretRow - 1 <= 1);
}

bool YSEdit::AtTextEnd() const {
    const YStr* text = CurrentLineText();
    const bool lastRow = !IsMultiLine() || topRow + caretRow - 1 >= lines.GetCount();
    return lastRow && (!text || caretColumn > text->Count());
}

// Steps left over breaks and line ends, then over the word until it meets the break before it, and
// goes one step right onto the word's first character. At the start of the text there is no break
// to step back from.
int YSEdit::MoveWordStart() {
    int bits = 0;
    while (!AtTextStart()) {
        const YChar c = GetCharAtCaret();
        if (!IsLineEnd(c) && !YChar_IsWordBreak(c)) break;
        const int column = caretColumn;
        bits |= MoveLeft();
        // An unchanged column ends the loop, so a MoveLeft that gains nothing cannot spin it.
        if (caretColumn == column) break;
    }
    while (!AtTextStart()) {
        const YChar c = GetCharAtCaret();
        if (IsLineEnd(c) || YChar_IsWordBreak(c)) return bits | MoveRight();
        const int column = caretColumn;
        bits |= MoveLeft();
        if (caretColumn == column) return bits | MoveRight();
    }
    return bits;
}

int YSEdit::MoveWordEnd() {
    int bits = 0x80;
    while (!AtTextEnd()) {
        const YChar c = GetCharAtCaret();
        // Control characters other than line ends, and charsets from 0xFD up, belong to the word
        // whatever YChar_IsWordBreak says of them.
        const bool wordChar = (c.charset == kCharsetControl && !IsLineEnd(c)) || c.charset >= 0xFD;
        if (IsLineEnd(c) || (!wordChar && YChar_IsWordBreak(c))) break;
        const int column = caretColumn;
        bits |= MoveRight();
        if (caretColumn == column) break;
    }
    return bits | ExtendSelection();
}

int YSEdit::SelectWord() {
    int bits = ClearSelection() | MoveWordStart();
    SetSelectionKind(YSEditSelection::kKindStream);
    // The selection must begin after the caret has reached the word's start and before
    // MoveWordEnd, which extends it.
    bits |= BeginSelection();
    return bits | MoveWordEnd() | 0x10;
}

int YSEdit::PageUp() {
    if (!IsMultiLine()) return 0;
    if (topRow == 1) return MoveTextStart();
    // A page is one row less than the view, so one row stays in sight: with 10 visible rows,
    // topRow 20 becomes 11 and row 20 is now the bottom one.
    topRow = std::max(1, topRow - visibleRows + 1);
    RefreshIfScrolled(true);
    return 0x100 | FollowGoalX();
}

int YSEdit::PageDown() {
    if (!IsMultiLine()) return 0;
    // last + 1 is the highest topRow that still fills the view. With 25 rows and 10 visible it is
    // 16: topRow goes 1, 10, 16, and the next call moves to the end of the text. A negative value
    // means the text is shorter than the view.
    const int last = lines.GetCount() - visibleRows;
    if (last < 0 || topRow >= last + 1) return MoveTextEnd();
    topRow = std::min(topRow + visibleRows - 1, last + 1);
    RefreshIfScrolled(true);
    return 0x100 | FollowGoalX();
}

int YSEdit::MoveWordLeft() {
    // The first step takes a caret that already stands on a word's start out of that word.
    int bits = MoveLeft();
    while (!AtTextStart()) {
        const YChar c = GetCharAtCaret();
        if (c.code == 0x0A && c.charset == kCharsetBasic) {
            bits |= MoveLeft();
            continue;
        }
        if (IsLineEnd(c)) break;
        if (!YChar_IsWordBreak(c)) {
            bits |= MoveWordStart();
            break;
        }
        const int column = caretColumn;
        const int row = topRow + caretRow - 1;
        bits |= MoveLeft();
        // The row is compared too, since a step onto an empty row above can keep column 1 and
        // still be progress.
        if (caretColumn == column && topRow + caretRow - 1 == row) break;
    }
    return 0x80 | bits | ExtendSelection();
}

int YSEdit::MoveWordRight() {
    int bits = MoveWordEnd() | MoveRight();
    // Line ends are skipped along with word breaks, whereas MoveWordLeft stops at one.
    while (!AtTextEnd()) {
        const YChar c = GetCharAtCaret();
        if (!IsLineEnd(c) && !YChar_IsWordBreak(c)) break;
        const int column = caretColumn;
        const int row = topRow + caretRow - 1;
        bits |= MoveRight();
        if (caretColumn == column && topRow + caretRow - 1 == row) break;
    }
    return 0x80 | bits | ExtendSelection();
}

int YSEdit::MoveLogicalLineStart() {
    int bits = 0;
    if (IsMultiLine()) {
        for (;;) {
            // The record is read afresh on each pass, so the loop depends on MoveUp bringing
            // cursor along with the caret.
            const auto* row = static_cast<const YSEditLineData*>(cursor.GetItem());
            if (!row || row->IsFirstRow() || topRow + caretRow - 1 <= 1) break;
            bits |= MoveUp();
        }
    }
    return bits | MoveLineStart();
}

int YSEdit::MoveLogicalLineEnd() {
    int bits = 0;
    if (!IsMultiLine()) return MoveLineEnd() | 0x80;
    for (;;) {
        const auto* row = static_cast<const YSEditLineData*>(cursor.GetItem());
        // Only a wrapped row continues on the next one; the row count stops the descent on the
        // last row.
        if (!row || row->Kind() != YSEditLineData::kKindWrapped ||
            topRow + caretRow - 1 >= lines.GetCount())
            break;
        bits |= MoveDown();
    }
    return bits | MoveLineEnd();
}
