/*
 * Checks the GDI+ graphics object itself: startup and shutdown, sharing a DC with other drawing,
 * and writing to 32, 24 and 8-bit memory. Drawing may be pending until a flush, a borrowed DC or
 * the deletion of the graphics brings it to memory, so tests that read the buffer directly go
 * through one of these first.
 */
#include "tests/platform/gdiplus_fixture.h"

namespace {

using namespace gdiplus_test;

using GraphicsTest = GdiplusTest;

TEST(GdiplusStartupTest, VersionAndInitialisation) {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    // Starts as a non-null value so that the check below can see the failing call clear it.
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
    // Rows are padded to a multiple of 4 bytes: 6 pixels take 18 bytes, and (18 + 3) & ~3 gives
    // 20. The buffer starts out white.
    Pixels24(int w, int h)
        : width(w), height(h), rowBytes((w * 3 + 3) & ~3), data(rowBytes * h, 0xFF) {}
    yplat::PixelTarget Target() {
        yplat::PixelTarget t;
        // The top row lies last in memory, so the target starts there and the negative stride
        // steps back towards the start of the buffer.
        t.bits = data.data() + static_cast<size_t>(height - 1) * rowBytes;
        t.width = width;
        t.height = height;
        t.stride = -rowBytes;
        t.bitsPerPixel = 24;
        return t;
    }
    // Pixel (x, y) counted from the top, as B G R.
    std::uint32_t At(int x, int y) const {
        const BYTE* p = data.data() + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3;
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    void Set(int x, int y, std::uint32_t v) {
        BYTE* p = data.data() + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3;
        p[0] = v & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = (v >> 16) & 0xFF;
    }
    // Members are initialised in the order of declaration, and data takes its size from rowBytes,
    // so rowBytes must stay ahead of it.
    int width, height, rowBytes;
    std::vector<BYTE> data;
};

TEST_F(GraphicsTest, BorrowedDcSeesGdiplusDrawingAndDrawsInOrder) {
    Pixels24 pixels(8, 4);
    // A made-up handle value; the test only needs to get the same one back.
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
    // While the DC is lent out, drawing and a second loan are both refused. Row 3 is checked at
    // the end to be still white.
    EXPECT_EQ(GdipDrawLineI(g, red, 0, 3, 7, 3), ObjectBusy);
    EXPECT_EQ(GdipGetDC(g, &borrowed), ObjectBusy);
    // "GDI" drawing while borrowed: over the first GDI+ line and on a fresh row.
    pixels.Set(3, 0, 0x00FF00);
    pixels.Set(3, 2, 0x00FF00);
    // Returning the wrong DC fails and does not end the loan, so the right one can still be
    // returned.
    EXPECT_EQ(GdipReleaseDC(g, reinterpret_cast<HDC>(0x3000000002)), InvalidParameter);
    ASSERT_EQ(GdipReleaseDC(g, dc), Ok);
    // The earlier failure is still reported: the successful release did not overwrite it.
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
    // Deleting the graphics also writes out its pending drawing.
    ASSERT_EQ(GdipDeleteGraphics(g), Ok);
    graphics_.clear();
    EXPECT_EQ(pixels.At(1, 1), 0u);
    EXPECT_EQ(pixels.At(2, 2), 0u);
    EXPECT_EQ(pixels.At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(pixels.At(5, 5), 0x123456u);
}

TEST_F(GraphicsTest, EightBitTargetsMapToTheNearestTableColour) {
    const DWORD colors[3] = {0xFFFFFF, 0x0000FF, 0xFF0000}; // white, blue, red
    // Index 0 is white in the table above, so the picture starts out white.
    std::vector<BYTE> data(4 * 2, 0);
    yplat::PixelTarget t;
    t.bits = data.data();
    t.width = 4;
    t.height = 2;
    t.stride = 4;
    t.bitsPerPixel = 8;
    t.colors = colors;
    t.colorCount = 3;
    GpGraphics* g = Graphics(t);
    // 0xF01010 lies nearest to red, index 2; 0x1010E0 in the next fill lies nearest to blue, index
    // 1.
    GdipFillRectangleI(g, Brush(0xFFF01010), 0, 0, 2, 1);
    GdipFillRectangleI(g, Brush(0xFF1010E0), 2, 1, 2, 1);
    GdipFlush(g, FlushIntentionFlush);
    EXPECT_EQ(std::vector<BYTE>(data.begin(), data.end()),
              (std::vector<BYTE>{2, 2, 0, 0, 0, 0, 1, 1}));
}

TEST_F(GraphicsTest, DcOriginAndClipComeFromTheTarget) {
    Pixels32 pixels(10, 10);
    yplat::DcTarget t;
    t.pixels = pixels.Target();
    t.origin = POINT{3, 2};
    t.hasClip = true;
    // The clip is in device pixels and does not move with the origin. The fill below covers device
    // columns 3 to 7 of row 2, and the clip ends before column 6, so 3 to 5 remain.
    t.clip = yplat::Region(0, 0, 6, 10);
    GpGraphics* g = nullptr;
    ASSERT_EQ(yplat::GdipCreateFromTarget(t, nullptr, &g), Ok);
    graphics_.push_back(g);
    GdipFillRectangleI(g, Brush(), 0, 0, 5, 1);
    // A row of the picture is 10 characters and a newline, so row 2 starts at 2 * 11 = 22.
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
    GdipGetSmoothingMode(g, &smoothing);
    GdipGetTextRenderingHint(g, &hint);
    GdipGetPixelOffsetMode(g, &offset);
    // The value reads back as it was set, not as another mode that might draw alike.
    EXPECT_EQ(smoothing, SmoothingModeHighQuality);
    EXPECT_EQ(hint, TextRenderingHintAntiAlias);
    EXPECT_EQ(offset, PixelOffsetModeHalf);
}

} // namespace
