// Raster primitives of the pixel tools: dots, spans, patterned lines,
// rectangles and thick frames, box fills, ellipses and the flood fill. Each
// writes one value into one plane; coordinates are image pixels, the cell size
// is 1 or 2 (anything but 2 counts as 1). The cell of a pixel coordinate is
// the coordinate divided by the cell size, rounded down. Pixels outside the
// plane are not written, and a plane without pixel memory is left alone.
//
// A line pattern is a value and a length mask: the pattern bit starts at 1,
// a cell is drawn when the bit is set in the value, and the bit moves left
// after every cell and returns to 1 when it leaves the length.
#pragma once

#include "foundation/ygeom.h"
#include "window/ydib.h"

#include <cstdint>

// One cell: the pixel (x, y), or with cell size 2 the 2 by 2 block from it.
void YADIB_PlotDot(YDIB* plane, std::uint32_t value, int x, int y, int cellSize);
// Cells x1 to x2 of cell row y (nothing when x1 > x2).
void YADIB_DrawSpan(YDIB* plane, std::uint32_t value, int x1, int y, int x2, int cellSize);
// The patterned line of cells between the cells holding the two end points.
// Both end cells are candidates for the pattern; a line whose end cells
// coincide draws that cell whatever the pattern.
void YADIB_DrawLine(YDIB* plane, std::uint32_t value, int cellSize, std::uint32_t patternValue,
                    std::uint32_t patternLength, int x1, int y1, int x2, int y2);
// Top, right, bottom and left side, each a line restarting the pattern.
void YADIB_DrawRect(YDIB* plane, std::uint32_t value, int cellSize, std::uint32_t patternValue,
                    std::uint32_t patternLength, int left, int top, int right, int bottom);
// count rectangles, each one pixel inside the one before.
void YADIB_DrawFrame(int count, YDIB* plane, std::uint32_t value, int cellSize,
                     std::uint32_t patternValue, std::uint32_t patternLength, int left, int top,
                     int right, int bottom);
// Every pixel of the inclusive rectangle; nothing when x1 > x2 or y1 > y2.
void YADIB_FillBox(YDIB* plane, std::uint32_t value, int x1, int y1, int x2, int y2);
// The ellipse of cells inscribed in the cell rectangle of the two corners:
// its outline with the pattern, or filled. An even number of cells across
// splits it into two halves one cell apart; the outline touches all four
// sides of the rectangle and never leaves it. Corners in any order.
void YADIB_EllipseCore(YDIB* plane, std::uint32_t value, int cellSize, bool fill,
                       std::uint32_t patternValue, std::uint32_t patternLength, int x1, int y1,
                       int x2, int y2);
void YADIB_DrawEllipse(YDIB* plane, std::uint32_t value, int cellSize, std::uint32_t patternValue,
                       std::uint32_t patternLength, int x1, int y1, int x2, int y2);
void YADIB_FillEllipse(YDIB* plane, std::uint32_t value, int cellSize, int x1, int y1, int x2,
                       int y2);
// Four-connected fill of the region of the seed pixel's value. The bounding
// rectangle of the filled pixels goes to result when given. A seed outside
// the plane, or a value that the plane would store as the seed's own, changes
// nothing and leaves result untouched.
void YADIB_FloodFill(YDIB* plane, std::uint32_t value, YRect* result, int x, int y);

// The line pattern of a text of '0' and '1' (up to 32 characters; anything but
// '1' counts as 0): bit i of the length for every character, bit i of the value
// for every '1'. Without a text both are 255 (solid).
void YPBox_ParseBitPattern(const char* text, std::uint32_t* value, std::uint32_t* length);
