// Draws a page of rich text (styles, colours, scripts, control codes, formulas,
// English and Japanese, placement in boxes, rotation) into one PNG under the
// test output folder for a person to look at.
#include "pngfile.h"
#include "richfixture.h"
#include "window/ydraw.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using richtest::Page;
using richtest::Str;
using richtest::Text;

namespace {

// The line positions in the test body and the origins in Rotated are fixed numbers chosen to fit
// this size, so a smaller page would cut content off.
constexpr int kWidth = 720;
constexpr int kHeight = 560;

// Turns built text, with its codes and formulas, into a string that can be a formula's argument.
// Nested needs this to put a fraction inside another formula; plain arguments use Str.
YStr Rich(const Text& t) {
    YStr s;
    s.AssignRef(t.s.GetRef());
    return s;
}

// Codes ending in + and - switch a style on and off, while C picks a colour by number or by hex
// value until C00. The Courier and etched stretches end with the code 0 instead.
Text Styles() {
    Text t;
    t.Plain("Plain, ").Code("b+").Plain("bold").Code("b-").Plain(", ").Code("i+");
    t.Plain("italic").Code("i-").Plain(", ").Code("u+").Plain("underlined").Code("u-");
    t.Plain(", ").Code("C09").Plain("red ").Code("C12").Plain("blue ").Code("C#008040");
    t.Plain("green").Code("C00").Plain(", ").Code("FCb+").Plain("Courier").Code("0");
    t.Plain(", ").Code("e+").Plain("etched").Code("0");
    return t;
}

// The characters are written as escapes, which keeps the source plain ASCII. No charset is passed
// to Wide here, unlike in Japanese, where each stretch names one.
Text Scripts() {
    Text t;
    t.Code("C04").Wide(u"Greek \u03B1\u03B2\u03B3\u0394\u03A9, Cyrillic \u0416\u0438\u0432, ");
    t.Wide(u"Latin \u0141\u00F3d\u017A").Code("C00");
    return t;
}

// Mixes a bold stretch, a fraction and a smaller Latin stretch into one Japanese line, so that
// changes of charset, style and height meet. H000 ends what H010 began.
Text Japanese() {
    Text t;
    t.Wide(u"\u30AF\u30ED\u30B9\u30B9\u30C6\u30C3\u30C1\u56F3\u6848 ", kCharsetSJIS);
    t.Code("b+").Wide(u"\u523A\u7E4D", kCharsetSJIS).Code("b-");
    t.Wide(u"\u306E\u8272\u6570: ", kCharsetSJIS);
    t.Formula("FRCac", {Str("227"), Str("2000")});
    t.Wide(u" \u30CF\u30FC\u30D5", kCharsetSJIS).Code("H010").Plain("(small)").Code("H000");
    return t;
}

// ROT is drawn with one argument and then with two, and the SIG forms with one or two, to show the
// layout with and without the additional part.
Text Formulas() {
    Text t;
    t.Plain("x").Formula("SUP", {Str("2")}).Plain(" + a").Formula("SUB", {Str("ij")});
    t.Plain(" = ").Formula("FRCac", {Str("1"), Str("x+1")}).Plain(" , ");
    t.Formula("ROT", {Str("b*b-4ac")}).Plain(" , ").Formula("ROT", {Str("8"), Str("3")});
    t.Plain(" , ").Formula("SIGS", {Str("i=1"), Str("n")}).Plain("i , ");
    t.Formula("SIGP", {Str("k")}).Plain("k , ").Formula("SIGL", {Str("x>0")}).Plain("f");
    return t;
}

// The two numbers in a TBL code multiply to the count of arguments: 002002 takes 4 and 002003
// takes 6. The characters after them are the brackets to draw.
Text MoreFormulas() {
    Text t;
    t.Formula("CHRI", {}).Plain("f(x)dx , ").Formula("BRC()", {Str("a+b")});
    t.Formula("SUP", {Str("n")}).Plain(" , ").Formula("FRCa", {Str("n"), Str("k")});
    t.Plain(" , ").Formula("TBL002002()", {Str("1"), Str("0"), Str("0"), Str("1")});
    t.Plain(" , ").Formula("TBL002003[]",
                           {Str("a"), Str("bb"), Str("c"), Str("1"), Str("22"), Str("333")});
    t.Plain(" , ").Formula("VEC-_", {Str("x")}).Formula("VEC=_", {Str("y")});
    t.Formula("VECar", {Str("AB")}).Formula("VEC._", {Str("v")});
    t.Plain(" , x").Formula("SSS", {Str("2"), Str("k")});
    return t;
}

// The same inner text, 1+ and a fraction, goes into brackets, a superscript and a ROT, so the
// three can be compared for size and position.
Text Nested() {
    Text inner;
    inner.Plain("1+").Formula("FRCac", {Str("1"), Str("x")});
    Text t;
    t.Plain("Nested: ").Formula("BRC[]", {Rich(inner)});
    t.Formula("SUP", {Rich(inner)}).Plain(" = ");
    t.Formula("ROT", {Rich(inner)});
    return t;
}

Text Controls() {
    Text t;
    t.Plain("Tab").Control(9).Plain("LF").Control(10).Plain("CR").Control(13).Plain("BEL");
    t.Control(7).Plain("ESC").Control(0x1B).Plain(" end");
    return t;
}

Text Marks() {
    Text t;
    t.Plain("Marks ");
    std::vector<std::uint8_t> glyphs;
    // Builds two bytes for each glyph, 0x20 and then the code. From 0x21 to 0x7B in steps of 3
    // gives 31 glyphs in 62 bytes.
    for (int code = 0x21; code <= 0x7B; code += 3)
        glyphs.insert(glyphs.end(), {0x20, static_cast<std::uint8_t>(code)});
    // The last argument counts characters, not bytes, hence the division: 62 bytes are 31
    // characters.
    t.Code("C04").Run(kCharsetMark, glyphs, static_cast<int>(glyphs.size() / 2)).Code("C00");
    return t;
}

// Draws a label at the left and the sample beside it at the same y. Drawing changes the style it
// is given, so the style is reset before each of the two; otherwise codes from one would carry
// over into the next.
void Line(Page& page, const char* label, const Text& t, int y) {
    Text l;
    l.Code("C07").Plain(label).Code("C00");
    page.style.Reset();
    YRichText::DrawRuns(page.dc(), 8, y, l.View(), &page.style, true);
    page.style.Reset();
    page.style.SetPointSize(12);
    YRichText::DrawRuns(page.dc(), 110, y, t.View(), &page.style, true);
}

void Boxes(Page& page, int top) {
    const int flags[] = {0x00, 0x01, 0x02, 0x11, 0x22, 0x8001};
    Text t;
    t.Plain("Cross ").Code("C09").Plain("stitch").Code("C00").Plain(" chart");
    // Boxes start 118 apart and are 110 wide with both edges counted, which leaves a gap of 8. The
    // sixth is only 60 wide and has flag 0x8000 set, so its text runs over the edge instead of
    // being shortened.
    for (int i = 0; i < 6; ++i) {
        const int left = 8 + i * 118;
        const YRect rect{left, top, left + (i == 5 ? 59 : 109), top + 39};
        YPen frame(1, RGB(160, 160, 160));
        page.dc()->Select(frame);
        YDC_DrawFrame(page.dc(), rect);
        page.style.Reset();
        YRichText::DrawInRect(page.dc(), &page.style, flags[i], rect, t.View(), 0, 0);
    }
    Text shortened;
    shortened.Plain("A caption that does not fit in its box at all");
    const YRect rect{8, top + 50, 207, top + 79};
    YPen frame(1, RGB(160, 160, 160));
    page.dc()->Select(frame);
    YDC_DrawFrame(page.dc(), rect);
    page.style.Reset();
    // Without 0x8000 the caption is cut to the box and ends in three dots. The dx of 4 keeps it
    // off the frame.
    YRichText::DrawInRect(page.dc(), &page.style, 0x01, rect, shortened.View(), 4, 0);
}

// Rotation is in tenths of a degree, so 900 is a quarter turn. The origins lie near the bottom
// edge because the text runs upwards from them. The style belongs to the page, so the rotation is
// set back to 0 at the end.
void Rotated(Page& page) {
    Text t;
    t.Code("C05b+").Plain("Rotated 90").Code("0");
    page.style.Reset();
    page.style.rotation = 900;
    YRichText::DrawRuns(page.dc(), 690, 540, t.View(), &page.style, true);
    page.style.rotation = 450;
    YRichText::DrawRuns(page.dc(), 560, 540, t.View(), &page.style, true);
    page.style.rotation = 0;
}

} // namespace

TEST(RichTextGallery, WritesAPageOfRichText) {
    Page page(kWidth, kHeight);
    Line(page, "Styles", Styles(), 30);
    Line(page, "Scripts", Scripts(), 70);
    Line(page, "Japanese", Japanese(), 120);
    Line(page, "Formulas", Formulas(), 190);
    Line(page, "More", MoreFormulas(), 270);
    Line(page, "Nested", Nested(), 334);
    Line(page, "Marks", Marks(), 372);
    Line(page, "Controls", Controls(), 404);
    Boxes(page, 426);
    Rotated(page);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // A COLORREF holds red in its lowest byte, so the channels are taken out one by one to
            // give the red, green, blue order the PNG writer is handed.
            const COLORREF c = page.canvas.At(x, y);
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(GetRValue(c)),
                                   static_cast<std::uint8_t>(GetGValue(c)),
                                   static_cast<std::uint8_t>(GetBValue(c))});
        }
    const std::string path = ytest::OutDir().string() + "/richtext_gallery.png";
    EXPECT_TRUE(pngfile::Write(path, kWidth, kHeight, rgb)) << path;
    // A floor and not an exact count: small changes in glyph shapes pass, but a nearly empty page
    // fails.
    EXPECT_GT(page.Count({0, 0, kWidth - 1, kHeight - 1}, 0, true), 5000);
    // The first box: its frame, white inside, "Cross " in black and "stitch" in red after it.
    ytest::ExpectPixels([&](int x, int y) { return page.canvas.At(x, y); },
                        {{8, 426, RGB(160, 160, 160)},
                         {117, 465, RGB(160, 160, 160)},
                         {10, 428, RGB(255, 255, 255)},
                         {700, 5, RGB(255, 255, 255)}});
    // Black, white and grey have equal channels and never pass this, while the paler edge pixels
    // of red text can.
    const auto reddish = [](COLORREF c) { return GetRValue(c) > GetGValue(c) + 80; };
    EXPECT_GT(page.CountNear({12, 436, 48, 456}, RGB(0, 0, 0)), 20);
    // No red under the first word and plenty after it shows that the colour code takes effect
    // exactly where it stands in the text.
    EXPECT_EQ(page.CountIf({12, 436, 48, 456}, reddish), 0);
    EXPECT_GT(page.CountIf({50, 436, 82, 456}, reddish), 20);
}
