// A popup menu on a real display: opened at screen coordinates without taking
// the focus from the frame, and an item chosen with a click from xdotool.
#include "controls/ymenu.h"
#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "tests/controls/x11/x11apptest.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"
#include "ytest_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps the notification codes in order and drops the ids, since the test has a single menu to
// listen to.
class Frame : public YWin {
public:
    std::vector<std::uint16_t> codes;
    void OnCommand(std::uint16_t, std::uint16_t code, HWND) override { codes.push_back(code); }
};

class MenuX11 : public ctlx11::X11AppTest {
protected:
    // The menu is closed before the windows are deleted. A test that ran to its end has already
    // closed the same record, so this is then a second close.
    void TearDown() override {
        if (!Started()) return;
        YMenu_CloseContextMenu(&record_);
        DeleteWindows();
        StopApp();
    }

    // Filled when the menu opens and handed back to close it. It is a member so that TearDown can
    // close a menu left open by a failed assertion.
    YContextMenu record_;
};

TEST_F(MenuX11, PopupOpensAtAScreenPointKeepsTheFocusAndTakesAClick) {
    auto* frame = new Frame;
    frame->SetKind(YWin0::kSecondary);
    frame->SetInitialRect(120, 120, 519, 419);
    ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, frame), frame);
    frame->Show();
    frame->SetFocus();
    // The frame must hold the focus first, or the later check that the popup did not take it would
    // prove nothing.
    ASSERT_TRUE(ytest::PumpUntil([&] { return GetFocus() == frame->Handle(); })) << "frame focus";

    const YPoint screen = frame->ClientToScreen(60, 40);
    // The menu is opened at a point in the frame's client coordinates; the screen point is kept to
    // compare with the popup's origin.
    const YPoint at = frame->ScreenToClient(screen.x, screen.y);
    YStr text;
    // Entries are separated by semicolons, with the command id after the backquote. Counting the
    // opening entry as the first, "Change Color" is item 3 and returns 702, which the checks below
    // rely on.
    text.AssignText("@<`1;Change Mark`701;Change Color`702;-;Delete`706;>;@>");
    ASSERT_TRUE(YMenu_OpenContextMenu(text, 1, at.x, at.y, frame, &record_));
    YMenu* root = record_.root;
    // Shown without activation, and with tracking begun and ended by hand, so the test can pump
    // events and look at the open menu in between.
    ShowWindow(root->Handle(), SW_SHOWNOACTIVATE);
    root->BeginTracking();
    root->ClearEndFlag();
    ASSERT_TRUE(root->IsTracking());
    const YPoint origin = root->ClientToScreen(0, 0);
    EXPECT_EQ(origin.x, screen.x);
    EXPECT_EQ(origin.y, screen.y);
    // A window that counts as shown may not be painted yet, so the test waits for a face pixel
    // near the popup's corner to take its interface colour.
    ASSERT_TRUE(ytest::PumpUntil([&] {
        return ytest::ScreenPixel(origin.x + 5, origin.y + 2) == YUIColors_Color(34);
    })) << "the popup is on the screen";
    EXPECT_TRUE(ytest::Settle()) << "the focus events of the mapped popup are in";
    EXPECT_EQ(GetFocus(), frame->Handle()) << "the popup did not take the focus";
    EXPECT_EQ(GetActiveWindow(), frame->Handle());
    EXPECT_TRUE(root->IsTracking()) << "the application kept its activation";

    YRect item;
    ASSERT_EQ(root->HitTest(&item, 3, 0, 0), 3);
    // The item's rectangle does not include the popup's top offset, so kPopupTop is added to reach
    // the middle of the item on the screen.
    const YPoint target = root->ClientToScreen(30, (item.top + item.bottom) / 2 + YMenu::kPopupTop);
    ASSERT_EQ(std::system(
                  ("xdotool mousemove " + std::to_string(target.x) + " " + std::to_string(target.y))
                      .c_str()),
              0);
    EXPECT_TRUE(ytest::PumpUntil([&] { return root->HotItem() == 3; })) << "hovered";
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    EXPECT_TRUE(ytest::PumpUntil([&] { return root->EndFlag() != 0; })) << "chosen";
    root->EndTracking();
    // Read before the close below, because the root menu belongs to the record being closed.
    const std::uint16_t chosen = root->ChosenId();
    YMenu_CloseContextMenu(&record_);
    EXPECT_EQ(chosen, 702);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    EXPECT_EQ(YMenu_ActiveMenu(), nullptr);
    EXPECT_TRUE(ytest::Settle());
    // The pointer jumps straight onto item 3, so there is a single hot code. The choice itself
    // sends no command here; it is read through ChosenId.
    EXPECT_EQ(frame->codes, (std::vector<std::uint16_t>{YMenu::kCodeOpened, YMenu::kCodeHot,
                                                        YMenu::kCodeClosed}));
}

} // namespace
