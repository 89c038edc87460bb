/*
 * Covers window behaviour that lies outside layout, painting and queue order: transparent
 * overlays, scripted message boxes, requests from the desktop, waits, owned popups, frame changes
 * and modal owners. A typical test builds windows, clears the log after set-up, triggers one
 * action and checks the recorded messages together with the resulting window state. The headless
 * calls play the part of the user and the desktop, and several of their effects are checked after
 * PumpMessages has run.
 */
#include "tests/platform/wm_fixture.h"

#include "platform/wingdi.h"
#include "platform/winprocess.h"

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

class MiscTest : public WmTest {};

TEST_F(MiscTest, TransparentOverlayInvertsThePixelsOfTheWindowBeneath) {
    HWND frame = TopLevel("frame", {100, 100, 400, 300}, WS_POPUP | WS_VISIBLE);
    hl::PumpMessages();
    HDC dc = GetDC(frame);
    HBRUSH brush = CreateSolidBrush(RGB(10, 100, 200));
    RECT all{0, 0, 300, 200};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(frame, dc);

    // The overlay's client origin is (20, 10) in the frame's client area, as both are popups
    // without a border.
    HWND overlay = TopLevel("overlay", {120, 110, 380, 290}, WS_POPUP, WS_EX_TRANSPARENT, frame);
    ShowWindow(overlay, SW_SHOWNOACTIVATE);
    hl::PumpMessages();
    EXPECT_FALSE(hl::NativeVisible(overlay)); // it owns no pixels
    EXPECT_EQ(hl::ReadPixel(frame, 50, 50), RGB(10, 100, 200));
    HDC odc = GetDC(overlay);
    // Rows 40 to 42 of the overlay are rows 50 to 52 of the frame, because the bottom edge 43 is
    // exclusive. So row 51 is inverted, 255 - 10 = 245, 255 - 100 = 155 and 255 - 200 = 55, while
    // row 53 keeps its colour.
    RECT band{0, 40, 260, 43};
    InvertRect(odc, &band);
    ReleaseDC(overlay, odc);
    EXPECT_EQ(hl::ReadPixel(frame, 50, 51), RGB(245, 155, 55));
    EXPECT_EQ(hl::ReadPixel(frame, 50, 53), RGB(10, 100, 200));
    // The point lies inside both windows, but hit testing passes through the transparent one.
    EXPECT_EQ(WindowFromPoint({150, 151}), frame);
}

TEST_F(MiscTest, MessageBoxesAnswerFromTheScriptAndRecordTheirText) {
    // One answer is queued and the first box uses it up. The later boxes fall back on their
    // default button: No through MB_DEFBUTTON2, then OK.
    hl::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(
        MessageBoxW(nullptr, u"Save the changes?", u"Chart", MB_YESNOCANCEL | MB_ICONQUESTION),
        IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Chart", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "This system is too old.", nullptr, MB_ICONERROR), IDOK);
    const auto boxes = hl::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"Save the changes?");
    EXPECT_EQ(boxes[0].caption, u"Chart");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    // Text given to the ANSI call is recorded as UTF-16, and a null caption is recorded as
    // "Error".
    EXPECT_EQ(boxes[2].text, u"This system is too old.");
    EXPECT_EQ(boxes[2].caption, u"Error");
}

TEST_F(MiscTest, DesktopCloseRequestReachesTheWindowAsWmClose) {
    HWND frame = TopLevel("frame", {0, 0, 300, 200});
    ShowWindow(frame, SW_SHOW);
    // Returning without DestroyWindow refuses the close; the default handling of WM_CLOSE would
    // destroy the window.
    On(frame, WM_CLOSE, [](HWND, UINT, WPARAM, LPARAM, bool*) { return LRESULT{0}; });
    hl::RequestClose(frame);
    hl::PumpMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(IsWindow(frame)); // the handler kept it
}

TEST_F(MiscTest, TheDesktopMovesAndFocusesTopLevelWindows) {
    HWND frame = TopLevel("frame", {0, 0, 300, 200});
    ShowWindow(frame, SW_SHOW);
    hl::FocusElsewhere();
    hl::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    hl::FocusReturns(frame);
    hl::DesktopMoves(frame, {40, 50, 440, 350});
    // Cleared after the desktop's requests but before the pump, so the single WM_SIZE and WM_MOVE
    // counted below are logged from here on. The new rectangle changes both size (300x200 to
    // 400x300) and position.
    ClearLog();
    hl::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), frame);
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right, 440);
    EXPECT_EQ(Recorder::Get().Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(Recorder::Get().Of(WM_MOVE).size(), 1u);
}

DWORD WINAPI QuickThread(LPVOID) {
    return 7;
}

TEST_F(MiscTest, MsgWaitReturnsForASignalledHandleOrInput) {
    HANDLE thread = CreateThread(nullptr, 0, QuickThread, nullptr, 0, nullptr);
    ASSERT_TRUE(thread);
    // A thread handle becomes signalled when its thread ends, so the infinite wait finishes and
    // reports index 0.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
    HWND w = TopLevel("w", {0, 0, 10, 10}, WS_POPUP);
    PostMessageW(w, WM_USER, 0, 0);
    // Input is reported as WAIT_OBJECT_0 plus the handle count. With no handles that is again
    // WAIT_OBJECT_0, this time meaning the posted message.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(MiscTest, OwnedPopupsHideWithAMinimisedOwner) {
    HWND frame = TopLevel("frame", {0, 0, 300, 200});
    HWND tool = TopLevel("tool", {50, 50, 100, 100}, WS_POPUP, 0, frame);
    ShowWindow(frame, SW_SHOW);
    ShowWindow(tool, SW_SHOWNA);
    ClearLog();
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(tool));
    // The single record belongs to the tool window. Its lParam tells a hide caused by the owner
    // from a direct ShowWindow call, which passes 0.
    auto shows = Recorder::Get().Of(WM_SHOWWINDOW);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].lParam, SW_PARENTCLOSING);
    ShowWindow(frame, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(tool));
    // The log was not cleared after minimising, so the newest entry is the one that belongs to the
    // restore.
    shows = Recorder::Get().Of(WM_SHOWWINDOW);
    EXPECT_EQ(shows.back().lParam, SW_PARENTOPENING);
}

TEST_F(MiscTest, FrameChangeReportsSizeOnlyWhenTheClientAreaChanges) {
    HWND top = TopLevel("top", {0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
    hl::PumpMessages();
    ClearLog();
    // SWP_FRAMECHANGED makes the window recalculate its client area. The style is still the same,
    // so the result is too and no WM_SIZE follows.
    SetWindowPos(top, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_TRUE(Recorder::Get().Of(WM_SIZE).empty());
    // Adding a caption takes rows from the client area once the next SetWindowPos recalculates the
    // frame. The outer size stays at 300x200, but the client size shrinks and its origin moves
    // down, hence one WM_SIZE and one WM_MOVE.
    SetWindowLongPtrW(top, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    SetWindowPos(top, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const auto sizes = Recorder::Get().Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    RECT cr;
    GetClientRect(top, &cr);
    EXPECT_EQ(sizes[0].lParam,
              MAKELPARAM(static_cast<WORD>(cr.right), static_cast<WORD>(cr.bottom)));
    EXPECT_EQ(Recorder::Get().Of(WM_MOVE).size(), 1u);
}

TEST_F(MiscTest, PressOnADisabledOwnerBringsItsModalPopupForward) {
    HWND owner = TopLevel("owner", {0, 0, 400, 300});
    HWND dialog = TopLevel("dialog", {500, 0, 700, 200}, WS_POPUP | WS_CAPTION, 0, owner);
    ShowWindow(owner, SW_SHOW);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableWindow(owner, FALSE);
    // Clears the activation left by showing the dialog, so that the final check can pass only
    // through the click.
    SetActiveWindow(nullptr);
    ClearLog();
    // The point hits the owner, which covers x 0 to 400; the dialog starts at x 500. The press
    // activates the dialog and is not delivered as WM_LBUTTONDOWN.
    hl::Click(100, 100);
    hl::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_TRUE(Recorder::Get().Of(WM_LBUTTONDOWN).empty());
}

} // namespace
