// The pump that runs while a desktop file dialog is open: the program's windows
// keep painting, timers fire and posted messages (and the clipboard, which the
// back end serves while it is asked for events) are answered.
#include "platform/commdlg.h"
#include "platform/windisplay.h"
#include "platform/wm/wm_internal.h"

namespace yplat::wm {

namespace {

// Enough for a burst of paints and timers without holding the dialog's own poll up.
constexpr int kMessagesPerPump = 64;

bool g_pumping = false;

void PumpForDialog() {
    if (g_pumping) return;
    g_pumping = true;
    MSG m{};
    for (int i = 0; i < kMessagesPerPump && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam)); // for the program's own loop
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    g_pumping = false;
}

} // namespace

void InstallDialogPump() {
    SetModalPumpHook(PumpForDialog);
}

} // namespace yplat::wm

namespace yplat {

std::string ExternalWindowHandle(HWND hwnd) {
    auto w = wm::Get(hwnd ? wm::RootOf(hwnd) : nullptr);
    return w && w->native ? wm::B().ExternalHandle(w->native) : std::string();
}

} // namespace yplat
