// The rich-text renderer: draws or measures the charset runs of a string view on
// a device context with a text style (style codes, formulas, mark glyphs,
// control codes, escaped Unicode and code-page text), and places such a text
// in a rectangle.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/ystr.h"

#include <cstdint>

class YDC;
class YTextStyle;

namespace YRichText {

// Interprets one style run; base gives the heights of 'H' and 'h' with 0.
// Colours and background mode stay in the device context after the call.
void ApplyCommands(YTextStyle* style, YDC* dc, const std::uint8_t* bytes, int count,
                   const YTextStyle* base);
void ApplyCommandString(const YStr& commands, YDC* dc, YTextStyle* style, const YTextStyle* base);

// Draws (or only measures) the view with its baseline at y from x; the style
// keeps the measured box and metrics. Returns the last column and last row.
YPoint DrawRuns(YDC* dc, int x, int y, const YSubStr& view, YTextStyle* style, bool draw);
YPoint Measure(YDC* dc, const YSubStr& view, YTextStyle* style);

// One formula run (the bytes inside its group) at baseline y from x; the style's
// metrics give the construct's width, ascent and descent afterwards.
void DrawFormula(YTextStyle* style, const std::uint8_t* bytes, YDC* dc, int count, bool draw, int x,
                 int y);

// Horizontal placement in the low four bits of the flags.
constexpr int kAlignCentre = 0x00;
constexpr int kAlignLeft = 0x01;
constexpr int kAlignRight = 0x02;
// Vertical placement in bits 4..7.
constexpr int kAlignMiddle = 0x00;
constexpr int kAlignTop = 0x10;
constexpr int kAlignBottom = 0x20;
// Draw the whole text even when it is wider than the rectangle.
constexpr int kNoShorten = 0x8000;

// Places the view in the inclusive rectangle, shortened with three dots when it
// does not fit; returns the drawing point ((0, 0) for an empty view).
YPoint DrawInRect(YDC* dc, YTextStyle* style, int flags, const YRect& rect, const YSubStr& view,
                  int dx, int dy);
// Whether DrawInRect with the same arguments draws the whole view inside the
// rectangle's columns: not shortened, and not pushed past an edge by dx.
bool FitsInRect(YDC* dc, const YTextStyle& style, int flags, const YRect& rect, const YSubStr& view,
                int dx);

} // namespace YRichText
