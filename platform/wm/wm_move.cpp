// A window moved by a drag on its caption (SC_MOVE): by the desktop's window
// manager when it moves windows, else here, following the pointer until the
// left button is let go.
#include "platform/wm/wm_internal.h"

namespace yplat::wm {

namespace {

// The button's release goes to the desktop: the button is up for us from now.
void LeaveButtonToDesktop() {
    State& s = S();
    s.asyncKeys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
    s.syncKeys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
}

// Moves hwnd by the pointer's travel from `start` until the button is let go
// (Esc puts it back). Other messages keep their course.
void FollowPointer(HWND hwnd, POINT start) {
    RECT from{};
    GetWindowRect(hwnd, &from);
    SetCapture(hwnd);
    MSG m{};
    while (GetCapture() == hwnd && GetKeyState(VK_LBUTTON) < 0) {
        if (!GetMessageW(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam)); // for the program's own loop
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            POINT p{};
            GetCursorPos(&p);
            SetWindowPos(hwnd, nullptr, from.left + p.x - start.x, from.top + p.y - start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, nullptr, from.left, from.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

} // namespace

void MoveByCaption(HWND hwnd, POINT start) {
    auto w = Get(hwnd);
    if (!w || IsChildStyle(*w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ||
        !(w->style & WS_VISIBLE) || GetKeyState(VK_LBUTTON) >= 0)
        return;
    if (w->native && B().MoveNativeByPointer(w->native)) {
        LeaveButtonToDesktop();
        return;
    }
    FollowPointer(hwnd, start);
}

} // namespace yplat::wm
