// Stopwatch on the monotonic clock.
#pragma once

#include <cstdint>

// Clock readings.
struct YStamp {
    std::int64_t overhead = 0;
    std::int64_t start = 0;
    std::int64_t stop = 0;

    void Start();
    void Stop();
    std::int64_t Ticks() const { return stop - start; }
};

// Measures the cost of a start/stop pair and the clock's rate.
void YStopwatch_Calibrate();
// Milliseconds per tick (calibrating on first use).
double YStopwatch_Rate();
// Reads the clock into slot (slot mod 16).
void YStopwatch_Start(int slot);
// Ticks since the slot's start, kept in the slot; times the rate they give milliseconds.
std::int64_t YStopwatch_Stop(int slot);
