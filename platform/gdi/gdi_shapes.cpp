// Filled shapes: Rectangle, RoundRect, Ellipse, Polygon, and the rectangle helpers FillRect,
// FrameRect, InvertRect and DrawFocusRect.
#include "platform/gdi/gdi_raster.h"
#include "platform/gdi/gdi_vector.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace yplat {
namespace {

// Per row of a box: the first and last pixel (relative to the box's left); empty when
// first > last.
struct RowExtent {
    int first;
    int last;
};
using Rows = std::vector<RowExtent>;
// Row j of a shape's box.
using RowOf = std::function<RowExtent(int j)>;

RowOf RectRows(int width) {
    return [width](int) { return RowExtent{0, width - 1}; };
}

// The pixels whose centres lie inside the ellipse inscribed in a width x height box.
RowExtent EllipseRow(int width, int height, int j) {
    const double a = width / 2.0, b = height / 2.0;
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    const double dy = (j - cy) / b;
    const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    const int first = static_cast<int>(std::ceil(cx - half - 1e-9));
    return {first, width - 1 - first};
}

RowOf EllipseRows(int width, int height) {
    return [width, height](int j) { return EllipseRow(width, height, j); };
}

// The corners are quarters of a cornerWidth x cornerHeight ellipse.
RowOf RoundRectRows(int width, int height, int cornerWidth, int cornerHeight) {
    cornerWidth = std::min(cornerWidth, width);
    cornerHeight = std::min(cornerHeight, height);
    if (cornerWidth <= 1 || cornerHeight <= 1) return RectRows(width);
    const int top = cornerHeight / 2; // rows taken from the corner ellipse at the top and bottom
    return [=](int j) {
        const int k = std::min(j, height - 1 - j);
        const int inset = k < top ? EllipseRow(cornerWidth, cornerHeight, k).first : 0;
        return RowExtent{inset, width - 1 - inset};
    };
}

// The rows of a shape one pixel thinner everywhere (a pixel stays when it and its four
// neighbours are inside).
Rows Erode(const Rows& rows) {
    Rows inner(rows.size(), RowExtent{0, -1});
    for (size_t j = 1; j + 1 < rows.size(); ++j) {
        const RowExtent& up = rows[j - 1];
        const RowExtent& row = rows[j];
        const RowExtent& down = rows[j + 1];
        inner[j] = {std::max({row.first + 1, up.first, down.first}),
                    std::min({row.last - 1, up.last, down.last})};
    }
    return inner;
}

bool PenIsStyled(const DeviceContext& dc) {
    const auto* pen = dc.State().pen.As<PenObject>();
    if (!pen || DevicePenWidth(dc) != 1) return false;
    const int style = pen->Style();
    return style != PS_SOLID && style != PS_INSIDEFRAME && style != PS_NULL;
}

// Fills the interior with the brush and the outer ring, as thick as the pen, with the pen.
// With `strokeOutline` only the interior inside a one-pixel ring is filled; the caller strokes
// the ring itself (styled pens).
// The device rectangle the clip can reach.
RECT DeviceClipBounds(DeviceContext& dc) {
    const RECT b = dc.TargetClip().Bounds();
    const POINT o = dc.Origin();
    return RECT{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
}

// Only the rows of the box that can reach the clip are made, with `ring` more on
// each side so that the rows left after erosion are those of the whole shape.
void DrawRowShape(DeviceContext& dc, const RECT& box, const RowOf& rowOf, bool strokeOutline) {
    const int penWidth = DevicePenWidth(dc);
    const int ring = strokeOutline ? 1 : penWidth;
    const RECT visible = DeviceClipBounds(dc);
    const LONGLONG height = LONGLONG{box.bottom} - box.top;
    const auto first =
        static_cast<int>(std::max<LONGLONG>(0, LONGLONG{visible.top} - box.top - ring));
    const auto end =
        static_cast<int>(std::min<LONGLONG>(height, LONGLONG{visible.bottom} - box.top + ring));
    if (first >= end) return;
    Rows rows;
    rows.reserve(static_cast<size_t>(end - first));
    for (int j = first; j < end; ++j)
        rows.push_back(rowOf(j));
    Rows inner = rows;
    for (int i = 0; i < ring; ++i)
        inner = Erode(inner);
    SpanList fill, border;
    for (size_t j = 0; j < rows.size(); ++j) {
        const int y = box.top + first + static_cast<int>(j);
        const RowExtent& outer = rows[j];
        if (outer.first > outer.last) continue;
        const RowExtent& in = inner[j];
        if (in.first > in.last) {
            border.Add(y, box.left + outer.first, box.left + outer.last + 1);
            continue;
        }
        fill.Add(y, box.left + in.first, box.left + in.last + 1);
        border.Add(y, box.left + outer.first, box.left + in.first);
        border.Add(y, box.left + in.last + 1, box.left + outer.last + 1);
    }
    const DCState& s = dc.State();
    PaintSpans(dc, fill, CurrentBrushPaint(dc, true), s.rop2);
    if (penWidth == 0 || strokeOutline) return;
    const auto* pen = s.pen.As<PenObject>();
    PaintSpans(dc, border, SolidPaint(dc.Target(), PenColor(dc, *pen)), s.rop2);
}

// The device box of a shape: corners ordered, right and bottom exclusive; GM_ADVANCED includes
// the right and bottom edge. Without a pen the box loses its last row and column; a wide pen
// is centred on the outline unless it is PS_INSIDEFRAME.
RECT ShapeBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
    RECT r = DeviceRect(dc, left, top, right, bottom);
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (dc.State().graphicsMode == GM_ADVANCED) ++r.right, ++r.bottom;
    const int width = DevicePenWidth(dc);
    if (width == 0) --r.right, --r.bottom;
    const auto* pen = dc.State().pen.As<PenObject>();
    if (width > 1 && pen->Style() != PS_INSIDEFRAME) {
        r.left -= (width - 1) / 2;
        r.top -= (width - 1) / 2;
        r.right += width / 2;
        r.bottom += width / 2;
    }
    return r;
}

// Shapes larger than this many device pixels across are refused (their sizes stay ints).
constexpr int kMaxShapeExtent = 1 << 30;

bool DrawableBox(const RECT& box) {
    const LONGLONG w = LONGLONG{box.right} - box.left, h = LONGLONG{box.bottom} - box.top;
    return w > 0 && h > 0 && w <= kMaxShapeExtent && h <= kMaxShapeExtent;
}

// The scanline fill of polygons in device coordinates: a pixel is filled when its integer point
// is inside (edges on the left and top count, those on the right and bottom do not).
void FillPolygons(DeviceContext& dc, const std::vector<std::vector<POINT>>& polygons) {
    if (VectorSink* vector = dc.Vector()) return vector->FillPolygons(dc, polygons);
    struct Edge {
        double x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    double minY = 1e18, maxY = -1e18;
    for (const auto& poly : polygons)
        for (size_t i = 0; i < poly.size(); ++i) {
            const POINT a = poly[i], b = poly[(i + 1) % poly.size()];
            minY = std::min<double>(minY, a.y);
            maxY = std::max<double>(maxY, a.y);
            if (a.y == b.y) continue;
            edges.push_back(a.y < b.y
                                ? Edge{double(a.x), double(a.y), double(b.x), double(b.y), 1}
                                : Edge{double(b.x), double(b.y), double(a.x), double(a.y), -1});
        }
    if (edges.empty()) return;
    const bool winding = dc.State().polyFillMode == WINDING;
    SpanList spans;
    std::vector<std::pair<double, int>> crossings;
    const RECT visible = dc.TargetClip().Bounds();
    const double lowest = std::max(minY, double(visible.top - dc.Origin().y));
    const double highest = std::min(maxY, double(visible.bottom - dc.Origin().y));
    for (int y = static_cast<int>(lowest); y < static_cast<int>(highest); ++y) {
        const double sy = y;
        crossings.clear();
        for (const Edge& e : edges)
            if (sy >= e.y0 && sy < e.y1)
                crossings.emplace_back(e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0),
                                       e.direction);
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) continue;
            const int x0 = static_cast<int>(std::ceil(crossings[i].first));
            const int x1 = static_cast<int>(std::ceil(crossings[i + 1].first));
            spans.Add(y, x0, x1);
        }
    }
    spans.Normalize();
    PaintSpans(dc, spans, CurrentBrushPaint(dc, true), dc.State().rop2);
}

// The four sides of a one-unit frame.
std::vector<RECT> FrameRects(const RECT& r) {
    std::vector<RECT> sides{{r.left, r.top, r.right, r.top + 1}};
    if (r.bottom - 1 > r.top) sides.push_back({r.left, r.bottom - 1, r.right, r.bottom});
    if (r.bottom - 1 > r.top + 1) {
        sides.push_back({r.left, r.top + 1, r.left + 1, r.bottom - 1});
        if (r.right - 1 > r.left) sides.push_back({r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    return sides;
}

// The pixels of a one-pixel frame in the rows the clip can reach.
SpanList FrameSpans(DeviceContext& dc, const RECT& r) {
    const RECT visible = DeviceClipBounds(dc);
    SpanList spans;
    spans.Add(r.top, r.left, r.right);
    if (r.bottom - 1 > r.top) spans.Add(r.bottom - 1, r.left, r.right);
    const int first = std::max(r.top + 1, visible.top);
    const int end = std::min(r.bottom - 1, visible.bottom);
    for (int y = first; y < end; ++y) {
        spans.Add(y, r.left, r.left + 1);
        if (r.right - 1 > r.left) spans.Add(y, r.right - 1, r.right);
    }
    spans.Normalize();
    return spans;
}

BOOL DrawPolygons(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !points || !counts || polygons <= 0) return FALSE;
    std::vector<std::vector<POINT>> device;
    for (int p = 0; p < polygons; ++p) {
        if (counts[p] < 2) return FALSE;
        std::vector<POINT> poly;
        for (int i = 0; i < counts[p]; ++i)
            poly.push_back(dc->ToDevice(*points++));
        device.push_back(std::move(poly));
    }
    FillPolygons(*dc, device);
    for (const auto& poly : device)
        StrokeDevicePath(*dc, poly, true);
    return TRUE;
}

} // namespace
} // namespace yplat

using namespace yplat;

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const RECT box = ShapeBox(*dc, left, top, right, bottom);
    if (box.right <= box.left || box.bottom <= box.top) return TRUE;
    if (!DrawableBox(box)) return FALSE;
    if (VectorSink* vector = dc->Vector()) {
        vector->Shape(*dc, VectorShape::Rectangle, box, SIZE{0, 0});
        return TRUE;
    }
    const bool styled = PenIsStyled(*dc);
    DrawRowShape(*dc, box, RectRows(box.right - box.left), styled);
    if (styled)
        StrokeDevicePath(*dc,
                         {{box.left, box.top},
                          {box.right - 1, box.top},
                          {box.right - 1, box.bottom - 1},
                          {box.left, box.bottom - 1}},
                         true);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const RECT box = ShapeBox(*dc, left, top, right, bottom);
    if (box.right <= box.left || box.bottom <= box.top) return TRUE;
    if (!DrawableBox(box)) return FALSE;
    const int w = box.right - box.left, h = box.bottom - box.top;
    const int cw = std::abs(dc->ScaleWidth(width)), ch = std::abs(dc->ScaleHeight(height));
    if (VectorSink* vector = dc->Vector()) {
        vector->Shape(*dc, VectorShape::RoundRect, box, SIZE{cw, ch});
        return TRUE;
    }
    DrawRowShape(*dc, box, RoundRectRows(w, h, cw, ch), false);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const RECT box = ShapeBox(*dc, left, top, right, bottom);
    if (box.right <= box.left || box.bottom <= box.top) return TRUE;
    if (!DrawableBox(box)) return FALSE;
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (VectorSink* vector = dc->Vector()) {
        vector->Shape(*dc, VectorShape::Ellipse, box, SIZE{0, 0});
        return TRUE;
    }
    DrawRowShape(*dc, box, EllipseRows(w, h), false);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    return DrawPolygons(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    return DrawPolygons(hdc, points, counts, polygons);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    auto brush = GetGdiObjectAs<BrushObject>(handle, GdiKind::Brush);
    if (!dc || !rect || !brush) return 0;
    const RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (VectorSink* vector = dc->Vector())
        vector->FillRects(*dc, {r}, brush.get(), 0);
    else
        PaintRect(*dc, r, BrushPaint(*dc, brush.get(), false), R2_COPYPEN);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    auto brush = GetGdiObjectAs<BrushObject>(handle, GdiKind::Brush);
    if (!dc || !rect || !brush) return 0;
    const RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    if (VectorSink* vector = dc->Vector()) {
        vector->FillRects(*dc, FrameRects(r), brush.get(), 0);
        return 1;
    }
    PaintSpans(*dc, FrameSpans(*dc, r), BrushPaint(*dc, brush.get(), false), R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !rect) return FALSE;
    Paint all;
    all.none = false;
    all.raw = dc->Target().RawMask();
    PaintRect(*dc, DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom), all,
              R2_XORPEN);
    return TRUE;
}

// XORs a one-pixel dotted frame: a checkerboard of the background colour (on pixels whose
// device x + y is even) and the text colour, as a monochrome pattern brush would give.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !rect) return FALSE;
    const RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    const PixelView view = dc->Target();
    Paint dots;
    dots.none = false;
    dots.solid = false;
    dots.width = dots.height = 2;
    const DWORD back = view.FromColor(dc->State().bkColor & 0xFFFFFF);
    const DWORD text = view.FromColor(dc->State().textColor & 0xFFFFFF);
    dots.pattern = {back, text, text, back};
    dots.org = dc->Origin();
    PaintSpans(*dc, FrameSpans(*dc, r), dots, R2_XORPEN);
    return TRUE;
}
