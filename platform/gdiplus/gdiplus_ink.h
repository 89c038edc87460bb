// What a picture's recording drew, kept as outlines: every fill and stroke with its path, clip
// and pen. Fills and strokes of one colour are drawn again as they were wherever the picture
// goes: the PDF writer names a recording surface again in the page's resources each time it
// is painted, and outlines need no resource at all.
#pragma once

#include "platform/gdiplus/gdiplus_canvas.h"

#include <memory>
#include <vector>

namespace yplat::gdip {

// The clips of one drawing, in device space: the DC's and the graphics' own.
struct InkClip {
    bool hasDcClip = false;
    std::vector<RECT> dcRects;
    bool hasClip = false;
    ClipQuad clip{};
    bool antialiased = false;
};

struct InkOp {
    bool stroke = false;
    cairo_matrix_t ctm; // the path's space to device space
    std::vector<cairo_path_data_t> path;
    InkClip clip;
    cairo_fill_rule_t fillRule = CAIRO_FILL_RULE_WINDING;
    double lineWidth = 1;
    double miterLimit = 10;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    std::vector<double> dash;
    double dashOffset = 0;
};

struct Ink {
    std::vector<InkOp> ops;
    double rgba[4] = {0, 0, 0, 1};
    // Every drawing of the recording was a fill or a stroke of the one solid colour.
    bool outlines = true;
    int drawings = 0;
};

// A drawing call begins on the graphics (counted while it records).
void NoteDrawing(GpGraphics& g);
// Fills or strokes Cairo's current path on the graphics' context, kept as well while it
// records.
void FillInk(GpGraphics& g, cairo_t* cr);
void StrokeInk(GpGraphics& g, cairo_t* cr);
// The graphics' clips; ClipTo adds them to cr's clip in cr's current space (device space).
InkClip ClipOf(const GpGraphics& g);
void ClipTo(cairo_t* cr, const InkClip& clip);

// Whether the recording drew nothing but fills and strokes of one solid colour.
bool Outlines(const Ink* ink);
// Whether the ink can be drawn by glyphs of the thread's ink font: outlines with no clip of
// the device context.
bool Glyphable(const Ink* ink);
// The glyphs that draw the ink shown at one origin, the corner of the box (the recording's
// bounds in its device space): one glyph when it draws inside the box with no clip to keep,
// else one for each of its fills and strokes. The same drawing in the same box is the same
// glyphs, of whatever colour.
std::vector<unsigned long> InkGlyphsOf(std::unique_ptr<Ink> ink, const cairo_rectangle_t& box);
// Shows the glyphs on cr in the colour, all at glyph space's origin: glyph space to cr's device
// space is `glyphToDevice`.
void ShowInk(cairo_t* cr, const std::vector<unsigned long>& glyphs, const double rgba[4],
             const cairo_matrix_t& glyphToDevice);

} // namespace yplat::gdip
