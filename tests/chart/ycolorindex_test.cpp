// The colour table against a plain map, through growth and the one key it
// cannot hold.
#include "chart/ycolorindex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

TEST(ColorIndexTest, AgreesWithAMapThroughGrowth) {
    std::mt19937 random(7);
    YColorIndex index;
    std::map<COLORREF, COLORREF> expected;
    for (int i = 0; i < 20000; ++i) {
        // Keys crowd into few colours so that both first and later adds occur.
        const COLORREF key = random() % 5000 * 0x010101u;
        const COLORREF value = random() & 0xFFFFFF;
        if (i % 3 == 0) {
            index.Set(key, value);
            expected[key] = value;
        } else {
            EXPECT_EQ(index.AddFirst(key, value), expected.emplace(key, value).second);
        }
    }
    EXPECT_EQ(index.Count(), static_cast<int>(expected.size()));
    for (COLORREF key = 0; key < 5000 * 0x010101u; key += 0x010101u / 3) {
        COLORREF got = 0;
        const auto it = expected.find(key);
        ASSERT_EQ(index.Find(key, got), it != expected.end()) << key;
        if (it != expected.end()) {
            EXPECT_EQ(got, it->second);
        }
    }
}

TEST(ColorIndexTest, EmptyClearedAndTheReservedKey) {
    YColorIndex index;
    COLORREF got = 5;
    EXPECT_FALSE(index.Find(0, got));
    EXPECT_FALSE(index.AddFirst(YColorIndex::kNoKey, 1));
    index.Set(YColorIndex::kNoKey, 1);
    EXPECT_FALSE(index.Find(YColorIndex::kNoKey, got));
    EXPECT_EQ(got, 5u);
    EXPECT_TRUE(index.AddFirst(0, 9));
    EXPECT_TRUE(index.Find(0, got));
    EXPECT_EQ(got, 9u);
    index.Clear();
    EXPECT_EQ(index.Count(), 0);
    EXPECT_FALSE(index.Find(0, got));
}

} // namespace
