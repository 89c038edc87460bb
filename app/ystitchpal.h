// The main window's thread palette: the palette grid of the current thread
// palette (control 201).
#pragma once

#include "imaging/ypalwin.h"

class YStitchPal : public YPalWin {
public:
    static constexpr std::uint16_t kId = 201;
    // The corner box between the scroll bars: it toggles the palette's size.
    static constexpr std::uint16_t kToggleChild = 101;

    YStitchPal();
    ~YStitchPal() override;
    // A click (code 1) of child 101 goes on to the owner as the palette's own.
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
};

class YMyWin;

// Palette markers: cells of the colour get 1, cells of a colour in the main
// window's colour list 2; other cells keep theirs.
void YStitchPal_MarkChartColors(YPalWin* palette, const YMyWin& win, COLORREF colour);
