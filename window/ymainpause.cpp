/*
 * Stops the main thread by agreement, through one gate whose flags are guarded by a mutex. A
 * pausing thread sets the request and waits; the main thread notices it at a safe point, reports
 * itself paused and blocks until the request is withdrawn. Parking counts as a lasting pause.
 */
#include "window/ymainpause.h"

#include "platform/winprocess.h"
#include "platform/winsafepoint.h"
#include "platform/winuser.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

struct PauseGate {
    std::mutex mutex;
    std::condition_variable changed;
    // Atomic because SafePoint compares it before taking the mutex.
    std::atomic<DWORD> mainThread{0};
    bool requested = false;
    bool paused = false;
    bool parked = false;
    int count = 0;
};

PauseGate& Gate() {
    static PauseGate gate;
    return gate;
}

} // namespace

void YMainThread_Init() {
    PauseGate& g = Gate();
    {
        std::lock_guard lock(g.mutex);
        g.mainThread = GetCurrentThreadId();
        g.requested = g.paused = g.parked = false;
    }
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    yplat::SetSafePointHook(YMainThread_SafePoint);
}

void YMainThread_Park() {
    yplat::SetSafePointHook(nullptr);
    PauseGate& g = Gate();
    {
        std::lock_guard lock(g.mutex);
        g.parked = true;
    }
    g.changed.notify_all();
}

void YMainThread_Pause() {
    PauseGate& g = Gate();
    {
        std::lock_guard lock(g.mutex);
        // A parked thread visits no more safe points, so there is nothing to request or wait for.
        if (g.parked) return;
        g.requested = true;
    }
    // Wakes a main thread that waits for messages, so that it reaches its safe point.
    PostMessageW(nullptr, WM_NULL, 0, 0);
    std::unique_lock lock(g.mutex);
    g.changed.wait(lock, [&] { return g.paused || g.parked; });
}

void YMainThread_Resume() {
    PauseGate& g = Gate();
    {
        std::lock_guard lock(g.mutex);
        g.requested = false;
    }
    g.changed.notify_all();
}

void YMainThread_SafePoint() {
    PauseGate& g = Gate();
    if (GetCurrentThreadId() != g.mainThread) return;
    std::unique_lock lock(g.mutex);
    if (!g.requested) return;
    g.paused = true;
    ++g.count;
    g.changed.notify_all();
    // Waiting releases the mutex, which Resume needs. A new request made before this thread wakes
    // keeps it stopped, with paused still true.
    g.changed.wait(lock, [&] { return !g.requested; });
    g.paused = false;
}

int YMainThread_PauseCount() {
    PauseGate& g = Gate();
    std::lock_guard lock(g.mutex);
    return g.count;
}
