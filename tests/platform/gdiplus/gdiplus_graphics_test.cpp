/*
 * Tests GDI+ start-up and drawing into plain memory in several pixel formats, with no real DC
 * involved. A test describes its buffer as a PixelView, gets a graphics for it, draws, and flushes
 * or deletes the graphics before it compares the raw pixels. Writing to the buffer between those
 * steps plays the part of GDI or other code, which shows when the graphics writes its drawing back
 * and which pixels it leaves alone.
 */
#include "tests/platform/gdiplus/gdiplus_fixture.h"

namespace {

using namespace gdiplus_test;

using GraphicsTest = GdiplusTest;

// A plain TEST, because the fixture would have started GDI+ already and the calls before start-up
// could not be checked.
TEST(GdiplusStartupTest, VersionAndInitialisation) {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    // The pointer starts as something other than null, so the check below proves that the refused
    // call cleared it.
    GpPen* pen = reinterpret_cast<GpPen*>(1);
    EXPECT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), GdiplusNotInitialized);
    EXPECT_EQ(pen, nullptr);
    input.GdiplusVersion = 1;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    ASSERT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), Ok);
    EXPECT_EQ(GdipDeletePen(pen), Ok);
    GdiplusShutdown(token);
    EXPECT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), GdiplusNotInitialized);
}

// A 24-bit bottom-up buffer, as a DIB section holds it.
struct Pixels24 {
    // Rows are padded to a multiple of 4 bytes as in a DIB: 6 pixels need 18 bytes and take (18 +
    // 3) & ~3 = 20. The size of data uses rowBytes, so rowBytes must stay declared before it.
    Pixels24(int w, int h)
        : width(w), height(h), rowBytes((w * 3 + 3) & ~3), data(rowBytes * h, 0xFF) {}
    yplat::PixelView Target() {
        yplat::PixelView t;
        // The top row is the last one in memory, and the negative pitch walks back from it. With 4
        // rows of 24 bytes, top is at offset 72 and the rows follow at 48, 24 and 0.
        t.top = data.data() + static_cast<size_t>(height - 1) * rowBytes;
        t.width = width;
        t.height = height;
        t.pitch = -rowBytes;
        t.bpp = 24;
        return t;
    }
    // Pixel (x, y) counted from the top, as B G R.
    std::uint32_t At(int x, int y) const {
        const BYTE* p = data.data() + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3;
        // Blue lies first in memory and lands in the low byte, so the result reads as 0xRRGGBB and
        // pure red is 0xFF0000.
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    void Set(int x, int y, std::uint32_t v) {
        BYTE* p = data.data() + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3;
        p[0] = v & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = (v >> 16) & 0xFF;
    }
    int width, height, rowBytes;
    std::vector<BYTE> data;
};

TEST_F(GraphicsTest, BorrowedDcSeesGdiplusDrawingAndDrawsInOrder) {
    Pixels24 pixels(8, 4);
    // Only an opaque value here: the test compares the handle but never draws through it with GDI.
    const HDC dc = reinterpret_cast<HDC>(0x3000000001);
    GpGraphics* g = Graphics(pixels.Target(), dc);
    GpPen* red = Pen(0xFFFF0000);
    GdipDrawLineI(g, red, 0, 0, 7, 0);
    GdipDrawLineI(g, red, 0, 1, 7, 1);
    HDC borrowed = nullptr;
    ASSERT_EQ(GdipGetDC(g, &borrowed), Ok);
    EXPECT_EQ(borrowed, dc);
    // The pending drawing reached the memory before the DC was handed out.
    EXPECT_EQ(pixels.At(7, 0), 0xFF0000u);
    EXPECT_EQ(GdipDrawLineI(g, red, 0, 3, 7, 3), ObjectBusy);
    EXPECT_EQ(GdipGetDC(g, &borrowed), ObjectBusy);
    // "GDI" drawing while borrowed: over the first GDI+ line and on a fresh row.
    pixels.Set(3, 0, 0x00FF00);
    pixels.Set(3, 2, 0x00FF00);
    // A wrong handle is refused and does not end the loan, so the release with the right one still
    // succeeds.
    EXPECT_EQ(GdipReleaseDC(g, reinterpret_cast<HDC>(0x3000000002)), InvalidParameter);
    ASSERT_EQ(GdipReleaseDC(g, dc), Ok);
    // The successful release did not clear the error: the status still reports the failed release
    // before it.
    EXPECT_EQ(GdipGetLastStatus(g), InvalidParameter);
    // GDI+ drawing after the release sees the GDI pixels and covers them in order.
    GdipDrawLineI(g, Pen(0xFF0000FF), 3, 1, 3, 2);
    ASSERT_EQ(GdipFlush(g, FlushIntentionFlush), Ok);
    EXPECT_EQ(pixels.At(3, 0), 0x00FF00u);
    EXPECT_EQ(pixels.At(4, 0), 0xFF0000u);
    EXPECT_EQ(pixels.At(3, 1), 0x0000FFu);
    EXPECT_EQ(pixels.At(3, 2), 0x0000FFu);
    EXPECT_EQ(pixels.At(0, 3), 0xFFFFFFu);
}

TEST_F(GraphicsTest, ScratchTargetsWriteBackOnlyWhatWasDrawn) {
    Pixels24 pixels(6, 6);
    GpGraphics* g = Graphics(pixels.Target());
    GdipFillRectangleI(g, Brush(), 1, 1, 2, 2);
    // Memory changed behind the graphics' back outside the drawn area survives the flush.
    pixels.Set(5, 5, 0x123456);
    // Deletion has to write the pending drawing back by itself, as there is no flush before it.
    ASSERT_EQ(GdipDeleteGraphics(g), Ok);
    graphics_.clear();
    EXPECT_EQ(pixels.At(1, 1), 0u);
    EXPECT_EQ(pixels.At(2, 2), 0u);
    EXPECT_EQ(pixels.At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(pixels.At(5, 5), 0x123456u);
}

TEST_F(GraphicsTest, ScratchDrawingAcrossTilesLandsWhole) {
    // Wider than two tiles and higher than one, so the last column and row of tiles are only
    // partly filled: 150 - 128 = 22 and 70 - 64 = 6 pixels.
    Pixels24 pixels(150, 70);
    GpGraphics* g = Graphics(pixels.Target());
    GdipFillRectangleI(g, Brush(), 60, 60, 10, 10); // across four 64-pixel tiles
    pixels.Set(140, 5, 0x123456);                   // a tile nothing was drawn in
    pixels.Set(61, 2, 0x654321);                    // a drawn tile, outside what was drawn
    GdipFlush(g, FlushIntentionFlush);
    int black = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 150; ++x)
            black += pixels.At(x, y) == 0;
    // The fill is 10 by 10 and the two marker colours are not black, so a lost or doubled piece of
    // any tile changes this count.
    EXPECT_EQ(black, 100);
    EXPECT_EQ(pixels.At(60, 60), 0u);
    EXPECT_EQ(pixels.At(69, 69), 0u);
    EXPECT_EQ(pixels.At(140, 5), 0x123456u);
    EXPECT_EQ(pixels.At(61, 2), 0x654321u);
}

TEST_F(GraphicsTest, IndexedTargetsMapToTheNearestTableColour) {
    // An RGBQUAD lists blue first, so entry 1 is blue and entry 2 is red.
    const std::vector<RGBQUAD> three = {{255, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
    const std::vector<RGBQUAD> two = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    struct Case {
        int bpp;
        const std::vector<RGBQUAD>* colors;
        ARGB second;
        std::vector<BYTE> expected; // two rows of four pixels, 4 bytes a row
    };
    // Reddish on the left of the top row, a second colour on the right of the bottom row.
    const Case cases[] = {{8, &three, 0xFF1010E0, {2, 2, 0, 0, 0, 0, 1, 1}},
                          {4, &three, 0xFF1010E0, {0x22, 0x00, 0, 0, 0x00, 0x11, 0, 0}},
                          {1, &two, 0xFFC0C0F0, {0x00, 0, 0, 0, 0x30, 0, 0, 0}}};
    for (const Case& c : cases) {
        std::vector<BYTE> data(8, 0);
        yplat::PixelView t;
        t.top = data.data();
        t.width = 4;
        t.height = 2;
        t.pitch = 4;
        t.bpp = c.bpp;
        t.colors = c.colors;
        GpGraphics* g = Graphics(t);
        GdipFillRectangleI(g, Brush(0xFFF01010), 0, 0, 2, 1);
        GdipFillRectangleI(g, Brush(c.second), 2, 1, 2, 1);
        GdipFlush(g, FlushIntentionFlush);
        EXPECT_EQ(data, c.expected) << c.bpp;
    }
}

TEST_F(GraphicsTest, SixteenBitTargetsKeepFiveBitsPerChannel) {
    // Five bits a channel with the top bit unused: white is 0x7FFF, and full red is 31 << 10 =
    // 0x7C00.
    std::vector<std::uint16_t> data(2, 0x7FFF);
    yplat::PixelView t;
    t.top = reinterpret_cast<BYTE*>(data.data());
    t.width = 2;
    t.height = 1;
    t.pitch = 4;
    t.bpp = 16;
    GpGraphics* g = Graphics(t);
    GdipFillRectangleI(g, Brush(0xFFFF0000), 0, 0, 1, 1);
    GdipFlush(g, FlushIntentionFlush);
    EXPECT_EQ(data[0], 0x7C00);
    EXPECT_EQ(data[1], 0x7FFF);
}

TEST_F(GraphicsTest, DcOriginAndClipComeFromTheTarget) {
    Pixels32 pixels(10, 10);
    yplat::DcTarget t;
    t.pixels = pixels.Target();
    t.origin = POINT{3, 2};
    t.hasClip = true;
    // The clip is in target pixels and does not move with the origin. The fill covers x from 3 to
    // 7 on row 2, and the clip keeps 3, 4 and 5.
    t.clip = yplat::Region(0, 0, 6, 10);
    GpGraphics* g = nullptr;
    ASSERT_EQ(yplat::GdipCreateFromTarget(t, nullptr, &g), Ok);
    graphics_.push_back(g);
    GdipFillRectangleI(g, Brush(), 0, 0, 5, 1);
    // Each row of the picture is 10 characters and a line break, so row 2 starts at 22.
    EXPECT_EQ(pixels.Picture().substr(22, 11), "...###....\n");
    HDC dc = nullptr;
    EXPECT_EQ(GdipGetDC(g, &dc), InvalidParameter); // no DC behind this graphics
}

TEST_F(GraphicsTest, ModesAreCheckedAndKept) {
    Pixels32 pixels(2, 2);
    GpGraphics* g = Graphics(pixels);
    EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeInvalid), InvalidParameter);
    EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeHighQuality), Ok);
    EXPECT_EQ(GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias), Ok);
    EXPECT_EQ(GdipSetPixelOffsetMode(g, PixelOffsetModeHalf), Ok);
    EXPECT_EQ(GdipSetPageScale(g, 0), InvalidParameter);
    SmoothingMode smoothing;
    TextRenderingHint hint;
    PixelOffsetMode offset;
    // The modes are read only after all of them were set, so a setter that disturbed another mode
    // would show up here.
    GdipGetSmoothingMode(g, &smoothing);
    GdipGetTextRenderingHint(g, &hint);
    GdipGetPixelOffsetMode(g, &offset);
    EXPECT_EQ(smoothing, SmoothingModeHighQuality);
    EXPECT_EQ(hint, TextRenderingHintAntiAlias);
    EXPECT_EQ(offset, PixelOffsetModeHalf);
}

} // namespace
