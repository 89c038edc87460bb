/*
 * Checks the one-shot allocation fault: an armed count lets that many allocations through, the
 * next one fails, and the fault is spent.
 */
#include "foundation/yalloc.h"

#include <gtest/gtest.h>

namespace {

TEST(AllocFault, FiresOnceAfterItsCountAndIsPendingUntilThen) {
    YAlloc_FailAfter(2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(YAlloc_FaultPending()) << i;
        void* block = YAlloc_Block(8);
        EXPECT_NE(block, nullptr) << i;
        YArray_DeleteBuffer(block);
    }
    EXPECT_TRUE(YAlloc_FaultPending());
    EXPECT_EQ(YAlloc_Block(8), nullptr);
    EXPECT_FALSE(YAlloc_FaultPending());
    void* block = YAlloc_Block(8);
    EXPECT_NE(block, nullptr) << "once";
    YArray_DeleteBuffer(block);
    // Armed at zero, the next allocation would fail; -1 withdraws the fault unused.
    YAlloc_FailAfter(0);
    YAlloc_FailAfter(-1);
    EXPECT_FALSE(YAlloc_FaultPending()) << "disarmed";
}

} // namespace
