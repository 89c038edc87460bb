// A frame on the headless desktop with a menu bar across its top: it records
// the commands the bar reports and opens the bar on a lone Alt.
#pragma once

#include "controlsfixture.h"

#include "controls/ymenu.h"
#include "tests/controls/menutext.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ctltest {

// File (2) holds a submenu (4); Edit (3) is plain.
constexpr char kBarText[] = "@<`1;&File`100`2;&Edit`200`3;>;"
                            "@<`2;&New`101``Create new chart;&Open`102;-;&Recent`110`4;"
                            "&Locked`103`!dis;&Grid`105`!chk1;E&xit`104;>;"
                            "@<`3;&Cut`201;&Paste`202;>;"
                            "@<`4;One`401;Two`402;>;@>";
constexpr std::uint16_t kBarId = 21002;

class MenuFrame : public ywintest::WinProbe {
public:
    using WinProbe::WinProbe;
    YMenu* bar = nullptr;
    void OnKeyDown(YKey key, bool* stop) override {
        if (key.key == kKeyAltAlone && bar) {
            bar->ToggleKeyboardMode();
            *stop = true;
        }
    }
};

class MenuTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame_ = new MenuFrame(&log_, "frame:");
        frame_->SetKind(YWin0::kSecondary);
        frame_->SetInitialRect(200, 150, 699, 549);
        ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, frame_), frame_);
        frame_->Show();
        frame_->onCommand = [this](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(Cmd(id, code));
        };
        Pump();
        bar_ = Keep(new YMenu);
        bar_->ParseMenuText(Text(kBarText));
        bar_->InitMenuBar();
        ASSERT_TRUE(bar_->Create({0, 0, 0, 22}, frame_, kBarId));
        frame_->bar = bar_;
        frame_->LayoutChildren();
        frame_->SetFocus();
        Pump();
        TakeCommands();
    }
    void TearDown() override {
        if (YMenu* active = YMenu_ActiveMenu()) active->CloseChain(0);
        YMenu_ClosePopups(1);
        Pump();
        ControlsTest::TearDown();
        EXPECT_EQ(YMenu_ActiveMenu(), nullptr);
        EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    }
    // The client centre of a record of a menu window.
    static YPoint Centre(YMenu* m, int index) {
        YRect r;
        EXPECT_EQ(m->HitTest(&r, index, 0, 0), index);
        if (m->IsBar()) return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return {20, (r.top + r.bottom) / 2 + YMenu::kPopupTop};
    }
    static void Over(YMenu* m, int index) {
        const YPoint p = Centre(m, index);
        MoveTo(m, p.x, p.y);
    }
    static YMenu* Popup(int n) { return YMenu_PopupAt(n); }
    // Clicks a record of a menu window with the desktop's pointer, without a pump
    // (inside a menu's own loop).
    static void ClickRecord(YMenu* m, int index) {
        const YPoint p = Centre(m, index);
        const YPoint s = m->ClientToScreen(p.x, p.y);
        hl::MoveMouse(s.x, s.y);
        hl::PressButton(0);
        hl::ReleaseButton(0);
    }
    // From now on the frame keeps the codes the child sends and, when the opened
    // code comes, clicks a record of the first popup.
    void ChooseWhenOpened(std::uint16_t child, std::uint16_t opened, int index,
                          std::vector<int>* codes) {
        frame_->onCommand = [=](std::uint16_t id, std::uint16_t code, HWND) {
            if (id != child) return;
            codes->push_back(code);
            if (code != opened) return;
            YMenu* root = Popup(1);
            ASSERT_NE(root, nullptr);
            ClickRecord(root, index);
        };
    }
    // The commands without the hot-item reports.
    std::vector<std::string> Reports(bool withHot = false) {
        std::vector<std::string> all = TakeCommands();
        if (!withHot)
            std::erase_if(all, [](const std::string& c) {
                return c.ends_with("/" + std::to_string(YMenu::kCodeHot));
            });
        return all;
    }

    MenuFrame* frame_ = nullptr;
    YMenu* bar_ = nullptr;
};

} // namespace ctltest
