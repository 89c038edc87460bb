/*
 * Creates and deletes font families and fonts, and draws and measures strings with Cairo's text
 * functions. Drawing and measuring take the same path: CheckText validates the arguments,
 * PrepareContext readies the canvas, Lines splits the text and Layout sets the font on the context
 * and returns the metrics, so a measured size agrees with what is drawn. Drawing then announces
 * its area to the canvas before painting, and both end in Finish. Fonts and families are
 * registered with their kind when created and looked up through Live before use.
 */
#include "platform/gdiplus/gdiplus_canvas.h"
#include "platform/gdiplus/gdiplus_face.h"
#include "platform/kernel/utf.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

using namespace Gdiplus;
using yplat::gdip::Kind;
using yplat::gdip::Record;

namespace {

// The lines of a string, split at line feeds (a carriage return before one is dropped).
std::vector<std::string> Lines(const WCHAR* text, INT length) {
    std::vector<std::string> lines;
    INT start = 0;
    // Runs one step past the text so that the last line is stored without a closing line feed.
    // Empty text therefore gives one empty line, and "a\r\nb" gives "a" and "b".
    for (INT i = 0; i <= length; ++i) {
        if (i < length && text[i] != u'\n') continue;
        INT end = i;
        // The test against `start` keeps an empty line from looking at the character before it. A
        // carriage return at the very end of the text is dropped too.
        if (end > start && text[end - 1] == u'\r') --end;
        lines.push_back(yplat::Utf16ToUtf8(std::u16string_view(text + start, end - start)));
        start = i + 1;
    }
    return lines;
}

INT TextLength(const WCHAR* text, INT length) {
    // A negative length means the text ends at its null character; CheckText lets only -1 through.
    if (length >= 0) return length;
    INT n = 0;
    while (text[n])
        ++n;
    return n;
}

// Em height of the font in world units of the graphics.
double EmWorld(const GpGraphics& g, const GpFont& font) {
    if (font.unit == UnitWorld) return font.emSize;
    // The size goes to pixels first and then back through the page factor: 24 pixels under a
    // factor of 2 are 12 world units.
    return font.emSize * yplat::gdip::UnitPixels(font.unit, g.dpiY) / yplat::gdip::PageFactorY(g);
}

// Em height in device pixels.
double EmDevice(const GpGraphics& g, const GpFont& font) {
    const cairo_matrix_t m = yplat::gdip::DeviceMatrix(g);
    // The root of the determinant is the mean scale of the matrix, which rotation does not change:
    // scaling by 2 across and 8 down counts as 4.
    return EmWorld(g, font) * std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

// Larger fonts are refused before they reach the font rasteriser, which cannot size them.
constexpr double kMaxEmPixels = 16384;

cairo_antialias_t TextAntialias(TextRenderingHint hint) {
    switch (hint) {
    case TextRenderingHintSingleBitPerPixelGridFit:
    case TextRenderingHintSingleBitPerPixel:
        return CAIRO_ANTIALIAS_NONE;
    // Every other hint gets gray smoothing, so none selects subpixel rendering.
    default:
        return CAIRO_ANTIALIAS_GRAY;
    }
}

// Sets the font on the context (in world space) and returns the laid-out size of the lines.
struct TextLayout {
    // Lengths are in world units. `ascent` runs from the top of a line to its baseline, `padding`
    // is the space on each side of the text, and `advances` has one entry per line, in line order.
    double em = 0;
    double ascent = 0;
    double lineHeight = 0;
    double padding = 0;
    double width = 0;
    double height = 0;
    std::vector<double> advances;
};

// Needs a prepared context, since Cairo measures under the current matrix. The font stays set
// afterwards, and GdipDrawString relies on that when it shows the lines.
TextLayout Layout(GpGraphics& g, const GpFont& font, const std::vector<std::string>& lines) {
    cairo_t* cr = g.canvas->Context();
    TextLayout layout;
    layout.em = EmWorld(g, font);
    cairo_set_font_face(cr, yplat::gdip::ResolveFace(font.family, font.style & FontStyleBold,
                                                     font.style & FontStyleItalic));
    cairo_set_font_size(cr, layout.em);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, TextAntialias(g.textHint));
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Unrounded metrics let widths scale evenly with the font size instead of jumping by whole
    // device pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    layout.ascent = fe.ascent;
    layout.lineHeight = fe.height;
    // An em of 12 gives 2 on each side, so a line with an advance of 50 measures 54.
    layout.padding = layout.em / 6;
    double widest = 0;
    for (const std::string& line : lines) {
        cairo_text_extents_t te;
        cairo_text_extents(cr, line.c_str(), &te);
        // The advance, unlike the inked width, counts trailing spaces.
        layout.advances.push_back(te.x_advance);
        widest = std::max(widest, te.x_advance);
    }
    // Only wholly empty text has no size. A lone line feed gives two empty lines, which measure
    // two line heights and the padding.
    const bool empty = lines.size() == 1 && lines[0].empty();
    layout.width = empty ? 0 : widest + 2 * layout.padding;
    layout.height = empty ? 0 : layout.lineHeight * static_cast<double>(lines.size());
    return layout;
}

// Arguments as CheckText resolved them: usable graphics, live font and real text length. They are
// complete only when it returns Ok.
struct TextCall {
    GpGraphics* g = nullptr;
    const GpFont* font = nullptr;
    INT length = 0;
};

// Common argument checks of DrawString and MeasureString.
GpStatus CheckText(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                   const GpRectF* layout, const GpStringFormat* format, TextCall& call) {
    GpStatus status;
    call.g = yplat::gdip::UsableGraphics(graphics, &status);
    if (!call.g) return status;
    call.font = yplat::gdip::Live<GpFont>(font, Kind::Font);
    // A string format is refused rather than ignored.
    if (!text || !layout || !call.font || format || length < -1)
        return Record(call.g, InvalidParameter);
    // Only the position is checked, because the rectangle's width and height are not used: text is
    // neither wrapped nor cut to them.
    if (!yplat::gdip::Finite(layout->X) || !yplat::gdip::Finite(layout->Y))
        return Record(call.g, InvalidParameter);
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!(EmDevice(*call.g, *call.font) <= kMaxEmPixels)) return Record(call.g, ValueOverflow);
    call.length = TextLength(text, length);
    return Ok;
}

void DrawDecorations(cairo_t* cr, const GpFont& font, const TextLayout& layout, double x,
                     double baseline, double advance) {
    const double thickness = std::max(layout.em / 14, 0.0);
    if (font.style & FontStyleUnderline)
        cairo_rectangle(cr, x, baseline + layout.em / 10, advance, thickness);
    if (font.style & FontStyleStrikeout)
        cairo_rectangle(cr, x, baseline - layout.em / 4, advance, thickness);
    cairo_fill(cr);
}

} // namespace

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                      GpFontFamily** family) {
    if (!name || !family) return InvalidParameter;
    *family = nullptr;
    // `family` is already null here, so each failure from this point on hands out no stale
    // pointer.
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    if (collection) return NotImplemented;
    const std::string utf8 = yplat::Utf16ToUtf8(name);
    // Only an empty name counts as not found. The name is not matched to a face until Layout calls
    // ResolveFace.
    if (utf8.empty()) return FontFamilyNotFound;
    auto* created = new (std::nothrow) GpFontFamily;
    if (!created) return OutOfMemory;
    created->name = utf8;
    yplat::gdip::Register(created, Kind::FontFamily);
    *family = created;
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family) {
    if (!yplat::gdip::Live<GpFontFamily>(family, Kind::FontFamily)) return InvalidParameter;
    // Unregistered before deletion, so the registry does not keep a freed pointer.
    yplat::gdip::Unregister(family);
    delete family;
    return Ok;
}

namespace {

GpStatus MakeFont(const std::string& family, double emSize, INT style, GpUnit unit, GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    // The negated test also catches NaN. The range admits UnitWorld to UnitMillimeter, with
    // UnitDisplay taken out.
    if (!(emSize > 0) || !std::isfinite(emSize) || unit == UnitDisplay || unit < UnitWorld ||
        unit > UnitMillimeter)
        return InvalidParameter;
    auto* created = new (std::nothrow) GpFont;
    if (!created) return OutOfMemory;
    // The font receives the family's name, not a pointer to the family object.
    created->family = family;
    created->emSize = static_cast<float>(emSize);
    // Unknown style bits are dropped, not refused.
    created->style = style & (FontStyleBoldItalic | FontStyleUnderline | FontStyleStrikeout);
    created->unit = unit;
    yplat::gdip::Register(created, Kind::Font);
    *font = created;
    return Ok;
}

} // namespace

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, GpUnit unit,
                        GpFont** font) {
    const GpFontFamily* f = yplat::gdip::Live<GpFontFamily>(family, Kind::FontFamily);
    if (!f) {
        // MakeFont, which would clear the output, is not reached on this path.
        if (font) *font = nullptr;
        return InvalidParameter;
    }
    return MakeFont(f->name, emSize, style, unit, font);
}

GpStatus GdipCreateFontFromDC(HDC dc, GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    yplat::DcFont f;
    if (!dc || !yplat::DcFontOf(dc, f) || f.face.empty()) return InvalidParameter;
    // Weights from 600 up become bold, so 700 with italic gives bold italic and 400 adds nothing.
    const INT style = (f.weight >= 600 ? FontStyleBold : 0) | (f.italic ? FontStyleItalic : 0) |
                      (f.underline ? FontStyleUnderline : 0) |
                      (f.strikeout ? FontStyleStrikeout : 0);
    return MakeFont(f.face, f.emPixels, style, UnitPixel, font);
}

GpStatus GdipDeleteFont(GpFont* font) {
    if (!yplat::gdip::Live<GpFont>(font, Kind::Font)) return InvalidParameter;
    yplat::gdip::Unregister(font);
    delete font;
    return Ok;
}

GpStatus GdipGetFontSize(GpFont* font, REAL* size) {
    const GpFont* f = yplat::gdip::Live<GpFont>(font, Kind::Font);
    // The size is handed back in the font's own unit, without conversion.
    if (!f || !size) return InvalidParameter;
    *size = f->emSize;
    return Ok;
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* format,
                        const GpBrush* brush) {
    TextCall call;
    const GpStatus status = CheckText(graphics, text, length, font, layoutRect, format, call);
    if (status != Ok) return status;
    // The brush is checked before the empty-text exit, so a bad brush is reported even when there
    // is nothing to draw.
    const yplat::gdip::SolidFill* b = yplat::gdip::LiveBrush(brush);
    if (!b) return Record(call.g, InvalidParameter);
    if (call.length == 0) return Ok;
    GpGraphics& g = *call.g;
    yplat::gdip::PrepareContext(g);
    cairo_t* cr = g.canvas->Context();
    const std::vector<std::string> lines = Lines(text, call.length);
    const TextLayout layout = Layout(g, *call.font, lines);
    // Glyphs can reach past their advance, so one em is added on every side. The rectangle only
    // serves to find the device area for Touch and is dropped before drawing.
    cairo_rectangle(cr, layoutRect->X - layout.em, layoutRect->Y - layout.em,
                    layout.width + 2 * layout.em, layout.height + 2 * layout.em);
    g.canvas->Touch(yplat::gdip::PathBounds(cr, 2));
    cairo_new_path(cr);
    yplat::gdip::SetSourceColor(cr, b->color);
    // Very large glyphs are filled as outlines instead of being rendered to glyph images.
    const bool outlines = EmDevice(g, *call.font) > 256;
    cairo_set_antialias(cr, TextAntialias(g.textHint));
    for (size_t i = 0; i < lines.size(); ++i) {
        const double x = layoutRect->X + layout.padding;
        // With Y 10, ascent 9 and line height 12, the baselines are 19, 31 and so on.
        const double baseline =
            layoutRect->Y + layout.ascent + layout.lineHeight * static_cast<double>(i);
        cairo_move_to(cr, x, baseline);
        if (outlines) {
            cairo_text_path(cr, lines[i].c_str());
            cairo_fill(cr);
        } else {
            cairo_show_text(cr, lines[i].c_str());
            // Showing text leaves a current point behind; the decorations need an empty path.
            cairo_new_path(cr);
        }
        DrawDecorations(cr, *call.font, layout, x, baseline, layout.advances[i]);
    }
    return yplat::gdip::Finish(g, Ok);
}

GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                           const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* bounds,
                           INT* codepointsFitted, INT* linesFilled) {
    TextCall call;
    const GpStatus status = CheckText(graphics, text, length, font, layoutRect, format, call);
    if (status != Ok) return status;
    if (!bounds) return Record(call.g, InvalidParameter);
    GpGraphics& g = *call.g;
    yplat::gdip::PrepareContext(g);
    const std::vector<std::string> lines = Lines(text, call.length);
    const TextLayout layout = Layout(g, *call.font, lines);
    // The cap keeps a double beyond float range from being converted, which would be undefined.
    auto real = [](double v) { return static_cast<REAL>(std::fmin(v, FLT_MAX)); };
    *bounds = GpRectF{layoutRect->X, layoutRect->Y, real(layout.width), real(layout.height)};
    // Nothing is cut off, so the whole length fits; it counts UTF-16 units.
    if (codepointsFitted) *codepointsFitted = call.length;
    // Lines returns one entry even for empty text, which has to be reported as no lines.
    if (linesFilled) *linesFilled = call.length == 0 ? 0 : static_cast<INT>(lines.size());
    return yplat::gdip::Finish(g, Ok);
}
