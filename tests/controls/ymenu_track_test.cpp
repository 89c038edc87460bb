// The menu bar and its popups as the user drives them, and what the owner hears.
#include "menufixture.h"

#include "controls/ybutton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ctltest::Cmd;
using ctltest::kBarId;
using ctltest::MenuTest;
using Commands = std::vector<std::string>;
namespace hl = yplat::headless;

// Expected entries of the command log for the fixture's bar. The context menu tests expect id 1 in
// place of kBarId.
const std::string kOpened = Cmd(kBarId, YMenu::kCodeOpened);
const std::string kClosed = Cmd(kBarId, YMenu::kCodeClosed);
const std::string kHotCmd = Cmd(kBarId, YMenu::kCodeHot);

// Follows one whole click sequence. The first click opens File and leaves the bar tracking; the
// second, on a popup item, ends tracking and closes the popup, while the result is read from the
// bar and not from the popup.
TEST_F(MenuTest, ClickOnTheBarOpensThePopupAndAClickOnAnItemChoosesIt) {
    Over(bar_, 2);
    EXPECT_EQ(GetCapture(), bar_->Handle()) << "an idle bar watches the pointer leave";
    Press();
    Release();
    EXPECT_TRUE(bar_->IsTracking());
    ASSERT_EQ(YMenu_OpenPopupCount(), 1);
    YMenu* file = Popup(1);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsVisible());
    EXPECT_EQ(file->LevelIndex(), bar_->FindLevel(2));
    EXPECT_EQ(bar_->ChosenId(), 100) << "the hot bar item is reported";
    // Reports(true) includes the hot notices. The plain Reports() at the end shows just the close,
    // although hovering over Open had changed the chosen id in between.
    EXPECT_EQ(Reports(true), (Commands{kOpened, kHotCmd}));
    Over(file, 3);
    EXPECT_EQ(file->HotItem(), 3);
    EXPECT_EQ(bar_->ChosenId(), 102);
    Press();
    Release();
    EXPECT_FALSE(bar_->IsTracking());
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    EXPECT_EQ(bar_->ChosenId(), 102) << "the chosen id stays in the bar";
    EXPECT_EQ(Reports(), (Commands{kClosed}));
}

} // namespace

namespace {

// Records of the File level: 2 New, 3 Open, 4 separator, 5 Recent (opens 4),
// 6 Locked (disabled), 7 Grid (checked), 8 Exit.
constexpr int kNew = 2, kOpen = 3, kSeparator = 4, kRecent = 5, kLocked = 6, kExit = 8;

class MenuTrack : public MenuTest {
protected:
    // Opens File with a click on the bar.
    YMenu* OpenFile() {
        // The click's own reports are thrown away by TakeCommands, so a test that starts here sees
        // just what happens after File is open.
        Over(bar_, 2);
        Press();
        Release();
        TakeCommands();
        return Popup(1);
    }
    // Sends a full key stroke and pumps, so its effect can be checked on the next line. Handlers
    // that run inside a context menu call KeyDown and KeyUp directly instead.
    static void Key(UINT vk) {
        hl::KeyDown(vk);
        hl::KeyUp(vk);
        Pump();
    }
};

// Walks the keyboard path: Alt makes the bar hot without a popup, Left and Right move along the
// bar and open popups, Up and Down move inside one, and Enter chooses.
TEST_F(MenuTrack, AltOpensTheBarFromTheKeyboard) {
    Key(VK_MENU);
    EXPECT_TRUE(bar_->IsTracking());
    EXPECT_EQ(bar_->HotItem(), 2) << "the first item is hot";
    EXPECT_EQ(YMenu_OpenPopupCount(), 0) << "its popup stays closed";
    EXPECT_EQ(Reports(), (Commands{kOpened}));
    Key(VK_RIGHT);
    EXPECT_EQ(bar_->HotItem(), 3);
    ASSERT_EQ(YMenu_OpenPopupCount(), 1) << "moving along the bar opens the popups";
    Key(VK_LEFT);
    ASSERT_EQ(YMenu_OpenPopupCount(), 1);
    YMenu* file = Popup(1);
    EXPECT_EQ(file->HotItem(), kNew);
    Key(VK_DOWN);
    EXPECT_EQ(file->HotItem(), kOpen);
    Key(VK_DOWN);
    EXPECT_EQ(file->HotItem(), kRecent) << "the separator is skipped";
    // From Recent the three steps go to Open, New and then Exit, because going up from the first
    // item wraps to the last.
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(file->HotItem(), kExit) << "wraps past the header";
    // Back down from Exit: New, Open, Recent. The step from Exit wraps to record 2, since record 1
    // is the level's header.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(file->HotItem(), kRecent) << "Locked is skipped, the end marker never reached";
    EXPECT_EQ(bar_->ChosenId(), 110);
    // One step up makes Open hot again, so Enter has to report 102 and not the 110 of Recent.
    Key(VK_UP);
    Key(VK_RETURN);
    EXPECT_FALSE(bar_->IsTracking());
    EXPECT_EQ(bar_->ChosenId(), 102);
    EXPECT_EQ(Reports(), (Commands{kClosed}));
}

TEST_F(MenuTrack, AltAgainClosesTheBar) {
    Key(VK_MENU);
    Key(VK_MENU);
    EXPECT_FALSE(bar_->IsTracking());
    // Closing without a choice leaves 0 as the chosen id, which is how the owner can tell it from
    // a chosen command.
    EXPECT_EQ(bar_->ChosenId(), 0);
    EXPECT_EQ(Reports(), (Commands{kOpened, kClosed}));
}

// Swapping popups is not the end of the menu: the bar keeps tracking and the owner hears neither a
// close nor a new opening while File's chain gives way to the next popup.
TEST_F(MenuTrack, MovingAlongTheBarSwapsTheOpenPopup) {
    YMenu* file = OpenFile();
    ASSERT_NE(file, nullptr);
    Over(file, kRecent);
    ASSERT_EQ(YMenu_OpenPopupCount(), 2);
    Over(bar_, 3);
    ASSERT_EQ(YMenu_OpenPopupCount(), 1) << "File and its submenu closed first";
    EXPECT_EQ(Popup(1)->LevelIndex(), bar_->FindLevel(3));
    EXPECT_EQ(bar_->HotItem(), 3);
    EXPECT_TRUE(bar_->IsTracking());
    EXPECT_EQ(Reports(), Commands{});
}

TEST_F(MenuTrack, SubmenuChainChoosesFromTheDeepestPopup) {
    YMenu* file = OpenFile();
    Over(file, kRecent);
    ASSERT_EQ(YMenu_OpenPopupCount(), 2);
    YMenu* recent = Popup(2);
    EXPECT_TRUE(recent->IsChildPopup());
    EXPECT_EQ(recent->LevelIndex(), bar_->FindLevel(4));
    const YRect fileRect = file->GetWindowRect();
    // The submenu overlaps its parent: right is inclusive, so a left edge at right - 2 covers the
    // parent's last three columns.
    EXPECT_EQ(recent->GetWindowRect().left, fileRect.right - 2) << "beside its item";
    // This press lands on Recent, where the pointer still is. The item has a popup of its own, so
    // the click must leave the chain as it stands.
    Press();
    Release();
    EXPECT_TRUE(bar_->IsTracking()) << "an item that opens a popup is not chosen";
    Over(recent, 3);
    Press();
    Release();
    EXPECT_FALSE(bar_->IsTracking());
    // The choice was made two popups down, yet the id arrives in the bar, the one place the owner
    // has to read.
    EXPECT_EQ(bar_->ChosenId(), 402);
    EXPECT_EQ(Reports(), (Commands{kClosed}));
}

// Neither a disabled item nor a separator can be chosen, and a click on one does not count as a
// click outside either: nothing closes and nothing is reported.
TEST_F(MenuTrack, ReleaseOverADisabledItemKeepsTheChainOpen) {
    YMenu* file = OpenFile();
    Over(file, kLocked);
    Press();
    Release();
    EXPECT_TRUE(bar_->IsTracking());
    Over(file, kSeparator);
    Press();
    Release();
    EXPECT_TRUE(bar_->IsTracking());
    EXPECT_EQ(Reports(), Commands{});
}

TEST_F(MenuTrack, EscapeClosesTheWholeChainFromAnyLevel) {
    // Popups open: the submenu under File, File alone, none (the bar highlighted).
    for (int depth : {2, 1, 0}) {
        // Alt gives a highlighted bar with no popup. Its opened report is dropped here, as
        // OpenFile does for the other depths, so the same single close is expected in each round.
        if (depth == 0) {
            Key(VK_MENU);
            TakeCommands();
        } else {
            hl::AdvanceTime(1000); // no double click with the last round's press
            YMenu* file = OpenFile();
            if (depth == 2) Over(file, kRecent);
        }
        ASSERT_EQ(YMenu_OpenPopupCount(), depth);
        Key(VK_ESCAPE);
        EXPECT_FALSE(bar_->IsTracking()) << depth;
        EXPECT_EQ(YMenu_OpenPopupCount(), 0) << depth;
        EXPECT_EQ(bar_->ChosenId(), 0) << depth;
        // Besides the popups, the bar's own highlight must go; otherwise the next round would
        // start from a bar with a hot item.
        EXPECT_EQ(bar_->HotItem(), 0) << depth;
        EXPECT_EQ(Reports(), (Commands{kClosed})) << depth;
    }
}

TEST_F(MenuTrack, EscapeInAContextSubmenuEndsTheContextMenuWithNothing) {
    const YStr text = Text("@<`1;Mark`701;More`120`2;>;@<`2;Deeper`801;>;@>");
    int deepestOpen = 0;
    // YMenu_ContextMenuAt returns when the menu is done, so the keys have to be sent from inside
    // the opened report. The popup count is sampled on every report, as it is back to 0 by the
    // time the call returns.
    frame_->onCommand = [&](std::uint16_t, std::uint16_t code, HWND) {
        deepestOpen = std::max(deepestOpen, YMenu_OpenPopupCount());
        if (code != YMenu::kCodeOpened) return;
        // The first Down makes Mark hot, the second More, Right opens its submenu, and Esc then
        // has to end both popups and not just the inner one.
        for (UINT vk : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}) {
            hl::KeyDown(vk);
            hl::KeyUp(vk);
        }
    };
    EXPECT_EQ(YMenu_ContextMenuAt(text, 1, 40, 50, frame_), 0);
    // Without this check the test would also pass if Right had done nothing, since Esc in the root
    // menu gives 0 too.
    EXPECT_EQ(deepestOpen, 2) << "the submenu was open when Esc came";
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    EXPECT_EQ(YMenu_ActiveMenu(), nullptr);
}

TEST_F(MenuTrack, PressOutsideClosesTheChainThroughTheHook) {
    OpenFile();
    MoveTo(frame_, 300, 300);
    // With the pointer over the frame no menu window holds the capture, so the press goes to the
    // frame and the menu has to learn of it another way.
    EXPECT_EQ(GetCapture(), nullptr);
    Press();
    Release();
    EXPECT_FALSE(bar_->IsTracking());
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    EXPECT_EQ(bar_->ChosenId(), 0);
    EXPECT_EQ(Reports(), (Commands{kClosed}));
}

// Losing activation counts as closing without a choice: the popup goes and the owner gets its one
// close report.
TEST_F(MenuTrack, ALostActivationClosesTheChain) {
    OpenFile();
    hl::FocusElsewhere();
    Pump();
    EXPECT_FALSE(bar_->IsTracking());
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    EXPECT_EQ(Reports(), (Commands{kClosed}));
}

// The same kind of key does two things: on the bar the letter opens a popup, and inside the popup
// it chooses an item at once, with no Enter needed.
TEST_F(MenuTrack, MnemonicsOpenAndChoose) {
    Key(VK_MENU);
    hl::TypeText(u"e");
    Pump();
    ASSERT_EQ(YMenu_OpenPopupCount(), 1);
    EXPECT_EQ(Popup(1)->LevelIndex(), bar_->FindLevel(3));
    hl::TypeText(u"p");
    Pump();
    EXPECT_FALSE(bar_->IsTracking());
    EXPECT_EQ(bar_->ChosenId(), 202);
}

TEST_F(MenuTrack, HotItemsAreReportedWithTheirHelp) {
    YMenu* file = OpenFile();
    Over(file, kNew);
    EXPECT_EQ(Reports(true), (Commands{kHotCmd}));
    // The pointer is over an item of the popup, but the help text is asked of the bar, which also
    // sent the hot report.
    ASSERT_NE(bar_->GetHotItemHelp(), nullptr);
    EXPECT_EQ(Readable(*bar_->GetHotItemHelp()), "Create new chart");
}

TEST_F(MenuTrack, AContextMenuReturnsItsChoice) {
    const YStr text = Text("@<`1;Change Mark`701;Change Color`702;-;Delete`706;>;@>");
    std::uint16_t chosen = 99;
    frame_->onCommand = [&](std::uint16_t id, std::uint16_t code, HWND) {
        commands_.push_back(Cmd(id, code));
        if (code != YMenu::kCodeOpened) return;
        YMenu* root = Popup(1);
        // A failed ASSERT returns from this handler and not from the test body, which goes on
        // after it.
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->IsVisible());
        // Record 1 is the level's header, so record 3 is Change Color, with id 702.
        ClickRecord(root, 3);
    };
    chosen = YMenu_ContextMenuAt(text, 1, 40, 50, frame_);
    EXPECT_EQ(chosen, 702);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    EXPECT_EQ(YMenu_ActiveMenu(), nullptr);
    Pump();
    EXPECT_EQ(Reports(), (Commands{Cmd(1, YMenu::kCodeOpened), Cmd(1, YMenu::kCodeClosed)}));
}

// A right or middle press opens a list's menu beside the pointer; letting the
// button go there leaves the menu open for the click that chooses.
TEST_F(MenuTrack, TheReleaseOfTheOpeningButtonLeavesAContextMenuOpen) {
    const YStr text = Text("@<`1;Change Mark`701;Change Color`702;-;Delete`706;>;@>");
    for (const int button : {1, 2}) {
        const YPoint pointer = frame_->ClientToScreen(38, 48);
        frame_->onCommand = [&](std::uint16_t, std::uint16_t code, HWND) {
            if (code != YMenu::kCodeOpened) return;
            // The release arrives when the menu is already open. If it were taken as a click
            // outside, the call would return 0 and not the 702 chosen by the click that follows.
            hl::ReleaseButton(button);
            ClickRecord(Popup(1), 3);
        };
        hl::MoveMouse(pointer.x, pointer.y);
        hl::PressButton(button);
        Pump();
        EXPECT_EQ(YMenu_ContextMenuAt(text, 1, 40, 50, frame_), 702) << "button " << button;
        EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    }
}

TEST_F(MenuTrack, AContextMenuClosedOutsideReturnsNothing) {
    const YStr text = Text("@<`1;Change Mark`701;>;@>");
    frame_->onCommand = [&](std::uint16_t, std::uint16_t code, HWND) {
        if (code != YMenu::kCodeOpened) return;
        const YPoint s = frame_->ClientToScreen(400, 300);
        hl::MoveMouse(s.x, s.y);
        hl::PressButton(0);
        hl::ReleaseButton(0);
    };
    // A press outside gives 0, the same answer as Esc, so a caller cannot tell the two apart.
    EXPECT_EQ(YMenu_ContextMenuAt(text, 1, 40, 50, frame_), 0);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
}

TEST_F(MenuTrack, AContextMenuIsRefusedWhileTheBarIsOpen) {
    OpenFile();
    YContextMenu record;
    // Both ways of opening a context menu are tried while File is open. A refusal leaves the
    // record's root null, returns 0 from the blocking call, and does not disturb the popup that
    // was there.
    EXPECT_FALSE(YMenu_OpenContextMenu(Text("@<`1;A`1;@>"), 1, 0, 0, frame_, &record));
    EXPECT_EQ(record.root, nullptr);
    EXPECT_EQ(YMenu_ContextMenuAt(Text("@<`1;A`1;@>"), 1, 0, 0, frame_), 0);
    EXPECT_EQ(YMenu_OpenPopupCount(), 1);
}

TEST_F(MenuTrack, AtMostFourPopupsAreOpen) {
    int position = 0;
    std::vector<YMenu*> popups;
    for (int i = 0; i < 4; ++i) {
        // The position handed back counts from 1 and is also the popup's id, as the check on
        // popups[2] shows: index 2 has id 3.
        popups.push_back(YMenu_OpenPopupLevel(frame_, &position));
        ASSERT_NE(popups.back(), nullptr);
        EXPECT_EQ(position, i + 1);
    }
    EXPECT_EQ(YMenu_OpenPopupLevel(frame_, &position), nullptr);
    // When the four places are taken, the call returns null and sets the position to -1, so an
    // earlier value cannot be mistaken for a new popup.
    EXPECT_EQ(position, -1);
    EXPECT_EQ(popups[2]->Id(), 3);
    // Closes from the given position upwards: with four open, 3 takes away the third and fourth. 0
    // closes nothing, and -1 closes them all.
    YMenu_ClosePopups(3);
    EXPECT_EQ(YMenu_OpenPopupCount(), 2);
    EXPECT_EQ(Popup(3), nullptr);
    YMenu_ClosePopups(0);
    EXPECT_EQ(YMenu_OpenPopupCount(), 2);
    YMenu_ClosePopups(-1);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
}

TEST_F(MenuTrack, PopupsStayInsideTheWorkArea) {
    YContextMenu record;
    ASSERT_TRUE(YMenu_OpenContextMenu(Text("@<`1;A wide item label`1;B`2;>;@>"), 1, 2000, 2000,
                                      frame_, &record));
    const YRect r = record.root->GetWindowRect();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // RECT's right and bottom lie just outside the area, while YRect's are its last pixels, hence
    // the + 1 on this side.
    EXPECT_EQ(r.right + 1, work.right);
    EXPECT_EQ(r.bottom + 1, work.bottom);
    // Opening by record creates and places the popup without showing it. In the blocking call it
    // is already visible when the opened report comes.
    EXPECT_FALSE(record.root->IsVisible());
    // The caller who opened the menu through a record also has to close it; nothing runs here that
    // would do so.
    YMenu_CloseContextMenu(&record);
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
}

} // namespace

namespace {

TEST_F(MenuTrack, CloseButtonSends413) {
    YMenu* bar = Keep(new YMenu);
    bar->ParseMenuText(Text("@<`1;&File`100;>;@>"));
    bar->InitMenuBar();
    // The close button is asked for before Create, and the bar starts with no width. The button's
    // place is checked after LayoutChildren.
    bar->SetMenuStateBits(YMenu::kWantsClose, true);
    ASSERT_TRUE(bar->Create({0, 0, 0, 22}, frame_, 21005));
    frame_->LayoutChildren();
    Pump();
    ASSERT_NE(bar->CloseButton(), nullptr);
    const YRect r = bar->CloseButton()->GetRectInParent();
    EXPECT_EQ(r.right, bar->GetClientRect().right - 2) << "at the bar's right end";
    EXPECT_EQ(r.top, 3);
    TakeCommands();
    MoveTo(bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Press();
    Release();
    EXPECT_EQ(Reports(), (Commands{Cmd(21005, YMenu::kCodeCloseButton)}));
    // The button is part of the bar's window area, but pressing it must not start the menu: the
    // log holds its own code and no opened report.
    EXPECT_FALSE(bar->IsTracking());
}

} // namespace

namespace {

TEST_F(MenuTrack, ALostActivationClosesABarWithoutPopups) {
    // Taken before Alt, so it is the hook the frame had while no menu was active. The last check
    // compares against it to see that closing restores the frame's state.
    YWinMsgHook* before = frame_->MessageHook();
    Key(VK_MENU);
    ASSERT_TRUE(bar_->IsTracking());
    // Makes sure the bar is open on its own, so that the close cannot come from a popup's reaction
    // to the lost activation.
    ASSERT_EQ(YMenu_OpenPopupCount(), 0);
    hl::FocusElsewhere();
    Pump();
    EXPECT_FALSE(bar_->IsTracking());
    EXPECT_EQ(Reports(), (Commands{kOpened, kClosed}));
    EXPECT_EQ(frame_->MessageHook(), before) << "the frame's filter is given back";
}

TEST_F(MenuTrack, ContextMenuKeysStartAtTheFirstItem) {
    frame_->onCommand = [&](std::uint16_t, std::uint16_t code, HWND) {
        if (code != YMenu::kCodeOpened) return;
        // Nothing is hot in a context menu that has just opened. The first Down therefore lands on
        // record 2, Change Mark, and Enter returns its id 701.
        hl::KeyDown(VK_DOWN);
        hl::KeyUp(VK_DOWN);
        hl::KeyDown(VK_RETURN);
        hl::KeyUp(VK_RETURN);
    };
    const YStr text = Text("@<`1;Change Mark`701;Change Color`702;-;Delete`706;>;@>");
    EXPECT_EQ(YMenu_ContextMenuAt(text, 1, 40, 50, frame_), 701);
}

} // namespace
