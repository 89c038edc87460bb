/*
 * Draws lines, frames, rectangles, ellipses and polygons on a YDC through one of two routes. When
 * the context has a YGraphics bound, the shape goes to GDI+ with that object's pen or brush, and
 * the status goes to its Record; otherwise plain GDI draws with what is selected in the device
 * context. A context without a handle draws nothing, and callers get no result back. The helpers
 * even out differences between the two, such as the end pixel LineTo omits and where GDI+ places
 * pixel edges. GDI fills borrow the brush colour for the pen, so the border matches the inside.
 */
#include "window/ydraw.h"

#include "window/ydc.h"
#include "window/ydraw_internal.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

int Direction(int from, int to) {
    return to > from ? 1 : (to < from ? -1 : 0);
}

// One step further, kept inside the int range.
int Beyond(int value, int step) {
    // The sum is formed in 64 bits, so a step past the largest int is clamped instead of wrapping
    // round.
    const long long next = static_cast<long long>(value) + step;
    return static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A line with both end points: the LineTo target moves one pixel further along
// the line; a single point reaches one pixel to the right.
void GdiInclusiveLine(HDC hdc, int x1, int y1, int x2, int y2) {
    // LineTo leaves out its end pixel. From 2 to 5 the target becomes 6, so pixels 2 to 5 are
    // drawn; from 5 to 2 it becomes 1. Callers here pass only horizontal or vertical lines and
    // single points, for which the extra step keeps the direction.
    int dx = Direction(x1, x2), dy = Direction(y1, y2);
    if (dx == 0 && dy == 0) dx = 1;
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, Beyond(x2, dx), Beyond(y2, dy));
}

void GdiFrame(HDC hdc, int l, int t, int r, int b) {
    // With all corners on one pixel, the four LineTo calls below would draw nothing.
    if (l == r && t == b) {
        GdiInclusiveLine(hdc, l, t, r, b);
        return;
    }
    // Each side omits its end pixel, which the next side draws as its start. The last side returns
    // to the first corner, so the frame closes with right and bottom included.
    MoveToEx(hdc, l, t, nullptr);
    LineTo(hdc, r, t);
    LineTo(hdc, r, b);
    LineTo(hdc, l, b);
    LineTo(hdc, l, t);
}

void GdipFrame(YGraphics* g, float l, float t, float r, float b) {
    // Separate lines need no width or height, so the corners may come in any order.
    GpGraphics* native = g->Native();
    GpPen* pen = g->Pen();
    g->Record(GdipDrawLine(native, pen, l, t, r, t));
    g->Record(GdipDrawLine(native, pen, r, t, r, b));
    g->Record(GdipDrawLine(native, pen, r, b, l, b));
    g->Record(GdipDrawLine(native, pen, l, b, l, t));
}

// Device-pixel edges in GDI+ coordinates: without a half-pixel offset the
// integer coordinates name pixel centres, so a pixel's left edge lies half a
// unit before its coordinate.
double EdgeShift(YGraphics* g) {
    // The preset mode stands if the query fails, which gives a shift of 0.5.
    Gdiplus::PixelOffsetMode mode = Gdiplus::PixelOffsetModeDefault;
    GdipGetPixelOffsetMode(g->Native(), &mode);
    return mode == Gdiplus::PixelOffsetModeHalf || mode == Gdiplus::PixelOffsetModeHighQuality
               ? 0.0
               : 0.5;
}

// A brushless pen-only GDI call: the brush slot holds a null brush meanwhile.
void GdiEllipseOutline(YDC* dc, const YRect& rect) {
    // The brush is a local that has to stay alive until Ellipse has drawn with it.
    YBrush hollow;
    dc->Select(hollow);
    Ellipse(dc->Handle(), rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

namespace ydraw {

YGraphics* Binding(YDC* dc) {
    // Null stands both for a missing context and for one without GDI+; drawing functions test
    // CanDraw first, so for them it means the GDI route.
    return dc ? dc->Graphics() : nullptr;
}

bool CanDraw(YDC* dc) {
    return dc && dc->Handle();
}

int Truncate(double value) {
    // NaN would pass through the clamp, and converting it to int is undefined, so it becomes 0.
    // Clamping first does the same job for infinities and huge values; -2.7 gives -2.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

Gdiplus::ARGB ToArgb(COLORREF colour) {
    // COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the two swap places.
    // Pure red 0x000000FF becomes 0xFFFF0000, fully opaque.
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// GDI shapes outline with the pen and fill with the brush; a one-pixel pen in the brush colour
// makes both look like one area. The pen is a member, so the object must live until the shape is
// drawn.
FillPen::FillPen(YDC* dc) : pen_(1, dc->SlotColor(YDC::kSlotBrush)) {
    dc->Select(pen_);
}

} // namespace ydraw

using ydraw::Binding;
using ydraw::CanDraw;

void YDC_DrawLine(YDC* dc, int x1, int y1, int x2, int y2) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        g->Record(GdipDrawLineI(g->Native(), g->Pen(), x1, y1, x2, y2));
        return;
    }
    MoveToEx(dc->Handle(), x1, y1, nullptr);
    // GDI stops short of x2, y2 here; YDC_DrawHLine and YDC_DrawVLine are the calls that include
    // the last pixel.
    LineTo(dc->Handle(), x2, y2);
}

void YDC_Line(YDC* dc, YPoint from, YPoint to) {
    YDC_DrawLine(dc, from.x, from.y, to.x, to.y);
}

void YDC_DrawLineF(YDC* dc, double x1, double y1, double x2, double y2) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        g->Record(GdipDrawLine(g->Native(), g->Pen(), static_cast<float>(x1),
                               static_cast<float>(y1), static_cast<float>(x2),
                               static_cast<float>(y2)));
        return;
    }
    using ydraw::Truncate;
    // No YGraphics is bound at this point, so the call ends in GDI with whole coordinates: 3.9 is
    // drawn at 3. The GDI+ branch keeps the fractions.
    YDC_DrawLine(dc, Truncate(x1), Truncate(y1), Truncate(x2), Truncate(y2));
}

void YDC_DrawHLine(YDC* dc, int x1, int x2, int y) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        g->Record(GdipDrawLineI(g->Native(), g->Pen(), x1, y, x2, y));
        return;
    }
    GdiInclusiveLine(dc->Handle(), x1, y, x2, y);
}

void YDC_DrawVLine(YDC* dc, int x, int y1, int y2) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        g->Record(GdipDrawLineI(g->Native(), g->Pen(), x, y1, x, y2));
        return;
    }
    GdiInclusiveLine(dc->Handle(), x, y1, x, y2);
}

void YDC_DrawFrame(YDC* dc, const YRect& rect) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        GdipFrame(g, static_cast<float>(rect.left), static_cast<float>(rect.top),
                  static_cast<float>(rect.right), static_cast<float>(rect.bottom));
        return;
    }
    GdiFrame(dc->Handle(), rect.left, rect.top, rect.right, rect.bottom);
}

void YDC_FrameRect(YDC* dc, const RECT& rect) {
    // The edges pass unchanged, so the right and bottom lines lie on rect.right and rect.bottom,
    // unlike the Win32 FrameRect, which stays inside them.
    YDC_DrawFrame(dc, {rect.left, rect.top, rect.right, rect.bottom});
}

void YDC_DrawFrameF(YDC* dc, double left, double top, double right, double bottom) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        GdipFrame(g, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                  static_cast<float>(bottom));
        return;
    }
    using ydraw::Truncate;
    GdiFrame(dc->Handle(), Truncate(left), Truncate(top), Truncate(right), Truncate(bottom));
}

void YDC_DrawTopLeft(YDC* dc, const YRect& rect) {
    // Both lines include their ends, so the shared corner is drawn twice, which shows with a
    // translucent pen or an inverting raster mode. The outer ends are also covered by
    // YDC_DrawBottomRight.
    YDC_DrawHLine(dc, rect.left, rect.right, rect.top);
    YDC_DrawVLine(dc, rect.left, rect.top, rect.bottom);
}

void YDC_DrawBottomRight(YDC* dc, const YRect& rect) {
    YDC_DrawHLine(dc, rect.left, rect.right, rect.bottom);
    YDC_DrawVLine(dc, rect.right, rect.top, rect.bottom);
}

void YDC_FillRect(YDC* dc, const YRect& rect) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        // GDI+ wants a corner and a size, so the smaller coordinate of each pair serves as the
        // corner.
        g->Record(GdipFillRectangleI(g->Native(), g->Brush(), std::min(rect.left, rect.right),
                                     std::min(rect.top, rect.bottom), rect.Width(), rect.Height()));
        return;
    }
    ydraw::FillPen pen(dc);
    Rectangle(dc->Handle(), rect.left, rect.top, rect.right, rect.bottom);
}

void YDC_FillEllipse(YDC* dc, const YRect& rect) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        // The shift moves the box from pixel centres to pixel edges: left 10 becomes 9.5 without a
        // half-pixel offset and stays 10 with one.
        const double shift = EdgeShift(g);
        g->Record(GdipFillEllipse(
            g->Native(), g->Brush(), static_cast<float>(std::min(rect.left, rect.right) - shift),
            static_cast<float>(std::min(rect.top, rect.bottom) - shift),
            static_cast<float>(rect.Width()), static_cast<float>(rect.Height())));
        return;
    }
    ydraw::FillPen pen(dc);
    Ellipse(dc->Handle(), rect.left, rect.top, rect.right, rect.bottom);
}

void YDC_FillPolygon(YDC* dc, const POINT* points, int count) {
    // A negative count has to be stopped here, since converted to size_t it would ask for an
    // enormous vector.
    if (!CanDraw(dc) || !points || count <= 0) return;
    if (YGraphics* g = Binding(dc)) {
        std::vector<GpPoint> gp(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            gp[static_cast<size_t>(i)] = GpPoint{points[i].x, points[i].y};
        // Alternate mode leaves areas enclosed an even number of times empty. The GDI route
        // follows the polygon fill mode set in the device context instead.
        g->Record(GdipFillPolygonI(g->Native(), g->Brush(), gp.data(), count,
                                   Gdiplus::FillModeAlternate));
        return;
    }
    ydraw::FillPen pen(dc);
    Polygon(dc->Handle(), points, count);
}

void YDC_DrawEllipseOutline(YDC* dc, const YRect& rect) {
    if (!CanDraw(dc)) return;
    if (YGraphics* g = Binding(dc)) {
        // The stroke runs through the centres of the extreme pixels.
        const double inset = 0.5 - EdgeShift(g);
        g->Record(GdipDrawEllipse(
            g->Native(), g->Pen(), static_cast<float>(std::min(rect.left, rect.right) + inset),
            static_cast<float>(std::min(rect.top, rect.bottom) + inset),
            static_cast<float>(rect.Width() - 1.0), static_cast<float>(rect.Height() - 1.0)));
        return;
    }
    GdiEllipseOutline(dc, rect);
}

void YDC_DrawEllipse(YDC* dc, const YRect& rect) {
    if (!CanDraw(dc)) return;
    if (Binding(dc)) {
        // Filling comes first, or it would cover the inner half of the stroke. The GDI route needs
        // no such order, as one Ellipse call uses both the selected pen and brush.
        YDC_FillEllipse(dc, rect);
        YDC_DrawEllipseOutline(dc, rect);
        return;
    }
    Ellipse(dc->Handle(), rect.left, rect.top, rect.right, rect.bottom);
}
