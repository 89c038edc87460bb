// How the window manager hands window pixels to GDI: a device context that draws
// into a top-level window's surface, with an origin and a clip in surface pixels.
#pragma once

#include "platform/gdi/region.h"
#include "platform/surface.h"

#include <memory>

namespace yplat {

// DC point (0,0) lands on surface pixel `origin`; nothing is drawn outside `clip`
// (surface coordinates). The DC keeps the surface alive until it is deleted.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const Region& clip,
                    HWND window);
// Replaces the clip of a surface DC (surface coordinates), e.g. after the window moved.
BOOL SetSurfaceDCClip(HDC dc, POINT origin, const Region& clip);
BOOL DeleteSurfaceDC(HDC dc);

} // namespace yplat
