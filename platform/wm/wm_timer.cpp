// Window and thread timers: WM_TIMER is made when the queue holds nothing else,
// at most one per timer, on the timer's own period.
#include "platform/wm/wm_internal.h"

#include <algorithm>

namespace yplat::wm {

namespace {

// Keeps one list of timers, keyed by window and id, and makes WM_TIMER from it on demand. SetTimer
// adds or rearms an entry, TakeTimerMessage picks the matching one that is longest overdue, and
// NextTimerDue tells the queue how long it may wait. No tick is stored, so those missed while the
// program was busy merge into one.
constexpr UINT kMinimumInterval = 10;

std::vector<Timer>::iterator FindTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = S().timers;
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

} // namespace

void KillWindowTimers(HWND hwnd) {
    auto& timers = S().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

ULONGLONG NextTimerDue() {
    ULONGLONG due = ~0ull;
    for (const Timer& t : S().timers)
        due = std::min(due, t.due);
    return due;
}

bool TakeTimerMessage(MSG* out, HWND filter, bool remove) {
    auto& timers = S().timers;
    const ULONGLONG now = B().NowMs();
    Timer* best = nullptr;
    for (Timer& t : timers) {
        if (t.due > now) continue;
        if (filter == reinterpret_cast<HWND>(-1)
                ? t.hwnd != nullptr
                : (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)))
            continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *out = MSG{best->hwnd,
               WM_TIMER,
               best->id,
               reinterpret_cast<LPARAM>(best->proc),
               static_cast<DWORD>(now),
               S().cursorPos};
    if (remove) {
        // Due 1000, interval 100, now 1250: missed is 3 and the next due time 1300, so one message
        // covers three ticks and the rhythm holds. SetTimer's minimum interval rules out division
        // by zero.
        const ULONGLONG missed = (now - best->due) / best->interval + 1;
        best->due += missed * best->interval;
    }
    return true;
}

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !Get(hwnd)) {
        SetLastError(1400);
        return 0;
    }
    if (!hwnd) {
        // A thread timer keeps the caller's id only if that timer exists; otherwise it gets a
        // fresh one.
        auto existing = id ? FindTimer(nullptr, id) : S().timers.end();
        if (existing == S().timers.end()) id = S().nextThreadTimer++;
    }
    const UINT interval = std::max(elapse, kMinimumInterval);
    const ULONGLONG due = B().NowMs() + interval;
    auto it = FindTimer(hwnd, id);
    if (it != S().timers.end()) {
        it->interval = interval;
        it->due = due;
        it->proc = proc;
    } else {
        S().timers.push_back(Timer{hwnd, id, interval, due, proc});
    }
    // Id 0 on a window is reported as 1, because 0 means failure; the stored id stays 0.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto it = FindTimer(hwnd, id);
    if (it == S().timers.end()) return FALSE;
    S().timers.erase(it);
    return TRUE;
}
