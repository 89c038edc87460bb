// Shape-set undo records and the ids given after a set is restored from one.
#include "imaging/yshape_varitem.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapeSetUndo, PushKeepsADeselectedCopyAndTheContext) {
    YShapeSet set;
    for (int i = 0; i < 3; ++i)
        set.Add(new YShape);
    // Selected in the live set only. The record's copy must come out deselected while this shape
    // stays selected, which also shows that the two are separate objects.
    set.GetAt(2)->selected = 1;
    YVarItemList history;
    ASSERT_TRUE(YVarItem_YShapeSet::Push(&history, set, 7, true, -2));
    // The cast relies on the record just pushed being the current one; the type id is checked
    // below.
    auto* record = static_cast<YVarItem_YShapeSet*>(history.Current());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TypeId(), kVarItemShapeSet);
    EXPECT_TRUE(record->IsChained());
    EXPECT_EQ(record->context1, 7);
    EXPECT_EQ(record->context2, -2);
    ASSERT_EQ(record->shapes.Count(), 3);
    EXPECT_NE(record->shapes.GetAt(2), set.GetAt(2));
    EXPECT_EQ(record->shapes.GetAt(2)->selected, 0);
    EXPECT_EQ(set.GetAt(2)->selected, 1);
}

TEST(ShapeSetUndo, LinesAddedAfterARestoreRepeatNoId) {
    YShapeSet set;
    for (int i = 0; i < 5; ++i)
        set.Add(new YShape);
    YVarItemList history;
    ASSERT_TRUE(YVarItem_YShapeSet::Push(&history, set, 0, false, 0));
    // This puts the id counter back to 1. The restored copies bring ids 1 to 5, so the copying
    // must raise the counter to 6.
    set.Clear();
    const auto* record = static_cast<const YVarItem_YShapeSet*>(history.Current());
    ASSERT_TRUE(set.CopyShapes(record->shapes, 1, true, false));
    auto* added = new YShape;
    set.Add(added);
    EXPECT_EQ(added->id, 6);
}

} // namespace
