// Element types for container tests: Counted counts its lives, copies and deaths.
#pragma once

#include "foundation/yalloc.h"

#include <gtest/gtest.h>

struct Counted {
    static inline int live = 0;
    static inline int made = 0;
    static inline int destroyed = 0;
    static inline int assigned = 0;

    int value = 0;

    Counted() { Born(); }
    explicit Counted(int v) : value(v) { Born(); }
    Counted(const Counted& other) : value(other.value) { Born(); }
    Counted& operator=(const Counted& other) {
        value = other.value;
        ++assigned;
        return *this;
    }
    ~Counted() {
        --live;
        ++destroyed;
    }

    static void ResetCounts() { live = made = destroyed = assigned = 0; }

private:
    void Born() {
        ++live;
        ++made;
    }
};

// Resets the counters and the allocation fault; every test ends with no Counted alive.
class CountedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counted::ResetCounts();
        YAlloc_FailAfter(-1);
    }
    void TearDown() override {
        YAlloc_FailAfter(-1);
        EXPECT_EQ(Counted::live, 0) << "elements leaked or freed twice";
    }
};
