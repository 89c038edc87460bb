// What the tests on the real display share: a fixture that skips without a
// display, message pumping with a time limit and window classes registered once.
#pragma once

// GoogleTest before Xlib: Xlib's macros (None, Bool) break its templates.
#include <gtest/gtest.h>

#include "platform/backend/x11/backend_x11.h"
#include "platform/winuser.h"

#include <chrono>
#include <functional>
#include <future>

namespace x11test {

// Skipped when there is no display or it does not answer; x11_ is its back end.
// A derived SetUp returns when IsSkipped() or HasFatalFailure() after this one.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override;

    yplat::X11Backend* x11_ = nullptr;
};

// Whether a window manager runs: the root names a check window that names itself
// (one that ended leaves the root's property behind).
bool RunningManager(Display* display);

// Dispatches the messages already waiting.
void PumpPosted();
// Pumps messages until `done` holds, for ten seconds (or ms) at the most; whether it held.
bool PumpUntil(const std::function<bool()>& done, int ms = 10000);

// The value of a future that a second client fulfils while our messages are pumped;
// a failure and T{} when it takes too long.
template <typename T> T Pumped(std::future<T> f) {
    const bool ready = PumpUntil(
        [&] { return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(ready) << "the peer did not finish";
    return ready ? f.get() : T{};
}

// Registers a window class of `proc` unless one of that name is there already.
bool RegisterTestClass(const char16_t* name, WNDPROC proc);

} // namespace x11test
