// The process's keyboard layout, as the window manager switches it.
#pragma once

#include "platform/wintypes.h"

namespace yplat {

// The layout follows the locale again, as before any switch.
void ResetKeyboardLayout();

} // namespace yplat
