// Start-up choice of the display: the X11 back end when $DISPLAY can be opened,
// else the headless one stays in use.
#pragma once

#include "platform/wintypes.h"

#include <string>

namespace yplat {

// The class (both WM_CLASS strings) of every window the X11 back end makes;
// the program's menu entry names it as its StartupWMClass.
inline constexpr char kDesktopWindowClass[] = "tandrel";

// Opens $DISPLAY and installs the X11 back end; false when no display answers.
bool InstallDisplayBackend();

// SIGTERM then ends the session once as the desktop would (WM_QUERYENDSESSION to
// every top-level window, then WM_ENDSESSION, and WM_QUIT when all agreed); a second
// SIGTERM ends the process. InstallDisplayBackend turns this on.
void WatchTerminationSignal();
// SIGTERM gets back the handling it had before WatchTerminationSignal.
void StopWatchingTerminationSignal();

// How other programs on the desktop name the top-level window of `hwnd`
// ("x11:" and the X window in hexadecimal); empty without a display window.
std::string ExternalWindowHandle(HWND hwnd);

} // namespace yplat
