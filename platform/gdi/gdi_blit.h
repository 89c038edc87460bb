// The blit core: ternary raster operations of a brush, a source and the destination, with
// stretching, mirroring and format conversion.
#pragma once

#include "platform/gdi/gdi_raster.h"

namespace yplat {

// A source of pixels: a view in its own pixel coordinates and the background colour of its DC
// (colour to monochrome: pixels of that colour become 1). A monochrome device bitmap has no
// colours of its own: on a colour destination its 0 bits take the destination's text colour and
// its 1 bits the background colour. Any other indexed source (a DIB section, a packed DIB) shows
// its colour table.
struct BlitSource {
    PixelView view;
    COLORREF bkColor = RGB(255, 255, 255);
    bool monochrome = false;
};

// A rectangle given by a corner and a signed size (a negative size mirrors).
struct BlitRect {
    int x;
    int y;
    int width;
    int height;
};

// Combines brush, source (null for a pattern-only operation) and destination over `dest`
// (device coordinates of `dc`), sampling `srcRect` of the source. False when the operation
// needs a source and none is given.
bool BlitToDevice(DeviceContext& dc, BlitRect dest, const BlitSource* src, BlitRect srcRect,
                  DWORD rop);

// Converts one raw pixel between formats by its colour (same formats copy the bits).
class PixelConverter {
public:
    PixelConverter(const PixelView& from, const PixelView& to);
    DWORD operator()(DWORD raw) const;

private:
    const PixelView& from_;
    const PixelView& to_;
    bool identity_ = false;
    std::vector<DWORD> table_; // indexed sources
};

} // namespace yplat
