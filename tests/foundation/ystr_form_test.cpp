/*
 * Pins down the stored form of strings byte by byte. Characters outside the basic charset ' ' sit
 * in runs between three-byte markers: ESC, the charset entered, the charset left. A table of small
 * writers checks the bytes, the character count and the return value together, since these can
 * differ for one write. Later tests cover capacity and overflow, read-only and fixed storage,
 * repair of damaged input, the dump format and moves.
 */
#include "foundation/ystr.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// result leaves out the markers put around the written text: adding one kanji stores 8 bytes but
// returns 2. Markers inside copied text do count.
struct WriteCase {
    const char* name;
    std::function<int(YStr&)> write; // returns the last writer's result
    Bytes bytes;
    int count;
    int result;
};

YStr Kanji() {
    YStr s;
    s.AddChar(kKanjiA, kCharsetSJIS);
    return s;
}

const std::uint8_t kPair[] = {0x88, 0x9F};
// Starts inside a '5' run, closes it and ends with a basic 'x', so it is described with first '5'
// and last ' '.
const std::uint8_t kSeam[] = {0x83, 0x42, ESC, ' ', '5', 'x'};
const char kSJISText[] = "A\x88\x9F\xB1";

// Escaped values keep their bytes clear of zero and the control range. For 0x0410 the low byte
// 0x10 is stored as 0x30, and the high byte 0x04 as 0xC4, which is 0x04 with 0x80 and 0x40 set. A
// wide character containing an ESC byte is refused in charset 0xFD, since ESC would read as a
// marker.
const WriteCase kWrites[] = {
    {"LettersThenKanji",
     [](YStr& s) {
         s.AddChar('a', ' ');
         s.AddChar('b', ' ');
         return s.AddChar(kKanjiA, '5');
     },
     {'a', 'b', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'},
     3,
     2},
    {"SecondKanjiMergesIntoRun",
     [](YStr& s) {
         s.SetText("ab", false);
         s.AddChar(kKanjiA, '5');
         // The run's closing marker has to move behind the new character, so both kanji share one
         // pair of markers.
         return s.AddChar(kKanjiB, '5');
     },
     {'a', 'b', ESC, '5', ' ', 0x83, 0x41, 0x83, 0x42, ESC, ' ', '5'},
     4,
     2},
    {"AssignRefOfOtherCharset",
     [](YStr& s) {
         s.SetText("old", false);
         return s.AssignRef({'5', '5', kPair, 2, 1});
     },
     {ESC, '5', ' ', 0x88, 0x9F, ESC, ' ', '5'},
     1,
     2},
    {"AppendRefMergesAtSeam",
     [](YStr& s) {
         s = Kanji();
         // The text starts in the charset in which the string's last run ends, so no marker is
         // needed at the seam. The result 6 includes the three marker bytes inside kSeam.
         return s.AppendRef({'5', ' ', kSeam, 6, 2});
     },
     {ESC, '5', ' ', 0x83, 0x41, 0x83, 0x42, ESC, ' ', '5', 'x'},
     3,
     6},
    {"PlainTextHasNoMarker",
     [](YStr& s) { return s.SetText("abc", false); },
     {'a', 'b', 'c'},
     3,
     3},
    {"AssignCharZeroOnlyClears",
     [](YStr& s) {
         s.SetText("xy", false);
         // Code 0 writes no character, but without append the old text is still cleared.
         return s.AppendChar(0, ' ', false);
     },
     {},
     0,
     0},
    {"HiddenCodesAreNotCounted",
     [](YStr& s) {
         // Charset 0xFF is stored like any other run but adds nothing to the count.
         s.AddChar('b', 0xFF);
         return s.AddChar('+', 0xFF);
     },
     {ESC, 0xFF, ' ', 'b', '+', ESC, ' ', 0xFF},
     0,
     1},
    {"FourByteEscaped",
     [](YStr& s) { return s.AddChar(YChar_Escape32(0x0100), 0x23); },
     {ESC, 0x23, ' ', 0x83, 0x80, 0x21, 0x20, ESC, ' ', 0x23},
     1,
     4},
    {"TwoByteEscaped",
     [](YStr& s) { return s.AddChar(YChar_Escape16(0x0410), 0x27); },
     {ESC, 0x27, ' ', 0xC4, 0x30, ESC, ' ', 0x27},
     1,
     2},
    {"RunSwitchWithoutPassingBasic",
     [](YStr& s) {
         s.AddChar(kKanjiA, '5');
         // One marker leads straight from '5' to '6', in place of a closing and an opening one.
         return s.AddChar(0xB1, '6');
     },
     {ESC, '5', ' ', 0x83, 0x41, ESC, '6', '5', 0xB1, ESC, ' ', '6'},
     2,
     1},
    {"RawByteJoinsBasicRun",
     [](YStr& s) {
         s = Kanji();
         // A raw byte belongs to the basic charset, so it follows the closing marker and needs
         // none of its own.
         return s.AddChar(0x41, kCharsetRawByte);
     },
     {ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5', 'A'},
     2,
     1},
    {"RawEscBecomesControlCode",
     [](YStr& s) { return s.AddChar(ESC, kCharsetRawByte); },
     {ESC, 0xFC, ' ', 0x3B, ESC, ' ', 0xFC},
     1,
     1},
    {"BasicEscBecomesControlCode",
     [](YStr& s) {
         s.AddChar('a', ' ');
         // ESC introduces markers and cannot stand as text. It is stored in charset 0xFC as 0x1B +
         // 0x20 = 0x3B.
         return s.AddChar(ESC, ' ');
     },
     {'a', ESC, 0xFC, ' ', 0x3B, ESC, ' ', 0xFC},
     2,
     1},
    {"EscByteInWideCharIsRefused", [](YStr& s) { return s.AddChar(0x1B41, 0xFD); }, {}, 0, 0},
    {"ShiftJISText",
     [](YStr& s) { return s.AssignRef(YTextRef::FromCodePageText(kSJISText)); },
     {'A', ESC, '5', ' ', 0x88, 0x9F, ESC, '6', '5', 0xB1, ESC, ' ', '6'},
     3,
     4},
    {"AnsiLineFeedIsControl",
     [](YStr& s) {
         // The line feed becomes a control character, 0x0A + 0x20 = '*'. The next case uses the
         // kind that leaves it as a basic byte.
         const std::uint8_t text[] = {'a', '\n', 'b'};
         return s.AssignRef({kCodePageAnsi, 0, text, 3, 3});
     },
     {'a', ESC, 0xFC, ' ', '*', ESC, ' ', 0xFC, 'b'},
     3,
     3},
    {"AnsiKeepingLineFeed",
     [](YStr& s) {
         const std::uint8_t text[] = {'a', '\n', 'b'};
         return s.AssignRef({kCodePageAnsiKeepLF, 0, text, 3, 3});
     },
     {'a', '\n', 'b'},
     3,
     3},
    {"NullTextAssignsEmpty",
     [](YStr& s) {
         s.SetText("xy", false);
         return s.SetText(nullptr, false);
     },
     {},
     0,
     0},
    {"NullTextAppendKeeps",
     [](YStr& s) {
         s.SetText("xy", false);
         // A null text adds nothing when appending, whereas in the case above it empties the
         // string.
         return s.SetText(nullptr, true);
     },
     {'x', 'y'},
     2,
     0},
    {"AppendToItself",
     [](YStr& s) {
         s = Kanji();
         s.AddChar('a', ' ');
         // Source and destination are the same buffer, so the amount to copy must be fixed before
         // writing. The result 6 is the 9 stored bytes less the opening marker.
         return s.AppendStr(s);
     },
     {ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5', 'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5', 'a'},
     4,
     6},
    {"AssignViewOfItself",
     [](YStr& s) {
         s.SetText("hello", false);
         // The view points into the string being assigned, so clearing or overwriting it before
         // the copy would lose the text.
         return s.AssignSub(s.Mid(2, 3));
     },
     {'e', 'l', 'l'},
     3,
     3},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class YStrWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(YStrWriteTest, GivesExactBytesAndCount) {
    const WriteCase& c = GetParam();
    YStr s;
    const int result = c.write(s);
    EXPECT_EQ(BytesOf(s), c.bytes);
    EXPECT_EQ(s.Count(), c.count);
    EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Writes, YStrWriteTest, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YStrTest, GetRefDescribesInnerBytes) {
    YStr s;
    s.AssignRef({'5', '5', kPair, 2, 1});
    const YTextRef ref = s.GetRef();
    EXPECT_EQ(ref.first, '5');
    EXPECT_EQ(ref.last, '5');
    // The reference skips the opening marker and points into the string's own storage; it does not
    // hold a copy.
    EXPECT_EQ(ref.bytes, s.Data() + 3);
    EXPECT_EQ(ref.byteCount, 2);
    EXPECT_EQ(ref.charCount, 1);

    YStr plain;
    plain.SetText("abc", false);
    EXPECT_EQ(plain.GetRef().first, ' ');
    EXPECT_EQ(plain.GetRef().last, ' ');
    EXPECT_EQ(YStr().GetRef().bytes, nullptr);
}

TEST(YStrTest, AppendingToItselfAcrossGrowth) {
    YStr s;
    s.SetText("0123456789012345678901234567890", false); // 31 bytes, capacity 32
    ASSERT_EQ(s.Capacity(), 32);
    // 62 bytes do not fit in 32, so the block must grow while it is also the source. A pointer
    // taken before the growth may not be used afterwards.
    EXPECT_EQ(s.AppendStr(s), 31);
    EXPECT_EQ(TextOf(s), "01234567890123456789012345678900123456789012345678901234567890");
    EXPECT_EQ(s.Count(), 62);
}

TEST(YStrTest, CapacityFollowsBlockRule) {
    struct Case {
        int bytes;
        int capacity;
    };
    // Capacity is the next multiple of 32 above the byte count, never equal to it: 31 gives 32,
    // but 32 gives 64.
    for (const Case c : {Case{1, 32}, Case{31, 32}, Case{32, 64}, Case{64, 96}}) {
        YStr s;
        const std::string text(static_cast<std::size_t>(c.bytes), 'x');
        s.SetText(text.c_str(), false);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.bytes;
    }
    YStr full;
    const std::string text(63, 'x');
    full.SetText(text.c_str(), false);
    // The added byte fills the block exactly without making it grow. The terminators then lie in
    // two spare bytes beyond the capacity, at 64 and 65; the wide form needs both.
    full.AddChar('y', ' ');
    ASSERT_EQ(full.Length(), full.Capacity());
    EXPECT_EQ(full.CStr()[64], 0);
    const char16_t* wide = full.WideCStr(); // both spare bytes are writable
    EXPECT_NE(wide, nullptr);
    EXPECT_EQ(full.Data()[65], 0);
}

TEST(YStrTest, CapacityFormulaRefusesOverflow) {
    EXPECT_EQ(YMem::BlockSize(INT_MAX), -1);
    EXPECT_EQ(YMem::BlockSize(INT_MAX - 33), -1);
    EXPECT_EQ(YMem::BlockSize(-1), -1);
    // INT_MAX - 63 is 2147483584, itself a multiple of 32, so the result is the next one.
    EXPECT_EQ(YMem::BlockSize(INT_MAX - 63), 2147483616);
    YStr s;
    s.SetText("abc", false);
    // A reservation that cannot be met returns the capacity already there and keeps the text.
    EXPECT_EQ(s.Reserve(INT_MAX, true), 32);
    EXPECT_EQ(s.Room(INT_MAX), 0);
    EXPECT_EQ(s.Room(INT_MAX - 2), 0);
    EXPECT_EQ(TextOf(s), "abc");
    const auto* x = reinterpret_cast<const std::uint8_t*>("x");
    // The size must be refused before any copying, because the literal behind the pointer has only
    // one character.
    EXPECT_EQ(s.SetRef({' ', ' ', x, INT_MAX - 1, 0}, true), 0);
    EXPECT_EQ(TextOf(s), "abc");
}

TEST(YStrTest, ReadOnlyWrapperRejectsWrites) {
    YStr s;
    // The wrapper uses the literal itself, so its capacity is just the text length. Writers return
    // 0; Clear returns nothing, so the unchanged text is the proof.
    s.WrapAnsi("hello");
    EXPECT_EQ(s.Capacity(), 5);
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.AddChar('x', ' '), 0);
    EXPECT_EQ(s.SetText("x", false), 0);
    EXPECT_EQ(s.Insert(1, 1, "x"), 0);
    EXPECT_EQ(s.Delete(1, 1), 0);
    s.Clear();
    EXPECT_EQ(TextOf(s), "hello");
    EXPECT_STREQ(s.CStr(), "hello");
    // Copying a wrapper gives a string with its own heap block.
    YStr copy(s);
    EXPECT_EQ(TextOf(copy), "hello");
    EXPECT_TRUE(copy.Flags() & YMem::kOwnsHeap);
}

TEST(YStrTest, FixedBufferWritesAllOrNothing) {
    YStrFixed10 s;
    EXPECT_EQ(s.SetText("0123456789", false), 10);
    EXPECT_EQ(s.Capacity(), 10);
    // A failed assignment leaves the string empty, whereas the failed append further down keeps
    // the old text.
    EXPECT_EQ(s.SetText("0123456789A", false), 0);
    EXPECT_EQ(s.Length(), 0);
    s.SetText("abcde", false);
    EXPECT_EQ(s.AddChar(kKanjiA, '5'), 0); // needs 8 bytes with its markers
    EXPECT_EQ(TextOf(s), "abcde");
    EXPECT_EQ(s.AddChar('f', ' '), 1);
    EXPECT_EQ(s.Count(), 6);
}

TEST(YStrTest, NormalizeRecountsAndCloses) {
    struct Case {
        Bytes raw;
        Bytes repaired;
        int count;
    };
    // An open run gets its closing marker, and a half character or half marker at the end is cut.
    // If that leaves a run without characters, its opening marker goes too. Counting stops at a
    // zero byte, but the bytes behind it stay.
    const Case cases[] = {
        {{ESC, '5', ' ', 0x83, 0x41}, {ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'}, 1},
        {{'a', ESC, 0xFF, ' ', 'b', ESC, ' ', 0xFF}, {'a', ESC, 0xFF, ' ', 'b', ESC, ' ', 0xFF}, 1},
        {{ESC, '5', ' ', 0x83, 0x41, 0x83}, {ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'}, 1},
        {{'a', 'b', ESC, '5'}, {'a', 'b'}, 2},
        {{'a', ESC, '5', ' ', 0x83}, {'a'}, 1},
        {{'a', 'b', 0, 'c'}, {'a', 'b', 0, 'c'}, 2},
        {{ESC, '5', ' ', 0, 0x41, ESC, ' ', '5'}, {ESC, '5', ' ', 0, 0x41, ESC, ' ', '5'}, 0},
    };
    for (const Case& c : cases) {
        YStr s;
        SetRaw(s, c.raw);
        EXPECT_EQ(BytesOf(s), c.repaired);
        EXPECT_EQ(s.Count(), c.count);
    }
}

TEST(YStrTest, TextBytesSkipsMarkers) {
    YStr s;
    s.AddChar('a', ' ');
    s.AddChar(kKanjiA, '5');
    s.AddChar('h', 0xFF);
    // One byte for 'a', two for the kanji and one for the hidden code: hidden text is included
    // here although Count() skips it.
    EXPECT_EQ(s.TextBytes(), 4);
}

TEST(YStrTest, DumpShowsMarkersAndBytes) {
    YStr s = Kanji();
    s.AddChar('A', ' ');
    s.AddChar(0xE9, ' ');
    char buffer[64];
    const int n = YStr_Dump(s, buffer, sizeof buffer);
    // A marker is shown as [left:entered] in hex, the reverse of the stored order. Kanji bytes
    // appear as they are and a high basic byte as hex in brackets. The length is 7 + 2 + 7 + 1 + 4
    // = 21.
    EXPECT_STREQ(buffer, "[20:35]\x83\x41[35:20]A(E9)");
    EXPECT_EQ(n, 21);
    char small[5];
    EXPECT_EQ(YStr_Dump(s, small, sizeof small), 5);
    YStr dump;
    dump.SetDump(s);
    EXPECT_EQ(TextOf(dump), "[20:35]\x83\x41[35:20]A(E9)");
}

TEST(YStrTest, MoveTakesOverTheBlock) {
    YStr s;
    s.SetText("moved", false);
    const std::uint8_t* block = s.Data();
    // A heap block changes hands without copying, so the data pointer stays the same and the
    // source ends up empty.
    YStr t(static_cast<YStr&&>(s));
    EXPECT_EQ(t.Data(), block);
    EXPECT_EQ(t.Count(), 5);
    EXPECT_EQ(s.Length(), 0);
    YStrFixed10 fixed;
    fixed.SetText("fix", false);
    // Unlike the heap string above, the fixed string keeps its text, so the new string gets a
    // copy.
    YStr u(static_cast<YStr&&>(fixed));
    EXPECT_EQ(TextOf(u), "fix");
    EXPECT_EQ(TextOf(fixed), "fix");
    YStr wrapped;
    wrapped.WrapAnsi("wrap");
    // Moving from a read-only wrapper must not pass that state on: the target ends up writable.
    u = static_cast<YStr&&>(wrapped);
    EXPECT_EQ(TextOf(u), "wrap");
    EXPECT_FALSE(u.IsReadOnly());
}

} // namespace
