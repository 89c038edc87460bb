/*
 * Checks when windows are painted, with which update rectangle, and which pixels end up on their
 * surfaces. The fixture installs one WM_PAINT handler for its windows that notes each paint in a
 * list and can fill with a chosen colour. Tests invalidate, move or scroll windows, then let the
 * paint happen through PumpMessages or force it with UpdateWindow or RDW_UPDATENOW, and compare
 * the list, the message log or single pixels. The list and the log have to be emptied after
 * set-up, or the first paints would be counted too.
 */
#include "tests/platform/wm_fixture.h"

#include "platform/wingdi.h"

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

class PaintTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        Recorder::Get().ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_NCMOUSEMOVE};
        // Registered with a null window, the handler serves the windows of a test without a
        // registration for each. It calls BeginPaint and EndPaint every time, as BeginPaint is
        // what validates the update region; without it WM_PAINT would keep coming.
        On(nullptr, WM_PAINT, [this](HWND h, UINT, WPARAM, LPARAM, bool*) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            painted.push_back({h, ps.rcPaint, ps.fErase});
            if (fill) {
                HBRUSH brush = CreateSolidBrush(fillColour);
                // Larger than the windows of the tests that turn fill on, so what limits the fill
                // is the clipping of the paint DC and not this rectangle.
                RECT all{0, 0, 2000, 2000};
                FillRect(ps.hdc, &all, brush);
                DeleteObject(brush);
            }
            EndPaint(h, &ps);
            return LRESULT{0};
        });
    }
    // Shows without activating and pumps until the first paints are done, then empties both
    // records. Calling it for a second window also drops what was recorded for the first.
    HWND Shown(const char* name, RECT r, const char16_t* cls = u"WmTest", DWORD style = WS_POPUP) {
        HWND h = TopLevel(name, r, style, 0, nullptr, cls);
        ShowWindow(h, SW_SHOWNA);
        hl::PumpMessages();
        painted.clear();
        ClearLog();
        return h;
    }
    struct Painted {
        HWND hwnd;
        RECT rcPaint;
        // Nonzero when the background was not erased, which leaves the erasing to the paint
        // handler.
        BOOL fErase;
    };
    std::vector<Painted> painted;
    bool fill = false;
    COLORREF fillColour = RGB(200, 0, 0);
};

TEST_F(PaintTest, PaintArrivesOnceWithTheBoundsOfTheUpdateRegion) {
    HWND w = Shown("w", {0, 0, 200, 100});
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    // The bounds take the smallest left and top and the largest right and bottom of the two
    // rectangles: left 10 from a, top 5 from b, right 40 from b, bottom 20 from a.
    EXPECT_TRUE((update == RECT{10, 5, 40, 20}));
    hl::PumpMessages();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE((painted[0].rcPaint == RECT{10, 5, 40, 20}));
    EXPECT_TRUE(Recorder::Get().Of(WM_ERASEBKGND).empty());
    // Painting emptied the update region, so nothing is left to report and the next pump handles
    // no message.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(hl::PumpMessages(), 0);
    RECT outside{150, 50, 400, 400};
    InvalidateRect(w, &outside, FALSE);
    hl::PumpMessages();
    EXPECT_TRUE((painted.back().rcPaint == RECT{150, 50, 200, 100})); // clipped to the client area
}

TEST_F(PaintTest, EraseComesFromBeginPaintWhenAsked) {
    HWND w = Shown("w", {0, 0, 100, 100});
    HWND bare = Shown("bare", {200, 0, 300, 100}, u"WmPlain");
    // TRUE asks for an erase. The request is kept with the update region until BeginPaint sends
    // WM_ERASEBKGND, which is why each WM_PAINT is logged before its erase.
    InvalidateRect(w, nullptr, TRUE);
    InvalidateRect(bare, nullptr, TRUE);
    hl::PumpMessages();
    // Topmost first: the window shown last.
    ExpectSequence({{bare, WM_PAINT}, {bare, WM_ERASEBKGND}, {w, WM_PAINT}, {w, WM_ERASEBKGND}},
                   "erase");
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_TRUE(painted[0].fErase);  // no brush: the window must erase
    EXPECT_FALSE(painted[1].fErase); // the class brush erased
    // The handler fills nothing here, so this colour comes from the class brush.
    EXPECT_EQ(hl::ReadPixel(w, 50, 50), RGB(240, 240, 240));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndValidateRectCancels) {
    HWND w = Shown("w", {0, 0, 100, 100});
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    ASSERT_EQ(painted.size(), 1u);
    // UpdateWindow sends WM_PAINT only when the update region is not empty, so the second call
    // adds no paint.
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 1u);
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    EXPECT_EQ(hl::PumpMessages(), 0);
    // Asks for a WM_PAINT without invalidating anything, so the paint arrives with an empty
    // rectangle.
    RedrawWindow(w, nullptr, nullptr, RDW_INTERNALPAINT);
    hl::PumpMessages();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_TRUE((painted[1].rcPaint == RECT{0, 0, 0, 0}));
    RECT r{5, 5, 10, 10};
    // RDW_UPDATENOW paints before the call returns; no pump is needed ahead of the checks.
    RedrawWindow(w, &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(painted.size(), 3u);
    EXPECT_TRUE((painted[2].rcPaint == r));
}

TEST_F(PaintTest, ClipChildrenKeepsParentAndChildUpdatesApart) {
    // Two trees that differ in WS_CLIPCHILDREN. With the style, invalidating the parent leaves the
    // child out; without it, the child below the invalid area is repainted as well.
    HWND clipping = Shown("clipping", {0, 0, 200, 200}, u"WmTest", WS_POPUP | WS_CLIPCHILDREN);
    HWND inside = Child("inside", clipping, {10, 10, 60, 60});
    HWND open = Shown("open", {300, 0, 500, 200});
    HWND inside2 = Child("inside2", open, {10, 10, 60, 60});
    hl::PumpMessages();
    painted.clear();
    InvalidateRect(clipping, nullptr, FALSE);
    InvalidateRect(open, nullptr, FALSE);
    hl::PumpMessages();
    std::vector<HWND> who;
    for (auto& p : painted)
        who.push_back(p.hwnd);
    // The window shown last is on top and paints first, followed by its child. The child named
    // inside is absent because its parent clips children.
    EXPECT_EQ(who, (std::vector<HWND>{open, inside2, clipping}));
    (void)inside;

    // The parent's paint DC leaves the child's pixels alone.
    fill = true;
    fillColour = RGB(0, 0, 255);
    RECT r{0, 0, 10, 10};
    InvalidateRect(inside, &r, FALSE);
    fillColour = RGB(0, 200, 0);
    // The handler reads fillColour when it runs, not when the area is invalidated, so the child is
    // painted green.
    UpdateWindow(inside);
    fillColour = RGB(0, 0, 255);
    InvalidateRect(clipping, nullptr, FALSE);
    UpdateWindow(clipping);
    EXPECT_EQ(hl::ReadPixel(clipping, 5, 5), RGB(0, 0, 255));
    // This pixel is (15, 15) in the parent. It lies in the area just filled blue and stays green
    // only because the parent's DC excludes the child.
    EXPECT_EQ(hl::ReadPixel(inside, 5, 5), RGB(0, 200, 0));
}

TEST_F(PaintTest, PaintDcIsClippedToTheUpdateRegionAndSiblingsAbove) {
    HWND w = Shown("w", {0, 0, 200, 200}, u"WmTest", WS_POPUP | WS_CLIPCHILDREN);
    // The siblings overlap in the parent from (50, 50) to (100, 100).
    HWND lower = Child("lower", w, {0, 0, 100, 100}, 1);
    HWND upper = Child("upper", w, {50, 50, 150, 150}, 2);
    hl::PumpMessages();
    fill = true;
    fillColour = RGB(10, 20, 30);
    InvalidateRect(upper, nullptr, FALSE);
    UpdateWindow(upper);
    fillColour = RGB(90, 80, 70);
    // Leaves out the right-hand 20 columns of the lower child, which gives the last check a pixel
    // inside the window but outside the update region.
    RECT part{0, 0, 80, 100};
    InvalidateRect(lower, &part, FALSE);
    UpdateWindow(lower);
    EXPECT_EQ(hl::ReadPixel(lower, 10, 10), RGB(90, 80, 70));
    // Point (70, 70) of the lower child is (20, 20) of the upper one, painted earlier in the other
    // colour.
    EXPECT_EQ(hl::ReadPixel(lower, 70, 70), RGB(10, 20, 30)); // covered by the upper sibling
    EXPECT_NE(hl::ReadPixel(lower, 90, 10), RGB(90, 80, 70)); // outside the update region
}

TEST_F(PaintTest, ClientDcDrawsAtOnce) {
    HWND w = Shown("w", {100, 100, 300, 200});
    HDC dc = GetDC(w);
    ASSERT_TRUE(dc);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    RECT r{10, 10, 20, 20};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_EQ(hl::ReadPixel(w, 15, 15), RGB(1, 2, 3));
    EXPECT_NE(hl::ReadPixel(w, 25, 15), RGB(1, 2, 3));
    // The DC has already been given back, so a second release fails with 0.
    EXPECT_EQ(ReleaseDC(w, dc), 0);
}

TEST_F(PaintTest, HidingAChildExposesTheParentBeneath) {
    HWND w = Shown("w", {0, 0, 200, 200}, u"WmTest", WS_POPUP | WS_CLIPCHILDREN);
    HWND c = Child("c", w, {20, 30, 70, 90});
    hl::PumpMessages();
    painted.clear();
    ShowWindow(c, SW_HIDE);
    hl::PumpMessages();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].hwnd, w);
    // The parent clips its children, so the child's area was not the parent's to paint until now.
    // Hiding the child invalidates just that rectangle, in the parent's client coordinates.
    EXPECT_TRUE((painted[0].rcPaint == RECT{20, 30, 70, 90}));
}

TEST_F(PaintTest, ResizingRepaintsAllWithRedrawStylesAndOnlyTheNewPartWithout) {
    HWND redraw = Shown("redraw", {0, 0, 100, 100});
    HWND keep = Shown("keep", {200, 0, 300, 100}, u"WmPlain");
    // Both windows start at 100x100. One class redraws fully on a size change, so its paint covers
    // all of 150x120; the other keeps its old pixels and paints only columns 100 to 150.
    SetWindowPos(redraw, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(keep, nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    hl::PumpMessages();
    ASSERT_EQ(painted.size(), 2u);
    // Matches by handle, so the result does not depend on which window paints first.
    for (auto& p : painted) {
        const RECT expected = p.hwnd == redraw ? RECT{0, 0, 150, 120} : RECT{100, 0, 150, 100};
        EXPECT_TRUE((p.rcPaint == expected));
    }
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheExposedStrip) {
    HWND w = Shown("w", {0, 0, 100, 100});
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    RECT r{0, 40, 100, 50};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
    RECT exposed{};
    // Content moves up by 30, so the band in rows 40 to 49 lands in rows 10 to 19 and the bottom
    // strip from 70 to 100 is left exposed. SW_INVALIDATE adds that strip to the update region.
    EXPECT_EQ(ScrollWindowEx(w, 0, -30, nullptr, nullptr, nullptr, &exposed, SW_INVALIDATE),
              SIMPLEREGION);
    EXPECT_TRUE((exposed == RECT{0, 70, 100, 100}));
    EXPECT_EQ(hl::ReadPixel(w, 50, 15), RGB(9, 9, 9));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE((update == exposed));
    // The region must exist before the call, which replaces its contents with the exposed area.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // Without SW_INVALIDATE the strip is only reported. Moving right by 10 exposes columns 0 to
    // 10.
    ScrollWindowEx(w, 10, 0, nullptr, nullptr, rgn, nullptr, 0);
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_TRUE((box == RECT{0, 0, 10, 100}));
    DeleteObject(rgn);

    HDC dc2 = GetDC(w);
    RECT scroll{0, 0, 100, 50}, dcExposed{};
    // The same rectangle serves as scroll area and clip, so pixels moved below row 50 are cut off
    // and rows 0 to 20 are exposed.
    EXPECT_TRUE(ScrollDC(dc2, 0, 20, &scroll, &scroll, nullptr, &dcExposed));
    EXPECT_TRUE((dcExposed == RECT{0, 0, 100, 20}));
    ReleaseDC(w, dc2);
}

TEST_F(PaintTest, InvalidateRgnTakesTheRegionObject) {
    HWND w = Shown("w", {0, 0, 100, 100});
    HRGN rgn = CreateRectRgn(5, 6, 25, 36);
    InvalidateRgn(w, rgn, FALSE);
    // Deleted before the paint on purpose: the update region must not depend on the caller's
    // object.
    DeleteObject(rgn);
    hl::PumpMessages();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE((painted[0].rcPaint == RECT{5, 6, 25, 36}));
}

TEST_F(PaintTest, FrameChangesPaintTheNonClientArea) {
    HWND top = TopLevel("top", {0, 0, 300, 200});
    ShowWindow(top, SW_SHOWNA);
    hl::PumpMessages();
    ClearLog();
    SetWindowPos(top, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    hl::PumpMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_NCPAINT).size(), 1u);
    // The last argument selects window coordinates instead of client coordinates, so row 10 falls
    // in the caption. The window was shown and changed without activation, hence the inactive
    // colour.
    EXPECT_EQ(hl::ReadPixel(top, 100, 10, true), RGB(191, 205, 219)); // inactive caption
}

TEST_F(PaintTest, AWindowWiderThanAnySurfaceShowsAndPaintsItsFrame) {
    // A message box of a very long path once came out this wide.
    for (const LONG width : {32767L, 32768L, 45000L}) {
        HWND wide = TopLevel("wide", {-200, 0, width - 200, 150});
        ShowWindow(wide, SW_SHOW);
        hl::PumpMessages();
        RedrawWindow(wide, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(IsWindowVisible(wide)) << width;
        DestroyWindow(wide);
        hl::PumpMessages();
    }
}

// A captioned popup has no track limits, so its frame can lie past the end of
// its surface: the part beside the surface is left out, the rest is painted.
TEST_F(PaintTest, AFrameWiderThanItsSurfacePaintsThePartOnIt) {
    constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    for (const LONG width : {32768L, 32800L, 45000L}) {
        HWND wide = TopLevel("wide", {-200, 0, width - 200, 150}, kBoxStyle);
        ShowWindow(wide, SW_SHOW);
        hl::PumpMessages();
        RECT r{};
        GetWindowRect(wide, &r);
        // Guards the pixel checks: if the window had been cut to a smaller width, they would no
        // longer test a frame that runs past the surface.
        ASSERT_EQ(r.right - r.left, width) << "no limit cuts the window to its surface";
        RedrawWindow(wide, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        // Samples the caption near the left end and far to the right, both at window columns below
        // 32767. SW_SHOW activates the window, so this is the active caption colour.
        EXPECT_EQ(hl::ReadPixel(wide, 300, 10, true), RGB(153, 180, 209)) << width;
        EXPECT_EQ(hl::ReadPixel(wide, 32000, 10, true), RGB(153, 180, 209)) << width;
        DestroyWindow(wide);
        hl::PumpMessages();
    }
}

TEST_F(PaintTest, TheCaptionBarShowsTheWindowText) {
    HWND titled = TopLevel("titled", {0, 0, 300, 200});
    // Placed below the titled window so that the two do not overlap. Its name is passed to
    // TopLevel but does not become its window text.
    HWND bare = TopLevel("bare", {0, 300, 300, 500});
    SetWindowTextW(titled, u"Tandrel : roses.qxe");
    for (HWND w : {titled, bare})
        ShowWindow(w, SW_SHOWNA);
    hl::PumpMessages();
    RECT window{}, client{};
    GetWindowRect(titled, &window);
    GetClientRect(titled, &client);
    POINT origin{0, 0};
    ClientToScreen(titled, &origin);
    // The distance from the window's top edge to its client area: the rows that hold the border
    // and the caption.
    const int barBottom = origin.y - window.top;
    const auto text = [&](HWND w, int x0, int x1) {
        int n = 0;
        // Adds 1 for each pixel of exactly the caption text colour between columns x0 and x1.
        // Blended pixels at the edges of letters do not count.
        for (int y = 0; y < barBottom; ++y)
            for (int x = x0; x < x1; ++x)
                n += hl::ReadPixel(w, x, y, true) == RGB(67, 78, 84); // inactive caption text
        return n;
    };
    EXPECT_GT(text(titled, 0, 150), 20) << "the title on the bar";
    EXPECT_EQ(text(titled, 200, 300), 0) << "the bar beyond the title";
    EXPECT_EQ(text(bare, 0, 300), 0) << "no text, no title";
}

TEST_F(PaintTest, ScrollDcMovesMemoryPixelsInLogicalCoordinates) {
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetPixel(mem, 5, 5, RGB(1, 2, 3));
    RECT scroll{0, 0, 40, 40}, exposed{};
    // The pixel moves from x 5 to x 15, and the ten columns it came past on the left are exposed.
    ASSERT_TRUE(ScrollDC(mem, 10, 0, &scroll, &scroll, nullptr, &exposed));
    EXPECT_EQ(GetPixel(mem, 15, 5), RGB(1, 2, 3));
    EXPECT_TRUE((exposed == RECT{0, 0, 10, 40}));
    // From here logical (x, y) is device (x + 2, y + 3). The pixel at device (15, 5) is logical
    // (13, 2), and scrolling down by 4 puts it at logical (13, 6).
    SetViewportOrgEx(mem, 2, 3, nullptr);
    ASSERT_TRUE(ScrollDC(mem, 0, 4, &scroll, &scroll, nullptr, &exposed));
    EXPECT_EQ(GetPixel(mem, 13, 6), RGB(1, 2, 3)); // device (15, 9)
    EXPECT_TRUE((exposed == RECT{0, 0, 38, 4}));   // the bitmap ends at logical 38
    // A bitmap must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 0); // released
}

} // namespace

// A window made smaller paints its new frame before its children are laid out
// again: children that still reach past the client area do not keep it from
// the frame, as children show only inside the client area.
TEST_F(PaintTest, AShrunkWindowPaintsItsWholeFrameOverChildrenNotYetMoved) {
    HWND top = TopLevel("top", {0, 0, 300, 200});
    ShowWindow(top, SW_SHOWNA);
    RECT client{};
    GetClientRect(top, &client);
    // Fills the whole client area and is never resized here, so after the shrink it reaches past
    // the right and bottom edges of the new one.
    Child("c", top, {0, 0, client.right, client.bottom});
    // Makes the child paint in fillColour, so any child pixel that spilled onto the frame would
    // differ from the border.
    fill = true;
    hl::PumpMessages();
    SetWindowPos(top, nullptr, 0, 0, 220, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    hl::PumpMessages();
    const COLORREF border = hl::ReadPixel(top, 1, 100, true); // the left edge, beside no child
    // The reference pixel must itself be frame colour, or the comparisons below would prove
    // nothing.
    ASSERT_NE(border, fillColour);
    // The window is now 220x150, so column 218 and row 148 lie on the right and bottom borders.
    EXPECT_EQ(hl::ReadPixel(top, 218, 100, true), border) << "right edge";
    EXPECT_EQ(hl::ReadPixel(top, 100, 148, true), border) << "bottom edge";
    EXPECT_EQ(hl::ReadPixel(top, 218, 148, true), border) << "corner";
}
