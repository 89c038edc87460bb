// The spin button on the virtual clock: the codes of its halves, the 300 ms
// repeat while held and the arrow keys.
#include "controlsfixture.h"

#include "controls/yspin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
namespace hl = yplat::headless;

class Spin : public ControlsTest {
protected:
    YSpinButton* MakeSpin(std::uint16_t layout) {
        YSpinButton* b = Keep(new YSpinButton);
        b->SetLayout(layout);
        EXPECT_TRUE(b->Create(dlg_, 201, YRect{10, 10, 50, 50}));
        Pump();
        TakeCommands();
        return b;
    }
    void Wait(int ms) {
        for (int t = 0; t < ms; t += 10) {
            hl::AdvanceTime(10);
            Pump();
        }
    }
    std::size_t Count(int code) const {
        std::size_t n = 0;
        for (const std::string& c : commands_)
            n += c == Cmd(201, code);
        return n;
    }
};

TEST_F(Spin, ClickOnEachHalfSendsItsCodeOnceAtTheRelease) {
    struct Case {
        std::uint16_t layout;
        int x, y, code;
    };
    const Case cases[] = {{1, 20, 5, 115}, {1, 20, 35, 116}, {0, 5, 20, 117}, {0, 35, 20, 118}};
    for (const Case& c : cases) {
        YSpinButton* b = MakeSpin(c.layout);
        MoveTo(b, c.x, c.y);
        Press();
        EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(201, 11)}));
        Release();
        EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(201, c.code)}))
            << "layout " << c.layout << " at " << c.x << "," << c.y;
        EXPECT_EQ(b->PendingCode(), c.code);
        DestroyWindow(b->Handle());
        Pump();
    }
}

TEST_F(Spin, HoldRepeatsEvery300MsAndStopsAtTheRelease) {
    YSpinButton* b = MakeSpin(1);
    MoveTo(b, 20, 35);
    Press();
    Wait(650);
    Release();
    EXPECT_EQ(Count(116), 3u) << "ticks at 300 and 600 ms and the release";
    TakeCommands();
    Wait(1000);
    EXPECT_TRUE(TakeCommands().empty());
    MoveTo(b, 20, 5);
    Press();
    Wait(1000);
    Release();
    EXPECT_EQ(Count(115), 4u) << "a hold of one second";
}

TEST_F(Spin, ArrowKeysOfTheLayoutStepOncePerStroke) {
    struct Case {
        std::uint16_t layout;
        UINT vk;
        int code;
    };
    const Case cases[] = {{1, VK_UP, 115}, {1, VK_DOWN, 116}, {0, VK_LEFT, 117}, {0, VK_RIGHT, 118},
                          {1, VK_LEFT, 0}, {0, VK_UP, 0},     {5, VK_UP, 0}};
    for (const Case& c : cases) {
        YSpinButton* b = MakeSpin(c.layout);
        b->SetFocus();
        Pump();
        TakeCommands();
        Key(c.vk, true);
        Key(c.vk, false);
        const std::vector<std::string> want =
            c.code ? std::vector<std::string>{Cmd(201, c.code)} : std::vector<std::string>{};
        EXPECT_EQ(TakeCommands(), want) << "layout " << c.layout << " key " << c.vk;
        DestroyWindow(b->Handle());
        Pump();
    }
}

} // namespace
