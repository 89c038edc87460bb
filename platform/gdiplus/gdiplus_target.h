// How GDI+ reaches pixels: a device context or bitmap is described as a block of pixel
// memory, read from GDI's own objects.
#pragma once

#include "platform/gdi/gdi_pixels.h"
#include "platform/gdi/region.h"
#include "platform/wingdiplus.h"

// Cairo's surface type, declared as cairo.h declares it.
typedef struct _cairo_surface cairo_surface_t;

#include <memory>
#include <string>

namespace yplat {

// What a Graphics needs from a DC: its pixels, where logical (0, 0) lands, the clip
// in target pixels (when `hasClip`) and the resolution. A vector device (a printer page) gives
// instead a Cairo surface whose device space is its device pixels, and its size.
struct DcTarget {
    PixelView pixels; // 1, 4, 8, 16, 24 or 32 bits per pixel
    cairo_surface_t* vector = nullptr;
    SIZE vectorSize{0, 0};
    POINT origin{0, 0};
    bool hasClip = false;
    Region clip;
    double dpiX = 96;
    double dpiY = 96;
    std::shared_ptr<void> keepAlive; // holds the pixel memory while a Graphics uses it
};

// The font selected in a DC, for GdipCreateFontFromDC.
struct DcFont {
    std::string face; // UTF-8 family name
    double emPixels = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// GDI's side: the target of a DC (false without a pixel or vector target), the font
// selected in it, and the pixels of a bitmap. `keepAlive` holds what the pixels live in.
bool DcTargetOf(HDC dc, DcTarget& target);
bool DcFontOf(HDC dc, DcFont& font);
bool BitmapPixelsOf(HBITMAP bitmap, PixelView& pixels, std::shared_ptr<void>& keepAlive);

// A Graphics drawing straight into `target.pixels`; `dc` is what GdipGetDC hands out.
GpStatus GdipCreateFromTarget(const DcTarget& target, HDC dc, GpGraphics** graphics);
// A bitmap holding a copy of the pixels.
GpStatus GdipCreateBitmapFromPixels(const PixelView& pixels, GpBitmap** bitmap);

} // namespace yplat
