/*
 * Drives YTimer records against probe windows on a virtual clock, so elapsed time is exact and no
 * test really waits. Set fills in owner, id and interval and enables the record, Start begins the
 * ticking, and Stop or another Set ends it. Ticks reach the owner as timer ids, which the probe
 * collects in its timers list.
 */
#include "window/ytimer.h"

#include "ywinprobe.h"

using ywintest::WinProbe;

namespace {

class Timers : public ywintest::YWinTest {
protected:
    // Moves the virtual clock on and delivers what became due.
    static void Wait(DWORD ms) {
        yplat::headless::AdvanceTime(ms);
        Pump();
    }
};

TEST_F(Timers, RunningTimerDeliversItsIdToTheOwnerEveryInterval) {
    WinProbe* top = Top("top:");
    YTimer timer;
    timer.Set(top, 999, 300);
    EXPECT_EQ(timer.owner, top);
    EXPECT_EQ(timer.id, 999u);
    EXPECT_EQ(timer.interval, 300);
    EXPECT_EQ(timer.enabled, 1);
    EXPECT_EQ(timer.running, 0);
    ASSERT_TRUE(timer.Start());
    // One millisecond short of the interval, so the next step pins the first tick to exactly 300.
    Wait(299);
    EXPECT_TRUE(top->timers.empty());
    Wait(1);
    EXPECT_EQ(top->timers, (std::vector<std::uint32_t>{999}));
    Wait(300);
    EXPECT_EQ(top->timers.size(), 2u);
    timer.Stop();
    EXPECT_EQ(timer.running, 0);
    Wait(1000);
    EXPECT_EQ(top->timers.size(), 2u);
}

// Each record lacks one thing Start needs: an interval, the enabling that Set does, an owner, or
// an owner with a window handle. A refused Start leaves running at 0.
TEST_F(Timers, StartRefusesWithoutIntervalOwnerHandleOrEnabling) {
    WinProbe* top = Top("top:");
    WinProbe unmade(nullptr, "");
    YTimer zero;
    zero.Set(top, 1, 0);
    EXPECT_FALSE(zero.Start());
    YTimer fresh; // never Set: not enabled
    fresh.owner = top;
    fresh.interval = 100;
    EXPECT_FALSE(fresh.Start());
    YTimer orphan;
    orphan.Set(nullptr, 1, 100);
    EXPECT_FALSE(orphan.Start());
    YTimer noHandle;
    noHandle.Set(&unmade, 1, 100);
    EXPECT_FALSE(noHandle.Start());
    Wait(500);
    EXPECT_TRUE(top->timers.empty());
    EXPECT_EQ(zero.running + fresh.running + orphan.running + noHandle.running, 0);
}

TEST_F(Timers, SecondStartWhileRunningKeepsThePeriod) {
    WinProbe* top = Top("top:");
    YTimer timer;
    timer.Set(top, 0, 100);
    ASSERT_TRUE(timer.Start());
    Wait(60);
    // Starting again succeeds but changes nothing, so the tick still falls at 60 + 40 = 100 ms.
    EXPECT_TRUE(timer.Start());
    Wait(40);
    EXPECT_EQ(top->timers.size(), 1u) << "a restart would have moved the first tick to 160 ms";
}

TEST_F(Timers, SetOnARunningRecordKillsTheOldTimerEvenWithTheSameId) {
    WinProbe* top = Top("top:");
    YTimer timer;
    timer.Set(top, 2, 100);
    ASSERT_TRUE(timer.Start());
    // Set stops a running timer and does not start the new one. Even with the same owner and id,
    // nothing ticks until Start is called again.
    timer.Set(top, 2, 50);
    EXPECT_EQ(timer.running, 0);
    EXPECT_EQ(timer.spare, 0);
    Wait(500);
    EXPECT_TRUE(top->timers.empty());
    ASSERT_TRUE(timer.Start());
    Wait(50);
    EXPECT_EQ(top->timers, (std::vector<std::uint32_t>{2}));
}

TEST_F(Timers, SetWithANewOwnerKillsTheTimerOnTheOldOwner) {
    WinProbe* top = Top("top:");
    WinProbe* kid = Kid(top, {0, 0, 9, 9}, "kid:");
    YTimer timer;
    timer.Set(top, 1, 300);
    ASSERT_TRUE(timer.Start());
    // The old timer has to be killed on the old owner before the record forgets it, or top would
    // still receive a tick at 300 ms.
    timer.Set(kid, 1, 400);
    ASSERT_TRUE(timer.Start());
    Wait(300);
    EXPECT_TRUE(top->timers.empty());
    Wait(100);
    EXPECT_EQ(kid->timers, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(top->timers.empty());
}

TEST_F(Timers, TwoRecordsOnOneOwnerTickIndependently) {
    WinProbe* top = Top("top:");
    YTimer repeat;
    YTimer blink;
    repeat.Set(top, 0, 100);
    blink.Set(top, 1, 250);
    ASSERT_TRUE(repeat.Start());
    ASSERT_TRUE(blink.Start());
    // Five steps of 100 ms reach 500 ms: the first timer is due at each step, the second at 250
    // and 500, hence 5 and 2.
    for (int i = 0; i < 5; ++i)
        Wait(100);
    int zeros = 0;
    int ones = 0;
    for (std::uint32_t id : top->timers) {
        zeros += id == 0;
        ones += id == 1;
    }
    EXPECT_EQ(zeros, 5);
    EXPECT_EQ(ones, 2);
    repeat.Stop();
    const size_t before = top->timers.size();
    // Moves on to 750 ms, where the second timer is due once more. The stopped one would have
    // added ticks of its own.
    Wait(250);
    ASSERT_EQ(top->timers.size(), before + 1);
    EXPECT_EQ(top->timers.back(), 1u);
}

} // namespace
