/*
 * Checks how rich, coded, plain and wide text is placed, shortened and measured. The rich text
 * tests draw on a page in memory, then compare the returned start point, the box left in the
 * page's style and the pixels on the canvas. Expected positions come from measuring the same text
 * first, so they do not depend on fixed glyph widths. The later tests hold the other text
 * functions against direct GDI calls, or against each other, and cover wide text with a GDI+
 * binding on the device context.
 */
#include "richfixture.h"
#include "window/ygraphics.h"
#include "window/ytextout.h"

#include <gtest/gtest.h>

#include <cstring>

using richtest::Page;
using richtest::Show;
using richtest::Text;

namespace {

// Differs from black, so finding it on the page proves that the device context's text colour was
// used.
constexpr COLORREF kTextInk = RGB(0, 0, 200);

// Holds no style codes, so a prefix of any length is itself plain text that can be measured.
Text Long() {
    Text t;
    t.Plain("Cross stitch charts in many colours");
    return t;
}

// Measures on a fresh style, so the test's own style stays untouched.
YRichMetrics Metrics(Page& page, const Text& t, YRect* box) {
    YTextStyle probe(page.dc());
    YRichText::Measure(page.dc(), t.View(), &probe);
    *box = probe.box;
    return probe.metrics;
}

} // namespace

TEST(DrawInRect, AlignsInTheRectangle) {
    Text t;
    t.Plain("Aida");
    Page probe(10, 10);
    YRect box;
    const YRichMetrics m = Metrics(probe, t, &box);
    const int w = box.right - box.left + 1;
    // The box is measured with the baseline at row 0 and both edges counted. A top of -12 means an
    // ascent of 12, and a bottom of 3 means a descent of 4.
    const int ascent = -box.top;
    const int descent = box.bottom + 1;
    const YRect rect{20, 10, 139, 59}; // 120 by 50
    // The low digit of the flags places the text across (0 centre, 1 left, 2 right) and the next
    // digit places it down (0 centre, 1 top, 2 bottom, 3 baseline on the top edge). 0x05 acts like
    // 0x01. With w 30, ascent 12 and no external leading, 0x00 gives x = 20 + 45 = 65 and baseline
    // 10 + 19 + 12 = 41.
    const struct {
        int flags;
        int x;
        int baseline;
    } cases[] = {
        {0x00, 20 + (120 - w) / 2, 10 + (50 - ascent) / 2 + ascent - m.externalLeading},
        {0x01, 20, 10 + (50 - ascent) / 2 + ascent - m.externalLeading},
        {0x12, 20 + 120 - w, 10 + ascent},
        {0x21, 20, 10 + 50 - descent},
        {0x05, 20, 10 + (50 - ascent) / 2 + ascent - m.externalLeading},
        {0x30, 20 + (120 - w) / 2, 10},
    };
    for (const auto& c : cases) {
        Page page(200, 80);
        const YPoint at =
            YRichText::DrawInRect(page.dc(), &page.style, c.flags, rect, t.View(), 0, 0);
        // Show turns both points into text, so a failure prints the coordinates.
        EXPECT_EQ(Show(at), Show(YPoint{c.x, c.baseline})) << std::hex << c.flags;
        EXPECT_EQ(Show(page.style.origin), Show(at));
    }
    Page page(200, 80);
    YRichText::DrawInRect(page.dc(), &page.style, 0x12, rect, t.View(), 0, 0);
    EXPECT_EQ(page.style.box.right, 139) << "flush with the right edge";
    EXPECT_EQ(page.style.box.top, 10) << "top at the rectangle's top";
    Page bottom(200, 80);
    YRichText::DrawInRect(bottom.dc(), &bottom.style, 0x21, rect, t.View(), 3, -2);
    EXPECT_EQ(bottom.style.box.left, 23) << "moved by dx";
    EXPECT_EQ(bottom.style.box.bottom, 59 - 2) << "descent ends at the bottom, moved by dy";
}

TEST(DrawInRect, ShortensWithThreeDots) {
    Page page(400, 40);
    const Text t = Long();
    const int w = page.Width(t);
    // Makes sure that half the width still has room for some characters and the dots.
    ASSERT_GT(w, 150);
    const int room = w / 2;
    const YRect rect{10, 0, 10 + room - 1, 39};
    SetTextColor(page.dc()->Handle(), kTextInk);
    page.style.Reset();
    const YPoint at = YRichText::DrawInRect(page.dc(), &page.style, 0x01, rect, t.View(), 0, 0);
    EXPECT_EQ(at.x, 10);
    const int drawn = page.style.box.right - page.style.box.left + 1;
    // Shortened text must stay below the room less 6 pixels: with a room of 100 it may be at most
    // 93 wide.
    EXPECT_LT(drawn, room - 6);
    // The longest such prefix: one character more would not fit.
    YStr longer(t.s.Left(t.s.Count()));
    // DrawInRect does not tell how many characters it kept, so the count is found by measuring
    // longer and longer prefixes until one is as wide as what was drawn.
    int n = 1;
    for (; n < t.s.Count(); ++n) {
        YTextStyle probe(page.dc());
        YRichText::Measure(page.dc(), longer.Left(n), &probe);
        if (probe.box.right - probe.box.left + 1 == drawn) break;
    }
    YTextStyle next(page.dc());
    YRichText::Measure(page.dc(), longer.Left(n + 1), &next);
    EXPECT_GE(next.box.right - next.box.left + 1, room - 6);
    // Three dots of size s = 1 after the text, s apart from it.
    const int s = page.style.pixelHeight / 10;
    // Dots start every 2s + 1 pixels. With s = 1, a start of 10 and a drawn width of 90, their
    // left edges are 101, 104 and 107, and nothing may be drawn from 110 on.
    const int dots = at.x + drawn + s;
    for (int k = 0; k < 3; ++k) {
        const int left = dots + k * (2 * s + 1);
        EXPECT_GT(page.CountNear({left, at.y - s, left + s, at.y}, kTextInk), 0) << k;
    }
    EXPECT_EQ(page.Count({dots + 3 * (2 * s + 1), 0, 399, 39}, 0, true), 0);
    Page whole(400, 40);
    // Flag 0x8000 turns shortening off, so the text keeps its full width although the rectangle
    // holds only half of it.
    YRichText::DrawInRect(whole.dc(), &whole.style, 0x8001, rect, t.View(), 0, 0);
    EXPECT_EQ(whole.style.box.right - whole.style.box.left + 1, w) << "drawn whole";
    EXPECT_GT(whole.Ink({0, 0, 399, 39}).right, rect.right) << "overhanging";
}

TEST(DrawInRect, ALoneWideCharacterIsDrawnWithoutDots) {
    Page page(100, 40);
    Text t;
    t.Plain("WW");
    // Six columns are narrower than one W. Shortening still keeps the first character, and then
    // leaves the dots out.
    const YRect rect{0, 0, 5, 39};
    const YPoint at = YRichText::DrawInRect(page.dc(), &page.style, 0x01, rect, t.View(), 0, 0);
    Text w;
    w.Plain("W");
    YRect box;
    Metrics(page, w, &box);
    EXPECT_EQ(page.style.box.right - page.style.box.left + 1, box.right - box.left + 1);
    // The area starts one column beyond the text, where the first dot would begin with s = 1.
    EXPECT_EQ(page.Count({at.x + box.right - box.left + 2, 0, 99, 39}, 0, true), 0) << "no dots";
}

TEST(DrawInRect, KeepsLeadingStyleCodesWhenShortening) {
    Page page(400, 40);
    Text t;
    t.Code("C09").Plain("Cross stitch charts in many colours");
    const YRect rect{0, 0, 79, 39};
    YRichText::DrawInRect(page.dc(), &page.style, 0x01, rect, t.View(), 0, 0);
    EXPECT_GT(page.CountNear({0, 0, 79, 39}, RGB(255, 0, 0)), 20);
    // Red blended with white keeps its red channel at 255, so a lower value would mean another
    // colour, such as black. This covers the dots as well: they must take the colour set by the
    // leading code.
    EXPECT_EQ(page.CountIf({0, 0, 399, 39}, [](COLORREF c) { return GetRValue(c) < 250; }), 0);
}

// Whole inside the columns, as DrawInRect would draw it: not shortened, and
// not pushed past an edge by dx.
TEST(DrawInRect, FitsWhenTheWholeTextLiesInsideTheColumns) {
    Page page(400, 40);
    Text t;
    t.Plain("Aida");
    const int w = page.Width(t);
    page.style.Reset();
    // Left-aligned text moved by 24 needs w + 24 columns, so w + 23 is one short. At the right
    // edge a dx of 3 pushes the text out despite 4 spare columns, and on the left a dx of -1 does
    // the same. Flag 0x8000 lets text overhang when drawn, but overhanging text still does not
    // count as fitting.
    const struct {
        int room, flags, dx;
        bool fits;
    } cases[] = {
        {w, 0x01, 0, true},        {w - 1, 0x01, 0, false},  {w + 24, 0x01, 24, true},
        {w + 23, 0x01, 24, false}, {w + 10, 0x00, 0, true},  {w, 0x02, 0, true},
        {w + 4, 0x02, 3, false},   {w + 4, 0x01, -1, false}, {w, 0x8001, 0, true},
        {w - 1, 0x8001, 0, false},
    };
    for (const auto& c : cases) {
        const YRect rect{10, 0, 10 + c.room - 1, 39};
        EXPECT_EQ(YRichText::FitsInRect(page.dc(), page.style, c.flags, rect, t.View(), c.dx),
                  c.fits)
            << "room " << c.room - w << " flags " << std::hex << c.flags << " dx " << c.dx;
    }
    EXPECT_TRUE(YRichText::FitsInRect(page.dc(), page.style, 0, {0, 0, 0, 9}, Text().View(), 0))
        << "an empty view";
}

TEST(DrawInRect, AnEmptyViewDrawsNothing) {
    Page page(40, 40);
    const YPoint at =
        YRichText::DrawInRect(page.dc(), &page.style, 0, {5, 5, 30, 30}, YSubStr(), 0, 0);
    // The answer is the zero point, not a position in the rectangle, which starts at 5,5.
    EXPECT_EQ(Show(at), "0,0");
    EXPECT_EQ(page.Count({0, 0, 39, 39}, 0, true), 0);
}

TEST(CodedText, StretchesFollowEachOtherWithoutTheMarkers) {
    Page coded(200, 30), plain(200, 30);
    Text t;
    // C and D form a run of their own, so the view holds three stretches. Each must start where
    // the one before ended, or the result would differ from ABCDE drawn in one call.
    t.Plain("AB").Run(0x36, {'C', 'D'}, 2).Plain("E");
    YFont font(richtest::Str("Arial"), 16);
    coded.dc()->Select(font);
    plain.dc()->Select(font);
    const int width = YDC_TextOutCoded(coded.dc(), 5, 20, t.View());
    TextOutA(plain.dc()->Handle(), 5, 20, "ABCDE", 5);
    SIZE whole{};
    GetTextExtentPointA(plain.dc()->Handle(), "ABCDE", 5, &whole);
    EXPECT_EQ(width, whole.cx);
    // Compares all 6000 pixels, and the assertion ends the test at the first difference instead of
    // reporting each one.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(coded.canvas.At(x, y), plain.canvas.At(x, y)) << x << "," << y;
    const SIZE m = YDC_MeasureCoded(coded.dc(), t.View());
    EXPECT_EQ(m.cx, whole.cx);
    EXPECT_EQ(m.cy, whole.cy);
}

TEST(PlainText, CountedTextAndMetrics) {
    Page page(200, 30);
    YFont font(richtest::Str("Arial"), 16);
    page.dc()->Select(font);
    // With false the call only returns the width. The wide version below draws the same three
    // characters and must return that same width.
    const int a = YDC_TextOutMeasureA(page.dc(), 3, "abc", false, 0, 0);
    EXPECT_GT(a, 10);
    EXPECT_EQ(page.Count({0, 0, 199, 29}, 0, true), 0) << "measured only";
    EXPECT_EQ(YDC_TextOutMeasureW(page.dc(), 3, u"abc", true, 2, 20), a);
    EXPECT_GT(page.Count({0, 0, 199, 29}, 0, true), 0);
    YTextMetrics tm;
    ASSERT_TRUE(tm.Read(page.dc()));
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    // The font size of 16 is the character height, which leaves out the internal leading, so the
    // leading is taken off the cell height first.
    EXPECT_EQ(tm.height - tm.internalLeading, 16);
    YTextMetrics none;
    EXPECT_FALSE(none.Read(nullptr));
}

TEST(PlainText, WideTextUnderGdiPlusUsesTheSelectedFontWhenTheBindingHasNone) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        // This block destroys the page and the binding before GdiplusShutdown, because GDI+
        // objects must not outlive the library.
        Page page(200, 40);
        YMem text;
        // The size is in bytes: three UTF-16 units make 6.
        text.Assign(6, u"abc", false);
        YFont font(richtest::Str("Arial"), 16);
        page.dc()->Select(font);
        const SIZE gdi = YDC_MeasureWide(text, page.dc());
        EXPECT_GT(gdi.cx, 10);
        SetTextColor(page.dc()->Handle(), kTextInk);
        YGraphics binding(page.dc());
        // Selected again now that the binding exists. The binding still has no font of its own, so
        // measuring and drawing have to take the one from the device context.
        page.dc()->Select(font);
        ASSERT_EQ(binding.Font(), nullptr);
        const SIZE plus = YDC_MeasureWide(text, page.dc());
        EXPECT_GT(plus.cx, 10);
        EXPECT_GT(plus.cy, 10);
        YDC_TextOutWide(text, page.dc(), 4, 4);
        // GDI+ may hold drawing back, so it is flushed before the canvas is read.
        GdipFlush(binding.Native(), Gdiplus::FlushIntentionFlush);
        EXPECT_GT(page.CountNear({0, 0, 199, 39}, kTextInk), 10) << "in the text colour";
        EXPECT_EQ(binding.Font(), nullptr) << "the binding is left as it was";
        EXPECT_EQ(binding.Brush(), nullptr);
    }
    Gdiplus::GdiplusShutdown(token);
}
