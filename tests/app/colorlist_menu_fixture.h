// The colour list's context menu worked as a user works it, on the main window:
// the "Selected" tab shown, a right press on a row, the command chosen from
// the menu that opens, and the windows the command opens answered by the
// scripted desk.
#pragma once

#include "deskscript_fixture.h"

#include "app/ymywin.h"
#include "controls/ymenu.h"

#include <cstdint>
#include <vector>

namespace desktest {

// Chooses a command of the context menu once it is open, releasing the right
// button that opened it first.
class MenuChooser {
public:
    static constexpr int kRightButton = 1;
    static MenuChooser& Get() {
        static MenuChooser chooser;
        return chooser;
    }
    void Start(std::uint16_t id) {
        id_ = id;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    void Stop() {
        if (timer_) KillTimer(nullptr, timer_);
        timer_ = 0;
        id_ = 0;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { Get().Act(); }
    void Act() {
        namespace hl = yplat::headless;
        YMenu* menu = YMenu_OpenPopupCount() > 0 ? YMenu_PopupAt(1) : nullptr;
        YRect r;
        if (!menu || !id_ || !menu->ItemRectById(id_, &r)) return;
        id_ = 0;
        hl::ReleaseButton(kRightButton);
        const YPoint s = menu->ClientToScreen(20, (r.top + r.bottom) / 2 + YMenu::kPopupTop);
        hl::MoveMouse(s.x, s.y);
        hl::PressButton(0);
        hl::ReleaseButton(0);
    }

    std::uint16_t id_ = 0;
    UINT_PTR timer_ = 0;
};

// Right-clicks row n of the colour list and chooses the command; the steps
// answer the windows it opens. The windows seen.
inline std::vector<Seen> ColorListCommand(YMyWin& win, int row, std::uint16_t id,
                                          std::vector<DeskScript::Step> steps) {
    namespace hl = yplat::headless;
    YTabWin& tabs = win.paletteTabs;
    tabs.TabBar().SetCurrent(2);
    tabs.SelectPage(2);
    hl::PumpMessages();
    YListBox_Col& list = win.colorList;
    list.ScrollTo(row);
    // Above the rows, under the header, the first row is hit too: the middle
    // of the row's last line of pixels.
    const YRect client = list.GetClientRect();
    YPoint at{-1, -1};
    for (int y = client.bottom; y >= client.top && at.x < 0; --y)
        if (list.HitTest(client.right / 2, y) == row)
            at = {client.right / 2, y - list.ItemHeight() / 2};
    EXPECT_GE(at.x, 0) << "row " << row << " not shown";
    DeskScript& script = DeskScript::Get();
    script.Start(std::move(steps));
    MenuChooser::Get().Start(id);
    const YPoint s = list.ClientToScreen(at.x, at.y);
    hl::MoveMouse(s.x, s.y);
    hl::PumpMessages();
    hl::PressButton(MenuChooser::kRightButton);
    hl::PumpMessages();
    MenuChooser::Get().Stop();
    script.Stop();
    return script.seen;
}

} // namespace desktest
