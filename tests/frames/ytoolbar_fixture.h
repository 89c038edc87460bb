// A tool bar on the headless dialog, its clicks recorded with the pressed id
// the owner reads, and an image strip of coloured pictures.
#pragma once

#include "tests/controls/controlsfixture.h"

#include "controls/yimagelist.h"
#include "frames/ytoolbar.h"
#include "window/ydc.h"

#include <string>
#include <vector>

namespace bartest {

constexpr std::uint16_t kBarId = 9;

// Open [1,26], Save [26,51], gap [51,76], Pen [76,101] (pressed), Brush
// [101,126], Grid [126,151] (toggle), a disabled button [151,176].
constexpr const char* kBarText = "Open`101```Open a file;Save`102;-;Pen`201````g!800;"
                                 "Brush`202```Brush`g800;Grid`203````t;Off`-";

inline void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
    const RECT rect{l, t, r, b};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// One row of 20 x 20 cells in pairs (picture, mask): a cross of each colour
// outlined in black on white, its mask black where the cross is.
inline YImageStrip* MakeStrip(const std::vector<COLORREF>& colours) {
    auto* strip = new YImageStrip(20, 20);
    YClientDC screen(nullptr);
    YMemDC dc(&screen);
    const int width = static_cast<int>(colours.size()) * 40;
    strip->bitmap.CreateCompatible(&screen, width, 20);
    dc.Select(strip->bitmap);
    Fill(dc.Handle(), 0, 0, width, 20, 0xFFFFFF);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int x = static_cast<int>(i) * 40;
        Fill(dc.Handle(), x + 3, 3, x + 17, 17, 0);
        Fill(dc.Handle(), x + 4, 4, x + 16, 16, colours[i]);
        Fill(dc.Handle(), x + 6, 2, x + 14, 18, 0);
        Fill(dc.Handle(), x + 7, 3, x + 13, 17, colours[i]);
        Fill(dc.Handle(), x + 23, 3, x + 37, 17, 0);
        Fill(dc.Handle(), x + 26, 2, x + 34, 18, 0);
    }
    dc.DeselectAll(false);
    return strip;
}

class ToolBarTest : public ctltest::ControlsTest {
protected:
    YToolBar* MakeBar(const char* text = kBarText, YRect r = {0, 0, 0, 23}) {
        bar_ = Keep(new YToolBar);
        bar_->ParseText(text);
        EXPECT_TRUE(bar_->Create(r, dlg_, kBarId));
        bar_->Show();
        dlg_->LayoutChildren(); // the bar spans the dialog's width
        dlg_->onCommand = [this](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(ctltest::Cmd(id, code));
            pressedIds_.push_back(bar_->PressedId());
        };
        Pump();
        return bar_;
    }
    void To(int x, int y) { MoveTo(bar_, x, y); }
    void ClickAt(int x, int y) {
        To(x, y);
        Press();
        Release();
    }
    int State(int id) const {
        int state = -1;
        bar_->ButtonState(id, &state);
        return state;
    }

    YToolBar* bar_ = nullptr;
    std::vector<int> pressedIds_;
};

} // namespace bartest
