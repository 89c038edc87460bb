// The window-timer record of the controls' repeat and blink timers: an owner
// window, an id and an interval; the timer's WM_TIMER reaches the owner's
// OnTimer with the id.
#pragma once

#include <cstdint>

class YWin0;

struct YTimer {
    YWin0* owner = nullptr;
    int interval = 0; // milliseconds
    int spare = 0;
    std::uint8_t running = 0;
    std::uint32_t id = 0;
    std::uint8_t enabled = 0;

    // Kills a running timer of the record (on its old owner and id), then
    // stores owner, id and interval and enables the record; not running after.
    void Set(YWin0* newOwner, std::uint32_t newId, int newInterval);
    // Starts when not running, enabled, owned and with a non-zero interval;
    // returns whether the timer runs.
    bool Start();
    void Stop();
};
