// Point editing, style copies, grouping and the selection bounds of shape sets.
#include "imaging/yshape.h"

#include <gtest/gtest.h>

namespace {

// Exercises shapes in memory: points that reshape a frame, style copied between shapes, and sets
// that group, move and measure their selected members. A frame is six doubles, the origin and then
// two axis vectors, so index 2 holds the width and index 5 the height. Adding a shape to a set
// gives it an id counted up from 1, and GetAt positions start at 1 too.
YShape* Rect(YShapeSet& set, double x, double y, double w, double h, bool selected) {
    auto* s = new YShape;
    const double frame[6] = {x, y, w, 0, 0, h};
    s->Reset(YShape::kRect, frame);
    s->selected = selected ? 1 : 0;
    set.Add(s);
    return s;
}

TEST(ShapeEdit, SetPointTypeMakesTwoPointsOnce) {
    YShape s;
    s.SetPointType(YShape::kPolyline);
    ASSERT_NE(s.points, nullptr);
    ASSERT_EQ(s.points->GetCount(), 2);
    EXPECT_EQ(s.points->GetAt(2)->x, 1.0);
    EXPECT_EQ(s.points->GetAt(2)->weight, 1.0);
    s.SetPointType(YShape::kPolyline);
    EXPECT_EQ(s.points->GetCount(), 2);
}

TEST(ShapeEdit, EditPointRefitsTheFrameToThePoints) {
    YShape s;
    s.SetType(YShape::kPolyline);
    s.EditPoint(0, 0, 10, 20);
    s.EditPoint(0, 0, 30, 60);
    // The first argument picks the edit: 0 put the points above at the end, 1 puts (20, 0) in
    // front. The frame then spans x 10 to 30 and y 0 to 60.
    s.EditPoint(1, 0, 20, 0);
    EXPECT_EQ(s.frame[0], 10.0);
    EXPECT_EQ(s.frame[1], 0.0);
    EXPECT_EQ(s.frame[2], 20.0);
    EXPECT_EQ(s.frame[5], 60.0);
    ASSERT_EQ(s.points->GetCount(), 3);
    EXPECT_EQ(s.FirstPoint().x, 20.0);
    EXPECT_EQ(s.FirstPoint().y, 0.0);
    EXPECT_EQ(s.LastPoint().x, 30.0);
    EXPECT_EQ(s.LastPoint().y, 60.0);
    // Edit 2 moves point 3 from (30, 60) to (50, 40), so x now spans 10 to 50.
    s.EditPoint(2, 3, 50, 40);
    EXPECT_EQ(s.LastPoint().x, 50.0);
    EXPECT_EQ(s.frame[2], 40.0);
    s.EditPoint(2, 9, 0, 0); // out of range: only the refit
    EXPECT_EQ(s.points->GetCount(), 3);
}

TEST(ShapeEdit, EndPointsWithoutPointsAreTheFrameCorners) {
    YShape s;
    const double frame[6] = {1, 2, 3, 0, 0, 4};
    s.Reset(YShape::kLine, frame);
    EXPECT_EQ(s.FirstPoint().x, 1.0);
    EXPECT_EQ(s.LastPoint().x, 4.0);
    EXPECT_EQ(s.LastPoint().y, 6.0);
    // Once a point array exists, even an empty one, the frame corners no longer serve as end
    // points.
    s.NewPoints();
    EXPECT_EQ(s.FirstPoint().x, 0.0);
    EXPECT_EQ(s.LastPoint().y, 0.0);
}

TEST(ShapeEdit, CopyStyleLeavesTypeFrameAndLowRenderBitsOnly) {
    YShape templ;
    templ.colour = 0xFF;
    templ.width = 3;
    templ.renderFlags = 0xF5;
    templ.dashPeriod = 4;
    YShape target;
    const double frame[6] = {5, 5, 1, 0, 0, 1};
    target.Reset(YShape::kEllipse, frame);
    target.renderFlags = 0x30;
    YShape::CopyStyle(templ, target);
    EXPECT_EQ(target.type, YShape::kEllipse);
    EXPECT_EQ(target.frame[0], 5.0);
    EXPECT_EQ(target.colour, 0xFFu);
    EXPECT_EQ(target.width, 3.0);
    EXPECT_EQ(target.dashPeriod, 4);
    // The low 5 comes from the template's 0xF5, the high 0x30 stays the target's.
    EXPECT_EQ(target.renderFlags, 0x35u);
}

TEST(ShapeEdit, GroupThenUngroupReturnsShapesToTheEndDeselected) {
    YShapeSet set;
    YShape* a = Rect(set, 0, 0, 1, 1, true);
    Rect(set, 5, 5, 1, 1, false);
    YShape* c = Rect(set, 2, 2, 1, 1, true);
    YShape* group = set.Group(0, 0, 3, 3);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(set.Count(), 2);
    // The three shapes added before took ids 1 to 3. Children are numbered afresh inside the
    // group, so c goes from 3 to 2.
    EXPECT_EQ(group->id, 4);
    ASSERT_EQ(group->childSet->Count(), 2);
    EXPECT_EQ(group->childSet->GetAt(1), a);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(c->id, 2);
    EXPECT_EQ(a->selected, 0);

    group->selected = 1;
    set.Ungroup();
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.GetAt(2), a);
    EXPECT_EQ(set.GetAt(3), c);
    EXPECT_EQ(c->selected, 0);
    for (int i = 1; i <= set.Count(); ++i)
        EXPECT_NE(set.GetAt(i)->type, YShape::kGroup);
}

TEST(ShapeEdit, GroupOfAnEmptySetIsNothing) {
    YShapeSet set;
    EXPECT_EQ(set.Group(0, 0, 1, 1), nullptr);
}

TEST(ShapeEdit, OffsetMovesChildrenAndSaveFramesCopiesThem) {
    YShapeSet set;
    Rect(set, 0, 0, 1, 1, true);
    YShape* group = set.Group(0, 0, 1, 1);
    group->selected = 1;
    Rect(set, 9, 9, 1, 1, false);
    // With true the move is limited to selected shapes. The child was deselected by Group and
    // moves because its group does.
    set.Offset(2, 3, true);
    const YShape* child = group->childSet->GetAt(1);
    EXPECT_EQ(group->frame[0], 2.0);
    EXPECT_EQ(child->frame[1], 3.0);
    EXPECT_EQ(set.GetAt(2)->frame[0], 9.0);
    set.SaveFrames(false);
    EXPECT_EQ(child->savedFrame[0], 2.0);
    EXPECT_EQ(set.GetAt(2)->savedFrame[0], 9.0);
}

TEST(ShapeEdit, SelectionBoundsCoverNormalisedSelectedFrames) {
    YShapeSet set;
    EXPECT_EQ(YShapeSet_SelectionBounds(set).x2, 0.0);
    Rect(set, 10, 10, -4, 2, true);
    Rect(set, 20, 0, 1, 1, false);
    Rect(set, 3, 11, 2, 5, true);
    // The width of -4 turns 10..6 into 6..10, and joined with 3..5 this gives x 3 to 10. The
    // unselected shape would have pushed x2 to 21.
    const YDRect box = YShapeSet_SelectionBounds(set);
    EXPECT_EQ(box.x1, 3.0);
    EXPECT_EQ(box.y1, 10.0);
    EXPECT_EQ(box.x2, 10.0);
    EXPECT_EQ(box.y2, 16.0);
}

} // namespace
