/*
 * Checks how a second thread pauses and resumes the main thread, which here is the test's own
 * thread. Pauses are counted, and tests compare the count with its earlier value rather than with
 * zero.
 */
#include "platform/headless.h"
#include "platform/winuser.h"
#include "window/ymainpause.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class MainPause : public ::testing::Test {
protected:
    void SetUp() override {
        yplat::headless::Reset();
        // Registers the test's thread as the main one, so it has to come before any pause.
        YMainThread_Init();
    }
    void TearDown() override {
        YMainThread_Park();
        yplat::headless::Reset();
    }
};

// A main thread that waits for messages is woken and stops at its safe point
// until the other thread lets it go.
TEST_F(MainPause, WaitingMainThreadStopsUntilResumed) {
    const int before = YMainThread_PauseCount();
    int seenWhilePaused = -1;
    std::thread other([&] {
        YMainThread_Pause();
        // Read between pause and resume, so it shows that Pause returned only after the main
        // thread had stopped.
        seenWhilePaused = YMainThread_PauseCount();
        YMainThread_Resume();
        PostMessageW(nullptr, WM_APP, 0, 0);
    });
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_APP) {
    }
    other.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(seenWhilePaused, before + 1);
    EXPECT_EQ(YMainThread_PauseCount(), before + 1);
}

TEST_F(MainPause, ResumeWithoutPauseAndOtherThreadsPassFreely) {
    YMainThread_Resume();
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    const int before = YMainThread_PauseCount();
    std::thread other([] { YMainThread_SafePoint(); });
    other.join();
    EXPECT_EQ(YMainThread_PauseCount(), before);
}

TEST_F(MainPause, ParkedMainThreadCountsAsPaused) {
    // Once parked, the thread can sit in join without reaching a safe point; Pause must return all
    // the same, or both threads would wait forever.
    YMainThread_Park();
    const int before = YMainThread_PauseCount();
    std::thread other([] {
        YMainThread_Pause();
        YMainThread_Resume();
    });
    other.join();
    EXPECT_EQ(YMainThread_PauseCount(), before);
}

} // namespace
