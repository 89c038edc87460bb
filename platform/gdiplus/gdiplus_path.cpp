/*
 * Builds figures for GpPath objects. The flat Gdip functions check the path pointer against the
 * registry, and any coordinates for being finite, then hand the work to the path's Shape. The
 * Shape keeps a list of move, line, curve and close steps, which Emit later replays onto a Cairo
 * context. An open-figure flag and the last point carry over from call to call, so the order of
 * calls decides which pieces are joined.
 */
#include "platform/gdiplus/gdiplus_object.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace Gdiplus;
using yplat::gdip::Kind;

namespace yplat::gdip {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Parametric angle of the point seen at `degrees` from the centre of an ellipse.
double ParametricAngle(double degrees, double rx, double ry) {
    const double a = degrees * kPi / 180;
    // With a zero radius atan2 would snap the angle to an axis, so the angle is passed through
    // unchanged.
    if (rx == 0 || ry == 0) return a;
    // Same quadrant as `a`, so the difference is close to a whole number of turns.
    const double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    // atan2 drops whole turns, and this puts them back so that arc ends can be subtracted. On a
    // circle 450 degrees is 2.5 pi, atan2 gives 0.5 pi, the rounded difference is one turn, and
    // the result is 2.5 pi again.
    return t + 2 * kPi * std::round((a - t) / (2 * kPi));
}

} // namespace

// Every added piece goes through here first. After a line ending at (10, 0), a piece starting at
// (10, 0) adds nothing here, while one starting at (20, 0) gets a joining line. With no open
// figure a Move is written instead, and the old last point is ignored.
void Shape::ContinueAt(double x, double y) {
    if (open_) {
        if (x != lastX_ || y != lastY_) ops_.push_back({PathOp::Line, {x, 0, 0}, {y, 0, 0}});
    } else {
        ops_.push_back({PathOp::Move, {x, 0, 0}, {y, 0, 0}});
        open_ = true;
    }
    lastX_ = x;
    lastY_ = y;
}

void Shape::CloseFigure() {
    // Closing twice, or closing before anything was added, leaves no stray Close step.
    if (!open_) return;
    ops_.push_back({PathOp::Close, {0, 0, 0}, {0, 0, 0}});
    open_ = false;
}

void Shape::AddLine(double x1, double y1, double x2, double y2) {
    ContinueAt(x1, y1);
    ops_.push_back({PathOp::Line, {x2, 0, 0}, {y2, 0, 0}});
    lastX_ = x2;
    lastY_ = y2;
}

// Takes x and y in turn. A single point still opens a figure or joins the open one, and a leftover
// odd value is ignored.
void Shape::AddLines(const std::vector<double>& xy) {
    if (xy.size() < 2) return;
    ContinueAt(xy[0], xy[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) {
        ops_.push_back({PathOp::Line, {xy[i], 0, 0}, {xy[i + 1], 0, 0}});
        lastX_ = xy[i];
        lastY_ = xy[i + 1];
    }
}

void Shape::AddBezier(const double* xy) {
    ContinueAt(xy[0], xy[1]);
    ops_.push_back({PathOp::Curve, {xy[2], xy[4], xy[6]}, {xy[3], xy[5], xy[7]}});
    lastX_ = xy[6];
    lastY_ = xy[7];
}

// Turns the arc into cubic curves of at most a quarter turn each. Angles are in degrees, and a
// sweep beyond a full turn is cut to one.
void Shape::AddArc(double x, double y, double w, double h, double start, double sweep) {
    sweep = std::clamp(sweep, -360.0, 360.0);
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    const double t0 = ParametricAngle(start, rx, ry);
    const double t1 = std::abs(sweep) >= 360 ? t0 + (sweep > 0 ? 2 * kPi : -2 * kPi)
                                             : ParametricAngle(start + sweep, rx, ry);
    double span = t1 - t0;
    if (sweep > 0 && span < 0) span += 2 * kPi;
    if (sweep < 0 && span > 0) span -= 2 * kPi;
    // The small subtraction stops rounding error from adding a segment: 90 degrees gives one, 100
    // gives two, 360 gives four. A sweep of zero still gets one segment, which keeps the next
    // division valid.
    const int segments =
        std::max(1, static_cast<int>(std::ceil(std::abs(span) / (kPi / 2) - 1e-9)));
    const double step = span / segments;
    auto at = [&](double t, double& px, double& py) {
        px = cx + rx * std::cos(t);
        py = cy + ry * std::sin(t);
    };
    double px, py;
    at(t0, px, py);
    ContinueAt(px, py);
    // The length of the curve handles as a share of the radius, about 0.5523 for a quarter turn. A
    // negative sweep makes it negative, so the same formulas serve both directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < segments; ++i) {
        const double a = t0 + step * i, b = a + step;
        double ax, ay, bx, by;
        at(a, ax, ay);
        at(b, bx, by);
        // The handles lie along the tangents at both ends. For a unit circle at the origin, the
        // quarter from 0 runs from (1, 0) with handles (1, 0.5523) and (0.5523, 1) to (0, 1).
        ops_.push_back({PathOp::Curve,
                        {ax - k * rx * std::sin(a), bx + k * rx * std::sin(b), bx},
                        {ay + k * ry * std::cos(a), by - k * ry * std::cos(b), by}});
        lastX_ = bx;
        lastY_ = by;
    }
}

void Shape::AddRectangle(double x, double y, double w, double h) {
    StartFigure();
    // Three lines are enough, since the Close step draws the fourth edge.
    AddLines({x, y, x + w, y, x + w, y + h, x, y + h});
    CloseFigure();
}

void Shape::AddEllipse(double x, double y, double w, double h) {
    // Without this the ellipse would be tied to an open figure by a line to its starting point.
    StartFigure();
    AddArc(x, y, w, h, 0, 360);
    CloseFigure();
}

void Shape::AddPolygon(const std::vector<double>& xy) {
    StartFigure();
    AddLines(xy);
    CloseFigure();
}

void Shape::Emit(cairo_t* cr) const {
    // ContinueAt puts a Move ahead of the first line or curve of each figure, so Cairo has a
    // current point for every step that needs one.
    for (const PathOp& op : ops_) {
        switch (op.type) {
        case PathOp::Move:
            cairo_move_to(cr, op.x[0], op.y[0]);
            break;
        case PathOp::Line:
            cairo_line_to(cr, op.x[0], op.y[0]);
            break;
        case PathOp::Curve:
            cairo_curve_to(cr, op.x[0], op.y[0], op.x[1], op.y[1], op.x[2], op.y[2]);
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace yplat::gdip

namespace {

GpPath* LivePath(GpPath* path) {
    return yplat::gdip::Live<GpPath>(path, Kind::Path);
}

bool FiniteAll(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), yplat::gdip::Finite);
}

} // namespace

GpStatus GdipCreatePath(GpFillMode mode, GpPath** path) {
    if (!path) return InvalidParameter;
    *path = nullptr;
    // The caller's pointer is already null here, so it stays null on each failure below.
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    if (mode != FillModeAlternate && mode != FillModeWinding) return InvalidParameter;
    auto* created = new (std::nothrow) GpPath;
    if (!created) return OutOfMemory;
    created->mode = mode;
    yplat::gdip::Register(created, Kind::Path);
    *path = created;
    return Ok;
}

GpStatus GdipDeletePath(GpPath* path) {
    if (!LivePath(path)) return InvalidParameter;
    // Unregistering comes before the delete, so the address no longer counts as live once its
    // memory can be reused.
    yplat::gdip::Unregister(path);
    delete path;
    return Ok;
}

GpStatus GdipResetPath(GpPath* path) {
    if (!LivePath(path)) return InvalidParameter;
    path->shape.Clear();
    // A reset also drops the fill mode, so a caller wanting winding must set it again.
    path->mode = FillModeAlternate;
    return Ok;
}

GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode mode) {
    if (!LivePath(path) || (mode != FillModeAlternate && mode != FillModeWinding))
        return InvalidParameter;
    path->mode = mode;
    return Ok;
}

GpStatus GdipStartPathFigure(GpPath* path) {
    if (!LivePath(path)) return InvalidParameter;
    path->shape.StartFigure();
    return Ok;
}

GpStatus GdipClosePathFigure(GpPath* path) {
    if (!LivePath(path)) return InvalidParameter;
    path->shape.CloseFigure();
    return Ok;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!LivePath(path) || !FiniteAll({x1, y1, x2, y2})) return InvalidParameter;
    path->shape.AddLine(x1, y1, x2, y2);
    return Ok;
}

GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
    if (!LivePath(path) || !points || count < 1) return InvalidParameter;
    std::vector<double> xy;
    for (INT i = 0; i < count; ++i) {
        // The points are gathered before the shape is touched, so one bad point rejects the call
        // and leaves the path as it was.
        if (!FiniteAll({points[i].X, points[i].Y})) return InvalidParameter;
        xy.push_back(points[i].X);
        xy.push_back(points[i].Y);
    }
    path->shape.AddLines(xy);
    return Ok;
}

GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                           REAL x4, REAL y4) {
    if (!LivePath(path) || !FiniteAll({x1, y1, x2, y2, x3, y3, x4, y4})) return InvalidParameter;
    const double xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    path->shape.AddBezier(xy);
    return Ok;
}

GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                        REAL sweepAngle) {
    if (!LivePath(path) || !FiniteAll({x, y, width, height, startAngle, sweepAngle}))
        return InvalidParameter;
    if (width <= 0 || height <= 0) return InvalidParameter;
    path->shape.AddArc(x, y, width, height, startAngle, sweepAngle);
    return Ok;
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!LivePath(path) || !FiniteAll({x, y, width, height})) return InvalidParameter;
    // An empty rectangle succeeds and adds nothing, whereas an arc with such a size is refused.
    // The open figure also stays open in that case.
    if (width > 0 && height > 0) path->shape.AddRectangle(x, y, width, height);
    return Ok;
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!LivePath(path) || !FiniteAll({x, y, width, height})) return InvalidParameter;
    path->shape.AddEllipse(x, y, width, height);
    return Ok;
}

GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
    if (!LivePath(path) || !points || count < 3) return InvalidParameter;
    std::vector<double> xy;
    for (INT i = 0; i < count; ++i) {
        if (!FiniteAll({points[i].X, points[i].Y})) return InvalidParameter;
        xy.push_back(points[i].X);
        xy.push_back(points[i].Y);
    }
    path->shape.AddPolygon(xy);
    return Ok;
}
