/*
 * Lays out and paints rich text made of plain, style-code, formula, control and mark runs, then
 * checks the outcome in three places: the box and metrics left in the style, the device context's
 * colours and modes, and the pixels on the page. A text is built run by run and handed to the page
 * or to YRichText as a view. Style codes write into the style they are given and into the device
 * context, and both outlast the call. A second measurement on the same page therefore starts from
 * what the first one left, unless the style is reset.
 */
#include "richfixture.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"

#include <gtest/gtest.h>

using richtest::Page;
using richtest::Text;

// Box edges are inclusive, so an empty box ends one pixel before it starts: origin 5,10 gives
// right 4 and bottom 9. The returned point is that same right and bottom corner.
TEST(RichRuns, AnEmptyViewDrawsNothing) {
    Page page(40, 20);
    const YPoint end = YRichText::DrawRuns(page.dc(), 5, 10, YSubStr(), &page.style, true);
    EXPECT_EQ(end.x, 4);
    EXPECT_EQ(end.y, 9);
    EXPECT_EQ(richtest::Show(page.style.box), "5,10,4,9");
    EXPECT_EQ(page.style.metrics, YRichMetrics());
}

// A null device context is a supported input. The box takes the empty form at the origin, 3,4 to
// 2,3, even with a formula run in the text, and drawing in a rectangle answers 0,0.
TEST(RichRuns, WithoutADeviceContextNothingIsMeasured) {
    YTextStyle style(nullptr);
    Text t;
    t.Plain("abc").Formula("SUP", {richtest::Str("2")});
    YRichText::DrawRuns(nullptr, 3, 4, t.View(), &style, true);
    EXPECT_EQ(richtest::Show(style.box), "3,4,2,3");
    EXPECT_EQ(
        richtest::Show(YRichText::DrawInRect(nullptr, &style, 0, {0, 0, 9, 9}, t.View(), 0, 0)),
        "0,0");
}

// A run of codes has no width, so right is 2 - 1 = 1. The colour it selects stays in the device
// context after the call returns.
TEST(RichRuns, AStyleRunAloneMeasuresZeroAndItsColourStays) {
    Page page(40, 20);
    Text t;
    t.Code("C09");
    page.Draw(t, 2, 14);
    EXPECT_EQ(page.style.metrics.width, 0);
    EXPECT_EQ(page.style.box.right, 1);
    EXPECT_EQ(page.Count({0, 0, 39, 19}, 0, true), 0);
    EXPECT_EQ(GetTextColor(page.dc()->Handle()), RGB(255, 0, 0));
}

TEST(RichRuns, WidthIsTheSumOfTheRuns) {
    Page page(300, 30);
    Text a, b, both;
    a.Plain("Cross ");
    b.Code("b+").Plain("stitch");
    both.Plain("Cross ").Code("b+").Plain("stitch");
    const int wa = page.Width(a);
    // The resets matter because b+ leaves bold set in page.style. Without the one after wb, the
    // plain "Cross " of the joined text would be measured bold and the sum would not match.
    page.style.Reset();
    const int wb = page.Width(b);
    page.style.Reset();
    const int whole = page.Width(both);
    EXPECT_GT(wa, 0);
    EXPECT_EQ(whole, wa + wb);
    // Clears the bold left by the joined text; otherwise "stitch" would measure as wide as wb and
    // the strict comparison would fail.
    page.style.Reset();
    Text plain;
    plain.Plain("stitch");
    EXPECT_GT(wb, page.Width(plain)) << "bold is wider";
}

TEST(RichRuns, BoxFollowsTheBaselineAndTheLargestRun) {
    Page page(300, 60);
    Text small, mixed;
    small.Plain("ab");
    mixed.Plain("ab").Code("H030").Plain("CD");
    page.Measure(small);
    // Measuring puts the baseline at y 0 with y growing downwards, so the top of the box is the
    // negated ascent.
    const int ascent = -page.style.box.top;
    page.style.Reset();
    const YPoint end = page.Draw(mixed, 10, 40);
    EXPECT_EQ(richtest::Show(page.style.origin), "10,40");
    EXPECT_EQ(end.x, page.style.box.right);
    EXPECT_EQ(end.y, page.style.box.bottom);
    // The baseline is at y 40, so 40 - top is the ascent of the mixed text. The 30 pixel run has
    // to raise it by more than 10 over the small text alone.
    EXPECT_GT(40 - page.style.box.top, ascent + 10) << "the tall run sets the ascent";
    const YRect ink = page.Ink({0, 0, 299, 59});
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, page.style.box.right);
    EXPECT_GE(ink.top, page.style.box.top);
    EXPECT_LE(ink.bottom, page.style.box.bottom);
    EXPECT_EQ(page.style.pixelHeight, 30) << "the code changes the style passed in";
}

TEST(RichRuns, HeightCodesInPointsAndPixelsAndTheirFallback) {
    Page page(100, 40);
    Text t;
    // Lower case h counts in points: 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
    // Upper case H counts in pixels.
    t.Code("h012").Plain("a");
    page.Measure(t);
    EXPECT_EQ(page.style.pixelHeight, 16);
    Text back;
    back.Code("H000").Plain("a");
    page.style.SetPixelHeight(20);
    page.Measure(back);
    EXPECT_EQ(page.style.pixelHeight, 20) << "0 takes the height the call started with";
    Text points;
    // The fallback is the height at the start of the call, not the one before the code. The style
    // enters at 20, H030 raises it to 30, and h000 returns to 20.
    points.Code("H030h000").Plain("a");
    page.Measure(points);
    EXPECT_EQ(page.style.pixelHeight, 20);
}

TEST(RichRuns, FontCodeSetsTheFaceThenBold) {
    Page page(100, 40);
    Text t;
    // The closing bracket ends the face name, so b+ is read as a code of its own and not as part
    // of the name.
    t.Code("F<Arial>b+").Plain("x");
    page.Measure(t);
    EXPECT_STREQ(page.style.face.CStr(), "Arial");
    EXPECT_TRUE(page.style.Has(YTextStyle::kBold));
    Text reset;
    // The code 0 empties the face and clears the flags, undoing what the previous call left in the
    // style.
    reset.Code("0").Plain("x");
    page.Measure(reset);
    EXPECT_EQ(page.style.face.Count(), 0);
    EXPECT_EQ(page.style.flags, 0);
}

TEST(RichRuns, ColoursAndBackgroundCodesReachTheDeviceContext) {
    Page page(120, 30);
    Text t;
    // The six digits after C# are red, green and blue in hexadecimal: 00, FF, 80 becomes RGB(0,
    // 255, 128). The rest of the run leaves a blue background in opaque mode, which is what makes
    // the background visible behind the letters.
    t.Code("C#00FF80B0CTO").Plain("MM");
    page.Draw(t, 2, 20);
    EXPECT_EQ(GetTextColor(page.dc()->Handle()), RGB(0, 255, 128));
    EXPECT_EQ(GetBkMode(page.dc()->Handle()), OPAQUE);
    EXPECT_GT(page.Count({0, 0, 119, 29}, RGB(0, 0, 255)), 20) << "opaque background";
    EXPECT_GT(page.CountNear({0, 0, 119, 29}, RGB(0, 255, 128)), 5);
    Text reset;
    // The device context still holds the green text and opaque mode here, so a run of 0 with no
    // text has to put back black and transparent by itself.
    reset.Code("0");
    page.Draw(reset, 0, 0);
    EXPECT_EQ(GetTextColor(page.dc()->Handle()), 0u);
    EXPECT_EQ(GetBkMode(page.dc()->Handle()), TRANSPARENT);
}

TEST(RichRuns, EscapedUnicodeRunsUseTheTextColour) {
    const struct {
        const char* name;
        const char16_t* text;
    } cases[] = {
        {"Greek", u"\u03B1\u03B2\u03B3\u03A9"},
        {"Cyrillic", u"\u0416\u0436\u042F"},
        {"extended Latin", u"\u0141\u0151\u017D"},
    };
    for (const auto& c : cases) {
        Page page(120, 30);
        Text t;
        t.Code("C09").Wide(c.text);
        // Stops the case if the text was stored in the basic charset, because the checks below
        // would then say nothing about escaped runs.
        ASSERT_NE(t.s.GetRef().first, kCharsetBasic) << c.name;
        page.Draw(t, 2, 20);
        const YRect all{0, 0, 119, 29};
        EXPECT_GT(page.CountNear(all, RGB(255, 0, 0)), 5) << c.name;
        // Red ink on white keeps full red in every pixel; black ink would not.
        EXPECT_EQ(page.CountIf(all, [](COLORREF p) { return GetRValue(p) < 250; }), 0)
            << c.name << ": never forced to black";
        EXPECT_GT(page.style.metrics.width, 10) << c.name;
    }
}

TEST(RichRuns, JapaneseAndLatinMeasureAsTheirSum) {
    Page page(300, 40);
    Text ja, en, both;
    ja.Wide(u"\u523A\u7E4D", kCharsetSJIS);
    en.Plain("Aida");
    both.Plain("Aida").Wide(u"\u523A\u7E4D", kCharsetSJIS);
    // Confirms that the view opens in a charset other than the basic one, so wj really measures a
    // Japanese run.
    ASSERT_NE(YSubStr::Of(ja.s).firstCharset, kCharsetBasic);
    const int wj = page.Width(ja);
    const int we = page.Width(en);
    EXPECT_GT(wj, 15);
    EXPECT_EQ(page.Width(both), wj + we);
    page.Draw(both, 2, 30);
    // Drawing starts at x 2 and the Latin part takes we columns, so the searched area opens where
    // the kanji begin and leaves the Latin ink out.
    EXPECT_GT(page.CountNear({2 + we, 0, 2 + we + wj, 39}, 0), 20) << "the kanji are drawn";
}

TEST(RichRuns, EtchedTextLeavesTheGreyTextColour) {
    Page page(100, 30);
    Text t;
    // Ending the etching with e- does not bring the earlier text colour back, so "ed" is drawn in
    // the same grey. Black letters would leave pixels with red below 0x80, which the last check
    // rules out.
    t.Code("e+").Plain("Etch").Code("e-").Plain("ed");
    page.Draw(t, 4, 20);
    EXPECT_EQ(GetTextColor(page.dc()->Handle()), 0x808080u);
    EXPECT_GT(page.CountNear({0, 0, 99, 29}, 0x808080), 10);
    EXPECT_EQ(page.CountIf({0, 0, 99, 29}, [](COLORREF p) { return GetRValue(p) < 0x80; }), 0)
        << "the following run is grey too";
}

TEST(RichRuns, ControlCodesShowBoxesAndArrows) {
    Page page(200, 40);
    page.style.SetPixelHeight(20);
    Text letter;
    letter.Plain("x");
    page.Measure(letter);
    // The line height of the letter alone is the unit for the arrow widths below.
    const int height = page.style.metrics.ascent + page.style.metrics.descent;
    const int lw = page.style.metrics.width;
    Text tab, feed, bell;
    tab.Plain("x").Control(9);
    feed.Plain("x").Control(10).Control(13);
    bell.Plain("x").Control(7);
    // The height is halved in whole pixels before it is multiplied. A height of 27 would give 3 *
    // 13 = 39 for a tab, not 40. Line feed and carriage return take one half height each.
    EXPECT_EQ(page.Width(tab), lw + 3 * (height / 2));
    EXPECT_EQ(page.Width(feed), lw + 2 * (height / 2));
    const int boxed = page.Width(bell) - lw;
    EXPECT_GE(boxed, 8);
    page.Draw(bell, 10, 30);
    // The search begins after the letter's advance, so the ink found belongs to the box. Its last
    // column is 10 + lw + boxed - 1 because edges are inclusive.
    const YRect frame = page.Ink({10 + lw, 0, 199, 39});
    EXPECT_EQ(frame.left, 10 + lw);
    EXPECT_EQ(frame.right, 10 + lw + boxed - 1);
    EXPECT_EQ(frame.top, 30 - page.style.metrics.ascent);
    EXPECT_EQ(frame.bottom, frame.top + height - 1);
    // A second page keeps the ink of the bell's box out of the colour counts.
    Page arrows(200, 40);
    arrows.style.SetPixelHeight(20);
    arrows.Draw(feed, 10, 30);
    // A COLORREF holds blue in its high byte and red in its low byte, so 0xFF0000 is blue and
    // 0x0000FF is red.
    EXPECT_GT(arrows.Count({10 + lw, 0, 199, 39}, 0xFF0000), 4) << "line feed in blue";
    EXPECT_GT(arrows.Count({10 + lw, 0, 199, 39}, 0x0000FF), 4) << "carriage return in red";
}

TEST(RichRuns, RotationTurnsTheGlyphs) {
    Page flat(120, 120), turned(120, 120);
    Text t;
    t.Plain("WWWW");
    flat.Draw(t, 60, 60);
    // Rotation counts in tenths of a degree, anticlockwise, so 900 is a quarter turn that makes
    // the text climb from its origin.
    turned.style.rotation = 900;
    turned.Draw(t, 60, 60);
    const YRect a = flat.Ink({0, 0, 119, 119});
    const YRect b = turned.Ink({0, 0, 119, 119});
    EXPECT_GT(a.right - a.left, a.bottom - a.top);
    EXPECT_GT(b.bottom - b.top, b.right - b.left) << "drawn upwards";
    // Being taller than wide would also hold for text running down. Ink well above the origin at y
    // 60 settles the direction.
    EXPECT_LT(b.top, 50);
}

TEST(RichRuns, DrawsThroughAGdiPlusBinding) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        // The inner block destroys the binding and the page before GdiplusShutdown, since GDI+
        // objects must be gone by then.
        Page page(200, 40);
        Text t;
        t.Code("C12").Plain("Bound").Control(7);
        // Measured before the binding exists, so the later comparison shows that drawing through
        // GDI+ keeps the plain GDI width.
        const int width = page.Width(t);
        YGraphics binding(page.dc());
        page.Draw(t, 4, 30);
        EXPECT_EQ(page.dc()->Graphics(), &binding) << "the binding is back";
        EXPECT_EQ(page.style.metrics.width, width);
        // GDI+ may hold back drawing, so it is flushed before the pixels are read.
        GdipFlush(binding.Native(), Gdiplus::FlushIntentionFlush);
        EXPECT_GT(page.CountNear({0, 0, 199, 39}, RGB(0, 0, 255)), 20);
    }
    Gdiplus::GdiplusShutdown(token);
}

namespace {

// The glyph cell of text at a pixel height: ascent less internal leading, made odd.
int MarkCell(Page& page, int pixels) {
    Text letter;
    letter.Plain("x");
    // The page style keeps this height after the return, and the callers measure and draw with it.
    page.style.SetPixelHeight(pixels);
    page.Measure(letter);
    const int c = page.style.metrics.ascent - page.style.metrics.internalLeading;
    // An even cell grows by one: 16 becomes 17, while 17 stays.
    return c % 2 == 0 ? c + 1 : c;
}

} // namespace

TEST(RichRuns, MarkGlyphsFillTheirCellsAndAdvance) {
    Page page(200, 60);
    const int c = MarkCell(page, 20);
    Text letter, marks;
    letter.Plain("x");
    // Six bytes make three glyphs, two bytes for each, and the count passed is in glyphs.
    marks.Plain("x").Run(kCharsetMark, {0x20, 0x24, 0x20, 0x24, 0x20, 0x2D}, 3);
    const int lw = page.Width(letter);
    EXPECT_EQ(page.Width(marks), lw + 3 * c);
    page.style.markSpacing = 2;
    // Spacing is added per glyph, so 2 widens the three marks by 6 pixels in all.
    EXPECT_EQ(page.Width(marks), lw + 3 * (c + 2));
    page.style.markSpacing = 0;
    // The colour is set on the device context and not by a code, which shows that marks take the
    // current text colour.
    SetTextColor(page.dc()->Handle(), RGB(0, 128, 0));
    page.Draw(marks, 10, 40);
    // The first glyph is a filled square over its whole cell.
    const YRect square = page.Ink({10 + lw, 0, 10 + lw + c - 1, 59});
    // The cell stands on the baseline without covering it: at y 40 it fills rows 40 - c to 39.
    EXPECT_EQ(richtest::Show(square), richtest::Show(YRect{10 + lw, 40 - c, 10 + lw + c - 1, 39}));
    EXPECT_EQ(page.Count(square, RGB(0, 128, 0)), c * c) << "in the text colour";
}

TEST(RichRuns, FramedMarkGlyphsAreInset) {
    Page page(200, 60);
    int pixels = 8;
    // The cell size depends on the metrics of the installed font, so the height that yields a cell
    // of 13 is searched for. The loop can also end at 40 without a match, which the assertion
    // after it catches.
    while (pixels < 40 && MarkCell(page, pixels) != 13)
        ++pixels;
    ASSERT_EQ(MarkCell(page, pixels), 13);
    Text marks;
    marks.Plain("x").Run(kCharsetMark, {0x20, 0x24}, 1);
    Text letter;
    letter.Plain("x");
    const int lw = page.Width(letter);
    page.style.markFraming = 1;
    page.Draw(marks, 10, 40);
    const YRect glyph = page.Ink({10 + lw, 0, 199, 59});
    // An inset of 2 on both sides leaves 13 - 2 * 2 = 9 pixels, hence the + 8 on inclusive edges.
    // The top is at 40 - 13 + 2 = 29. The advance stays the full 13.
    EXPECT_EQ(richtest::Show(glyph),
              richtest::Show(YRect{10 + lw + 2, 40 - 13 + 2, 10 + lw + 2 + 8, 40 - 13 + 2 + 8}))
        << "inset 2, glyph size 9";
    EXPECT_EQ(page.style.metrics.width, lw + 13);
}

TEST(RichRuns, MarkFontFollowsTheStyleHeightAndIsOwnedOnce) {
    Page page(50, 50);
    YMarkFont* font = page.style.EnsureMarkFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(page.style.EnsureMarkFont(), font);
    page.style.SetPixelHeight(16);
    EXPECT_EQ(font->CellHeight(), 16);
    page.style.xScale = 15;
    page.style.yScale = 10;
    // The height is set again after the scales change. The cell width then follows their ratio: 16
    // * 15 / 10 = 24.
    page.style.SetPixelHeight(16);
    EXPECT_EQ(font->CellWidth(), 24);
    YTextStyle copy(page.dc());
    copy.CopyFrom(page.style);
    // The copy points to the same mark font but does not own it, so the source style has to
    // outlive any use through the copy.
    EXPECT_EQ(copy.markFont, font);
    EXPECT_FALSE(copy.ownsMarkFont);
}

TEST(RichRuns, CommandStringsApplyLikeStyleRuns) {
    Page page(20, 20);
    YTextStyle base(page.dc());
    base.SetPixelHeight(30);
    // The base style supplies the height for H000, so the result is its 30 and not the page's own
    // height.
    YRichText::ApplyCommandString(richtest::Str("C09b+u+H000"), page.dc(), &page.style, &base);
    EXPECT_EQ(GetTextColor(page.dc()->Handle()), RGB(255, 0, 0));
    EXPECT_EQ(page.style.flags, YTextStyle::kBold | YTextStyle::kUnderline);
    EXPECT_EQ(page.style.pixelHeight, 30);
    // A command string adds to the current flags: bold goes, italic comes, and the underline from
    // the first string survives.
    YRichText::ApplyCommandString(richtest::Str("b-i"), page.dc(), &page.style, &base);
    EXPECT_EQ(page.style.flags, YTextStyle::kUnderline | YTextStyle::kItalic);
    // The name has 43 characters, while a LOGFONTW face holds 31 and a terminating null.
    YRichText::ApplyCommandString(richtest::Str("F<A face name far longer than a font can hold>"),
                                  page.dc(), &page.style, &base);
    Text t;
    t.Plain("x");
    EXPECT_GT(page.Width(t), 0) << "a long face is cut, not written past the record";
}

TEST(RichRuns, FormulasAndMarksDrawThroughAGdiPlusBinding) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        Page page(200, 60);
        Text t;
        t.Code("C12").Formula("FRCac", {richtest::Str("1"), richtest::Str("2")});
        t.Run(kCharsetMark, {0x20, 0x24}, 1);
        const int width = page.Width(t);
        YGraphics binding(page.dc());
        page.Draw(t, 10, 40);
        EXPECT_EQ(page.style.metrics.width, width);
        GdipFlush(binding.Native(), Gdiplus::FlushIntentionFlush);
        // The fraction bar is looked for two fifths of the pixel height above the baseline, in
        // whole pixels. A height of 12 gives 24 / 5 = 4, which is row 36.
        const int g = 2 * page.style.pixelHeight / 5;
        EXPECT_GT(page.CountNear({12, 40 - g, 20, 40 - g}, RGB(0, 0, 255)), 5) << "the bar";
        EXPECT_GT(page.CountNear({10, 0, 10 + width - 1, 59}, RGB(0, 0, 255)), 40);
        // Column 10 + width is the first one past the measured text, so ink there would mean that
        // drawing went wider than measuring.
        EXPECT_EQ(page.CountNear({10 + width, 0, 199, 59}, RGB(0, 0, 255)), 0);
    }
    Gdiplus::GdiplusShutdown(token);
}

// Texts once found laid out one way when measured and another when drawn; the
// bytes come in as a loaded document's text does.
TEST(RichRuns, DrawingLaysTheTextOutAsMeasuringDoes) {
    const std::vector<std::vector<std::uint8_t>> texts = {
        // A table construct with font switches.
        {0x1b, 0xfe, 0x0f, 0x54, 0x42, 0x4c, 0x30, 0x90, 0x32, 0x30, 0x32, 0x5b, 0x0e, 0x1b, 0xfd,
         0x0e, 0x28, 0x31},
        // A table whose first cell sets a font height, and text after it.
        {0x1b, 0xfe, 0x20, 0x0f, 'T',  'B',  'L',  '0',  '0',  '1',  '0',  '0',
         '2',  0x0f, 0x1b, 0xff, 0x20, 'H',  '0',  '2',  '0',  0x1b, 0x20, 0xff,
         'W',  0x0e, 0x0f, 'W',  0x0e, 0x0e, 0x1b, 0x20, 0xfe, 'W',  'W',  'W'},
    };
    for (const std::vector<std::uint8_t>& bytes : texts) {
        // The byte count, 18 or 36, names the failing text in the output.
        SCOPED_TRACE(bytes.size());
        Page page(96, 48);
        YStr text;
        text.Assign(static_cast<int>(bytes.size()), bytes.data(), false);
        text.Normalize();
        const YSubStr view = YSubStr::Of(text);
        // Each pass gets a fresh style because the codes in the text change it, and the second
        // pass would otherwise start from the first one's font settings.
        YTextStyle measured(page.dc());
        YRichText::Measure(page.dc(), view, &measured);
        YTextStyle drawn(page.dc());
        YRichText::DrawRuns(page.dc(), 2, 30, view, &drawn, true);
        // The drawing starts at x 2, so widths are compared as differences. Heights are compared
        // after taking off the baseline at y 30.
        EXPECT_EQ(measured.box.right - measured.box.left, drawn.box.right - drawn.box.left);
        EXPECT_EQ(measured.box.top, drawn.box.top - 30);
        EXPECT_EQ(measured.box.bottom, drawn.box.bottom - 30);
    }
}
