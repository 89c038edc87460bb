/*
 * Checks how formula constructs in rich text (scripts, fractions, roots, limits, matrices,
 * accents) are measured and drawn. A test builds a run of bytes, lays it out through DrawFormula
 * and compares the width, ascent and descent left in the style's metrics with sums worked out from
 * separately measured operands and glyphs. DrawFormula reads the same metrics as the extent of the
 * text before the construct, so they must be set again before every layout. Where a formula is
 * drawn, pixels are counted at the places the metrics predict. The later tests feed damaged,
 * oversized and deeply nested runs.
 */
#include "richfixture.h"
#include "window/yformula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using richtest::Page;
using richtest::Str;
using richtest::Text;

namespace {

// The expected values below are built from these four numbers with the same integer divisions as
// the layout. They are set by hand so that the text before a construct does not depend on an
// installed font.
constexpr int kFontHeight = 20; // h
constexpr int kMargin = 2;      // m at scale 1
constexpr int kAscent = 15;     // ascent of the text before the construct
constexpr int kDescent = 4;

// Extent around a baseline: ascent rows above it and descent rows below it, so the height is their
// sum.
struct Ext {
    int width;
    int ascent;
    int descent;
    int Height() const { return ascent + descent; }
};

// Takes off the first and last byte that FormulaBytes puts around a formula, because DrawFormula
// expects only the name, parameters and operand groups.
std::vector<std::uint8_t> RunBytes(const char* nameAndParams, const std::vector<YStr>& operands) {
    std::vector<std::uint8_t> b = Text::FormulaBytes(nameAndParams, operands);
    // Without the formula's own group bytes, exactly as long as the run.
    return std::vector<std::uint8_t>(b.begin() + 1, b.end() - 1);
}

class Formula : public ::testing::Test {
protected:
    Formula() : page(400, 200) { Prepare(page.style); }

    // Static, so that tests with a second page can prepare that page's style as well.
    static void Prepare(YTextStyle& style) {
        style.SetPixelHeight(kFontHeight);
        style.metrics.ascent = kAscent;
        style.metrics.descent = kDescent;
    }

    // Lays the formula out (drawn at (x, y) when draw is set) and reads the metrics.
    Ext Lay(const std::vector<std::uint8_t>& run, bool draw = false, int x = 0, int y = 0) {
        // The previous layout left its own result in the metrics. Without this, a second formula
        // would sit on the first one instead of on text 15 up and 4 down.
        Prepare(page.style);
        YRichText::DrawFormula(&page.style, run.data(), page.dc(), static_cast<int>(run.size()),
                               draw, x, y);
        return {page.style.metrics.width, page.style.metrics.ascent, page.style.metrics.descent};
    }

    // An operand measured on its own, normal or small.
    Ext Operand(const YStr& text, bool small = false) {
        YTextStyle style(page.dc());
        style.SetPixelHeight(kFontHeight);
        if (small) {
            // The reduced scales under which script and limit operands are expected to be laid
            // out.
            style.xScale = 8;
            style.yScale = 10;
        }
        YRichText::Measure(page.dc(), YSubStr::Of(text), &style);
        // The box is inclusive and its row 0 lies just below the baseline: top -15 and bottom 3
        // give ascent 15, descent 4 and 19 rows in all.
        return {style.box.right - style.box.left + 1, -style.box.top, style.box.bottom + 1};
    }

    // A glyph string in a face at a height and width.
    Ext Glyph(const char* face, const char16_t* text, int height, int width, BYTE charset) {
        LOGFONTW lf;
        YLogFont_Init(&lf);
        // A negative height asks GDI for the character height and a positive one for the cell
        // height; the symbols here pass negative values.
        lf.lfHeight = height;
        lf.lfWidth = width;
        lf.lfCharSet = charset;
        YLogFont_SetFace(Str(face), &lf);
        YFont font(lf);
        page.dc()->Select(font);
        TEXTMETRICW tm{};
        GetTextMetricsW(page.dc()->Handle(), &tm);
        SIZE size{};
        int n = 0;
        while (text[n])
            ++n;
        GetTextExtentPoint32W(page.dc()->Handle(), text, n, &size);
        return {size.cx, tm.tmAscent, tm.tmDescent};
    }
    Ext Symbol(char16_t code, int height) {
        const char16_t text[2] = {code, 0};
        // The width stays tied to the font height, 20 * 2 / 3 = 13, however tall the symbol is, so
        // tall brackets do not grow wide.
        return Glyph("Symbol", text, height, -(kFontHeight * 2 / 3), SYMBOL_CHARSET);
    }

    Page page;
};

TEST_F(Formula, ScriptsSitOnTheTextBeforeThem) {
    const Ext two = Operand(Str("2"), true);
    const Ext ij = Operand(Str("ij"), true);
    ASSERT_LT(two.Height(), Operand(Str("2")).Height()) << "scripts are small";
    const Ext sup = Lay(RunBytes("SUP", {Str("2")}));
    EXPECT_EQ(sup.width, two.width + 2 * kMargin);
    // The superscript is lowered by half its ascent, rounded down: with a script ascent of 9 the
    // result is 15 + 9 - 4 = 20. The descent stays that of the text.
    EXPECT_EQ(sup.ascent, kAscent + two.ascent - two.ascent / 2);
    EXPECT_EQ(sup.descent, kDescent);
    const Ext sub = Lay(RunBytes("SUB", {Str("ij")}));
    EXPECT_EQ(sub.width, ij.width + 2 * kMargin);
    EXPECT_EQ(sub.ascent, kAscent);
    EXPECT_EQ(sub.descent, kDescent + ij.descent);
    const Ext both = Lay(RunBytes("SSS", {Str("2"), Str("ij")}));
    // Both scripts share one column, so the wider one sets the width; they are not placed side by
    // side.
    EXPECT_EQ(both.width, std::max(two.width, ij.width) + 2 * kMargin);
    EXPECT_EQ(both.ascent, sup.ascent);
    EXPECT_EQ(both.descent, sub.descent);
}

TEST_F(Formula, ScalesAreOneAfterLimitsOrScripts) {
    // Odd scales on purpose, so that a reset to 1 can be told from scales that were merely left
    // alone.
    page.style.xScale = 14;
    page.style.yScale = 10;
    const std::vector<std::uint8_t> run = RunBytes("SUP", {Str("2")});
    YRichText::DrawFormula(&page.style, run.data(), page.dc(), static_cast<int>(run.size()), false,
                           0, 0);
    // The caller's scales are lost after a construct with small operands, so text that follows
    // must not count on them.
    EXPECT_EQ(page.style.xScale, 1.0);
    EXPECT_EQ(page.style.yScale, 1.0);
    page.style.xScale = 14;
    page.style.yScale = 10;
    const std::vector<std::uint8_t> brackets = RunBytes("BRC()", {Str("x")});
    YRichText::DrawFormula(&page.style, brackets.data(), page.dc(),
                           static_cast<int>(brackets.size()), false, 0, 0);
    EXPECT_EQ(page.style.xScale, 14.0) << "no small operands, no change";
}

TEST_F(Formula, FractionStacksItsOperandsAroundTheBar) {
    const Ext num = Operand(Str("1"));
    const Ext den = Operand(Str("x+1"));
    // The bar lies 2 * 20 / 5 = 8 rows above the baseline. The numerator stands on top of it and
    // the denominator hangs from it, so 8 is added to the ascent and taken from the descent.
    const int g = 2 * kFontHeight / 5;
    const Ext f = Lay(RunBytes("FRCac", {Str("1"), Str("x+1")}), true, 50, 100);
    EXPECT_EQ(f.width, std::max(num.width, den.width) + 2 * kMargin);
    EXPECT_EQ(f.ascent, num.Height() + g);
    EXPECT_EQ(f.descent, den.Height() - g);
    // Drawn at x 50, the operands begin after the left margin, at 52.
    const int left = 50 + kMargin;
    const int bar = std::max(num.width, den.width);
    // The bar must be unbroken over the wider operand, on row 100 - 8 = 92.
    EXPECT_EQ(page.Count({left, 100 - g, left + bar - 1, 100 - g}, 0), bar) << "the bar";
    const YRect ink = page.Ink({0, 0, 399, 199});
    EXPECT_GE(ink.top, 100 - f.ascent);
    // The baseline row is the first one of the descent, so the last row is one less than 100 plus
    // the descent.
    EXPECT_LE(ink.bottom, 100 + f.descent - 1);
    // 'c' without 'a': neither bar nor brackets.
    const Ext plain = Lay(RunBytes("FRCc", {Str("1"), Str("x+1")}));
    EXPECT_EQ(plain.width, f.width);
}

TEST_F(Formula, BinomialEnclosesTheFractionInParentheses) {
    const Ext num = Operand(Str("n"));
    const Ext den = Operand(Str("k"));
    const int g = 2 * kFontHeight / 5;
    // Ascent plus descent of the bare fraction. The shift g cancels out and is written only to
    // show the two parts.
    const int tall = num.Height() + g + den.Height() - g;
    const Ext open = Symbol('(', -tall);
    const Ext close = Symbol(')', -tall);
    // Without 'c' the operands are enclosed, and the brackets add their widths inside the margins.
    const Ext f = Lay(RunBytes("FRCa", {Str("n"), Str("k")}));
    EXPECT_EQ(f.width, open.width + std::max(num.width, den.width) + close.width + 2 * kMargin);
    EXPECT_EQ(f.ascent, num.Height() + g);
}

TEST_F(Formula, BracketsAreAsTallAsTheirContent) {
    const Ext content = Operand(Str("a+b"));
    // The bracket's font height follows the content, so it has to be measured again for each
    // content; its width may change with it.
    const Ext open = Symbol('[', -content.Height());
    const Ext close = Symbol(']', -content.Height());
    const Ext f = Lay(RunBytes("BRC[]", {Str("a+b")}), true, 20, 80);
    EXPECT_EQ(f.width, open.width + content.width + close.width + 2 * kMargin);
    EXPECT_EQ(f.ascent, content.ascent);
    EXPECT_EQ(f.descent, content.descent);
    const YRect ink = page.Ink({0, 0, 399, 199});
    // Ink has to start after the left margin and end within the reported width, otherwise
    // neighbouring text would touch the brackets.
    EXPECT_GE(ink.left, 20 + kMargin);
    EXPECT_LE(ink.right, 20 + f.width - 1);
}

TEST_F(Formula, BigCharacterIsCentredOnTheAxis) {
    // Two and a half times the font height, 50 here.
    const Ext g = Symbol(0xF2, -(kFontHeight * 5 / 2));
    const Ext f = Lay(RunBytes("CHRI", {}));
    EXPECT_EQ(f.width, g.width + 2 * kMargin);
    // The middle of the glyph is raised by half the text ascent, 15 / 2 = 7. A glyph 60 high
    // reaches 30 + 7 = 37 up and 30 - 7 = 23 down.
    EXPECT_EQ(f.ascent, g.Height() / 2 + kAscent / 2);
    EXPECT_EQ(f.descent, g.Height() / 2 - kAscent / 2);
    EXPECT_EQ(Lay(RunBytes("CHRx", {})).width, 0) << "another parameter draws nothing";
}

TEST_F(Formula, RootLeavesRoomForItsIndex) {
    const Ext rad = Operand(Str("x+y"));
    const Ext index = Operand(Str("333"), true);
    // The radical sign takes 2 * 20 / 3 = 13 columns before the radicand.
    const int e = 2 * kFontHeight / 3;
    // The index sits over the sign, and only what exceeds 13 columns pushes the rest right: an
    // index 18 wide shifts it by 5.
    const int shift = std::max(0, index.width - e);
    const int height = rad.Height();
    // Measured from the baseline, upwards negative. With a radicand of height 20 and an index of
    // ascent 10 and descent 2, the top is 2 - 8 - 10 = -16; over a radicand ascent of 15 that
    // leaves an overhang of 1.
    const int indexTop = index.descent - 4 * height / 10 - index.ascent;
    const int overhang = std::max(0, -rad.ascent - indexTop);
    const Ext f = Lay(RunBytes("ROT", {Str("x+y"), Str("333")}));
    EXPECT_EQ(f.width, e + kMargin + shift + rad.width + 2 * kMargin);
    EXPECT_EQ(f.ascent, rad.ascent + kMargin + overhang);
    EXPECT_EQ(f.descent, rad.descent + kMargin);
    // With a single operand there is no index, so both shift and overhang drop out of the sums.
    const Ext square = Lay(RunBytes("ROT", {Str("x+y")}), true, 10, 100);
    EXPECT_EQ(square.width, e + kMargin + rad.width + 2 * kMargin);
    EXPECT_EQ(square.ascent, rad.ascent + kMargin);
    // The overline runs at the radicand's top less one unit, out to its right end.
    const int top = 100 + rad.descent - height - 1;
    const int start = 10 + kMargin + e;
    EXPECT_EQ(page.Count({start, top, start + kMargin + rad.width - 1, top}, 0),
              kMargin + rad.width);
}

TEST_F(Formula, SumWithALimitBelow) {
    // The sign is set at 20 * 14 / 10 = 28, larger than the text, while its limits are small.
    const Ext sigma = Symbol(0xE5, -(kFontHeight * 14 / 10));
    const Ext lower = Operand(Str("i=1"), true);
    const Ext f = Lay(RunBytes("SIGS", {Str("i=1")}), true, 40, 100);
    EXPECT_EQ(f.width, std::max(sigma.width, lower.width) + 2 * kMargin);
    // The sign moves down into the text by one margin, which lowers the ascent by 2.
    EXPECT_EQ(f.ascent, sigma.ascent - kMargin);
    EXPECT_EQ(f.descent, sigma.descent + lower.Height());
    const Ext upper = Operand(Str("n"), true);
    // The first operand goes below and the second above, so only the second raises the ascent.
    const Ext both = Lay(RunBytes("SIGP", {Str("i=1"), Str("n")}));
    const Ext pi = Symbol(0xD5, -(kFontHeight * 14 / 10));
    EXPECT_EQ(both.ascent, pi.ascent + upper.Height() - kMargin);
    // This construct uses the word itself in an upright text face at the normal height instead of
    // a symbol.
    const Ext lim = Glyph("Times New Roman", u"lim", -kFontHeight, 0, ANSI_CHARSET);
    const Ext limit = Lay(RunBytes("SIGL", {Str("x")}));
    EXPECT_EQ(limit.width, std::max(lim.width, Operand(Str("x"), true).width) + 2 * kMargin);
    // The limit is drawn centred below the glyph.
    const int column = std::max(sigma.width, lower.width);
    const YRect below = page.Ink({0, 100 + sigma.descent, 399, 199});
    const int centre = 40 + kMargin + column / 2;
    // Ink does not fill the measured width evenly on both sides, so the centre may be off by two
    // pixels.
    EXPECT_LE(std::abs((below.left + below.right) / 2 - centre), 2);
}

TEST_F(Formula, MatrixCellsAlignRightInTheirColumns) {
    const std::vector<YStr> cells = {Str("1"), Str("22"), Str("333"), Str("4")};
    const Ext c1 = Operand(cells[0]), c2 = Operand(cells[1]), c3 = Operand(cells[2]),
              c4 = Operand(cells[3]);
    // The gap between cells, also used above the first row and below the last one.
    const int s = 5;
    // Cells are given row by row, so the first column holds cells 1 and 3, and its widest cell
    // sets its width.
    const int col1 = std::max(c1.width, c3.width);
    const int col2 = std::max(c2.width, c4.width);
    // Ascents and descents are maximised separately because the cells of a row share a baseline;
    // the tallest single cell may be lower than the row.
    const int row1 = std::max(c1.ascent, c2.ascent) + std::max(c1.descent, c2.descent);
    const int row2 = std::max(c3.ascent, c4.ascent) + std::max(c3.descent, c4.descent);
    // Two rows need three gaps. Rows of 19 each give 38 + 15 = 53.
    const int tall = row1 + row2 + 3 * s;
    const Ext open = Symbol('(', -tall);
    const Ext close = Symbol(')', -tall);
    // The name is followed by two counts of three digits and the two bracket characters, then by
    // one group per cell.
    const Ext f = Lay(RunBytes("TBL002002()", cells));
    EXPECT_EQ(f.width, open.width + 1 + col1 + s + col2 + s + close.width + 3 + 2 * kMargin);
    // Centred like the big character: a height of 53 gives 26 + 7 = 33 up and 26 - 7 = 19 down.
    // Halving an odd height drops one row.
    EXPECT_EQ(f.ascent, tall / 2 + kAscent / 2);
    EXPECT_EQ(f.descent, tall / 2 - kAscent / 2);
    const Ext bare = Lay(RunBytes("TBL002002__", cells));
    const Ext underscore = Symbol('_', -tall);
    EXPECT_EQ(bare.width, f.width - open.width - close.width + 2 * underscore.width)
        << "an underscore bracket is not drawn but counts";
}

TEST_F(Formula, MatrixCellsMeasureAtTheSizeTheyAreDrawnAt) {
    // Twice the usual height. If cells were measured at another size than they are drawn at, the
    // wide letters would run past the reported width.
    page.style.SetPixelHeight(40);
    // Underscore brackets are not drawn, so the only ink comes from the cell.
    const std::vector<std::uint8_t> run = RunBytes("TBL001001__", {Str("MM")});
    page.style.metrics.ascent = kAscent;
    YRichText::DrawFormula(&page.style, run.data(), page.dc(), static_cast<int>(run.size()), true,
                           10, 120);
    const YRect ink = page.Ink({0, 0, 399, 199});
    const int width = page.style.metrics.width;
    EXPECT_LE(ink.right, 10 + width - 1) << "the cell stays inside the construct";
}

TEST_F(Formula, AccentsAboveTheBase) {
    const Ext base = Operand(Str("v"));
    const Ext bar = Lay(RunBytes("VEC-_", {Str("v")}), true, 10, 100);
    EXPECT_EQ(bar.width, base.width + 2 * kMargin);
    // The accent line runs 2 above the base, and the other 3 + 1 rows are room kept above it.
    EXPECT_EQ(bar.ascent, base.ascent + 2 + 3 + 1);
    EXPECT_EQ(bar.descent, base.descent);
    const int y = 100 - base.ascent - 2;
    EXPECT_EQ(page.Count({10 + kMargin, y, 10 + kMargin + base.width - 1, y}, 0), base.width);
    // A page of its own, since the bar drawn above would leave ink among the pixels checked for
    // the arrow.
    Page arrow(100, 100);
    Formula::Prepare(arrow.style);
    const std::vector<std::uint8_t> run = RunBytes("VECar", {Str("v")});
    YRichText::DrawFormula(&arrow.style, run.data(), arrow.dc(), static_cast<int>(run.size()), true,
                           10, 60);
    // The arrow's tip is the last column of the base; each barb is checked two columns back and
    // two rows off the line.
    const int tip = 10 + kMargin + base.width - 1;
    EXPECT_EQ(arrow.canvas.At(tip - 2, 60 - base.ascent - 2 - 2), 0u) << "upper barb";
    EXPECT_EQ(arrow.canvas.At(tip - 2, 60 - base.ascent - 2 + 2), 0u) << "lower barb";
    Page none(100, 100);
    Formula::Prepare(none.style);
    const std::vector<std::uint8_t> wrong = RunBytes("VEC-x", {Str("v")});
    YRichText::DrawFormula(&none.style, wrong.data(), none.dc(), static_cast<int>(wrong.size()),
                           true, 10, 60);
    EXPECT_EQ(none.Count({0, 0, 99, 60 - base.ascent - 1}, 0, true), 0) << "no accent";
}

TEST_F(Formula, RunsInsideTextAdvanceByTheConstruct) {
    Text a, sup, b, whole;
    a.Plain("a");
    sup.Formula("SUP", {Str("2")});
    b.Plain("b");
    whole.Plain("a").Formula("SUP", {Str("2")}).Plain("b");
    int parts = 0;
    for (const Text* t : {&a, &sup, &b}) {
        // Measuring leaves state in the style, so it is reset before each part; otherwise the sum
        // could not be compared with the whole string.
        page.style.Reset();
        parts += page.Width(*t);
    }
    page.style.Reset();
    EXPECT_EQ(page.Width(whole), parts);
    Text japanese, kanji, fraction;
    kanji.Wide(u"\u5024", kCharsetSJIS);
    fraction.Formula("FRCac", {Str("1"), Str("2")});
    // The same sum across a change of charset: a Shift JIS run directly followed by a formula must
    // not gain or lose width.
    japanese.Wide(u"\u5024", kCharsetSJIS).Formula("FRCac", {Str("1"), Str("2")});
    page.style.Reset();
    const int wk = page.Width(kanji);
    page.style.Reset();
    const int wf = page.Width(fraction);
    page.style.Reset();
    EXPECT_EQ(page.Width(japanese), wk + wf);
}

TEST_F(Formula, UnterminatedOrMissingGroupsStayInsideTheRun) {
    // Byte 0x0F opens an operand group and 0x0E closes it. The runs stop inside a group, between
    // groups, inside the parameters or inside the name, and the last one is empty. The table with
    // three of its four cells is used again below by its index 4, so new runs belong at the end.
    const std::vector<std::vector<std::uint8_t>> runs = {
        {'F', 'R', 'C', 'a', 'c', 0x0F, '1'},
        {'F', 'R', 'C', 'a', 'c', 0x0F, '1', 0x0E, 0x0F},
        {'R', 'O', 'T'},
        {'T', 'B', 'L', '0', '0', '2'},
        {'T', 'B',  'L', '0',  '0',  '2', '0',  '0',  '2', '(',
         ')', 0x0F, '1', 0x0E, 0x0F, '2', 0x0E, 0x0F, '3', 0x0E},
        {'S', 'I', 'G', 'S', 0x0F},
        {'V', 'E', 'C'},
        {'B', 'R'},
        {},
    };
    for (const auto& run : runs) {
        // A copy holding just the run's bytes, so a read beyond its length would leave the buffer
        // and not land in spare data.
        std::vector<std::uint8_t> exact(run);
        Prepare(page.style);
        YRichText::DrawFormula(&page.style, exact.data(), page.dc(), static_cast<int>(exact.size()),
                               true, 10, 100);
        EXPECT_GE(page.style.metrics.width, 0);
    }
    // A table whose groups run out has empty cells: three cells measure like four with
    // an empty last one.
    const Ext three = Lay(runs[4]);
    const Ext four = Lay(RunBytes("TBL002002()", {Str("1"), Str("2"), Str("3"), YStr()}));
    EXPECT_EQ(three.width, four.width);
    // In a string, an unterminated formula ends the text.
    Text t;
    // Here the outer formula group is never closed either; the width must still come out positive,
    // from the text before it.
    t.Plain("x").Run(kCharsetFormula, {0x0F, 'S', 'U', 'P', 0x0F, '2'}, 1);
    EXPECT_GT(page.Width(t), 0);
}

TEST_F(Formula, TablesAndNestingAreBounded) {
    EXPECT_EQ(Lay(RunBytes("TBL999999()", {Str("1")})).width, 0);
    // 64 is the largest count accepted. A table with 65 has width 0 as a whole and is not cut down
    // to 64.
    EXPECT_EQ(Lay(RunBytes("TBL065001()", {Str("1")})).width, 0);
    EXPECT_GT(Lay(RunBytes("TBL064001()", {Str("1")})).width, 0);
    // Scripts nested a hundred deep: the walk stops, nothing is read past the run.
    YStr inner = Str("x");
    std::vector<int> widths;
    for (int level = 0; level < 100; ++level) {
        Text t;
        t.Plain("y").Formula("SUP", {inner});
        // The next level wraps the string built at this one, which makes the nesting one deeper
        // with each pass.
        inner.AssignRef(t.s.GetRef());
        if (level < 4) widths.push_back(page.Width(t));
    }
    // The first levels must still widen the text, so the bound cannot be met by simply ignoring
    // nested scripts.
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);
    Text deep;
    deep.s.AssignRef(inner.GetRef());
    const int width = page.Width(deep);
    EXPECT_GT(width, 0);
    EXPECT_LT(width, 2000);
}

TEST(FormulaGlyphStrings, WideBuffersAndEmptyViews) {
    YMem buffer;
    YStr_AssignWide(buffer, u"\u2211x");
    // Length counts bytes, so two UTF-16 units give 4 and the single bracket below gives 2.
    EXPECT_EQ(buffer.Length(), 4);
    EXPECT_EQ(buffer.WideCStr()[0], u'\u2211');
    YWideBuf_SetChar(buffer, u'(');
    EXPECT_EQ(buffer.Length(), 2);
    YStr constant;
    constant.WrapAnsi("ab");
    YStr_AssignWide(constant, u"zz");
    EXPECT_STREQ(constant.CStr(), "ab") << "a read-only buffer is left alone";
    YSubStr view;
    // The view starts raw and with one byte, so the checks below prove that InitEmpty resets every
    // field and does not rely on a fresh view.
    view.InitBytes(reinterpret_cast<const std::uint8_t*>("q"), 1);
    YSubStr_InitEmpty(view);
    EXPECT_FALSE(view.IsRaw());
    // Positions count from 1, even in an empty view.
    EXPECT_EQ(view.firstIndex, 1);
    EXPECT_EQ(view.byteCount, 0);
    EXPECT_EQ(view.charCount, 0);
    EXPECT_EQ(view.firstCharset, kCharsetBasic);
}

} // namespace
