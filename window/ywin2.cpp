/*
 * Turns Windows mouse messages into YMouseEvent calls on virtual operations that do nothing by
 * default. HandleMessage picks the operation for a button, move or wheel message and hands it to
 * Deliver, which lets TranslateMouse build the event and reject positions outside the inner area,
 * then stores the event and makes the call. While a caption drag flag is set, moves and releases
 * go through OnCaptionDrag instead, with positions relative to the whole window. Messages not
 * handled here go on to YWin1.
 */
#include "window/ywin2.h"

#include "platform/winres.h"

namespace {

bool IsWheel(UINT message) {
    return message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL;
}

// The held-button bit and event button of a button message, or {0, 0}.
struct ButtonOf {
    std::uint16_t held = 0;
    int event = YMouseEvent::kNone;
};

// Double-click messages map to their button too, because Deliver looks the button up here when a
// double click is taken as a press.
ButtonOf ButtonOfMessage(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return {YMouseEvent::kLeft, YMouseEvent::kEventLeft};
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return {YMouseEvent::kRight, YMouseEvent::kEventRight};
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return {YMouseEvent::kMiddle, YMouseEvent::kEventMiddle};
    default:
        return {};
    }
}

bool IsDoubleClick(UINT message) {
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK;
}

std::uint16_t HeldFromKeyState(WORD mk) {
    std::uint16_t held = 0;
    if (mk & MK_LBUTTON) held |= YMouseEvent::kLeft;
    if (mk & MK_MBUTTON) held |= YMouseEvent::kMiddle;
    if (mk & MK_RBUTTON) held |= YMouseEvent::kRight;
    return held;
}

std::uint16_t KeysFromKeyState(WORD mk) {
    std::uint16_t keys = 0;
    if (mk & MK_SHIFT) keys |= YMouseEvent::kShift;
    if (mk & MK_CONTROL) keys |= YMouseEvent::kCtrl;
    return keys;
}

} // namespace

YWin2::YWin2() {
    // LR_SHARED leaves the cursor owned by the system, so this class must not destroy it.
    cursor_ = static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0,
                                              LR_SHARED | LR_DEFAULTSIZE));
}

int YWin2::ClassLevel() {
    // YWin3_KeyLevel compares against this value: a window at this level or below receives no
    // passed keys.
    return 0x102;
}

void YWin2::SetMouseFlags(std::uint16_t bits, bool on) {
    mouseFlags_ = on ? (mouseFlags_ | bits) : (mouseFlags_ & ~bits);
}

void YWin2::RestoreFocus() {
    // A window that is no tab stop leaves the choice to its parent; a tab stop ends the search
    // here.
    if (!(InputFlags() & kInputTabStop) && Parent()) Parent()->RestoreFocus();
}

bool YWin2::TranslateMouse(YMsg* msg, YMouseEvent* event) {
    const YRect client = GetClientRect();
    // The signed casts matter for points left of or above the origin, as during capture: 0xFFFB
    // must become -5, not 65531.
    POINT p{static_cast<SHORT>(LOWORD(msg->lParam)), static_cast<SHORT>(HIWORD(msg->lParam))};
    // Wheel messages carry screen coordinates, unlike the other mouse messages.
    if (IsWheel(msg->message)) ::ScreenToClient(msg->window, &p);
    // Without capture the point must lie in the inner area. With client.right 199, a left margin
    // of 2 and a right margin of 3, x from 2 to 196 passes and becomes 0 to 194. With capture,
    // points outside are kept and may come out negative.
    if (::GetCapture() != Handle()) {
        if (p.x < MarginLeft() || p.x > client.right - MarginRight() || p.y < MarginTop() ||
            p.y > client.bottom - MarginBottom())
            return false;
    }
    event->keys = 0;
    event->buttons &= ~YMouseEvent::kHeldMask;
    const ButtonOf button = ButtonOfMessage(msg->message);
    // A release sets its button's held bit as well, although the MK_ flags no longer include that
    // button. A double click gets no event button here.
    if (button.held && !IsDoubleClick(msg->message)) {
        event->buttons |= button.held;
        event->SetEventButton(button.event);
    }
    if (msg->message == WM_MOUSEWHEEL) {
        // The high word is a signed distance: 0xFF88 is -120, a turn towards the user.
        event->wheel = static_cast<std::int16_t>(HIWORD(msg->wParam));
        event->hwheel = 0;
    } else if (msg->message == WM_MOUSEHWHEEL) {
        event->hwheel = static_cast<std::int16_t>(HIWORD(msg->wParam));
        event->wheel = 0;
    }
    event->x = p.x - MarginLeft();
    event->y = p.y - MarginTop();
    const WORD mk = LOWORD(msg->wParam);
    event->keys |= KeysFromKeyState(mk);
    event->buttons |= HeldFromKeyState(mk);
    return true;
}

LRESULT YWin2::Deliver(YMsg* msg, Slot slot, bool asPress) {
    YMouseEvent event;
    // A rejected message still returns 0, so it does not reach default processing.
    if (!TranslateMouse(msg, &event)) return 0;
    // A double click taken as a press carries its button like the first one.
    if (asPress) event.SetEventButton(ButtonOfMessage(msg->message).event);
    // Stored before the call, so the operation can already read it through LastMouseEvent.
    lastEvent_.Assign(event);
    (this->*slot)(event);
    return 0;
}

LRESULT YWin2::OnCaptionDrag(YMsg* msg, bool up) {
    // Goes from client to screen to window coordinates: screen x 130 with the window's left edge
    // at 100 gives 30.
    const YPoint screen = ClientToScreen(static_cast<SHORT>(LOWORD(msg->lParam)),
                                         static_cast<SHORT>(HIWORD(msg->lParam)));
    const YRect window = GetWindowRect();
    const int x = screen.x - window.left;
    const int y = screen.y - window.top;
    return up ? OnNcButtonUp(*msg, x, y) : OnNcMouseMove(*msg, x, y);
}

LRESULT YWin2::OnParentNotify(YMsg* msg) {
    std::uint16_t buttons = 0;
    switch (LOWORD(msg->wParam)) {
    case WM_LBUTTONDOWN:
        buttons = 0x09;
        break;
    case WM_RBUTTONDOWN:
        buttons = 0x14;
        break;
    case WM_MBUTTONDOWN:
        buttons = 0x1A;
        break;
    default:
        // Other child notices, such as creation and destruction, carry no click and go straight to
        // the base.
        return YWin1::HandleMessage(msg);
    }
    YMouseEvent event;
    event.buttons = buttons;
    lastEvent_.Assign(event);
    OnChildButtonDown(event);
    return YWin1::HandleMessage(msg);
}

LRESULT YWin2::OnMouseActivateMessage(YMsg* msg) {
    // MA_NOACTIVATE refuses activation but still lets the click through.
    if (!GetMouseActivate()) return MA_NOACTIVATE;
    bool activate = false;
    OnMouseActivate(&activate);
    if (activate) return MA_ACTIVATE;
    return DefaultProc(msg);
}

LRESULT YWin2::HandleMessage(YMsg* msg) {
    switch (msg->message) {
    case WM_SETCURSOR:
        // Outside the client area the base level decides, which keeps the sizing cursors of the
        // frame.
        if (LOWORD(msg->lParam) != HTCLIENT) return YWin1::HandleMessage(msg);
        if (cursor_) ::SetCursor(cursor_);
        return 0;
    case WM_MOUSEACTIVATE:
        return OnMouseActivateMessage(msg);
    case WM_MOUSEMOVE:
        // The flag spans several bits, and one of them being set is enough.
        if (mouseFlags_ & kMouseCaptionDrag) return OnCaptionDrag(msg, false);
        return Deliver(msg, &YWin2::OnMouseMove);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return Deliver(msg, &YWin2::OnButtonDown);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (mouseFlags_ & kMouseCaptionDrag) return OnCaptionDrag(msg, true);
        return Deliver(msg, &YWin2::OnButtonUp);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (mouseFlags_ & kMouseDoubleClicks) return Deliver(msg, &YWin2::OnDoubleClick);
        // Without the double-click flag the second click of a fast pair arrives as another press,
        // so no click is lost.
        return Deliver(msg, &YWin2::OnButtonDown, true);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return Deliver(msg, &YWin2::OnMouseWheel);
    case WM_PARENTNOTIFY:
        return OnParentNotify(msg);
    case WM_CAPTURECHANGED:
        OnCaptureChanged();
        return 0;
    default:
        return YWin1::HandleMessage(msg);
    }
}

// Events are passed by value, so an override may change its copy without touching lastEvent_.
void YWin2::OnButtonDown(YMouseEvent) {}
void YWin2::OnDoubleClick(YMouseEvent) {}
void YWin2::OnMouseMove(YMouseEvent) {}
void YWin2::OnMouseWheel(YMouseEvent) {}
void YWin2::OnButtonUp(YMouseEvent) {}
void YWin2::OnCaptureChanged() {}
void YWin2::OnChildButtonDown(YMouseEvent) {}
void YWin2::OnMouseActivate(bool*) {}

LRESULT YWin2::OnNcButtonDown(YMsg, int, int) {
    return 0;
}

LRESULT YWin2::OnNcMouseMove(YMsg, int, int) {
    return 0;
}

LRESULT YWin2::OnNcButtonUp(YMsg, int, int) {
    return 0;
}
