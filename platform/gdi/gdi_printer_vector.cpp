// Printer pages as vectors: pens, brushes, clip, lines, polygons and shapes.
#include "platform/gdi/gdi_printer_vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yplat {
namespace {

// Draws lines, polygons, shapes and rectangle fills as cairo paths in the printer's device pixels.
// Stroke, FillPolygons, Shape and FillRects start with Begin, which resets the transform and path
// and brings the clip up to date. SetBrush or SetPen then loads the colour or pattern, and a false
// result means that there is nothing to paint. Mix modes are resolved against white paper, since
// nothing is read back from the page.
constexpr double kPi = std::numbers::pi;

// The colour a ROP2 mode gives on white paper; false when it leaves the paper as it is.
bool RopColour(int rop2, COLORREF pen, COLORREF* out) {
    switch (rop2) {
    case R2_NOP:
    case R2_MERGEPEN:
        return false;
    case R2_BLACK:
    case R2_NOT:
        *out = RGB(0, 0, 0);
        return true;
    case R2_WHITE:
        *out = RGB(255, 255, 255);
        return true;
    // White XOR the pen is the pen's complement: a red pen, 0x0000FF, gives cyan, 0xFFFF00.
    case R2_NOTCOPYPEN:
    case R2_XORPEN:
        *out = ~pen & 0xFFFFFF;
        return true;
    default:
        *out = pen & 0xFFFFFF;
        return true;
    }
}

cairo_line_cap_t PenCap(const PenObject& pen, int width) {
    if (width <= 1) return CAIRO_LINE_CAP_BUTT;
    if (!pen.IsGeometric()) return CAIRO_LINE_CAP_ROUND;
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        return CAIRO_LINE_CAP_SQUARE;
    case PS_ENDCAP_FLAT:
        return CAIRO_LINE_CAP_BUTT;
    default:
        return CAIRO_LINE_CAP_ROUND;
    }
}

cairo_line_join_t PenJoin(const PenObject& pen, int width) {
    if (width <= 1) return CAIRO_LINE_JOIN_MITER;
    if (!pen.IsGeometric()) return CAIRO_LINE_JOIN_ROUND;
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        return CAIRO_LINE_JOIN_BEVEL;
    case PS_JOIN_MITER:
        return CAIRO_LINE_JOIN_MITER;
    default:
        return CAIRO_LINE_JOIN_ROUND;
    }
}

// Raw values of a 32-bit target are 0x00RRGGBB.
PixelView RgbView() {
    // Only the depth is set: the view tells BrushPaintIn which layout the raw colours should have
    // and isn't drawn on.
    PixelView view;
    view.bpp = 32;
    return view;
}

cairo_pattern_t* PatternOf(const Paint& paint) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, paint.width, paint.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < paint.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < paint.width; ++x) {
            const size_t i = static_cast<size_t>(y) * paint.width + x;
            const bool skip = !paint.skip.empty() && paint.skip[i];
            row[x] = skip ? 0 : 0xFF000000u | (paint.pattern[i] & 0xFFFFFF);
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // The matrix maps page to tile, so the origin is subtracted: with org.x 3 and a tile 8 wide,
    // page x 3 and 11 both take tile column 0.
    cairo_matrix_init_translate(&m, -paint.org.x, -paint.org.y);
    cairo_pattern_set_matrix(pattern, &m);
    return pattern;
}

// Device points are pixel corners; strokes run through pixel centres.
void AddPolyline(cairo_t* cr, const std::vector<POINT>& points, double shift) {
    // The list must not be empty; both callers rule that out first.
    cairo_move_to(cr, points[0].x + shift, points[0].y + shift);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x + shift, points[i].y + shift);
}

void AddEllipse(cairo_t* cr, double x, double y, double w, double h) {
    // Scaling by zero would put the context into an error state that stops all later drawing.
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void AddRoundRect(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
    // A corner too large for the shape shrinks to half its side: w 20 with rx 30 gives 10 and
    // leaves no straight edge.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    const double corners[4][3] = {{x + w - rx, y + ry, -kPi / 2},
                                  {x + w - rx, y + h - ry, 0},
                                  {x + rx, y + h - ry, kPi / 2},
                                  {x + rx, y + ry, kPi}};
    cairo_new_sub_path(cr);
    for (const auto& c : corners) {
        cairo_save(cr);
        cairo_translate(cr, c[0], c[1]);
        cairo_scale(cr, rx, ry);
        // Cairo links each quarter arc to the one before by a straight line, which makes the
        // sides; the corners run clockwise from the top right.
        cairo_arc(cr, 0, 0, 1, c[2], c[2] + kPi / 2);
        cairo_restore(cr);
    }
    cairo_close_path(cr);
}

} // namespace

PdfPageSink::PdfPageSink(cairo_surface_t* page)
    : surface_(cairo_surface_reference(page)), cr_(cairo_create(page)) {}

PdfPageSink::~PdfPageSink() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void PdfPageSink::Begin(DeviceContext& dc) {
    // The page's offset and scale belong to the surface and survive this, so coordinates stay in
    // printer pixels.
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    const Region& clip = dc.TargetClip();
    // clip_ must match the clip set on cr_, or this shortcut keeps a wrong one; code that narrows
    // the clip has to restore it, as Text does.
    if (clip_ && *clip_ == clip) return;
    cairo_reset_clip(cr_);
    for (const RECT& r : clip.Rects())
        cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (clip.IsEmpty()) cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    clip_ = clip;
}

void PdfPageSink::SetColour(COLORREF c) {
    cairo_set_source_rgb(cr_, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

bool PdfPageSink::SetBrush(DeviceContext& dc, const BrushObject* brush, bool useBkMode, int rop2) {
    if (!brush || brush->style == BS_NULL || brush->style == BS_HOLLOW) return false;
    COLORREF colour = 0;
    if (!RopColour(rop2, BrushColor(dc, *brush), &colour)) return false;
    // A pattern is kept only under R2_COPYPEN; under other modes a patterned brush is painted in
    // one mixed colour.
    if (brush->style == BS_SOLID || rop2 != R2_COPYPEN) {
        SetColour(colour);
        return true;
    }
    const Paint paint = BrushPaintIn(dc, RgbView(), brush, useBkMode);
    if (paint.none) return false;
    if (paint.solid) {
        SetColour(Rgb32ToColor(paint.raw));
        return true;
    }
    cairo_pattern_t* pattern = PatternOf(paint);
    if (!pattern) return false;
    cairo_set_source(cr_, pattern);
    cairo_pattern_destroy(pattern);
    return true;
}

bool PdfPageSink::SetPen(DeviceContext& dc, bool dashes) {
    const auto* pen = dc.State().pen.As<PenObject>();
    const int width = DevicePenWidth(dc);
    COLORREF colour = 0;
    if (!pen || width == 0 || !RopColour(dc.State().rop2, PenColor(dc, *pen), &colour))
        return false;
    SetColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, PenCap(*pen, width));
    cairo_set_line_join(cr_, PenJoin(*pen, width));
    std::vector<double> runs;
    if (dashes && width == 1)
        for (DWORD run : DashPattern(*pen))
            runs.push_back(run);
    // An odd list is doubled so that dashes and gaps alternate over the whole cycle: 3, 1, 2
    // becomes 3, 1, 2, 3, 1, 2, where the second 3 is a gap.
    if (runs.size() % 2) runs.insert(runs.end(), runs.begin(), runs.end());
    double total = 0;
    for (double run : runs)
        total += run;
    // Cairo treats an all-zero dash list as an error; an empty one gives a solid line and clears
    // the previous pen's dashes.
    if (total <= 0) runs.clear();
    cairo_set_dash(cr_, runs.data(), static_cast<int>(runs.size()), 0);
    dashed_ = !runs.empty();
    return true;
}

void PdfPageSink::StrokePath(DeviceContext& dc) {
    const DCState& s = dc.State();
    // In OPAQUE mode the gaps show the background colour: a solid stroke goes down first, keeping
    // the path, then SetPen brings back the pen's colour and dashes for the second stroke.
    if (dashed_ && s.bkMode == OPAQUE) {
        cairo_set_dash(cr_, nullptr, 0, 0);
        SetColour(s.bkColor);
        cairo_stroke_preserve(cr_);
        SetPen(dc, true);
    }
    cairo_stroke(cr_);
}

void PdfPageSink::Stroke(DeviceContext& dc, const std::vector<POINT>& points, bool closed) {
    if (points.empty()) return;
    Begin(dc);
    if (!SetPen(dc, true)) return;
    const int width = DevicePenWidth(dc);
    if (points.size() == 1) {
        // A lone point has no length to stroke: a thin pen leaves nothing, a pen 5 wide leaves a
        // dot of radius 2.5.
        if (width <= 1) return;
        cairo_arc(cr_, points[0].x + 0.5, points[0].y + 0.5, width / 2.0, 0, 2 * kPi);
        cairo_fill(cr_);
        return;
    }
    AddPolyline(cr_, points, 0.5);
    if (closed) cairo_close_path(cr_);
    StrokePath(dc);
}

void PdfPageSink::FillPolygons(DeviceContext& dc, const std::vector<std::vector<POINT>>& polygons) {
    Begin(dc);
    if (!SetBrush(dc, dc.State().brush.As<BrushObject>(), true, dc.State().rop2)) return;
    for (const auto& polygon : polygons) {
        if (polygon.empty()) continue;
        // A pixel is filled when its corner point is inside: the polygon moves by half a pixel.
        AddPolyline(cr_, polygon, 0.5);
        cairo_close_path(cr_);
    }
    // All polygons share one path, so the rule works across them: in modes other than WINDING, a
    // polygon nested in another leaves a hole.
    cairo_set_fill_rule(cr_, dc.State().polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
}

void PdfPageSink::Shape(DeviceContext& dc, VectorShape shape, const RECT& box, SIZE corner) {
    Begin(dc);
    const int pen = DevicePenWidth(dc);
    // The pen runs inside the box, centred half its width in.
    const double inset = pen / 2.0;
    // A box from 10 to 30 with a pen 4 wide gives x 12 and w 16, so the stroke covers exactly 10
    // to 30.
    const double x = box.left + inset, y = box.top + inset;
    const double w = box.right - box.left - pen, h = box.bottom - box.top - pen;
    auto addPath = [&](double px, double py, double pw, double ph) {
        switch (shape) {
        case VectorShape::Rectangle:
            cairo_rectangle(cr_, px, py, pw, ph);
            break;
        case VectorShape::Ellipse:
            AddEllipse(cr_, px, py, pw, ph);
            break;
        case VectorShape::RoundRect:
            AddRoundRect(cr_, px, py, pw, ph, corner.cx / 2.0, corner.cy / 2.0);
            break;
        }
    };
    if (SetBrush(dc, dc.State().brush.As<BrushObject>(), true, dc.State().rop2)) {
        // Without a pen the fill takes the whole box; with one it ends on the pen's centre line
        // and the stroke covers the rest.
        if (pen == 0)
            addPath(box.left, box.top, box.right - box.left, box.bottom - box.top);
        else
            addPath(x, y, std::max(w, 0.0), std::max(h, 0.0));
        cairo_fill(cr_);
    }
    if (pen == 0 || !SetPen(dc, shape == VectorShape::Rectangle)) return;
    // A pen at least as wide or as high as the box leaves no centre line to stroke, so the whole
    // box is filled.
    if (w <= 0 || h <= 0) {
        SetColour(PenColor(dc, *dc.State().pen.As<PenObject>()));
        cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_fill(cr_);
        return;
    }
    addPath(x, y, w, h);
    StrokePath(dc);
}

void PdfPageSink::FillRects(DeviceContext& dc, const std::vector<RECT>& rects,
                            const BrushObject* brush, COLORREF colour) {
    Begin(dc);
    if (brush) {
        if (!SetBrush(dc, brush, false, R2_COPYPEN)) return; // rectangle fills ignore the mix mode
    } else {
        SetColour(colour);
    }
    // Empty and inverted rectangles are dropped; cairo would still cover the area of an inverted
    // one.
    for (const RECT& r : rects)
        if (r.right > r.left && r.bottom > r.top)
            cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Overlapping rectangles are painted once instead of cancelling out, whatever rule
    // FillPolygons left on the context.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

// Doesn't call Begin itself, so the caller must have done so for the current clip and transform to
// apply.
void PdfPageSink::FillBox(const RECT& box, COLORREF colour) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    SetColour(colour);
    cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(cr_);
}

} // namespace yplat
