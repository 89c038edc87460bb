/*
 * Checks GDI text output by drawing into an in-memory 32-bit bitmap and comparing the resulting
 * pixels with the metrics, extents and positions that the API reports. A test typically makes a
 * white TextDC, puts a font into it through Selected, draws, and then reads back the ink box,
 * single pixels or colour counts. Selected must be declared after its TextDC, so that it is
 * destroyed first and can still restore the previous font in a live DC. Tests of equivalent calls
 * draw the same text on separate canvases and compare all their pixels. Font records, stock fonts,
 * invalid arguments, the glyph cache and the locale's code page are covered as well.
 */
#include "platform/gdi/font/fontengine.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A memory DC over a white top-down 32-bit DIB section.
class TextDC {
public:
    // The negative height makes row 0 the top row, and 32-bit rows need no padding, so pixel (x,
    // y) is simply element y * width + x. The section starts out black, which is why the
    // constructor ends with Clear.
    TextDC(int width, int height) : width_(width), height_(height) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        previous_ = SelectObject(dc, bitmap_);
        Clear();
    }
    // The section is deselected before it is deleted, because a bitmap still selected into a DC
    // cannot be deleted. bits_ points into it and ends with it.
    ~TextDC() {
        SelectObject(dc, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc);
    }
    // A copy would own the same DC and bitmap, and both destructors would delete them.
    TextDC(const TextDC&) = delete;
    TextDC& operator=(const TextDC&) = delete;

    // Writes the pixels directly, so clipping does not limit it, and the DC keeps its font,
    // colours, modes and clip region for the next drawing.
    void Clear() {
        for (int i = 0; i < width_ * height_; ++i)
            bits_[i] = 0xFFFFFF;
    }
    // The top byte of a 32-bit BI_RGB pixel carries no colour and is masked off before comparing.
    // The result is 0xRRGGBB, the reverse of COLORREF's byte order. Coordinates are not checked
    // and must lie on the bitmap.
    std::uint32_t At(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> out(bits_, bits_ + width_ * height_);
        for (auto& p : out)
            p &= 0xFFFFFF;
        return out;
    }
    // Box of the pixels that are not white; empty (left >= right) when there are none.
    RECT Ink() const {
        // The box starts inside out, so the first inked pixel sets all four sides. Right and
        // bottom are exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}.
        RECT box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != 0xFFFFFF) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Only exact matches count, so pixels blended at the edges of glyphs are left out.
    int Count(std::uint32_t rgb) const {
        int n = 0;
        for (int i = 0; i < width_ * height_; ++i)
            n += (bits_[i] & 0xFFFFFF) == rgb;
        return n;
    }

    HDC dc = nullptr;

private:
    int width_;
    int height_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// A font selected into a DC for the test's lifetime.
class Selected {
public:
    // Takes ownership of the font, which the destructor deletes after putting the old one back.
    // Stock fonts should therefore not be passed here.
    Selected(HDC dc, HFONT font) : dc_(dc), font_(font), previous_(SelectObject(dc, font)) {}
    ~Selected() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

// A negative height asks for the size of the em, a positive one for the whole cell. The default
// weight of 0 leaves the choice to the font mapper.
HFONT Font(const char16_t* face, LONG height, BYTE charset = ANSI_CHARSET, LONG weight = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // At most 31 units are copied. The record was zeroed, so the name always ends in a terminator.
    for (int i = 0; face[i] && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

// The length is passed explicitly, so the text needs no terminator. A failed call marks the test
// as failed but lets it continue with whatever size holds.
SIZE Extent(HDC dc, std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
}

const std::uint32_t kWhitePixel = 0xFFFFFF;

} // namespace

TEST(GdiText, FontObjectsKeepTheirRecord) {
    LOGFONTW lf{};
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    lf.lfEscapement = 900;
    for (WCHAR& c : lf.lfFaceName)
        c = u'A'; // no terminator: the object keeps 31 units
    HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    LOGFONTW back{};
    EXPECT_EQ(GetObjectW(font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(back.lfHeight, -14);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfEscapement, 900);
    EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 1], 0);
    EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 2], u'A');
    EXPECT_TRUE(DeleteObject(font));
    // A null record yields no font rather than a default one.
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);

    HFONT made = CreateFontW(-20, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_TT_PRECIS, 0, 0, 0, u"MS Gothic");
    EXPECT_EQ(GetObjectW(made, sizeof(back), &back), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"MS Gothic");
    DeleteObject(made);
}

TEST(GdiText, StockFontsAreRealFonts) {
    TextDC canvas(50, 50);
    WCHAR face[LF_FACESIZE];
    // The returned count includes the terminator: six letters and one more make 7. No font was
    // selected, so this is the one a new DC starts with.
    EXPECT_EQ(GetTextFaceW(canvas.dc, LF_FACESIZE, face), 7);
    EXPECT_EQ(std::u16string(face), u"System");
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    for (int index : {DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
                      SYSTEM_FIXED_FONT, DEVICE_DEFAULT_FONT}) {
        // Plain SelectObject is used instead of Selected, whose destructor would hand the stock
        // font to DeleteObject.
        HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(index));
        EXPECT_TRUE(GetTextMetricsW(canvas.dc, &tm));
        EXPECT_GT(tm.tmHeight, 8) << index;
        EXPECT_GT(Extent(canvas.dc, u"Stock").cx, 10) << index;
        SelectObject(canvas.dc, old);
    }
}

TEST(GdiText, ShiftJisBytesDrawTheJapaneseGlyphs) {
    // Each Japanese character takes two bytes and the space one, so 11 bytes stand for 6 wide
    // characters. The last trail byte, 0x41, is also the code of Latin A, so decoding byte by byte
    // would draw a stray letter.
    const char bytes[] = "\x93\xFA\x96\x7B\x8C\xEA \x82\xA0\x83\x41"; // 日本語 あア
    const std::u16string wide = u"\u65E5\u672C\u8A9E \u3042\u30A2";
    TextDC a(200, 40), w(200, 40);
    Selected fa(a.dc, Font(u"MS Gothic", -16, SHIFTJIS_CHARSET));
    Selected fw(w.dc, Font(u"MS Gothic", -16, SHIFTJIS_CHARSET));
    ASSERT_TRUE(TextOutA(a.dc, 5, 5, bytes, static_cast<int>(std::strlen(bytes))));
    ASSERT_TRUE(TextOutW(w.dc, 5, 5, wide.data(), static_cast<int>(wide.size())));
    // Two blank canvases would also be equal, so this first makes sure that something was drawn.
    EXPECT_LT(a.Ink().left, a.Ink().right);
    EXPECT_EQ(a.Pixels(), w.Pixels());
    SIZE sa{}, sw = Extent(w.dc, wide);
    EXPECT_TRUE(GetTextExtentPointA(a.dc, bytes, static_cast<int>(std::strlen(bytes)), &sa));
    EXPECT_EQ(sa.cx, sw.cx);
    EXPECT_EQ(sa.cy, sw.cy);
    EXPECT_EQ(GetTextCharset(a.dc), SHIFTJIS_CHARSET);
}

TEST(GdiText, InkLiesInsideTheExtentAtTheTopLeftReference) {
    TextDC canvas(300, 60);
    Selected font(canvas.dc, Font(u"Arial", -18));
    SetTextAlign(canvas.dc, TA_LEFT | TA_TOP);
    // In opaque mode the background could count as ink; transparent mode leaves only the glyphs to
    // measure.
    SetBkMode(canvas.dc, TRANSPARENT);
    const std::u16string text = u"Quick jog, Ty!";
    ASSERT_TRUE(TextOutW(canvas.dc, 10, 10, text.data(), static_cast<int>(text.size())));
    const SIZE size = Extent(canvas.dc, text);
    const RECT ink = canvas.Ink();
    // The one-pixel margins at the sides allow for strokes or smoothing that reach slightly past
    // the advance cell.
    EXPECT_GE(ink.left, 10 - 1);
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + size.cy + 1);
    // The upper bounds alone would accept a single glyph, so the ink must also span at least about
    // 80% of the measured width.
    EXPECT_GT(ink.right - ink.left, size.cx * 8 / 10);
}

TEST(GdiText, AlignmentPlacesTheReferencePoint) {
    const std::u16string text = u"Alien";
    // Each alignment gets a fresh canvas and the same reference point, (150, 60), so differences
    // between the ink boxes come from the alignment alone.
    auto inkFor = [&](UINT align) {
        TextDC canvas(300, 120);
        Selected font(canvas.dc, Font(u"Arial", -20));
        SetBkMode(canvas.dc, TRANSPARENT);
        SetTextAlign(canvas.dc, align);
        TextOutW(canvas.dc, 150, 60, text.data(), static_cast<int>(text.size()));
        return canvas.Ink();
    };
    TextDC probe(10, 10);
    Selected font(probe.dc, Font(u"Arial", -20));
    TEXTMETRICW tm{};
    GetTextMetricsW(probe.dc, &tm);
    const LONG width = Extent(probe.dc, text).cx;

    const RECT top = inkFor(TA_TOP | TA_LEFT);
    const RECT baseline = inkFor(TA_BASELINE | TA_LEFT);
    const RECT bottom = inkFor(TA_BOTTOM | TA_LEFT);
    // With TA_TOP the baseline lies tmAscent below y = 60, with TA_BASELINE on it, and with
    // TA_BOTTOM tmDescent above it. The same glyphs are drawn each time, so their ink tops differ
    // by exactly these amounts.
    EXPECT_EQ(top.top - baseline.top, tm.tmAscent);
    EXPECT_EQ(baseline.top - bottom.top, tm.tmDescent);
    EXPECT_LE(baseline.bottom, 60 + 1); // no descenders in the text
    const RECT right = inkFor(TA_BASELINE | TA_RIGHT);
    const RECT centre = inkFor(TA_BASELINE | TA_CENTER);
    // Right alignment moves the text left by its whole width and centring by half, rounded down: a
    // width of 45 would give 22.
    EXPECT_EQ(baseline.left - right.left, width);
    EXPECT_EQ(baseline.left - centre.left, width / 2);
}

TEST(GdiText, UpdateCpDrawsAtAndAdvancesTheCurrentPosition) {
    TextDC canvas(300, 60);
    Selected font(canvas.dc, Font(u"Arial", -16));
    SetTextAlign(canvas.dc, TA_UPDATECP | TA_BASELINE);
    MoveToEx(canvas.dc, 20, 40, nullptr);
    const std::u16string text = u"abc";
    TextOutW(canvas.dc, 200, 10, text.data(), 3); // x and y are ignored
    POINT pos{};
    GetCurrentPositionEx(canvas.dc, &pos);
    // The position moves by the text's extent while y stays on the baseline, so a following call
    // would continue the line.
    EXPECT_EQ(pos.x, 20 + Extent(canvas.dc, text).cx);
    EXPECT_EQ(pos.y, 40);
    EXPECT_LT(canvas.Ink().left, 30);
    EXPECT_LE(canvas.Ink().bottom, 41);
}

TEST(GdiText, BackgroundModeAndColoursAreHonoured) {
    TextDC canvas(200, 50);
    Selected font(canvas.dc, Font(u"Arial", -16));
    SetTextAlign(canvas.dc, TA_TOP);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    SetBkMode(canvas.dc, OPAQUE);
    TextOutW(canvas.dc, 10, 10, u"ab", 2);
    const SIZE size = Extent(canvas.dc, u"ab");
    // The cell is blue where no glyph covers it, and nothing outside it changed.
    EXPECT_EQ(canvas.At(10, 10), 0x0000FFu);
    // The opaque cell covers the extent exactly, so its last pixel is at offset cx - 1, cy - 1.
    // Both corners must be free of glyph ink for this to hold.
    EXPECT_EQ(canvas.At(10 + size.cx - 1, 10 + size.cy - 1), 0x0000FFu);
    // The blue background counts as ink here, so the box gives the cell's edges rather than those
    // of the letters.
    EXPECT_EQ(canvas.Ink().left, 10);
    EXPECT_EQ(canvas.Ink().right, 10 + size.cx);
    EXPECT_EQ(canvas.Ink().bottom, 10 + size.cy);
    EXPECT_GT(canvas.Count(0xFF0000), 5); // red text pixels in the 0x00RRGGBB DIB

    canvas.Clear();
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOutW(canvas.dc, 10, 10, u"ab", 2);
    EXPECT_EQ(canvas.Count(0x0000FF), 0);
    EXPECT_GT(canvas.Count(0xFF0000), 5);
}

TEST(GdiText, ExtTextOutOpaqueClipsAndSpaces) {
    TextDC canvas(300, 60);
    Selected font(canvas.dc, Font(u"Arial", -24));
    SetTextAlign(canvas.dc, TA_TOP);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetBkColor(canvas.dc, RGB(0, 255, 0));
    // The right and bottom edges are exclusive, so the filled area is 55 by 35 pixels.
    const RECT rect{5, 5, 60, 40};
    ASSERT_TRUE(
        ExtTextOutW(canvas.dc, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &rect, u"MMMMMMMM", 8, nullptr));
    const RECT ink = canvas.Ink();
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.top, 5);
    // Eight capital Ms at this size run well past x = 60, so the edge can only come from the
    // clipping.
    EXPECT_EQ(ink.right, 60);
    EXPECT_EQ(ink.bottom, 40);
    EXPECT_EQ(canvas.At(5, 5), 0x00FF00u);

    // Only the rectangle, no text.
    canvas.Clear();
    ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    EXPECT_EQ(canvas.Count(0x00FF00), 55 * 35);

    // Advances from lpDx.
    canvas.Clear();
    // The glyph origins are x = 10, 40 and 70, so the ink spans 60 pixels plus one narrow stroke,
    // which must stay below 10. The third advance follows the last glyph and moves no ink.
    const INT dx[] = {30, 30, 30};
    ExtTextOutW(canvas.dc, 10, 10, 0, nullptr, u"iii", 3, dx);
    const RECT spaced = canvas.Ink();
    EXPECT_GE(spaced.right - spaced.left, 60);
    EXPECT_LT(spaced.right - spaced.left, 70);
}

TEST(GdiText, ClipRegionLimitsTheInk) {
    TextDC canvas(200, 60);
    Selected font(canvas.dc, Font(u"Arial", -30));
    SetTextAlign(canvas.dc, TA_TOP);
    // The text starts at x = 5 and runs past 40, so it crosses both sides of the clip. The region
    // excludes column 40, hence an ink box ending at 40 at most.
    IntersectClipRect(canvas.dc, 20, 0, 40, 60);
    TextOutW(canvas.dc, 5, 5, u"WWWWW", 5);
    const RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 40);
}

TEST(GdiText, ViewportOriginMovesTheText) {
    TextDC a(200, 60), b(200, 60);
    Selected fa(a.dc, Font(u"Arial", -16));
    Selected fb(b.dc, Font(u"Arial", -16));
    SetViewportOrgEx(b.dc, 7, 3, nullptr);
    TextOutW(a.dc, 10, 30, u"Move", 4);
    TextOutW(b.dc, 10, 30, u"Move", 4);
    EXPECT_EQ(b.Ink().left - a.Ink().left, 7);
    EXPECT_EQ(b.Ink().top - a.Ink().top, 3);
}

TEST(GdiText, MetricsAndWidthsAgree) {
    TextDC canvas(10, 10);
    Selected font(canvas.dc, Font(u"Times New Roman", -14));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    // A height of -14 fixes the em at 14 pixels, which is the cell height less the internal
    // leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 14);
    TEXTMETRICA tma{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tma));
    EXPECT_EQ(tma.tmAscent, tm.tmAscent);

    const std::u16string text = u"Widths";
    INT widths[6];
    int sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // First and last character are the same, so each call fills a single width. The sum then
        // equals the extent only if no kerning is applied between letters.
        ASSERT_TRUE(GetCharWidth32W(canvas.dc, text[i], text[i], &widths[i]));
        sum += widths[i];
    }
    EXPECT_EQ(sum, Extent(canvas.dc, text).cx);
    ABC abc[26];
    ASSERT_TRUE(GetCharABCWidthsW(canvas.dc, 'a', 'z', abc));
    INT az[26];
    GetCharWidth32W(canvas.dc, 'a', 'z', az);
    for (int i = 0; i < 26; ++i) {
        // The side bearings A and C may be negative while B is unsigned; the cast keeps the sum in
        // signed arithmetic.
        EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, az[i]);
        EXPECT_GT(abc[i].abcB, 0u);
    }

    INT fit = 0, dx[6];
    SIZE size{};
    // The limit has room for W and i plus one pixel, too little for the d, so two characters fit.
    // The offsets and the size are still expected for all six characters, whatever the limit.
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text.data(), 6, widths[0] + widths[1] + 1, &fit,
                                      dx, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(dx[0], widths[0]);
    EXPECT_EQ(dx[5], sum);
    EXPECT_EQ(size.cx, sum);
    EXPECT_EQ(size.cy, tm.tmHeight);
}

TEST(GdiText, EmptyAndInvalidCalls) {
    TextDC canvas(10, 10);
    // Starting from 1 shows that the call really wrote the zero width. Empty text still has the
    // height of the font.
    SIZE size{1, 1};
    EXPECT_TRUE(GetTextExtentPoint32W(canvas.dc, u"", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    // A null string with a positive count fails, as does a negative count, while an empty string
    // with count 0 succeeds.
    EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc, nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc, u"a", -1, &size));
    EXPECT_FALSE(TextOutW(nullptr, 0, 0, u"a", 1));
    EXPECT_FALSE(TextOutW(canvas.dc, 0, 0, nullptr, 1));
    EXPECT_TRUE(TextOutW(canvas.dc, 0, 0, u"", 0));
    TEXTMETRICW tm;
    EXPECT_FALSE(GetTextMetricsW(reinterpret_cast<HDC>(0x1234), &tm));
    // Without a buffer the call reports the size needed, 7 with the terminator. With room for 4 it
    // stores three letters and a terminator and returns 4.
    EXPECT_EQ(GetTextFaceW(canvas.dc, 0, nullptr), 7);
    WCHAR shortName[4];
    EXPECT_EQ(GetTextFaceW(canvas.dc, 4, shortName), 4);
    EXPECT_EQ(std::u16string(shortName), u"Sys");
}

TEST(GdiText, SymbolFontTakesSymbolCodesEitherWay) {
    TextDC a(80, 60), w(80, 60), p(80, 60);
    Selected fa(a.dc, Font(u"Symbol", -30, SYMBOL_CHARSET));
    Selected fw(w.dc, Font(u"Symbol", -30, SYMBOL_CHARSET));
    Selected fp(p.dc, Font(u"Symbol", -30, SYMBOL_CHARSET));
    // Symbol fonts keep their glyphs at 0xF000 plus the byte code, so byte 0xE5, U+00E5 and U+F0E5
    // must all reach the same glyph.
    TextOutA(a.dc, 10, 10, "\xE5", 1);
    TextOutW(w.dc, 10, 10, u"\u00E5", 1);
    TextOutW(p.dc, 10, 10, u"\uF0E5", 1);
    EXPECT_LT(a.Ink().left, a.Ink().right);
    EXPECT_EQ(a.Pixels(), w.Pixels());
    EXPECT_EQ(a.Pixels(), p.Pixels());
}

TEST(GdiText, RedrawingTextUsesTheGlyphCache) {
    TextDC canvas(300, 40);
    Selected font(canvas.dc, Font(u"Tahoma", -11, ANSI_CHARSET, FW_BOLD));
    const std::u16string text = u"Cached glyphs: 0123456789";
    TextOutW(canvas.dc, 0, 0, text.data(), static_cast<int>(text.size()));
    const auto first = canvas.Pixels();
    // The count is read after the first drawing has filled the cache. The second one must leave it
    // unchanged and still give identical pixels.
    const auto rasters = yplat::GlyphRasterCount();
    canvas.Clear();
    TextOutW(canvas.dc, 0, 0, text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(yplat::GlyphRasterCount(), rasters);
    EXPECT_EQ(canvas.Pixels(), first);
    EXPECT_NE(canvas.Count(kWhitePixel), 300 * 40);
}

TEST(GdiText, DefaultCharsetFollowsTheAnsiCodePage) {
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string old = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    {
        // The inner scope ends before the locale is put back, so these DCs and fonts are created,
        // used and destroyed under the Japanese setting.
        TextDC a(200, 40), w(200, 40);
        // A named Latin face stays itself; its bytes are code page 932.
        Selected fa(a.dc, Font(u"Arial", -16, DEFAULT_CHARSET));
        Selected fw(w.dc, Font(u"Arial", -16, DEFAULT_CHARSET));
        EXPECT_EQ(GetTextCharset(a.dc), SHIFTJIS_CHARSET);
        EXPECT_EQ(yplat::RealizeFont([] {
                      LOGFONTW lf{};
                      lf.lfHeight = -16;
                      lf.lfCharSet = DEFAULT_CHARSET;
                      // copy writes no terminator; the zeroed record supplies it.
                      std::u16string(u"Arial").copy(lf.lfFaceName, 5);
                      return lf;
                  }())
                      ->ResolvedFamily(),
                  "Liberation Sans");
        // Three bytes, a single-byte A and a two-byte kana, must draw the same as two wide
        // characters.
        TextOutA(a.dc, 5, 5, "A\x82\xA0", 3);
        TextOutW(w.dc, 5, 5, u"A\u3042", 2);
        EXPECT_EQ(a.Pixels(), w.Pixels());
    }
    // An unset variable and an empty one both leave `old` empty, so the pointer decides whether to
    // restore the value or remove the variable.
    if (saved)
        setenv("LC_ALL", old.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
