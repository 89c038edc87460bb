/*
 * Strokes and fills lines, rectangles, ellipses, polygons, arcs, curves and paths. The exported
 * functions check their coordinates where needed, and helpers build a Shape that ends in
 * StrokeShape or FillShape. Those two validate the graphics and the pen or brush, prepare the
 * context, emit the path, tell the canvas which area will change before painting, and leave
 * through Finish. Without anti-aliasing, strokes up to one device pixel wide are plotted pixel by
 * pixel with HairlinePixels; the others use Cairo's own stroker.
 */
#include "platform/gdiplus_canvas.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;
using yplat::gdip::Kind;
using yplat::gdip::Record;
using yplat::gdip::Shape;

namespace yplat::gdip {

namespace {

// Dash patterns in pen widths, on and off lengths alternating.
std::vector<double> DashPattern(GpDashStyle style) {
    // Entries have to stay whole numbers, since HairlinePixels counts pixels with them, and even
    // in number, since odd positions are gaps. Styles without a case give an empty list, which
    // both strokers draw as an unbroken line.
    switch (style) {
    case DashStyleDash:
        return {3, 1};
    case DashStyleDot:
        return {1, 1};
    case DashStyleDashDot:
        return {3, 1, 1, 1};
    case DashStyleDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

// Anchor caps are reduced to the plain cap closest in shape; those without a case end flat.
cairo_line_cap_t CairoCap(GpLineCap cap) {
    switch (cap) {
    case LineCapSquare:
    case LineCapSquareAnchor:
    case LineCapDiamondAnchor:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound:
    case LineCapRoundAnchor:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t CairoJoin(GpLineJoin join) {
    switch (join) {
    case LineJoinBevel:
        return CAIRO_LINE_JOIN_BEVEL;
    case LineJoinRound:
        return CAIRO_LINE_JOIN_ROUND;
    // Other joins become miters, cut off by the limit StrokeWide sets.
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// Pixels of one-pixel aliased lines: every segment includes both end points, and a dash
// pattern counts pixels along each figure.
class HairlinePixels {
public:
    explicit HairlinePixels(std::vector<double> dash) : dash_(std::move(dash)) {
        // The period is the pixel count of one full cycle: 3 + 1 + 1 + 1 = 6 for dash-dot. It
        // stays 0 for a solid line, which switches off the dash logic in Plot.
        for (double d : dash_)
            period_ += static_cast<long>(d);
    }

    // Restarts the dash and forgets the last pixel. Segments within one figure carry the pattern
    // on round their corners.
    void StartFigure() {
        step_ = 0;
        hasLast_ = false;
    }

    // Bresenham's line between the pixels containing the two points. From (0,0) to (3,1) it plots
    // (0,0), (1,0), (2,1) and (3,1); a segment inside one pixel plots that pixel.
    void Segment(double ax, double ay, double bx, double by) {
        const long limit = 1L << 24;
        long x = std::clamp(static_cast<long>(std::floor(ax)), -limit, limit);
        long y = std::clamp(static_cast<long>(std::floor(ay)), -limit, limit);
        const long x2 = std::clamp(static_cast<long>(std::floor(bx)), -limit, limit);
        const long y2 = std::clamp(static_cast<long>(std::floor(by)), -limit, limit);
        // `dy` is held negative, so `err` balances the two directions in one sum and works for
        // every slope.
        const long dx = std::labs(x2 - x), dy = -std::labs(y2 - y);
        const long sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
        long err = dx + dy;
        for (;;) {
            Plot(x, y);
            if (x == x2 && y == y2) break;
            // Taken once, before either step: both tests must see the same error, and both may
            // pass, which makes a diagonal step.
            const long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    // Adds the pixels as rectangles to the (empty) path of `cr` in device space.
    RECT Emit(cairo_t* cr) {
        // Sorting by row and then column puts neighbours and repeated pixels side by side, so that
        // each run becomes one rectangle. In one row, x = 3, 4, 4, 5, 8 gives 3..6 and 8..9.
        std::sort(points_.begin(), points_.end(), [](const POINT& a, const POINT& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        RECT bounds{0, 0, 0, 0};
        bool first = true;
        for (size_t i = 0; i < points_.size();) {
            size_t j = i + 1;
            while (j < points_.size() && points_[j].y == points_[i].y &&
                   points_[j].x <= points_[j - 1].x + 1)
                ++j;
            const LONG left = points_[i].x, right = points_[j - 1].x + 1, y = points_[i].y;
            cairo_rectangle(cr, left, y, right - left, 1);
            // The first run replaces the zero box, which would otherwise stretch the bounds to the
            // origin. Without points the bounds stay empty.
            if (first) bounds = RECT{left, y, right, y + 1};
            bounds = RECT{std::min(bounds.left, left), std::min(bounds.top, y),
                          std::max(bounds.right, right), std::max(bounds.bottom, y + 1)};
            first = false;
            i = j;
        }
        return bounds;
    }

private:
    void Plot(long x, long y) {
        // A segment starts on the pixel where the previous one ended. Skipping the repeat keeps
        // that corner from using up two steps of the dash.
        if (hasLast_ && x == lastX_ && y == lastY_) return;
        hasLast_ = true;
        lastX_ = x;
        lastY_ = y;
        if (period_ > 0) {
            // Finds the dash entry the step falls in. With {3, 1}, steps 0 to 2 are drawn, step 3
            // leaves phase 0 in entry 1, a gap, and step 4 starts over.
            long phase = step_++ % period_;
            size_t k = 0;
            while (phase >= static_cast<long>(dash_[k]))
                phase -= static_cast<long>(dash_[k++]);
            if (k % 2 == 1) return;
        }
        points_.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
    }

    std::vector<double> dash_;
    long period_ = 0;
    // Pixels walked since the figure began, gaps included.
    long step_ = 0;
    bool hasLast_ = false;
    long lastX_ = 0, lastY_ = 0;
    // Can hold a pixel more than once where lines cross; Emit merges the repeats.
    std::vector<POINT> points_;
};

void StrokeHairline(GpGraphics& g, cairo_t* cr, const GpPen& pen) {
    // The shape was emitted under the graphics' own matrix. Switching to identity before the copy
    // yields its points in device pixels, and the rectangles emitted later are then read as pixels
    // too.
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    HairlinePixels pixels(DashPattern(pen.dash));
    double startX = 0, startY = 0, curX = 0, curY = 0;
    // A failed copy carries an error status and is not walked. Each element's length counts its
    // header, so adding it lands on the next header.
    for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data;
         i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            pixels.StartFigure();
            startX = curX = d[1].point.x;
            startY = curY = d[1].point.y;
            break;
        case CAIRO_PATH_LINE_TO:
            pixels.Segment(curX, curY, d[1].point.x, d[1].point.y);
            curX = d[1].point.x;
            curY = d[1].point.y;
            break;
        case CAIRO_PATH_CLOSE_PATH:
            // Closing draws back to the figure's first point, and drawing may go on from there.
            pixels.Segment(curX, curY, startX, startY);
            curX = startX;
            curY = startY;
            break;
        // The flattened copy has its curves already turned into lines.
        case CAIRO_PATH_CURVE_TO:
            break;
        }
    }
    cairo_path_destroy(path);
    // The bounds are known only once the runs are built, and Touch must still come before the fill
    // so that blending sees the target's pixels.
    const RECT bounds = pixels.Emit(cr);
    g.canvas->Touch(bounds);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetSourceColor(cr, pen.color);
    cairo_fill(cr);
}

// Expects the path already on the context. `deviceWidth` is the pen width in device pixels and
// decides whether the pen's own width can be used.
void StrokeWide(GpGraphics& g, cairo_t* cr, const GpPen& pen, double deviceWidth) {
    const bool antialiased = Antialiased(g);
    const bool thin = deviceWidth <= 1;
    cairo_set_antialias(cr, antialiased ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // One-pixel lines keep both end points in anti-aliased mode too.
    const cairo_line_cap_t cap = CairoCap(pen.startCap);
    // A square cap adds half a pixel at each end of a thin line. Cairo has one cap setting for
    // both ends, and the pen's start cap supplies it.
    cairo_set_line_cap(cr, thin && cap == CAIRO_LINE_CAP_BUTT ? CAIRO_LINE_CAP_SQUARE : cap);
    cairo_set_line_join(cr, CairoJoin(pen.join));
    cairo_set_miter_limit(cr, 10);
    double width = pen.width;
    // With the identity matrix the width means device pixels, so the transform neither scales nor
    // skews the line; the path is unaffected. A width of 0.3 is raised to 1. Other pens keep the
    // matrix and their width in its units.
    if (thin || pen.unit == UnitPixel) {
        cairo_identity_matrix(cr);
        width = std::max(deviceWidth, 1.0);
    }
    cairo_set_line_width(cr, width);
    std::vector<double> dash = DashPattern(pen.dash);
    // Cairo takes dash lengths in the same units as the line width: {3, 1} at width 2 becomes {6,
    // 2}.
    for (double& d : dash)
        d *= width;
    cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0);
    // A miter limit of 10 lets a corner reach 5 line widths from its joint, hence the factor.
    // Width 4 pads by 22.
    g.canvas->Touch(PathBounds(cr, std::max(deviceWidth, 1.0) * 5 + 2));
    SetSourceColor(cr, pen.color);
    cairo_stroke(cr);
    // The dash belongs to the context and would carry over to later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
}

} // namespace

void SetSourceColor(cairo_t* cr, ARGB color) {
    // Alpha sits in the top byte and the colour is not premultiplied, as Cairo expects: 0x80FF0000
    // is full red at 128 / 255, about half opaque.
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, (color >> 24) / 255.0);
}

// Ends a drawing call: drops any leftover path and turns a Cairo failure into GenericError,
// whatever status was passed in.
GpStatus Finish(GpGraphics& g, GpStatus status) {
    cairo_t* cr = g.canvas->Context();
    cairo_new_path(cr);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) return Record(&g, status);
    g.canvas->Recover();
    // The replacement context has no clip, so the next preparation has to set it again.
    g.clipApplied = false;
    return Record(&g, GenericError);
}

// The graphics is checked first because other errors are recorded on it.
GpStatus StrokeShape(GpGraphics* graphics, GpPen* pen, const Shape& shape) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    const GpPen* p = Live<GpPen>(pen, Kind::Pen);
    if (!p) return Record(g, InvalidParameter);
    PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    shape.Emit(cr);
    const cairo_matrix_t m = DeviceMatrix(*g);
    // Mean scale of the transform, used to judge the line's thickness on the device. A scale of 3
    // both ways makes a pen of width 2 count as 6, while a pen in pixels is not scaled.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    const double deviceWidth = p->unit == UnitPixel ? p->width : p->width * scale;
    if (!Antialiased(*g) && deviceWidth <= 1)
        StrokeHairline(*g, cr, *p);
    else
        StrokeWide(*g, cr, *p, deviceWidth);
    return Finish(*g, Ok);
}

GpStatus FillShape(GpGraphics* graphics, GpBrush* brush, const Shape& shape, GpFillMode mode) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    const SolidFill* b = LiveBrush(brush);
    // Both the brush and the fill mode are settled before the context is touched.
    if (!b || (mode != FillModeAlternate && mode != FillModeWinding))
        return Record(g, InvalidParameter);
    PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    shape.Emit(cr);
    cairo_set_antialias(cr, Antialiased(*g) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                    : CAIRO_FILL_RULE_EVEN_ODD);
    // One pixel of padding leaves room for smoothed edges. The area has to be announced before the
    // fill, as a scratch canvas reads it in then.
    g->canvas->Touch(PathBounds(cr, 1));
    SetSourceColor(cr, b->color);
    cairo_fill(cr);
    return Finish(*g, Ok);
}

} // namespace yplat::gdip

namespace {

bool FiniteAll(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), yplat::gdip::Finite);
}

// Appends the points as x, y pairs and serves both integer and float points. On failure `xy` may
// hold the points before the bad one, so callers must not use it.
template <typename P>
bool PointList(const P* points, INT count, INT minimum, std::vector<double>& xy) {
    if (!points || count < minimum) return false;
    for (INT i = 0; i < count; ++i) {
        if (!FiniteAll({static_cast<double>(points[i].X), static_cast<double>(points[i].Y)}))
            return false;
        xy.push_back(points[i].X);
        xy.push_back(points[i].Y);
    }
    return true;
}

// Records the error on the graphics if it is usable; otherwise the graphics' own error is returned
// instead.
GpStatus BadArgument(GpGraphics* graphics) {
    GpStatus status;
    GpGraphics* g = yplat::gdip::UsableGraphics(graphics, &status);
    return g ? Record(g, InvalidParameter) : status;
}

GpStatus StrokeLines(GpGraphics* graphics, GpPen* pen, const std::vector<double>& xy, bool closed) {
    Shape shape;
    shape.AddLines(xy);
    if (closed) shape.CloseFigure();
    return yplat::gdip::StrokeShape(graphics, pen, shape);
}

GpStatus StrokeEllipse(GpGraphics* graphics, GpPen* pen, double x, double y, double w, double h) {
    Shape shape;
    // An ellipse without width or height is drawn as a line between its corners: width 0 and
    // height 10 give (x, y) to (x, y + 10).
    if (w == 0 || h == 0)
        shape.AddLines({x, y, x + w, y + h});
    else
        shape.AddEllipse(x, y, w, h);
    return yplat::gdip::StrokeShape(graphics, pen, shape);
}

GpStatus FillRect(GpGraphics* graphics, GpBrush* brush, double x, double y, double w, double h) {
    Shape shape;
    shape.AddRectangle(x, y, w, h);
    return yplat::gdip::FillShape(graphics, brush, shape, FillModeAlternate);
}

GpStatus FillEllipse(GpGraphics* graphics, GpBrush* brush, double x, double y, double w, double h) {
    Shape shape;
    // A flat ellipse covers nothing, but FillShape still runs on the empty shape so that the
    // graphics and brush are checked.
    if (w != 0 && h != 0) shape.AddEllipse(x, y, w, h);
    return yplat::gdip::FillShape(graphics, brush, shape, FillModeAlternate);
}

GpStatus FillPoints(GpGraphics* graphics, GpBrush* brush, const std::vector<double>& xy,
                    GpFillMode mode) {
    Shape shape;
    // Six numbers are three points, the fewest that enclose an area. Fewer still go to FillShape
    // for its checks and paint nothing.
    if (xy.size() >= 6) shape.AddPolygon(xy);
    return yplat::gdip::FillShape(graphics, brush, shape, mode);
}

GpStatus StrokeArc(GpGraphics* graphics, GpPen* pen, double x, double y, double w, double h,
                   double start, double sweep) {
    // Unlike an ellipse, an arc needs a positive width and height. The check sits here because
    // both exported arc functions pass their values straight on.
    if (!FiniteAll({x, y, w, h, start, sweep}) || w <= 0 || h <= 0) return BadArgument(graphics);
    Shape shape;
    shape.AddArc(x, y, w, h, start, sweep);
    return yplat::gdip::StrokeShape(graphics, pen, shape);
}

// `xy` must hold eight numbers: start point, two control points and end point.
GpStatus StrokeBezier(GpGraphics* graphics, GpPen* pen, const double* xy) {
    for (int i = 0; i < 8; ++i)
        if (!yplat::gdip::Finite(xy[i])) return BadArgument(graphics);
    Shape shape;
    shape.AddBezier(xy);
    return yplat::gdip::StrokeShape(graphics, pen, shape);
}

} // namespace

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!FiniteAll({x1, y1, x2, y2})) return BadArgument(graphics);
    return StrokeLines(graphics, pen, {x1, y1, x2, y2}, false);
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
    // Integers are always finite, so the integer variants skip that check.
    return StrokeLines(graphics, pen, {double(x1), double(y1), double(x2), double(y2)}, false);
}

GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    std::vector<double> xy;
    // A line needs at least two points; a null list is refused by the same test.
    if (!PointList(points, count, 2, xy)) return BadArgument(graphics);
    return StrokeLines(graphics, pen, xy, false);
}

GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
    std::vector<double> xy;
    if (!PointList(points, count, 2, xy)) return BadArgument(graphics);
    return StrokeLines(graphics, pen, xy, false);
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width,
                           REAL height) {
    if (!FiniteAll({x, y, width, height})) return BadArgument(graphics);
    return StrokeLines(graphics, pen, {x, y, x + width, y, x + width, y + height, x, y + height},
                       true);
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
    // Widened to double before adding, so that x + width cannot overflow an INT.
    const double l = x, t = y, r = double(x) + width, b = double(y) + height;
    return StrokeLines(graphics, pen, {l, t, r, t, r, b, l, b}, true);
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                           REAL height) {
    if (!FiniteAll({x, y, width, height})) return BadArgument(graphics);
    return FillRect(graphics, brush, x, y, width, height);
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                            INT height) {
    return FillRect(graphics, brush, x, y, width, height);
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width,
                         REAL height) {
    if (!FiniteAll({x, y, width, height})) return BadArgument(graphics);
    return StrokeEllipse(graphics, pen, x, y, width, height);
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
    return StrokeEllipse(graphics, pen, x, y, width, height);
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                         REAL height) {
    if (!FiniteAll({x, y, width, height})) return BadArgument(graphics);
    return FillEllipse(graphics, brush, x, y, width, height);
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                          INT height) {
    return FillEllipse(graphics, brush, x, y, width, height);
}

GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    std::vector<double> xy;
    // Two points are accepted: the closed figure runs out and back along one line.
    if (!PointList(points, count, 2, xy)) return BadArgument(graphics);
    return StrokeLines(graphics, pen, xy, true);
}

GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
    std::vector<double> xy;
    if (!PointList(points, count, 2, xy)) return BadArgument(graphics);
    return StrokeLines(graphics, pen, xy, true);
}

GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                         GpFillMode mode) {
    std::vector<double> xy;
    // One point is enough to pass, unlike for an outline; FillPoints then paints nothing for fewer
    // than three.
    if (!PointList(points, count, 1, xy)) return BadArgument(graphics);
    return FillPoints(graphics, brush, xy, mode);
}

GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                          GpFillMode mode) {
    std::vector<double> xy;
    if (!PointList(points, count, 1, xy)) return BadArgument(graphics);
    return FillPoints(graphics, brush, xy, mode);
}

GpStatus GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
    // These shorter forms have no fill mode and use alternate, where overlapping parts of the
    // polygon can stay unfilled.
    return GdipFillPolygon(graphics, brush, points, count, FillModeAlternate);
}

GpStatus GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count) {
    return GdipFillPolygonI(graphics, brush, points, count, FillModeAlternate);
}

GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                     REAL startAngle, REAL sweepAngle) {
    return StrokeArc(graphics, pen, x, y, width, height, startAngle, sweepAngle);
}

GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height,
                      REAL startAngle, REAL sweepAngle) {
    return StrokeArc(graphics, pen, x, y, width, height, startAngle, sweepAngle);
}

GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2,
                        REAL x3, REAL y3, REAL x4, REAL y4) {
    const double xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    return StrokeBezier(graphics, pen, xy);
}

GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3,
                         INT y3, INT x4, INT y4) {
    const double xy[8] = {double(x1), double(y1), double(x2), double(y2),
                          double(x3), double(y3), double(x4), double(y4)};
    return StrokeBezier(graphics, pen, xy);
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
    const GpPath* p = yplat::gdip::Live<GpPath>(path, Kind::Path);
    // A dead path is reported ahead of a bad pen, though a problem with the graphics still comes
    // first.
    if (!p) return BadArgument(graphics);
    return yplat::gdip::StrokeShape(graphics, pen, p->shape);
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
    const GpPath* p = yplat::gdip::Live<GpPath>(path, Kind::Path);
    if (!p) return BadArgument(graphics);
    // The fill mode is the one stored in the path, not a choice of the caller.
    return yplat::gdip::FillShape(graphics, brush, p->shape, p->mode);
}
