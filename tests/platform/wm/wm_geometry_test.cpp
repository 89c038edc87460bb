/*
 * Checks the sizing, placing, stacking and lookup of windows, and the screen metrics, through
 * Win32 calls. Tests that look at messages build their windows first, clear the shared Recorder
 * log, make one call and then compare the message order or read single messages back. The Recorder
 * outlives a single call, so setup messages would be counted without ClearLog, and a handler
 * installed with On stays in force until it is removed. Rectangles passed to TopLevel and Child
 * hold edges, not sizes: {10, 10, 310, 210} is 300 by 200.
 */
#include "tests/platform/wm_fixture.h"

using namespace wmtest;

namespace {

class GeometryTest : public WmTest {};

TEST_F(GeometryTest, ShowingATopLevelWindowActivatesAndSizesIt) {
    HWND top = TopLevel("top", {10, 10, 310, 210});
    ClearLog();
    // ShowWindow returns the earlier visibility, not success: FALSE for the hidden window here,
    // TRUE for the second call below.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
    ExpectSequence({{top, WM_SHOWWINDOW},
                    {top, WM_WINDOWPOSCHANGING},
                    {top, WM_WINDOWPOSCHANGING, true},
                    {top, WM_WINDOWPOSCHANGED, true},
                    {top, WM_ACTIVATEAPP},
                    {top, WM_NCACTIVATE},
                    {top, WM_ACTIVATE},
                    {top, WM_SETFOCUS},
                    {top, WM_WINDOWPOSCHANGED},
                    {top, WM_SIZE},
                    {top, WM_MOVE}},
                   "show");
    // An lParam of zero tells that the message came from a ShowWindow call and not from a change
    // to an owner or parent.
    EXPECT_EQ(Recorder::Get().Of(WM_SHOWWINDOW)[0].lParam, 0);
    EXPECT_EQ(LOWORD(Recorder::Get().Of(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_TRUE(yplat::headless::NativeVisible(top));
    ClearLog();
    EXPECT_TRUE(ShowWindow(top, SW_SHOWNORMAL));
    EXPECT_TRUE(Recorder::Get().Of(WM_SIZE).empty()); // sent once
}

TEST_F(GeometryTest, FramedWindowsHaveAClientAreaInsideTheFrame) {
    HWND top = TopLevel("top", {10, 10, 310, 210});
    RECT wr, cr;
    GetWindowRect(top, &wr);
    GetClientRect(top, &cr);
    EXPECT_TRUE((wr == RECT{10, 10, 310, 210}));
    const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    // The sizing frame takes its width from both sides, while the caption takes height once, at
    // the top.
    EXPECT_TRUE((cr == RECT{0, 0, 300 - 2 * frame, 200 - 2 * frame - caption}));
    RECT adjusted{0, 0, cr.right, cr.bottom};
    // Runs the sum the other way: from the client size back to the outer 300 by 200. The left and
    // top edges move outwards below zero, so the sizes are compared as differences.
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 200);

    HWND child = Child("child", top, {20, 30, 120, 80});
    HWND inner = Child("inner", child, {5, 6, 25, 26}, 0, WS_CHILD | WS_VISIBLE | WS_BORDER);
    POINT p{0, 0};
    ClientToScreen(inner, &p);
    // Adds up the origins from the screen inwards: window 10, its frame, child 20, inner 5 and one
    // pixel for the border of inner. Going back to top's client area drops the window and frame
    // parts, which leaves 20 + 5 + 1 = 26 and 30 + 6 + 1 = 37.
    EXPECT_EQ(p.x, 10 + frame + 20 + 5 + 1);
    EXPECT_EQ(p.y, 10 + frame + caption + 30 + 6 + 1);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 26);
    EXPECT_EQ(p.y, 37);
    POINT q{0, 0};
    MapWindowPoints(inner, top, &q, 1);
    EXPECT_EQ(q.x, 26);
    GetWindowRect(inner, &wr);
    GetClientRect(inner, &cr);
    EXPECT_EQ(wr.right - wr.left, 20);
    // WS_BORDER takes one pixel from each side, so 20 becomes 18.
    EXPECT_TRUE((cr == RECT{0, 0, 18, 18}));
}

TEST_F(GeometryTest, SetWindowPosReportsSizeAndMove) {
    HWND top = TopLevel("top", {0, 0, 400, 300});
    ShowWindow(top, SW_SHOW);
    HWND c = Child("c", top, {10, 10, 60, 40});
    ClearLog();
    SetWindowPos(c, nullptr, 20, 25, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectSequence({{c, WM_WINDOWPOSCHANGING},
                    {c, WM_NCCALCSIZE},
                    {c, WM_WINDOWPOSCHANGED},
                    {c, WM_SIZE},
                    {c, WM_MOVE}},
                   "move and size");
    const auto size = Recorder::Get().Of(WM_SIZE)[0];
    EXPECT_EQ(size.wParam, WPARAM{SIZE_RESTORED});
    EXPECT_EQ(size.lParam, MAKELPARAM(100, 50));
    EXPECT_EQ(Recorder::Get().Of(WM_MOVE)[0].lParam, MAKELPARAM(20, 25));
    ClearLog();
    // SWP_NOSIZE makes the two zeros for the size count for nothing. Just x changes, from 20 to
    // 30, so WM_MOVE is expected and WM_SIZE is not.
    SetWindowPos(c, nullptr, 30, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ExpectSequence(
        {{c, WM_WINDOWPOSCHANGING}, {c, WM_NCCALCSIZE}, {c, WM_WINDOWPOSCHANGED}, {c, WM_MOVE}},
        "move only");
    ClearLog();
    // The handler edits the WINDOWPOS before it is applied, so the width of 10 asked for by
    // MoveWindow has to end up as 77.
    On(c, WM_WINDOWPOSCHANGING, [](HWND, UINT, WPARAM, LPARAM l, bool*) {
        reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
        return LRESULT{0};
    });
    MoveWindow(c, 30, 25, 10, 10, TRUE);
    RECT r;
    GetClientRect(c, &r);
    EXPECT_EQ(r.right, 77);
}

TEST_F(GeometryTest, MaximiseMinimiseAndRestoreKeepTheNormalRectangle) {
    HWND top = TopLevel("top", {50, 60, 450, 360});
    ShowWindow(top, SW_SHOW);
    ClearLog();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    EXPECT_EQ(Recorder::Get().Of(WM_SIZE).back().wParam, WPARAM{SIZE_MAXIMIZED});
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT cr;
    GetClientRect(top, &cr);
    // The client area spans the full work area, so a maximised window loses no width to its side
    // frames.
    EXPECT_EQ(cr.right, work.right - work.left);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(top, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // The placement must still give the rectangle from before the maximise. It is in work area
    // coordinates, which match screen coordinates while the work area starts at 0, 0.
    EXPECT_TRUE((wp.rcNormalPosition == RECT{50, 60, 450, 360}));

    ClearLog();
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    EXPECT_EQ(Recorder::Get().Of(WM_SIZE).back().wParam, WPARAM{SIZE_MINIMIZED});
    ClearLog();
    // Answering WM_QUERYOPEN with zero refuses the restore. The handler has to be cleared before
    // the next attempt can succeed.
    On(top, WM_QUERYOPEN, [](HWND, UINT, WPARAM, LPARAM, bool*) { return LRESULT{0}; });
    ShowWindow(top, SW_RESTORE);
    EXPECT_TRUE(IsIconic(top)); // refused
    Recorder::Get().handlers.clear();
    ShowWindow(top, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(top)); // it was maximised before
    // Restoring takes two steps here: the first went from minimised back to maximised, and this
    // one returns to the normal rectangle.
    ShowWindow(top, SW_RESTORE);
    RECT wr;
    GetWindowRect(top, &wr);
    EXPECT_TRUE((wr == RECT{50, 60, 450, 360}));
    EXPECT_EQ(Recorder::Get().Of(WM_SIZE).back().wParam, WPARAM{SIZE_RESTORED});
}

TEST_F(GeometryTest, ZOrderOfSiblingsAndOwnedWindows) {
    HWND top = TopLevel("top", {0, 0, 400, 300});
    HWND a = Child("a", top, {0, 0, 50, 50}, 1);
    HWND b = Child("b", top, {0, 0, 50, 50}, 2);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b); // newest on top
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);

    HWND other = TopLevel("other", {10, 10, 200, 200});
    HWND popup = TopLevel("popup", {20, 20, 60, 60}, WS_POPUP, 0, top);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    // None of these top-level windows has been shown, so the order has to hold for hidden ones
    // too. Raising top must carry its owned popup along and keep it directly above its owner.
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), popup);
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), top);
    HWND pinned = TopLevel("pinned", {0, 0, 10, 10}, WS_POPUP, WS_EX_TOPMOST);
    // HWND_TOP lifts a normal window just to the top of the normal ones; the topmost window stays
    // above it.
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), pinned);
    EXPECT_EQ(GetWindow(pinned, GW_HWNDNEXT), other);
}

TEST_F(GeometryTest, PointQueriesSkipHiddenAndDisabledWindows) {
    HWND top = TopLevel("top", {0, 0, 400, 300}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND a = Child("a", top, {10, 10, 110, 110}, 1);
    // b lacks WS_VISIBLE but lies above a, and the point 60, 60 is inside both, so the answer
    // shows whether a lookup skips hidden windows.
    HWND b = Child("b", top, {50, 50, 150, 150}, 2, WS_CHILD | WS_CLIPSIBLINGS);
    EXPECT_EQ(WindowFromPoint({60, 60}), a);
    EXPECT_EQ(ChildWindowFromPoint(top, {60, 60}), b); // hidden b is not skipped
    EXPECT_EQ(ChildWindowFromPointEx(top, {60, 60}, CWP_SKIPINVISIBLE), a);
    // A point in the parent but in no child gives the parent itself; a point outside the parent
    // gives null.
    EXPECT_EQ(ChildWindowFromPoint(top, {300, 200}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {500, 200}), nullptr);
    EnableWindow(a, FALSE);
    EXPECT_EQ(WindowFromPoint({60, 60}), top);
    EXPECT_EQ(WindowFromPoint({900, 900}), nullptr);
}

TEST_F(GeometryTest, MetricsAnswerForTheHeadlessScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_TRUE((work == RECT{0, 0, 1280, 984}));
    // The work area now starts 30 pixels down, so a top edge of 30 proves that later queries read
    // the new values and not the initial ones.
    yplat::headless::SetScreen(800, 600, {0, 30, 800, 600});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, 30);
}

} // namespace
