/*
 * Walks short lists of ints with YListIter and checks the item, position and step count after its
 * moves. IntList supplies the values 1 to n, so a value also names its place and 0 can stand for
 * no item. The start functions attach an iterator, then a string of moves drives it and the
 * resulting Step records are compared with a table. Other tests cover the end flags, empty lists,
 * jumps and resets. Order matters in the setup, because Attach clears the wrap mode.
 */
#include "foundation/ylistiter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A list of the ints 1..n, not owned.
class IntList {
public:
    // The vector gets its full size first, since the list keeps addresses of its elements and a
    // later reallocation would leave them dangling.
    explicit IntList(int n) : values_(n) {
        for (int k = 0; k < n; ++k) {
            values_[k] = k + 1;
            list_.AddTail(&values_[k]);
        }
    }
    YLList<int*>* operator->() { return &list_; }
    YLList<int*>* get() { return &list_; }

private:
    std::vector<int> values_;
    YLList<int*> list_;
};

int ValueOf(void* item) {
    return item ? *static_cast<int*>(item) : 0;
}

// One observation after a move. The equality operator lets whole walks be compared as vectors, and
// the stream operator makes a mismatch readable.
struct Step {
    int value; // 0: no item
    int position;
    int steps;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << "{" << s.value << ", pos " << s.position << ", steps " << s.steps << "}";
}

struct WalkCase {
    const char* name;
    std::function<void(YListIter&, YListClass*)> start;
    int wrap;
    const char* moves; // N next, P prev
    std::vector<Step> expected;
};

void Attach(YListIter& it, YListClass* list) {
    it.Attach(list);
}
void Reverse(YListIter& it, YListClass* list) {
    it.AttachReverse(list);
}
// Jumping to index 2 leaves the step count at 1, so a one-pass walk can start in the middle and
// still visit three items.
void AtTwo(YListIter& it, YListClass* list) {
    it.Attach(list);
    it.ToIndex(2);
}

// Mode 0 stops at the ends, 1 stops once the steps equal the item count, and 2 and 3 go round
// without end. From the middle in mode 1 the walk starts at 2 with step 1, reaches 3 with step 2
// and 1 with step 3, then stops. A move that yields no item leaves position and steps alone, and a
// move back from there returns to the end item.
TEST(ListIter, WalksFollowTheWrapMode) {
    const WalkCase cases[] = {
        {"forward, no wrap",
         Attach,
         0,
         "NNNNP",
         {{2, 2, 2}, {3, 3, 3}, {0, 3, 3}, {0, 3, 3}, {3, 3, 4}}},
        {"forward, one pass", Attach, 1, "NNNN", {{2, 2, 2}, {3, 3, 3}, {0, 3, 3}, {0, 3, 3}}},
        {"forward, endless",
         Attach,
         2,
         "NNNNN",
         {{2, 2, 2}, {3, 3, 3}, {1, 1, 4}, {2, 2, 5}, {3, 3, 6}}},
        {"forward, endless 3", Attach, 3, "NNN", {{2, 2, 2}, {3, 3, 3}, {1, 1, 4}}},
        {"one pass from the middle", AtTwo, 1, "NNN", {{3, 3, 2}, {1, 1, 3}, {0, 1, 3}}},
        {"backward, no wrap",
         Reverse,
         0,
         "PPPPN",
         {{2, 2, 2}, {1, 1, 3}, {0, 1, 3}, {0, 1, 3}, {1, 1, 4}}},
        {"backward, one pass", Reverse, 1, "PPP", {{2, 2, 2}, {1, 1, 3}, {0, 1, 3}}},
        {"backward, endless", Reverse, 2, "PPPP", {{2, 2, 2}, {1, 1, 3}, {3, 3, 4}, {2, 2, 5}}},
        {"back from the head", Attach, 0, "PN", {{0, 1, 1}, {1, 1, 2}}},
        {"back from the head, endless", Attach, 2, "P", {{3, 3, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IntList list(3);
        YListIter it;
        c.start(it, list.get());
        // Set after the start function, because Attach and ToIndex reset the wrap mode to 0.
        it.SetWrapMode(c.wrap);
        std::vector<Step> walked;
        for (const char* m = c.moves; *m; ++m) {
            void* item = *m == 'N' ? it.Next() : it.Prev();
            EXPECT_EQ(item, it.GetItem());
            walked.push_back({ValueOf(item), it.GetPosition(), it.GetSteps()});
        }
        EXPECT_EQ(walked, c.expected);
    }
}

// On the items 1, 2 the second Next passes the end and further ones stay there. Prev then returns
// to 2 instead of skipping it, and clears the flag. The front mirrors this.
TEST(ListIter, EndFlagsMarkWhichEndWasPassed) {
    IntList list(2);
    YListIter it;
    it.Attach(list.get());
    EXPECT_FALSE(it.IsPastEnd() || it.IsBeforeFirst());
    it.Next();
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_TRUE(it.IsPastEnd());
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_TRUE(it.IsPastEnd());
    EXPECT_EQ(ValueOf(it.Prev()), 2);
    EXPECT_FALSE(it.IsPastEnd() || it.IsBeforeFirst());
    it.Prev();
    EXPECT_EQ(it.Prev(), nullptr);
    EXPECT_TRUE(it.IsBeforeFirst());
    EXPECT_FALSE(it.IsPastEnd());
    EXPECT_EQ(it.Prev(), nullptr);
    EXPECT_EQ(ValueOf(it.Next()), 1);
}

// With no node to stand on, the direction decides the flag: Attach and Next leave the iterator
// past the end, AttachReverse and Prev before the first.
TEST(ListIter, EmptyListsGiveNoItem) {
    IntList list(0);
    YListIter it;
    it.Attach(list.get());
    EXPECT_EQ(it.GetItem(), nullptr);
    EXPECT_TRUE(it.IsPastEnd());
    EXPECT_EQ(it.GetPosition(), 0);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.Prev(), nullptr);
    EXPECT_TRUE(it.IsBeforeFirst());
    it.AttachReverse(list.get());
    EXPECT_TRUE(it.IsBeforeFirst());
    EXPECT_FALSE(it.IsPastEnd());
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_TRUE(it.IsPastEnd());
    // An iterator that was not attached to a list must answer its moves with null.
    YListIter detached;
    EXPECT_EQ(detached.Next(), nullptr);
    EXPECT_EQ(detached.Prev(), nullptr);
    EXPECT_EQ(detached.ToIndex(1), nullptr);
    EXPECT_EQ(detached.Back(), nullptr);
}

// Code that wants wrapping has to set the mode after Attach, but may set it before AttachReverse.
TEST(ListIter, AttachClearsTheWrapModeAndAttachReverseKeepsIt) {
    IntList list(3);
    YListIter it;
    it.SetWrapMode(2);
    it.Attach(list.get());
    EXPECT_EQ(it.GetWrapMode(), 0);
    it.SetWrapMode(2);
    it.AttachReverse(list.get());
    EXPECT_EQ(it.GetWrapMode(), 2);
    EXPECT_EQ(ValueOf(it.GetItem()), 3);
    EXPECT_EQ(it.GetPosition(), 3);
    EXPECT_EQ(it.GetSteps(), 1);
    YListIter begun;
    list->IterBegin(begun);
    EXPECT_EQ(ValueOf(begun.GetItem()), 1);
    // Begin on an iterator already in use starts the count at 1 again rather than adding a step.
    begun.Begin(list.get());
    EXPECT_EQ(begun.GetSteps(), 1);
}

// An index outside 1..count, even one below 1, gives no item, zero position and steps, and the
// past-end flag.
TEST(ListIter, ToIndexStandsOnOneNodeWithOneStep) {
    struct Case {
        int n;
        Step expected;
        bool pastEnd;
    };
    const Case cases[] = {{-1, {0, 0, 0}, true},
                          {0, {0, 0, 0}, true},
                          {1, {1, 1, 1}, false},
                          {3, {3, 3, 1}, false},
                          {4, {0, 0, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        IntList list(3);
        YListIter it;
        it.Attach(list.get());
        // This step and the wrap mode below give ToIndex something to reset; otherwise a step
        // count of 1 and mode 0 could be mere leftovers from Attach.
        it.Next();
        it.SetWrapMode(2);
        void* item = it.ToIndex(c.n);
        EXPECT_EQ((Step{ValueOf(item), it.GetPosition(), it.GetSteps()}), c.expected);
        EXPECT_EQ(it.IsPastEnd(), c.pastEnd);
        EXPECT_EQ(it.GetWrapMode(), 0);
    }
}

// Back moves the node and item while position and steps stay put. From 3 it goes to 2 and 1; one
// more call loses the node but keeps item 1, so GetItem alone cannot tell that the walk is over.
TEST(ListIter, BackKeepsPositionAndSteps) {
    IntList list(3);
    YListIter it;
    it.Attach(list.get());
    it.ToIndex(3);
    EXPECT_EQ(ValueOf(it.Back()), 2);
    EXPECT_EQ(ValueOf(it.Back()), 1);
    EXPECT_EQ(it.GetPosition(), 3);
    EXPECT_EQ(it.GetSteps(), 1);
    EXPECT_EQ(ValueOf(it.Back()), 1) << "no previous node: the item stays";
    EXPECT_EQ(it.GetNode(), nullptr);
    EXPECT_EQ(it.Next(), nullptr) << "a walk without a node is over";
    // Position 0 is the exception: Back then lands on the first item and sets the position to 1.
    it.ToIndex(0);
    EXPECT_EQ(ValueOf(it.Back()), 1) << "from position 0 to the first";
    EXPECT_EQ(it.GetPosition(), 1);
}

// Attach counts step 1, ToLast makes it 2 and Restart 3. ToFirst returns to the same item as
// Restart but sets the count back to 1.
TEST(ListIter, RestartAndToLastCountOneMoreStep) {
    IntList list(3);
    YListIter it;
    it.Attach(list.get());
    it.ToLast();
    EXPECT_EQ((Step{ValueOf(it.GetItem()), it.GetPosition(), it.GetSteps()}), (Step{3, 3, 2}));
    it.Restart();
    EXPECT_EQ((Step{ValueOf(it.GetItem()), it.GetPosition(), it.GetSteps()}), (Step{1, 1, 3}));
    it.Next();
    it.ToFirst();
    EXPECT_EQ((Step{ValueOf(it.GetItem()), it.GetPosition(), it.GetSteps()}), (Step{1, 1, 1}));
}

TEST(ListIter, EveryMoveClearsTheMovedBit) {
    const std::pair<const char*, std::function<void(YListIter&)>> moves[] = {
        {"next", [](YListIter& it) { it.Next(); }},
        {"prev", [](YListIter& it) { it.Prev(); }},
        {"to index", [](YListIter& it) { it.ToIndex(1); }},
        {"back", [](YListIter& it) { it.Back(); }},
        {"restart", [](YListIter& it) { it.Restart(); }},
        {"to last", [](YListIter& it) { it.ToLast(); }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        IntList list(3);
        YListIter it;
        it.Attach(list.get());
        // The middle of three items leaves room in both directions, so the moves in the table all
        // land on an item.
        it.ToIndex(2);
        // The bit is added to the existing flags, which keeps the rest of the iterator's state for
        // the move to work on.
        it.SetFlags(it.GetFlags() | YListIter::kMoved);
        move(it);
        EXPECT_EQ(it.GetFlags() & YListIter::kMoved, 0);
        EXPECT_NE(it.GetItem(), nullptr);
    }
}

} // namespace
