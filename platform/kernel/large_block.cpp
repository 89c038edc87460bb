// Large zero-filled blocks: mappings of their own on large-page boundaries.
#include "platform/winglobal.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

SIZE_T MappedBytes(SIZE_T bytes) {
    return (bytes + yplat::kLargeBlockBytes - 1) / yplat::kLargeBlockBytes *
           yplat::kLargeBlockBytes;
}

} // namespace

namespace yplat {

void* AllocLargeBlock(SIZE_T bytes) {
    if (bytes == 0) return nullptr;
    if (bytes < kLargeBlockBytes) return std::calloc(1, bytes);
    const SIZE_T length = MappedBytes(bytes);
    if (length < bytes || length + kLargeBlockBytes < length) return nullptr;
    // One large page more than needed, so that a boundary falls within; the
    // rest is unmapped again.
    void* mapped = mmap(nullptr, length + kLargeBlockBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* first = static_cast<std::uint8_t*>(mapped);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first);
    const SIZE_T head = (kLargeBlockBytes - at % kLargeBlockBytes) % kLargeBlockBytes;
    std::uint8_t* block = first + head;
    if (head > 0) munmap(first, head);
    if (kLargeBlockBytes - head > 0) munmap(block + length, kLargeBlockBytes - head);
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block, SIZE_T bytes) {
    if (!block) return;
    if (bytes < kLargeBlockBytes)
        std::free(block);
    else
        munmap(block, MappedBytes(bytes));
}

} // namespace yplat
