// A main frame on the headless desktop with a menu bar along its top, its
// status bar and a client view in its client panel; the frame records the
// commands that reach it and counts the WM_CLOSE it receives (and keeps open).
#pragma once

#include "framesfixture.h"

#include "frames/ymainwin.h"

#include <string>
#include <vector>

namespace frametest {

// "id/code" of a WM_COMMAND.
inline std::string Cmd(int id, int code) {
    return std::to_string(id) + "/" + std::to_string(code);
}

// File (2) with a help text on New; Edit (3).
constexpr char kMenuText[] = "@<`1;&File`100`2;&Edit`200`3;>;"
                             "@<`2;&New`101``Create new chart;&Open`102;>;"
                             "@<`3;&Cut`201``Cut the selection;&Paste`202;>;@>";

class TestFrame : public YMainWin {
public:
    std::vector<std::string> commands;
    std::vector<HWND> senders;
    int closes = 0;

    LRESULT HandleMessage(YMsg* msg) override {
        if (msg->message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return YMainWin::HandleMessage(msg);
    }
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override {
        commands.push_back(Cmd(id, code));
        senders.push_back(sender);
        YMainWin::OnCommand(id, code, sender);
    }
};

class MainFrameTest : public FramesTest {
protected:
    // A frame at the rectangle with its menu bar and status bar, shown.
    TestFrame* MakeFrame(YRect r = {100, 100, 739, 579}) {
        auto* frame = new TestFrame;
        frame->SetInitialRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, frame), frame);
        YMenu& bar = frame->MenuBar();
        bar.ParseMenuText(Text(kMenuText));
        bar.InitMenuBar();
        bar.SetDock(YWin0::kDockTop);
        EXPECT_TRUE(bar.Create({0, 0, 0, frame->MenuBarHeight() - 1}, frame, YMainWin::kMenuBarId));
        frame->CreateStatusBar();
        frame->Show();
        Pump();
        return frame;
    }
    // A shown child view in the frame's client panel.
    ywintest::WinProbe* View(TestFrame* frame, YRect r = {10, 10, 209, 109}) {
        return Kid(frame->Self(), r, "view:");
    }
    static void Tap(UINT vk) {
        Down(vk);
        Up(vk);
    }
};

} // namespace frametest
