// Start-up choice of the display: the X11 back end when $DISPLAY can be opened,
// else the headless one stays in use.
#pragma once

namespace yplat {

// Opens $DISPLAY and installs the X11 back end; false when no display answers.
bool InstallDisplayBackend();

} // namespace yplat
