/*
 * Turns the GDI+ draw and fill calls into Cairo drawing. Entry points check their numbers, build a
 * Shape and hand it to StrokeShape or FillShape, which check the graphics and the pen or brush,
 * call PrepareContext for clip and matrix, paint, and end in Finish. Strokes take one of two ways:
 * without antialiasing, a pen at most one device pixel wide is turned into whole pixels by
 * HairlinePixels, while other pens go through Cairo's own stroker in StrokeWide. Both ways, and
 * fills too, report the affected area to the canvas through Touch before any ink is laid down.
 */
#include "platform/gdiplus/gdiplus_canvas.h"
#include "platform/gdiplus/gdiplus_ink.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Gdiplus;
using yplat::gdip::Kind;
using yplat::gdip::Record;
using yplat::gdip::Shape;

namespace yplat::gdip {

namespace {

// Dash patterns in pen widths, on and off lengths alternating.
std::vector<double> DashPattern(GpDashStyle style) {
    switch (style) {
    case DashStyleDash:
        return {3, 1};
    case DashStyleDot:
        return {1, 1};
    case DashStyleDashDot:
        return {3, 1, 1, 1};
    case DashStyleDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    // An empty pattern means a solid line: HairlinePixels then has a period of zero, and
    // cairo_set_dash gets a count of zero, which turns dashing off.
    default:
        return {};
    }
}

// Cairo has just three caps, so square and diamond anchors are drawn as square caps, round anchors
// as round ones, and any other cap as butt.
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
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// Pixels of one-pixel aliased lines: every segment includes both end points, and a dash
// pattern counts pixels along each figure.
class HairlinePixels {
public:
    // Only pixels inside `bounds` (device pixels) are collected; segments are cut to them first.
    HairlinePixels(std::vector<double> dash, const RECT& bounds)
        : dash_(std::move(dash)), bounds_(bounds) {
        // For a dash-dot pattern of 3, 1, 1, 1 the period is 6 pixels. The lengths are whole
        // numbers, so the casts lose nothing.
        for (double d : dash_)
            period_ += static_cast<long>(d);
    }

    // Restarts the dash pattern and forgets the last pixel, so a figure that begins where the
    // previous one ended still counts its first pixel.
    void StartFigure() {
        step_ = 0;
        hasLast_ = false;
    }

    // Cuts the segment to the bounds before walking it, so a far-away end point costs no long
    // pixel loop and the casts to long stay in range. What is cut off still advances the dash
    // pattern through Skip.
    void Segment(double ax, double ay, double bx, double by) {
        // A NaN or infinite end point drops the whole segment. Forgetting the last pixel keeps the
        // next segment from being taken as joined to it.
        if (!Finite(ax) || !Finite(ay) || !Finite(bx) || !Finite(by)) {
            hasLast_ = false;
            return;
        }
        const double sx = std::floor(ax), sy = std::floor(ay);
        double t0 = 0, t1 = 1;
        // Nothing of the segment is near the bounds. Its length in steps is the larger of the
        // column and row distances, as in Bresenham: from pixel (0,0) to (5,2) that is 5.
        if (!Cut(ax, ay, bx, by, t0, t1)) {
            Skip(std::fmax(std::fabs(std::floor(bx) - sx), std::fabs(std::floor(by) - sy)));
            hasLast_ = false;
            return;
        }
        const double cx = ClampX(std::floor(ax + (bx - ax) * t0));
        const double cy = ClampY(std::floor(ay + (by - ay) * t0));
        // The start was cut away, so the dash pattern moves on by the steps between the true start
        // and the cut point. The visible part then begins in the right place of the pattern.
        if (t0 > 0) {
            Skip(std::fmax(std::fabs(cx - sx), std::fabs(cy - sy)));
            hasLast_ = false;
        }
        Bresenham(static_cast<long>(cx), static_cast<long>(cy),
                  static_cast<long>(ClampX(std::floor(ax + (bx - ax) * t1))),
                  static_cast<long>(ClampY(std::floor(ay + (by - ay) * t1))));
    }

    // Adds the pixels as rectangles to the (empty) path of `cr` in device space.
    RECT Emit(cairo_t* cr) {
        // Ordering by row and then by column lets one pass find the runs, and brings the rows in
        // rising order, which the joining of rectangles below relies on.
        std::sort(points_.begin(), points_.end(), [](const POINT& a, const POINT& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        // Runs of a row; a run continues a rectangle that ended on the row above with the same
        // span.
        std::map<std::pair<LONG, LONG>, size_t> open;
        for (size_t i = 0; i < points_.size();) {
            size_t j = i + 1;
            // The test also accepts an equal x, so a pixel plotted twice does not split its run:
            // columns 3, 4, 4, 5 give one run from 3 up to but not including 6.
            while (j < points_.size() && points_[j].y == points_[i].y &&
                   points_[j].x <= points_[j - 1].x + 1)
                ++j;
            const LONG left = points_[i].x, right = points_[j - 1].x + 1, y = points_[i].y;
            // The map leads from a span to the latest rectangle with that span. Column 4 in rows
            // 2, 3 and 4 thus becomes a single rectangle from (4,2) to (5,5); if a row is missing,
            // a new rectangle takes over the map entry.
            auto it = open.find({left, right});
            if (it != open.end() && rects_[it->second].bottom == y)
                rects_[it->second].bottom = y + 1;
            else
                open[{left, right}] = AddRect(RECT{left, y, right, y + 1});
            i = j;
        }
        // With no pixels the result stays an empty rectangle. Otherwise it is the union of all
        // rectangles, including those Bresenham stored directly.
        RECT bounds{0, 0, 0, 0};
        for (size_t k = 0; k < rects_.size(); ++k) {
            const RECT& r = rects_[k];
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            bounds = k == 0
                         ? r
                         : RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
        }
        return bounds;
    }

private:
    // Cut points lie in the bounds grown by a pixel, up to rounding of far-away coordinates.
    double ClampX(double x) const { return std::clamp(x, bounds_.left - 1.0, bounds_.right + 1.0); }
    double ClampY(double y) const { return std::clamp(y, bounds_.top - 1.0, bounds_.bottom + 1.0); }

    // Liang-Barsky: the parameter range of the segment inside the bounds grown by a pixel.
    bool Cut(double ax, double ay, double bx, double by, double& t0, double& t1) const {
        // Each p and q pair stands for one edge, and a point at parameter t is inside when p * t
        // <= q. For x from -10 to 10 and a left bound of 0, the grown edge is at -1, so p is -20,
        // q is -9 and t is 0.45, which is x = -1.
        const double dx = bx - ax, dy = by - ay;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {ax - (bounds_.left - 1), (bounds_.right + 1) - ax,
                             ay - (bounds_.top - 1), (bounds_.bottom + 1) - ay};
        for (int i = 0; i < 4; ++i) {
            // The segment runs parallel to this edge, so it is either wholly outside or not
            // limited by it. Dividing by zero would give no usable parameter.
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            const double t = q[i] / p[i];
            // A negative p means the segment enters across this edge and raises the start; a
            // positive one means it leaves and lowers the end. If the start passes the end, no
            // part is inside.
            if (p[i] < 0)
                t0 = std::fmax(t0, t);
            else
                t1 = std::fmin(t1, t);
        }
        return t0 <= t1;
    }

    // Advances the dash phase without plotting; solid lines have none. The fmod comes before the
    // cast because far-away points can give step counts too large for a long. With a period of 4
    // and a phase of 3, skipping 10 steps gives (3 + 2) % 4 = 1.
    void Skip(double steps) {
        if (period_ > 0)
            step_ = (step_ + static_cast<long>(std::fmod(steps, static_cast<double>(period_)))) %
                    period_;
    }

    // An index is handed back because it stays valid when rects_ grows and moves its elements, as
    // Emit needs for its map.
    size_t AddRect(const RECT& r) {
        rects_.push_back(r);
        return rects_.size() - 1;
    }

    // Walks the line in any direction with integer error terms, dy being kept negative. From (0,0)
    // to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1).
    void Bresenham(long x, long y, long x2, long y2) {
        // Dashed lines cannot take this shortcut, since Plot has to count their pixels one by one.
        // The far edges get +1 because both end pixels belong to the line: columns 2 to 5 span 2
        // up to 6.
        if (period_ == 0 && (x == x2 || y == y2)) {
            // A solid axis-aligned segment is one rectangle.
            const RECT r{static_cast<LONG>(std::max(std::min(x, x2), long{bounds_.left})),
                         static_cast<LONG>(std::max(std::min(y, y2), long{bounds_.top})),
                         static_cast<LONG>(std::min(std::max(x, x2) + 1, long{bounds_.right})),
                         static_cast<LONG>(std::min(std::max(y, y2) + 1, long{bounds_.bottom}))};
            // The cut leaves a margin of one pixel around the bounds, so a segment lying only in
            // that margin ends up empty here.
            if (!IsRectEmptyArea(r)) AddRect(r);
            return;
        }
        const long dx = std::labs(x2 - x), dy = -std::labs(y2 - y);
        const long sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
        long err = dx + dy;
        for (;;) {
            Plot(x, y);
            if (x == x2 && y == y2) break;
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

    void Plot(long x, long y) {
        // Joined segments share their end pixel. Counting it twice would shift the dash pattern by
        // one at every joint.
        if (hasLast_ && x == lastX_ && y == lastY_) return;
        hasLast_ = true;
        lastX_ = x;
        lastY_ = y;
        // Finds the dash entry that holds this pixel; odd entries are gaps. With 3, 1 the steps 0
        // to 2 are drawn, step 3 falls into entry 1 and is left out, and step 4 starts over.
        if (period_ > 0) {
            long phase = step_++ % period_;
            size_t k = 0;
            while (phase >= static_cast<long>(dash_[k]))
                phase -= static_cast<long>(dash_[k++]);
            if (k % 2 == 1) return;
        }
        // This test comes after the dash count, so pixels in the margin outside the bounds use up
        // the pattern though they are not stored.
        if (x >= bounds_.left && x < bounds_.right && y >= bounds_.top && y < bounds_.bottom)
            points_.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
    }

    std::vector<double> dash_;
    RECT bounds_;
    // Sum of the dash lengths; zero marks a solid line.
    long period_ = 0;
    // Position in the dash pattern within the current figure.
    long step_ = 0;
    bool hasLast_ = false;
    long lastX_ = 0, lastY_ = 0;
    // Single pixels still to be merged into rectangles by Emit; they may repeat and come in
    // drawing order.
    std::vector<POINT> points_;
    // Filled directly for solid horizontal and vertical segments, and by Emit for the runs it
    // finds in points_.
    std::vector<RECT> rects_;
};

// Segments of a cubic Bezier in device space, enough to stay within a tenth of a pixel.
int CurveSteps(const double* x, const double* y) {
    // The second differences of the control points limit how far a chord strays from the curve: at
    // most 0.75 * d / n² for n equal steps. Solving for 0.1 pixel gives the root below; d = 30
    // needs sqrt(225) = 15 steps.
    const double d1 = std::hypot(x[0] - 2 * x[1] + x[2], y[0] - 2 * y[1] + y[2]);
    const double d2 = std::hypot(x[1] - 2 * x[2] + x[3], y[1] - 2 * y[2] + y[3]);
    const double steps = std::ceil(std::sqrt(std::fmax(d1, d2) * 0.75 / 0.1));
    // A straight, evenly spaced curve gives zero and still needs one segment. The upper limit
    // bounds the work for huge curves, at the cost of the tolerance.
    return static_cast<int>(std::clamp(steps, 1.0, 4096.0));
}

// One-pixel aliased outlines are rasterised here, in device space, without Cairo's path
// (whose fixed-point coordinates would wrap for far-away points).
void StrokeHairline(GpGraphics& g, cairo_t* cr, const GpPen& pen, const Shape& shape) {
    // Points are transformed here rather than by Cairo and then floored to pixels. With an
    // identity world, no origin and the half-pixel offset, (10,20) becomes (10.5,20.5) and so
    // pixel (10,20).
    const cairo_matrix_t m = DeviceMatrix(g);
    HairlinePixels pixels(DashPattern(pen.dash), RECT{0, 0, g.canvas->Width(), g.canvas->Height()});
    double startX = 0, startY = 0, curX = 0, curY = 0;
    for (const PathOp& op : shape.Ops()) {
        double x[3] = {op.x[0], op.x[1], op.x[2]}, y[3] = {op.y[0], op.y[1], op.y[2]};
        // Move and Line read just the first of the three points afterwards; Curve reads all of
        // them.
        for (int i = 0; i < 3; ++i)
            cairo_matrix_transform_point(&m, &x[i], &y[i]);
        switch (op.type) {
        case PathOp::Move:
            pixels.StartFigure();
            startX = curX = x[0];
            startY = curY = y[0];
            break;
        case PathOp::Line:
            pixels.Segment(curX, curY, x[0], y[0]);
            curX = x[0];
            curY = y[0];
            break;
        case PathOp::Curve: {
            const double cx[4] = {curX, x[0], x[1], x[2]}, cy[4] = {curY, y[0], y[1], y[2]};
            const int steps = CurveSteps(cx, cy);
            // Starts at 1 because the current point is already the curve's start. The pieces share
            // their end points, so the dash pattern runs through the curve without a break.
            for (int i = 1; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps, u = 1 - t;
                const double px = u * u * u * cx[0] + 3 * u * u * t * cx[1] +
                                  3 * u * t * t * cx[2] + t * t * t * cx[3];
                const double py = u * u * u * cy[0] + 3 * u * u * t * cy[1] +
                                  3 * u * t * t * cy[2] + t * t * t * cy[3];
                pixels.Segment(curX, curY, px, py);
                curX = px;
                curY = py;
            }
            break;
        }
        case PathOp::Close:
            // No new figure is started here, so the dash pattern carries on along the closing
            // side.
            pixels.Segment(curX, curY, startX, startY);
            curX = startX;
            curY = startY;
            break;
        }
    }
    // The rectangles are already in device pixels; under the matrix left by PrepareContext they
    // would be transformed a second time.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    const RECT bounds = pixels.Emit(cr);
    g.canvas->Touch(bounds);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Rectangles may overlap where segments cross or meet. The winding rule fills such pixels
    // once, while the even-odd rule would leave holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetSourceColor(cr, pen.color);
    FillInk(g, cr);
}

// A one-pixel outline of no area (a point, or a figure folded onto a straight axis-aligned
// line) is drawn as the box a square-capped line would cover; closed figures get no caps.
bool FillDegenerate(GpGraphics& g, cairo_t* cr) {
    if (!cairo_has_current_point(cr)) {
        FillInk(g, cr); // nothing, as a stroke of no figure draws
        return true;
    }
    double x1, y1, x2, y2;
    // Extents come in user space. The caller uses this for thin lines only, after setting the
    // identity matrix, so they are device pixels.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // A path with real width and height is left intact for the caller to stroke. A flat one from
    // (2.5,5.5) to (8.5,5.5) becomes the box from (2,5) to (9,6).
    if (x2 - x1 > 1e-9 && y2 - y1 > 1e-9) return false;
    cairo_new_path(cr);
    cairo_rectangle(cr, x1 - 0.5, y1 - 0.5, x2 - x1 + 1, y2 - y1 + 1);
    FillInk(g, cr);
    return true;
}

// Strokes the path already held by `cr`. `deviceWidth` is the pen width in device pixels and
// decides whether the line counts as thin.
void StrokeWide(GpGraphics& g, cairo_t* cr, const GpPen& pen, double deviceWidth) {
    const bool antialiased = Antialiased(g);
    const bool thin = deviceWidth <= 1;
    cairo_set_antialias(cr, antialiased ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // One-pixel lines keep both end points in anti-aliased mode too.
    const cairo_line_cap_t cap = CairoCap(pen.startCap);
    // Cairo has one cap setting for both ends, so the pen's start cap serves for the end as well.
    cairo_set_line_cap(cr, thin && cap == CAIRO_LINE_CAP_BUTT ? CAIRO_LINE_CAP_SQUARE : cap);
    cairo_set_line_join(cr, CairoJoin(pen.join));
    cairo_set_miter_limit(cr, 10);
    double width = pen.width;
    // Cairo keeps the points of a path in device space, so changing the matrix now affects only
    // the pen. Thin and pixel-unit pens get their width in device pixels, at least 1; other pens
    // keep their own width and are scaled by the current matrix.
    if (thin || pen.unit == UnitPixel) {
        cairo_identity_matrix(cr);
        width = std::max(deviceWidth, 1.0);
    }
    cairo_set_line_width(cr, width);
    std::vector<double> dash = DashPattern(pen.dash);
    // Patterns are in pen widths, but Cairo wants lengths in the units of the line width: 3, 1 at
    // width 4 becomes 12, 4.
    for (double& d : dash)
        d *= width;
    cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0);
    // A miter limit of 10 lets a tip reach 5 pen widths from the path, which is the margin here,
    // with 2 pixels to spare. A pen of 4 pixels gets 22.
    g.canvas->Touch(PathBounds(cr, std::max(deviceWidth, 1.0) * 5 + 2));
    SetSourceColor(cr, pen.color);
    // Only solid lines may become a box, since a dashed one needs its gaps. Returning early leaves
    // no dash behind, as the pattern is empty.
    if (thin && dash.empty() && FillDegenerate(g, cr)) return;
    StrokeInk(g, cr);
    // The context is used again for later drawing, which must not inherit the dashes.
    cairo_set_dash(cr, nullptr, 0, 0);
}

} // namespace

// The colour holds alpha in the top byte, then red, green and blue, not premultiplied, which is
// what Cairo expects. 0x80FF0000 is full red at 128/255 opacity.
void SetSourceColor(cairo_t* cr, ARGB color) {
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, (color >> 24) / 255.0);
}

// Last step of each stroke and fill: drops the path and turns a Cairo failure into a GDI+ status.
GpStatus Finish(GpGraphics& g, GpStatus status) {
    cairo_t* cr = g.canvas->Context();
    cairo_new_path(cr);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) return Record(&g, status);
    // A Cairo context stays in its error state and ignores further drawing, so the canvas has to
    // recover. Clearing clipApplied makes the next PrepareContext set the clip again.
    g.canvas->Recover();
    g.clipApplied = false;
    return Record(&g, GenericError);
}

GpStatus StrokeShape(GpGraphics* graphics, GpPen* pen, const Shape& shape) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    const GpPen* p = Live<GpPen>(pen, Kind::Pen);
    if (!p) return Record(g, InvalidParameter);
    PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    const cairo_matrix_t m = DeviceMatrix(*g);
    // The root of the determinant is the mean scale: stretching by 2 and 8 gives 4, so a pen of
    // 0.5 is 2 pixels wide. Pixel-unit pens are not scaled.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    const double deviceWidth = p->unit == UnitPixel ? p->width : p->width * scale;
    if (!Antialiased(*g) && deviceWidth <= 1) {
        StrokeHairline(*g, cr, *p, shape);
    } else {
        // Must come before StrokeWide, which may replace the matrix that the shape's points need.
        shape.Emit(cr);
        StrokeWide(*g, cr, *p, deviceWidth);
    }
    return Finish(*g, Ok);
}

GpStatus FillShape(GpGraphics* graphics, GpBrush* brush, const Shape& shape, GpFillMode mode,
                   bool pixelRect) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    const SolidFill* b = LiveBrush(brush);
    if (!b || (mode != FillModeAlternate && mode != FillModeWinding))
        return Record(g, InvalidParameter);
    PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    shape.Emit(cr);
    const cairo_matrix_t m = DeviceMatrix(*g);
    // Upright rectangles get hard edges even in antialiased mode. Once the matrix rotates or
    // skews, they follow the graphics' smoothing like other shapes.
    const bool crisp = !Antialiased(*g) || (pixelRect && m.xy == 0 && m.yx == 0);
    cairo_set_antialias(cr, crisp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                    : CAIRO_FILL_RULE_EVEN_ODD);
    g->canvas->Touch(PathBounds(cr, 1));
    SetSourceColor(cr, b->color);
    FillInk(*g, cr);
    return Finish(*g, Ok);
}

} // namespace yplat::gdip

namespace {

bool FiniteAll(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), yplat::gdip::Finite);
}

// Appends the points as x, y pairs. Refuses a null list, too few points (a negative count among
// them) and NaN or infinite coordinates; `xy` may be partly filled by then, so callers must not
// use it after a failure.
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

// Records the error on the graphics when it is usable. Otherwise the graphics' own problem wins:
// bad coordinates on a busy graphics return ObjectBusy.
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
    // Without width or height the ellipse collapses to a horizontal or vertical line, or to a
    // point, and is stroked as such.
    if (w == 0 || h == 0)
        shape.AddLines({x, y, x + w, y + h});
    else
        shape.AddEllipse(x, y, w, h);
    return yplat::gdip::StrokeShape(graphics, pen, shape);
}

GpStatus FillRect(GpGraphics* graphics, GpBrush* brush, double x, double y, double w, double h) {
    Shape shape;
    shape.AddRectangle(x, y, w, h);
    return yplat::gdip::FillShape(graphics, brush, shape, FillModeAlternate, true);
}

GpStatus FillEllipse(GpGraphics* graphics, GpBrush* brush, double x, double y, double w, double h) {
    Shape shape;
    // A flat ellipse leaves the shape empty, but FillShape still runs so that a bad graphics or
    // brush is reported.
    if (w != 0 && h != 0) shape.AddEllipse(x, y, w, h);
    return yplat::gdip::FillShape(graphics, brush, shape, FillModeAlternate);
}

GpStatus FillPoints(GpGraphics* graphics, GpBrush* brush, const std::vector<double>& xy,
                    GpFillMode mode) {
    Shape shape;
    // Six numbers are three points, the fewest that enclose an area. Shorter lists draw nothing,
    // yet brush and fill mode are still checked.
    if (xy.size() >= 6) shape.AddPolygon(xy);
    return yplat::gdip::FillShape(graphics, brush, shape, mode);
}

GpStatus StrokeArc(GpGraphics* graphics, GpPen* pen, double x, double y, double w, double h,
                   double start, double sweep) {
    // Arcs need a positive size, unlike StrokeEllipse, which turns a flat ellipse into a line.
    if (!FiniteAll({x, y, w, h, start, sweep}) || w <= 0 || h <= 0) return BadArgument(graphics);
    Shape shape;
    shape.AddArc(x, y, w, h, start, sweep);
    return yplat::gdip::StrokeShape(graphics, pen, shape);
}

// `xy` must hold eight numbers: start, two control points and end.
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
    // Integers are always finite, so no check is needed. The casts are required because braces
    // refuse an implicit INT to double conversion.
    return StrokeLines(graphics, pen, {double(x1), double(y1), double(x2), double(y2)}, false);
}

GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    std::vector<double> xy;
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
    // Adding as double keeps the far edges from overflowing INT: 2000000000 + 2000000000 is exact
    // here.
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
    // One point is enough to succeed here; FillPoints then draws nothing. Outlines ask for two.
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
    // A dead path is reported through BadArgument, so a bad or busy graphics still takes
    // precedence.
    if (!p) return BadArgument(graphics);
    return yplat::gdip::StrokeShape(graphics, pen, p->shape);
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
    const GpPath* p = yplat::gdip::Live<GpPath>(path, Kind::Path);
    if (!p) return BadArgument(graphics);
    // The fill mode belongs to the path, not to the call.
    return yplat::gdip::FillShape(graphics, brush, p->shape, p->mode);
}
