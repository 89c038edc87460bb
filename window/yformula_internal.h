// The formula renderer's layout context and the constructs it draws.
#pragma once

#include "foundation/yrichtext.h"
#include "window/ytextruns_internal.h"

namespace yformula {

using yrich::Extent;

// A font for one glyph string.
struct GlyphFont {
    const char* face;
    int height; // lfHeight
    int width;  // lfWidth
    BYTE charset;
};

struct Context {
    YTextStyle* style;
    YDC* dc;
    bool draw;
    int x;  // left of the construct, after the margin
    int y;  // baseline
    int h;  // font height
    int m;  // margin
    int u;  // one scaled unit
    int a0; // ascent of the text before the construct
    int d0; // descent of the text before the construct
    double xScale;
    double yScale;
    bool usedSmall = false;

    // A "Symbol" glyph font of the given lfHeight.
    GlyphFont Symbol(int height) const;
};

// Measures a glyph string, and draws it at (x, baseline) when draw is set.
Extent Glyph(const Context& c, const GlyphFont& font, const char16_t* text, bool draw, int x,
             int baseline);
// A bracket glyph as tall as the height, its descent ending at the bottom line;
// nothing is drawn for 0 or when not drawing. Returns the glyph's extent.
Extent Bracket(const Context& c, char16_t bracket, int height, int x, int bottomLine, bool draw);

// Operands: measured or drawn on the formula's style, normal or small.
Extent MeasureOperand(Context& c, const YSubStr& view, bool small);
void DrawOperand(Context& c, const YSubStr& view, int x, int baseline, bool small);
// The operands of the formula in order; missing ones are empty views.
void Operands(const YRichFormula& f, YSubStr* views, int n);
// The text-colour pen as the current pen.
void UseTextPen(Context& c);
void Line(Context& c, int x1, int y1, int x2, int y2);

// The constructs; each gives its extent without margins. BigChar and Table draw
// nothing and answer false for parameters they do not know or a table too large.
Extent Brackets(Context& c, const YRichFormula& f);
bool BigChar(Context& c, const YRichFormula& f, Extent& e);
Extent Fraction(Context& c, const YRichFormula& f);
Extent Root(Context& c, const YRichFormula& f);
Extent Limits(Context& c, const YRichFormula& f);
Extent Scripts(Context& c, const YRichFormula& f, bool sup, bool sub);
bool Table(Context& c, const YRichFormula& f, Extent& e);
Extent Accent(Context& c, const YRichFormula& f);

// The construct the formula names; false for an unknown name.
bool Layout(Context& c, const YRichFormula& f, Extent& e);

// Tables larger than this in rows or columns draw nothing.
constexpr int kMaxTableSide = 64;

} // namespace yformula
