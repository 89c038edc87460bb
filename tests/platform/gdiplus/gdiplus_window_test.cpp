/*
 * Draws with GDI+ through the DC of a child window and reads the screen back, to check that
 * coordinates start at the child's corner and painting stops at its edges. The fixture starts GDI+
 * after the window system and shuts it down before it. The graphics is deleted before its DC is
 * released.
 */
#include "tests/platform/wm_fixture.h"

#include "platform/headless.h"
#include "platform/wingdi.h"
#include "platform/wingdiplus.h"

namespace {

using namespace wmtest;
using namespace Gdiplus;
namespace hl = yplat::headless;

class GdiplusWindowTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    void TearDown() override {
        GdiplusShutdown(token_);
        WmTest::TearDown();
    }
    ULONG_PTR token_ = 0;
};

TEST_F(GdiplusWindowTest, ClientDcOfAChildDrawsInsideTheChild) {
    HWND top = TopLevel("top", {0, 0, 200, 150}, WS_POPUP | WS_CLIPCHILDREN);
    ShowWindow(top, SW_SHOWNA);
    // The rectangle gives edges, not sizes: the child is 50 x 30, so its last pixel is (49, 29).
    HWND child = Child("child", top, {20, 30, 70, 60});
    hl::PumpMessages();
    HDC dc = GetDC(child);
    ASSERT_TRUE(dc);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFF0A141E, &brush);
    // Reaches past the child on all four sides.
    ASSERT_EQ(GdipFillRectangleI(g, brush, -10, -10, 100, 100), Ok);
    GdipDeleteBrush(brush);
    ASSERT_EQ(GdipDeleteGraphics(g), Ok);
    ReleaseDC(child, dc);
    const COLORREF ink = RGB(0x0A, 0x14, 0x1E);
    EXPECT_EQ(hl::ReadPixel(child, 0, 0), ink);
    EXPECT_EQ(hl::ReadPixel(child, 49, 29), ink);
    EXPECT_NE(hl::ReadPixel(top, 19, 30), ink); // the parent around the child is untouched
    EXPECT_NE(hl::ReadPixel(top, 70, 59), ink);
    EXPECT_NE(hl::ReadPixel(top, 20, 60), ink);
}

} // namespace
