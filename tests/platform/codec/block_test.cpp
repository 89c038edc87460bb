// Compressed blocks: exact round trips, whole and as the exclusive-or of two
// buffers, and refusals of short rooms, cut blocks and wrong sizes.
#include "platform/winblock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every seventh byte is pseudo-random and the others change only every 64 bytes, so the data
// compresses but not to almost nothing. The fixed seed gives the same bytes on each run.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    std::uint32_t s = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        s = s * 1103515245 + 12345;
        v[i] = i % 7 == 0 ? static_cast<std::uint8_t>(s >> 24) : static_cast<std::uint8_t>(i / 64);
    }
    return v;
}

// Packs into a buffer of the bound's size, then trims it to the returned length. A refusal returns
// 0 and so gives an empty vector, which is why callers check for that; even empty input must pack
// to some bytes.
std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> out(YBlock_Bound(in.size()));
    out.resize(YBlock_Pack(in.data(), in.size(), out.data(), out.size(), 1));
    return out;
}

TEST(Block, RoundTripsExactly) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{300000}}) {
        const std::vector<std::uint8_t> in = Pattern(n);
        const std::vector<std::uint8_t> packed = Pack(in);
        ASSERT_FALSE(packed.empty());
        // The spare byte keeps the buffer non-empty when n is 0. The call is still told exactly n,
        // and the spare byte is dropped before comparing.
        std::vector<std::uint8_t> back(n + 1);
        EXPECT_TRUE(YBlock_Unpack(packed.data(), packed.size(), back.data(), n));
        back.resize(n);
        EXPECT_EQ(back, in);
    }
}

TEST(Block, RefusesShortRoomsCutBlocksAndOtherSizes) {
    const std::vector<std::uint8_t> in = Pattern(10000);
    const std::vector<std::uint8_t> packed = Pack(in);
    std::vector<std::uint8_t> small(8);
    EXPECT_EQ(YBlock_Pack(in.data(), in.size(), small.data(), small.size(), 1), 0u);
    std::vector<std::uint8_t> back(in.size());
    EXPECT_FALSE(YBlock_Unpack(packed.data(), packed.size() - 3, back.data(), back.size()));
    // The caller has to name the exact original size; one byte less is refused.
    EXPECT_FALSE(YBlock_Unpack(packed.data(), packed.size(), back.data(), back.size() - 1));
    const std::uint8_t junk[16] = {1, 2, 3};
    EXPECT_FALSE(YBlock_Unpack(junk, sizeof junk, back.data(), back.size()));
}

// The second buffer: the first with runs and scattered bytes changed, and
// whole chunks unchanged between 100,000 and 250,000.
std::vector<std::uint8_t> Changed(std::vector<std::uint8_t> v) {
    // The mask runs from 0x5A to 0x5C and is never zero, so each selected byte really changes. In
    // every 5000 bytes the first 700 are altered, plus each index divisible by 97.
    for (std::size_t i = 0; i < v.size(); ++i)
        if ((i < 100000 || i >= 250000) && (i % 5000 < 700 || i % 97 == 0))
            v[i] ^= static_cast<std::uint8_t>(0x5A + i % 3);
    return v;
}

// Both buffers must have the same length, since only the size of a is passed.
std::vector<std::uint8_t> PackXor(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b) {
    std::vector<std::uint8_t> out(YBlock_Bound(a.size()));
    out.resize(YBlock_PackXor(a.data(), b.data(), a.size(), out.data(), out.size(), 1));
    return out;
}

// Sizes off the word and chunk boundaries, up to several chunks.
TEST(Block, ExclusiveOrRoundTripsBothWaysExactly) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{13}, std::size_t{65536},
                          std::size_t{300001}}) {
        const std::vector<std::uint8_t> a = Pattern(n), b = Changed(a);
        const std::vector<std::uint8_t> packed = PackXor(a, b);
        ASSERT_FALSE(packed.empty()) << n;
        // Unpacking applies the difference in place: a ^ (a ^ b) gives b, and applying the same
        // block again gives b ^ (a ^ b) = a.
        std::vector<std::uint8_t> onto = a;
        EXPECT_TRUE(YBlock_UnpackXor(packed.data(), packed.size(), onto.data(), n));
        EXPECT_EQ(onto, b) << n;
        EXPECT_TRUE(YBlock_UnpackXor(packed.data(), packed.size(), onto.data(), n));
        EXPECT_EQ(onto, a) << n;
    }
}

TEST(Block, AWholeBlockUnpacksOntoZeros) {
    const std::vector<std::uint8_t> in = Pattern(200000);
    const std::vector<std::uint8_t> packed = Pack(in);
    // Zero ^ x is x, so a block packed from a single buffer must come out unchanged here. This
    // holds only while both kinds of block share one format.
    std::vector<std::uint8_t> onto(in.size());
    EXPECT_TRUE(YBlock_UnpackXor(packed.data(), packed.size(), onto.data(), onto.size()));
    EXPECT_EQ(onto, in);
}

TEST(Block, TheExclusiveOrRefusesShortRoomsCutBlocksAndOtherSizes) {
    const std::vector<std::uint8_t> a = Pattern(300000), b = Changed(a);
    const std::vector<std::uint8_t> packed = PackXor(a, b);
    // Half of what the block is known to need, so packing must report 0.
    std::vector<std::uint8_t> small(packed.size() / 2);
    EXPECT_EQ(YBlock_PackXor(a.data(), b.data(), a.size(), small.data(), small.size(), 1), 0u);
    std::vector<std::uint8_t> onto = a;
    EXPECT_FALSE(YBlock_UnpackXor(packed.data(), packed.size() - 3, onto.data(), onto.size()));
    // A refused call may already have changed part of the buffer, so the next check starts from a
    // fresh copy.
    onto = a;
    EXPECT_FALSE(YBlock_UnpackXor(packed.data(), packed.size(), onto.data(), onto.size() - 1));
    const std::uint8_t junk[16] = {1, 2, 3};
    EXPECT_FALSE(YBlock_UnpackXor(junk, sizeof junk, onto.data(), onto.size()));
}

} // namespace
