/*
 * Lays out and draws formula fields embedded in rich text. DrawFormula parses the field, and
 * Layout picks a builder by the field's name. A builder measures its operands as rich text, works
 * out a box of width, ascent and descent around the baseline, and paints only when the draw flag
 * is set, so measuring and drawing share the same arithmetic. Operands may hold formulas
 * themselves, which leads back into DrawFormula. The box is returned through the style's metrics;
 * the style is shared by all levels, so scales changed for an operand are put back after it.
 */
#include "window/yformula.h"

#include "window/ydraw.h"
#include "window/yformula_internal.h"
#include "window/ytextout.h"
#include "window/ytextruns.h"

#include <algorithm>

namespace yformula {

namespace {

// Formulas nested in operands deeper than this draw nothing.
constexpr int kMaxDepth = kRichMaxGroupDepth;
// Shared by all nested DrawFormula calls and not synchronised, so formulas must be laid out on one
// thread at a time.
int depth = 0;

class DepthGuard {
public:
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // The guard counts itself: the outermost formula sees depth 1, so exactly kMaxDepth levels are
    // laid out.
    bool TooDeep() const { return depth > kMaxDepth; }
};

// A missing parameter reads as 0, which Bracket takes as "no bracket".
char16_t Param(const YRichFormula& f, int i) {
    return i < f.paramCount ? f.params[i] : 0;
}

bool HasParam(const YRichFormula& f, char c) {
    for (int i = 0; i < f.paramCount; ++i)
        if (f.params[i] == c) return true;
    return false;
}

} // namespace

GlyphFont Context::Symbol(int height) const {
    // The width follows h and not the requested height: with h 12 it is -8 for a short and a tall
    // bracket alike.
    return {"Symbol", height, -(h * 2 / 3), SYMBOL_CHARSET};
}

Extent Glyph(const Context& c, const GlyphFont& font, const char16_t* text, bool draw, int x,
             int baseline) {
    LOGFONTW lf;
    YLogFont_Init(&lf);
    lf.lfHeight = font.height;
    lf.lfWidth = font.width;
    lf.lfCharSet = font.charset;
    // Escapement and orientation are set alike, since GDI's compatible graphics mode expects them
    // to be equal.
    lf.lfEscapement = c.style->rotation;
    lf.lfOrientation = c.style->rotation;
    YStr face;
    face.SetText(font.face, false);
    YLogFont_SetFace(face, &lf);
    YFont glyphFont(lf);
    YMem buffer;
    YStr_AssignWide(buffer, text);
    // Declared after glyphFont, so the scope ends before the font it has selected is destroyed.
    yrich::GdiScope gdi(c.dc);
    YDC* target = gdi.Target();
    target->Select(glyphFont);
    TEXTMETRICW tm{};
    GetTextMetricsW(target->Handle(), &tm);
    const SIZE size = YDC_MeasureWide(buffer, target);
    if (draw) YDC_TextOutWide(buffer, target, x, baseline);
    return {static_cast<int>(size.cx), static_cast<int>(tm.tmAscent),
            static_cast<int>(tm.tmDescent)};
}

Extent Bracket(const Context& c, char16_t bracket, int height, int x, int bottomLine, bool draw) {
    if (!bracket) return {};
    const char16_t text[2] = {bracket, 0};
    // A negative height asks for a character height. The minimum of 1 avoids 0, which would make
    // GDI choose a default size.
    const GlyphFont font = c.Symbol(-std::max(1, height));
    const Extent e = Glyph(c, font, text, false, 0, 0);
    // The descent is known only after measuring, hence the two passes. With bottomLine 100 and
    // descent 4 the baseline is 96, so the glyph ends at the bottom line.
    if (draw) Glyph(c, font, text, true, x, bottomLine - e.descent);
    return e;
}

Extent MeasureOperand(Context& c, const YSubStr& view, bool small) {
    if (small) {
        c.style->xScale = 8;
        c.style->yScale = 10;
        c.usedSmall = true;
    }
    YRichText::Measure(c.dc, view, c.style);
    // The style's scales go back to the formula's own before anything else is measured. The extent
    // has to be read now, because the next Measure reuses the same style.
    c.style->xScale = c.xScale;
    c.style->yScale = c.yScale;
    return yrich::BoxExtent(*c.style);
}

// Pass the same small flag as when measuring, or the text will not fit the box computed for it.
void DrawOperand(Context& c, const YSubStr& view, int x, int baseline, bool small) {
    if (small) {
        c.style->xScale = 8;
        c.style->yScale = 10;
        c.usedSmall = true;
    }
    YRichText::DrawRuns(c.dc, x, baseline, view, c.style, true);
    c.style->xScale = c.xScale;
    c.style->yScale = c.yScale;
}

void Operands(const YRichFormula& f, YSubStr* views, int n) {
    int pos = 0;
    bool more = true;
    for (int i = 0; i < n; ++i) {
        // Every view is reset, even after the operands have run out, so a formula with too few
        // operands works with empty ones.
        YSubStr_InitEmpty(views[i]);
        if (more) more = f.NextOperand(pos, views[i]);
    }
}

void UseTextPen(Context& c) {
    yrich::UsePen(c.dc, c.style->EnsureTools(), YTextTools::kTextPen);
}

void Line(Context& c, int x1, int y1, int x2, int y2) {
    YDC_DrawLine(c.dc, x1, y1, x2, y2);
}

Extent Brackets(Context& c, const YRichFormula& f) {
    YSubStr content;
    Operands(f, &content, 1);
    const Extent e = MeasureOperand(c, content, false);
    // The brackets sit one unit higher than the content's bottom line.
    const int bottom = c.y + e.descent - c.u;
    const Extent open = Bracket(c, Param(f, 0), e.Height(), c.x, bottom, c.draw);
    if (c.draw) DrawOperand(c, content, c.x + open.width, c.y, false);
    const Extent close =
        Bracket(c, Param(f, 1), e.Height(), c.x + open.width + e.width, bottom, c.draw);
    // The height is the content's alone; the brackets add only to the width.
    return {open.width + e.width + close.width, e.ascent, e.descent};
}

bool BigChar(Context& c, const YRichFormula& f, Extent& e) {
    const char16_t which = Param(f, 0);
    // Any other character makes Layout report the formula as unknown, and e keeps the caller's
    // value.
    if (which != 'I' && which != '/') return false;
    const char16_t text[2] = {which == 'I' ? char16_t{0xF2} : char16_t{'/'}, 0};
    const GlyphFont font = c.Symbol(-(c.h * 5 / 2));
    const Extent g = Glyph(c, font, text, false, 0, 0);
    // Centres the glyph a0 / 2 above the baseline: height 30 and a0 10 give ascent 20 and descent
    // 10. Drawing at y - ascent + g.ascent then puts the glyph's top at y - 20.
    const int ascent = g.Height() / 2 + c.a0 / 2;
    const int descent = g.Height() / 2 - c.a0 / 2;
    if (c.draw) Glyph(c, font, text, true, c.x, c.y - ascent + g.ascent);
    e = {g.width, ascent, descent};
    return true;
}

Extent Fraction(Context& c, const YRichFormula& f) {
    YSubStr parts[2];
    Operands(f, parts, 2);
    const Extent num = MeasureOperand(c, parts[0], false);
    const Extent den = MeasureOperand(c, parts[1], false);
    // The two parts meet g above the baseline. With h 20, g is 8: the numerator's descent ends at
    // y - 8 and the denominator's ascent starts there, so the ascent gains 8 and the descent loses
    // 8.
    const int g = 2 * c.h / 5;
    const int inner = std::max(num.width, den.width);
    const int ascent = num.Height() + g;
    const int descent = den.Height() - g;
    // Both 'a' and 'c' give a fraction line, 'c' alone stacks the parts without one, and a missing
    // 'c' puts parentheses around them.
    const bool line = HasParam(f, 'a') && HasParam(f, 'c');
    const bool binomial = !HasParam(f, 'c');
    const int bottom = c.y + descent;
    Extent open;
    if (binomial) open = Bracket(c, '(', ascent + descent, c.x, bottom, c.draw);
    const int left = c.x + open.width;
    if (c.draw) {
        // The narrower part is centred: a numerator 30 wide over a denominator 40 wide starts 5 to
        // the right.
        DrawOperand(c, parts[0], left + (inner - num.width) / 2, c.y - g - num.descent, false);
        DrawOperand(c, parts[1], left + (inner - den.width) / 2, c.y + den.ascent - g, false);
        if (line) {
            // Selected after the operands are drawn, since they draw through the same device
            // context.
            UseTextPen(c);
            Line(c, left, c.y - g, left + inner, c.y - g);
        }
    }
    Extent close;
    if (binomial) close = Bracket(c, ')', ascent + descent, left + inner, bottom, c.draw);
    return {open.width + inner + close.width, ascent, descent};
}

Extent Accent(Context& c, const YRichFormula& f) {
    YSubStr base;
    Operands(f, &base, 1);
    const Extent b = MeasureOperand(c, base, false);
    const char16_t accent = Param(f, 0);
    const char16_t second = Param(f, 1);
    // The room above the base is the same whatever the accent, even for one that draws nothing, so
    // measuring needs no case distinction.
    const Extent result{b.width, b.ascent + c.style->Scaled(2) + c.style->Scaled(3) + c.u,
                        b.descent};
    if (!c.draw) return result;
    DrawOperand(c, base, c.x, c.y, false);
    const int top = c.y - b.ascent;
    if (accent == '.' && second == '_') {
        const GlyphFont font{"Times New Roman", -2 * c.h, 0, ANSI_CHARSET};
        const Extent dot = Glyph(c, font, u".", false, 0, 0);
        // The base's top serves as the baseline of the full stop, which puts the dot just above
        // the base.
        Glyph(c, font, u".", true, c.x + (b.width - dot.width) / 2, top);
        return result;
    }
    const bool bar = (accent == '-' || accent == '=') && second == '_';
    // An unknown accent leaves the base drawn without a mark.
    if (!bar && accent != 'a') return result;
    const int y = top - c.style->Scaled(2);
    UseTextPen(c);
    Line(c, c.x, y, c.x + b.width, y);
    if (accent == '=') {
        const int y2 = y - c.style->Scaled(3);
        Line(c, c.x, y2, c.x + b.width, y2);
    }
    if (accent == 'a' && (second == 'r' || second == 'l')) {
        const int k = c.style->Scaled(3);
        // The tip is the last pixel of the line for 'r' and the first for 'l'. With x 100, width
        // 20, k 3 and y 50, 'r' has its tip at 119 and strokes back to (116, 47) and (116, 53).
        const int tip = second == 'r' ? c.x + b.width - 1 : c.x;
        const int back = second == 'r' ? tip - k : tip + k;
        Line(c, tip, y, back, y - k);
        Line(c, tip, y, back, y + k);
    }
    return result;
}

// False means that nothing was laid out, and DrawFormula then gives the formula no width. BRC, FRC
// and most others succeed by name alone; CHR and TBL can still refuse their content.
bool Layout(Context& c, const YRichFormula& f, Extent& e) {
    if (f.IsNamed("BRC"))
        e = Brackets(c, f);
    else if (f.IsNamed("CHR"))
        return BigChar(c, f, e);
    else if (f.IsNamed("FRC"))
        e = Fraction(c, f);
    else if (f.IsNamed("ROT"))
        e = Root(c, f);
    else if (f.IsNamed("SIG"))
        e = Limits(c, f);
    else if (f.IsNamed("SUP"))
        e = Scripts(c, f, true, false);
    else if (f.IsNamed("SUB"))
        e = Scripts(c, f, false, true);
    else if (f.IsNamed("SSS"))
        e = Scripts(c, f, true, true);
    else if (f.IsNamed("TBL"))
        return Table(c, f, e);
    else if (f.IsNamed("VEC"))
        e = Accent(c, f);
    else
        return false;
    return true;
}

} // namespace yformula

void YStr_AssignWide(YMem& buffer, const char16_t* text) {
    if (buffer.IsReadOnly()) return;
    int n = 0;
    while (text && text[n])
        ++n;
    // Assign takes bytes, so the unit count is doubled; the terminating zero is not included. Null
    // text counts as empty.
    buffer.Assign(n * 2, text, false);
}

void YWideBuf_SetChar(YMem& buffer, char16_t unit) {
    if (buffer.IsReadOnly()) return;
    // Stores exactly one unit, even a zero one, where YStr_AssignWide would stop.
    buffer.Assign(2, &unit, false);
}

void YSubStr_InitEmpty(YSubStr& view) {
    view = YSubStr();
}

namespace YRichText {

void DrawFormula(YTextStyle* style, const std::uint8_t* bytes, YDC* dc, int count, bool draw, int x,
                 int y) {
    using namespace yformula;
    if (!style) return;
    const int m = style->Scaled(2);
    // The style's metrics and scales are captured before Layout, because measuring the operands
    // overwrites them.
    Context c{style,
              dc,
              draw,
              x + m,
              y,
              style->FontHeight(),
              m,
              style->Scaled(1),
              style->metrics.ascent,
              style->metrics.descent,
              style->xScale,
              style->yScale};
    DepthGuard guard;
    YRichFormula f;
    f.Parse(bytes, count);
    // An unknown or too deeply nested formula keeps this height but gets width 0, so the line's
    // height does not collapse.
    Extent e{0, c.a0, c.d0};
    const bool known = !guard.TooDeep() && Layout(c, f, e);
    if (c.usedSmall) {
        style->xScale = 1.0;
        style->yScale = 1.0;
    }
    // Written last, since operands use the same metrics during Layout. The margin m counts on both
    // sides: width 30 with m 2 gives 34, matching the start at x + m.
    style->metrics.width = known ? e.width + 2 * m : 0;
    style->metrics.ascent = e.ascent;
    style->metrics.descent = e.descent;
}

} // namespace YRichText
