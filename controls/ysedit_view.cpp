// The editor's view update, its selection and the row scrolls and line moves
// that the pointer, the wheel, the scroll bars and focus changes use.
#include "controls/ysedit.h"

#include <algorithm>

namespace {

constexpr int kRepaintAll = 0x100;
constexpr int kScrolledDown = 0x304; // the content moved down by a row
constexpr int kScrolledUp = 0x308;   // the content moved up by a row

} // namespace

// Brings the scroll bar, the caret and the window in line with a change. Without repaint bits the
// painting is skipped, but the selection and any pending notification are still handled.
void YSEdit::UpdateView(int bits, bool followCaretX) {
    if (!(modeWord & kModeViewUpdates)) return;
    if (bits) {
        SyncVScrollBar();
        // Scrolling sideways can add repaint bits and move the caret on the screen, so it comes
        // before both PlaceCaret and RepaintParts.
        if (followCaretX) bits |= ScrollCaretIntoViewX();
        PlaceCaret();
        RepaintParts(bits);
    }
    NotifySelection();
    RestartCaret(false);
    if (!IsMultiLine() && pendingNotify == kCodeChanged) Notify(kCodeChanged);
    if (pendingNotify == kCodeEnter) Notify(kCodeEnter);
}

void YSEdit::SetSelectionKind(int kind) {
    // The kind shares a word with other view flags, so the mask clears and sets its own bits
    // alone. Kind 0 means that none is chosen.
    viewFlags = static_cast<std::uint16_t>((viewFlags & ~kViewSelKindMask) |
                                           ((kind << kViewSelKindShift) & kViewSelKindMask));
}

int YSEdit::BeginSelection() {
    if (editFlags & kEditSelection) return 0;
    if (SelectionKind() == 0) SetSelectionKind(YSEditSelection::kKindStream);
    // The flag must still be off here, because ExtendSelection places the anchor at the caret just
    // when no selection exists. Setting it first would leave an old anchor in force.
    const int bits = ExtendSelection();
    editFlags |= kEditSelection;
    return bits;
}

// Moves the selection's end to the caret. The caret moves call this without checking for a
// selection: with kind 0 it does nothing, and with a kind chosen but no selection yet, both ends
// follow the caret.
int YSEdit::ExtendSelection() {
    const int row = topRow + caretRow - 1;
    const bool exists = (editFlags & kEditSelection) != 0;
    const int oldRow = selEnd[1];
    switch (SelectionKind()) {
    case YSEditSelection::kKindStream:
        if (exists && selEnd[0] == caretColumn && selEnd[1] == row) return 0;
        selEnd[0] = caretColumn;
        selEnd[1] = row;
        if (!exists) {
            selAnchor[0] = caretColumn;
            selAnchor[1] = row;
        }
        // A move within a row changes that row alone; a move to another row can change all those
        // between.
        return oldRow == row ? kRepaintCaretRow : kRepaintAll;
    case YSEditSelection::kKindRows:
        // The old rows are unmarked while the old end is still stored, since the range is what
        // finds them. When the end moves from row 8 to row 6 with the anchor at row 4, rows 4 to 8
        // lose the mark and 4 to 6 get it back.
        MarkSelectedRows(false);
        selEnd[0] = caretColumn;
        selEnd[1] = row;
        if (!exists) {
            selAnchor[0] = caretColumn;
            selAnchor[1] = row;
        }
        MarkSelectedRows(true);
        return oldRow == row ? 0 : kRepaintAll;
    default:
        return 0;
    }
}

int YSEdit::ClearSelection() {
    if (!(editFlags & kEditSelection)) {
        SetSelectionKind(0);
        return 0;
    }
    // Unmarking needs both the kind and the range, so it comes before either is reset. The
    // notification goes out after the flag is off, and not at all when the two ends were equal.
    if (SelectionKind() == YSEditSelection::kKindRows) MarkSelectedRows(false);
    int range[4];
    const bool nonEmpty = GetSelectionRange(range);
    editFlags &= ~kEditSelection;
    if (nonEmpty) Notify(kCodeSelectionCleared);
    SetSelectionKind(0);
    return kRepaintAll;
}

void YSEdit::NotifySelection() {
    int range[4];
    if (GetSelectionRange(range) && !(viewFlags & kViewPressParity)) Notify(kCodeSelected);
}

void YSEdit::MarkSelectedRows(bool on) {
    if (SelectionKind() != YSEditSelection::kKindRows || !IsMultiLine()) return;
    int range[4];
    // The result is not tested, because BeginSelection marks the rows before the selection flag is
    // set.
    GetSelectionRange(range);
    YListNode* node = lines.GetNode(std::max(1, range[1]));
    for (int n = std::max(1, range[1]); node && n <= range[3]; ++n, node = node->next) {
        auto* row = static_cast<YSEditLineData*>(node->item);
        row->marks =
            static_cast<std::uint16_t>(on ? row->marks | YSEditLineData::kMarkRowSelected
                                          : row->marks & ~YSEditLineData::kMarkRowSelected);
    }
}

int YSEdit::SelectAll() {
    int bits = ClearSelection() | MoveTextStart();
    // The caret is at the start now, so BeginSelection anchors there and MoveTextEnd carries the
    // end along.
    SetSelectionKind(YSEditSelection::kKindStream);
    bits |= BeginSelection();
    return bits | MoveTextEnd();
}

// Sets the caret from the remembered horizontal position after a vertical move. The clamp changes
// the caret but not goalX, so crossing a short row does not lose the place in the longer rows
// beyond it.
int YSEdit::FollowGoalX() {
    SyncCurrentLine(false);
    const YStr* text = CurrentLineText();
    caretX = goalX;
    caretColumn = PixelToColumn(text, goalX);
    ClampCaretColumn(text, true);
    return ExtendSelection();
}

int YSEdit::ScrollLineUp() {
    if (!IsMultiLine()) return 0;
    SaveCaretBeforeScroll();
    int bits = 0;
    // At the top nothing scrolls, but the caret is still set from goalX.
    if (topRow >= 2) {
        --topRow;
        bits = kScrolledDown;
    }
    RefreshIfScrolled(true);
    return bits | FollowGoalX();
}

int YSEdit::ScrollLineDown() {
    if (!IsMultiLine()) return 0;
    SaveCaretBeforeScroll();
    int bits = 0;
    // With 30 rows and 10 visible, the top row can reach 21, which shows rows 21 to 30. A text
    // that fits the view does not scroll.
    if (topRow < lines.GetCount() - visibleRows + 1) {
        ++topRow;
        bits = kScrolledUp;
    }
    RefreshIfScrolled(true);
    return bits | FollowGoalX();
}

int YSEdit::StepSideways(int delta) {
    caretColumn += delta;
    ClampCaretToLine(true);
    // A sideways move sets a new goal, taken after the clamp so that it is a place the caret can
    // hold.
    goalX = caretX;
    return ExtendSelection();
}

int YSEdit::ScrollToLine(int row) {
    if (!IsMultiLine()) return 0;
    SaveCaretBeforeScroll();
    topRow = std::max(1, row);
    RefreshIfScrolled(true);
    return kRepaintAll;
}

void YSEdit::RefreshIfScrolled(bool fromTop) {
    // Skips the wrapping when the view still starts at the row it was last wrapped for; 0 stands
    // for no such row.
    if (wrappedTopRow == 0 || wrappedTopRow != topRow) {
        Reflow(fromTop, false, false);
        SyncCurrentLine(true);
        ClampCaretToLine(true);
    }
    wrappedTopRow = topRow;
}

int YSEdit::MoveLineStart() {
    caretColumn = 1;
    ClampCaretToLine(true);
    goalX = caretX;
    const int bits = ExtendSelection();
    return kRepaintStatus | ScrollCaretIntoViewX() | bits;
}

int YSEdit::MoveLineEnd() {
    const YStr* text = CurrentLineText();
    caretColumn = text ? text->Count() + 1 : 1;
    const auto* row = IsMultiLine() ? static_cast<const YSEditLineData*>(text) : nullptr;
    // The place after a wrapped row's last character belongs to the next row, so the caret stops
    // on that character: column 10 of 10, where an unwrapped row would give 11.
    if (row && row->Kind() == YSEditLineData::kKindWrapped) caretColumn = row->Count();
    ClampCaretColumn(text, true);
    goalX = caretX;
    const int bits = ExtendSelection();
    return kRepaintStatus | ScrollCaretIntoViewX() | bits;
}

int YSEdit::MoveTextStart() {
    caretColumn = 1;
    if (IsMultiLine()) {
        topRow = 1;
        caretRow = 1;
        RefreshIfScrolled(true);
        SyncCurrentLine(false);
    }
    ClampCaretToLine(true);
    goalX = caretX;
    return kRepaintAll | ExtendSelection();
}

int YSEdit::MoveTextEnd() {
    if (IsMultiLine()) {
        // Wrapping near the end can change the row count and so the right top row, hence a second
        // pass. With 10 full rows, 25 rows put the top at 16; if wrapping makes them 28, the next
        // pass puts it at 19.
        for (int pass = 0; pass < 2; ++pass) {
            const int rows = lines.GetCount();
            topRow = std::max(1, rows - fullRows + 1);
            // A text shorter than the view leaves the caret on its last row: 4 rows give top row 1
            // and caret row 4.
            caretRow = std::min<int>(fullRows, rows - topRow + 1);
            RefreshIfScrolled(false);
            if (lines.GetCount() == rows) break;
        }
        SyncCurrentLine(false);
        ClampCaretToLine(true);
    }
    const int bits = MoveLineEnd();
    goalX = caretX;
    return kRepaintAll | bits;
}
