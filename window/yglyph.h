// Small shapes that controls draw instead of bitmaps: filled and stepped
// arrows, arrow heads, right-angled triangles, ticks and the line glyphs of
// control characters. Fills use the current brush, lines the current pen, with
// the line-end rules of the drawing primitives (a GDI line leaves out its end
// point, a GDI+ line draws it). Every rectangle is inclusive.
#pragma once

#include "foundation/ygeom.h"

class YDC;
class YBrush;

// Directions, throughout.
enum YGlyphDirection { kGlyphLeft = 0, kGlyphRight = 1, kGlyphUp = 2, kGlyphDown = 3 };

// Flags of the arrow glyphs; the low four bits hold the direction.
constexpr int kArrowDirectionMask = 0xF;
constexpr int kArrowBar = 0x100;       // a bar on the tip side
constexpr int kArrowDouble = 0x200;    // two arrows one behind the other
constexpr int kArrowNarrow = 0x400;    // a narrower arrow, centred
constexpr int kArrowFramed = 0x800;    // inset by 2 and framed
constexpr int kArrowBaseLine = 0x1000; // inset by 2, framed, and a line along the base

// A filled arrow in the rectangle.
void YDC_DrawArrowGlyph(YDC* dc, int flags, const YRect& rect);
// The same arrow built from one-pixel lines with the current pen, in steps
// that shorten the line by one pixel at both ends.
void YDC_DrawArrowGlyphEx(YDC* dc, int flags, const YRect& rect);
// A filled triangle with its tip at (x, y), `size` long and `size` / 2 to
// each side of its axis.
void YDC_DrawArrowHead(YDC* dc, int size, int direction, int x, int y);
// A filled right-angled triangle with the right angle at the corner: 1 top-left,
// 2 top-right, 3 bottom-left, 4 bottom-right. Other kinds draw nothing.
void YDC_DrawTriangle(YDC* dc, int kind, const YRect& rect);
// Two lines: (l, b - dy) to (l + dx, b), then on to (r, t + dy).
void YDC_DrawTickLines(YDC* dc, int dx, int dy, const YRect& rect);
// A tick two lines thick, three above thickness 2.
void YDC_DrawTick(YDC* dc, int thickness, const YRect& rect);
// Kind 1: a down arrow of three lines; kind 0: a "<" chevron.
void YDC_DrawArrowLines(YDC* dc, int kind, const YRect& rect);
// The arrow lines in the 6 by 12 cell that ends one row above the baseline y.
void YDC_DrawArrowInCell(YDC* dc, int kind, int x, int y);
// Selects the brush and fills that cell.
void YDC_FillCellInset(YDC* dc, YBrush* brush, int x, int y);
// A right-pointing arrow of a shaft and two barbs.
void YDC_DrawSideArrowLines(YDC* dc, const YRect& rect);
