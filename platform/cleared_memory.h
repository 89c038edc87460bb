// Pixel memory that comes cleared from the system (calloc): a large block is
// fresh pages that are not cleared a second time, and pages never written cost
// nothing. Touching a fresh page is what costs (a page fault).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace yplat {

struct FreeMemory {
    void operator()(void* p) const { std::free(p); }
};

template <typename T> using ClearedArray = std::unique_ptr<T[], FreeMemory>;

// `count` zeroed elements of a trivial type (at least one); null when memory runs out.
template <typename T> ClearedArray<T> AllocateCleared(std::size_t count) {
    return ClearedArray<T>(static_cast<T*>(std::calloc(count ? count : 1, sizeof(T))));
}

} // namespace yplat
