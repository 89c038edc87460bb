// Coverage runs: what a shape covers, as row segments of one coverage each, laid down in order.
// A shape drawn once into a mask can be put down again anywhere in one colour: with the pixels
// GDI's whole-pixel drawing of it gives, and close to GDI+'s blends.
#pragma once

#include "platform/wingdiplus.h"
#include "platform/wintypes.h"

#include <cstdint>

struct YCoverageRun {
    std::int16_t dy;    // row below the origin
    std::int16_t dx0;   // first pixel right of the origin
    std::int16_t dx1;   // one past the last pixel
    std::uint8_t alpha; // 1 (nearly nothing) .. 255 (the colour itself)
};

// GDI: lays the runs down with their origin at logical point (x, y) in `color`, through the clip.
// A full run takes the colour as a solid brush would; a partial one mixes with what is there
// (indexed targets take the colour from half coverage). `width` x `height` bounds the runs.
// FALSE, with nothing drawn, unless the DC draws into pixels with a translation-only mapping
// and R2_COPYPEN.
BOOL YCoverage_Fill(HDC dc, int x, int y, int width, int height, const YCoverageRun* runs,
                    int count, COLORREF color);

// GDI+: the same on a graphics bound to pixels, each run blended over what is there as Cairo
// blends an opaque colour through a fill's coverage. Cairo composites some fills in more than
// one step, so a few blended edge pixels differ from its own drawing, nearly all by one level.
// The world transform may only move by whole pixels, the page transform must be the identity,
// the graphics and its DC unclipped, and the runs' box inside the target; `clipped` says the
// drawing the runs stand for was clipped to the box, which must then be smaller than the
// target. NotImplemented, with nothing drawn, otherwise, and for a colour that is not opaque.
GpStatus YCoverage_FillGraphics(GpGraphics* graphics, int x, int y, int width, int height,
                                BOOL clipped, const YCoverageRun* runs, int count,
                                Gdiplus::ARGB color);
