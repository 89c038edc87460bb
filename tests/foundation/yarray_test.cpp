/*
 * Tests an array that owns its elements, mostly as tables of cases run on a fresh array. Slots are
 * numbered from 1 to the capacity and may be empty; the count covers only the used slots at the
 * front, so an element can also stand beyond it. Counted's global counters show what the array
 * made and destroyed, and the fixture checks after each test that none is left alive. Allocation
 * faults are armed around single operations to show that a failed one changes nothing.
 */
#include "foundation/yarray.h"
#include "foundation/ystr.h"

#include "counted.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using CountedArray = YArray<Counted>;

// Walks the capacity and not the count, so elements beyond the used part are listed too; empty
// slots are skipped.
std::vector<int> Values(const CountedArray& array) {
    std::vector<int> values;
    for (int i = 1; i <= array.GetCapacity(); ++i)
        if (Counted* element = array.GetAt(i)) values.push_back(element->value);
    return values;
}

// Each value passes through a temporary Counted, which raises made and destroyed as well. A failed
// assertion leaves only this helper, not the calling test.
void AddValues(CountedArray& array, std::initializer_list<int> values) {
    for (int v : values)
        ASSERT_TRUE(array.Add(Counted(v)));
}

class ArrayTest : public CountedTest {};

struct OwnershipCase {
    const char* name;
    std::function<void(CountedArray&, const Counted&)> act;
    int made;      // elements the operation made
    int destroyed; // elements the operation deleted
    int owned;     // elements the array owns afterwards
};

TEST_F(ArrayTest, DeletesExactlyTheElementsItOwns) {
    // Every case starts with three elements in ten slots. Setting slot 1 assigns to the element
    // already there, so nothing is made or destroyed, while setting the empty slot 9 makes one.
    // Allocate deletes all three elements; Grow keeps them.
    const OwnershipCase cases[] = {
        {"nothing", [](CountedArray&, const Counted&) {}, 0, 0, 3},
        {"add", [](CountedArray& a, const Counted& v) { a.Add(v); }, 1, 0, 4},
        {"add new", [](CountedArray& a, const Counted&) { a.AddNew(); }, 1, 0, 4},
        {"remove at", [](CountedArray& a, const Counted&) { a.RemoveAt(2); }, 0, 1, 2},
        {"remove empty slot", [](CountedArray& a, const Counted&) { a.RemoveAt(7); }, 0, 0, 3},
        {"remove all", [](CountedArray& a, const Counted&) { a.RemoveAll(); }, 0, 3, 0},
        {"set beyond used", [](CountedArray& a, const Counted& v) { a.SetAt(9, v); }, 1, 0, 4},
        {"set over existing", [](CountedArray& a, const Counted& v) { a.SetAt(1, v); }, 0, 0, 3},
        {"allocate", [](CountedArray& a, const Counted&) { a.Allocate(4); }, 0, 3, 0},
        {"grow", [](CountedArray& a, const Counted&) { a.Grow(5); }, 0, 0, 3},
    };
    const Counted source(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CountedArray array;
            AddValues(array, {1, 2, 3});
            // Taken after the filling, because the source and the temporaries have already moved
            // the counters: three values make six Counted and destroy three.
            const int made = Counted::made;
            const int destroyed = Counted::destroyed;
            c.act(array, source);
            EXPECT_EQ(Counted::made - made, c.made);
            EXPECT_EQ(Counted::destroyed - destroyed, c.destroyed);
            // The source lives outside the array, so it is taken off the live count.
            EXPECT_EQ(Counted::live - 1, c.owned);
        }
        EXPECT_EQ(Counted::live, 1) << "the array deletes what it still owns";
    }
}

TEST_F(ArrayTest, NestedArraysDeleteTheirLevels) {
    {
        YArray<YArray<Counted>> levels;
        // The levels hold {0, 1}, {1, 2} and {2, 3}, six elements together. Removing one level
        // deletes its two as well, which leaves four.
        for (int k = 0; k < 3; ++k) {
            YArray<Counted>* level = levels.AddNew();
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->GetGrowStep(), 10);
            AddValues(*level, {k, k + 1});
        }
        EXPECT_EQ(Counted::live, 6);
        EXPECT_TRUE(levels.RemoveAt(1));
        EXPECT_EQ(Counted::live, 4);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(ArrayTest, GrowsByTheGrowStep) {
    struct Case {
        std::int16_t step;
        int adds;
        int capacity;
    };
    // Capacity grows by whole steps and only when the slots are full: with step 3, the fourth add
    // goes from 3 to 6; with step 10, the eleventh goes from 10 to 20.
    const Case cases[] = {{10, 0, 0},   {10, 1, 10}, {10, 10, 10}, {10, 11, 20},
                          {10, 21, 30}, {3, 4, 6},   {1, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " adds " << c.adds);
        CountedArray array;
        array.SetGrowStep(c.step);
        for (int k = 0; k < c.adds; ++k)
            ASSERT_TRUE(array.Add(Counted(k)));
        EXPECT_EQ(array.GetCapacity(), c.capacity);
        EXPECT_EQ(array.GetCount(), c.adds);
    }
}

TEST_F(ArrayTest, ZeroOrNegativeGrowStepRefusesToGrow) {
    for (std::int16_t step : {0, -1}) {
        CountedArray array;
        array.SetGrowStep(step);
        EXPECT_FALSE(array.Add(Counted(1)));
        // Grow(-1) goes by the grow step and so is refused here, while an explicit Grow(4) works
        // whatever the step is.
        EXPECT_FALSE(array.Grow(-1));
        EXPECT_EQ(array.GetCapacity(), 0);
        EXPECT_EQ(array.GetCount(), 0);
        EXPECT_TRUE(array.Grow(4));
        EXPECT_EQ(array.GetCapacity(), 4);
    }
}

TEST_F(ArrayTest, IndicesAreOneBasedUpToTheCapacity) {
    CountedArray array;
    AddValues(array, {10, 20, 30});
    struct Case {
        int index;
        int value; // -1: no element
    };
    // Three adds give ten slots. Indices 4 and 10 are empty slots and 11 is outside, yet GetAt
    // answers null for both kinds; SetAt below tells them apart.
    const Case cases[] = {{-1, -1}, {0, -1}, {1, 10},  {2, 20},
                          {3, 30},  {4, -1}, {10, -1}, {11, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Counted* element = array.GetAt(c.index);
        EXPECT_EQ(element ? element->value : -1, c.value);
    }
    EXPECT_TRUE(array.SetAt(10, Counted(99)));
    EXPECT_EQ(array.GetAt(10)->value, 99);
    EXPECT_FALSE(array.SetAt(11, Counted(1)));
    EXPECT_FALSE(array.SetAt(0, Counted(1)));
}

TEST_F(ArrayTest, SetAtBeyondUsedLeavesTheCountAndAddReusesTheSlot) {
    CountedArray array;
    AddValues(array, {1, 2});
    EXPECT_TRUE(array.SetAt(3, Counted(30)));
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_TRUE(array.SetAt(array.GetCapacity(), Counted(100)));
    EXPECT_EQ(array.GetCount(), 2);
    // The address is kept to show that Add assigns to the element already in slot 3, the one after
    // the two used, and does not replace it. Its 30 becomes 3.
    Counted* slot3 = array.GetAt(3);
    EXPECT_TRUE(array.Add(Counted(3)));
    EXPECT_EQ(array.GetAt(3), slot3) << "an element already in the slot is reused";
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3, 100}));
}

TEST_F(ArrayTest, RemoveAtShiftsTheRestDown) {
    struct Case {
        int index;
        bool removed;
        std::vector<int> values;
        int count;
    };
    // Index 4 is an empty slot, 0 and 11 lie outside the slots; all three are refused and change
    // nothing.
    const Case cases[] = {
        {1, true, {2, 3}, 2},     {2, true, {1, 3}, 2},     {3, true, {1, 2}, 2},
        {4, false, {1, 2, 3}, 3}, {0, false, {1, 2, 3}, 3}, {11, false, {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CountedArray array;
        AddValues(array, {1, 2, 3});
        EXPECT_EQ(array.RemoveAt(c.index), c.removed);
        EXPECT_EQ(Values(array), c.values);
        EXPECT_EQ(array.GetCount(), c.count);
        for (int i = 1; i <= c.count; ++i)
            EXPECT_NE(array.GetAt(i), nullptr);
        // The shift must also clear the last used slot, or two slots would point to one element
        // and it would be deleted twice.
        EXPECT_EQ(array.GetAt(c.count + 1), nullptr);
    }
}

TEST_F(ArrayTest, RemovingAnElementBeyondUsedKeepsTheCount) {
    CountedArray array;
    AddValues(array, {1, 2});
    ASSERT_TRUE(array.SetAt(6, Counted(6)));
    // The element in slot 6 was never counted, so the count stays 2 and the next add still goes to
    // slot 3.
    EXPECT_TRUE(array.RemoveAt(6));
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_TRUE(array.Add(Counted(3)));
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
}

TEST_F(ArrayTest, AllocateGivesEmptySlots) {
    CountedArray array;
    AddValues(array, {1, 2, 3});
    EXPECT_TRUE(array.Allocate(4));
    EXPECT_EQ(array.GetCapacity(), 4);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(Values(array), std::vector<int>{});
    // A negative size is refused before anything is freed; zero is valid and gives up the slots
    // altogether.
    EXPECT_FALSE(array.Allocate(-1));
    EXPECT_EQ(array.GetCapacity(), 4);
    EXPECT_TRUE(array.Allocate(0));
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetSlots(), nullptr);
}

// Runs op with the k-th allocation failing, for k = 0, 1, ... until op succeeds;
// every failing run must leave the array as it was.
void ExpectFailuresLeaveArrayUnchanged(const std::function<void(CountedArray&)>& prepare,
                                       const std::function<bool(CountedArray&)>& op) {
    // An operation with two allocations fails at k = 0 and k = 1 and succeeds at k = 2, which ends
    // the loop. The limit of 10 stops an operation that fails for another reason from looping
    // forever.
    for (int k = 0;; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        ASSERT_LT(k, 10);
        CountedArray array;
        prepare(array);
        const auto values = Values(array);
        const int capacity = array.GetCapacity();
        const int count = array.GetCount();
        // Armed only after the array is prepared, so the fault can hit nothing but the operation
        // itself.
        YAlloc_FailAfter(k);
        const bool done = op(array);
        // An operation with fewer than k + 1 allocations leaves the fault pending; it must not
        // strike later code.
        YAlloc_FailAfter(-1);
        if (done) return;
        EXPECT_EQ(Values(array), values);
        EXPECT_EQ(array.GetCapacity(), capacity);
        EXPECT_EQ(array.GetCount(), count);
    }
}

TEST_F(ArrayTest, FailedAllocationsLeaveTheArrayUnchanged) {
    const Counted seven(7);
    auto empty = [](CountedArray&) {};
    // Ten elements fill the slots of the default step, so one more add has to grow the array as
    // well as make an element.
    auto full = [](CountedArray& a) { AddValues(a, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); };
    auto partly = [](CountedArray& a) { AddValues(a, {1, 2}); };
    struct Case {
        const char* name;
        std::function<void(CountedArray&)> prepare;
        std::function<bool(CountedArray&)> op;
    };
    const Case cases[] = {
        {"add to empty", empty, [&](CountedArray& a) { return a.Add(&seven); }},
        {"add to full", full, [&](CountedArray& a) { return a.Add(&seven); }},
        {"add with room", partly, [&](CountedArray& a) { return a.Add(&seven); }},
        {"add new to full", full, [](CountedArray& a) { return a.AddNew() != nullptr; }},
        {"set empty slot", partly, [&](CountedArray& a) { return a.SetAt(5, &seven); }},
        {"grow", partly, [](CountedArray& a) { return a.Grow(-1); }},
        {"allocate", partly, [](CountedArray& a) { return a.Allocate(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFailuresLeaveArrayUnchanged(c.prepare, c.op);
    }
}

// Copy leaves a trace in the log that plain assignment would not: assigning from a source with an
// empty log would leave the log empty.
struct Recorder {
    std::string log;
    int value = 0;
    void Copy(const Recorder& other) {
        value = other.value;
        log += "copy;";
    }
};

TEST_F(ArrayTest, CopyItemPrefersTheElementsCopyOperation) {
    YArray<Recorder> array;
    Recorder source;
    source.value = 5;
    ASSERT_TRUE(array.Add(source));
    EXPECT_EQ(array.GetAt(1)->value, 5);
    EXPECT_EQ(array.GetAt(1)->log, "copy;");
    ASSERT_TRUE(array.Add(nullptr));
    EXPECT_EQ(array.GetAt(2)->log, "") << "a null value makes a default element";
}

TEST_F(ArrayTest, BaseElementOperationsDoNothing) {
    // The base class knows no element type, so NewItem gives null and both ways of adding fail
    // without changing the count.
    YArrayClass array;
    int x = 1;
    EXPECT_EQ(array.NewItem(), nullptr);
    EXPECT_EQ(array.Compare(&x, &x), 0);
    EXPECT_FALSE(array.Add(&x)) << "no element can be made";
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.AddNew(), nullptr);
    EXPECT_EQ(YArray<Counted>().Compare(&x, &x), 0);
}

TEST_F(ArrayTest, PositionPutMakesMissingElementsInsideTheSlots) {
    CountedArray array;
    AddValues(array, {1});
    struct Case {
        int index;
        bool hasElementBefore;
        bool put;
    };
    // The one add made ten slots. Slot 1 has its element, 5 and 10 are empty and get one from Put,
    // and 0 and 11 lie outside, where Put gives null.
    const Case cases[] = {{1, true, true},
                          {5, false, true},
                          {10, false, true},
                          {0, false, false},
                          {11, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        YArrayPos pos;
        pos.Set(&array, c.index);
        EXPECT_EQ(pos.element != nullptr, c.hasElementBefore);
        void* element = pos.Put();
        EXPECT_EQ(element != nullptr, c.put);
        EXPECT_EQ(element, array.GetAt(c.index));
    }
    // Slot 5 was filled by the loop above, so this Put copies the value into it. The count stays
    // 1, since Put does not count the elements it makes.
    YArrayPos pos;
    pos.Set(&array, 5);
    const Counted nine(9);
    EXPECT_EQ(pos.Put(&nine), array.GetAt(5));
    EXPECT_EQ(array.GetAt(5)->value, 9);
    EXPECT_EQ(array.GetCount(), 1);
}

TEST(YArrayPosTest, GetStrCopiesTheStringAtThePosition) {
    YArray<YStr> array;
    YStr text;
    text.AssignText("path");
    array.Add(text);
    YArrayPos pos;
    pos.Set(&array, 1);
    YStr copy = pos.GetStr();
    EXPECT_TRUE(copy.EqualsAnsi("path"));
    copy.AssignText("other");
    EXPECT_TRUE(array.GetAt(1)->EqualsAnsi("path"));
    // Slot 2 is empty, and GetStr answers with an empty string there.
    pos.Set(&array, 2);
    EXPECT_EQ(pos.GetStr().Count(), 0);
}

} // namespace
