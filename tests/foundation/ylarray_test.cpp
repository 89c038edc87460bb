/*
 * Checks a growing array with indices from one, mostly through an element type whose default is
 * not all zero. Count and capacity are separate: appending and inserting raise the count and add
 * capacity by the grow step when the array is full, while Allocate sets the capacity and empties
 * the array. Helpers fill an array from a list and read its x values back for comparison. A switch
 * in the allocator makes allocations fail, and the fixture resets it around each test because the
 * whole process shares it.
 */
#include "foundation/ylarray.h"

#include "foundation/yalloc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Point {
    double x = 0;
    double y = 0;
    // The default of 1.0 tells an element that was constructed from one that is merely zeroed
    // memory.
    double weight = 1.0;
};

using Points = YLArray<Point>;

std::vector<double> Xs(const Points& points) {
    std::vector<double> xs;
    // Runs to the count and not the capacity, so unused elements stay out of the comparison.
    for (int i = 1; i <= points.GetCount(); ++i)
        xs.push_back(points.GetAt(i)->x);
    return xs;
}

void AppendXs(Points& points, std::initializer_list<double> xs) {
    for (double x : xs)
        ASSERT_TRUE(points.Append(Point{x, 0, 1.0}));
}

class LArrayTest : public ::testing::Test {
protected:
    void SetUp() override { YAlloc_FailAfter(-1); }
    // -1 turns the failures off, also after a test that stopped while they were on.
    void TearDown() override { YAlloc_FailAfter(-1); }
};

TEST_F(LArrayTest, AppendGrowsByTheGrowStepWhenFull) {
    struct Case {
        std::int16_t step;
        int appends;
        int capacity;
    };
    // With step 4, nine appends grow the array from 0 to 4, 8 and 12. ByteSize follows the
    // capacity and not the count.
    const Case cases[] = {{10, 0, 0}, {10, 1, 10}, {10, 10, 10}, {10, 11, 20}, {4, 9, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " appends " << c.appends);
        Points points;
        points.SetGrowStep(c.step);
        for (int k = 0; k < c.appends; ++k)
            ASSERT_TRUE(points.Append(Point{double(k)}));
        EXPECT_EQ(points.GetCapacity(), c.capacity);
        EXPECT_EQ(points.GetCount(), c.appends);
        EXPECT_EQ(points.ByteSize(), c.capacity * sizeof(Point));
        for (int k = 0; k < c.appends; ++k)
            EXPECT_EQ(points.GetAt(k + 1)->x, k);
    }
}

TEST_F(LArrayTest, EnsureRoomKeepsAGrowStepFree) {
    struct Case {
        int capacity;
        int used;
        std::int16_t step;
        bool ok;
        int capacityAfter;
    };
    // Room is enough when capacity minus used is at least the step: 20 - 10 = 10 stays, 20 - 11 =
    // 9 grows to 30. A step of zero or less is refused, even with five elements free.
    const Case cases[] = {
        {0, 0, 10, true, 10},   {20, 10, 10, true, 20}, {20, 11, 10, true, 30},
        {20, 20, 10, true, 30}, {5, 0, 0, false, 5},    {5, 0, -2, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << "/" << c.used << " step " << c.step);
        Points points;
        // Allocate answers false for zero, which would stop the test at the assertion.
        if (c.capacity) {
            ASSERT_TRUE(points.Allocate(c.capacity));
        }
        ASSERT_TRUE(points.SetCount(c.used));
        for (int i = 1; i <= c.used; ++i)
            points.GetAt(i)->x = i;
        points.SetGrowStep(c.step);
        EXPECT_EQ(points.EnsureRoom(), c.ok);
        EXPECT_EQ(points.GetCapacity(), c.capacityAfter);
        EXPECT_EQ(points.GetCount(), c.used);
        for (int i = 1; i <= c.used; ++i)
            EXPECT_EQ(points.GetAt(i)->x, i);
        for (int i = c.used + 1; i <= c.capacityAfter; ++i)
            EXPECT_EQ(points.GetAt(i)->weight, 1.0) << "new elements are default ones";
    }
}

TEST_F(LArrayTest, IndicesAreOneBasedUpToTheCapacity) {
    Points points;
    AppendXs(points, {5, 6});
    struct Case {
        int index;
        bool valid;
    };
    // Two appends gave a capacity of 10, so index 10 is valid although the count is 2, and SetAt
    // may write there.
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {10, true}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(points.DataIfValid(c.index) != nullptr, c.valid);
        EXPECT_EQ(points.GetAt(c.index) != nullptr, c.valid);
        EXPECT_EQ(points.SetAt(c.index, Point{9}), c.valid);
    }
    EXPECT_EQ(points.GetAt(2), points.GetData() + 1);
    EXPECT_EQ(Points().DataIfValid(1), nullptr);
}

TEST_F(LArrayTest, AllocateGivesDefaultElementsAndNoUsedOnes) {
    Points points;
    AppendXs(points, {1, 2, 3});
    EXPECT_TRUE(points.Allocate(4));
    EXPECT_EQ(points.GetCapacity(), 4);
    EXPECT_EQ(points.GetCount(), 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(points.GetAt(i)->weight, 1.0);
    // Zero releases the block and answers false, so here false does not mean that the array is
    // unchanged.
    EXPECT_FALSE(points.Allocate(0));
    EXPECT_EQ(points.GetCapacity(), 0);
    EXPECT_EQ(points.GetData(), nullptr);
}

TEST_F(LArrayTest, InsertAtShiftsTheLaterElementsUp) {
    struct Case {
        int index;
        bool ok;
        std::vector<double> xs;
    };
    // Valid places run from 1 to the count plus one; 4 puts the element after the third. With a
    // step of 3 the array is full, so a successful insert also has to grow.
    const Case cases[] = {
        {1, true, {9, 1, 2, 3}}, {2, true, {1, 9, 2, 3}}, {4, true, {1, 2, 3, 9}},
        {0, false, {1, 2, 3}},   {5, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Points points;
        points.SetGrowStep(3);
        AppendXs(points, {1, 2, 3});
        EXPECT_EQ(points.InsertAt(c.index, Point{9}), c.ok);
        EXPECT_EQ(Xs(points), c.xs);
    }
}

TEST_F(LArrayTest, AssignCopiesCountAndElements) {
    Points from;
    AppendXs(from, {1, 2, 3});
    Points to;
    AppendXs(to, {7});
    ASSERT_TRUE(to.Assign(from));
    // Changing the source afterwards shows that the copy has its own elements. Assigning an array
    // to itself or from an empty one succeeds too.
    from.GetAt(1)->x = 100;
    EXPECT_EQ(Xs(to), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(to.GetCapacity(), from.GetCapacity());
    EXPECT_TRUE(to.Assign(to));
    EXPECT_TRUE(to.Assign(Points()));
    EXPECT_EQ(to.GetCount(), 0);
}

TEST_F(LArrayTest, FailedAllocationsLeaveTheArrayUnchanged) {
    struct Case {
        const char* name;
        std::function<bool(Points&)> op;
    };
    Points other;
    AppendXs(other, {4, 5});
    const Case cases[] = {
        {"append when full", [](Points& p) { return p.Append(Point{9}); }},
        {"insert when full", [](Points& p) { return p.InsertAt(1, Point{9}); }},
        {"ensure room", [](Points& p) { return p.EnsureRoom(); }},
        {"allocate", [](Points& p) { return p.Allocate(30); }},
        {"assign", [&](Points& p) { return p.Assign(other); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Points points;
        // Ten elements fill the first block, so appending, inserting and ensuring room must
        // allocate. Allocate and Assign drop the old elements on success, so they need the new
        // block before they give up the old one; the same data pointer afterwards proves it.
        AppendXs(points, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        const Point* data = points.GetData();
        // Zero lets no allocation through, so the first one inside the operation fails.
        YAlloc_FailAfter(0);
        EXPECT_FALSE(c.op(points));
        YAlloc_FailAfter(-1);
        EXPECT_EQ(points.GetData(), data);
        EXPECT_EQ(points.GetCapacity(), 10);
        EXPECT_EQ(Xs(points), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST_F(LArrayTest, BaseBlockOperationsGiveNothing) {
    YLArrayClass base;
    // The base class provides no block, so whatever needs one fails and the capacity stays 0.
    EXPECT_EQ(base.NewBlock(4), nullptr);
    EXPECT_EQ(base.ByteSize(), 0u);
    EXPECT_FALSE(base.Allocate(4));
    EXPECT_FALSE(base.EnsureRoom());
    EXPECT_EQ(base.GetCapacity(), 0);
}

TEST_F(LArrayTest, PairArrayAppendsValueWithZero) {
    YPairArray pairs;
    for (int v = 1; v <= 12; ++v)
        ASSERT_TRUE(pairs.Append(v * 10));
    EXPECT_EQ(pairs.GetCount(), 12);
    EXPECT_EQ(pairs.GetCapacity(), 20);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(pairs.GetAt(i)->first, i * 10);
        EXPECT_EQ(pairs.GetAt(i)->second, 0);
    }
    YPairArray full;
    // The single element is used and the step is 0, so the next append can neither fit nor grow,
    // and the count stays at 1.
    ASSERT_TRUE(full.Allocate(1));
    ASSERT_TRUE(full.Append(1));
    full.SetGrowStep(0);
    EXPECT_FALSE(full.Append(2)) << "no element can be reached";
    EXPECT_EQ(full.GetCount(), 1);
}

} // namespace
