// Coverage runs: what a shape covers, as row segments of one coverage each, laid down in order.
// A shape drawn once into a mask can be put down again anywhere in one colour with the pixels
// GDI's whole-pixel drawing of it gives.
#pragma once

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
