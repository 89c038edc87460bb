/*
 * Checks that a handle table resolves only live handles of its own kind, so that a stale handle
 * cannot reach the object now using its slot.
 */
#include "platform/kernel/handles.h"

#include <gtest/gtest.h>

namespace {

using yplat::HandleKind;
using yplat::HandleTable;

TEST(HandleTable, StaleForeignAndNullHandlesAreRejected) {
    HandleTable<int> windows(HandleKind::Window);
    HandleTable<int> brushes(HandleKind::GdiObject);
    void* first = windows.Add(std::make_shared<int>(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*windows.Get(first), 1);
    EXPECT_EQ(yplat::KindOfHandle(first), HandleKind::Window);
    EXPECT_EQ(brushes.Get(first), nullptr);
    EXPECT_EQ(windows.Get(nullptr), nullptr);
    EXPECT_EQ(windows.Get(reinterpret_cast<void*>(0x12345678)), nullptr);

    // Remove hands the object back and frees the slot for the next Add. The old handle then fails
    // in both Get and Remove, and the failed Remove must leave the new entry alone, hence one live
    // entry.
    EXPECT_EQ(*windows.Remove(first), 1);
    void* second = windows.Add(std::make_shared<int>(2));
    EXPECT_NE(second, first) << "a reused slot gets a new generation";
    EXPECT_EQ(windows.Get(first), nullptr);
    EXPECT_EQ(windows.Remove(first), nullptr);
    EXPECT_EQ(windows.LiveCount(), 1u);
}

} // namespace
