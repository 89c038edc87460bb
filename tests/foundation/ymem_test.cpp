/*
 * Checks byte-level editing, big-endian access, capacity, comparison and small copy routines. The
 * edit table runs through YStr objects with either a heap block that can grow or a fixed 10-byte
 * buffer that cuts off what does not fit. Positions count from 1, and the return values report how
 * many bytes were really handled, so the tests compare them as well as the text.
 */
#include "foundation/ymem.h"
#include "foundation/ystr.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EditCase {
    const char* start;
    bool fixed; // a 10-byte fixed buffer instead of a heap block
    int position;
    int n; // bytes to insert (> 0) or to delete (< 0)
    const char* insert;
    const char* result;
    int returned;
};

// Deleting 100 bytes from position 3 of six removes the remaining 4. Position length + 1 appends,
// while position 0 changes nothing. In the fixed buffer, inserting 4 bytes at 3 pushes out g and h
// to stay at 10, and inserting 9 there keeps only 8.
const EditCase kEdits[] = {
    {"abcdef", false, 3, -2, nullptr, "abef", 2},
    {"abcdef", false, 3, -100, nullptr, "ab", 4},
    {"abcdef", false, 7, -1, nullptr, "abcdef", 0},
    {"abcdef", false, 0, -1, nullptr, "abcdef", 0},
    {"abcdef", false, 3, 2, "XY", "abXYcdef", 2},
    {"abcdef", false, 7, 2, "XY", "abcdefXY", 2},
    {"abcdef", false, 0, 2, "XY", "abcdef", 0},
    {"abcdefgh", true, 3, 4, "XYZW", "abXYZWcdef", 4},
    {"abcdefgh", true, 3, 9, "123456789", "ab12345678", 8},
    {"abcdefgh", true, 9, 4, "XYZW", "abcdefghXY", 2},
};

TEST(YMemTest, InsertAndDelete) {
    for (const EditCase& c : kEdits) {
        YStrFixed10 fixed;
        YStr heap;
        // Bound by reference so that the edit works on the chosen string's own buffer.
        YStr& s = c.fixed ? static_cast<YStr&>(fixed) : heap;
        s.SetText(c.start, false);
        const int returned =
            c.n > 0 ? s.Insert(c.position, c.n, c.insert) : s.Delete(c.position, -c.n);
        EXPECT_EQ(TextOf(s), c.result) << c.start << " @" << c.position << " " << c.n;
        EXPECT_EQ(returned, c.returned) << c.start << " @" << c.position << " " << c.n;
    }
}

// The source is the very string being edited, so its bytes must be read correctly despite the
// move. The whole text ends up between the leading 0 and the rest.
TEST(YMemTest, InsertFromOwnBytes) {
    const std::string text = "0123456789012345678901234567890";
    YStr s;
    s.SetText(text.c_str(), false);
    EXPECT_EQ(s.Insert(2, 31, s.Data()), 31); // the block grows while the bytes move
    EXPECT_EQ(TextOf(s), "0" + text + text.substr(1));
}

// The first argument of GetAt is the width, the second a byte position that is not scaled by it.
// Width 4 at 2 reads bytes 2 to 5, giving 0x3456789A, but at 3 it would need byte 6 and yields 0.
// Width 3 is refused even where the bytes exist.
TEST(YMemTest, BigEndianAccessStaysInsideLength) {
    YStr s;
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    s.Assign(5, bytes, false);
    EXPECT_EQ(s.GetAt(1, 5), 0x9Au);
    EXPECT_EQ(s.GetAt(2, 1), 0x1234u);
    EXPECT_EQ(s.GetAt(4, 2), 0x3456789Au);
    EXPECT_EQ(s.GetAt(4, 3), 0u);
    EXPECT_EQ(s.GetAt(2, 5), 0u);
    EXPECT_EQ(s.GetAt(3, 1), 0u);
    std::uint32_t value = 0;
    EXPECT_EQ(s.GetBE32(3, value), 0);
    EXPECT_EQ(s.SetBE32(1, 0xA1B2C3D4), 4);
    EXPECT_EQ(s.GetBE32(1, value), 4);
    EXPECT_EQ(value, 0xA1B2C3D4u);
    // Two bytes at position 5 would cross the end, so nothing is written, not even the byte that
    // fits.
    s.SetAt(2, 5, 0xFFFF);
    EXPECT_EQ(s.GetAt(1, 5), 0x9Au);
}

TEST(YMemTest, RoomAndAssign) {
    YStrFixed10 fixed;
    fixed.SetText("abcdefgh", false);
    // Eight of ten bytes are used, so a request for 5 is granted only 2, and Append copies just
    // that many.
    EXPECT_EQ(fixed.Room(5), 2);
    EXPECT_EQ(fixed.Room(0), 0);
    EXPECT_EQ(fixed.Append(5, "12345"), 2);
    EXPECT_EQ(TextOf(fixed), "abcdefgh12");
    YStr heap;
    EXPECT_EQ(heap.Room(40), 40);
    EXPECT_EQ(heap.Capacity(), 64);
    heap.Assign(3, "xyz", false);
    EXPECT_EQ(heap.Assign(2, heap.Data(), false), 0); // own data: only the length changes
    EXPECT_EQ(TextOf(heap), "xy");
    heap.Free();
    EXPECT_EQ(heap.Data(), nullptr);
    EXPECT_EQ(heap.Capacity(), 0);
    // Even without a block, WideCStr must return a readable, terminated string.
    EXPECT_EQ(heap.WideCStr()[0], u'\0');
}

// Bytes compare as signed, so 0x80 counts as -128 and sorts before A. If one text is a prefix of
// the other, the shorter comes first, and null with length 0 equals an empty text.
TEST(YMemTest, CompareBytesIsSignedAndShorterFirst) {
    struct Case {
        const char* a;
        int na;
        const char* b;
        int nb;
        int order;
    };
    const Case cases[] = {
        {"\x80", 1, "A", 1, -1}, {"ab", 2, "abc", 3, -1}, {"abc", 3, "ab", 2, 1},
        {"ab", 2, "ab", 2, 0},   {nullptr, 0, "", 0, 0},  {"", 0, "a", 1, -1},
        {"a", 1, nullptr, 0, 1}, {"b", 1, "a", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YCompareBytes(c.a, c.na, c.b, c.nb), c.order) << c.a;
    EXPECT_EQ(YCompareCStr("abc", "abd"), -1);
}

TEST(YMemTest, SmallByteServices) {
    char fill[8] = {};
    // Seven of eight zeroed bytes are filled, so the last one still terminates the text; the
    // pattern is cut in its third round.
    YFillPattern(fill, 7, "abc", 3);
    EXPECT_STREQ(fill, "abcabca");
    char copy[4];
    EXPECT_EQ(YStrCopyC(copy, "abcdef", sizeof copy), 3);
    EXPECT_STREQ(copy, "abc");
    const std::string longText(150, 'x');
    char text99[100];
    EXPECT_EQ(YCopyText99(text99, longText.c_str()), 99);
    EXPECT_EQ(std::string(text99), std::string(99, 'x'));
    char overlap[] = "abcdef";
    // Source and target overlap by three bytes. A plain front-to-back byte copy would repeat the
    // first a and give aaaaaf.
    YMemMove(overlap + 1, overlap, 4);
    EXPECT_STREQ(overlap, "aabcdf");
    // The result is an ordering, not a yes or no: 0 means a match, text after the magic is
    // ignored, and 0x80 sorts below L because bytes are signed.
    EXPECT_EQ(YDocPack_IsMagic("VIRUV/YDOCF_PACK/L  rest"), 0);
    EXPECT_EQ(YDocPack_IsMagic("VIRUV/YDOCF_PACK/M  "), 1);
    EXPECT_EQ(YDocPack_IsMagic("VIRUV/YDOCF_PACK/\x80  "), -1);
    EXPECT_EQ(YDocPack_IsMagic(nullptr), -1);
}

} // namespace
