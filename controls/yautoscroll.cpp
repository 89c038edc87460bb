/*
 * Turns the pointer's position against a rectangle into direction bits and a repeating window
 * timer, which starts when the pointer is outside and stops when it is back inside or the object
 * is destroyed.
 */
#include "controls/yautoscroll.h"

#include "platform/winuser.h"
#include "window/ywin0.h"

YAutoScroll::~YAutoScroll() {
    Stop();
}

bool YAutoScroll::Track(int x, int y) {
    directions = 0;
    int vertical = 0;
    if (y < rect.top) {
        directions |= kUp;
        vertical = rect.top - y;
    } else if (y > rect.bottom) {
        directions |= kDown;
        vertical = y - rect.bottom;
    }
    // A horizontal distance decides the interval when both apply.
    if (x < rect.left) {
        directions |= kLeft;
        Start(rect.left - x);
    } else if (x > rect.right) {
        directions |= kRight;
        Start(x - rect.right);
    } else if (vertical > 0) {
        Start(vertical);
    } else {
        Stop();
    }
    return vertical > 0;
}

void YAutoScroll::Start(int distance) {
    // A running timer keeps its interval even if the distance changes; it must stop before another
    // is chosen. A distance of 30 gives 400 ms, 31 gives 300.
    if (active || !target || !target->Handle()) return;
    interval = distance <= kNearDistance ? kNearInterval : kFarInterval;
    if (SetTimer(target->Handle(), timerId, static_cast<UINT>(interval), nullptr) == 0) return;
    timerWindow = target;
    active = 1;
}

void YAutoScroll::Stop() {
    if (active && target && timerWindow && timerWindow->Handle())
        KillTimer(timerWindow->Handle(), timerId);
    active = 0;
}
