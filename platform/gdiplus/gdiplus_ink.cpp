// Recorded fills and strokes, and their drawing again elsewhere.
#include "platform/gdiplus/gdiplus_ink.h"

#include <algorithm>
#include <cmath>

namespace yplat::gdip {

namespace {

bool SameColour(const double* a, const double* b) {
    return std::equal(a, a + 4, b);
}

// The op cr is about to make, when the graphics records.
void Keep(GpGraphics& g, cairo_t* cr, bool stroke) {
    Ink* ink = g.canvas->RecordingInk();
    if (!ink || !ink->outlines) return;
    double rgba[4];
    cairo_pattern_t* source = cairo_get_source(cr);
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
        cairo_pattern_get_rgba(source, &rgba[0], &rgba[1], &rgba[2], &rgba[3]) !=
            CAIRO_STATUS_SUCCESS ||
        (!ink->ops.empty() && !SameColour(rgba, ink->rgba))) {
        ink->outlines = false;
        return;
    }
    std::copy(rgba, rgba + 4, ink->rgba);
    InkOp op;
    op.stroke = stroke;
    cairo_get_matrix(cr, &op.ctm);
    cairo_path_t* path = cairo_copy_path(cr);
    if (path->status != CAIRO_STATUS_SUCCESS) {
        ink->outlines = false;
        cairo_path_destroy(path);
        return;
    }
    op.path.assign(path->data, path->data + path->num_data);
    cairo_path_destroy(path);
    op.clip = ClipOf(g);
    op.fillRule = cairo_get_fill_rule(cr);
    op.lineWidth = cairo_get_line_width(cr);
    op.miterLimit = cairo_get_miter_limit(cr);
    op.cap = cairo_get_line_cap(cr);
    op.join = cairo_get_line_join(cr);
    op.dash.resize(static_cast<size_t>(cairo_get_dash_count(cr)));
    cairo_get_dash(cr, op.dash.data(), &op.dashOffset);
    ink->ops.push_back(std::move(op));
}

void Replay(cairo_t* cr, const InkOp& op) {
    cairo_save(cr);
    ClipTo(cr, op.clip);
    cairo_transform(cr, &op.ctm);
    cairo_new_path(cr);
    const cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(op.path.data()),
                            static_cast<int>(op.path.size())};
    cairo_append_path(cr, &path);
    if (op.stroke) {
        cairo_set_line_width(cr, op.lineWidth);
        cairo_set_miter_limit(cr, op.miterLimit);
        cairo_set_line_cap(cr, op.cap);
        cairo_set_line_join(cr, op.join);
        cairo_set_dash(cr, op.dash.data(), static_cast<int>(op.dash.size()), op.dashOffset);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr, op.fillRule);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace

void NoteDrawing(GpGraphics& g) {
    if (Ink* ink = g.canvas->RecordingInk()) ++ink->drawings;
}

void FillInk(GpGraphics& g, cairo_t* cr) {
    Keep(g, cr, false);
    cairo_fill(cr);
}

void StrokeInk(GpGraphics& g, cairo_t* cr) {
    Keep(g, cr, true);
    cairo_stroke(cr);
}

InkClip ClipOf(const GpGraphics& g) {
    InkClip clip;
    clip.hasDcClip = g.hasDcClip;
    if (g.hasDcClip) clip.dcRects = g.dcClip.Rects();
    clip.hasClip = g.hasClip;
    clip.clip = g.clip;
    clip.antialiased = Antialiased(g);
    return clip;
}

void ClipTo(cairo_t* cr, const InkClip& clip) {
    cairo_new_path(cr);
    if (clip.hasDcClip) {
        for (const RECT& r : clip.dcRects)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    }
    if (!clip.hasClip) return;
    const ClipQuad& q = clip.clip;
    RECT pixels;
    if (PixelClip(q, &pixels)) {
        cairo_rectangle(cr, pixels.left, pixels.top, pixels.right - pixels.left,
                        pixels.bottom - pixels.top);
    } else {
        cairo_move_to(cr, q.x[0], q.y[0]);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(cr, q.x[i], q.y[i]);
        cairo_close_path(cr);
        cairo_set_antialias(cr, clip.antialiased ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }
    cairo_clip(cr);
}

bool Outlines(const Ink* ink) {
    return ink && ink->outlines && ink->drawings == static_cast<int>(ink->ops.size());
}

void DrawInk(cairo_t* cr, const Ink& ink, const cairo_rectangle_t& box,
             const cairo_matrix_t& toDevice) {
    cairo_save(cr);
    cairo_set_matrix(cr, &toDevice);
    cairo_new_path(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, ink.rgba[0], ink.rgba[1], ink.rgba[2], ink.rgba[3]);
    for (const InkOp& op : ink.ops)
        Replay(cr, op);
    cairo_restore(cr);
}

} // namespace yplat::gdip
