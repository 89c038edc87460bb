/*
 * Routes window messages to their YWin0 object. The window procedure finds the object in the
 * window's extra bytes, and HandleMessage offers the message to the hook, then calls the matching
 * On method or DefaultProc. Size and close requests have their own methods, as their result
 * depends on the window's earlier state or kind.
 */
#include "window/ywin0.h"

#include "window/ywinapp.h"
#include "window/ywinlog.h"

LRESULT CALLBACK YWin0_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    YWin0* object = reinterpret_cast<YWin0*>(GetWindowLongPtrA(hwnd, 0));
    // Covers messages that come before the object is stored and those after WM_DESTROY has cleared
    // it, such as WM_NCDESTROY.
    if (!object) return DefWindowProcW(hwnd, message, wParam, lParam);
    YMsg msg{hwnd, message, wParam, lParam};
    return object->HandleMessage(&msg);
}

LRESULT YWin0::HandleMessage(YMsg* msg) {
    if (hook_) {
        bool handled = false;
        const LRESULT result = hook_->Filter(msg, &handled);
        if (handled) return result;
    }
    switch (msg->message) {
    case WM_DESTROY:
        if (childList_) childList_->closed = 1;
        // Runs while the handle is still set; the link between window and object is cut only
        // afterwards.
        OnDestroy();
        YWinCount_AddWindow(-1);
        SetWindowLongPtrA(msg->window, 0, 0);
        hwnd_ = nullptr;
        return 0;
    case WM_MOVE:
        ReanchorChildren();
        // While the bit is clear, a WM_MOVE only sets it; OnMove is called from the next one on.
        if (state_ & kStateReportMove) OnMove();
        state_ |= kStateReportMove;
        return 0;
    case WM_SIZE:
        return OnSizeMessage(msg->wParam);
    case WM_ENABLE:
        if (msg->wParam == 1)
            OnEnable();
        else
            OnDisable();
        return 0;
    case WM_CLOSE:
    // For a session end, the 0 of a refused close also refuses the end of the session.
    case WM_QUERYENDSESSION:
        return OnCloseMessage();
    case WM_QUERYOPEN: {
        if (!(state_ & kStateQueryOpen)) return 0;
        bool cancel = false;
        OnQueryOpen(&cancel);
        return cancel ? 0 : 1;
    }
    case WM_SHOWWINDOW:
        // Non-zero when the change comes from the owner or parent window, not from a ShowWindow
        // call.
        if (msg->lParam != 0) return 0;
        if (msg->wParam)
            OnShow();
        else
            OnHide();
        return 0;
    case WM_GETMINMAXINFO:
        if (msg->lParam) OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(msg->lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnRawMouseMove();
        return 0;
    case WM_LBUTTONDOWN:
        OnRawLButtonDown();
        return 0;
    case WM_LBUTTONUP:
        OnRawLButtonUp();
        return 0;
    case WM_RBUTTONDOWN:
        OnRawRButtonDown();
        return 0;
    default:
        return DefaultProc(msg);
    }
}

int YWin0::NextSizeState(WPARAM request) const {
    switch (request) {
    case SIZE_MINIMIZED:
        return kSizeMinimized;
    case SIZE_MAXIMIZED:
        return kSizeMaximized;
    case SIZE_RESTORED: {
        // Depends on the state before this message, so it must run before OnSizeMessage stores the
        // new one. Maximized then restored gives kSizeRestored, and further restores keep it;
        // minimized then restored gives kSizeNormal.
        const int previous = SizeStateOf();
        return previous == kSizeRestored || previous == kSizeMaximized ? kSizeRestored
                                                                       : kSizeNormal;
    }
    default:
        return kSizeNormal;
    }
}

LRESULT YWin0::OnSizeMessage(WPARAM request) {
    const int sizeState = NextSizeState(request);
    state_ =
        static_cast<std::uint16_t>((state_ & ~kSizeStateMask) | (sizeState << kSizeStateShift));
    if (request == SIZE_RESTORED || request == SIZE_MAXIMIZED) LayoutChildren();
    OnSizeState(sizeState);
    if (request != SIZE_RESTORED && request != SIZE_MINIMIZED && request != SIZE_MAXIMIZED)
        return 0;
    if (state_ & kStateReportSize) {
        if (sizeState != kSizeNormal) {
            OnResize(sizeState);
        } else if (!(state_ & kStateInResize)) {
            state_ |= kStateInResize;
            OnResize(sizeState);
            state_ &= ~kStateInResize;
        }
    }
    state_ |= kStateReportSize;
    return 0;
}

LRESULT YWin0::OnCloseMessage() {
    const int kind = GetKind();
    if (kind == kSecondary || kind == kOverlappedChild) {
        bool cancel = false;
        OnClose(&cancel);
        if (cancel) return 0;
        // These kinds are only hidden, so their handle and object live on; the others go through
        // Close, which can refuse.
        Hide();
    } else if (!Close(0)) {
        return 0;
    }
    if (kind == kMain && YWinApp_NoVisibleTopLevel()) YWinApp_QuitNow();
    return 1;
}
