/*
 * Turns shape coordinates into device pixels, measures how far a point lies from a line, rectangle
 * or ellipse, and scales frames by a dragged handle. Mapping ends in ToDevice, which keeps pixel
 * values within the device limit. Scaling reads savedFrame and writes frame, so the saved frames
 * must be filled before a drag's first ScaleSelected call. A group hands the same handle,
 * reference and factors down to its children.
 */
#include "imaging/yshape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kFar = 1e10;

} // namespace

int YShape_DrawParams::ToDevice(double v) {
    // Converting NaN or an out-of-range double to int is undefined in C++, hence this test and the
    // clamp before the cast.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kDeviceLimit, kDeviceLimit)));
}

void YShape_DrawParams::SetZoom(double x, double y) {
    // NaN fails the comparison as well, so it also becomes 1 and the zoom stays positive.
    zoomX = x > 0.0 ? x : 1.0;
    zoomY = y > 0.0 ? y : 1.0;
}

bool YShape_DrawParams::HasClip() const {
    // Four zeros stand for no clip at all.
    return clipLeft != 0 || clipTop != 0 || clipRight != 0 || clipBottom != 0;
}

int YShape_DrawParams::MapX(double x) const {
    // The added 0.5 makes the cut in ToDevice round positive values. With unit 2, x 3, origin 1,
    // zoom 1.5 and offset 10 this is 5 * 1.5 + 10 + 0.5 = 18.
    return ToDevice((unit * x - originX) * zoomX + offsetX + 0.5);
}

int YShape_DrawParams::MapY(double y) const {
    return ToDevice((unit * y - originY) * zoomY + offsetY + 0.5);
}

YShape_DeviceFrame YShape_MapFrame(const double frame[6], const YShape_DrawParams& params) {
    YShape_DeviceFrame device;
    device.start = params.Map(frame[0], frame[1]);
    // Only extents 2 and 5 count here, not the skew terms. start and end keep the frame's
    // direction, while rect is sorted.
    device.end = params.Map(frame[0] + frame[2], frame[1] + frame[5]);
    device.rect = YRect_SetNormalized(device.start.x, device.start.y, device.end.x, device.end.y);
    return device;
}

void YShape::MapPoints(const YShape_DrawParams& params, const YRect& device,
                       std::vector<YPoint>& out) const {
    out.clear();
    if (!points) return;
    const int n = points->GetCount();
    out.reserve(static_cast<std::size_t>(n));
    const bool absolute = (drawFlags & kDrawAbsolute) != 0;
    const double w = static_cast<double>(device.right) - device.left;
    const double h = static_cast<double>(device.bottom) - device.top;
    // Writes one entry per point in list order, which the drawing relies on to look up kinds. A
    // fraction of 0.5 between left 10 and right 30 lands on 20.
    for (int i = 1; i <= n; ++i) {
        const YShape_Point_Type* p = points->GetAt(i);
        if (absolute)
            out.push_back(params.Map(p->x, p->y));
        else
            out.push_back({YShape_DrawParams::ToDevice(device.left + p->x * w),
                           YShape_DrawParams::ToDevice(device.top + p->y * h)});
    }
}

YRect YRect_SetNormalized(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return {std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
}

YRect YRect_Normalized(const YRect& r) {
    return YRect_SetNormalized(r.left, r.top, r.right, r.bottom);
}

void YShapeFrame_FromRect(double x0, double y0, double x1, double y1, double frame[6]) {
    const double f[6] = {x0, y0, x1 - x0, 0.0, 0.0, y1 - y0};
    YShape_CopyMatrix(frame, f);
}

void YShape_CopyMatrix(double to[6], const double from[6]) {
    // memmove allows the two matrices to overlap or be the same one.
    std::memmove(to, from, 6 * sizeof(double));
}

double YShape_DistanceToLine(const YDRect& s, YDPoint p) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double squared = dx * dx + dy * dy;
    // A segment of no length is hit only by its exact point.
    if (squared == 0.0) return p.x == s.x1 && p.y == s.y1 ? 0.0 : kFar;
    const double along = ((p.x - s.x1) * dx + (p.y - s.y1) * dy) / squared;
    // A point whose foot falls beyond either end counts as far away. Written as a negation so that
    // NaN is also turned away.
    if (!(along >= 0.0 && along <= 1.0)) return kFar;
    if (dx == 0.0) return std::fabs(p.x - s.x1);
    if (dy == 0.0) return std::fabs(p.y - s.y1);
    const double t = dy / dx;
    // For the segment (0,0) to (4,4) and the point (0,4) the slope is 1, giving 4 / sqrt(2), about
    // 2.83.
    return std::fabs(t * p.x - p.y + (s.y1 - t * s.x1)) / std::sqrt(t * t + 1.0);
}

double YShape_DistanceToRect(const YDRect& box, YDPoint p) {
    return std::min({std::fabs(p.x - box.x1), std::fabs(p.x - box.x2), std::fabs(p.y - box.y1),
                     std::fabs(p.y - box.y2)});
}

double YShape_DistanceToEllipse(const YDRect& box, YDPoint p) {
    const YDRect r = YDRect_FromCorners(box.x1, box.y1, box.x2, box.y2);
    const double a = (r.x2 - r.x1) / 2.0, b = (r.y2 - r.y1) / 2.0;
    const bool inside = p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2;
    // Also keeps a flat ellipse away from the divisions by a and b below.
    if (!inside || a == 0.0 || b == 0.0) return YShape_DistanceToRect(r, p);
    const double dx = std::fabs(p.x - (r.x1 + a)), dy = std::fabs(p.y - (r.y1 + b));
    // Takes the smaller of the vertical and horizontal gaps to the curve, an estimate and not the
    // true distance. With half-axes 5 and 3 and a point 3 right of the centre, the gaps are 2.4
    // and 2, so the result is 2.
    const double across = b * std::sqrt(std::max(0.0, 1.0 - dx * dx / (a * a))) - dy;
    const double down = a * std::sqrt(std::max(0.0, 1.0 - dy * dy / (b * b))) - dx;
    return std::min(std::fabs(across), std::fabs(down));
}

namespace {

// How a handle moves one axis: the anchor side of the reference rectangle (-1 the low
// side, 1 the high side, 0 the axis is kept) and when the factor turns round (1 when the
// drag's first coordinate is the larger, -1 when it is the smaller).
struct HandleAxis {
    int anchor;
    int negateWhen;
};

struct HandleRule {
    HandleAxis x;
    HandleAxis y;
};

// The order of the rows is fixed by the handle numbers, because ScaleOne looks up handle - 1.
constexpr HandleRule kHandles[8] = {
    {{1, -1}, {1, -1}}, // 1 top-left
    {{-1, 1}, {-1, 1}}, // 2 bottom-right
    {{-1, 1}, {1, -1}}, // 3 top-right
    {{1, -1}, {-1, 1}}, // 4 bottom-left
    {{0, 0}, {1, -1}},  // 5 top
    {{0, 0}, {-1, 1}},  // 6 bottom
    {{1, -1}, {0, 0}},  // 7 left
    {{-1, 1}, {0, 0}},  // 8 right
};

void ScaleRange(const HandleAxis& axis, double low, double high, double drag0, double drag1,
                double s, double& c0, double& c1) {
    if (axis.anchor == 0) return;
    const double anchor = axis.anchor < 0 ? low : high;
    // A drag turned round flips the sign and mirrors the range over the anchor: 10 to 30 anchored
    // at 10 with factor 1.5 gives 10 to 40, or 10 to -20 when turned.
    if ((axis.negateWhen > 0 && drag0 > drag1) || (axis.negateWhen < 0 && drag0 < drag1)) s = -s;
    c0 = anchor + s * (c0 - anchor);
    c1 = anchor + s * (c1 - anchor);
}

} // namespace

void YShape::ScaleOne(double sx, double sy, int handle, const YDRect& reference, YShape& shape,
                      const YDRect& drag) {
    if (handle < 1 || handle > 8) return;
    const HandleRule& rule = kHandles[handle - 1];
    // Starting from the saved frame lets repeated calls during one drag replace each other instead
    // of multiplying up.
    const double* saved = shape.savedFrame;
    double x0 = saved[0], x1 = saved[0] + saved[2];
    double y0 = saved[1], y1 = saved[1] + saved[5];
    ScaleRange(rule.x, reference.x1, reference.x2, drag.x1, drag.x2, sx, x0, x1);
    ScaleRange(rule.y, reference.y1, reference.y2, drag.y1, drag.y2, sy, y0, y1);
    // Writes a frame without skew, whatever the saved one had.
    YShapeFrame_FromRect(x0, y0, x1, y1, shape.frame);
}

void YShape::ScaleByHandle(int handle, const YDRect& reference, const YDRect& drag, double sx,
                           double sy) {
    ScaleOne(sx, sy, handle, reference, *this, drag);
    if (!childSet) return;
    // Children scale about the same reference as the group, so they keep their places within it.
    for (YListNode* node = childSet->shapes.GetHead(); node; node = node->next)
        static_cast<YShape*>(node->item)->ScaleByHandle(handle, reference, drag, sx, sy);
}

void YShapeSet::ScaleSelected(int handle, const YDRect& reference, const YDRect& drag, double sx,
                              double sy) {
    for (YListNode* node = shapes.GetHead(); node; node = node->next) {
        auto* s = static_cast<YShape*>(node->item);
        // Selection is tested at this level only; the children of a selected group follow without
        // a test.
        if (s->selected == 1) s->ScaleByHandle(handle, reference, drag, sx, sy);
    }
}
