/*
 * Drives the self-drawn caption of a top-level window and checks its layout, hit testing, button
 * presses, hover and activation state. CaptionData stays null until EnableCaptionFrame(true), so
 * that call must come before the rectangles are read. Nc turns a point inside one of those
 * rectangles into a screen position and sends it as a non-client message. A press, its release and
 * the resulting system command are then followed through the probe's state and the shared log_,
 * with Pump delivering what was posted.
 */
#include "ywinprobe.h"

#include <algorithm>

using ywintest::WinProbe;

namespace {

class CaptionFrame : public ywintest::YWinTest {
protected:
    // Sends a non-client mouse message at a point relative to the window's corner.
    static void Nc(WinProbe* w, UINT message, YPoint at) {
        // These messages carry screen coordinates, so the window's corner is added: with the
        // window at 100, 100 a point of 10, 10 is packed as 110, 110.
        const YRect r = w->GetWindowRect();
        SendMessageW(w->Handle(), message, HTCAPTION, MAKELPARAM(r.left + at.x, r.top + at.y));
    }
    static YPoint Centre(const YRect& r) {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(CaptionFrame, IsOffUnlessSwitchedOn) {
    WinProbe* top = Top("top:");
    EXPECT_EQ(top->CaptionData(), nullptr);
    EXPECT_EQ(top->CaptionFlags(), 0);
    EXPECT_EQ(top->HitTestCaptionButton(10, 10), 0);
    Nc(top, WM_NCLBUTTONDOWN, {10, 10});
    EXPECT_EQ(top->Defaulted(WM_NCLBUTTONDOWN), 1);
}

TEST_F(CaptionFrame, LayoutPlacesThreeSquareButtonsAtTheRightOfTheCaption) {
    WinProbe* top = Top("top:", {100, 100, 399, 299});
    top->EnableCaptionFrame(true);
    ASSERT_NE(top->CaptionData(), nullptr);
    const YWinCaption& c = *top->CaptionData();
    const int fx = GetSystemMetrics(SM_CXFRAME);
    const int fy = GetSystemMetrics(SM_CYFRAME);
    const int ch = GetSystemMetrics(SM_CYCAPTION);
    // A button side is capped at 14 and otherwise follows the caption height: a height of 19 gives
    // min(14, 16) = 14, while 15 gives 12.
    const int s = std::min(14, ch - 3);
    // Rectangles are window-relative with inclusive edges, so a window from 100 to 399 is 300 wide
    // and ends at 299; sizes therefore need the + 1 below.
    EXPECT_EQ(c.frame.right, 299);
    EXPECT_EQ(c.frame.bottom, 199);
    EXPECT_EQ(c.caption.left, fx);
    EXPECT_EQ(c.caption.top, fy);
    EXPECT_EQ(c.caption.bottom, fy + ch - 1);
    EXPECT_EQ(c.buttons[2].right, c.caption.right - 2);
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(c.buttons[b].right - c.buttons[b].left + 1, s) << b;
        EXPECT_EQ(c.buttons[b].bottom - c.buttons[b].top + 1, s) << b;
        // The hit test returns the button index plus one, which leaves 0 free to mean no button.
        EXPECT_EQ(top->HitTestCaptionButton(Centre(c.buttons[b]).x, Centre(c.buttons[b]).y), b + 1);
    }
    EXPECT_LT(c.buttons[0].right, c.buttons[1].left);
    EXPECT_LT(c.buttons[1].right, c.buttons[2].left);
    EXPECT_LT(c.text.right, c.buttons[0].left);
    EXPECT_EQ(top->HitTestCaptionButton(c.buttons[0].left - 1, Centre(c.buttons[0]).y), 0);
    top->EnableCaptionFrame(false);
    EXPECT_EQ(top->CaptionData(), nullptr);
}

TEST_F(CaptionFrame, ClickOnCloseButtonPostsTheCloseCommand) {
    WinProbe* top = Top("top:");
    top->EnableCaptionFrame(true);
    const YPoint close = Centre(top->CaptionData()->buttons[2]);
    log_.clear();
    Nc(top, WM_NCLBUTTONDOWN, close);
    EXPECT_EQ(top->PressedCaptionButton(), YWin::kButtonClose);
    // The pressed button is also held in the mouse flags, three bits up, and must be cleared there
    // on release.
    EXPECT_EQ(top->MouseFlags() & YWin2::kMouseCaptionDrag, YWin::kButtonClose << 3);
    EXPECT_EQ(GetCapture(), top->Handle());
    EXPECT_EQ(top->Defaulted(WM_NCLBUTTONDOWN), 0);
    Nc(top, WM_NCLBUTTONUP, close);
    EXPECT_EQ(top->PressedCaptionButton(), 0);
    EXPECT_EQ(top->MouseFlags() & YWin2::kMouseCaptionDrag, 0);
    EXPECT_TRUE(log_.empty()) << "the command is posted";
    Pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"top:syscommand:" + std::to_string(SC_CLOSE)}));
}

TEST_F(CaptionFrame, ReleaseAwayFromThePressedButtonCancels) {
    WinProbe* top = Top("top:");
    top->EnableCaptionFrame(true);
    const YWinCaption& c = *top->CaptionData();
    log_.clear();
    Nc(top, WM_NCLBUTTONDOWN, Centre(c.buttons[0]));
    EXPECT_EQ(top->PressedCaptionButton(), YWin::kButtonMinimize);
    // The press belongs to the minimize button, so a release over maximize may trigger neither
    // command.
    Nc(top, WM_NCMOUSEMOVE, Centre(c.buttons[1]));
    Nc(top, WM_NCLBUTTONUP, Centre(c.buttons[1]));
    Pump();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(top->PressedCaptionButton(), 0);
}

TEST_F(CaptionFrame, MaximizeButtonAsksForMaximize) {
    WinProbe* top = Top("top:");
    top->EnableCaptionFrame(true);
    const YPoint max = Centre(top->CaptionData()->buttons[1]);
    log_.clear();
    Nc(top, WM_NCLBUTTONDOWN, max);
    Nc(top, WM_NCLBUTTONUP, max);
    Pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"top:syscommand:" + std::to_string(SC_MAXIMIZE)}));
}

TEST_F(CaptionFrame, HoverMarksTheButtonUnderThePointer) {
    WinProbe* top = Top("top:");
    top->EnableCaptionFrame(true);
    const YWinCaption& c = *top->CaptionData();
    Nc(top, WM_NCMOUSEMOVE, Centre(c.buttons[1]));
    EXPECT_EQ(top->HotCaptionButton(), YWin::kButtonMaximize);
    // The caption's centre lies on no button, so the hover mark has to be dropped, not just moved.
    Nc(top, WM_NCMOUSEMOVE, Centre(c.caption));
    EXPECT_EQ(top->HotCaptionButton(), 0);
}

TEST_F(CaptionFrame, ActivationIsRecorded) {
    WinProbe* top = Top("top:");
    top->EnableCaptionFrame(true);
    EXPECT_EQ(SendMessageW(top->Handle(), WM_NCACTIVATE, TRUE, 0), TRUE);
    EXPECT_NE(top->CaptionFlags() & YWin::kCaptionActive, 0);
    SendMessageW(top->Handle(), WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(top->CaptionFlags() & YWin::kCaptionActive, 0);
}

} // namespace
