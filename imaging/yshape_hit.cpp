/*
 * Measures how far a device point lies from a shape; smaller means closer, and kFar means there is
 * nothing to hit. HitTestAt maps the shape's frame to the device and passes it to HitTest, which
 * measures child shapes, points or a plain outline. Children go back through MinDistance to
 * HitTestAt, so nested sets recurse with the same draw parameters and point.
 */
#include "imaging/yshape.h"

#include "imaging/yspline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFar = 1e10;

YDRect Segment(YPoint a, YPoint b) {
    return {static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
            static_cast<double>(b.y)};
}

YDRect Box(const YRect& r) {
    return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
            static_cast<double>(r.bottom)};
}

// With fewer than two points there is no segment, and the result stays kFar.
double PolylineDistance(const std::vector<YPoint>& points, YDPoint p) {
    double best = kFar;
    for (std::size_t i = 1; i < points.size(); ++i)
        best = std::min(best, YShape_DistanceToLine(Segment(points[i - 1], points[i]), p));
    return best;
}

double SplineDistance(const std::vector<YPoint>& points, YDPoint p) {
    YSpline spline;
    if (!spline.Init(static_cast<int>(points.size()))) return PolylineDistance(points, p);
    for (std::size_t i = 0; i < points.size(); ++i)
        spline.SetPoint(static_cast<int>(i), points[i].x, points[i].y, 1.0);
    // A null device context with the distance mode makes Draw measure the curve without painting
    // it.
    return spline.Draw(nullptr, YSpline::kModeDistance, p.x, p.y);
}

// The distance to the outline its kind names, for a shape without points or children.
double OutlineDistance(std::uint32_t kind, const YShape_DeviceFrame& device, YDPoint p) {
    const YRect& r = device.rect;
    switch (kind) {
    case YShape::kOutlineEllipse:
        return YShape_DistanceToEllipse(Box(r), p);
    case YShape::kOutlineLine:
        return YShape_DistanceToLine(Segment(device.start, device.end), p);
    case YShape::kOutlineMarker: {
        // Finds the top left of a small square about the centre, in whole pixels: edges 10 and 31
        // give 10 + 10.5 - 5 = 15.5, cut to 15, so x from 15 to 24 counts as inside.
        const double x0 =
            std::trunc(r.left + std::fabs(static_cast<double>(r.right) - r.left) / 2 - 5);
        const double y0 =
            std::trunc(r.top + std::fabs(static_cast<double>(r.bottom) - r.top) / 2 - 5);
        if (p.x >= x0 && p.x <= x0 + 9 && p.y >= y0 && p.y <= y0 + 9) return 0.0;
        // Halving the distance lets a marker be hit from twice as far as a plain rectangle under
        // the same limit.
        return YShape_DistanceToRect(Box(r), p) / 2;
    }
    case YShape::kOutlineNone:
        return kFar;
    default:
        return YShape_DistanceToRect(Box(r), p);
    }
}

} // namespace

double YShape::HitTest(const YShape_DrawParams& params, const YShape_DeviceFrame& device,
                       YDPoint p) const {
    const bool hasChildren = childSet != nullptr;
    const bool hasPoints = points && points->GetCount() > 0;
    const double d1 = hasChildren ? childSet->MinDistance(params, p) : kFar;
    double d2 = kFar;
    if (hasPoints) {
        std::vector<YPoint> mapped;
        MapPoints(params, device.rect, mapped);
        // A curve needs three points; below that the control polyline is what is drawn.
        d2 = type == kSpline ? SplineDistance(mapped, p) : PolylineDistance(mapped, p);
    }
    // Children and points take the place of the outline: a shape with an empty child set and no
    // points gives kFar, even if its frame is under p.
    if (hasChildren && hasPoints) return std::min(d1, d2);
    if (hasChildren) return d1;
    if (hasPoints) return d2;
    return OutlineDistance((drawFlags & kOutlineKindMask) >> kOutlineKindShift, device, p);
}

double YShape::HitTestAt(const YShape_DrawParams& params, YDPoint p) const {
    return HitTest(params, YShape_MapFrame(frame, params), p);
}

double YShapeSet::MinDistance(const YShape_DrawParams& params, YDPoint p) const {
    double best = kFar;
    for (YListNode* node = shapes.GetHead(); node; node = node->next)
        best = std::min(best, static_cast<const YShape*>(node->item)->HitTestAt(params, p));
    return best;
}
