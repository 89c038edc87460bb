/*
 * Paints shapes and sets of shapes onto a device context, through GDI+ when the context has a
 * graphics object and through GDI otherwise. YShape::Draw maps the frame to device pixels, drops a
 * shape outside the clip, sets up a Painter, draws the child set, then the points, and last the
 * shape's own line, fill or outline. The Painter holds the tools for one shape and hands the
 * earlier ones back when it goes out of scope, so nested shapes can share one context. Shaded
 * outlines are put together from shaded lines that are given the colour directly.
 */
#include "imaging/yshape.h"

#include "imaging/ypatline.h"
#include "imaging/yspline.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kMaxPenWidth = 1000.0;
constexpr float kThinPenWidth = 0.1f;
constexpr double kDefaultSegment = 4.0;

// Takes red from the low byte and blue from the third, swaps them for GDI+ and makes the colour
// opaque: 0x00112233 becomes 0xFF332211.
Gdiplus::ARGB Argb(std::uint32_t colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The shape's width, or the default width rule's.
double ShapeWidth(const YShape& shape, const YShape_DrawParams& params) {
    const double width = std::isfinite(shape.width) ? shape.width : 0.0;
    if (width > 0.0) return width;
    // A zero, negative or non-finite reference would spoil the two divisions below, so it counts
    // as 1.
    const double ref = params.referenceScale > 0.0 && std::isfinite(params.referenceScale)
                           ? params.referenceScale
                           : 1.0;
    // Both axes must reach twice the reference: zooms of 3 and 3 over 1.5 give width 2, but 3 and
    // 2 give 1.
    return params.zoomX / ref >= 2.0 && params.zoomY / ref >= 2.0 ? 2.0 : 1.0;
}

// A width times a factor, kept finite and below kMaxPenWidth.
double Scaled(double width, double factor) {
    const double pen = width * (std::isfinite(factor) ? factor : 1.0);
    // NaN is caught before the clamp because it compares false with both limits and would come out
    // unchanged.
    return std::isnan(pen) ? 1.0 : std::clamp(pen, 0.0, kMaxPenWidth);
}

// The width times the pen factor.
double PenWidth(const YShape& shape, const YShape_DrawParams& params) {
    return Scaled(ShapeWidth(shape, params), params.penFactor);
}

// The shape's width as a pattern's segment length: 0 (the pattern's own length) when
// unset or damaged, else at least one pixel.
double SegmentLength(double width) {
    if (!std::isfinite(width) || width <= 0.0) return 0.0;
    return std::clamp(width, 1.0, YShape_DrawParams::kDeviceLimit);
}

// The pattern scale when set and sound, else 0; kept below kMaxPenWidth.
double PatternScale(const YShape_DrawParams& params) {
    const double s = params.patternScale;
    return std::isfinite(s) && s > 0.0 ? std::min(s, kMaxPenWidth) : 0.0;
}

// A pattern's pens at a scale: the width base of two default pens of a pixel.
constexpr double kPatternPenBase = 4.0;

RECT FocusRect(const YRect& r) {
    // Windows treats the right and bottom of a RECT as lying outside it, so one is added to take
    // in the last pixel: 10 to 20 becomes 10 to 21.
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

// The pens and brush of one shape: under GDI+ they replace the binding's tools until the
// painter goes; under GDI the caller's pen and brush draw.
class Painter {
public:
    // The dash segment follows the pattern scale when there is one and the pen width otherwise.
    // kRenderPlain switches shading off for lines, ellipses and point runs, while frameShaded_
    // ignores that flag for the outline in Draw's default case.
    Painter(YDC* dc, const YShape& shape, const YShape_DrawParams& params)
        : dc_(dc), shape_(shape), penWidth_(PenWidth(shape, params)),
          patternScale_(PatternScale(params)),
          dashSegment_(patternScale_ > 0.0 ? Scaled(ShapeWidth(shape, params), patternScale_)
                                           : penWidth_),
          shaded_((params.flags & YShape_DrawParams::kShaded) != 0 &&
                  (shape.renderFlags & YShape::kRenderPlain) == 0),
          frameShaded_((params.flags & YShape_DrawParams::kShaded) != 0) {
        graphics_ = dc->Graphics();
        if (graphics_) {
            // Read before the first SetPen, since the destructor has to put back what the binding
            // held on entry.
            oldPen_ = graphics_->Pen();
            oldBrush_ = graphics_->Brush();
            GdipCreatePen1(Argb(shape.colour), static_cast<float>(penWidth_), Gdiplus::UnitWorld,
                           &pen_);
            // If the pen could not be made, the binding keeps the one it had and drawing goes on
            // with that.
            if (pen_) graphics_->SetPen(pen_);
        } else {
            gdiPen_ = dc->SlotObject(YDC::kSlotPen);
            gdiBrush_ = dc->SlotObject(YDC::kSlotBrush);
        }
    }
    ~Painter() {
        if (graphics_) {
            // The old tools go back before the deletes, so the binding is not left pointing at a
            // pen or brush that no longer exists.
            graphics_->SetPen(oldPen_);
            graphics_->SetBrush(oldBrush_);
        }
        if (pen_) GdipDeletePen(pen_);
        if (thinPen_) GdipDeletePen(thinPen_);
        if (brush_) GdipDeleteBrush(brush_);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Focus(const RECT& rect) { YDC_DrawFocusRect(dc_, 0, rect); }

    // A line by the shape's line kind.
    void Line(YPoint a, YPoint b) {
        // Shading wins over the line kind, so a shaded shape shows neither dashes nor pattern.
        if (shaded_)
            YShape_DrawLineOutline(dc_, shape_.colour, true, a.x, a.y, b.x, b.y);
        else if (shape_.lineKind == 1)
            YDC_DrawDashLine(dc_, static_cast<std::uint32_t>(shape_.pattern), shape_.dashPeriod,
                             a.x, a.y, b.x, b.y, dashSegment_);
        else if (shape_.lineKind == 2)
            PatternLine(a, b);
        else
            YDC_DrawLine(dc_, a.x, a.y, b.x, b.y);
    }

    void RectOutline(const YRect& r, bool shaded) {
        YShape_DrawRectOutline(dc_, shape_.colour, shaded, r.left, r.top, r.right, r.bottom);
    }
    void EllipseOutline(const YRect& r, bool shaded) {
        YShape_DrawEllipseOutline(dc_, shape_.colour, shaded, r.left, r.top, r.right, r.bottom);
        RestoreGdiTools();
    }
    void FillRect(const YRect& r) {
        UseBrush();
        YDC_FillRect(dc_, r);
        RestoreGdiTools();
    }
    void FillEllipse(const YRect& r) {
        UseBrush();
        YDC_FillEllipse(dc_, r);
        RestoreGdiTools();
    }

    // The point run from the first point on.
    void Run(const std::vector<YPoint>& points) {
        // Each step joins a point to the one before it, so an empty or one-point run draws
        // nothing.
        for (std::size_t i = 1; i < points.size(); ++i) {
            const YPoint a = points[i - 1], b = points[i];
            const YRect box = YRect_SetNormalized(a.x, a.y, b.x, b.y);
            // GetAt counts from 1, so i + 1 is the segment's end point b, and its kind picks the
            // drawing; the first point's kind is not used. The vector must match the shape's list
            // one for one, as MapPoints makes it.
            switch (shape_.points->GetAt(static_cast<int>(i) + 1)->kind) {
            case 0:
                Line(a, b);
                break;
            case 1:
                RectOutline(box, shaded_);
                break;
            case 2:
                // The fill goes first so that the outline stays visible on top of it.
                FillRect(box);
                RectOutline(box, shaded_);
                break;
            case 3:
                EllipseOutline(box, shaded_);
                break;
            case 4:
                FillEllipse(box);
                break;
            default:
                break;
            }
        }
    }

    void ThinRun(const std::vector<YPoint>& points) {
        // The thin pen is made once, on first use. Under GDI it stays null and the run is drawn
        // with the caller's pen.
        if (graphics_ && !thinPen_)
            GdipCreatePen1(Argb(shape_.colour), kThinPenWidth, Gdiplus::UnitWorld, &thinPen_);
        if (thinPen_) graphics_->SetPen(thinPen_);
        Run(points);
        // The shape's own pen returns at once, because Draw may paint the spline curve right after
        // this run.
        if (thinPen_ && pen_) graphics_->SetPen(pen_);
    }

    bool Shaded() const { return shaded_; }
    bool FrameShaded() const { return frameShaded_; }

private:
    // The pattern's segment, pens and width base in pixels, scaled to the device.
    void PatternLine(YPoint a, YPoint b) {
        const double s = patternScale_;
        if (s <= 0.0) {
            YDC_DrawPatternLine(dc_, shape_.colour, shape_.pattern, 2.0 * penWidth_, a.x, a.y, b.x,
                                b.y, SegmentLength(shape_.width));
            return;
        }
        const double segment = SegmentLength(shape_.width);
        // With s 2.5, a pen width of 1 and no shape width, the base is max(2, 10) = 10, the
        // segment 4 * 2.5 = 10, and the last argument is cut to 2.
        const double base = std::max(2.0 * penWidth_, kPatternPenBase * s);
        YDC_DrawPatternLine(dc_, shape_.colour, shape_.pattern, base, a.x, a.y, b.x, b.y,
                            (segment > 0.0 ? segment : kDefaultSegment) * s, static_cast<int>(s));
    }
    void UseBrush() {
        // The brush is made on the first fill only, so shapes that are just outlined never create
        // one.
        if (!graphics_ || brush_) return;
        GdipCreateSolidFill(Argb(shape_.fillColour), &brush_);
        if (brush_) graphics_->SetBrush(brush_);
    }
    // GDI fills and ellipse outlines take the caller's pen or brush out of the dc: both go
    // back in.
    void RestoreGdiTools() {
        if (graphics_) return;
        if (gdiPen_) dc_->Select(gdiPen_);
        if (gdiBrush_) dc_->Select(gdiBrush_);
    }

    YDC* dc_;
    const YShape& shape_;
    double penWidth_;
    double patternScale_;
    // Must stay declared after penWidth_ and patternScale_: members are initialised in declaration
    // order and this one is worked out from both.
    double dashSegment_;
    bool shaded_;
    bool frameShaded_;
    YGraphics* graphics_ = nullptr;
    GpPen* oldPen_ = nullptr;
    GpSolidFill* oldBrush_ = nullptr;
    GpPen* pen_ = nullptr;
    GpPen* thinPen_ = nullptr;
    GpSolidFill* brush_ = nullptr;
    YGDIOBJ* gdiPen_ = nullptr;
    YGDIOBJ* gdiBrush_ = nullptr;
};

bool OutsideClip(const YRect& r, const YShape_DrawParams& p) {
    // The comparisons are strict, so a shape that only touches the clip edge is still drawn.
    // Without a clip nothing is outside.
    return p.HasClip() && (r.right < p.clipLeft || r.left > p.clipRight || r.bottom < p.clipTop ||
                           r.top > p.clipBottom);
}

void DrawSpline(YDC* dc, const std::vector<YPoint>& points) {
    YSpline spline;
    if (!spline.Init(static_cast<int>(points.size()))) return;
    for (std::size_t i = 0; i < points.size(); ++i)
        spline.SetPoint(static_cast<int>(i), points[i].x, points[i].y, 1.0);
    // Runs only after Init has succeeded and the points are set; if Init fails, no curve is drawn.
    spline.Draw(dc, YSpline::kModeDraw, 0.0, 0.0);
}

} // namespace

void YShape_DrawLineOutline(YDC* dc, std::uint32_t colour, bool shaded, int x0, int y0, int x1,
                            int y1) {
    // The colour matters only when shaded; otherwise the line depends on the pen already in the
    // context.
    if (shaded)
        YDC_DrawShadedLine(dc, colour, x0, y0, x1, y1);
    else
        YDC_DrawLine(dc, x0, y0, x1, y1);
}

void YShape_DrawRectOutline(YDC* dc, std::uint32_t colour, bool shaded, int x0, int y0, int x1,
                            int y1) {
    if (!shaded) {
        YDC_DrawFrame(dc, YRect_SetNormalized(x0, y0, x1, y1));
        return;
    }
    // The four sides run round as a closed loop, each starting at the corner where the last one
    // ended.
    YDC_DrawShadedLine(dc, colour, x0, y0, x1, y0);
    YDC_DrawShadedLine(dc, colour, x1, y0, x1, y1);
    YDC_DrawShadedLine(dc, colour, x1, y1, x0, y1);
    YDC_DrawShadedLine(dc, colour, x0, y1, x0, y0);
}

void YShape_DrawEllipseOutline(YDC* dc, std::uint32_t colour, bool shaded, int x0, int y0, int x1,
                               int y1) {
    const YRect r = YRect_SetNormalized(x0, y0, x1, y1);
    if (!shaded) {
        YDC_DrawEllipseOutline(dc, r);
        return;
    }
    // Widened to 64 bits because right - left can overflow 32. A box from 0 to 10 gives (10 + 1) /
    // 2 = 5 for both half-axis and centre, so the curve spans 0 to 10.
    const long long rx = (static_cast<long long>(r.right) - r.left + 1) / 2;
    const long long ry = (static_cast<long long>(r.bottom) - r.top + 1) / 2;
    const double cx = static_cast<double>(r.left) + static_cast<double>(rx);
    const double cy = static_cast<double>(r.top) + static_cast<double>(ry);
    auto at = [&](int degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return YPoint{YShape_DrawParams::ToDevice(static_cast<double>(rx) * std::cos(a) + cx),
                      YShape_DrawParams::ToDevice(static_cast<double>(ry) * std::sin(a) + cy)};
    };
    YPoint previous = at(0);
    // The curve is made of 72 chords of 5 degrees, and the step at 360 closes it.
    for (int degrees = 5; degrees <= 360; degrees += 5) {
        const YPoint p = at(degrees);
        YDC_DrawShadedLine(dc, colour, previous.x, previous.y, p.x, p.y);
        previous = p;
    }
}

void YShape::Draw(YDC* dc, const YShape_DrawParams& params) const {
    if (!dc) return;
    const YShape_DeviceFrame device = YShape_MapFrame(frame, params);
    const YRect& r = device.rect;
    // Tested before the painter and the children, so a group outside the clip costs no pen and its
    // children are skipped with it.
    if (OutsideClip(r, params)) return;
    Painter painter(dc, *this, params);
    // Children are painted first and so lie beneath this shape's own drawing. Under GDI+ each
    // child's painter finds this painter's pen in the binding and puts it back when done.
    if (childSet) childSet->Draw(dc, params);
    if ((params.flags & YShape_DrawParams::kFrameModeMask) != 0 || type == kMarker)
        painter.Focus(FocusRect(r));
    if (points && points->GetCount() > 0) {
        std::vector<YPoint> mapped;
        MapPoints(params, r, mapped);
        // Absolute points are joined by plain lines, whatever the shape's type or the kinds of its
        // points.
        if (drawFlags & kDrawAbsolute) {
            for (std::size_t i = 1; i < mapped.size(); ++i)
                YDC_Line(dc, mapped[i - 1], mapped[i]);
        } else if (type == kPolyline || type == kPolygon) {
            painter.Run(mapped);
        } else if (type == kSpline) {
            const bool curve = mapped.size() >= YSpline::kMinPoints;
            // With too few points for a curve the straight run stands in for it; a selected spline
            // shows the run as well as the curve.
            if (!curve || selected) painter.ThinRun(mapped);
            if (curve) DrawSpline(dc, mapped);
        }
    }
    switch (type) {
    case kLine:
        // Uses the mapped ends and not the sorted rectangle, which would lose the direction of a
        // line that rises or runs backwards.
        painter.Line(device.start, device.end);
        break;
    case kEllipse:
        if (drawFlags & kDrawFill) painter.FillEllipse(r);
        if (drawFlags & kDrawOutline) painter.EllipseOutline(r, painter.Shaded());
        break;
    case kPolyline:
    case kGroup:
    case kPolygon:
    case kSpline:
        break;
    case kMarker: {
        // Centres a 9 pixel box: for 0 to 20 the middle is 21 / 2 = 10, so the box runs from 5 to
        // 14.
        const long long x0 = r.left + (static_cast<long long>(r.right) - r.left + 1) / 2 - 5;
        const long long y0 = r.top + (static_cast<long long>(r.bottom) - r.top + 1) / 2 - 5;
        painter.Focus({static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x0 + 9),
                       static_cast<LONG>(y0 + 9)});
        break;
    }
    default:
        if (drawFlags & kDrawFill) painter.FillRect(r);
        if (drawFlags & kDrawOutline) painter.RectOutline(r, painter.FrameShaded());
        break;
    }
}

void YShapeSet::Draw(YDC* dc, const YShape_DrawParams& params) const {
    // Goes from head to tail, so shapes later in the list cover earlier ones.
    for (YListNode* node = shapes.GetHead(); node; node = node->next)
        static_cast<const YShape*>(node->item)->Draw(dc, params);
}
