// The top-level frame of an application: menu bar, client container and
// status bar; it keeps its placement under its window name, shows menu help in
// the status bar, closes the application on Alt+F4 and opens the menu bar
// from the keyboard on a lone Alt.
#pragma once

#include "controls/ymenu.h"
#include "frames/yframepanel.h"
#include "frames/ystatusbar.h"
#include "window/ywin.h"

#include <cstdint>

class YMainWin : public YWin {
public:
    // Control ids.
    static constexpr std::uint16_t kClientId = 21001;
    static constexpr std::uint16_t kMenuBarId = 21002;
    static constexpr std::uint16_t kStatusBarId = 21003;
    static constexpr std::uint16_t kProgressId = 21006;
    static constexpr std::uint16_t kExitId = 22001;
    static constexpr std::uint16_t kAboutId = 22002;
    static constexpr int kMenuBarHeight = 23;
    // The status bar: its first pane and its height above the client bottom.
    static constexpr int kFirstPaneWidth = 200;
    static constexpr int kStatusBarTop = 26;

    YMainWin();
    ~YMainWin() override;

    void OnCreate(bool* cancel) override;                                       // 17
    void OnHide() override;                                                     // 22
    void OnChildFocus(YWin0* child) override;                                   // 36
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnChildButtonDown(YMouseEvent event) override;                         // 57
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnDeactivate() override;                                               // 74
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    YWin* Self() override;                                                      // 82

    // One stretched empty pane, both grips, created as control 21003 along the
    // bottom of the client area; the client container stops above it.
    void CreateStatusBar();

    YFramePanel& Client() { return client_; }
    YMenu& MenuBar() { return menuBar_; }
    YStatusBar& StatusBar() { return statusBar_; }
    int MenuBarHeight() const { return menuBarHeight_; }

private:
    void OnMenuNotify(std::uint16_t code);

    YFramePanel client_;
    YMenu menuBar_;
    YStatusBar statusBar_;
    int menuBarHeight_ = kMenuBarHeight;
    // Set by an Alt press, cleared by anything else that happens before its release.
    bool loneAlt_ = false;
};
