/*
 * Takes LOGFONTW records through the text path: RealizeFont finds a face and its metrics,
 * LayoutText measures a string with it, and DrawTextLayout puts the result on a canvas whose
 * pixels the tests read back. Since faces and rasterising vary between systems, many checks
 * compare two results or accept a list of families; exact numbers are kept for metrics and layout
 * arithmetic. Glyph masks are cached across font objects, so the tests share that state within a
 * process.
 */
#include "platform/gdi/font/fontcharset.h"
#include "platform/gdi/font/fontengine.h"
#include "platform/gdi/font/fontmatch.h"
#include "platform/gdi/font/textdraw.h"
#include "text_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace yplat;
using yplat_test::BufferCanvas;

namespace {

// The sign of height matters: negative asks for an em of that size, positive for a whole cell.
// Fields not set here stay zero, which means default weight and width, and no rotation.
LOGFONTW LogFont(std::u16string_view face, LONG height, BYTE charset = ANSI_CHARSET) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // Copies at most LF_FACESIZE - 1 characters, so the zeroed record always keeps its terminator;
    // a longer name is cut.
    for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

bool OneOf(const std::string& family, const std::vector<std::string>& families) {
    for (const auto& f : families)
        if (f == family) return true;
    return false;
}

// Draws text with its baseline start at (x, y) and returns the canvas.
BufferCanvas Render(const LOGFONTW& lf, std::u16string_view text, int x, int y, int w = 400,
                    int h = 200) {
    // Pixels that nothing draws on stay white, which is what the ink checks compare against. The
    // font is realised anew, so two calls share just what the engine caches.
    BufferCanvas canvas(w, h);
    auto font = RealizeFont(lf);
    TextLayout layout = LayoutText(*font, text);
    DrawTextLayout(canvas, *font, layout, {x, y}, TextPaint{});
    return canvas;
}

// The sum of the advances, not the extent of the ink, which may differ from it by a little on
// either side.
int Width(const LOGFONTW& lf, std::u16string_view text) {
    return LayoutText(*RealizeFont(lf), text).width;
}

} // namespace

// One row of the substitution table. Any family in the list passes, because the installed fonts
// decide which of them is found.
struct FaceCase {
    std::u16string face;
    BYTE charset;
    std::vector<std::string> families; // acceptable substitutes
};

class FaceResolution : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceResolution, ResolvesToASubstitute) {
    const FaceCase& c = GetParam();
    auto font = RealizeFont(LogFont(c.face, -16, c.charset));
    EXPECT_TRUE(OneOf(font->ResolvedFamily(), c.families)) << font->ResolvedFamily();
    // The font goes on reporting the name it was asked for, even though another family draws it.
    EXPECT_EQ(font->FaceName(), c.face);
}

// Substitutes for fixed-pitch Japanese faces. The list for proportional ones below begins with a
// different family, so a mix-up of MS Gothic and MS PGothic shows where the IPA fonts are
// installed.
const std::vector<std::string> kJaFixed = {"IPAGothic", "Noto Sans Mono CJK JP",
                                           "Noto Sans CJK JP"};
const std::vector<std::string> kJaProp = {"IPAPGothic", "Noto Sans CJK JP"};
// Korean and Chinese faces may land on whichever CJK family the system has, a Japanese one
// included.
const std::vector<std::string> kCjkAny = {
    "Noto Sans CJK KR", "Noto Serif CJK KR", "Noto Sans CJK TC", "Noto Serif CJK TC",
    "Noto Sans CJK SC", "Noto Serif CJK SC", "IPAGothic",        "IPAPGothic",
    "IPAMincho",        "Noto Sans CJK JP",  "Noto Serif CJK JP"};

// The names written as escapes are Japanese spellings of faces, and must lead to the same families
// as the Latin spellings: the full-width one goes to kJaFixed, just as MS Gothic does.
INSTANTIATE_TEST_SUITE_P(
    WindowsFaces, FaceResolution,
    ::testing::Values(
        FaceCase{u"Arial", ANSI_CHARSET, {"Liberation Sans"}},
        FaceCase{u"Courier New", ANSI_CHARSET, {"Liberation Mono"}},
        FaceCase{u"Times New Roman", ANSI_CHARSET, {"Liberation Serif"}},
        FaceCase{u"Segoe UI", ANSI_CHARSET, {"Liberation Sans", "DejaVu Sans"}},
        FaceCase{u"Tahoma", ANSI_CHARSET, {"Liberation Sans", "DejaVu Sans"}},
        FaceCase{u"Symbol", SYMBOL_CHARSET, {"Liberation Serif", "DejaVu Serif"}},
        FaceCase{u"MS Gothic", SHIFTJIS_CHARSET, kJaFixed},
        FaceCase{u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", SHIFTJIS_CHARSET, kJaFixed},
        FaceCase{u"MS PGothic", SHIFTJIS_CHARSET, kJaProp},
        FaceCase{u"MS UI Gothic", SHIFTJIS_CHARSET, kJaProp},
        FaceCase{u"Meiryo UI", SHIFTJIS_CHARSET, kJaProp},
        FaceCase{u"\u30E1\u30A4\u30EA\u30AA", SHIFTJIS_CHARSET, kJaProp},
        FaceCase{u"MS Mincho", SHIFTJIS_CHARSET, {"IPAMincho", "Noto Serif CJK JP", "IPAGothic"}},
        FaceCase{u"GulimChe", HANGUL_CHARSET, kCjkAny},
        FaceCase{u"BatangChe", HANGUL_CHARSET, kCjkAny},
        FaceCase{u"MingLiu", CHINESEBIG5_CHARSET, kCjkAny},
        FaceCase{u"SimSun", GB2312_CHARSET, kCjkAny}, FaceCase{u"SimHei", GB2312_CHARSET, kCjkAny},
        // A Latin face asked for Japanese bytes takes a Japanese face.
        FaceCase{u"Arial", SHIFTJIS_CHARSET, kJaProp}));

// A request must end in a usable face whatever its name. The list includes names with a trailing
// space and an empty name, and each runs with a definite charset and with the default one.
TEST(FontEngine, EveryFaceOfTheFontSetsFindsAFace) {
    const char16_t* faces[] = {u"Sylfaen",
                               u"Code2000",
                               u"Ezra SIL",
                               u"Traditional Arabic",
                               u"Urdu Nastaliq Unicode",
                               u"Estrangelo Edessa ",
                               u"MV Boli",
                               u"Tibetan Machine Uni",
                               u"Tagalog Stylized",
                               u"Khmer OS",
                               u"JG Aksara Bali",
                               u"Lucida Sans Unicode",
                               u"Arial Unicode MS",
                               u"Palatino Linotype",
                               u"Doulos SIL",
                               u"Levenim MT ",
                               u"David",
                               u"Rod",
                               u"Browallia New",
                               u"Angsana New",
                               u"Mangal",
                               u"Vrinda",
                               u"Raavi",
                               u"Shruti",
                               u"Latha",
                               u"Gautami",
                               u"Tunga",
                               u"Kartika",
                               u"JG LaoTimes",
                               u""};
    for (const char16_t* face : faces) {
        for (BYTE charset : {ANSI_CHARSET, DEFAULT_CHARSET}) {
            auto font = RealizeFont(LogFont(face, -12, charset));
            EXPECT_FALSE(font->ResolvedFamily().empty()) << std::string(face, face + 3);
            EXPECT_GT(font->Metrics().tmHeight, 0);
            EXPECT_GT(Width(LogFont(face, -12, charset), u"Abc"), 0);
        }
    }
}

TEST(FontEngine, FaceNamesNormalize) {
    EXPECT_EQ(NormalizeFaceName("  Times New Roman "), "times new roman");
    // These UTF-8 bytes are a full-width M and S, an ideographic space and two kanji. The first
    // three fold to "ms " in plain ASCII, and the kanji pass unchanged.
    EXPECT_EQ(NormalizeFaceName("\xEF\xBC\xAD\xEF\xBC\xB3\xE3\x80\x80\xE6\x98\x8E\xE6\x9C\x9D"),
              "ms \xE6\x98\x8E\xE6\x9C\x9D");
    EXPECT_TRUE(IsSymbolFaceName("SYMBOL"));
    EXPECT_FALSE(SubstituteFamilies("Courier New").empty());
    // An unknown name gives an empty list, not a default family.
    EXPECT_TRUE(SubstituteFamilies("No Such Face").empty());
}

TEST(FontEngine, NegativeHeightIsTheEmPositiveTheCell) {
    for (LONG h : {8, 12, 16, 23, 40}) {
        const TEXTMETRICW em = RealizeFont(LogFont(u"Arial", -h))->Metrics();
        // Internal leading is the part of the cell beyond the em. With -16 the em is exactly 16
        // and the cell about 18; with +16 the cell is exactly 16 and the em about 14.
        EXPECT_EQ(em.tmHeight - em.tmInternalLeading, h);
        EXPECT_EQ(em.tmAscent + em.tmDescent, em.tmHeight);
        EXPECT_GT(em.tmHeight, h);
        const TEXTMETRICW cell = RealizeFont(LogFont(u"Arial", h))->Metrics();
        EXPECT_EQ(cell.tmHeight, h);
        EXPECT_LT(cell.tmHeight - cell.tmInternalLeading, h);
    }
}

TEST(FontEngine, ArialMetricsFollowTheWindowsTables) {
    // Liberation Sans carries Arial's metrics: winAscent 1854, winDescent 434 of 2048.
    const TEXTMETRICW tm = RealizeFont(LogFont(u"Arial", -2048))->Metrics();
    EXPECT_EQ(tm.tmAscent, 1854);
    EXPECT_EQ(tm.tmDescent, 434);
    // At an em of 2048 pixels one font unit is one pixel, so the table values show unscaled and
    // without rounding: 1854 + 434 - 2048 leaves a leading of 240.
    EXPECT_EQ(tm.tmInternalLeading, 1854 + 434 - 2048);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
}

TEST(FontEngine, ExtentsGrowWithTheText) {
    const LOGFONTW lf = LogFont(u"Segoe UI", -12);
    int previous = 0;
    // Each string begins with the one before it, so each must be strictly wider. Starting from 0
    // also requires the first to have a width.
    for (std::u16string text : {u"W", u"Wi", u"Wid", u"Widt", u"Width of text"}) {
        const int w = Width(lf, text);
        EXPECT_GT(w, previous);
        previous = w;
    }
    EXPECT_EQ(Width(lf, u""), 0);
}

TEST(FontEngine, InkLiesInsideTheMeasuredBox) {
    for (const char16_t* face : {u"Arial", u"Times New Roman", u"Courier New", u"MS Gothic"}) {
        // MS Gothic is the one face in the list that begins with M, so the first letter is enough
        // to choose the charset.
        const LOGFONTW lf = LogFont(face, -20, face[0] == 'M' ? SHIFTJIS_CHARSET : ANSI_CHARSET);
        // Has descenders, a tall bar, a kana and a kanji. In the Latin faces the last two come
        // from fallback fonts, so the box has to hold for borrowed glyphs too.
        const std::u16string text = u"Hgjy|\u3042\u6F22";
        auto font = RealizeFont(lf);
        const int width = LayoutText(*font, text).width;
        BufferCanvas canvas = Render(lf, text, 20, 60);
        const RECT ink = canvas.InkBox();
        // A blank canvas has no box worth comparing, so the test stops here if nothing was drawn.
        ASSERT_LT(ink.left, ink.right);
        // The text starts at x 20 on baseline 60; one pixel of slack on each side allows for
        // antialiased edges.
        EXPECT_GE(ink.left, 20 - 1);
        EXPECT_LE(ink.right, 20 + width + 1);
        // Antialiasing may bleed one row past the cell.
        EXPECT_GE(ink.top, 60 - font->Metrics().tmAscent - 1) << font->ResolvedFamily();
        EXPECT_LE(ink.bottom, 60 + font->Metrics().tmDescent + 1) << font->ResolvedFamily();
        EXPECT_GT(ink.bottom, 60); // descenders below the baseline
    }
}

TEST(FontEngine, BoldIsWiderAndDarker) {
    // Liberation Sans has a bold face; IPA Gothic has none, so its bold is synthetic.
    for (auto [face, charset] :
         {std::pair{u"Arial", ANSI_CHARSET}, {u"MS Gothic", SHIFTJIS_CHARSET}}) {
        LOGFONTW normal = LogFont(face, -16, charset);
        LOGFONTW bold = normal;
        bold.lfWeight = FW_BOLD;
        const std::u16string text = u"Bold text \u3042";
        // Emboldening has to widen the advances as well as the strokes, for the synthetic bold
        // too.
        EXPECT_GT(Width(bold, text), Width(normal, text));
        // Asks for over a tenth more ink: if the normal text has 1000, the bold must have more
        // than 1100.
        EXPECT_GT(Render(bold, text, 10, 40).Ink(), Render(normal, text, 10, 40).Ink() * 11 / 10);
    }
    LOGFONTW ipaBold = LogFont(u"MS Gothic", -16, SHIFTJIS_CHARSET);
    ipaBold.lfWeight = FW_BOLD;
    // Confirms that the two faces above really took the two different routes to bold.
    EXPECT_TRUE(RealizeFont(ipaBold)->SyntheticBold());
    LOGFONTW arialBold = LogFont(u"Arial", -16);
    arialBold.lfWeight = FW_BOLD;
    EXPECT_FALSE(RealizeFont(arialBold)->SyntheticBold());
}

TEST(FontEngine, ItalicSlantsTheInk) {
    // The substitute for this face has no italic of its own, so the slant has to come from the
    // engine.
    LOGFONTW upright = LogFont(u"MS Gothic", -32, SHIFTJIS_CHARSET);
    LOGFONTW italic = upright;
    italic.lfItalic = TRUE;
    EXPECT_TRUE(RealizeFont(italic)->SyntheticItalic());
    // A vertical bar leans right: its top row starts further right than its bottom row.
    BufferCanvas canvas = Render(italic, u"|", 20, 60);
    const RECT box = canvas.InkBox();
    // Gives the leftmost column in a row that isn't white, or -1 for a blank row. The mask leaves
    // the top byte out of the comparison.
    auto firstInk = [&](int y) {
        for (int x = 0; x < canvas.Width(); ++x)
            if ((canvas.At(x, y) & 0xFFFFFF) != 0xFFFFFF) return x;
        return -1;
    };
    // Reads rows just inside the top and bottom edges of the ink.
    EXPECT_GT(firstInk(box.top + 1), firstInk(box.bottom - 2));
    // The slant also spreads the bar over more columns than the upright one takes.
    EXPECT_GT(box.right - box.left, Render(upright, u"|", 20, 60).InkBox().right -
                                        Render(upright, u"|", 20, 60).InkBox().left);
}

TEST(FontEngine, EscapementRotatesTheInk) {
    struct Case {
        LONG escapement;
        int dxSign, dySign; // where the ink lies relative to the origin
    };
    // Angles are in tenths of a degree, counter-clockwise, so 900 runs up the canvas and 2700
    // down. The origin is the middle of the 400 by 200 canvas, which leaves room in each
    // direction.
    for (const Case c : {Case{0, 1, -1}, Case{900, 1, -1}, Case{1800, -1, 1}, Case{2700, -1, 1}}) {
        LOGFONTW lf = LogFont(u"Arial", -20);
        // Both fields are set alike so that the letters turn together with the line.
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        // Ten narrow letters make a run much longer than it is high, so its direction shows in the
        // shape of the ink box.
        BufferCanvas canvas = Render(lf, u"IIIIIIIIII", 200, 100);
        const RECT ink = canvas.InkBox();
        ASSERT_LT(ink.left, ink.right) << c.escapement;
        // The middle of the ink, measured from the point where the text starts.
        const int cx = (ink.left + ink.right) / 2 - 200, cy = (ink.top + ink.bottom) / 2 - 100;
        const bool vertical = c.escapement == 900 || c.escapement == 2700;
        EXPECT_EQ(vertical, ink.bottom - ink.top > ink.right - ink.left) << c.escapement;
        if (vertical) {
            // For upright runs just the direction along the line is checked; the signs in the
            // table serve the horizontal cases.
            EXPECT_EQ(cy < 0, c.escapement == 900) << c.escapement;
        } else {
            EXPECT_EQ(cx > 0, c.dxSign > 0) << c.escapement;
            EXPECT_EQ(cy < 0, c.dySign < 0) << c.escapement;
        }
    }
}

TEST(FontEngine, NegativeWidthSqueezesGlyphs) {
    LOGFONTW tall = LogFont(u"Symbol", -60, SYMBOL_CHARSET);
    LOGFONTW squeezed = tall;
    // Integer division makes this -13. The sign is dropped, which is why the average width below
    // is 13, and the height stays as it was.
    squeezed.lfWidth = -(20 * 2 / 3);
    EXPECT_LT(Width(squeezed, u"(("), Width(tall, u"((") / 2);
    EXPECT_EQ(RealizeFont(squeezed)->Metrics().tmAveCharWidth, 13);
    EXPECT_EQ(RealizeFont(squeezed)->Metrics().tmHeight, RealizeFont(tall)->Metrics().tmHeight);
}

// A symbol character can arrive as a byte, as that byte in the 0xF000 range, or as Unicode
// already. 0xF2 and 0xF0F2 both give the integral sign, while U+2211 comes back unchanged.
TEST(FontEngine, SymbolCodesDrawTheirUnicodeCharacters) {
    EXPECT_EQ(SymbolToUnicode(0xE5), U'\u2211');
    EXPECT_EQ(SymbolToUnicode(0xD5), U'\u220F');
    EXPECT_EQ(SymbolToUnicode(0xF2), U'\u222B');
    EXPECT_EQ(SymbolToUnicode(0xF0F2), U'\u222B');
    EXPECT_EQ(SymbolToUnicode(0x61), U'\u03B1');
    EXPECT_EQ(SymbolToUnicode(0x53), U'\u03A3');
    EXPECT_EQ(SymbolToUnicode(0x28), U'(');
    EXPECT_EQ(SymbolToUnicode(0x2211), U'\u2211');

    auto symbol = RealizeFont(LogFont(u"Symbol", -24, SYMBOL_CHARSET));
    EXPECT_TRUE(symbol->SymbolEncoded());
    EXPECT_EQ(symbol->Metrics().tmCharSet, SYMBOL_CHARSET);
    // Coverage is asked with symbol codes, so the font has to translate them before it looks for a
    // glyph.
    for (char16_t code : {u'\xE5', u'\xD5', u'\xF2', u'a', u'('})
        EXPECT_TRUE(symbol->Covers(code));
    // The sum sign is drawn, not a missing-glyph box: it matches U+2211 of a Unicode face.
    const GlyphMask& sum = symbol->Glyph(0xE5).mask;
    const GlyphMask& direct = symbol->Glyph(0x2211).mask;
    // Two codes for one character must give the same mask. The check after it, against a different
    // symbol, rules out that both are the same placeholder.
    EXPECT_EQ(sum.coverage, direct.coverage);
    EXPECT_NE(sum.coverage, symbol->Glyph(0xE6).mask.coverage);
}

TEST(FontEngine, MissingGlyphsComeFromAFallbackFace) {
    // Liberation Sans has no kana; the text still draws them.
    auto arial = RealizeFont(LogFont(u"Arial", -16));
    // Covers counts the fallback faces, not just the one that the name resolved to.
    EXPECT_TRUE(arial->Covers(U'\u3042'));
    const FontGlyph& kana = arial->Glyph(U'\u3042');
    EXPECT_GT(kana.advance, 8);
    long ink = 0;
    for (auto c : kana.mask.coverage)
        ink += c;
    EXPECT_GT(ink, 0);
}

TEST(FontEngine, KoreanAndChineseDrawWhenAFaceCoversThem) {
    // Coverage depends on the installed fonts and is not required here. Where a font claims a
    // character, though, its glyph must have ink.
    for (auto [face, charset, ch] : {std::tuple{u"GulimChe", HANGUL_CHARSET, U'\uAC00'},
                                     {u"SimSun", GB2312_CHARSET, U'\u4F60'},
                                     {u"MingLiu", CHINESEBIG5_CHARSET, U'\u4E00'}}) {
        auto font = RealizeFont(LogFont(face, -16, charset));
        if (!font->Covers(ch)) continue; // no face on this system has the script
        long ink = 0;
        for (auto c : font->Glyph(ch).mask.coverage)
            ink += c;
        EXPECT_GT(ink, 0);
    }
}

TEST(FontEngine, DrawingTheSameTextAgainRasterisesNothing) {
    LOGFONTW lf = LogFont(u"Courier New", -13);
    lf.lfItalic = TRUE; // a request no other test makes
    const std::u16string text = u"Cache me once, draw me twice";
    Render(lf, text, 5, 30);
    // Taken after the first draw has filled the cache. The count isn't tied to one font, so only
    // its growth from here says anything about this text.
    const auto after = GlyphRasterCount();
    BufferCanvas second = Render(lf, text, 5, 30);
    EXPECT_EQ(GlyphRasterCount(), after);
    EXPECT_EQ(second.Pixels(), Render(lf, text, 5, 30).Pixels());
    // Another font object with the same record shares the cache too.
    auto again = RealizeFont(lf);
    // Measuring alone must not rasterise either, even through a font object that has drawn nothing
    // yet.
    LayoutText(*again, text);
    EXPECT_EQ(GlyphRasterCount(), after);
}

TEST(FontEngine, UnderlineAndStrikeOutDrawAcrossTheText) {
    LOGFONTW plain = LogFont(u"Arial", -20);
    LOGFONTW underlined = plain;
    underlined.lfUnderline = TRUE;
    LOGFONTW struck = plain;
    struck.lfStrikeOut = TRUE;
    const int baseline = 50;
    // Counts the pixels in one row that aren't white.
    auto rowInk = [](const BufferCanvas& c, int y) {
        int n = 0;
        for (int x = 0; x < c.Width(); ++x)
            n += (c.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    // The two spaces leave a gap where only a decoration can put ink, so a line broken between
    // words would be noticed.
    BufferCanvas a = Render(plain, u"a  a", 10, baseline);
    BufferCanvas b = Render(underlined, u"a  a", 10, baseline);
    const int width = Width(plain, u"a  a");
    const FontDecorations& d = RealizeFont(underlined)->Decorations();
    // Offsets run from the baseline with positive values downward: the underline lies below it,
    // and the strike-out further down has a negative offset.
    EXPECT_GT(d.underlineTop, 0);
    // The plain text leaves this row blank, so all the ink counted there in the underlined text
    // belongs to the line.
    EXPECT_EQ(rowInk(a, baseline + d.underlineTop), 0);
    // The line covers exactly the advance width, one pixel for each column, spaces included.
    EXPECT_EQ(rowInk(b, baseline + d.underlineTop), width);
    BufferCanvas s = Render(struck, u"a  a", 10, baseline);
    const FontDecorations& ds = RealizeFont(struck)->Decorations();
    EXPECT_LT(ds.strikeoutTop, 0);
    EXPECT_EQ(rowInk(s, baseline + ds.strikeoutTop), width);
}

TEST(FontEngine, OpaqueBackgroundFillsTheCell) {
    auto font = RealizeFont(LogFont(u"Arial", -16));
    const TextLayout layout = LayoutText(*font, u"ab");
    BufferCanvas canvas(100, 60);
    TextPaint paint;
    paint.opaque = true;
    paint.backgroundColour = RGB(0, 0, 255);
    DrawTextLayout(canvas, *font, layout, {10, 30}, paint);
    const TEXTMETRICW& tm = font->Metrics();
    // The cell runs from x 10 to 10 + width - 1, and from 30 - ascent to 30 + descent - 1. Two
    // opposite corners must be filled, and the pixels just past the right edge and just above the
    // top must stay white.
    EXPECT_EQ(canvas.At(10, 30 - tm.tmAscent), BufferCanvas::Pixel(RGB(0, 0, 255)));
    EXPECT_EQ(canvas.At(10 + layout.width - 1, 30 + tm.tmDescent - 1),
              BufferCanvas::Pixel(RGB(0, 0, 255)));
    EXPECT_EQ(canvas.At(10 + layout.width, 30), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(10, 30 - tm.tmAscent - 1), 0xFFFFFFFFu);
}

TEST(FontEngine, ClippedCanvasKeepsInkInsideItsRectangle) {
    auto font = RealizeFont(LogFont(u"Arial", -30));
    const TextLayout layout = LayoutText(*font, u"MMMM");
    BufferCanvas canvas(200, 80);
    // The text starts at x 10, left of the rectangle, and four wide letters at this size run well
    // past its right edge at 50, so there is ink to cut on both sides.
    ClippedTextCanvas clipped(canvas, {20, 10, 50, 40});
    TextPaint paint;
    // Sends the cell's background through the clip as well as the glyphs.
    paint.opaque = true;
    DrawTextLayout(clipped, *font, layout, {10, 40}, paint);
    const RECT ink = canvas.InkBox();
    EXPECT_GE(ink.left, 20);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 50);
    EXPECT_LE(ink.bottom, 40);
}

TEST(FontEngine, DxOverridesAdvances) {
    auto font = RealizeFont(LogFont(u"Arial", -12));
    const INT dx[] = {10, 20, 30};
    // The given advances replace the font's own. Each offset is the sum of the advances before it
    // and each end includes its own: 10, 20 and 30 give offsets 0, 10, 30 and ends 10, 30, 60.
    const TextLayout layout = LayoutText(*font, u"abc", dx);
    EXPECT_EQ(layout.width, 60);
    EXPECT_EQ(layout.offsets, (std::vector<int>{0, 10, 30}));
    EXPECT_EQ(layout.ends, (std::vector<int>{10, 30, 60}));
}

TEST(FontEngine, SurrogatePairsAreOneGlyph) {
    auto font = RealizeFont(LogFont(u"Arial", -12));
    const TextLayout layout = LayoutText(*font, u"a\U0001F600b");
    // Glyphs are counted by character, but ends by UTF-16 unit. The emoji takes units 1 and 2, and
    // both halves share one end, so no position falls inside it.
    EXPECT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.ends.size(), 4u);
    EXPECT_EQ(layout.ends[1], layout.ends[2]);
}

TEST(FontEngine, NonAntialiasedQualityDrawsOnlyFullPixels) {
    LOGFONTW lf = LogFont(u"Arial", -14);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    auto font = RealizeFont(lf);
    // Without antialiasing a pixel is either empty or full, with no grey between.
    for (auto c : font->Glyph(U'e').mask.coverage)
        EXPECT_TRUE(c == 0 || c == 255);
}

TEST(FontEngine, TextAlignMovesTheOrigin) {
    auto font = RealizeFont(LogFont(u"Arial", -20));
    const TEXTMETRICW& tm = font->Metrics();
    const POINT ref{100, 50};
    using namespace text_align;
    // The result is where the baseline starts, for a text 40 wide placed against the point (100,
    // 50). Right alignment gives 100 - 40 = 60 and centring 100 - 20 = 80.
    auto at = [&](UINT align) { return AlignTextOrigin(*font, 40, align, ref); };
    EXPECT_EQ(at(kBaseline).x, 100);
    EXPECT_EQ(at(kBaseline).y, 50);
    // Zero means top alignment: the cell's top sits at the point, so the baseline lies one ascent
    // lower. Bottom alignment puts it one descent higher.
    EXPECT_EQ(at(0).y, 50 + tm.tmAscent);
    EXPECT_EQ(at(kBottom).y, 50 - tm.tmDescent);
    EXPECT_EQ(at(kRight | kBaseline).x, 60);
    EXPECT_EQ(at(kCenter | kBaseline).x, 80);
}

TEST(FontEngine, AbsurdSizesAreLimited) {
    // Sizes from a caller can be any LONG. The em is held to 2048 pixels, which also bounds the
    // bitmap that a glyph needs.
    LOGFONTW huge = LogFont(u"Arial", -2000000000);
    huge.lfWidth = 2000000000;
    auto font = RealizeFont(huge);
    EXPECT_EQ(font->Metrics().tmHeight - font->Metrics().tmInternalLeading, 2048);
    EXPECT_LE(font->Glyph(U'.').mask.width, 2048);
    // For a positive height the same limit applies to the whole cell.
    EXPECT_EQ(RealizeFont(LogFont(u"Arial", 0x7FFFFFFF))->Metrics().tmHeight, 2048);
    LOGFONTW thin = LogFont(u"Arial", -12);
    // The opposite extreme: even with the narrowest width that can be asked for, the text must
    // keep a width above zero.
    thin.lfWidth = -1;
    // One above the lowest LONG, so negating it still fits the type.
    thin.lfEscapement = -2147483647;
    thin.lfWeight = 0x7FFFFFFF;
    EXPECT_GT(LayoutText(*RealizeFont(thin), u"ok").width, 0);
}
