// Recorded fills and strokes, and their drawing again elsewhere.
#include "platform/gdiplus/gdiplus_ink.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

// `clipped`: through the op's own clip.
void Replay(cairo_t* cr, const InkOp& op, bool clipped = true) {
    cairo_save(cr);
    if (clipped) ClipTo(cr, op.clip);
    cairo_transform(cr, &op.ctm);
    cairo_new_path(cr);
    const cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(op.path.data()),
                            static_cast<int>(op.path.size())};
    cairo_append_path(cr, &path);
    if (op.stroke) {
        // A pen of even width is stroked in device space, its width and dashes scaled there.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        double scale = 1;
        std::vector<double> dash = op.dash;
        if (m.xy == 0 && m.yx == 0 && std::fabs(m.xx) == std::fabs(m.yy)) {
            scale = std::fabs(m.xx);
            cairo_identity_matrix(cr);
            for (double& d : dash)
                d *= scale;
        }
        cairo_set_line_width(cr, op.lineWidth * scale);
        cairo_set_miter_limit(cr, op.miterLimit);
        cairo_set_line_cap(cr, op.cap);
        cairo_set_line_join(cr, op.join);
        cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), op.dashOffset * scale);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr, op.fillRule);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

template <typename T> void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The bytes Cairo writes of a path: each header's type and length, each point. The rest of a
// header element is whatever the allocator left there.
void AppendPath(std::string& bytes, const std::vector<cairo_path_data_t>& path) {
    Append(bytes, path.size());
    for (std::size_t i = 0; i < path.size();) {
        const auto& header = path[i].header;
        Append(bytes, header.type);
        Append(bytes, header.length);
        const std::size_t end = std::min(path.size(), i + std::max(1, header.length));
        for (++i; i < end; ++i) {
            Append(bytes, path[i].point.x);
            Append(bytes, path[i].point.y);
        }
    }
}

// The ink's bytes, so that the same drawing recorded again is the same glyph: of each op only
// what draws it.
std::string ContentOf(const Ink& ink, const cairo_rectangle_t& box, bool clipped) {
    std::string bytes;
    Append(bytes, box);
    for (const InkOp& op : ink.ops) {
        Append(bytes, op.stroke);
        Append(bytes, op.ctm);
        AppendPath(bytes, op.path);
        if (op.stroke) {
            for (double value : {op.lineWidth, op.miterLimit, op.dashOffset})
                Append(bytes, value);
            Append(bytes, op.cap);
            Append(bytes, op.join);
            Append(bytes, op.dash.size());
            for (double d : op.dash)
                Append(bytes, d);
        } else {
            Append(bytes, op.fillRule);
        }
        const bool clip = clipped && op.clip.hasClip;
        Append(bytes, clip);
        if (clip) {
            Append(bytes, op.clip.clip);
            Append(bytes, op.clip.antialiased);
        }
    }
    return bytes;
}

// The glyphs of the thread's ink font, one face for every picture. Cairo 1.16's PDF writer
// tells its fonts apart by the address of their scaled font, which a scaled font freed within
// a document may share with a later one of another size: every scaled font shown is kept. A
// glyph is never taken back: a document may still show it.
struct InkGlyph {
    std::unique_ptr<Ink> ink;
    cairo_rectangle_t box;
    bool clipped; // through its ops' own clips
};
struct InkFace {
    cairo_font_face_t* face = nullptr;
    std::vector<InkGlyph> glyphs;
    std::unordered_map<std::string, unsigned long> byContent;
    std::unordered_set<cairo_scaled_font_t*> shown; // each referenced once
};

const cairo_user_data_key_t kInkKey{};

const InkGlyph* GlyphOf(cairo_scaled_font_t* font, unsigned long index) {
    const auto* glyphs = static_cast<const InkFace*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kInkKey));
    return glyphs && index < glyphs->glyphs.size() ? &glyphs->glyphs[index] : nullptr;
}

// Cairo bounds a run of glyphs by its origins grown by the font's height and widest advance,
// and the PDF writer clips the run to that: larger than any page.
cairo_status_t InitInk(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    constexpr double kBeyondPages = 10000;
    *extents = cairo_font_extents_t{0, kBeyondPages, kBeyondPages, kBeyondPages, 0};
    return CAIRO_STATUS_SUCCESS;
}

// Glyph space is the recording's device space moved to the box and taken to the units of the
// surface's device scale (the font's own ctm; ShowInk shows the glyph under no other), so that
// Cairo's font scale stays near one: its Type 3 glyphs write a pen's width in the units of the
// glyph's drawing. A glyph draws no clip: Cairo 1.16 ends each clip of a Type 3 glyph with the
// graphics state it began with, and then writes no pen again that it wrote before: a glyph
// that clips draws one op.
cairo_status_t RenderInk(cairo_scaled_font_t* font, unsigned long index, cairo_t* cr,
                         cairo_text_extents_t* extents) {
    const InkGlyph* glyph = GlyphOf(font, index);
    if (!glyph) return CAIRO_STATUS_SUCCESS;
    cairo_matrix_t device;
    cairo_scaled_font_get_ctm(font, &device);
    device.x0 = device.y0 = 0;
    double w = glyph->box.width, h = glyph->box.height;
    cairo_matrix_transform_distance(&device, &w, &h);
    *extents = cairo_text_extents_t{0, 0, std::fabs(w), std::fabs(h), 0, 0};
    cairo_transform(cr, &device);
    cairo_translate(cr, -glyph->box.x, -glyph->box.y);
    for (const InkOp& op : glyph->ink->ops)
        Replay(cr, op, glyph->clipped);
    return CAIRO_STATUS_SUCCESS;
}

InkFace& ThreadFace() {
    thread_local InkFace* glyphs = [] {
        auto* made = new InkFace;
        made->face = cairo_user_font_face_create();
        cairo_font_face_set_user_data(made->face, &kInkKey, made, nullptr);
        cairo_user_font_face_set_init_func(made->face, InitInk);
        cairo_user_font_face_set_render_glyph_func(made->face, RenderInk);
        return made;
    }();
    return *glyphs;
}

// The op's clip leaves the box whole.
bool ClipHolds(const InkClip& clip, const cairo_rectangle_t& box) {
    if (clip.hasDcClip) return false;
    if (!clip.hasClip) return true;
    RECT r;
    return PixelClip(clip.clip, &r) && r.left <= box.x && r.top <= box.y &&
           r.right >= box.x + box.width && r.bottom >= box.y + box.height;
}

// The op draws inside the box, and its clip leaves the box whole: it needs no clip there.
bool UnclippedInside(const InkOp& op, const cairo_rectangle_t& box) {
    if (!ClipHolds(op.clip, box)) return false;
    thread_local cairo_t* measure = [] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_surface_destroy(surface);
        return cr;
    }();
    cairo_save(measure);
    cairo_set_matrix(measure, &op.ctm);
    cairo_new_path(measure);
    const cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(op.path.data()),
                            static_cast<int>(op.path.size())};
    cairo_append_path(measure, &path);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (op.stroke) {
        cairo_set_line_width(measure, op.lineWidth);
        cairo_set_miter_limit(measure, op.miterLimit);
        cairo_set_line_cap(measure, op.cap);
        cairo_set_line_join(measure, op.join);
        cairo_stroke_extents(measure, &x0, &y0, &x1, &y1);
    } else {
        cairo_fill_extents(measure, &x0, &y0, &x1, &y1);
    }
    cairo_new_path(measure);
    cairo_restore(measure);
    // The user-space box's corners in device space.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        double x = corner & 1 ? x1 : x0, y = corner & 2 ? y1 : y0;
        cairo_matrix_transform_point(&op.ctm, &x, &y);
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
    return left >= box.x && top >= box.y && right <= box.x + box.width &&
           bottom <= box.y + box.height;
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

bool Glyphable(const Ink* ink) {
    return Outlines(ink) && std::none_of(ink->ops.begin(), ink->ops.end(),
                                         [](const InkOp& op) { return op.clip.hasDcClip; });
}

std::vector<unsigned long> InkGlyphsOf(std::unique_ptr<Ink> ink, const cairo_rectangle_t& box) {
    InkFace& face = ThreadFace();
    const auto glyphOf = [&](std::unique_ptr<Ink> drawn, bool clipped) {
        std::string content = ContentOf(*drawn, box, clipped);
        const auto found = face.byContent.find(content);
        if (found != face.byContent.end()) return found->second;
        face.glyphs.push_back({std::move(drawn), box, clipped});
        const unsigned long index = face.glyphs.size() - 1;
        face.byContent.emplace(std::move(content), index);
        return index;
    };
    std::vector<unsigned long> glyphs;
    if (std::all_of(ink->ops.begin(), ink->ops.end(),
                    [&](const InkOp& op) { return UnclippedInside(op, box); })) {
        glyphs.push_back(glyphOf(std::move(ink), false));
        return glyphs;
    }
    for (InkOp& op : ink->ops) {
        const bool clipped = !UnclippedInside(op, box);
        auto one = std::make_unique<Ink>();
        std::copy(ink->rgba, ink->rgba + 4, one->rgba);
        one->drawings = 1;
        one->ops.push_back(std::move(op));
        glyphs.push_back(glyphOf(std::move(one), clipped));
    }
    return glyphs;
}

void ShowInk(cairo_t* cr, const std::vector<unsigned long>& glyphs, const double rgba[4],
             const cairo_matrix_t& glyphToDevice) {
    InkFace& face = ThreadFace();
    std::vector<cairo_glyph_t> shown;
    shown.reserve(glyphs.size());
    for (unsigned long index : glyphs)
        if (index < face.glyphs.size())
            shown.push_back({index, glyphToDevice.x0, glyphToDevice.y0});
    if (shown.empty()) return;
    // Glyph space in the units of the surface's device scale (RenderInk).
    double dx = 1, dy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &dx, &dy);
    cairo_matrix_t scale = glyphToDevice;
    scale.x0 = scale.y0 = 0;
    cairo_matrix_t unscale;
    cairo_matrix_init_scale(&unscale, 1 / dx, 1 / dy);
    cairo_matrix_multiply(&scale, &unscale, &scale);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_font_face(cr, face.face);
    cairo_set_font_matrix(cr, &scale);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (face.shown.insert(font).second) cairo_scaled_font_reference(font);
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    cairo_show_glyphs(cr, shown.data(), static_cast<int>(shown.size()));
    cairo_restore(cr);
}

} // namespace yplat::gdip
