/*
 * Checks the blit calls by drawing small pictures into memory canvases and reading pixels back.
 * The first tests work out raster operations on single pixels, then come conversions between 1-bit
 * and colour bitmaps, stretching, clipping, surface DCs and scrolling. The last two tests draw the
 * same picture twice, once with an operation that can go row by row and once with an equal
 * operation that needs a pattern brush, and compare the raw bytes of both canvases. Brushes and
 * bitmaps are taken out of their DC before they are deleted, because a selected object stays
 * alive.
 */
#include "tests/platform/gdi_test_util.h"

#include "platform/gdi/gdi_seam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gditest::Canvas;
using Picture = std::vector<std::string>;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

COLORREF Grey(int v) {
    return RGB(v, v, v);
}

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, the result of a
// ternary operation is its own index byte.
TEST(GdiRop3, EveryIndexComputedFromItsTruthTable) {
    Canvas src(1, 1), dst(1, 1);
    src.Clear(Grey(0xCC));
    HBRUSH brush = CreateSolidBrush(Grey(0xF0));
    HGDIOBJ old = SelectObject(dst.dc, brush);
    // Only the index byte in bits 16 to 23 is set and the low word stays zero, so the result has
    // to come from the index itself and not from a match on full codes such as SRCCOPY. Index
    // 0xC0, for example, is pattern AND source: 0xF0 & 0xCC = 0xC0.
    for (DWORD index = 0; index < 256; ++index) {
        dst.Clear(Grey(0xAA));
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, index << 16));
        ASSERT_EQ(GetPixel(dst.dc, 0, 0), Grey(static_cast<int>(index))) << "index " << index;
    }
    SelectObject(dst.dc, old);
    DeleteObject(brush);
}

struct NamedRop {
    DWORD rop;
    int expected;
};

class GdiNamedRop : public ::testing::TestWithParam<NamedRop> {};

TEST_P(GdiNamedRop, MatchesHandComputedResult) {
    Canvas src(1, 1), dst(1, 1);
    src.Clear(Grey(0xCC));
    dst.Clear(Grey(0xAA));
    HBRUSH brush = CreateSolidBrush(Grey(0xF0));
    HGDIOBJ old = SelectObject(dst.dc, brush);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, GetParam().rop));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), Grey(GetParam().expected));
    SelectObject(dst.dc, old);
    DeleteObject(brush);
}

// 0x33 and 0x55 are the inverted source 0xCC and destination 0xAA. The two unnamed codes choose by
// source bit: 0xB8074A gives 0x88 | 0x30 = 0xB8 and 0xE20746 gives 0xC0 | 0x22 = 0xE2, so each
// result again equals the index byte of its code.
INSTANTIATE_TEST_SUITE_P(
    Codes, GdiNamedRop,
    ::testing::Values(NamedRop{SRCCOPY, 0xCC}, NamedRop{SRCAND, 0xCC & 0xAA},
                      NamedRop{SRCPAINT, 0xCC | 0xAA}, NamedRop{SRCINVERT, 0xCC ^ 0xAA},
                      NamedRop{SRCERASE, 0xCC & 0x55}, NamedRop{NOTSRCCOPY, 0x33},
                      NamedRop{PATCOPY, 0xF0}, NamedRop{PATINVERT, 0xF0 ^ 0xAA},
                      NamedRop{DSTINVERT, 0x55}, NamedRop{BLACKNESS, 0x00},
                      NamedRop{WHITENESS, 0xFF}, NamedRop{MERGECOPY, 0xF0 & 0xCC},
                      NamedRop{0xB8074A, (0xCC & 0xAA) | (0x33 & 0xF0)},
                      NamedRop{0xE20746, (0xCC & 0xF0) | (0x33 & 0xAA)}));

// PATCOPY paints a red 2 by 2 block. PATINVERT then covers (1, 0) and (2, 0), where red XOR red
// gives black and white XOR red gives cyan. SRCCOPY must fail because PatBlt has no source to
// read.
TEST(GdiRop3, PatBltUsesOnlyBrushAndDestination) {
    Canvas c(4, 2);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc, brush);
    EXPECT_TRUE(PatBlt(c.dc, 0, 0, 2, 2, PATCOPY));
    EXPECT_TRUE(PatBlt(c.dc, 1, 0, 2, 1, PATINVERT));
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 2, 0), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), kRed);
    // Starting at x = 3 with width -4 covers columns 3 down to 0 of row 1 alone, so red at (0, 1)
    // turns cyan and white at (3, 1) turns black.
    PatBlt(c.dc, 3, 1, -4, -1, DSTINVERT); // negative sizes run back from the corner pixel
    EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 3, 1), kBlack);
    SelectObject(c.dc, old);
    DeleteObject(brush);
}

// A 1-bit bitmap from rows of '#' (0, black) and '.' (1, white).
HBITMAP MonoBitmap(const Picture& rows) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    // CreateBitmap expects each row padded to 16 bits, so a width of 4 still takes 2 bytes. The
    // leftmost pixel is the highest bit: "#..#" is stored as 0x60, 0x00. There must be at least
    // one row, and no row may be shorter than the first, which sets the width.
    std::vector<unsigned char> bits(static_cast<size_t>(((w + 15) / 16) * 2 * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y][x] == '.') bits[y * ((w + 15) / 16) * 2 + x / 8] |= 0x80 >> (x % 8);
    return CreateBitmap(w, h, 1, 1, bits.data());
}

// The colours come from the destination DC: a 0 bit takes its text colour and a 1 bit its
// background colour, so "#..#" arrives as red, blue, blue, red.
TEST(GdiMonoBlit, MonoSourceTakesTextAndBackgroundColours) {
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = MonoBitmap({"#..#"});
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    Canvas c(4, 1);
    SetTextColor(c.dc, kRed);
    SetBkColor(c.dc, kBlue);
    BitBlt(c.dc, 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(c.dc, 3, 0), kRed);
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

// Here the background colour of the source DC decides, not brightness: with red as background the
// red pixel becomes 1, while the white one at x = 0 becomes 0 just like the black one.
TEST(GdiMonoBlit, ColourSourceBecomesOneWhereItHasTheBackgroundColour) {
    Canvas c(4, 1);
    SetPixel(c.dc, 1, 0, kRed);
    SetPixel(c.dc, 2, 0, kBlack);
    HDC monoDc = CreateCompatibleDC(c.dc);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    // The bitmap was created without bits, so it gets known contents before the copy.
    PatBlt(monoDc, 0, 0, 4, 1, BLACKNESS);
    SetBkColor(c.dc, kRed);
    BitBlt(monoDc, 0, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(monoDc, 1, 0), kWhite);
    EXPECT_EQ(GetPixel(monoDc, 2, 0), kBlack);
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(GdiMonoBlit, BrushTernaryOpsWithMonoMask) {
    // 0xB8074A: brush where the mask is 0, destination kept where it is 1.
    // 0xE20746: brush where the mask is 1.
    HDC maskDc = CreateCompatibleDC(nullptr);
    HBITMAP mask = MonoBitmap({"#.#."});
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    Canvas c(4, 2);
    SetPixel(c.dc, 0, 0, kBlue);
    SetPixel(c.dc, 1, 0, kBlue);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc, brush);
    // Black and white turn the mask bits into all zeros and all ones, so each pixel takes either
    // the brush or the destination whole. Other colours would mix the two bit by bit. Row 0 goes
    // from blue, blue, white, white to red, blue, red, white, and row 1 from white to white, red,
    // white, red.
    SetTextColor(c.dc, kBlack);
    SetBkColor(c.dc, kWhite);
    BitBlt(c.dc, 0, 0, 4, 1, maskDc, 0, 0, 0xB8074A);
    BitBlt(c.dc, 0, 1, 4, 1, maskDc, 0, 0, 0xE20746);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(c.dc, 2, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc, 3, 0), kWhite);
    EXPECT_EQ(GetPixel(c.dc, 0, 1), kWhite);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), kRed);
    SelectObject(c.dc, old);
    DeleteObject(brush);
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

TEST(GdiStretch, EnlargeShrinkAndMirror) {
    Canvas src(4, 1);
    SetPixel(src.dc, 0, 0, kBlack);
    SetPixel(src.dc, 3, 0, kBlack);
    Canvas big(8, 2);
    // Each source column fills two columns and the single row fills both rows, so the black ends
    // become two pixels wide.
    StretchBlt(big.dc, 0, 0, 8, 2, src.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(big.Picture(), (Picture{"##....##", "##....##"}));

    // Shrinking by two: BLACKONWHITE keeps black, COLORONCOLOR takes one of each pair.
    Canvas wide(4, 1);
    SetPixel(wide.dc, 1, 0, kBlack);
    Canvas half(2, 1);
    // No mode has been set on this canvas, so the default BLACKONWHITE applies and ANDs each pair:
    // white with black gives black, white with white stays white.
    StretchBlt(half.dc, 0, 0, 2, 1, wide.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(half.Picture(), (Picture{"#."}));
    half.Clear(kWhite);
    // With COLORONCOLOR the black pixel in column 1 is dropped, since the first pair is
    // represented by its white pixel in column 0.
    SetStretchBltMode(half.dc, COLORONCOLOR);
    StretchBlt(half.dc, 0, 0, 2, 1, wide.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(half.Picture(), (Picture{".."}));

    Canvas mirror(4, 1);
    SetPixel(wide.dc, 0, 0, kRed);
    // A start at x = 3 with width -4 mirrors the copy: source column 0 lands in column 3 and
    // source column 1 in column 2.
    StretchBlt(mirror.dc, 3, 0, -4, 1, wide.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(mirror.dc, 3, 0), kRed);
    EXPECT_EQ(GetPixel(mirror.dc, 2, 0), kBlack);
}

TEST(GdiBlit, ClippedAndOffsetCopies) {
    Canvas src(4, 4);
    SetPixel(src.dc, 0, 0, kRed);
    SetPixel(src.dc, 3, 3, kBlue);
    Canvas dst(6, 6);
    // Both the clip rectangle and the blit position are logical and move with this origin. Source
    // (0, 0) therefore lands on device (1, 1), and the blue source pixel at (3, 3) would land on
    // (4, 4), one past the clip.
    SetViewportOrgEx(dst.dc, 1, 1, nullptr);
    IntersectClipRect(dst.dc, 0, 0, 3, 3); // device 1..4
    BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.Picture(kRed),
              (Picture{"......", ".#....", "......", "......", "......", "......"}));
    EXPECT_EQ(dst.Count(kBlue), 0); // (4, 4) is outside the clip
    // A source outside its bitmap leaves the destination alone.
    dst.Clear(kBlack);
    // Only columns and rows 2 and 3 exist in the source, so four of the nine pixels are copied.
    // Three are white and the fourth is the blue one at (3, 3); the other five stay black.
    BitBlt(dst.dc, 0, 0, 3, 3, src.dc, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.Count(kWhite), 3);
}

TEST(GdiBlit, MemoryToSurfaceShowsAtOnce) {
    auto surface = yplat::Surface::Create(8, 8);
    // The origin {2, 2} maps the DC's (0, 0) to surface pixel (2, 2), so the red source pixel at
    // (1, 1) shows up in row 3, column 3. The rows are read straight after the blit, with no flush
    // between. Surface pixels are 0x00RRGGBB.
    HDC window = yplat::CreateSurfaceDC(surface, POINT{2, 2}, yplat::Region(0, 0, 8, 8), nullptr);
    Canvas src(2, 2);
    SetPixel(src.dc, 1, 1, kRed);
    BitBlt(window, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(surface->Row(2)[2], 0x00FFFFFFu);
    EXPECT_EQ(surface->Row(3)[3], 0x00FF0000u);
    // And back: reading window pixels with a blit.
    Canvas back(2, 2);
    BitBlt(back.dc, 0, 0, 2, 2, window, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(back.dc, 1, 1), kRed);
    yplat::DeleteSurfaceDC(window);
}

// Scrolls down by 10 and then up by 25. The red pixel moves from row 20 to 30 and then to 5, and
// the band left without source pixels is rows 0 to 10 the first time and 75 to 100 the second.
// Source and destination overlap in both directions, so the copy must not read rows it has already
// overwritten.
TEST(GdiBlit, ScrollDcReturnsTheUncoveredBand) {
    Canvas c(100, 100);
    SetPixel(c.dc, 5, 20, kRed);
    RECT r{0, 0, 100, 100};
    RECT update{};
    // ScrollDC fills an existing region, so an empty one is made first; the second call passes
    // null and asks for the rectangle alone.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(ScrollDC(c.dc, 0, 10, &r, &r, region, &update));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.right, 100);
    EXPECT_EQ(update.bottom, 10);
    EXPECT_EQ(GetPixel(c.dc, 5, 30), kRed);
    EXPECT_EQ(GetPixel(c.dc, 5, 20), kWhite);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.bottom, 10);
    // Overlapping copy upwards.
    ScrollDC(c.dc, 0, -25, &r, &r, nullptr, &update);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), kRed);
    EXPECT_EQ(update.top, 75);
    DeleteObject(region);
}

} // namespace

namespace {

TEST(GdiMonoBlit, DrawingOnMonoBitmapsPicksTheNearerOfBlackAndWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
    HGDIOBJ oldPen = SelectObject(dc, light);
    // LineTo leaves out its end pixel and moves the current position there. The light pen thus
    // draws pixels 0 and 1, and the black pen continues from 2 and draws 2 and 3.
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 2, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    LineTo(dc, 4, 0);
    EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 3, 0), kBlack);
    // Mono to mono copies the bits whatever the colours.
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP copy = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ oldCopy = SelectObject(other, copy);
    // If the text colour took part as it does for a colour destination, red would stand in for the
    // 0 bits; the copy must still read back black.
    SetTextColor(other, kRed);
    BitBlt(other, 0, 0, 4, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(other, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(other, 2, 0), kBlack);
    SelectObject(other, oldCopy);
    DeleteObject(copy);
    DeleteDC(other);
    DeleteObject(SelectObject(dc, oldPen));
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(GdiStretch, WhiteOnBlackKeepsWhiteWhenShrinking) {
    Canvas wide(4, 1);
    wide.Clear(kBlack);
    SetPixel(wide.dc, 1, 0, kWhite);
    Canvas half(2, 1);
    // Red is neither possible result, so a pixel the blit failed to write would show. WHITEONBLACK
    // ORs each pair: black with white gives white, black with black stays black.
    half.Clear(kRed);
    SetStretchBltMode(half.dc, WHITEONBLACK);
    StretchBlt(half.dc, 0, 0, 2, 1, wide.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(half.dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(half.dc, 1, 0), kBlack);
}

} // namespace

namespace {

// A brush of one colour that the blits take as a pattern, so that they go the
// general way: a hatch in the colour on a background of it. Selected into the DC
// until the returned brush is deleted.
HBRUSH SelectUniformHatch(HDC dc, COLORREF colour) {
    // The gaps between the hatch lines are filled with the DC's background colour, so setting that
    // to the same colour makes the pattern uniform. The background colour stays changed, and the
    // brush that was selected before is not returned, so a caller that wants it back must fetch it
    // first.
    HBRUSH brush = CreateHatchBrush(HS_CROSS, colour);
    SetBkColor(dc, colour);
    SelectObject(dc, brush);
    return brush;
}

// A same-size copy from 24 or 32 bits onto 32 bits takes whole rows; it gives the
// pixels of the general path (pattern AND source with a white pattern), clipped alike.
TEST(GdiBlitRows, SourceCopyMatchesTheGeneralPath) {
    for (int bpp : {24, 32}) {
        for (bool bottomUp : {false, true}) {
            gditest::Canvas src(37, 21, bpp, bottomUp);
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 37; ++x)
                    SetPixel(src.dc, x, y, RGB(x * 7, y * 11, (x * y) & 0xFF));
            gditest::Canvas fast(40, 30), general(40, 30);
            fast.Clear(RGB(1, 2, 3));
            general.Clear(RGB(1, 2, 3));
            HGDIOBJ old = GetCurrentObject(general.dc, OBJ_BRUSH);
            // MERGECOPY is pattern AND source, so a white pattern leaves the source as it is and
            // the result must equal SRCCOPY.
            HBRUSH white = SelectUniformHatch(general.dc, RGB(255, 255, 255));
            // At y = -4 the top four source rows are cut off, so source (3, 4) lands on (12, 0).
            // That is the pixel checked by value below, RGB(21, 44, 12).
            ASSERT_TRUE(BitBlt(fast.dc, 9, -4, 37, 21, src.dc, 0, 0, SRCCOPY));
            ASSERT_TRUE(BitBlt(general.dc, 9, -4, 37, 21, src.dc, 0, 0, MERGECOPY));
            // This copy is cut on the left by the canvas and runs past the source as well: columns
            // 30 to 39 of 37 and rows 15 to 22 of 21.
            ASSERT_TRUE(BitBlt(fast.dc, -3, 20, 10, 8, src.dc, 30, 15, SRCCOPY));
            ASSERT_TRUE(BitBlt(general.dc, -3, 20, 10, 8, src.dc, 30, 15, MERGECOPY));
            SelectObject(general.dc, old);
            DeleteObject(white);
            // All bytes are compared, including the fourth byte of each pixel and the area no blit
            // touched, which both canvases were cleared to beforehand.
            ASSERT_EQ(std::memcmp(fast.bits, general.bits, 40 * 30 * 4), 0)
                << bpp << (bottomUp ? " bottom-up" : " top-down");
            EXPECT_EQ(GetPixel(fast.dc, 12, 0), RGB(21, 44, (3 * 4) & 0xFF));
        }
    }
}

} // namespace

namespace {

// Blits of a source with no pattern or a solid brush go row by row, onto every
// depth; they give the pixels of the general path (the same operation with a
// neutral pattern, or with the brush's colour as a pattern).
TEST(GdiBlitRows, StretchedCopyAndMaskOperationsMatchTheGeneralPath) {
    // Pairs an operation with one that gives the same result through a uniform pattern. White is
    // neutral where the pattern is ANDed and black where it is ORed. The last two codes use the
    // brush already, so only the kind of brush differs.
    struct Rop {
        DWORD fast, general;
        COLORREF brush;
    };
    const Rop rops[] = {{SRCCOPY, MERGECOPY, RGB(255, 255, 255)},
                        {SRCAND, 0x8003C5u /* P & S & D */, RGB(255, 255, 255)},
                        {SRCPAINT, 0xFE02A9u /* P | S | D */, RGB(0, 0, 0)},
                        {SRCINVERT, 0x600000u /* P & (S ^ D) */, RGB(255, 255, 255)},
                        {SRCERASE, 0x400000u /* P & S & ~D */, RGB(255, 255, 255)},
                        {0xB8074Au, 0xB8074Au, RGB(40, 200, 90)},
                        {0xE20746u, 0xE20746u, RGB(40, 200, 90)}};
    struct Size {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    // The first size enlarges and hangs over the left, right and bottom edges of the 70 by 50
    // canvas, the second shrinks from an offset in the source and starts above the top, and the
    // third keeps the size and fits inside.
    const Size sizes[] = {
        {-7, 3, 93, 61, 0, 0, 37, 21}, {5, -2, 20, 9, 3, 1, 30, 18}, {2, 2, 37, 21, 0, 0, 37, 21}};
    // Three source depths, three destination depths, seven operations and three sizes make 189
    // cases, each with fresh canvases.
    for (int srcBpp : {1, 24, 32})
        for (int dstBpp : {1, 24, 32})
            for (const Rop& rop : rops)
                for (const Size& z : sizes) {
                    gditest::Canvas src(37, 21, srcBpp);
                    for (int y = 0; y < 21; ++y)
                        for (int x = 0; x < 37; ++x)
                            SetPixel(src.dc, x, y,
                                     srcBpp == 1 ? ((x + y) % 3 ? RGB(255, 255, 255) : 0)
                                                 : RGB(x * 7, y * 11, (x * y) & 0xFF));
                    gditest::Canvas fast(70, 50, dstBpp), general(70, 50, dstBpp);
                    // Both destinations need the same varied picture, since most of the operations
                    // read it and the clipped parts are compared too.
                    for (gditest::Canvas* c : {&fast, &general})
                        for (int y = 0; y < 50; ++y)
                            for (int x = 0; x < 70; ++x)
                                SetPixel(c->dc, x, y, RGB(x * 3, 200 - y, 90));
                    HBRUSH solid = CreateSolidBrush(rop.brush);
                    HGDIOBJ old = SelectObject(fast.dc, solid);
                    HBRUSH pattern = SelectUniformHatch(general.dc, rop.brush);
                    // The default mode would combine source pixels where 30 columns shrink to 20;
                    // this one drops pixels instead, and both canvases must use the same mode to
                    // be comparable.
                    SetStretchBltMode(fast.dc, COLORONCOLOR);
                    SetStretchBltMode(general.dc, COLORONCOLOR);
                    ASSERT_TRUE(StretchBlt(fast.dc, z.dx, z.dy, z.dw, z.dh, src.dc, z.sx, z.sy,
                                           z.sw, z.sh, rop.fast));
                    ASSERT_TRUE(StretchBlt(general.dc, z.dx, z.dy, z.dw, z.dh, src.dc, z.sx, z.sy,
                                           z.sw, z.sh, rop.general));
                    SelectObject(fast.dc, old);
                    SelectObject(general.dc, old);
                    DeleteObject(solid);
                    DeleteObject(pattern);
                    int differing = 0;
                    // Rows are padded to 4 bytes: 70 pixels take 12 bytes at 1 bit, 212 at 24 bits
                    // and 280 at 32 bits. The padding is compared as well, so a blit that writes
                    // past the last pixel of a row is noticed.
                    const int stride = ((70 * dstBpp + 31) / 32) * 4;
                    const auto* a = static_cast<const unsigned char*>(fast.bits);
                    const auto* b = static_cast<const unsigned char*>(general.bits);
                    for (int i = 0; i < stride * 50; ++i)
                        differing += a[i] != b[i];
                    EXPECT_EQ(differing, 0) << srcBpp << " to " << dstBpp << " rop " << std::hex
                                            << rop.fast << std::dec << " size " << z.dw;
                }
}

} // namespace
