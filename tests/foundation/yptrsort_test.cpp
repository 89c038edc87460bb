/*
 * Tests a sorter that rearranges an array of pointers through a comparison callback. Results are
 * held against std::sort, and callbacks that contradict themselves check that no pointer is lost
 * and that the scans stay inside the array. The expected order of calls is Init for the stacks,
 * then compare and perhaps context, then Sort, and the last cases leave out one of these steps.
 * Fixture owns keys and pointers, so a sort moves pointers while the keys stay in place.
 */
#include "foundation/yptrsort.h"

#include "foundation/yalloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

int Key(void* p) {
    return *static_cast<int*>(p);
}

// Negative, zero or positive as the key of a is smaller, equal or larger.
int ByKey(void* a, void* b, YPtrSort*, void*) {
    // The difference of the two tests is -1, 0 or 1 and cannot overflow, as subtracting the keys
    // could.
    return (Key(a) > Key(b)) - (Key(a) < Key(b));
}

// Counts the comparisons and keeps the first pair, which tells whether Sort began with a partition
// or went straight to the insertion pass.
struct CallLog {
    int calls = 0;
    void* firstA = nullptr;
    void* firstB = nullptr;
};

int Logged(void* a, void* b, YPtrSort* sorter, void* context) {
    auto* log = static_cast<CallLog*>(context);
    if (log->calls++ == 0) log->firstA = a, log->firstB = b;
    return ByKey(a, b, sorter, nullptr);
}

// n keys and an exactly sized pointer array over them, so that any access outside
// the array is caught by the address sanitizer.
struct Fixture {
    std::vector<int> keys;
    std::unique_ptr<void*[]> array;
    int n;

    // The array points into keys, so keys must not be resized afterwards. A fixed seed repeats the
    // same keys on each run, and a small range forces duplicates.
    Fixture(int count, unsigned seed, int range) : keys(count), array(new void*[count]), n(count) {
        std::mt19937 random(seed);
        for (int k = 0; k < n; ++k) {
            keys[k] = static_cast<int>(random() % range);
            array[k] = &keys[k];
        }
    }
    // Lists the keys in the present order of the array without sorting anything, so it also serves
    // to record the order before a sort.
    std::vector<int> Sorted() const {
        std::vector<int> out;
        for (int k = 0; k < n; ++k)
            out.push_back(Key(array[k]));
        return out;
    }
    // Compares addresses and not keys, so a pointer that is lost while another is doubled shows up
    // even if their keys are equal.
    bool IsPermutation() const {
        std::vector<void*> seen(array.get(), array.get() + n);
        std::vector<void*> all;
        for (auto& key : const_cast<std::vector<int>&>(keys))
            all.push_back(&key);
        std::sort(seen.begin(), seen.end());
        std::sort(all.begin(), all.end());
        return seen == all;
    }
};

// The two fields say which callback result means "in order" and which "reversed". ByKey gives -1
// for a smaller first key, so swapping the fields turns the sort to descending without another
// callback.
void Order(YPtrSort& sorter, bool ascending) {
    sorter.inOrderResult = ascending ? -1 : 1;
    sorter.reversedResult = ascending ? 1 : -1;
}

TEST(PtrSort, SortsLikeTheStandardSortInBothDirections) {
    // The sizes include 11 and 12, the last handled by insertion alone and the first that is
    // partitioned. With a range of 3 nearly all keys are equal, which strains the scans in another
    // way.
    for (int n : {0, 1, 2, 3, 11, 12, 13, 50, 257, 2000}) {
        for (int range : {3, 1000000}) {
            for (bool ascending : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "n " << n << " range " << range << (ascending ? " up" : " down"));
                Fixture f(n, 1234 + n, range);
                YPtrSort sorter;
                ASSERT_TRUE(sorter.Init());
                EXPECT_EQ(sorter.GetStackSize(), 50);
                sorter.compare = ByKey;
                Order(sorter, ascending);
                EXPECT_TRUE(sorter.Sort(f.array.get(), n));
                EXPECT_EQ(sorter.error, 0);
                std::vector<int> expected = f.keys;
                if (ascending)
                    std::sort(expected.begin(), expected.end());
                else
                    std::sort(expected.begin(), expected.end(), std::greater<>());
                EXPECT_EQ(f.Sorted(), expected);
            }
        }
    }
}

TEST(PtrSort, SortsAlreadyOrderedAndReversedInput) {
    for (bool reversed : {false, true}) {
        const int n = 500;
        std::vector<int> keys(n);
        std::unique_ptr<void*[]> array(new void*[n]);
        for (int k = 0; k < n; ++k) {
            keys[k] = reversed ? n - k : k;
            array[k] = &keys[k];
        }
        // The result fields keep their defaults here, so this case also fixes ascending order as
        // the default.
        YPtrSort sorter;
        ASSERT_TRUE(sorter.Init());
        sorter.compare = ByKey;
        EXPECT_TRUE(sorter.Sort(array.get(), n));
        for (int k = 1; k < n; ++k)
            EXPECT_LE(Key(array[k - 1]), Key(array[k]));
    }
}

// Up to 11 elements, the first comparison is between elements 0 and 1. With 12 it is the middle
// element, (12 - 1) / 2 = 5, against element 0, which marks the start of a partition.
TEST(PtrSort, SmallInputsSkipThePartition) {
    struct Case {
        int n;
        int calls;       // -1: some
        bool pivotFirst; // first compare takes the middle element as a
    };
    const Case cases[] = {
        {0, 0, false}, {1, 0, false}, {2, 1, false}, {11, -1, false}, {12, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Fixture f(std::max(c.n, 1), 7, 100);
        // The pointers are saved first, because the sort moves them and the log holds addresses.
        std::vector<void*> before(f.array.get(), f.array.get() + c.n);
        CallLog log;
        YPtrSort sorter;
        ASSERT_TRUE(sorter.Init());
        sorter.compare = Logged;
        sorter.context = &log;
        EXPECT_TRUE(sorter.Sort(f.array.get(), c.n));
        if (c.calls >= 0) {
            EXPECT_EQ(log.calls, c.calls);
        }
        if (c.n < 2) continue;
        if (c.pivotFirst) {
            EXPECT_EQ(log.firstA, before[(c.n - 1) / 2]);
            EXPECT_EQ(log.firstB, before[0]);
        } else {
            EXPECT_EQ(log.firstA, before[0]);
            EXPECT_EQ(log.firstB, before[1]);
        }
    }
    // A null array counts as nothing to sort: the call succeeds without Init, without a comparison
    // and whatever the count says.
    YPtrSort sorter;
    EXPECT_TRUE(sorter.Sort(nullptr, 5));
}

int AlwaysInOrder(void*, void*, YPtrSort* sorter, void*) {
    return sorter->inOrderResult;
}
int AlwaysReversed(void*, void*, YPtrSort* sorter, void*) {
    return sorter->reversedResult;
}
int AlwaysEqual(void*, void*, YPtrSort*, void*) {
    return 0;
}
int Random(void*, void*, YPtrSort*, void* context) {
    return static_cast<int>((*static_cast<std::mt19937*>(context))() % 3) - 1;
}

// The resulting order is not checked, as there is no right one. Sort must either finish or stop
// with error 2, and in both cases the array must still hold each pointer once.
TEST(PtrSort, InconsistentComparisonsStayInsideTheArray) {
    const std::pair<const char*, YPtrSort::CompareFn> comparisons[] = {
        {"always in order", AlwaysInOrder},
        {"always reversed", AlwaysReversed},
        {"always equal", AlwaysEqual},
        {"random", Random},
    };
    for (const auto& [name, compare] : comparisons) {
        for (int n : {12, 13, 40, 1000}) {
            SCOPED_TRACE(testing::Message() << name << " n " << n);
            Fixture f(n, 99, 50);
            std::mt19937 random(n);
            YPtrSort sorter;
            ASSERT_TRUE(sorter.Init());
            sorter.compare = compare;
            sorter.context = &random;
            const bool done = sorter.Sort(f.array.get(), n);
            EXPECT_TRUE(done || sorter.error == 2);
            EXPECT_TRUE(f.IsPermutation()) << "no element lost or duplicated";
        }
    }
}

// Makes both scans of every partition run as far as they can: the forward scan to
// the end of the range, the backward scan to its start.
struct Adversary {
    void** array;
    int n;
    int calls = 0;
    int budget;
    void* pivot = nullptr;
    int lo = 0;
    int middle = 0;
    bool backward = false;

    int Find(void* p) const { return static_cast<int>(std::find(array, array + n, p) - array); }
};

// A new first argument means a new pivot, so the range is measured again: lo from the first
// element compared and middle from the pivot. For 60 elements lo is 0 and middle 29, so positions
// below 2 * 29 - 0 = 58 answer "reversed" and keep the forward scan going. From then on the answer
// is "in order", which drives the backward scan down.
int Adversarial(void* a, void* b, YPtrSort* sorter, void* context) {
    auto* adversary = static_cast<Adversary*>(context);
    // Past the budget the true order takes over, so even a sorter whose ranges multiply comes to
    // an end and fails on the call count instead of hanging.
    if (adversary->calls++ > adversary->budget) return ByKey(a, b, sorter, nullptr);
    const int pos = adversary->Find(b);
    if (a != adversary->pivot) {
        adversary->pivot = a;
        adversary->lo = pos;
        adversary->middle = adversary->Find(a);
        adversary->backward = false;
    }
    if (!adversary->backward && pos < 2 * adversary->middle - adversary->lo)
        return sorter->reversedResult;
    adversary->backward = true;
    return sorter->inOrderResult;
}

TEST(PtrSort, CrossedScansStillShrinkTheRanges) {
    Fixture f(60, 11, 1000);
    Adversary adversary{f.array.get(), f.n, 0, 20 * f.n * f.n};
    YPtrSort sorter;
    ASSERT_TRUE(sorter.Init());
    sorter.compare = Adversarial;
    sorter.context = &adversary;
    EXPECT_TRUE(sorter.Sort(f.array.get(), f.n));
    EXPECT_LT(adversary.calls, adversary.budget) << "ranges must not multiply";
    EXPECT_TRUE(f.IsPermutation());
}

// Wherever Init fails, it must leave a stack size of 0. Such a sorter still handles 11 elements,
// but with 40 it needs a stack and gives up with error 2, keeping all pointers.
TEST(PtrSort, InitFailureLeavesNoStacks) {
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        YPtrSort sorter;
        YAlloc_FailAfter(k);
        EXPECT_FALSE(sorter.Init());
        YAlloc_FailAfter(-1);
        EXPECT_EQ(sorter.GetStackSize(), 0);
        sorter.compare = ByKey;
        Fixture small(11, 3, 100);
        EXPECT_TRUE(sorter.Sort(small.array.get(), small.n)) << "the insertion pass needs no stack";
        const auto sorted = small.Sorted();
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        Fixture large(40, 3, 100);
        EXPECT_FALSE(sorter.Sort(large.array.get(), large.n));
        EXPECT_EQ(sorter.error, 2);
        EXPECT_TRUE(large.IsPermutation());
    }
}

// Without a callback Sort returns false and leaves the order as it was.
TEST(PtrSort, RefusesToSortWithoutAComparison) {
    Fixture f(20, 5, 100);
    const auto before = f.Sorted();
    YPtrSort sorter;
    ASSERT_TRUE(sorter.Init());
    EXPECT_FALSE(sorter.Sort(f.array.get(), f.n));
    EXPECT_EQ(f.Sorted(), before);
}

} // namespace
