// Lines: MoveToEx, LineTo, Polyline, PolylineTo, and pen strokes for the shapes.
#include "platform/gdi/gdi_raster.h"
#include "platform/gdi/gdi_vector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yplat {
namespace {

// The steps [first, last) of n along an axis from `start` in direction `step` that stay
// inside [lo, hi).
void StepRange(LONGLONG start, int step, LONGLONG n, LONGLONG lo, LONGLONG hi, LONGLONG* first,
               LONGLONG* last) {
    LONGLONG a = step > 0 ? lo - start : start - hi + 1;
    LONGLONG b = step > 0 ? hi - start : start - lo + 1;
    *first = std::clamp<LONGLONG>(a, 0, n);
    *last = std::clamp<LONGLONG>(b, *first, n);
}

// Calls f(x, y) for the pixels of the line from a to b: one per step along the major axis,
// the minor coordinate rounded to nearest with halves toward the start. The end point is
// included only when asked. Steps whose major coordinate is outside `bounds` are not visited;
// skipped(count) is told how many, so that dash patterns stay in phase.
template <typename F, typename S>
void LinePixels(POINT a, POINT b, bool includeEnd, const RECT& bounds, F&& f, S&& skipped) {
    const LONGLONG dx = std::llabs(LONGLONG{b.x} - a.x), dy = std::llabs(LONGLONG{b.y} - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const LONGLONG major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const LONGLONG n = major + (includeEnd ? 1 : 0);
    LONGLONG first, last;
    if (xMajor)
        StepRange(a.x, sx, n, bounds.left, bounds.right, &first, &last);
    else
        StepRange(a.y, sy, n, bounds.top, bounds.bottom, &first, &last);
    skipped(first);
    // 2 i minor reaches 2^65 on lines across the whole int range: such lines
    // take 128-bit arithmetic.
    const bool wide = major >= (LONGLONG{1} << 30);
    for (LONGLONG i = first; i < last; ++i) {
        LONGLONG off = 0;
        if (wide)
            off = static_cast<LONGLONG>((__int128{2} * i * minor + major - 1) / (2 * major));
        else if (major)
            off = (2 * i * minor + major - 1) / (2 * major);
        if (xMajor)
            f(static_cast<int>(a.x + i * sx), static_cast<int>(a.y + off * sy));
        else
            f(static_cast<int>(a.x + off * sx), static_cast<int>(a.y + i * sy));
    }
    skipped(n - last);
}

class DashState {
public:
    explicit DashState(std::vector<DWORD> pattern) : pattern_(std::move(pattern)) {
        DWORD total = 0;
        for (DWORD v : pattern_)
            total += v;
        if (total == 0)
            pattern_.clear();
        else
            left_ = pattern_[0];
    }
    bool Dashed() const { return !pattern_.empty(); }
    void Skip(LONGLONG count) {
        if (!Dashed() || count <= 0) return;
        DWORD total = 0;
        for (DWORD v : pattern_)
            total += v;
        for (LONGLONG k = count % total; k > 0; --k)
            Next();
    }
    // Whether the next pixel is "on"; advances.
    bool Next() {
        while (left_ == 0) {
            index_ = (index_ + 1) % pattern_.size();
            left_ = pattern_[index_];
        }
        --left_;
        return index_ % 2 == 0;
    }

private:
    std::vector<DWORD> pattern_;
    size_t index_ = 0;
    DWORD left_ = 0;
};

// Adds a disc of diameter w centred on pixel (x, y).
void AddDisc(SpanList& spans, int x, int y, int w) {
    const int lo = (w - 1) / 2;
    const double c = (w - 1) / 2.0 - lo; // centre offset inside the pixel block
    const double r2 = (w / 2.0) * (w / 2.0);
    for (int oy = 0; oy < w; ++oy) {
        const double dy = oy - lo - c;
        const double half2 = r2 - dy * dy;
        if (half2 < 0) continue;
        const double half = std::sqrt(half2);
        const int x0 = static_cast<int>(std::ceil(c + lo - half - 1e-9));
        const int x1 = w - 1 - x0;
        if (x1 >= x0) spans.Add(y + oy - lo, x - lo + x0, x - lo + x1 + 1);
    }
}

} // namespace

// On/off run lengths of the cosmetic styles, starting with "on".
std::vector<DWORD> DashPattern(const PenObject& pen) {
    switch (pen.Style()) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
        return {1, 1};
    case PS_USERSTYLE:
        return pen.userStyle;
    default:
        return {};
    }
}

int DevicePenWidth(const DeviceContext& dc) {
    const auto* pen = dc.State().pen.As<PenObject>();
    if (!pen || pen->Style() == PS_NULL) return 0;
    if (pen->width <= 1 && !pen->IsGeometric()) return 1;
    const int w = std::abs(dc.ScaleWidth(pen->width));
    return w < 1 ? 1 : w;
}

void StrokeDevicePath(DeviceContext& dc, const std::vector<POINT>& points, bool closed) {
    if (VectorSink* vector = dc.Vector()) return vector->Stroke(dc, points, closed);
    const auto* pen = dc.State().pen.As<PenObject>();
    const int width = DevicePenWidth(dc);
    if (!pen || width == 0 || points.empty()) return;
    const DCState& s = dc.State();
    DashState dash(width == 1 ? DashPattern(*pen) : std::vector<DWORD>{});
    SpanList on, gap;
    auto plot = [&](int x, int y) {
        if (width > 1) {
            AddDisc(on, x, y, width);
        } else if (!dash.Dashed() || dash.Next()) {
            on.Add(y, x, x + 1);
        } else {
            gap.Add(y, x, x + 1);
        }
    };
    // Steps outside the clip's bounds (widened by the pen) are not walked.
    RECT bounds = dc.TargetClip().Bounds();
    const POINT o = dc.Origin();
    bounds = RECT{bounds.left - o.x - width, bounds.top - o.y - width, bounds.right - o.x + width,
                  bounds.bottom - o.y + width};
    auto skipped = [&](LONGLONG count) { dash.Skip(count); };
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const bool last = i + 1 == segments;
        LinePixels(points[i], points[(i + 1) % n], width > 1 && last && !closed, bounds, plot,
                   skipped);
    }
    if (n == 1 && width > 1) plot(points[0].x, points[0].y);
    const PixelView view = dc.Target();
    if (s.bkMode == OPAQUE && !gap.Empty()) {
        gap.Normalize();
        PaintSpans(dc, gap, SolidPaint(view, s.bkColor), s.rop2);
    }
    on.Normalize();
    PaintSpans(dc, on, SolidPaint(view, PenColor(dc, *pen)), s.rop2);
}

} // namespace yplat

using namespace yplat;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->State().currentPos;
    dc->State().currentPos = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !pos) return FALSE;
    *pos = dc->State().currentPos;
    return TRUE;
}

namespace {

BOOL StrokeLogical(DeviceContext& dc, POINT start, const POINT* points, int count) {
    std::vector<POINT> path{dc.ToDevice(start)};
    for (int i = 0; i < count; ++i)
        path.push_back(dc.ToDevice(points[i]));
    StrokeDevicePath(dc, path, false);
    return TRUE;
}

} // namespace

BOOL LineTo(HDC hdc, int x, int y) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const POINT end{x, y};
    StrokeLogical(*dc, dc->State().currentPos, &end, 1);
    dc->State().currentPos = end;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    return StrokeLogical(*dc, points[0], points + 1, count - 1);
}

BOOL PolylineTo(HDC hdc, const POINT* points, int count) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !points || count < 1) return FALSE;
    StrokeLogical(*dc, dc->State().currentPos, points, count);
    dc->State().currentPos = points[count - 1];
    return TRUE;
}
