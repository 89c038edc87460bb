// A dialog on the headless desktop that records the commands its controls
// send, and helpers that drive the pointer and keys over a control.
#pragma once

#include "tests/window/ywinprobe.h"

#include "controls/ywidget.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctltest {

namespace hl = yplat::headless;

// "id/code" of a WM_COMMAND.
inline std::string Cmd(int id, int code) {
    return std::to_string(id) + "/" + std::to_string(code);
}

class ControlsTest : public ywintest::YWinTest {
protected:
    void SetUp() override {
        YWinTest::SetUp();
        dlg_ = Top("dlg:", {100, 100, 599, 449});
        dlg_->onCommand = [this](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(Cmd(id, code));
        };
    }
    void TearDown() override {
        for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it)
            delete *it;
        widgets_.clear();
        YWinTest::TearDown();
    }
    // Keeps the widget for deletion at the end of the test.
    template <class T> T* Keep(T* widget) {
        widgets_.push_back(widget);
        return widget;
    }
    // A widget created from a rectangle of the dialog's client area.
    template <class T> T* Make(std::uint16_t id, YRect r) {
        T* w = Keep(new T);
        EXPECT_TRUE(w->Create(r, dlg_, id));
        return w;
    }
    // Moves the pointer to a client point of the window.
    static void MoveTo(YWin0* w, int x, int y) {
        const YPoint p = w->ClientToScreen(x, y);
        hl::MoveMouse(p.x, p.y);
        Pump();
    }
    static void Press(int button = 0) {
        hl::PressButton(button);
        Pump();
    }
    static void Release(int button = 0) {
        hl::ReleaseButton(button);
        Pump();
    }
    static void Key(UINT vk, bool down) {
        if (down)
            hl::KeyDown(vk);
        else
            hl::KeyUp(vk);
        Pump();
    }
    // A client pixel of the window as the desktop shows it.
    static COLORREF Pixel(YWin0* w, int x, int y) { return hl::ReadPixel(w->Handle(), x, y); }
    std::vector<std::string> TakeCommands() {
        std::vector<std::string> out;
        out.swap(commands_);
        return out;
    }

    ywintest::WinProbe* dlg_ = nullptr;
    std::vector<std::string> commands_;
    std::vector<YWin0*> widgets_;
};

} // namespace ctltest
