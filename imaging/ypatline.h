// Thread lines beyond a plain pen line: patterned lines (zigzags, chains, ticks,
// double and triple lines, chevrons, crosses), dashed lines following a bit
// pattern and shaded lines imitating a twisted thread; the unit-cell point
// templates of the line kinds; and the list that shows line patterns.
//
// The routines draw with GDI, or with GDI+ while the device context carries a
// bound YGraphics. They compute in double precision and truncate every end
// point toward zero (clamped into the int range). The pens they make are
// released before they return, and the device context's previous GDI pen and
// the binding's previous GDI+ pen are current again.
//
// Damaged input never makes a paint hang: a step is at least one pixel long,
// under GDI only the steps near the clip box are walked, and a line has at most
// kPatLineMaxSteps steps where nothing bounds the walk (GDI+, no clip box) or
// kPatLineMaxClippedSteps where the clip box does; longer lines take longer steps.
#pragma once

#include "controls/ylinestyle.h"
#include "imaging/yshape.h"
#include "platform/wingdi.h"

#include <cstdint>

class YDC;

constexpr int kPatLineMaxSteps = 1 << 14;
constexpr int kPatLineMaxClippedSteps = 1 << 24;
constexpr int kPatLineMaxType = 12;

// Pattern type 0 is one line with the current pen; types 1 to 12 the patterns,
// with pens of the colour; other types draw nothing. A segment length not above
// 0 means 4.0. The pen width base sets the thin and thick pens of types 7 to 9,
// the pen width the pen of the others.
void YDC_DrawPatternLine(YDC* dc, COLORREF colour, int type, double penWidthBase, int x0, int y0,
                         int x1, int y1, double segmentLength, int penWidth = 1);

// Dash bits 0 give one line. Otherwise segments of the segment length (one
// segment when it is not above 0) drawn with the current pen where the cycle's
// bit is set; a cycle is period + 1 segments, bits 0 to period.
void YDC_DrawDashLine(YDC* dc, std::uint32_t dashBits, int period, int x0, int y0, int x1, int y1,
                      double segmentLength);

// Short strokes across the line in a light, a base and a dark pen of the colour.
void YDC_DrawShadedLine(YDC* dc, COLORREF colour, int x0, int y0, int x1, int y1);

// The light (HSV value x 2.5, at most 1) and dark (value x 0.7) pen colours.
COLORREF YShadedLine_Light(COLORREF colour);
COLORREF YShadedLine_Dark(COLORREF colour);

// Fills the points with the unit-cell template of line kinds 0 to 5 (emptied
// first); a kind above 5 leaves them unchanged.
void YShape_LineKindPoints(int lineKind, YShapePoints& points, int variant);

// A line-style list whose pattern column shows "BS:<type>" as a patterned line,
// "PT:<8 hex digits><separator><2 decimal digits>" as a dashed line (dash bits,
// period) and "ST:<cells>" as a line style; any other text shows nothing.
class YListBox_LinePat : public YListBox_LineStyle {
public:
    void DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2, const YSubStr& text,
                      int reserved, YTextStyle* style, int alignment) override; // 136
};
