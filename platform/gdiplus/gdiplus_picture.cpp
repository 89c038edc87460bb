// Pictures (winpicture.h): what was recorded in device space. Fills and strokes of one colour
// are shown again as glyphs of the thread's ink font (gdiplus_ink.h), which the PDF writer
// names once a page; anything else is a Cairo recording surface, which the PDF writer keeps as
// one form but names again in the page's resources wherever it is painted.
#include "platform/gdiplus/gdiplus_canvas.h"
#include "platform/gdiplus/gdiplus_ink.h"
#include "platform/winpicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

using namespace Gdiplus;
using yplat::gdip::Kind;
using yplat::gdip::Record;
using yplat::gdip::UsableGraphics;

struct YPicture {
    cairo_pattern_t* pattern = nullptr; // of the recording surface
    cairo_rectangle_t box{};            // the recording's device box
    std::vector<unsigned long> glyphs;  // of the thread's ink font, drawing the ink; or none
    double rgba[4] = {0, 0, 0, 1};      // the glyph's colour
    cairo_matrix_t matrix;              // world to the recording's device space
};

namespace {

// The whole device pixels a world rectangle reaches into.
cairo_rectangle_t DeviceBox(const cairo_matrix_t& m, const GpRect& r) {
    const double xs[4] = {double(r.X), double(r.X) + r.Width, double(r.X) + r.Width, double(r.X)};
    const double ys[4] = {double(r.Y), double(r.Y), double(r.Y) + r.Height, double(r.Y) + r.Height};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&m, &x, &y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    return cairo_rectangle_t{x0, y0, std::ceil(x1) - x0, std::ceil(y1) - y0};
}

// Puts the graphics' clips aside (or back), so that a recording holds only its own.
void SwapClips(GpGraphics& g) {
    GpRecording& r = g.recording;
    std::swap(r.hasDcClip, g.hasDcClip);
    std::swap(r.dcClip, g.dcClip);
    std::swap(r.hasClip, g.hasClip);
    std::swap(r.clip, g.clip);
    g.clipApplied = false;
}

} // namespace

GpStatus YPicture_Begin(GpGraphics* graphics, const GpRect* bounds) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (!bounds || bounds->Width <= 0 || bounds->Height <= 0) return Record(g, InvalidParameter);
    if (!g->canvas->IsVector()) return NotImplemented;
    if (g->recording.active) return Record(g, WrongState);
    const cairo_matrix_t m = yplat::gdip::DeviceMatrix(*g);
    const cairo_rectangle_t box = DeviceBox(m, *bounds);
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &box);
    const bool made =
        cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && g->canvas->BeginRecording(surface);
    cairo_surface_destroy(surface);
    if (!made) return Record(g, OutOfMemory);
    g->recording.active = true;
    g->recording.matrix = m;
    g->recording.hasDcClip = false;
    g->recording.dcClip = yplat::Region();
    g->recording.hasClip = false;
    SwapClips(*g);
    return Ok;
}

GpStatus YPicture_End(GpGraphics* graphics, YPicture** picture) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (!picture) return Record(g, InvalidParameter);
    *picture = nullptr;
    if (!g->recording.active) return Record(g, WrongState);
    const bool drawn = cairo_status(g->canvas->Context()) == CAIRO_STATUS_SUCCESS;
    std::unique_ptr<yplat::gdip::Ink> ink;
    cairo_surface_t* surface = g->canvas->EndRecording(&ink);
    SwapClips(*g);
    g->recording.active = false;
    auto* p = drawn ? new (std::nothrow) YPicture : nullptr;
    if (p) {
        p->pattern = cairo_pattern_create_for_surface(surface);
        cairo_recording_surface_get_extents(surface, &p->box);
        if (yplat::gdip::Glyphable(ink.get())) {
            std::copy(ink->rgba, ink->rgba + 4, p->rgba);
            p->glyphs = yplat::gdip::InkGlyphsOf(std::move(ink), p->box);
        }
        p->matrix = g->recording.matrix;
    }
    cairo_surface_destroy(surface);
    if (!p) return Record(g, drawn ? OutOfMemory : GenericError);
    yplat::gdip::Register(p, Kind::Picture);
    *picture = p;
    return Ok;
}

GpStatus YPicture_Draw(GpGraphics* graphics, const YPicture* picture, Gdiplus::REAL dx,
                       Gdiplus::REAL dy) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    YPicture* p = yplat::gdip::Live<YPicture>(picture, Kind::Picture);
    if (!p || !yplat::gdip::Finite(dx) || !yplat::gdip::Finite(dy))
        return Record(g, InvalidParameter);
    if (!g->canvas->IsVector()) return NotImplemented;
    if (g->recording.active) return Record(g, WrongState);
    cairo_matrix_t place = yplat::gdip::DeviceMatrix(*g);
    if (cairo_matrix_invert(&place) != CAIRO_STATUS_SUCCESS) return Record(g, InvalidParameter);
    // A device point goes back to the world, back by the move, and to where it was recorded.
    cairo_matrix_t shift, m;
    cairo_matrix_init_translate(&shift, -dx, -dy);
    cairo_matrix_multiply(&m, &place, &shift);
    cairo_matrix_multiply(&m, &m, &p->matrix);
    yplat::gdip::PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    cairo_identity_matrix(cr);
    if (!p->glyphs.empty()) {
        cairo_matrix_t toDevice = m;
        if (cairo_matrix_invert(&toDevice) != CAIRO_STATUS_SUCCESS)
            return Record(g, InvalidParameter);
        cairo_matrix_t glyphToDevice;
        cairo_matrix_init_translate(&glyphToDevice, p->box.x, p->box.y);
        cairo_matrix_multiply(&glyphToDevice, &glyphToDevice, &toDevice);
        yplat::gdip::ShowInk(cr, p->glyphs, p->rgba, glyphToDevice);
        return yplat::gdip::Finish(*g, Ok);
    }
    cairo_pattern_set_matrix(p->pattern, &m);
    cairo_set_source(cr, p->pattern);
    cairo_paint(cr);
    return yplat::gdip::Finish(*g, Ok);
}

GpStatus YPicture_Delete(YPicture* picture) {
    YPicture* p = yplat::gdip::Live<YPicture>(picture, Kind::Picture);
    if (!p) return InvalidParameter;
    yplat::gdip::Unregister(p);
    cairo_pattern_destroy(p->pattern);
    delete p;
    return Ok;
}
