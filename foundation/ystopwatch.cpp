/*
 * Measures intervals with the performance counter, in a YStamp or in 16 shared slots. A slot holds
 * a clock reading after a start and the elapsed ticks after a stop, so each stop needs its own
 * start.
 */
#include "foundation/ystopwatch.h"

#include "platform/wintime.h"

namespace {

bool gCalibrated = false;
std::int64_t gOverhead = 0;
double gRate = 0;
std::int64_t gSlots[16] = {};

std::int64_t Read() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The remainder keeps the sign of slot, so -1 is moved up to 15, while 17 gives 1.
int SlotIndex(int slot) {
    const int i = slot % 16;
    return i < 0 ? i + 16 : i;
}

} // namespace

void YStamp::Start() {
    start = Read();
}

void YStamp::Stop() {
    stop = Read();
}

void YStopwatch_Calibrate() {
    YStamp probe;
    probe.Start();
    probe.Stop();
    gOverhead = probe.Ticks();
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    // At 10,000,000 ticks per second the rate is 0.0001 ms.
    gRate = frequency.QuadPart > 0 ? 1000.0 / static_cast<double>(frequency.QuadPart) : 0;
    gCalibrated = true;
}

double YStopwatch_Rate() {
    if (!gCalibrated) YStopwatch_Calibrate();
    return gRate;
}

void YStopwatch_Start(int slot) {
    if (!gCalibrated) YStopwatch_Calibrate();
    gSlots[SlotIndex(slot)] = Read();
}

std::int64_t YStopwatch_Stop(int slot) {
    const int i = SlotIndex(slot);
    gSlots[i] = Read() - gSlots[i];
    return gSlots[i];
}
