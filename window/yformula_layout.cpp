/*
 * Lays out the root, limit, script and table constructs of a formula. Each fetches its operands as
 * views, measures them, places them relative to the baseline c.y, and paints only when c.draw is
 * set. Measuring runs in both cases, so a measuring pass and a drawing pass reach the extent by
 * the same arithmetic. Roots, limits and scripts use the common operand helpers; a table measures
 * and draws its cells itself on a copy of the style.
 */
#include "window/yformula.h"
#include "window/yformula_internal.h"
#include "window/ytextruns.h"

#include <algorithm>
#include <vector>

namespace yformula {

namespace {

// A parameter past the end reads as 0, so callers can test optional ones without a count check.
char16_t Param(const YRichFormula& f, int i) {
    return i < f.paramCount ? f.params[i] : 0;
}

// A missing or non-digit character counts as the digit 0: '0', '1', '2' give 12, and '0', 'x', '2'
// give 2.
int Digits3(const YRichFormula& f, int first) {
    int value = 0;
    for (int i = first; i < first + 3; ++i) {
        const char16_t d = Param(f, i);
        value = value * 10 + (d >= '0' && d <= '9' ? d - '0' : 0);
    }
    return value;
}

} // namespace

Extent Root(Context& c, const YRichFormula& f) {
    YSubStr parts[2];
    Operands(f, parts, 2);
    const bool hasIndex = parts[1].IsRaw();
    const Extent radicand = MeasureOperand(c, parts[0], false);
    const Extent index = hasIndex ? MeasureOperand(c, parts[1], true) : Extent{};
    // Width of the radical sign without its overline. For a font height of 30 it is 20.
    const int e = 2 * c.h / 3;
    const int a = radicand.ascent;
    const int d = radicand.descent;
    const int height = a + d;
    const int bottom = c.y + d;
    const int indexBaseline = c.y + index.descent - 4 * height / 10;
    // The index starts at c.x, so one wider than the sign pushes the sign and radicand right:
    // index width 26 with e = 20 gives a shift of 6.
    const int shift = hasIndex ? std::max(0, index.width - e) : 0;
    // Non-zero only if the index rises above the radicand's ascent; the result's ascent grows by
    // that much.
    const int overhang = hasIndex ? std::max(0, (c.y - a) - (indexBaseline - index.ascent)) : 0;
    if (c.draw) {
        const int xs = c.x + shift;
        DrawOperand(c, parts[0], xs + e + c.m, c.y, false);
        if (hasIndex) DrawOperand(c, parts[1], c.x, indexBaseline, true);
        UseTextPen(c);
        const int top = bottom - height - c.u;
        // With e = 20 the strokes are a 2-pixel lead-in a third of the way up, a fall 10 pixels
        // wide to the bottom, a rise over the last 8, and the overline across margin and radicand.
        // The overline lies c.u above the radicand's ascent.
        Line(c, xs, bottom - height / 3, xs + e / 8, bottom - height / 3);
        Line(c, xs + e / 8, bottom - height / 3, xs + e / 8 + e / 2, bottom);
        Line(c, xs + e / 8 + e / 2, bottom, xs + e, top);
        Line(c, xs + e, top, xs + e + c.m + radicand.width, top);
    }
    return {e + c.m + shift + radicand.width, a + c.m + overhang, d + c.m};
}

Extent Limits(Context& c, const YRichFormula& f) {
    YSubStr limits[2];
    Operands(f, limits, 2);
    const bool hasUpper = limits[1].IsRaw();
    const char16_t kind = Param(f, 0);
    GlyphFont font{"Times New Roman", -c.h, 0, ANSI_CHARSET};
    const char16_t* text = u"lim";
    const char16_t sum[2] = {0xE5, 0};
    const char16_t product[2] = {0xD5, 0};
    // A missing or other kind keeps the "lim" text. The two symbols are set at 1.4 times the font
    // height, so 20 becomes 28.
    if (kind == 'S' || kind == 'P') {
        font = c.Symbol(-(c.h * 14 / 10));
        text = kind == 'S' ? sum : product;
    }
    const Extent glyph = Glyph(c, font, text, false, 0, 0);
    const Extent lower = MeasureOperand(c, limits[0], true);
    const Extent upper = hasUpper ? MeasureOperand(c, limits[1], true) : Extent{};
    // The widest of the three sets the column and the others are centred in it: a lower limit 18
    // wide in a column of 30 starts 6 in.
    const int column = std::max({glyph.width, lower.width, upper.width});
    if (c.draw) {
        Glyph(c, font, text, true, c.x + (column - glyph.width) / 2, c.y);
        if (hasUpper)
            DrawOperand(c, limits[1], c.x + (column - upper.width) / 2, c.y - glyph.ascent + c.m,
                        true);
        DrawOperand(c, limits[0], c.x + (column - lower.width) / 2,
                    c.y + glyph.descent + lower.ascent, true);
    }
    return {column, glyph.ascent + upper.Height() - c.m, glyph.descent + lower.Height()};
}

Extent Scripts(Context& c, const YRichFormula& f, bool sup, bool sub) {
    YSubStr scripts[2];
    Operands(f, scripts, 2);
    const Extent first = MeasureOperand(c, scripts[0], true);
    const Extent second = sup && sub ? MeasureOperand(c, scripts[1], true) : Extent{};
    // With both scripts the first operand is the superscript and the second the subscript; a lone
    // script of either kind is the first operand.
    const Extent& lower = sup && sub ? second : first;
    Extent result{std::max(first.width, second.width), c.a0, c.d0};
    // The superscript's baseline is half its ascent below the top of the preceding text.
    // Subtracting the half keeps odd ascents exact: with a0 = 16 and a script ascent of 9, the
    // baseline is 12 above c.y and the top 16 + 9 - 4 = 21.
    if (sup) result.ascent = c.a0 + first.ascent - first.ascent / 2;
    if (sub) result.descent = c.d0 + lower.descent;
    if (c.draw) {
        if (sup) DrawOperand(c, scripts[0], c.x, c.y - c.a0 + first.ascent / 2, true);
        if (sub) DrawOperand(c, sup ? scripts[1] : scripts[0], c.x, c.y + c.d0, true);
    }
    return result;
}

// Parameters 0 to 2 hold the rows, 3 to 5 the columns, then come the optional brackets: "002003()"
// is two rows of three cells in parentheses. A false return leaves e untouched.
bool Table(Context& c, const YRichFormula& f, Extent& e) {
    if (f.paramCount < 6) return false;
    const int rows = Digits3(f, 0);
    const int cols = Digits3(f, 3);
    // Three digits reach 999, so this check has to precede the allocation; it caps the table at
    // 4096 cells.
    if (rows < 1 || cols < 1 || rows > kMaxTableSide || cols > kMaxTableSide) return false;
    const char16_t open = f.paramCount > 6 ? Param(f, 6) : u'_';
    const char16_t close = f.paramCount > 7 ? Param(f, 7) : u'_';
    std::vector<YSubStr> cells(static_cast<std::size_t>(rows * cols));
    Operands(f, cells.data(), rows * cols);
    std::vector<Extent> sizes(cells.size());
    std::vector<int> rowAscent(rows, 0), rowDescent(rows, 0), colWidth(cols, 0);
    {
        // Each cell is measured from the formula's style as it is now, so that the
        // cells measure at the size they are drawn at.
        YTextStyle copy(c.dc);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                const std::size_t i = static_cast<std::size_t>(r * cols + k);
                // Resetting the copy for each cell keeps style changes made in one from reaching
                // the next.
                copy.Assign(*c.style);
                YRichText::Measure(c.dc, cells[i], &copy);
                sizes[i] = yrich::BoxExtent(copy);
                rowAscent[r] = std::max(rowAscent[r], sizes[i].ascent);
                rowDescent[r] = std::max(rowDescent[r], sizes[i].descent);
                colWidth[k] = std::max(colWidth[k], sizes[i].width);
            }
    }
    const int s = c.style->Scaled(5);
    // One gap above, below and between rows: two rows of 20 with s = 4 give 12 + 40 = 52.
    int height = (rows + 1) * s;
    for (int r = 0; r < rows; ++r)
        height += rowAscent[r] + rowDescent[r];
    int columns = 0;
    for (int k = 0; k < cols; ++k)
        columns += colWidth[k] + s;
    // The table is centred half of a0 above the baseline: height 52 and a0 = 16 give ascent 34 and
    // descent 18.
    const int ascent = height / 2 + c.a0 / 2;
    const int descent = height / 2 - c.a0 / 2;
    const int bottom = c.y + descent;
    // '_' stands for no bracket: nothing is drawn, but the returned width still counts in the
    // layout below.
    const Extent openGlyph = Bracket(c, open, height, c.x, bottom, c.draw && open != u'_');
    const int firstColumn = c.x + openGlyph.width + 1 + s;
    const Extent closeGlyph =
        Bracket(c, close, height, firstColumn + columns, bottom, c.draw && close != u'_');
    if (c.draw) {
        // Drawn as measured: each cell from the formula's style, which the cells'
        // style codes and metrics leave as it was.
        YTextStyle copy(c.dc);
        int rowTop = c.y - ascent + s;
        for (int r = 0; r < rows; ++r) {
            const int baseline = rowTop + rowAscent[r];
            int column = firstColumn;
            for (int k = 0; k < cols; ++k) {
                const std::size_t i = static_cast<std::size_t>(r * cols + k);
                copy.Assign(*c.style);
                // Cells are right-aligned: one 25 wide in a column of 40 starts 15 in.
                YRichText::DrawRuns(c.dc, column + colWidth[k] - sizes[i].width, baseline, cells[i],
                                    &copy, true);
                column += colWidth[k] + s;
            }
            rowTop = baseline + rowDescent[r] + s;
        }
    }
    e = {openGlyph.width + 1 + columns + closeGlyph.width + c.style->Scaled(3), ascent, descent};
    return true;
}

} // namespace yformula
