// A window moved by a drag on its caption (SC_MOVE): by the desktop's window
// manager when it moves windows, else here, following the pointer until the
// left button is let go. A press let go before the pointer leaves the drag
// rectangle is a click and moves nothing.
#include "platform/wm/wm_internal.h"

#include <cstdlib>

namespace yplat::wm {

namespace {

// The button's release goes to the desktop: the button is up for us from now.
void LeaveButtonToDesktop() {
    State& s = S();
    s.asyncKeys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
    s.syncKeys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
}

// Whether the pointer leaves the drag rectangle around `start` with the left
// button held; a release or Esc first ends the press as a click. The desktop
// gets a move only then: one asked for after the release would follow the
// pointer until the next click.
bool DragStarts(HWND hwnd, POINT start) {
    bool leaves = false;
    TrackLeftButton(hwnd, [&](const MSG& m) {
        if (m.message == WM_MOUSEMOVE) {
            POINT p{};
            GetCursorPos(&p);
            leaves = std::abs(p.x - start.x) > GetSystemMetrics(SM_CXDRAG) / 2 ||
                     std::abs(p.y - start.y) > GetSystemMetrics(SM_CYDRAG) / 2;
            return leaves ? Track::kEnd : Track::kTaken;
        }
        if (m.message == WM_LBUTTONUP || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE))
            return Track::kEnd;
        return Track::kPass;
    });
    if (!leaves && GetCapture() == hwnd) ReleaseCapture();
    return leaves;
}

// Moves hwnd by the pointer's travel from `start` until the button is let go
// (Esc puts it back). Other messages keep their course.
void FollowPointer(HWND hwnd, POINT start) {
    RECT from{};
    GetWindowRect(hwnd, &from);
    const auto place = [&](int x, int y) {
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    TrackLeftButton(hwnd, [&](const MSG& m) {
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            POINT p{};
            GetCursorPos(&p);
            place(from.left + p.x - start.x, from.top + p.y - start.y);
            return m.message == WM_LBUTTONUP ? Track::kEnd : Track::kTaken;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            place(from.left, from.top);
            return Track::kEnd;
        }
        return Track::kPass;
    });
    if (GetCapture() == hwnd) ReleaseCapture();
}

} // namespace

void TrackLeftButton(HWND hwnd, const std::function<Track(const MSG&)>& take) {
    SetCapture(hwnd);
    MSG m{};
    while (GetCapture() == hwnd && GetKeyState(VK_LBUTTON) < 0) {
        if (!GetMessageW(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        const Track track = take(m);
        if (track == Track::kEnd) return;
        if (track == Track::kTaken || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST))
            continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void MoveByCaption(HWND hwnd, POINT start) {
    auto w = Get(hwnd);
    if (!w || IsChildStyle(*w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ||
        !(w->style & WS_VISIBLE) || GetKeyState(VK_LBUTTON) >= 0)
        return;
    if (!DragStarts(hwnd, start) || !(w = Get(hwnd))) return;
    if (w->native && B().MoveNativeByPointer(w->native, start)) {
        ReleaseCapture();
        LeaveButtonToDesktop();
        return;
    }
    FollowPointer(hwnd, start);
}

} // namespace yplat::wm
