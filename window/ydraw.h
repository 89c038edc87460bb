// The drawing primitives of a device context: lines, outlines, fills, ellipses,
// polygons and the two-colour bevels of three-dimensional frames.
//
// Every rectangle is inclusive: (left, top, right, bottom) covers
// right - left + 1 by bottom - top + 1 pixels. While a YGraphics is bound to the
// device context, a primitive draws with GDI+ through the binding's current pen
// (lines, outlines) or brush (fills); otherwise with GDI through the pen and
// brush selected in the device context. Axis-aligned lines, frames and filled
// rectangles give the same pixels in both; GDI+ antialiases diagonals and
// ellipses inside the same bounds.
//
// A GDI fill draws its border with a temporary pen in the colour of the selected
// brush, so afterwards the pen slot holds its initial pen again: select your pen
// again after a fill. A device context without an HDC draws nothing.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wingdi.h"
#include "platform/wingdiplus.h"

class YDC;
class YPen;

// Lines. DrawLine leaves out the end point under GDI and draws it under GDI+;
// the others draw both ends in both.
void YDC_DrawLine(YDC* dc, int x1, int y1, int x2, int y2);
void YDC_Line(YDC* dc, YPoint from, YPoint to);
// GDI truncates the coordinates toward zero; GDI+ draws them as they are.
void YDC_DrawLineF(YDC* dc, double x1, double y1, double x2, double y2);
void YDC_DrawHLine(YDC* dc, int x1, int x2, int y);
void YDC_DrawVLine(YDC* dc, int x, int y1, int y2);

// Outlines with the current pen, all four corner pixels included.
void YDC_DrawFrame(YDC* dc, const YRect& rect);
void YDC_FrameRect(YDC* dc, const RECT& rect);
void YDC_DrawFrameF(YDC* dc, double left, double top, double right, double bottom);
// The top and left edges, or the bottom and right edges.
void YDC_DrawTopLeft(YDC* dc, const YRect& rect);
void YDC_DrawBottomRight(YDC* dc, const YRect& rect);

// Fills with the current brush.
void YDC_FillRect(YDC* dc, const YRect& rect);
void YDC_FillEllipse(YDC* dc, const YRect& rect);
// Alternate fill mode.
void YDC_FillPolygon(YDC* dc, const POINT* points, int count);
// An ellipse outline with the current pen; GDI takes the brush out for the call.
void YDC_DrawEllipseOutline(YDC* dc, const YRect& rect);
// An ellipse filled with the current brush and outlined with the current pen.
void YDC_DrawEllipse(YDC* dc, const YRect& rect);

// Two-colour operations. Under GDI each pen is selected in turn and the last one
// stays selected; under GDI+ each draws with a GDI+ pen of its colour and width,
// and the binding keeps its own pen. A null pen leaves its edges out.
//
// Top and left edges in the first pen, right and bottom edges in the second (the
// top-right and bottom-left corners take the second).
void YDC_DrawBevel(YDC* dc, YPen* topLeft, YPen* bottomRight, const YRect& rect);
// Rows y and y + 1, or columns x and x + 1.
void YDC_DrawEtchedHLine(YDC* dc, YPen* first, YPen* second, int x1, int x2, int y);
void YDC_DrawEtchedVLine(YDC* dc, YPen* first, YPen* second, int x, int y1, int y2);
// Raised: bevel (a, b) outside, then top-left in c and bottom-right in d one pixel
// inside. Sunken: bevel (b, a) outside, top-left in d and bottom-right in c inside.
void YDC_Draw3DFrame(YDC* dc, YPen* a, YPen* b, YPen* c, YPen* d, bool raised, const YRect& rect);
// Bevel (p4, p1) outside, bevel (p2, p3) one pixel inside.
void YDC_DrawDoubleBevel(YDC* dc, YPen* p1, YPen* p2, YPen* p3, YPen* p4, const YRect& rect);
// GDI+ only: false without a binding. Raised: a bevel in a and b. Otherwise the
// sunken two-pen field frame. The binding's current pen is b afterwards.
bool YDC_DrawBevelEx(YDC* dc, GpPen* a, GpPen* b, bool raised, const YRect& rect);
// The dotted XOR focus frame in the colour (drawing it twice removes it). The
// RECT goes to the system as it is, so its right and bottom are exclusive.
void YDC_DrawFocusRect(YDC* dc, COLORREF colour, const RECT& rect);
