// The editor under the pointer: presses place the caret and start a
// selection, drags extend it and scroll on the drag timer, the wheel and the
// scroll bars move the view.
#include "controls/ysedit.h"

#include "controls/yscrollbar.h"
#include "window/ypopuphelp.h"

#include <algorithm>

namespace {

// Turns pointer, drag-timer and scroll-bar events into caret, selection and scroll changes. A left
// press places the caret, takes the capture and begins a selection; moves extend it while the
// capture lasts, and the release ends it. When a drag leaves the inner rectangle, direction bits
// in editFlags tell OnTimer which way to scroll, and each timer tick scrolls and extends again.
// Handlers gather repaint bits from the methods they call and pass them to UpdateView after
// SuspendCaret.
constexpr int kFastDragDistance = 29;
constexpr int kSlowDragPeriod = 210;
constexpr std::uint16_t kDragBits =
    YSEdit::kEditDragUp | YSEdit::kEditDragDown | YSEdit::kEditDragLeft | YSEdit::kEditDragRight;

void HideShowingHint() {
    YPopupHelp* help = YPopupHelp_Get();
    if (help && help->IsVisible()) YPopupHelp_Hide();
}

} // namespace

// Shifts an event point by the margins for caret placement and the gutter test; the drag-scroll
// tests in OnMouseMove use the unshifted event coordinates.
YPoint YSEdit::ClientPoint(const YMouseEvent& event) const {
    return {event.x + MarginLeft(), event.y + MarginTop()};
}

void YSEdit::OnButtonDown(YMouseEvent event) {
    if (YPopupHelp_Init()) HideShowingHint();
    // Must come before SetFocus, because OnSetFocus selects the whole single line if it finds this
    // bit set.
    modeWord &= ~kModeSelectAllPending;
    viewFlags ^= kViewPressParity;
    if (InputFlags() & kInputTabStop) SetFocus();
    if (InClickReportState()) {
        Notify(kCodeClickReport);
        return;
    }
    if (InReadOnlyState()) return;
    if (event.GetEventButton() == YMouseEvent::kEventRight) {
        // The menu runs without moving the caret, so the present selection is still there for its
        // commands.
        RunContextMenu(event.Point());
        return;
    }
    if (event.GetEventButton() != YMouseEvent::kEventLeft) return;
    const YPoint p = ClientPoint(event);
    MoveCaretToPoint(p.x, p.y);
    SetCapture();
    // View rows count from 1: topRow 11 and caretRow 3 give text row 13. In the console modes
    // input is accepted only if the press lands on the last row; OnKeyCommand refuses commands
    // otherwise.
    const int absolute = topRow + caretRow - 1;
    if (Mode() == kModeConsoleReadOnly || Mode() == kModeConsoleInput) {
        viewFlags = static_cast<std::uint16_t>(absolute >= lines.GetCount()
                                                   ? viewFlags | kViewInputAccepted
                                                   : viewFlags & ~kViewInputAccepted);
    }
    SuspendCaret();
    int bits = ClearSelection() | 0x80;
    const bool inMargin = p.x < leftMargin;
    if (IsMultiLine()) {
        // A press on a partly visible bottom row scrolls by one. Moving both values keeps the
        // caret on its text row: 11 + 20 - 1 and 12 + 19 - 1 are both 30.
        if (caretRow >= visibleRows && (viewFlags & kViewPartialRow)) {
            ++topRow;
            --caretRow;
            SyncCurrentLine(false);
            RefreshIfScrolled(true);
            bits |= 0x384;
        }
        // The kind is set before BeginSelection, and a margin press extends at once below, so it
        // selects without a drag.
        if (inMargin) SetSelectionKind(YSEditSelection::kKindRows);
    }
    bits |= BeginSelection();
    if (IsMultiLine() && inMargin) bits |= ExtendSelection() | 0x10;
    UpdateView(bits, true);
}

void YSEdit::OnMouseMove(YMouseEvent event) {
    const YPoint p = ClientPoint(event);
    if (InClickReportState() || InReadOnlyState())
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    else
        SetCursor(p.x < leftMargin ? gutterCursor : ibeamCursor);
    if (InClickReportState() || InReadOnlyState()) return;
    if (!(StateWord() & kStateCapture)) {
        if (YPopupHelp_Init()) YPopupHelp_Show(this, GetHint());
        return;
    }
    // The directions are worked out afresh on each move, so coming back inside stops the
    // scrolling.
    editFlags &= ~kDragBits;
    MoveCaretToPoint(p.x, p.y);
    SuspendCaret();
    UpdateView(ExtendSelection() | 0x10, true);

    const YRect inner = GetInnerRect();
    // If the pointer is outside on both axes, both direction bits are set but the horizontal
    // distance wins: 40 above and 5 to the left gives 5, hence the slow period.
    int distance = 0;
    if (IsMultiLine() && event.y < inner.top) {
        editFlags |= kEditDragUp;
        distance = inner.top - event.y;
    } else if (IsMultiLine() && event.y > inner.bottom) {
        editFlags |= kEditDragDown;
        distance = event.y - inner.bottom;
    }
    if (event.x < inner.left) {
        editFlags |= kEditDragLeft;
        distance = inner.left - event.x;
    } else if (event.x > inner.right) {
        editFlags |= kEditDragRight;
        distance = event.x - inner.right;
    }
    if (!(editFlags & kDragBits)) {
        dragTimer.Stop();
        return;
    }
    // Scrolls one step at once instead of waiting for the first tick; the timer is then restarted
    // with a period that fits the distance.
    OnTimer(kDragTimerId);
    dragTimer.Stop();
    dragTimer.Set(this, kDragTimerId, distance > kFastDragDistance ? kDragPeriod : kSlowDragPeriod);
    dragTimer.Start();
}

void YSEdit::OnButtonUp(YMouseEvent) {
    // Without the capture no drag was started here, so there is nothing to end.
    if (InClickReportState() || InReadOnlyState() || !(StateWord() & kStateCapture)) return;
    dragTimer.Stop();
    viewFlags ^= kViewPressParity;
    NotifySelection();
    ReleaseCapture();
}

// The window level gives a double click no event button: the held bits say
// which button it was.
static bool IsLeftDoubleClick(const YMouseEvent& event) {
    const int button = event.GetEventButton();
    if (button != YMouseEvent::kNone) return button == YMouseEvent::kEventLeft;
    // The held bits must equal kLeft exactly; a second held button within the mask makes this
    // false.
    return (event.buttons & YMouseEvent::kHeldMask) == YMouseEvent::kLeft;
}

void YSEdit::OnDoubleClick(YMouseEvent event) {
    if (InClickReportState() || InReadOnlyState()) return;
    if (!IsLeftDoubleClick(event)) return;
    // In the console modes a double click selects a word only while input is accepted, which the
    // press before it decided.
    if ((Mode() == kModeConsoleReadOnly || Mode() == kModeConsoleInput) &&
        !(viewFlags & kViewInputAccepted))
        return;
    SuspendCaret();
    UpdateView(SelectWord(), true);
}

void YSEdit::OnMouseWheel(YMouseEvent event) {
    SuspendCaret();
    int bits = 0;
    // Only the sign of the wheel value counts: each event scrolls one line, however large the
    // value.
    if (event.wheel > 0)
        bits = ScrollLineUp();
    else if (event.wheel < 0)
        bits = ScrollLineDown();
    UpdateView(bits, true);
}

void YSEdit::OnTimer(std::uint32_t id) {
    if (id != kDragTimerId) return;
    SuspendCaret();
    int bits = 0;
    if (editFlags & kEditDragUp) bits |= ScrollLineUp();
    if (editFlags & kEditDragDown) bits |= ScrollLineDown();
    if (editFlags & kEditDragLeft) bits |= StepLeft();
    if (editFlags & kEditDragRight) bits |= StepRight();
    // Comes after the scroll steps so that the selection reaches the caret's new place.
    bits |= ExtendSelection();
    UpdateView(bits, true);
}

void YSEdit::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YFrame::OnCommand(id, code, sender);
    if (!IsMultiLine()) return;
    int bits = 0;
    if (id == kHBarId && HBar()) {
        SuspendCaret();
        if ((code >= 401 && code <= 404) || code == 408 || code == 409) {
            // scrollX is the negated bar position: 40 on the bar is stored as -40.
            scrollX = static_cast<std::int16_t>(-HBar()->Position());
            bits = 0x100;
        }
    } else if (id == kVBarId && VBar()) {
        SuspendCaret();
        topRow = VBar()->Position();
        ScrollToLine(topRow);
        RefreshIfScrolled(true);
        // The caret keeps its view row; its column stays within the row it now stands on.
        ClampCaretToLine(true);
        bits = 0x100;
    } else {
        return;
    }
    // Using either bar drops the selection and then gives the editor the focus, even when the
    // horizontal bar's code moved nothing.
    UpdateView(bits | ClearSelection(), false);
    SetFocus();
}
