/*
 * Sends system messages straight to probe windows and checks the visible result: repaints, palette
 * entries, caption geometry, hit codes and pixels. A sent message is handled before the call
 * returns, whereas queued work such as an ordinary repaint needs Pump, so where a test pumps
 * decides what it measures.
 */
#include "window/ypalette.h"

#include "ywinprobe.h"

using ywintest::WinProbe;

namespace {

class WinEvents : public ywintest::YWinTest {};

TEST_F(WinEvents, QueryNewPaletteRedrawsTheWindow) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 19, 19}, "kid:", 1, 1);
    // Gets the first paint out of the way, so that the count below rises by exactly one for the
    // palette message.
    Pump();
    const int paints = kid->paints;
    SendMessageW(kid->Handle(), WM_QUERYNEWPALETTE, 0, 0);
    Pump();
    EXPECT_EQ(kid->paints, paints + 1);
}

TEST_F(WinEvents, SystemColourChangeRebuildsTheSystemPalette) {
    WinProbe* top = Top("top:");
    ASSERT_TRUE(YPalette_IsInitialized());
    auto entry = [] {
        PALETTEENTRY e{};
        // The handle is asked for on every call, since a rebuild may replace the palette object.
        GetPaletteEntries(YPalette_Handle(), 5, 1, &e);
        return RGB(e.peRed, e.peGreen, e.peBlue);
    };
    const COLORREF built = entry();
    ASSERT_TRUE(YPalette_SetColor(5, RGB(1, 2, 3)));
    // Proves the overwrite took hold; without it the last comparison could pass although nothing
    // was rebuilt.
    ASSERT_EQ(entry(), RGB(1, 2, 3));
    SendMessageW(top->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    ASSERT_NE(YPalette_Handle(), nullptr);
    EXPECT_EQ(entry(), built);
    EXPECT_EQ(YPalette_Record()->count, kPaletteSize);
}

TEST_F(WinEvents, PaletteChangeOfAnotherWindowKeepsThePicture) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 9, 9}, "kid:", 1, 1);
    kid->SetStyleBits(YWin0::kStylePalette, true);
    Pump();
    const COLORREF corner = yplat::headless::ReadPixel(kid->Handle(), 0, 0);
    // wParam names the window that caused the change, here top, so kid is reacting to someone
    // else's palette.
    SendMessageW(kid->Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(top->Handle()), 0);
    EXPECT_EQ(yplat::headless::ReadPixel(kid->Handle(), 0, 0), corner);
    EXPECT_EQ(corner, RGB(128, 128, 128));
}

TEST_F(WinEvents, CaptionLayoutFollowsTheWindowSize) {
    WinProbe* top = Top("top:", {100, 100, 399, 299});
    top->EnableCaptionFrame(true);
    EXPECT_EQ(top->CaptionData()->frame.right, 299);
    top->Resize(400, 250);
    Pump();
    EXPECT_EQ(top->CaptionData()->frame.right, 399);
    EXPECT_EQ(top->CaptionData()->frame.bottom, 249);
}

TEST_F(WinEvents, CaptionFrameTurnsButtonHitsIntoCaptionHits) {
    WinProbe* top = Top("top:");
    struct Case {
        LRESULT fromDefault;
        LRESULT withCaption;
    };
    const Case cases[] = {
        {HTMINBUTTON, HTCAPTION}, {HTMAXBUTTON, HTCAPTION}, {HTCLOSE, HTCAPTION},
        {HTCAPTION, HTCAPTION},   {HTCLIENT, HTCLIENT},     {HTLEFT, HTLEFT},
    };
    for (const Case& c : cases) {
        top->hitTest = c.fromDefault;
        // The previous round leaves the frame on, so it is switched off before the default answer
        // is checked.
        top->EnableCaptionFrame(false);
        EXPECT_EQ(SendMessageW(top->Handle(), WM_NCHITTEST, 0, 0), c.fromDefault);
        top->EnableCaptionFrame(true);
        EXPECT_EQ(SendMessageW(top->Handle(), WM_NCHITTEST, 0, 0), c.withCaption);
    }
}

TEST_F(WinEvents, NonClientPaintDrawsTheFrameAndTheCaptionBar) {
    WinProbe* top = Top("top:");
    top->EnableCaptionFrame(true);
    SendMessageW(top->Handle(), WM_NCACTIVATE, TRUE, 0);
    const YWinCaption& c = *top->CaptionData();
    auto at = [&](int x, int y) { return yplat::headless::ReadPixel(top->Handle(), x, y, true); };
    EXPECT_EQ(at(0, 0), YUIColors_Color(3));
    EXPECT_EQ(at(c.caption.left + 1, c.caption.bottom), YUIColors_Color(34));
    const YRect close = c.buttons[2];
    EXPECT_EQ(at(close.left, close.top), YUIColors_Color(51)); // raised button frame
    SendMessageW(top->Handle(), WM_NCACTIVATE, FALSE, 0);
    // Read without a Pump: the caption must be redrawn in the inactive colour within the message
    // itself.
    EXPECT_EQ(at(c.caption.left + 1, c.caption.bottom), YUIColors_Color(24));
}

} // namespace
