/*
 * Drives a main window with synthetic keys, clicks and commands, and checks how its menu bar,
 * client container and status bar respond. A test typically makes a frame, puts the focus in a
 * client view, pumps the queue and then sends input. The frame logs the commands and closes that
 * reach it, and the assertions read those logs or the state of the bars. Rectangles are inclusive
 * at the right and bottom, which explains the ones added and subtracted in the expected numbers.
 */
#include "mainframe.h"

#include "frames/ywindowpos.h"

#include <gtest/gtest.h>

namespace {

using frametest::Cmd;
using frametest::MainFrameTest;
using frametest::TestFrame;
using frametest::Text;

// The bar covers the 27 rows from client.bottom - 26 to client.bottom. The container ends at
// bar.top - 1, so the two meet without a gap or an overlap, and the menu bar's height is kept free
// above.
TEST_F(MainFrameTest, TheStatusBarTakesTheBottomAndTheClientFillsTheRest) {
    TestFrame* frame = MakeFrame();
    EXPECT_STREQ(frame->Name().CStr(), "MainWindow");
    const YRect client = frame->GetClientRect();
    const YRect bar = frame->StatusBar().GetRectInParent();
    EXPECT_EQ(frame->StatusBar().Id(), YMainWin::kStatusBarId);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.top, client.bottom - 26);
    const YRect inside = frame->Client().GetRectInParent();
    EXPECT_EQ(frame->Client().Id(), YMainWin::kClientId);
    EXPECT_EQ(inside.top, frame->MenuBarHeight());
    EXPECT_EQ(inside.bottom, bar.top - 1);
    EXPECT_EQ(inside.right, client.right);
    YStatusBar& status = frame->StatusBar();
    EXPECT_EQ(status.PaneCount(), 1);
    ASSERT_NE(status.Panes().GetAt(1), nullptr);
    EXPECT_EQ(status.Panes().GetAt(1)->id, 200);
    EXPECT_EQ(status.Panes().GetAt(1)->flags, 0x11 | YStatusBar::kStretch);
    EXPECT_EQ(status.GripFlags(), 3);
    // Self() is the panel inside the container, not the frame, and the panel has the same id as
    // the container around it.
    EXPECT_EQ(frame->Self(), &frame->Client().ClientPanel());
    EXPECT_EQ(frame->Client().ClientPanel().Id(), YMainWin::kClientId);
}

TEST_F(MainFrameTest, MenuHelpIsShownWhileItsItemIsHotAndClearedOtherwise) {
    TestFrame* frame = MakeFrame();
    View(frame)->SetFocus();
    Pump();
    YStatusBar& status = frame->StatusBar();
    Tap(VK_MENU);
    ASSERT_TRUE(frame->MenuBar().IsTracking());
    Tap(VK_DOWN); // opens File with New hot
    EXPECT_EQ(status.ShownGroup(), 0);
    EXPECT_STREQ(status.Message().CStr(), "Create new chart");
    Tap(VK_DOWN); // Open has no help
    EXPECT_EQ(status.ShownGroup(), 1);
    Tap(VK_RIGHT); // Edit, Cut hot
    EXPECT_EQ(status.ShownGroup(), 0);
    EXPECT_STREQ(status.Message().CStr(), "Cut the selection");
    Tap(VK_ESCAPE); // closes Edit and the bar
    EXPECT_FALSE(frame->MenuBar().IsTracking());
    EXPECT_EQ(status.ShownGroup(), 1) << "closing the menu shows the panes";
    // Closing the menu also reaches the frame as a command, and it must be the last one logged.
    const std::string closed = Cmd(YMainWin::kMenuBarId, YMenu::kCodeClosed);
    EXPECT_EQ(frame->commands.back(), closed);
}

TEST_F(MainFrameTest, ALoneAltInAClientViewHighlightsTheBarAndASecondClearsIt) {
    TestFrame* frame = MakeFrame();
    View(frame)->SetFocus();
    Pump();
    Tap(VK_MENU);
    EXPECT_TRUE(frame->MenuBar().IsTracking());
    EXPECT_EQ(frame->MenuBar().HotItem(), 2);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0) << "highlighted only";
    Tap(VK_MENU);
    EXPECT_FALSE(frame->MenuBar().IsTracking());
}

TEST_F(MainFrameTest, AnAltThatIsNotAloneLeavesTheBarIdle) {
    TestFrame* frame = MakeFrame();
    ywintest::WinProbe* view = View(frame);
    ywintest::WinProbe* other = View(frame, {250, 10, 449, 109});
    view->SetFocus();
    Pump();
    // The between step runs while Alt is held down. With ctrl set, Ctrl is pressed around Alt, and
    // the same flag goes along with both Alt events.
    struct Case {
        const char* name;
        std::function<void()> between;
        bool ctrl;
    };
    const Case cases[] = {
        {"Alt+click", [&] { MoveTo(view, 50, 50), Press(), Release(); }, false},
        {"Alt+click on the frame", [&] { MoveTo(frame, 300, 200), Press(), Release(); }, false},
        {"focus moved", [&] { other->SetFocus(), Pump(); }, false},
        {"Alt+A", [] { Tap('A'); }, false},
        {"AltGr (Ctrl+Alt)", [] {}, true},
    };
    for (const Case& c : cases) {
        // The focus goes back to the view on every pass, as the "focus moved" case leaves it in
        // the other view.
        view->SetFocus();
        Pump();
        if (c.ctrl) Down(VK_CONTROL);
        Down(VK_MENU, c.ctrl);
        c.between();
        Up(VK_MENU, c.ctrl);
        if (c.ctrl) Up(VK_CONTROL);
        EXPECT_FALSE(frame->MenuBar().IsTracking()) << c.name;
        // A failed expectation does not end the loop, so a bar left tracking is closed here;
        // otherwise it would spoil the cases that follow.
        if (frame->MenuBar().IsTracking()) frame->MenuBar().CloseChain(0);
    }
    // Shows that the cases left nothing behind that would also swallow a genuine lone Alt.
    Tap(VK_MENU);
    EXPECT_TRUE(frame->MenuBar().IsTracking()) << "a lone Alt afterwards still works";
    frame->MenuBar().CloseChain(0);
}

TEST_F(MainFrameTest, AltF4SendsOneCloseToTheRegisteredMainFrame) {
    TestFrame* frame = MakeFrame();
    TestFrame* main = MakeFrame({800, 100, 1199, 499});
    // The focus stays in the first frame throughout, so the second round shows that the close goes
    // by registration and not by focus.
    View(frame)->SetFocus();
    Pump();
    auto altF4 = [] {
        Down(VK_MENU);
        Tap(VK_F4);
        Up(VK_MENU);
    };
    altF4();
    EXPECT_EQ(frame->closes + main->closes, 0) << "no main frame registered";
    YWinApp_SetMainFrame(main);
    altF4();
    EXPECT_EQ(main->closes, 1);
    EXPECT_EQ(frame->closes, 0);
    // Withdraws the registration made above, so that it does not outlast this test.
    YWinApp_SetMainFrame(nullptr);
}

TEST_F(MainFrameTest, NotificationsOfAClientViewReachTheFrameUnchanged) {
    TestFrame* frame = MakeFrame();
    ywintest::WinProbe* view = View(frame);
    // Setting up the frame and view may already have logged commands; with both logs emptied,
    // index 0 is the command sent below.
    frame->commands.clear();
    frame->senders.clear();
    // The call takes the code before the sender and the id, while Cmd takes the id first: code 77
    // from id 200 is logged as Cmd(200, 77).
    YWin0_SendCommand(view->GetNotifyTarget(), 77, view, 200);
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0], Cmd(200, 77));
    EXPECT_EQ(frame->senders[0], view->Handle());
}

TEST_F(MainFrameTest, TheClientContainerTurnsASetScrollPositionIntoCodeOne) {
    TestFrame* frame = MakeFrame();
    YFramePanel& client = frame->Client();
    frame->commands.clear();
    // SendMessageW returns only after the message is handled, so no Pump is needed. Of three
    // scroll bar notifications just one command may come out, under the container's id instead of
    // the bar's. The last one repeats code 405 with kFlagRelayout set.
    SendMessageW(client.Handle(), WM_COMMAND, MAKEWPARAM(YFrame::kHBarId, 405), 0);
    SendMessageW(client.Handle(), WM_COMMAND, MAKEWPARAM(YFrame::kVBarId, 2), 0);
    client.SetPanelFlags(YFramePanel::kFlagRelayout, true);
    SendMessageW(client.Handle(), WM_COMMAND, MAKEWPARAM(YFrame::kVBarId, 405), 0);
    EXPECT_EQ(frame->commands, (std::vector<std::string>{Cmd(YMainWin::kClientId, 1)}));
}

TEST_F(MainFrameTest, TheClientPanelTakesTheFocusWhenClicked) {
    TestFrame* frame = MakeFrame();
    View(frame)->SetFocus();
    Pump();
    MoveTo(frame->Self(), 400, 200);
    Press();
    Release();
    EXPECT_EQ(GetFocus(), frame->Self()->Handle());
    EXPECT_EQ(frame->Client().LastFocus(), frame->Self());
}

TEST_F(MainFrameTest, ResetMarginsLeavesNoBorderAroundTheClientPanel) {
    // Built by hand because the margins are to be reset before the window is created, and
    // MakeFrame returns a frame that already exists.
    auto* frame = new TestFrame;
    frame->SetInitialRect(100, 100, 739, 579);
    frame->Client().ResetMargins();
    ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, frame), frame);
    frame->Show();
    Pump();
    EXPECT_EQ(frame->Client().LayoutMode(), 0);
    EXPECT_EQ(frame->Client().BorderStyle(), 0);
    const YRect panel = frame->Client().ClientPanel().GetRectInParent();
    const YRect client = frame->Client().GetClientRect();
    EXPECT_EQ(panel.left, 0);
    EXPECT_EQ(panel.top, 0);
    EXPECT_EQ(panel.right, client.right);
    EXPECT_EQ(panel.bottom, client.bottom);
}

TEST_F(MainFrameTest, TheFrameComesBackWhereItWasHidden) {
    TestFrame* frame = MakeFrame();
    EXPECT_EQ(frame->GetScreenPos().x, 0) << "first run: the work area's corner";
    EXPECT_EQ(frame->GetScreenPos().y, 0);
    // Columns 150 to 849 inclusive make the saved width of 700. Hiding the frame is what writes
    // the settings, under keys that start with its name.
    frame->SetRect(true, 150, 120, 849, 619);
    frame->Hide();
    Pump();
    EXPECT_EQ(Setting("MainWindow_x"), "150");
    EXPECT_EQ(Setting("MainWindow_w"), "700");
    EXPECT_EQ(Setting("MainWindow_s"), "0");
    // The second frame asks for another rectangle, yet the saved one must win.
    TestFrame* again = MakeFrame({0, 0, 639, 479});
    const YRect r = again->GetWindowRect();
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right, 849);
    EXPECT_EQ(r.bottom, 619);
}

} // namespace
