/*
 * Turns requests for small glyphs into coordinates for the polygon, line and rectangle primitives.
 * Arrow heads and triangles are filled polygons, while ticks, chevrons and shaft arrows are
 * separate lines. Drawing and filling a character cell both take their rectangle from CellAt, so
 * they cover the same pixels.
 */
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"
#include "window/ygraphics.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <cstdlib>

namespace {

void Triangle(YDC* dc, POINT a, POINT b, POINT c) {
    const POINT points[3] = {a, b, c};
    YDC_FillPolygon(dc, points, 3);
}

// Both edges count, so 10 to 17 is 8 wide; abs accepts swapped edges.
int Width(const YRect& r) {
    return std::abs(r.right - r.left) + 1;
}

int Height(const YRect& r) {
    return std::abs(r.bottom - r.top) + 1;
}

// The cell right of x that ends one row above the baseline y.
YRect CellAt(int x, int y) {
    // For x = 10, y = 20 this is columns 12 to 17 and rows 8 to 19, 6 by 12 inclusive.
    return {x + 2, y - 12, x + 7, y - 1};
}

} // namespace

void YDC_DrawArrowHead(YDC* dc, int size, int direction, int x, int y) {
    if (!dc) return;
    // Rounds down: size 7 gives a base from 3 before the axis to 3 after it.
    const int half = size / 2;
    switch (direction) {
    case kGlyphLeft:
        Triangle(dc, {x, y}, {x + size, y - half}, {x + size, y + half});
        break;
    case kGlyphRight:
        Triangle(dc, {x, y}, {x - size, y - half}, {x - size, y + half});
        break;
    case kGlyphUp:
        Triangle(dc, {x, y}, {x - half, y + size}, {x + half, y + size});
        break;
    case kGlyphDown:
        Triangle(dc, {x, y}, {x - half, y - size}, {x + half, y - size});
        break;
    default:
        break;
    }
}

void YDC_DrawTriangle(YDC* dc, int kind, const YRect& rect) {
    if (!dc) return;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Each kind leaves out the corner opposite its right angle; kind 1 omits the bottom right.
    switch (kind) {
    case 1:
        Triangle(dc, {r, t}, {l, t}, {l, b});
        break;
    case 2:
        Triangle(dc, {l, t}, {r, t}, {r, b});
        break;
    case 3:
        Triangle(dc, {l, t}, {l, b}, {r, b});
        break;
    case 4:
        Triangle(dc, {r, t}, {l, b}, {r, b});
        break;
    default:
        break;
    }
}

void YDC_DrawTickLines(YDC* dc, int dx, int dy, const YRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    YDC_DrawLine(dc, l, b - dy, l + dx, b);
    // Starts at the first line's end, painting the joint pixel that a GDI line leaves out.
    YDC_DrawLine(dc, l + dx, b, r, t + dy);
}

void YDC_DrawTick(YDC* dc, int thickness, const YRect& rect) {
    // A 12 by 12 rectangle at the origin gives dx = dy = 3, so the first stroke runs (0,8),
    // (3,11), (11,3).
    const int dx = Width(rect) / 4;
    const int dy = Height(rect) / 4;
    const int strokes = thickness > 2 ? 3 : 2;
    // Each stroke is one row lower, so the tick reaches one or two rows below the rectangle.
    for (int i = 0; i < strokes; ++i)
        YDC_DrawTickLines(dc, dx, dy, {rect.left, rect.top + i, rect.right, rect.bottom + i});
}

void YDC_DrawArrowLines(YDC* dc, int kind, const YRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int w = Width(rect), h = Height(rect);
    if (kind == 1) {
        // At least 1, so the barbs still slant in a rectangle under three rows high.
        const int c = std::max(h / 3, 1);
        const int cx = l + w / 2 - 1;
        // All three lines start at the tip, so it is painted even where end points are left out.
        // In a 6 by 12 cell the shaft is at l + 2 and the barbs end at l and l + 4, four rows up.
        YDC_DrawLine(dc, cx, b, cx, t);
        YDC_DrawLine(dc, cx, b, l, b - c);
        YDC_DrawLine(dc, cx, b, l + 2 * (w / 2 - 1), b - c);
    } else if (kind == 0) {
        // In 12 rows the point is at t + 5 and the arms end at t and t + 10.
        const int mid = t + h / 2 - 1;
        YDC_DrawLine(dc, l, mid, r, t);
        YDC_DrawLine(dc, l, mid, r, mid + h / 2 - 1);
    }
}

void YDC_DrawArrowInCell(YDC* dc, int kind, int x, int y) {
    YDC_DrawArrowLines(dc, kind, CellAt(x, y));
}

void YDC_FillCellInset(YDC* dc, YBrush* brush, int x, int y) {
    if (!dc) return;
    YGraphics* g = dc->Graphics();
    if (!g || !brush) {
        // On this path the brush stays selected afterwards, whereas the GDI+ path puts the
        // previous one back.
        dc->Select(brush);
        YDC_FillRect(dc, CellAt(x, y));
        return;
    }
    // GDI+ fills with the binding's brush: one of the brush's colour for this fill.
    const YGdipBrush fill(brush->Color());
    if (!fill.Native()) return;
    GpSolidFill* previous = g->Brush();
    g->SetBrush(fill.Native());
    YDC_FillRect(dc, CellAt(x, y));
    // Must happen before fill is destroyed at the end of the function, or the binding would keep a
    // dead brush.
    g->SetBrush(previous);
}

void YDC_DrawSideArrowLines(YDC* dc, const YRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right;
    const int w = Width(rect), h = Height(rect);
    const int mid = t + h / 2 - 1;
    YDC_DrawLine(dc, r, mid, l, mid);
    // The barbs go back a third of the width: for 12 by 9 they end at r - 4, on rows t and t + 6,
    // with the tip on t + 3.
    YDC_DrawLine(dc, r, mid, r - w / 3, t);
    YDC_DrawLine(dc, r, mid, r - w / 3, mid + h / 2 - 1);
}
