// Printer pages as vectors: text. Glyphs are placed where the font engine lays them out, drawn
// from the same font files through Cairo's FreeType faces, and carry their characters so that
// the PDF keeps the text.
#include "platform/gdi/gdi_printer_vector.h"
#include "platform/kernel/utf.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace yplat {
namespace {

// Draws a laid-out string on the page as real text. Text paints from back to front: opaque box,
// background band, glyphs, then underline and strikeout. Glyphs splits the string into runs of one
// face, and ShowRun hands each run to cairo together with its UTF-8 characters. TextPoint turns
// positions along the baseline into page points for bands and glyphs alike, so they stay together
// when the text is rotated. Faces come from a process-wide cache behind a mutex.
constexpr double kObliqueShear = 0x3666 / 65536.0; // as the font engine's synthetic italics

using FaceKey = std::tuple<std::string, int, bool>; // file, face index, synthetic bold

// Cairo faces of font files, made once and kept for the process.
cairo_font_face_t* CairoFace(const FontGlyphSource& source) {
    static std::mutex mutex;
    static std::map<FaceKey, cairo_font_face_t*> faces;
    // The lock is held while a face is made, so two threads can't both create one. The cache owns
    // the faces; callers borrow them and must not destroy them.
    std::lock_guard lock(mutex);
    // Synthetic italics are left out of the key because SetFontMatrix shears the upright face.
    const FaceKey key{source.path, source.faceIndex, source.syntheticBold};
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(source.path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, source.faceIndex);
    FcPatternAddBool(pattern, FC_EMBOLDEN, source.syntheticBold ? FcTrue : FcFalse);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    faces.emplace(key, face);
    return face;
}

bool SameFace(const FontGlyphSource& a, const FontGlyphSource& b) {
    // The italic flag counts here though the face cache ignores it, since a run is shown with one
    // font matrix.
    return a.path == b.path && a.faceIndex == b.faceIndex && a.syntheticBold == b.syntheticBold &&
           a.syntheticItalic == b.syntheticItalic;
}

// The glyphs of one face in a row, with their characters.
struct GlyphRun {
    FontGlyphSource source;
    std::vector<cairo_glyph_t> glyphs;
    // Each cluster pairs one glyph with its UTF-8 bytes; the byte counts must add up to the length
    // of utf8, or cairo rejects the run.
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
};

void SetFontMatrix(cairo_t* cr, const RealizedFont& font, const FontGlyphSource& source) {
    cairo_matrix_t m, op;
    cairo_matrix_init_scale(&m, source.ppemX, source.ppemY);
    if (source.syntheticItalic) {
        // Shears before scaling, in em units. y grows downwards, so a point one em up has y -1 and
        // moves right by about 0.2125 em, 21 pixels at 100 ppem.
        cairo_matrix_init(&op, 1, 0, -kObliqueShear, 1, 0, 0);
        cairo_matrix_multiply(&m, &op, &m);
    }
    if (font.Rotated()) {
        // Cairo's positive angles turn clockwise when y points down, hence the minus sign. The
        // rotation is applied last, after shear and scale.
        cairo_matrix_init_rotate(&op, -font.Angle());
        cairo_matrix_multiply(&m, &m, &op);
    }
    cairo_set_font_matrix(cr, &m);
}

void ShowRun(cairo_t* cr, const RealizedFont& font, const GlyphRun& run) {
    cairo_font_face_t* face = CairoFace(run.source);
    if (!face || run.glyphs.empty()) return;
    cairo_set_font_face(cr, face);
    SetFontMatrix(cr, font, run.source);
    cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()),
                           run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                           run.clusters.data(), static_cast<int>(run.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
}

} // namespace

void PdfPageSink::TextBand(const RealizedFont& font, POINT origin, int width, int top, int bottom,
                           COLORREF colour) {
    if (width <= 0 || bottom <= top) return;
    const POINT corners[4] = {TextPoint(font, origin, 0, top), TextPoint(font, origin, width, top),
                              TextPoint(font, origin, width, bottom),
                              TextPoint(font, origin, 0, bottom)};
    SetColour(colour);
    cairo_move_to(cr_, corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr_, corners[i].x, corners[i].y);
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

void PdfPageSink::Glyphs(const VectorText& t) {
    RealizedFont& font = *t.font;
    const std::u32string points = DecodeUtf16(t.text);
    // Offsets are indexed by code point, not by UTF-16 unit; the smaller count keeps the index
    // inside both arrays.
    const size_t count = std::min(points.size(), t.layout->offsets.size());
    SetColour(t.paint.textColour);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    GlyphRun run;
    for (size_t i = 0; i < count; ++i) {
        FontGlyphSource source;
        // A character without a glyph is skipped without moving the others, whose pens come from
        // their own offsets.
        if (!font.GlyphSource(points[i], source)) continue;
        if (!run.glyphs.empty() && !SameFace(run.source, source)) {
            ShowRun(cr_, font, run);
            run = GlyphRun{};
        }
        run.source = source;
        const POINT pen = TextPoint(font, t.origin, t.layout->offsets[i], 0);
        run.glyphs.push_back(cairo_glyph_t{source.glyphIndex, double(pen.x), double(pen.y)});
        const size_t before = run.utf8.size();
        AppendUtf8(run.utf8, points[i]);
        run.clusters.push_back(cairo_text_cluster_t{static_cast<int>(run.utf8.size() - before), 1});
    }
    ShowRun(cr_, font, run);
}

void PdfPageSink::Text(DeviceContext& dc, const VectorText& t) {
    Begin(dc);
    // Drawn before the clip box is set, so only the DC's clip limits this fill.
    if (t.opaqueBox) FillBox(*t.opaqueBox, dc.State().bkColor);
    // The matching restore drops the clip box again. Begin skips a DC clip that hasn't changed, so
    // a narrower clip left behind would cut off later drawing.
    cairo_save(cr_);
    if (t.clipBox) {
        const RECT& c = *t.clipBox;
        // Cairo would still cover the area of a rectangle with a negative size; clamping to 0
        // makes an inverted clip box hide the text entirely.
        cairo_rectangle(cr_, c.left, c.top, std::max<LONG>(c.right - c.left, 0),
                        std::max<LONG>(c.bottom - c.top, 0));
        cairo_clip(cr_);
    }
    RealizedFont& font = *t.font;
    const TEXTMETRICW& tm = font.Metrics();
    const int width = t.layout->width;
    if (t.paint.opaque)
        TextBand(font, t.origin, width, -tm.tmAscent, tm.tmDescent, t.paint.backgroundColour);
    Glyphs(t);
    const FontDecorations& d = font.Decorations();
    if (font.LogFont().lfUnderline)
        TextBand(font, t.origin, width, d.underlineTop, d.underlineTop + d.underlineHeight,
                 t.paint.textColour);
    if (font.LogFont().lfStrikeOut)
        TextBand(font, t.origin, width, d.strikeoutTop, d.strikeoutTop + d.strikeoutHeight,
                 t.paint.textColour);
    cairo_restore(cr_);
}

} // namespace yplat
