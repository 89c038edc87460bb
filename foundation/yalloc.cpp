/*
 * Hands out zero-filled heap blocks and frees them, with one atomic countdown that can make a
 * chosen allocation return null.
 */
#include "foundation/yalloc.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> failCountdown{-1};

} // namespace

bool YAlloc_Refuse() {
    int left = failCountdown.load(std::memory_order_relaxed);
    // After YAlloc_FailAfter(2) three calls see 2, 1 and 0; only the third returns true, and it
    // leaves -1, so the fault fires once.
    while (left >= 0) {
        if (failCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return left == 0;
    }
    return false;
}

bool YAlloc_FaultPending() {
    return failCountdown.load(std::memory_order_relaxed) >= 0;
}

void YAlloc_FailAfter(int n) {
    failCountdown.store(n < 0 ? -1 : n, std::memory_order_relaxed);
}

void* YAlloc_Block(std::size_t bytes) {
    if (bytes == 0 || YAlloc_Refuse()) return nullptr;
    return std::calloc(1, bytes);
}

void* YAlloc_Blocks(std::size_t count, std::size_t size) {
    // Dividing first catches a product that would wrap.
    if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
    return YAlloc_Block(count * size);
}

void YArray_DeleteBuffer(void* block) {
    std::free(block);
}
