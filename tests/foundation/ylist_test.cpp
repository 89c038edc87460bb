/*
 * Drives the linked lists through insertion, removal, sorting and failed allocations, and judges
 * them by node order and by object counts. YList<Counted> owns its items, so the Counted::live and
 * Counted::destroyed counters show what it deletes. YLList holds bare pointers whose targets
 * belong to the test. AddToList fills a list with copies and ListValues reads it back while
 * checking its links. Allocation failures are switched on through YAlloc_FailAfter, a shared
 * setting that has to be switched off again before a list is next filled.
 */
#include "foundation/ylist.h"

#include "counted.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Counted items ordered by value.
class CountedList : public YList<Counted> {
public:
    // A negative result puts a before b. Both pointers are dereferenced unchecked, so null items
    // must not reach this comparison, and the subtraction relies on the small values used here to
    // stay within int.
    int Compare(const void* a, const void* b) const override {
        return static_cast<const Counted*>(a)->value - static_cast<const Counted*>(b)->value;
    }
};

// The list walked both ways must agree with its count; returns the values head to tail.
std::vector<int> ListValues(const YListClass& list) {
    // A node without an item is reported as -1, which keeps the positions of the other values
    // intact.
    std::vector<int> forward;
    const YListNode* last = nullptr;
    for (const YListNode* n = list.GetHead(); n; n = n->next) {
        // The back link must name the node just visited. For the head that is null, so a stale
        // prev left there by a removal shows up too.
        EXPECT_EQ(n->prev, last);
        forward.push_back(n->item ? static_cast<const Counted*>(n->item)->value : -1);
        last = n;
    }
    // After the loop last is the final node, or null for an empty list, and the tail must be the
    // same.
    EXPECT_EQ(list.GetTail(), last);
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
    return forward;
}

// A failed ASSERT here returns from this helper only; the calling test runs on with a partly
// filled list.
void AddToList(YList<Counted>& list, std::initializer_list<int> values) {
    for (int v : values)
        ASSERT_NE(list.AddCopy(Counted(v)), nullptr);
}

class ListTest : public CountedTest {};

// Each case starts from the owned items 1, 2, 3. For example, removing the head with its item
// destroys 1 and leaves 2 owned.
struct ListOwnershipCase {
    const char* name;
    std::function<void(YList<Counted>&)> act;
    int destroyed; // items the operation deleted
    int owned;     // items the list owns afterwards
};

TEST_F(ListTest, OwningListDeletesExactlyItsItems) {
    const ListOwnershipCase cases[] = {
        {"nothing", [](YList<Counted>&) {}, 0, 3},
        {"remove node with item", [](YList<Counted>& l) { l.RemoveNode(l.GetHead(), true); }, 1, 2},
        {"remove all", [](YList<Counted>& l) { l.RemoveAll(); }, 3, 0},
        {"move to tail", [](YList<Counted>& l) { l.MoveToTail(l.GetHead()->item); }, 0, 3},
        {"add tail", [](YList<Counted>& l) { l.AddTail(YAlloc_New<Counted>(4)); }, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope ends the list's life before the last check, so its destructor has to
            // bring the live count from c.owned down to 0.
            YList<Counted> list;
            AddToList(list, {1, 2, 3});
            // The baseline is taken after filling, because the temporaries handed to AddCopy are
            // destroyed along the way and would otherwise be counted.
            const int destroyed = Counted::destroyed;
            c.act(list);
            EXPECT_EQ(Counted::destroyed - destroyed, c.destroyed);
            EXPECT_EQ(Counted::live, c.owned);
        }
        EXPECT_EQ(Counted::live, 0) << "the list deletes what it still owns";
    }
}

// UnlinkNode and RemoveNode with false both drop the node but not the item, so ownership passes to
// the caller even though the list normally deletes its items.
TEST_F(ListTest, UnlinkingLeavesTheItemToTheCaller) {
    YList<Counted> list;
    AddToList(list, {1, 2});
    // The pointers are fetched before unlinking, since the list can no longer supply them
    // afterwards.
    Counted* first = list.GetAt(1);
    Counted* second = list.GetAt(2);
    EXPECT_TRUE(list.UnlinkNode(list.GetHead()));
    EXPECT_TRUE(list.RemoveNode(list.GetHead(), false));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(Counted::live, 2);
    // Reading 1 + 2 through the old pointers shows that both items outlived their nodes.
    EXPECT_EQ(first->value + second->value, 3);
    YAlloc_Delete(first);
    YAlloc_Delete(second);
}

// The vector owns the items here. Passing true to RemoveNode, which deletes the item in an owning
// list, must have no such effect in a pointer list.
TEST_F(ListTest, PointerListNeverDeletesItsItems) {
    std::vector<Counted> items(3);
    {
        YLList<Counted*> list;
        for (auto& item : items)
            ASSERT_NE(list.AddTail(&item), nullptr);
        EXPECT_TRUE(list.RemoveNode(list.GetHead(), true));
        list.RemoveAll();
        // Filling again proves that the list is usable after RemoveAll and that the item addresses
        // still serve.
        for (auto& item : items)
            ASSERT_NE(list.AddTail(&item), nullptr);
        EXPECT_EQ(list.GetAt(3), &items[2]);
        EXPECT_EQ(list.GetAt(4), nullptr);
    }
    // Checked after the list's destructor has run but before the vector is cleared, so a deletion
    // by the list would show as a nonzero count.
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_EQ(Counted::live, 3);
    items.clear();
}

// Mode 1 sorts ascending and mode 2 descending, with equal items kept in arrival order. Modes 0, 3
// and 7 append, while 9 sorts like 1, so the choice does not hang on the lowest bit alone.
// Example: 5, 3, 5 in mode 1 gives indices 1, 0, 2, that is 3, first 5, second 5.
TEST_F(ListTest, SortedInsertionFollowsTheMode) {
    struct Case {
        std::uint16_t mode;
        std::vector<int> arrivals;
        std::vector<int> order; // indices into arrivals, head to tail
    };
    const Case cases[] = {
        {0, {5, 3, 5}, {0, 1, 2}},
        {1, {5, 3, 5}, {1, 0, 2}},
        {2, {5, 3, 5}, {0, 2, 1}},
        {1, {4, 1, 3, 2, 5}, {1, 3, 2, 0, 4}},
        {2, {4, 1, 3, 2, 5}, {4, 0, 2, 3, 1}},
        {3, {5, 3, 1}, {0, 1, 2}},
        {7, {5, 3, 1}, {0, 1, 2}},
        {9, {5, 3, 1}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        CountedList list;
        list.SetMode(c.mode);
        // The stored addresses tell the two equal 5s apart, which a comparison of values could not
        // do.
        std::vector<Counted*> stored;
        for (int v : c.arrivals) {
            stored.push_back(list.AddCopy(Counted(v)));
            ASSERT_NE(stored.back(), nullptr);
        }
        int i = 1;
        // Positions count from 1. The message prints i - 1 because i++ has already moved on when
        // the text is built.
        for (int k : c.order)
            EXPECT_EQ(list.GetAt(i++), stored[k]) << "position " << i - 1;
        // Called for its link and count checks; the returned values are not needed.
        ListValues(list);
    }
}

// The second argument of AddSorted permits a null item. With false the call returns null and adds
// no node, whereas InsertOrdered on a pointer list takes null without asking.
TEST_F(ListTest, NullItemsNeedPermission) {
    CountedList list;
    list.SetMode(YListClass::kAscending);
    EXPECT_EQ(list.AddSorted(nullptr, false), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    YLList<Counted*> pointers;
    EXPECT_NE(pointers.AddSorted(nullptr, true), nullptr);
    EXPECT_NE(pointers.InsertOrdered(nullptr), nullptr);
    EXPECT_EQ(pointers.GetCount(), 2);
}

// Arrivals 2, 0, 3, 1 must end as cells 0 to 3. The cells share one array, so the order of their
// addresses is defined.
TEST_F(ListTest, PointerListOrdersByAddress) {
    int cells[4] = {};
    YLList<int*> list;
    list.SetMode(YListClass::kAscending);
    for (int k : {2, 0, 3, 1})
        ASSERT_NE(list.InsertOrdered(&cells[k]), nullptr);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(list.GetAt(i), &cells[i - 1]);
    // The comparison yields exactly -1, 0 or 1, not the distance between the addresses.
    EXPECT_EQ(YLList_ComparePointers(&cells[0], &cells[1]), -1);
    EXPECT_EQ(YLList_ComparePointers(&cells[1], &cells[0]), 1);
    EXPECT_EQ(YLList_ComparePointers(&cells[1], &cells[1]), 0);
}

// GetNode and NodeAt must agree for indices from -1 to count + 2, returning null outside 1..count.
// The counts cover empty, single, odd and even lists.
TEST_F(ListTest, NodesAreOneBasedFromEitherEnd) {
    for (int count : {0, 1, 2, 5, 8}) {
        SCOPED_TRACE(count);
        YList<Counted> list;
        // Value v lands at position v, so an item's value doubles as its expected index.
        for (int v = 1; v <= count; ++v)
            AddToList(list, {v});
        for (int i = -1; i <= count + 2; ++i) {
            const YListNode* node = list.GetNode(i);
            const YListNode* walked = list.NodeAt(i);
            if (i < 1 || i > count) {
                EXPECT_EQ(node, nullptr) << i;
                EXPECT_EQ(walked, nullptr) << i;
            } else {
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(static_cast<Counted*>(node->item)->value, i);
                EXPECT_EQ(walked, node);
            }
        }
    }
}

// Indices below 1 behave like 1, and those above the count append. With three items, 4 and 99 both
// put the 9 last, and 2 gives 1, 9, 2, 3.
TEST_F(ListTest, InsertAtPlacesBeforeTheNodeAtTheIndex) {
    struct Case {
        int index;
        std::vector<int> values;
    };
    const Case cases[] = {
        {-5, {9, 1, 2, 3}}, {0, {9, 1, 2, 3}}, {1, {9, 1, 2, 3}},  {2, {1, 9, 2, 3}},
        {3, {1, 2, 9, 3}},  {4, {1, 2, 3, 9}}, {99, {1, 2, 3, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        YList<Counted> list;
        AddToList(list, {1, 2, 3});
        ASSERT_NE(list.InsertAt(YAlloc_New<Counted>(9), c.index), nullptr);
        EXPECT_EQ(ListValues(list), c.values);
    }
    YList<Counted> empty;
    ASSERT_NE(empty.InsertAt(YAlloc_New<Counted>(9), 1), nullptr);
    EXPECT_EQ(ListValues(empty), std::vector<int>{9});
}

// A null reference node means append. The list grows from 1, 2 to 0, 1, 2, then 0, 1, 2, 3, and
// the 5 goes before the tail, giving 0, 1, 2, 5, 3.
TEST_F(ListTest, InsertBeforeAHeadMakesANewHead) {
    YList<Counted> list;
    AddToList(list, {1, 2});
    ASSERT_NE(list.InsertBefore(YAlloc_New<Counted>(0), list.GetHead()), nullptr);
    ASSERT_NE(list.InsertBefore(YAlloc_New<Counted>(3), nullptr), nullptr);
    ASSERT_NE(list.InsertBefore(YAlloc_New<Counted>(5), list.GetTail()), nullptr);
    EXPECT_EQ(ListValues(list), (std::vector<int>{0, 1, 2, 5, 3}));
}

TEST_F(ListTest, RemoveNodeRelinksEitherEndAndRefusesNull) {
    struct Case {
        int index;
        std::vector<int> values;
    };
    // Head, middle and tail each need different links repaired, so each is removed once from a
    // fresh list.
    const Case cases[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        YList<Counted> list;
        AddToList(list, {1, 2, 3});
        EXPECT_TRUE(list.RemoveNode(list.GetNode(c.index), true));
        EXPECT_EQ(ListValues(list), c.values);
    }
    YList<Counted> list;
    EXPECT_FALSE(list.RemoveNode(nullptr, true));
    EXPECT_FALSE(list.UnlinkNode(nullptr));
}

// The match is by item address, and the node is relinked rather than recreated. Moving the item
// that is already last still counts as found and leaves the order alone.
TEST_F(ListTest, MoveToTailRelinksTheFirstMatch) {
    struct Case {
        int index; // 0: an item not in the list
        std::vector<int> values;
        bool found;
    };
    const Case cases[] = {
        {1, {2, 3, 1}, true}, {2, {1, 3, 2}, true}, {3, {1, 2, 3}, true}, {0, {1, 2, 3}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        YList<Counted> list;
        AddToList(list, {1, 2, 3});
        // The stranger lives on the stack, so this owning list must not take it in.
        Counted stranger(0);
        void* item = c.index ? list.GetAt(c.index) : &stranger;
        YListNode* node = list.MoveToTail(item);
        EXPECT_EQ(node != nullptr, c.found);
        if (node) {
            EXPECT_EQ(node, list.GetTail());
        }
        EXPECT_EQ(ListValues(list), c.values);
    }
}

TEST_F(ListTest, FailedAllocationsLeaveTheListUnchanged) {
    struct Case {
        const char* name;
        std::function<bool(CountedList&, Counted*)> op;
    };
    const Case cases[] = {
        {"add tail", [](CountedList& l, Counted* item) { return l.AddTail(item) != nullptr; }},
        {"insert at", [](CountedList& l, Counted* i) { return l.InsertAt(i, 2) != nullptr; }},
        {"insert before",
         [](CountedList& l, Counted* i) { return l.InsertBefore(i, l.GetHead()) != nullptr; }},
        {"add sorted", [](CountedList& l, Counted* i) { return l.AddSorted(i, false) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountedList list;
        list.SetMode(YListClass::kAscending);
        AddToList(list, {1, 3});
        // Also a stack object: the operation has to fail without adopting it, or the list would
        // later delete memory it did not allocate.
        Counted item(2);
        // 0 makes the very next allocation fail; -1 below ends the failures so that the next case
        // can fill its list.
        YAlloc_FailAfter(0);
        EXPECT_FALSE(c.op(list, &item));
        YAlloc_FailAfter(-1);
        EXPECT_EQ(ListValues(list), (std::vector<int>{1, 3}));
    }
}

// AddCopy needs memory for both the copy and its node. k = 0 fails the first allocation and k = 1
// the second, where what was already obtained must be given back.
TEST_F(ListTest, AddCopyFailuresLeakNothing) {
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        YList<Counted> list;
        AddToList(list, {1});
        const Counted value(5);
        YAlloc_FailAfter(k);
        EXPECT_EQ(list.AddCopy(value), nullptr);
        YAlloc_FailAfter(-1);
        EXPECT_EQ(ListValues(list), std::vector<int>{1});
        // The two live objects are the list's item 1 and the local value; a leaked copy would make
        // three.
        EXPECT_EQ(Counted::live, 2);
    }
}

} // namespace
