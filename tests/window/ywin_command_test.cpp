/*
 * Checks how commands, timers and close requests travel between windows. A command reaches its
 * target either by a send, which runs the target's handler before returning, or by a post, which
 * waits in the queue until Pump. The notify target, worked out from a control's owner, parent and
 * input flags, decides which window that is. The handlers write to one shared log_, whose exact
 * content several tests compare, so these clear it once the windows exist.
 */
#include "ywinprobe.h"

#include <cstring>

using ywintest::WinProbe;

namespace {

class WinCommands : public ywintest::YWinTest {};

TEST_F(WinCommands, CommandReachesOnCommandSplitIntoIdAndCodeAndStopsThere) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {10, 10, 59, 39}, "kid:", 7);
    log_.clear();
    // MAKEWPARAM puts the id 7 in the low word and the code 455 in the high word; the handle in
    // lParam is what lets the log name kid as the sender.
    const LRESULT r = SendMessageW(top->Handle(), WM_COMMAND, MAKEWPARAM(7, 455),
                                   reinterpret_cast<LPARAM>(kid->Handle()));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"top:cmd:7/455 from kid:"}));
    EXPECT_EQ(top->Defaulted(WM_COMMAND), 0);
}

TEST_F(WinCommands, TimerMessageReachesOnTimerAndThenTheLowerLevels) {
    WinProbe* top = Top("top:");
    // Sent directly, so no timer has to run; wParam is the timer id. Unlike a command, the message
    // still goes on to default handling.
    SendMessageW(top->Handle(), WM_TIMER, 21008, 0);
    EXPECT_EQ(top->timers, (std::vector<std::uint32_t>{21008}));
    EXPECT_EQ(top->Defaulted(WM_TIMER), 1);
}

TEST_F(WinCommands, RouteCommandHandsOtherMessagesToTheKeyboardLevel) {
    WinProbe* top = Top("top:");
    YMsg command{top->Handle(), WM_COMMAND, MAKEWPARAM(3, 2), 0};
    YMsg other{top->Handle(), WM_USER + 5, 0, 0};
    EXPECT_EQ(top->RouteCommand(&command), 0);
    top->RouteCommand(&other);
    EXPECT_EQ(log_.back(), "top:cmd:3/2");
    EXPECT_EQ(top->Defaulted(WM_USER + 5), 1);
}

TEST_F(WinCommands, ClassLevelSelfAndParent) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 9, 9}, "kid:");
    EXPECT_EQ(kid->ClassLevel(), 0x200);
    EXPECT_EQ(kid->Self(), kid);
    EXPECT_EQ(kid->GetParentWin(), top);
    EXPECT_EQ(top->GetParentWin(), nullptr);
    EXPECT_EQ(YWin3_KeyLevel(kid), kid);
}

TEST_F(WinCommands, NotifyTargetFollowsOwnerAndTheReportToParentFlag) {
    WinProbe* top = Top("top:");
    WinProbe* frame = Kid(top, {0, 0, 199, 199}, "frame:");
    WinProbe* control = Kid(frame, {0, 0, 9, 9}, "control:");
    struct Case {
        YWin0* owner;
        bool toParent;
        YWin0* target;
    };
    // The owner wins only when it is set and the flag is clear; otherwise the parent is the
    // target. In the third case the owner is top, but the flag sends the notification to frame.
    const Case cases[] = {
        {nullptr, false, frame},
        {top, false, top},
        {top, true, frame},
        {nullptr, true, frame},
    };
    for (const Case& c : cases) {
        control->SetOwner(c.owner);
        std::uint16_t flags = control->InputFlags() & ~YWin0::kInputNotifyParent;
        if (c.toParent) flags |= YWin0::kInputNotifyParent;
        control->SetInputFlags(flags);
        EXPECT_EQ(control->GetNotifyTarget(), c.target)
            << "owner " << c.owner << " to parent " << c.toParent;
        EXPECT_EQ(YWin0_GetNotifyTarget(control), c.target);
    }
    control->SetOwner(nullptr);
    EXPECT_EQ(YWin0_GetNotifyTarget(top), nullptr);
    EXPECT_EQ(YWin0_GetNotifyTarget(nullptr), nullptr);
}

TEST_F(WinCommands, ControlNotificationIsSentDuringItsOwnEvent) {
    WinProbe* top = Top("top:");
    WinProbe* owner = Kid(top, {0, 0, 199, 199}, "owner:");
    WinProbe* button = Kid(owner, {20, 20, 69, 39}, "button:", 101);
    button->onButtonDown = [&](YMouseEvent) {
        button->Note("down");
        // The send nests: owner's handler runs to its end inside this call, so its log entry falls
        // between down and down-end, while the command it posts with code 1 arrives after both.
        YWin0_SendCommand(button->GetNotifyTarget(), 11, button, button->Id());
        button->Note("down-end");
    };
    owner->onCommand = [&](std::uint16_t id, std::uint16_t code, HWND) {
        // The check on 11 stops the chain: the posted code 1 comes back through this same handler
        // and would otherwise post itself again without end.
        if (code == 11) YWin0_PostCommand(owner, 1, button, id);
    };
    log_.clear();
    const YPoint at = button->ClientToScreen(5, 5);
    yplat::headless::Click(at.x, at.y);
    Pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"button:down", "owner:cmd:101/11 from button:",
                                              "button:down-end", "owner:cmd:101/1 from button:"}));
}

TEST_F(WinCommands, SendCommandReturnsTheTargetsResultAndNothingWithoutTarget) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 9, 9}, "kid:", 12);
    log_.clear();
    EXPECT_EQ(YWin0_SendCommand(nullptr, 2, kid, 12), 0);
    EXPECT_FALSE(YWin0_PostCommand(nullptr, 2, kid, 12));
    Pump();
    EXPECT_TRUE(log_.empty());
    // Without a sender the handle is null.
    EXPECT_EQ(YWin0_SendCommand(top, 21006, nullptr, 201), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"top:cmd:201/21006"}));
}

TEST_F(WinCommands, PostedCommandArrivesOnlyThroughTheQueue) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 9, 9}, "kid:", 12);
    log_.clear();
    EXPECT_TRUE(YWin0_PostCommand(top, 5, kid, 12));
    EXPECT_TRUE(log_.empty());
    Pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"top:cmd:12/5 from kid:"}));
}

TEST_F(WinCommands, SendCloseTracesAndSendsCloseOnlyWithAHandle) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 9, 9}, "kid:", 42);
    log_.clear();
    kid->SendClose();
    EXPECT_EQ(log_, (std::vector<std::string>{"kid:close"}));
    ASSERT_NE(YWinApp_TraceText(), nullptr);
    const char* trace = YWinApp_TraceText()->CStr();
    ASSERT_NE(trace, nullptr);
    EXPECT_NE(std::strstr(trace, "Close(42):"), nullptr) << trace;

    // This object never gets a window, so it has no handle and SendClose must not reach the close
    // handler.
    WinProbe unmade(&log_, "unmade:");
    log_.clear();
    unmade.SendClose();
    EXPECT_TRUE(log_.empty());
}

} // namespace
