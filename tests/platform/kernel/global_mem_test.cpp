#include "platform/winglobal.h"

#include <gtest/gtest.h>

#include <cstring>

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
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_FALSE(yplat::IsGlobalHandle(block));
}

TEST(GlobalMemory, FixedBlocksAreHandlesToo) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_TRUE(yplat::IsGlobalHandle(block));
    EXPECT_NE(GlobalLock(block), static_cast<void*>(block));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, ForeignAndStaleHandlesAreRefused) {
    int local = 0;
    HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(stale);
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
    std::memcpy(GlobalLock(block), "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    GlobalUnlock(block);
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
    ASSERT_TRUE(yplat::GlobalTakeOwnership(block));
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    yplat::GlobalFreeOwned(block);
    EXPECT_FALSE(yplat::IsGlobalHandle(block));
}

} // namespace
