/*
 * Checks GDI+ drawing on a real device context against what GDI draws or reads there. A test makes
 * a canvas, gets a graphics for its DC through FromDc, draws, and flushes or deletes the graphics
 * before it reads pixels, since GDI+ may hold drawing back until then. The graphics joins the
 * fixture's list and is deleted after the test body. Fonts and bitmaps taken over from GDI are
 * compared with their source in the same way.
 */
#include "tests/platform/gdi_test_util.h"
#include "tests/platform/gdiplus/gdiplus_fixture.h"

#include "platform/wingdi_font.h"

namespace {

using namespace gdiplus_test;

class GdiBindingTest : public GdiplusTest {
protected:
    GpGraphics* FromDc(HDC dc) {
        GpGraphics* g = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(dc, &g), Ok);
        if (g) graphics_.push_back(g);
        return g;
    }
};

TEST_F(GdiBindingTest, GdiDrawingThroughTheBorrowedDcLandsInOrder) {
    // A 24-bit bottom-up DIB section: GDI+ draws through a scratch surface.
    gditest::Canvas canvas(10, 4, 24, true);
    GpGraphics* g = FromDc(canvas.dc);
    GdipDrawLineI(g, Pen(0xFFFF0000), 0, 0, 9, 0);
    HDC dc = nullptr;
    ASSERT_EQ(GdipGetDC(g, &dc), Ok);
    ASSERT_EQ(dc, canvas.dc);
    EXPECT_EQ(GetPixel(dc, 9, 0), RGB(255, 0, 0)); // flushed before the DC was handed out
    HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    // The old pen is kept so that it can be selected again below: GDI does not delete a pen
    // properly while it is selected into a DC.
    HGDIOBJ old = SelectObject(dc, green);
    MoveToEx(dc, 4, 0, nullptr);
    LineTo(dc, 4, 3); // rows 0 to 2
    SelectObject(dc, old);
    DeleteObject(green);
    // The DC has to go back before the next GDI+ line, because a graphics refuses to draw while
    // its DC is lent out.
    ASSERT_EQ(GdipReleaseDC(g, dc), Ok);
    GdipDrawLineI(g, Pen(0xFF0000FF), 0, 2, 9, 2);
    GdipFlush(g, FlushIntentionFlush);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 0), RGB(0, 255, 0)); // GDI over the first GDI+ line
    EXPECT_EQ(GetPixel(canvas.dc, 5, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 4, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 4, 2), RGB(0, 0, 255)); // the later GDI+ line over GDI
    // LineTo leaves out its end point, so the green line stops at row 2 and this pixel keeps the
    // canvas white.
    EXPECT_EQ(GetPixel(canvas.dc, 4, 3), RGB(255, 255, 255));
}

TEST_F(GdiBindingTest, FramesMatchGdiPixelForPixel) {
    // The same inclusive frame (1, 1, 8, 4): GDI lines with the end point added, GDI+ lines.
    gditest::Canvas gdi(10, 6), gdiplus(10, 6);
    MoveToEx(gdi.dc, 1, 1, nullptr);
    LineTo(gdi.dc, 8, 1);
    LineTo(gdi.dc, 8, 4);
    LineTo(gdi.dc, 1, 4);
    // Each LineTo omits its last pixel, but the next one starts there, and this one ends on the
    // pixel the first began with. The frame closes without a gap.
    LineTo(gdi.dc, 1, 1);
    GpGraphics* g = FromDc(gdiplus.dc);
    GpPen* pen = Pen();
    GdipDrawLineI(g, pen, 1, 1, 8, 1);
    GdipDrawLineI(g, pen, 8, 1, 8, 4);
    GdipDrawLineI(g, pen, 8, 4, 1, 4);
    GdipDrawLineI(g, pen, 1, 4, 1, 1);
    GdipFlush(g, FlushIntentionFlush);
    EXPECT_EQ(gdiplus.Picture(), gdi.Picture());
    // Rows 1 and 4 have 8 pixels each, x from 1 to 8, and the two sides add rows 2 and 3: 16 + 4 =
    // 20.
    EXPECT_EQ(gdiplus.Count(RGB(0, 0, 0)), 2 * 8 + 2 * 2);
}

TEST_F(GdiBindingTest, ViewportOriginAndClipOfTheDcApply) {
    gditest::Canvas canvas(10, 6);
    SetViewportOrgEx(canvas.dc, 2, 1, nullptr);
    IntersectClipRect(canvas.dc, 0, 0, 5, 3); // logical, so target (2, 1) to (7, 4)
    GpGraphics* g = FromDc(canvas.dc);
    // The rectangle reaches past the canvas on every side, so only the DC's clip can limit the
    // result to 5 by 3 pixels.
    GdipFillRectangleI(g, Brush(), -10, -10, 100, 100);
    GdipFlush(g, FlushIntentionFlush);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 5 * 3);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0)); // logical (0, 0) is target (2, 1)
}

TEST_F(GdiBindingTest, EightBitSectionsKeepTheirColourTable) {
    gditest::Canvas canvas(4, 2, 8);
    GpGraphics* g = FromDc(canvas.dc);
    GdipFillRectangleI(g, Brush(0xFF7F7F7F), 0, 0, 4, 1);
    // Deleting the graphics writes its pending drawing to the bits, so no flush is needed. The
    // list is then emptied to keep TearDown from deleting it again.
    GdipDeleteGraphics(g);
    graphics_.clear();
    const auto* bits = static_cast<const BYTE*>(canvas.bits);
    EXPECT_EQ(bits[0], 127); // the grey ramp's entry for 0x7F
    // A row of four 8-bit pixels takes 4 bytes, so this is the first pixel of the second row,
    // which the fill did not touch.
    EXPECT_EQ(bits[4], 255);
}

TEST_F(GdiBindingTest, FontFromDcTakesTheSelectedFont) {
    gditest::Canvas canvas(4, 4);
    GpFont* font = nullptr;
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading, which is why the
    // GDI+ size below is exactly 16.
    lf.lfHeight = -16;
    lf.lfWeight = 700;
    const char16_t name[] = u"Arial";
    for (int i = 0; name[i]; ++i)
        lf.lfFaceName[i] = name[i];
    HFONT hfont = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(canvas.dc, hfont);
    ASSERT_EQ(GdipCreateFontFromDC(canvas.dc, &font), Ok);
    REAL size = 0;
    GdipGetFontSize(font, &size);
    EXPECT_EQ(size, 16);
    // GDI+ text in that font is as wide as GDI's.
    GpGraphics* g = FromDc(canvas.dc);
    const RectF origin{0, 0, 0, 0};
    RectF one{}, two{};
    GdipMeasureString(g, u"Wide", -1, font, &origin, nullptr, &one, nullptr, nullptr);
    GdipMeasureString(g, u"WideWide", -1, font, &origin, nullptr, &two, nullptr, nullptr);
    SIZE extent{};
    GetTextExtentPoint32W(canvas.dc, u"Wide", 4, &extent);
    // GdipMeasureString adds some padding around the text. Subtracting the width of one word from
    // that of two cancels it and leaves the advance of a single "Wide", which GDI's extent can be
    // compared with.
    EXPECT_NEAR(two.Width - one.Width, extent.cx, 2.0);
    GdipDeleteFont(font);
    SelectObject(canvas.dc, old);
    DeleteObject(hfont);
}

TEST_F(GdiBindingTest, BitmapFromHbitmapIsACopyOfItsPixels) {
    gditest::Canvas canvas(4, 4);
    SetPixel(canvas.dc, 0, 0, RGB(10, 20, 30));
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap, nullptr, &bitmap), Ok);
    gditest::Canvas target(8, 8);
    GpGraphics* g = FromDc(target.dc);
    // Each source pixel becomes a 2 by 2 block with no blending: (1, 1) still shows source pixel
    // (0, 0), and (2, 2) already shows the white (1, 1).
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    ASSERT_EQ(GdipDrawImageRectRectI(g, bitmap, 0, 0, 8, 8, 0, 0, 4, 4, UnitPixel, nullptr, nullptr,
                                     nullptr),
              Ok);
    GdipFlush(g, FlushIntentionFlush);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(target.dc, 2, 2), RGB(255, 255, 255));
    GdipDisposeImage(bitmap);
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFontFromDC(reinterpret_cast<HDC>(0x3000000123), &font), InvalidParameter);
    // Reusing g is harmless to the cleanup, as the first graphics is already in the fixture's
    // list.
    EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(0x3000000123), &g), InvalidParameter);
}

} // namespace
