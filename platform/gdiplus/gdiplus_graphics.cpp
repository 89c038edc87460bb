/*
 * Manages the state of a GDI+ graphics over a Cairo canvas: creation from a device context, modes,
 * clip, page and world transforms, and matrix objects. Calls on a graphics check it with
 * UsableGraphics, or with Live where a busy one is allowed, and failures are kept through Record
 * until GdipGetLastStatus reads them. Setters mainly store values; PrepareContext turns them into
 * Cairo's matrix and clip before drawing, redoing the clip only after clipApplied was cleared.
 * Between GdipGetDC and GdipReleaseDC the graphics is busy and refuses to draw.
 */
#include "platform/gdiplus/gdiplus_canvas.h"
#include "platform/gdiplus/gdiplus_ink.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace Gdiplus;
using yplat::gdip::Kind;
using yplat::gdip::Record;
using yplat::gdip::UsableGraphics;

namespace yplat {

GpStatus GdipCreateFromTarget(const DcTarget& target, HDC dc, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    if (!gdip::Started()) return GdiplusNotInitialized;
    if (!(target.dpiX > 0) || !(target.dpiY > 0)) return InvalidParameter;
    // A vector surface takes precedence over pixels when the target has one.
    auto canvas = target.vector ? gdip::Canvas::CreateVector(target.vector, target.vectorSize.cx,
                                                             target.vectorSize.cy)
                                : gdip::Canvas::Create(target.pixels);
    if (!canvas) return InvalidParameter;
    auto* g = new (std::nothrow) GpGraphics;
    if (!g) return OutOfMemory;
    g->canvas = std::move(canvas);
    // Holds on to whatever owns the pixels for as long as the graphics exists.
    g->keepAlive = target.keepAlive;
    g->dc = dc;
    g->origin = target.origin;
    g->dpiX = target.dpiX;
    g->dpiY = target.dpiY;
    g->hasDcClip = target.hasClip;
    g->dcClip = target.clip;
    cairo_matrix_init_identity(&g->world);
    gdip::Register(g, Kind::Graphics);
    *graphics = g;
    return Ok;
}

namespace gdip {

GpStatus Record(GpGraphics* g, GpStatus status) {
    // Success does not erase an earlier failure; only reading it with GdipGetLastStatus does.
    if (status != Ok && g && IsLive(g, Kind::Graphics)) g->last = status;
    return status;
}

// Returns null and sets `status` when the object is not a live graphics or is lent out by
// GdipGetDC. The busy error is also stored as the last status.
GpGraphics* UsableGraphics(GpGraphics* object, GpStatus* status) {
    GpGraphics* g = Live<GpGraphics>(object, Kind::Graphics);
    if (!g) {
        *status = InvalidParameter;
        return nullptr;
    }
    if (g->busy) {
        *status = g->last = ObjectBusy;
        return nullptr;
    }
    *status = Ok;
    return g;
}

bool Antialiased(const GpGraphics& g) {
    return g.smoothing == SmoothingModeHighQuality || g.smoothing == SmoothingModeAntiAlias ||
           g.smoothing == SmoothingModeAntiAlias8x8;
}

namespace {

// Half a pixel puts whole coordinates on pixel centres; the two modes without it put them on pixel
// corners.
double PixelOffset(const GpGraphics& g) {
    return g.pixelOffset == PixelOffsetModeHalf || g.pixelOffset == PixelOffsetModeHighQuality
               ? 0
               : 0.5;
}

// The corners run around the quad, so an upright one starts with either a horizontal or a vertical
// side; the second case covers quarter turns. The comparison is exact.
bool AxisAligned(const ClipQuad& q) {
    return (q.y[0] == q.y[1] && q.x[1] == q.x[2] && q.y[2] == q.y[3] && q.x[3] == q.x[0]) ||
           (q.x[0] == q.x[1] && q.y[1] == q.y[2] && q.x[2] == q.x[3] && q.y[3] == q.y[0]);
}

} // namespace

// Returns false and leaves `pixels` alone when the quad is tilted.
bool PixelClip(const ClipQuad& q, RECT* pixels) {
    if (!AxisAligned(q)) return false;
    // Three corners are enough: the first and third are opposite each other and so hold both
    // extremes.
    const double x0 = std::fmin(std::fmin(q.x[0], q.x[1]), q.x[2]);
    const double x1 = std::fmax(std::fmax(q.x[0], q.x[1]), q.x[2]);
    const double y0 = std::fmin(std::fmin(q.y[0], q.y[1]), q.y[2]);
    const double y1 = std::fmax(std::fmax(q.y[0], q.y[1]), q.y[2]);
    // A pixel belongs to the clip when its centre does, as for fills.
    const double left = std::ceil(x0 - 0.5), right = std::ceil(x1 - 0.5);
    // An edge range of 10.5 to 20.5 gives 10 up to 20. Starting at 10.6 instead, the centre of
    // pixel 10 at 10.5 is outside and the clip begins at 11.
    const double top = std::ceil(y0 - 0.5), bottom = std::ceil(y1 - 0.5);
    // Converting a double beyond LONG's range is undefined, hence the limits. The fmax calls below
    // make a clip without any pixel centre empty rather than inverted.
    const auto whole = [](double v) { return static_cast<LONG>(std::clamp(v, -1e9, 1e9)); };
    *pixels =
        RECT{whole(left), whole(top), whole(std::fmax(right, left)), whole(std::fmax(bottom, top))};
    return true;
}

namespace {

void ApplyClip(GpGraphics& g, cairo_t* cr) {
    // Cairo can only narrow a clip, so the old one is removed first. The clip is kept in device
    // coordinates and therefore needs the identity matrix, which stays set afterwards.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    ClipTo(cr, ClipOf(g));
}

} // namespace

// Device pixels per unit. At 96 dpi a point is 96 / 72 = 1.33 pixels and a millimetre 3.78; units
// not listed count as pixels.
double UnitPixels(GpUnit unit, double dpi) {
    switch (unit) {
    case UnitPoint:
        return dpi / 72;
    case UnitInch:
        return dpi;
    case UnitDocument:
        return dpi / 300;
    case UnitMillimeter:
        return dpi / 25.4;
    default:
        return 1;
    }
}

double PageFactorX(const GpGraphics& g) {
    return UnitPixels(g.pageUnit, g.dpiX) * g.pageScale;
}
double PageFactorY(const GpGraphics& g) {
    return UnitPixels(g.pageUnit, g.dpiY) * g.pageScale;
}

// Maps world coordinates to device pixels: world transform first, then page unit and scale, then
// origin and pixel offset. With inches at 96 dpi, a world shift of 1 and an origin of 10, x = 1
// becomes (1 + 1) * 96 + 10 + 0.5 = 202.5.
cairo_matrix_t DeviceMatrix(const GpGraphics& g) {
    cairo_matrix_t page, device, result;
    cairo_matrix_init_scale(&page, PageFactorX(g), PageFactorY(g));
    const double offset = PixelOffset(g);
    cairo_matrix_init_translate(&device, g.origin.x + offset, g.origin.y + offset);
    cairo_matrix_multiply(&result, &g.world, &page);
    // Cairo allows the result to be one of the operands.
    cairo_matrix_multiply(&result, &result, &device);
    return result;
}

// Has to run before each drawing, since setters do not touch the Cairo context themselves.
void PrepareContext(GpGraphics& g) {
    NoteDrawing(g);
    cairo_t* cr = g.canvas->Context();
    // The clip comes before the matrix because ApplyClip leaves the identity matrix behind.
    if (!g.clipApplied) {
        ApplyClip(g, cr);
        g.clipApplied = true;
    }
    const cairo_matrix_t m = DeviceMatrix(g);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
}

} // namespace gdip
} // namespace yplat

namespace {

bool Invertible(const cairo_matrix_t& m) {
    // Inverting overwrites its argument, so a copy is tested. The finite checks refuse NaN and
    // infinity, and inversion fails for a scale of zero.
    cairo_matrix_t copy = m;
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) &&
           std::isfinite(m.yy) && std::isfinite(m.x0) && std::isfinite(m.y0) &&
           cairo_matrix_invert(&copy) == CAIRO_STATUS_SUCCESS;
}

// Combines `op` with the world transform in the given order; a result that cannot be
// inverted is refused and leaves the transform unchanged.
GpStatus CombineWorld(GpGraphics* graphics, const cairo_matrix_t& op, GpMatrixOrder order) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend)
        return Record(g, InvalidParameter);
    cairo_matrix_t result;
    // Cairo applies the first operand first. With a world scale of 2, prepending a shift of 5
    // moves the drawing by 10 pixels, while appending it moves it by 5.
    if (order == MatrixOrderPrepend)
        cairo_matrix_multiply(&result, &op, &g->world);
    else
        cairo_matrix_multiply(&result, &g->world, &op);
    if (!Invertible(result)) return Record(g, InvalidParameter);
    g->world = result;
    return Ok;
}

// Checks graphics and range before calling `apply`, so a refused mode leaves the old one in place.
// The range test accepts every value between `low` and `high`.
template <typename T, typename F>
GpStatus SetMode(GpGraphics* graphics, T mode, T low, T high, F apply) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (mode < low || mode > high) return Record(g, InvalidParameter);
    apply(*g);
    return Ok;
}

template <typename T, typename F> GpStatus GetValue(GpGraphics* graphics, T* out, F read) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (!out) return Record(g, InvalidParameter);
    *out = read(*g);
    return Ok;
}

} // namespace

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    // Tested ahead of the DC, so before startup even a bad DC gives GdiplusNotInitialized.
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    yplat::DcTarget target;
    if (!dc || !yplat::DcTargetOf(dc, target)) return InvalidParameter;
    return yplat::GdipCreateFromTarget(target, dc, graphics);
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    GpGraphics* g = yplat::gdip::Live<GpGraphics>(graphics, Kind::Graphics);
    if (!g) return InvalidParameter;
    // Finished drawing must reach the target before the canvas goes away. Unregistering comes
    // before the delete so that the handle is no longer live when its memory is freed. A busy
    // graphics can be deleted too.
    g->canvas->Flush();
    yplat::gdip::Unregister(g);
    delete g;
    return Ok;
}

GpStatus GdipGetDC(GpGraphics* graphics, HDC* dc) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (!dc || !g->dc) return Record(g, InvalidParameter);
    // GDI must see what has been drawn so far, so the flush comes before the DC is handed out.
    // From then on UsableGraphics refuses this object until GdipReleaseDC.
    g->canvas->Flush();
    g->busy = true;
    *dc = g->dc;
    return Ok;
}

GpStatus GdipReleaseDC(GpGraphics* graphics, HDC dc) {
    // Uses Live because the graphics is busy at this point and UsableGraphics would refuse it.
    GpGraphics* g = yplat::gdip::Live<GpGraphics>(graphics, Kind::Graphics);
    if (!g) return InvalidParameter;
    if (!g->busy || dc != g->dc) return Record(g, InvalidParameter);
    // Takes in what GDI has drawn meanwhile, before GDI+ drawing is allowed again.
    g->canvas->Reload();
    g->busy = false;
    return Ok;
}

// The intention is ignored; both kinds flush at once.
GpStatus GdipFlush(GpGraphics* graphics, FlushIntention) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    g->canvas->Flush();
    return Ok;
}

// Reading clears the status, so a second call returns Ok unless something failed in between. This
// works on a busy graphics as well.
GpStatus GdipGetLastStatus(GpGraphics* graphics) {
    GpGraphics* g = yplat::gdip::Live<GpGraphics>(graphics, Kind::Graphics);
    if (!g) return InvalidParameter;
    const GpStatus last = g->last;
    g->last = Ok;
    return last;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
    return SetMode(graphics, mode, SmoothingModeDefault, SmoothingModeAntiAlias8x8,
                   [mode](GpGraphics& g) { g.smoothing = mode; });
}

GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
    return GetValue(graphics, mode, [](const GpGraphics& g) { return g.smoothing; });
}

GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
    return SetMode(graphics, mode, PixelOffsetModeDefault, PixelOffsetModeHalf,
                   [mode](GpGraphics& g) { g.pixelOffset = mode; });
}

GpStatus GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode) {
    return GetValue(graphics, mode, [](const GpGraphics& g) { return g.pixelOffset; });
}

GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint) {
    return SetMode(graphics, hint, TextRenderingHintSystemDefault,
                   TextRenderingHintClearTypeGridFit, [hint](GpGraphics& g) { g.textHint = hint; });
}

GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint) {
    return GetValue(graphics, hint, [](const GpGraphics& g) { return g.textHint; });
}

GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
    return SetMode(graphics, mode, InterpolationModeDefault, InterpolationModeHighQualityBicubic,
                   [mode](GpGraphics& g) { g.interpolation = mode; });
}

GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode) {
    return GetValue(graphics, mode, [](const GpGraphics& g) { return g.interpolation; });
}

GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) {
    // UnitWorld lies below this range and is refused as a page unit.
    return SetMode(graphics, unit, UnitDisplay, UnitMillimeter,
                   [unit](GpGraphics& g) { g.pageUnit = unit; });
}

GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit) {
    return GetValue(graphics, unit, [](const GpGraphics& g) { return g.pageUnit; });
}

GpStatus GdipSetPageScale(GpGraphics* graphics, REAL scale) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    // The negated comparison also refuses NaN. Zero would flatten all drawing to a point.
    if (!(scale > 0) || !std::isfinite(scale)) return Record(g, InvalidParameter);
    g->pageScale = scale;
    return Ok;
}

GpStatus GdipGetPageScale(GpGraphics* graphics, REAL* scale) {
    return GetValue(graphics, scale, [](const GpGraphics& g) { return g.pageScale; });
}

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    yplat::gdip::PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    double x1, y1, x2, y2;
    // Makes the clip extents come out in device pixels, which Touch expects; they are rounded
    // outwards.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    g->canvas->Touch(RECT{static_cast<LONG>(std::floor(x1)), static_cast<LONG>(std::floor(y1)),
                          static_cast<LONG>(std::ceil(x2)), static_cast<LONG>(std::ceil(y2))});
    // Replaces the pixels, alpha included, instead of blending over them. The usual operator is
    // put back below because later drawing shares the context. Only the clipped area is cleared.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, (color >> 24) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return Ok;
}

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                         CombineMode mode) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return Record(g, InvalidParameter);
    // Intersecting when no clip has been set is the same as replacing.
    const bool intersect = mode == CombineModeIntersect && g->hasClip;
    if (mode != CombineModeReplace && mode != CombineModeIntersect)
        return Record(g, NotImplemented);
    // The rectangle is stored in device space, so later changes to the world or page transform do
    // not move the clip.
    const cairo_matrix_t m = yplat::gdip::DeviceMatrix(*g);
    const double xs[4] = {x, x + width, x + width, x};
    const double ys[4] = {y, y, y + height, y + height};
    yplat::gdip::ClipQuad quad{};
    for (int i = 0; i < 4; ++i) {
        double px = xs[i], py = ys[i];
        cairo_matrix_transform_point(&m, &px, &py);
        quad.x[i] = px;
        quad.y[i] = py;
    }
    // On failure nothing has been stored yet, and the old clip stays in force.
    if (intersect && !yplat::gdip::IntersectClip(g->clip, quad, &quad))
        return Record(g, NotImplemented);
    g->clip = quad;
    g->hasClip = true;
    // Makes the next PrepareContext rebuild Cairo's clip.
    g->clipApplied = false;
    return Ok;
}

GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                          CombineMode mode) {
    return GdipSetClipRect(graphics, static_cast<REAL>(x), static_cast<REAL>(y),
                           static_cast<REAL>(width), static_cast<REAL>(height), mode);
}

GpStatus GdipResetClip(GpGraphics* graphics) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    // Removes only the clip set through GDI+; the one taken from the DC is stored separately and
    // remains.
    g->hasClip = false;
    g->clipApplied = false;
    return Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
    cairo_matrix_t op;
    cairo_matrix_init_translate(&op, dx, dy);
    return CombineWorld(graphics, op, order);
}

GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
    cairo_matrix_t op;
    // A factor of zero cannot be inverted, so CombineWorld refuses it.
    cairo_matrix_init_scale(&op, sx, sy);
    return CombineWorld(graphics, op, order);
}

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL degrees, GpMatrixOrder order) {
    cairo_matrix_t op;
    // Cairo wants radians: 90 degrees becomes about 1.571. As y grows downwards, positive angles
    // turn clockwise on screen.
    cairo_matrix_init_rotate(&op, degrees * 3.14159265358979323846 / 180);
    return CombineWorld(graphics, op, order);
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    // Page unit and page scale are separate settings and keep their values.
    cairo_matrix_init_identity(&g->world);
    return Ok;
}

GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    GpMatrix* m = yplat::gdip::Live<GpMatrix>(matrix, Kind::Matrix);
    // Applies the same rule as CombineWorld, so the world transform can always be inverted.
    if (!m || !Invertible(m->m)) return Record(g, InvalidParameter);
    g->world = m->m;
    return Ok;
}

GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    GpMatrix* m = yplat::gdip::Live<GpMatrix>(matrix, Kind::Matrix);
    if (!m) return Record(g, InvalidParameter);
    m->m = g->world;
    return Ok;
}

GpStatus GdipCreateMatrix(GpMatrix** matrix) {
    return GdipCreateMatrix2(1, 0, 0, 1, 0, 0, matrix);
}

// Accepts a matrix that cannot be inverted; it is refused only when used as a world transform.
GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy,
                           GpMatrix** matrix) {
    if (!matrix) return InvalidParameter;
    *matrix = nullptr;
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    auto* m = new (std::nothrow) GpMatrix;
    if (!m) return OutOfMemory;
    cairo_matrix_init(&m->m, m11, m12, m21, m22, dx, dy);
    yplat::gdip::Register(m, Kind::Matrix);
    *matrix = m;
    return Ok;
}

GpStatus GdipDeleteMatrix(GpMatrix* matrix) {
    if (!yplat::gdip::Live<GpMatrix>(matrix, Kind::Matrix)) return InvalidParameter;
    // Taken off the list before the delete, so a handle used again is refused.
    yplat::gdip::Unregister(matrix);
    delete matrix;
    return Ok;
}

GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements) {
    const GpMatrix* m = yplat::gdip::Live<GpMatrix>(matrix, Kind::Matrix);
    if (!m || !elements) return InvalidParameter;
    // Same order as the arguments of GdipCreateMatrix2: m11, m12, m21, m22, dx, dy.
    const double values[6] = {m->m.xx, m->m.yx, m->m.xy, m->m.yy, m->m.x0, m->m.y0};
    for (int i = 0; i < 6; ++i)
        elements[i] = static_cast<REAL>(values[i]);
    return Ok;
}
