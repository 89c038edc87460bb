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

// SIGTERM, SIGHUP and SIGINT then end the session as the desktop would
// (WM_QUERYENDSESSION to every top-level window, then WM_ENDSESSION, and WM_QUIT
// when all agreed). A signal while the windows are being asked waits for their
// answer; after a refusal the next signal asks again, and once they agreed the
// next signal ends the process. A signal
// ignored when this is called (nohup, a background job) stays ignored.
// InstallDisplayBackend turns this on.
void WatchTerminationSignal();
// The three signals get back the handling they had before WatchTerminationSignal.
void StopWatchingTerminationSignal();
// While the thread works outside its message loop, a session end (the
// desktop's request or one of the signals) waits: between a hold and its
// release (the calls nest) no window is asked, and what came meanwhile is
// asked, in order, when messages are next retrieved.
void HoldSessionEnd();
void ReleaseSessionEnd();

// How other programs on the desktop name the top-level window of `hwnd`
// ("x11:" and the X window in hexadecimal); empty without a display window.
std::string ExternalWindowHandle(HWND hwnd);

} // namespace yplat
