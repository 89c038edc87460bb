/*
 * Checks the state a device context holds and the lifetime of the objects selected into it. The
 * tests create memory or surface DCs, change them through the GDI calls, and read the result back
 * through getters, pixels or the raw buffer. They rely on one ownership rule: an object deleted
 * while selected lives on until the DC lets go of it, and a bitmap can be in one DC only. The last
 * tests cover the helpers that fill and blend directly on a DC object, and the colour management
 * modes.
 */
#include "tests/platform/gdi_test_util.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_seam.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using gditest::Canvas;

TEST(GdiDc, MemoryDcStartsWithStockObjectsAndSelectReturnsPrevious) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    BITMAP bm{};
    // A new memory DC holds a 1 by 1 bitmap of 1 bit, which is why a bitmap made compatible with
    // it is monochrome too.
    ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);

    HPEN a = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN b = CreatePen(PS_SOLID, 2, RGB(0, 255, 0));
    EXPECT_EQ(SelectObject(dc, a), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, b), a);
    // Putting the stock pen back frees b from the DC, so both pens can be deleted at once.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), b);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiDc, DeleteWhileSelectedIsDeferredUntilDeselected) {
    // The count is compared with this starting value because other objects may already be alive.
    // It rises by one for the DC and brush together, so DCs are not part of it.
    const size_t live = yplat::LiveGdiObjectCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(yplat::LiveGdiObjectCount(), live + 1);
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH)); // still alive while selected
    EXPECT_EQ(SelectObject(dc, old), brush);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(yplat::LiveGdiObjectCount(), live);

    HPEN pen = CreatePen(PS_SOLID, 3, 0);
    SelectObject(dc, pen);
    DeleteObject(pen);
    DeleteDC(dc); // deleting the DC releases the pen
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(yplat::LiveGdiObjectCount(), live);
}

TEST(GdiDc, StockObjectsSurviveDeleteObject) {
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    // Deleting a stock object reports success but does nothing: the handle keeps its type and is
    // handed out again.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(GetStockObject(BLACK_PEN), pen);
    EXPECT_EQ(GetStockObject(STOCK_LAST + 1), nullptr);
}

// Ignores the stock index and makes a new bare font object, which is enough to be selected and to
// report its type.
std::shared_ptr<yplat::GdiObject> MakeTestFont(int) {
    return std::make_shared<yplat::GdiObject>(yplat::GdiKind::Font);
}

TEST(GdiDc, StockFontsComeFromTheInstalledFactory) {
    yplat::StockFontFactory previous = yplat::SetStockFontFactory(MakeTestFont);
    HGDIOBJ font = GetStockObject(OEM_FIXED_FONT);
    // The previous factory goes back before the checks, so a failing one cannot leave the test
    // factory installed. The font already made stays valid.
    yplat::SetStockFontFactory(previous);
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    DeleteDC(dc);
}

TEST(GdiDc, BitmapLivesInOneDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 4, 4); // a has the mono default bitmap
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(a, bitmap);
    ASSERT_NE(old, nullptr);
    // The bitmap is still in a, so b refuses it with null. Once a has its old bitmap back, the
    // same call succeeds.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    // b still holds the bitmap here, and deleting the DC releases it before the bitmap itself is
    // deleted.
    DeleteDC(b);
    DeleteDC(a);
    DeleteObject(bitmap);
}

TEST(GdiDc, SetPixelAndGetPixelOnDibSection) {
    Canvas c(16, 12);
    EXPECT_EQ(SetPixel(c.dc, 3, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(c.dc, 3, 2), RGB(10, 20, 30));
    // Memory layout: top-down rows, bytes blue, green, red, 0.
    const auto* p = static_cast<const unsigned char*>(c.bits) + 2 * 16 * 4 + 3 * 4;
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    EXPECT_EQ(p[3], 0);
    EXPECT_EQ(GetPixel(c.dc, 16, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, -1, 0, 0), CLR_INVALID);
}

TEST(GdiDc, SurfaceDcDrawsAtOriginInsideClip) {
    auto surface = yplat::Surface::Create(20, 10);
    // The clip is given in surface coordinates and its right edge is exclusive. With the origin at
    // {5, 2}, logical (10, 0) is surface (15, 2), the first pixel outside.
    HDC dc = yplat::CreateSurfaceDC(surface, POINT{5, 2}, yplat::Region(5, 2, 15, 8), nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(surface->Row(2)[5], 0x00FF0000u);
    EXPECT_EQ(SetPixel(dc, 10, 0, RGB(255, 0, 0)), CLR_INVALID); // outside the clip
    EXPECT_EQ(surface->Row(2)[15], 0u);
    // Replaces origin and clip together, so the same logical (10, 0) now means surface (10, 0) and
    // can be drawn.
    EXPECT_TRUE(yplat::SetSurfaceDCClip(dc, POINT{0, 0}, yplat::Region(0, 0, 20, 10)));
    SetPixel(dc, 10, 0, RGB(0, 0, 255));
    EXPECT_EQ(surface->Row(0)[10], 0x000000FFu);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_FALSE(DeleteDC(dc)); // not a memory DC
    EXPECT_TRUE(yplat::DeleteSurfaceDC(dc));
}

TEST(GdiDc, SaveAndRestoreDc) {
    Canvas c(4, 4);
    SetTextColor(c.dc, RGB(1, 1, 1));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    const int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SelectObject(c.dc, pen);
    SetTextColor(c.dc, RGB(2, 2, 2));
    SetViewportOrgEx(c.dc, 1, 1, nullptr);
    EXPECT_EQ(SaveDC(c.dc), 2);
    SetBkMode(c.dc, TRANSPARENT);
    // -1 undoes the latest save only: the background mode is OPAQUE again while the text colour
    // set before that save stays RGB(2, 2, 2).
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(c.dc), RGB(2, 2, 2));
    // A positive number names a saved level. Going back to 1 restores the first colour, pen and
    // origin and uses that level up, so repeating the call below fails.
    EXPECT_TRUE(RestoreDC(c.dc, 1));
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 1, 1));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    POINT org{};
    GetViewportOrgEx(c.dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_FALSE(RestoreDC(c.dc, 1));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BITMAP), c.bitmap);
    DeleteObject(pen);
}

TEST(GdiDc, DeviceCapsOfTheScreen) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // The depth reported is that of the screen, although the DC holds a 1-bit bitmap.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 0);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_TRUE(GdiFlush());
    DeleteDC(dc);
}

TEST(GdiDc, ModesReturnPreviousValues) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextAlign(dc, TA_BASELINE), UINT(TA_TOP));
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_BASELINE));
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    // 0 is no valid drawing mode, so the call returns 0 for failure and not the R2_XORPEN set just
    // before.
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    DeleteDC(dc);
}

TEST(GdiDc, HelpersForTextClipAndBlend) {
    Canvas c(8, 4);
    auto dc = yplat::LookupDC(c.dc);
    ASSERT_TRUE(dc);
    // The clip is set through the handle after dc was looked up, and the helpers below must still
    // obey it: the fill asked for columns 4 to 8 reaches only 4 and 5.
    IntersectClipRect(c.dc, 0, 0, 6, 4);
    yplat::FillDeviceRect(*dc, RECT{4, 0, 8, 1}, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 6, 0), CLR_INVALID); // outside the clip
    const unsigned char mask[2 * 3] = {255, 0, 128, 0, 255, 255};
    // The mask is 3 wide and 2 high with a stride of 3, placed at (4, 2). Its third column falls
    // on x = 6, outside the clip, so coverage 128 and 255 there leave the pixels white.
    yplat::BlendCoverageMask(*dc, 4, 2, mask, 3, 2, 3, RGB(0, 0, 0));
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.Picture()[0], "....##..");
    EXPECT_EQ(GetPixel(c.dc, 4, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 5, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 5, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 6, 3), RGB(255, 255, 255)); // clipped when blended
    // With the clip gone the third column is drawn: black at coverage 128 over white leaves 255 *
    // 127 / 255 = 127.
    yplat::BlendCoverageMask(*dc, 4, 2, mask, 3, 2, 3, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 6, 2), RGB(127, 127, 127));
    yplat::DCPixels pixels;
    ASSERT_TRUE(yplat::GetDCPixels(c.dc, &pixels));
    EXPECT_EQ(pixels.top, c.bits);
    // 8 pixels of 4 bytes each. The pitch is positive because the rows run from the top down.
    EXPECT_EQ(pixels.pitch, 32);
    EXPECT_EQ(pixels.bpp, 32);
}

// The 32-bit row path mixes every coverage and colour as the generic pixel path of 24 bits.
TEST(GdiDrawHelpers, CoverageBlendsAlikeOn32And24Bits) {
    constexpr int kSize = 256;
    gditest::Canvas wide(kSize, kSize, 32), narrow(kSize, kSize, 24);
    std::vector<unsigned char> mask(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The column is the coverage and the row varies the colour underneath, so each of the
            // 256 coverages meets 256 backgrounds. Column 0 must keep its background, RGB(9, 9,
            // 27) in row 9, and column 255 must take the full blend colour.
            mask[y * kSize + x] = static_cast<unsigned char>(x);
            const COLORREF under = RGB(y, (x * 7 + y) & 0xFF, (y * 3) & 0xFF);
            SetPixel(wide.dc, x, y, under);
            SetPixel(narrow.dc, x, y, under);
        }
    for (gditest::Canvas* c : {&wide, &narrow})
        yplat::BlendCoverageMask(*yplat::LookupDC(c->dc), 0, 0, mask.data(), kSize, kSize, kSize,
                                 RGB(250, 20, 130));
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            differing += GetPixel(wide.dc, x, y) != GetPixel(narrow.dc, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(GetPixel(wide.dc, 255, 9), RGB(250, 20, 130));
    EXPECT_EQ(GetPixel(wide.dc, 0, 9), RGB(9, 9, 27));
}

} // namespace

namespace {

// Colour management is accepted and ignored: every device context is unmanaged.
TEST(GdiICM, ModesAreAcceptedAndTheOldModeIsOff) {
    gditest::Canvas canvas(2, 2);
    EXPECT_EQ(SetICMMode(canvas.dc, ICM_ON), ICM_OFF);
    // The old mode still reads as off right after ICM_ON was accepted, so nothing is stored. An
    // unknown mode or a null DC gives 0, which is not the value of ICM_OFF.
    EXPECT_EQ(SetICMMode(canvas.dc, ICM_OFF), ICM_OFF);
    EXPECT_EQ(SetICMMode(canvas.dc, 7), 0);
    EXPECT_EQ(SetICMMode(nullptr, ICM_ON), 0);
}

} // namespace
