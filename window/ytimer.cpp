#include "window/ytimer.h"

#include "window/ywin0.h"

void YTimer::Set(YWin0* newOwner, std::uint32_t newId, int newInterval) {
    Stop();
    owner = newOwner;
    interval = newInterval;
    id = newId;
    spare = 0;
    enabled = 1;
}

bool YTimer::Start() {
    if (running) return true;
    // Without a handle SetTimer would make a thread timer that no window receives.
    if (!enabled || !owner || !owner->Handle() || interval == 0) return false;
    if (SetTimer(owner->Handle(), id, static_cast<UINT>(interval), nullptr) != 0) running = 1;
    return running != 0;
}

void YTimer::Stop() {
    if (owner && running) KillTimer(owner->Handle(), id);
    running = 0;
}
