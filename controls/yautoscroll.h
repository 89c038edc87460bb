// A repeating timer that runs while a drag leaves a reference rectangle:
// slower when the pointer is just outside, faster farther out. The target
// window scrolls one step per tick in the directions recorded here.
#pragma once

#include "foundation/ygeom.h"

#include <cstdint>

class YWin0;

struct YAutoScroll {
    static constexpr std::uint32_t kTimerId = 21008;
    static constexpr int kNearInterval = 400;
    static constexpr int kFarInterval = 300;
    static constexpr int kNearDistance = 30;
    // directions.
    static constexpr std::uint16_t kUp = 0x1;
    static constexpr std::uint16_t kDown = 0x2;
    static constexpr std::uint16_t kLeft = 0x4;
    static constexpr std::uint16_t kRight = 0x8;

    YAutoScroll() = default;
    ~YAutoScroll();
    YAutoScroll(const YAutoScroll&) = delete;
    YAutoScroll& operator=(const YAutoScroll&) = delete;

    // Records the directions of the pointer from the rectangle and starts the
    // timer outside it (stops it inside); whether the pointer is above or below.
    bool Track(int x, int y);
    // The interval is chosen by the distance when the timer starts.
    void Start(int distance);
    void Stop();

    YWin0* target = nullptr;
    YWin0* timerWindow = nullptr;
    int interval = 0;
    std::uint8_t active = 0;
    std::uint32_t timerId = kTimerId;
    std::uint16_t directions = 0;
    YRect rect{};
};
