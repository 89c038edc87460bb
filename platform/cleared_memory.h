// Pixel memory that comes cleared from the system: a large block is fresh pages
// (on large pages where the system has them) that are not cleared a second
// time, and pages never written cost nothing. Touching a fresh page is what
// costs (a page fault).
#pragma once

#include "platform/winglobal.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace yplat {

struct FreeCleared {
    std::size_t bytes = 0;
    void operator()(void* p) const { FreeLargeBlock(p, bytes); }
};

template <typename T> using ClearedArray = std::unique_ptr<T[], FreeCleared>;

// `count` zeroed elements of a trivial type (at least one); null when memory runs out.
template <typename T> ClearedArray<T> AllocateCleared(std::size_t count) {
    if (count == 0) count = 1;
    if (count > SIZE_MAX / sizeof(T)) return ClearedArray<T>(nullptr, FreeCleared{});
    const std::size_t bytes = count * sizeof(T);
    return ClearedArray<T>(static_cast<T*>(AllocLargeBlock(bytes)), FreeCleared{bytes});
}

} // namespace yplat
