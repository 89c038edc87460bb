// The shape record's defaults, types, copies and the set's ids.
#include "imaging/yshape.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Shape, NewShapeIsAnOutlinedLineWithWhiteFill) {
    YShape s;
    EXPECT_EQ(s.type, YShape::kLine);
    // Compared as a whole, so a new shape has no outline kind bits set, even though it is already
    // a line.
    EXPECT_EQ(s.drawFlags, YShape::kDrawOutline);
    EXPECT_EQ(s.fillColour, 0xFFFFFFu);
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(s.partFlags, 0u);
    EXPECT_EQ(s.points, nullptr);
    EXPECT_EQ(s.childSet, nullptr);
}

// One row of the table: the type given to SetType, the outline kind as a plain number after the
// shift down by 16 bits, and the exact part flags expected.
struct TypeCase {
    std::int32_t type;
    std::uint32_t outlineKind;
    std::uint32_t parts;
};

TEST(Shape, SetTypeAddsOutlineKindAndParts) {
    // The rows 0, 8 and 9 show what other numbers get: outline kind 1 and no parts, while the type
    // field keeps the number as given.
    const TypeCase cases[] = {
        {-1, 4, 0},
        {1, 2, 0},
        {2, 1, 0},
        {3, 3, 0},
        {4, 1, YShape::kPartPoints},
        {5, 1, YShape::kPartChildSet},
        {6, 0, YShape::kPartPoints | YShape::kPartPointShape},
        {7, 0, YShape::kPartPoints | YShape::kPartPointShape},
        {0, 1, 0},
        {8, 1, 0},
        {9, 1, 0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        YShape s;
        // Cleared first, so that the bits found afterwards come from SetType and not from the
        // defaults.
        s.drawFlags = 0;
        s.SetType(c.type);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ((s.drawFlags & YShape::kOutlineKindMask) >> 16, c.outlineKind);
        EXPECT_EQ(s.partFlags, c.parts);
        // A part's flag and its pointer must agree both ways: the pointer is set when the bit is
        // set, and null when it is not.
        EXPECT_EQ(s.points != nullptr, (c.parts & YShape::kPartPoints) != 0);
        EXPECT_EQ(s.childSet != nullptr, (c.parts & YShape::kPartChildSet) != 0);
    }
}

TEST(Shape, PolygonClearsAnOutlineKindSetBefore) {
    YShape s;
    // The ellipse leaves its kind in the masked bits. Polygon has kind 0, so merely or-ing it in
    // would keep the old one; SetType has to clear the field and leave the outline bit alone.
    s.SetType(YShape::kEllipse);
    s.SetType(YShape::kPolygon);
    EXPECT_EQ(s.drawFlags & YShape::kOutlineKindMask, 0u);
    EXPECT_EQ(s.drawFlags & YShape::kDrawOutline, YShape::kDrawOutline);
}

TEST(Shape, BlobAndChildSetReplaceEachOther) {
    YShape s;
    ASSERT_TRUE(s.NewBlob(8));
    EXPECT_EQ(s.blobSize, 8);
    ASSERT_TRUE(s.NewChildSet());
    EXPECT_EQ(s.blob, nullptr);
    EXPECT_EQ(s.blobSize, 0);
    // Compared as a whole, so the blob's bit must be gone as well as the child set's bit present.
    EXPECT_EQ(s.partFlags, YShape::kPartChildSet);
    ASSERT_TRUE(s.NewBlob(3));
    EXPECT_EQ(s.childSet, nullptr);
    EXPECT_EQ(s.partFlags, YShape::kPartBlob);
}

TEST(Shape, ClearReleasesPartsAndRestoresDefaults) {
    YShape s;
    s.SetType(YShape::kGroup);
    s.NewPoints2();
    YStr text;
    text.AssignText("x");
    s.SetText(text);
    s.colour = 5;
    s.userValues2.seventh = 2.0;
    // Flags, pointers and plain values must all go back together; a flag left behind would claim a
    // part that no longer exists.
    s.Clear();
    EXPECT_EQ(s.partFlags, 0u);
    EXPECT_EQ(s.childSet, nullptr);
    EXPECT_EQ(s.points2, nullptr);
    EXPECT_EQ(s.text1, nullptr);
    EXPECT_EQ(s.colour, 0u);
    EXPECT_EQ(s.userValues2.seventh, 0.0);
    EXPECT_EQ(s.type, YShape::kLine);
}

TEST(Shape, CopyFromCopiesEveryPartButSavedFrameAndHot) {
    YShape source;
    const double frame[6] = {1, 2, 3, 0, 0, 4};
    // Reset with the group type also makes the child set that receives a child further down, so
    // the test does not call NewChildSet.
    source.Reset(YShape::kGroup, frame);
    // This and the saved frame get values other than their defaults, since otherwise the test
    // could not tell a skipped field from a copied one.
    source.hot = 1;
    source.savedFrame[0] = 9;
    source.selected2 = 1;
    source.id = 7;
    source.colour = 0x123456;
    source.dashPeriod = 12;
    source.startLink.shapeId = 3;
    source.userValues2.fourth[15] = 0xAB;
    YStr a, b;
    a.AssignText("first");
    b.AssignText("second");
    source.SetText(a);
    // The text is attached by hand here, so the flag has to be set along with the pointer.
    source.partFlags |= YShape::kPartText2;
    source.text2 = new YStr(b);
    source.NewPoints2();
    source.points2->Append({0.5, 0.25, 3, 0, 2.0});
    auto* child = new YShape;
    child->SetType(YShape::kPolyline);
    child->points->Append({1, 1, 0, 0, 1});
    // The set gives the child id 1 and moves its own next id to 2, which the copy must have too.
    source.childSet->Add(child);

    YShape copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(copy.hot, 0);
    EXPECT_EQ(copy.savedFrame[0], 0.0);
    EXPECT_EQ(copy.selected2, 1);
    EXPECT_EQ(copy.id, 7);
    EXPECT_EQ(copy.colour, 0x123456u);
    EXPECT_EQ(copy.dashPeriod, 12);
    EXPECT_EQ(copy.startLink.shapeId, 3);
    EXPECT_EQ(copy.userValues2.fourth[15], 0xAB);
    EXPECT_EQ(copy.frame[5], 4.0);
    EXPECT_EQ(copy.partFlags, source.partFlags);
    ASSERT_NE(copy.text1, nullptr);
    ASSERT_NE(copy.text2, nullptr);
    EXPECT_TRUE(YStr::Equals(*copy.text1, a));
    EXPECT_TRUE(YStr::Equals(*copy.text2, b));
    ASSERT_NE(copy.points2, nullptr);
    ASSERT_EQ(copy.points2->GetCount(), 1);
    EXPECT_EQ(copy.points2->GetAt(1)->kind, 3);
    ASSERT_NE(copy.childSet, nullptr);
    ASSERT_EQ(copy.childSet->Count(), 1);
    // The copy must have a child of its own. With a shared pointer, a change to one shape or its
    // destruction would reach the other.
    EXPECT_NE(copy.childSet->GetAt(1), child);
    EXPECT_EQ(copy.childSet->GetAt(1)->points->GetAt(1)->x, 1.0);
    EXPECT_EQ(copy.childSet->nextId, 2);
}

TEST(Shape, CopyFromCopiesTheByteBlock) {
    YShape source;
    ASSERT_TRUE(source.NewBlob(3));
    source.blob[2] = 0x7E;
    YShape copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    // The bytes are equal but the block is not shared, so each shape can release its own.
    ASSERT_NE(copy.blob, source.blob);
    EXPECT_EQ(copy.blobSize, 3);
    EXPECT_EQ(copy.blob[2], 0x7E);
}

TEST(ShapeSet, AddNumbersFromOneAndClearRestarts) {
    YShapeSet set;
    for (int i = 1; i <= 3; ++i) {
        auto* s = new YShape;
        ASSERT_TRUE(set.Add(s));
        EXPECT_EQ(s->id, i);
    }
    // Clear also puts the id counter back, so the next shape gets 1 and not 4.
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    auto* s = new YShape;
    set.Add(s);
    EXPECT_EQ(s->id, 1);
}

TEST(ShapeSet, PositionalCopyRaisesTheNextIdAboveEveryCopiedId) {
    YShapeSet source;
    for (int i = 0; i < 3; ++i)
        source.Add(new YShape);
    source.GetAt(2)->selected = 1;
    YShapeSet target;
    // Starting at 0 takes all three shapes. They keep their ids 1 to 3, so the target's next id
    // has to rise to 4 or the next Add would repeat one.
    ASSERT_TRUE(target.CopyShapes(source, 0, true, true));
    EXPECT_EQ(target.Count(), 3);
    EXPECT_EQ(target.GetAt(2)->selected, 0);
    EXPECT_EQ(target.nextId, 4);
    auto* added = new YShape;
    target.Add(added);
    EXPECT_EQ(added->id, 4);

    YShapeSet tail;
    // Starting at 3 takes only the last of the three shapes, which keeps id 3 although it now
    // stands at position 1.
    ASSERT_TRUE(tail.CopyShapes(source, 3, false, false));
    ASSERT_EQ(tail.Count(), 1);
    EXPECT_EQ(tail.GetAt(1)->id, 3);
}

TEST(ShapeSet, NextIdStopsAtTheLargestId) {
    YShapeSet set;
    auto* s = new YShape;
    set.Add(s);
    // Written straight into the shape, so the set learns of it only through RaiseNextId.
    s->id = INT32_MAX;
    set.RaiseNextId();
    EXPECT_EQ(set.nextId, INT32_MAX);
    auto* t = new YShape;
    set.Add(t);
    // One more than INT32_MAX would overflow, so the counter stays there. From then on ids repeat:
    // both shapes now have the largest id.
    EXPECT_EQ(t->id, INT32_MAX);
    EXPECT_EQ(set.nextId, INT32_MAX);
}

} // namespace
