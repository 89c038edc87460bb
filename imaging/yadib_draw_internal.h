// Shared steps of the raster primitives: cell size, clipping, clipped cell and
// pixel-rectangle writes and the line pattern's running bit.
#pragma once

#include "window/ydib.h"

#include <cstdint>

namespace yadibdraw {

// 2 stays 2; every other cell size counts as 1.
int CellOf(int cellSize);
// The cell holding pixel v: floor division, so that pixels left of or above
// the plane fall into cells outside it.
std::int64_t CellIndex(int v, int c);
// The plane exists and has pixel memory.
bool Drawable(const YDIB* plane);
// from..to clipped to 0..extent - 1; false when nothing is left.
bool ClipRange(std::int64_t from, std::int64_t to, int extent, int* lo, int* hi);
// The inclusive pixel rectangle, clipped to the plane (nothing when inverted).
void FillPixels(YDIB* plane, std::uint32_t value, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2);
// The cell (cx, cy) of size c.
void PutCell(YDIB* plane, std::uint32_t value, std::int64_t cx, std::int64_t cy, int c);
// Cells cx1 to cx2 of cell row cy.
void PutSpan(YDIB* plane, std::uint32_t value, std::int64_t cx1, std::int64_t cy, std::int64_t cx2,
             int c);

class Pattern {
public:
    Pattern(std::uint32_t value, std::uint32_t length)
        : value_(value), length_(length), period_(Period()) {}
    bool On() const { return (value_ & bit_) != 0; }
    // The bit moves left and returns to 1 when it leaves the length.
    void Advance();
    // Whether the bit is on after the given number of moves from the start.
    bool OnAt(std::int64_t step) const;

private:
    // Moves until the bit is back at 1: one more than the run of length bits from bit 1.
    int Period() const;

    std::uint32_t value_;
    std::uint32_t length_;
    int period_;
    std::uint32_t bit_ = 1;
};

} // namespace yadibdraw
