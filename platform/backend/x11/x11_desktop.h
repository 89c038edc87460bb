// What the X11 back end tells the desktop besides pixels and input, and reads
// back from it: icons, minimised and maximised state, frame extents, the
// desktop's dpi, and the input method's preedit. Included by backend_x11.h.
#pragma once

#include "platform/ime/ime_preedit.h"
#include "platform/winres.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

namespace yplat {

class X11Backend;

struct X11DesktopAtoms {
    Atom wmState = 0, wmChangeState = 0, netWmState = 0, netMaxVert = 0, netMaxHorz = 0,
         netHidden = 0, netFrameExtents = 0, netRequestFrameExtents = 0, netSupported = 0,
         netWmIcon = 0, netMoveResize = 0;
    Atom managerSelection = 0; // WM_S<screen>, owned by a running window manager
};

// The input context of a native: the X input context's callbacks find the back
// end and the window through it.
struct X11ImeSink {
    X11Backend* backend = nullptr;
    ::Window window = 0;
    XIMStyle style = 0;
    PreeditMapper mapper;
    XICCallback start{};
    XIMCallback done{}, draw{}, caret{};
};

// Preedit text of an input method opened in a UTF-8 locale, as characters.
std::u32string PreeditChars(const XIMText& text);

// _NET_WM_ICON contents: width, height, then the pixels as non-premultiplied
// 0xAARRGGBB, for each image with pixels and at most kMaxNetIconSide a side.
constexpr int kMaxNetIconSide = 256;
std::vector<unsigned long>
NetWmIconData(const std::vector<std::shared_ptr<const IconImage>>& images);

// Xft.dpi of a resource string (the RESOURCE_MANAGER property); 0 when absent or
// outside 48..480.
int XftDpiOf(const char* resources);
// The logical dpi: 96 times the scale `scale` (Y_SCALE, 0.5..5) when given, else
// Xft.dpi, else 96.
int LogicalDpiOf(const char* resources, const char* scale);

} // namespace yplat
