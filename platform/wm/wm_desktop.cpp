// What the desktop shows of top-level windows besides their pixels: icons,
// the minimised and maximised state it may change itself, and the input
// method's candidate spot.
#include "platform/imm_backend.h"
#include "platform/wm/wm_internal.h"

namespace yplat::wm {

// Keeps top-level windows and their native counterparts in step both ways: icons and the input
// method's state go out, while minimising, maximising and restoring on the desktop come in as
// ShowWindow calls. A window's own icon wins over its class's, so a change to either sends the
// pair again. Nothing is sent for a window without a native counterpart.
void SyncNativeIcons(const Window& w) {
    if (!w.native) return;
    HICON big = w.bigIcon, small = w.smallIcon;
    if (w.cls) {
        if (!big) big = w.cls->icon;
        if (!small) small = w.cls->iconSm;
    }
    B().SetNativeIcons(w.native, big, small);
}

void SyncClassIcons(const WindowClass& cls) {
    for (HWND t : S().topLevels)
        if (auto w = Get(t); w && w->cls.get() == &cls) SyncNativeIcons(*w);
}

LRESULT DefSetIcon(HWND hwnd, WPARAM which, LPARAM icon) {
    auto w = Get(hwnd);
    if (!w || which > ICON_SMALL2) return 0;
    // Codes other than ICON_BIG share one slot, so ICON_SMALL2 replaces and reads what ICON_SMALL
    // set.
    HICON& slot = which == ICON_BIG ? w->bigIcon : w->smallIcon;
    const HICON old = slot;
    slot = reinterpret_cast<HICON>(icon);
    SyncNativeIcons(*w);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT DefGetIcon(HWND hwnd, WPARAM which) {
    auto w = Get(hwnd);
    if (!w || which > ICON_SMALL2) return 0;
    return reinterpret_cast<LRESULT>(which == ICON_BIG ? w->bigIcon : w->smallIcon);
}

void ApplyDesktopState(HWND hwnd, NativeState state) {
    auto w = Get(hwnd);
    if (!w || IsChildStyle(*w) || !(w->style & WS_VISIBLE)) return;
    switch (state) {
    case NativeState::Minimized:
        // A report that matches the style the window already has does not call ShowWindow again.
        if (!(w->style & WS_MINIMIZE)) ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
        break;
    case NativeState::Maximized:
        if (!(w->style & WS_MAXIMIZE)) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    case NativeState::Normal:
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            w->restoreToMax = false;
            ShowWindow(hwnd, SW_RESTORE);
        }
        break;
    }
    // A change the program refused (WM_QUERYOPEN) goes back to the desktop.
    if ((w = Get(hwnd))) SyncNative(*w);
}

} // namespace yplat::wm

namespace yplat {

void UpdateImeSpot(HWND hwnd) {
    // Calls for a window without the focus are dropped, so it cannot move the spot of the one
    // being typed in.
    if (!hwnd || GetFocus() != hwnd) return;
    auto root = wm::Get(wm::RootOf(hwnd));
    if (root && root->native) wm::B().SetImeSpot(root->native, ImeSpotOf(hwnd));
}

void UpdateImeState(HWND hwnd) {
    if (!hwnd || GetFocus() != hwnd) return;
    auto root = wm::Get(wm::RootOf(hwnd));
    if (root && root->native) wm::B().SetImeEnabled(root->native, !ImeDetached(hwnd));
}

} // namespace yplat
