/*
 * Checks the global memory handles and the large-block allocator beneath the platform layer. A
 * handle from GlobalAlloc is locked to reach its bytes, unlocked as often as it was locked, and
 * then resized or freed; handles that are foreign, stale or owned by the system side are turned
 * away. Failures show in the return value and mostly in the last error too, so the error is read
 * directly after the call. Large blocks have no handle: the caller keeps the pointer and passes
 * the size again when freeing.
 */
#include "platform/winglobal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(GlobalMemory, ZeroInitBlockLocksToItsBytesAndFrees) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    std::memset(bytes, 0xAB, 64);
    // Locks nest: a second lock gives the same address and raises the count to 2. The first unlock
    // returns true because one lock is left. The second returns false with ERROR_SUCCESS, meaning
    // the count reached 0, and only the third is an error. The return value alone cannot tell the
    // last two apart.
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_FALSE(yplat::IsGlobalHandle(block));
}

TEST(GlobalMemory, FixedBlocksAreHandlesToo) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_TRUE(yplat::IsGlobalHandle(block));
    // On Windows a fixed block's handle is its address. Here it is a table handle as well, so code
    // must lock it to get the pointer.
    EXPECT_NE(GlobalLock(block), static_cast<void*>(block));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, ForeignAndStaleHandlesAreRefused) {
    int local = 0;
    HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(stale);
    // Covers an address that was not allocated here, a handle already freed, and null; all three
    // must fail in the same way.
    for (HGLOBAL handle : {static_cast<HGLOBAL>(&local), stale, static_cast<HGLOBAL>(nullptr)}) {
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalFree(handle), handle);
        EXPECT_EQ(GlobalReAlloc(handle, 16, GMEM_MOVEABLE), nullptr);
        EXPECT_EQ(GlobalFlags(handle), static_cast<UINT>(GMEM_INVALID_HANDLE));
    }
}

TEST(GlobalMemory, OversizedRequestFails) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBytes + 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(GlobalMemory, ReAllocKeepsBytesZeroesGrowthAndRefusesLockedBlocks) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    // The lock is left open on purpose, so that the resize on the next line meets a locked block
    // and is refused.
    std::memcpy(GlobalLock(block), "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    GlobalUnlock(block);
    // The handle stays the same when the size changes, but the bytes may move, so the pointer is
    // fetched again. GMEM_ZEROINIT covers only the growth, bytes 4 to 7.
    ASSERT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "abcd\0\0\0\0", 8), 0);
    GlobalUnlock(block);
    ASSERT_EQ(GlobalReAlloc(block, 2, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    GlobalFree(block);
}

TEST(GlobalMemory, OwnedBlockCannotBeFreedByTheProgram) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    // After this the program can still lock the block but can neither free nor resize it;
    // GlobalFreeOwned is the way to release it.
    ASSERT_TRUE(yplat::GlobalTakeOwnership(block));
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    yplat::GlobalFreeOwned(block);
    EXPECT_FALSE(yplat::IsGlobalHandle(block));
}

// Blocks of each kind held at once: each zero-filled and wholly writable,
// the large ones on large-page boundaries, and each freed without touching
// its neighbours.
TEST(LargeBlocks, AreZeroFilledWritableAndFreedApart) {
    const SIZE_T large = yplat::kLargeBlockBytes;
    // The sizes lie on both sides of the large-block limit, and 3 * large + 5 spans several large
    // pages without filling the last.
    const std::vector<SIZE_T> sizes = {1, 4096, large - 1, large, 3 * large + 5, large + 1};
    std::vector<BYTE*> blocks;
    for (SIZE_T bytes : sizes) {
        auto* block = static_cast<BYTE*>(yplat::AllocLargeBlock(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        if (bytes >= large) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % large, 0u) << bytes;
        }
        bool zero = true;
        // A step just under 4096 touches every 4 KiB page without reading each byte; the final
        // byte is checked separately.
        for (SIZE_T i = 0; i < bytes; i += 4093)
            zero = zero && block[i] == 0;
        EXPECT_TRUE(zero && block[bytes - 1] == 0) << bytes;
        std::memset(block, 0x5A, bytes);
        blocks.push_back(block);
    }
    // Frees every second block first. The ones in between must still hold 0x5A at both ends, which
    // shows that a free did not reach into a neighbour.
    for (std::size_t k = 0; k < sizes.size(); k += 2)
        yplat::FreeLargeBlock(blocks[k], sizes[k]);
    for (std::size_t k = 1; k < sizes.size(); k += 2) {
        EXPECT_EQ(blocks[k][0], 0x5A) << sizes[k];
        EXPECT_EQ(blocks[k][sizes[k] - 1], 0x5A) << sizes[k];
        yplat::FreeLargeBlock(blocks[k], sizes[k]);
    }
    EXPECT_EQ(yplat::AllocLargeBlock(0), nullptr);
    yplat::FreeLargeBlock(nullptr, large);
}

} // namespace
