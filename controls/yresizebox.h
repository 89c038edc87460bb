// A small square with two uses: a size grip that resizes a target window while
// dragged, or a colour box that shows a colour, optionally with a bevel. A box
// without target and with a control id reports a click (press and release
// inside) to its owner as code 1.
#pragma once

#include "controls/ywidget.h"
#include "platform/wingdi.h"

#include <cstdint>

class YDC;

class YResizeBox : public YWidget {
public:
    // Mode flags.
    static constexpr int kModeGripLeft = 0x1000;
    static constexpr int kModeGripRight = 0x2000;
    static constexpr int kModeGripMask = 0xF000;
    static constexpr int kModeNoColour = 0x400;
    static constexpr int kModeBorder = 0x100;
    static constexpr int kBorderStyleMask = 0xF;
    // The grip never makes its target smaller than this (or than it was).
    static constexpr int kMinimumTargetSize = 24;
    static constexpr std::uint16_t kCodeClicked = 1;

    YResizeBox();

    bool SetValue(int value, bool notify = false) override;                     // 93
    int GetValue() override;                                                    // 94
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    YWin0* Target() const { return target_; }
    void SetTarget(YWin0* target) { target_ = target; }
    COLORREF Colour() const { return colour_; }

private:
    bool IsGrip() const { return (mode_ & kModeGripMask) != 0; }
    bool IsLeftGrip() const { return (mode_ & kModeGripMask) == kModeGripLeft; }
    HCURSOR GripCursor() const;
    void ShowCursor(HCURSOR cursor);
    void PaintColourBox(YDC* dc, const YRect& r);

    COLORREF colour_ = 0;
    int mode_ = 0;
    POINT dragStart_{};
    YRect targetStart_{};
    HCURSOR sizeNESW_ = nullptr;
    HCURSOR sizeNWSE_ = nullptr;
    YWin0* target_ = nullptr;
    bool clickPressed_ = false;
};

// Sides of a grip.
enum YGripSide { kGripLeft = 0, kGripRight = 1 };
// The diagonal grip lines of a size grip in the lower corner of the inclusive
// rectangle on that side: three dark lines and three light ones between them.
void YResizeBox_DrawGrip(YDC* dc, const YRect& rect, int side, COLORREF highlight, COLORREF shadow);
