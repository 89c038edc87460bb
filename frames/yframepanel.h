// The client container of a main frame and the plain panel inside it, in
// which the application places its views; notifications of the views pass
// through both to the frame unchanged.
#pragma once

#include "controls/yframe.h"
#include "controls/ywidget.h"

#include <cstdint>

// A plain panel that paints the widget background, hosts children and takes
// the focus when clicked.
class YPanel : public YWidget {
public:
    YPanel();

    void OnInit() override;                                                     // 18
    void OnChildFocus(YWin0* child) override;                                   // 36
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Style 1 draws border style 4; every other style draws none.
    void SetStyle(int style);
    int Style() const { return style_; }
    YWin0* LastFocus() const { return lastFocus_; }

private:
    std::int16_t style_ = 0;
    YWin0* lastFocus_ = nullptr;
};

class YFramePanel : public YFrame {
public:
    static constexpr std::uint16_t kClientId = 21001;
    // Flags.
    static constexpr std::int16_t kFlagRelayout = 0x1;

    YFramePanel();
    ~YFramePanel() override;

    void OnCreated(bool* cancel) override;                                      // 19
    void OnChildFocus(YWin0* child) override;                                   // 36
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    YWin* Self() override;                                                      // 82

    // The plain layout with no border and no margins, for the container and its panel.
    void ResetMargins();

    YPanel& ClientPanel() { return client_; }
    int LayoutMode() const { return layoutMode_; }
    std::int16_t PanelFlags() const { return flags_; }
    void SetPanelFlags(std::int16_t bits, bool on);
    YPoint SavedScrollPos() const { return scrollPos_; }
    YWin0* LastFocus() const { return lastFocus_; }

private:
    YPanel client_;
    std::int16_t layoutMode_ = 0;
    std::int16_t flags_ = 0;
    YPoint scrollPos_{};
    YWin0* lastFocus_ = nullptr;
};

// Sends WM_COMMAND (id, code) from the sender's handle to the window's notify target.
void YFramePanel_PassCommand(YWin* window, std::uint16_t id, std::uint16_t code, HWND sender);
