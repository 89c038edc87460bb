// How GDI+ reaches pixels: a device context or bitmap is described as a block of pixel
// memory; GDI registers the functions that describe its DCs and bitmaps.
#pragma once

#include "platform/region.h"
#include "platform/wingdiplus.h"

#include <memory>
#include <string>

namespace yplat {

// Pixel memory of 8, 24 or 32 bits per pixel. `bits` is the top row; `stride` is the byte
// distance from a row to the one below it (negative for bottom-up memory). 32-bit pixels are
// B G R x; 8-bit pixels index `colors` (B G R x values).
struct PixelTarget {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    LONG stride = 0;
    int bitsPerPixel = 32;
    const DWORD* colors = nullptr;
    int colorCount = 0;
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

// What a Graphics needs from a DC: its pixels, where logical (0, 0) lands, the clip
// in target pixels (null region pointer: no clip) and the resolution.
struct DcTarget {
    PixelTarget pixels;
    POINT origin{0, 0};
    bool hasClip = false;
    Region clip;
    double dpiX = 96;
    double dpiY = 96;
    DcFont font;
    std::shared_ptr<void> keepAlive; // holds the pixel memory while a Graphics uses it
};

using DcTargetSource = bool (*)(HDC dc, DcTarget& target);
using BitmapSource = bool (*)(HBITMAP bitmap, PixelTarget& pixels,
                              std::shared_ptr<void>& keepAlive);

// Installed by GDI; null uninstalls. Without a source the HDC and HBITMAP calls give
// InvalidParameter.
void SetGdiplusDcSource(DcTargetSource source);
void SetGdiplusBitmapSource(BitmapSource source);

// A Graphics drawing straight into `target.pixels`; `dc` is what GdipGetDC hands out.
GpStatus GdipCreateFromTarget(const DcTarget& target, HDC dc, GpGraphics** graphics);
// A bitmap holding a copy of the pixels.
GpStatus GdipCreateBitmapFromPixels(const PixelTarget& pixels, GpBitmap** bitmap);

} // namespace yplat
