/*
 * Checks that a region built from rectangles keeps them disjoint, merged and free of empty ones.
 * The parameterised test combines two overlapping squares with the four set operations and
 * compares area, rectangle count and point membership with the expected result. The later tests
 * change one region step by step, so their checks depend on the order of the calls.
 */
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

namespace {

using yplat::Region;

// Adding up the rectangles gives the true area only if none overlap, so the combine test checks
// Disjoint as well.
int Area(const Region& region) {
    int area = 0;
    for (const RECT& r : region.Rects())
        area += (r.right - r.left) * (r.bottom - r.top);
    return area;
}

// Rectangles never overlap, whatever the operation.
bool Disjoint(const Region& region) {
    const auto& rects = region.Rects();
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const RECT& a = rects[i];
            const RECT& b = rects[j];
            // Right and bottom edges are exclusive, so rectangles that merely touch, with a.right
            // equal to b.left, do not count as overlapping.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                return false;
        }
    return true;
}

struct CombineCase {
    Region::Op op;
    int area;
    size_t rectCount;
};

class RegionCombine : public ::testing::TestWithParam<CombineCase> {};

// Two 10x10 squares overlapping in a 5x5 corner.
TEST_P(RegionCombine, OverlappingSquares) {
    const Region a(0, 0, 10, 10);
    const Region b(5, 5, 15, 15);
    const Region result = a.Combined(b, GetParam().op);
    EXPECT_EQ(Area(result), GetParam().area);
    EXPECT_EQ(result.Rects().size(), GetParam().rectCount);
    EXPECT_TRUE(Disjoint(result));
    // Starts one pixel before the squares and ends on 15, the first coordinate past them, so the
    // exclusive edges are tested too.
    for (int y = -1; y < 16; ++y)
        for (int x = -1; x < 16; ++x) {
            const bool inA = a.Contains(x, y), inB = b.Contains(x, y);
            bool expected = false;
            switch (GetParam().op) {
            case Region::Op::Union:
                expected = inA || inB;
                break;
            case Region::Op::Intersect:
                expected = inA && inB;
                break;
            case Region::Op::Subtract:
                expected = inA && !inB;
                break;
            case Region::Op::Xor:
                expected = inA != inB;
                break;
            }
            ASSERT_EQ(result.Contains(x, y), expected) << x << "," << y;
        }
}

// The union has 100 + 100 - 25 = 175 pixels. The rectangle counts follow from horizontal bands
// split at y = 5 and y = 10: Xor has one rectangle in the first band, two in the middle and one in
// the last, which makes 4.
INSTANTIATE_TEST_SUITE_P(Ops, RegionCombine,
                         ::testing::Values(CombineCase{Region::Op::Union, 175, 3},
                                           CombineCase{Region::Op::Intersect, 25, 1},
                                           CombineCase{Region::Op::Subtract, 75, 2},
                                           CombineCase{Region::Op::Xor, 150, 4}));

TEST(Region, BandsMergeAndEmptyRectsVanish) {
    Region region(0, 0, 10, 5);
    // Touches the first rectangle at y = 5 with the same left and right, so the two join into one
    // of height 8.
    region.Add(RECT{0, 5, 10, 8});
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Bounds().bottom, 8);
    // Left equals right, so this rectangle has no width and must leave the region as it was.
    region.Add(RECT{3, 3, 3, 9});
    EXPECT_EQ(region.Rects().size(), 1u);
    region.Remove(RECT{0, 0, 10, 8});
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.Bounds().right, 0);
}

TEST(Region, OffsetAndIntersects) {
    Region region(0, 0, 4, 4);
    region.Add(RECT{10, 0, 12, 4});
    // The rectangles are now (5, -2, 9, 2) and (15, -2, 17, 2). The last check below fits exactly
    // into the gap between them and must not count as touching either.
    region.Offset(5, -2);
    EXPECT_TRUE(region.Contains(5, -2));
    EXPECT_FALSE(region.Contains(9, 0));
    EXPECT_TRUE(region.Intersects(RECT{14, 0, 20, 1}));
    EXPECT_FALSE(region.Intersects(RECT{9, -2, 15, 2}));
}

} // namespace
