/*
 * Keeps registered releases as a linked chain without allocation: each link stores the previous
 * head, so the newest release reaches the older ones by calling Enter first.
 */
#include "window/yatexit.h"

namespace {
YAtExitFunc head = nullptr;
} // namespace

YAtExitFunc YAtExitChain_Head() {
    return head;
}

bool YAtExitChain_Run() {
    const YAtExitFunc release = head;
    head = nullptr;
    return release ? release() : true;
}

void YAtExitLink::Register(YAtExitFunc release) {
    if (registered_) return;
    previous_ = head;
    head = release;
    registered_ = true;
}

bool YAtExitLink::Enter() {
    if (!registered_) return false;
    const YAtExitFunc previous = previous_;
    // Cleared before the call, so it runs once per registration.
    previous_ = nullptr;
    if (previous) previous();
    return true;
}
