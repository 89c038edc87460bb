/*
 * Tests for ordering, trimming, character replacement and word splitting. Comparison goes
 * character by character, with the charset deciding before the code, so plain text is mixed with
 * kanji runs. The edit tests also compare stored bytes, because an edit must keep or rebuild the
 * markers around a run. Tables drive the plain cases, and each case builds new strings so that
 * nothing carries over.
 */
#include "foundation/ystrpos.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

namespace {

// order is the exact result, -1, 0 or 1, and fold ignores letter case.
struct CompareCase {
    const char* a;
    const char* b;
    bool fold;
    int order;
};

// 0xC9 and 0xE9 are the two cases of one Latin-1 letter and fold together. 0xD7 and 0xF7 are also
// 0x20 apart but are the multiplication and division signs, so they must stay different.
const CompareCase kCompares[] = {
    {"abc", "ab", false, 1},    {"ab", "abc", false, -1},
    {"ABC", "abc", true, 0},    {"A", "a", false, -1},
    {"", "", false, 0},         {"", "a", false, -1},
    {"b", "", false, 1},        {"\xC9t\xC9", "\xE9T\xE9", true, 0},
    {"\xD7", "\xF7", true, -1}, {"abd", "abc", true, 1},
    {"same", "same", false, 0},
};

TEST(YStrCompareTest, CharacterOrder) {
    for (const CompareCase& c : kCompares) {
        YStr a;
        YStr b;
        a.SetText(c.a, false);
        b.SetText(c.b, false);
        EXPECT_EQ(YStr::Compare(a, b, c.fold), c.order) << c.a << " / " << c.b;
        // Swapping the operands must flip the sign, or sorting with Compare would be inconsistent.
        EXPECT_EQ(YStr::Compare(b, a, c.fold), -c.order) << c.b << " / " << c.a;
    }
}

TEST(YStrCompareTest, CharsetDecidesBeforeCode) {
    YStr basic;
    basic.SetText("ab", false);
    YStr kanji;
    kanji.AddChar('a', ' ');
    kanji.AddChar(kKanjiA, '5');
    // The first characters are equal, so the second decides: charset ' ' (0x20) comes before '5'
    // (0x35).
    EXPECT_EQ(YStr::Compare(basic, kanji), -1);
    YStr upper;
    upper.AddChar('A', ' ');
    upper.AddChar(kKanjiA, '5');
    EXPECT_EQ(YStr::Compare(upper, kanji, true), 0);
    // Equals does not fold, so the pair that just compared as 0 is unequal here.
    EXPECT_FALSE(YStr::Equals(upper, kanji));
    EXPECT_TRUE(basic.EqualsAnsi("ab"));
    EXPECT_FALSE(basic.EqualsAnsi("abc"));
    EXPECT_EQ(YStr::CompareAnsi("abc", basic), 1);
    EXPECT_EQ(YStr::CompareAnsi(nullptr, basic), -1);
}

TEST(YStrCompareTest, Views) {
    YStr s;
    s.SetText("xabcx", false);
    YStr t;
    t.SetText("abd", false);
    // Mid takes a start counted from 1 and a length, so s.Mid(2, 3) is "abc". A view that is a
    // prefix of the other sorts first.
    EXPECT_EQ(YSubStr_Compare(s.Mid(2, 3), t.Mid(1, 3)), -1);
    EXPECT_EQ(YSubStr_Compare(s.Mid(2, 2), t.Mid(1, 2)), 0);
    EXPECT_EQ(YSubStr_Compare(s.Mid(2, 2), t.Mid(1, 3)), -1);
    EXPECT_EQ(YSubStr_CompareCStr("abc", s.Mid(2, 3)), 0);
    EXPECT_EQ(YSubStr_CompareCStr("abc", s.Mid(2, 2)), -1);
    YSubStr raw;
    // A raw view over plain bytes must still compare equal to the same text held in a string.
    raw.InitBytes(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    EXPECT_TRUE(raw.IsRaw());
    EXPECT_EQ(YSubStr_Compare(raw, s.Mid(2, 3)), 0);
    EXPECT_EQ(YSubStr_Compare(YSubStr(), YSubStr()), 0);
}

// sides is a bit mask: 1 trims the front, 2 the end and 3 both.
struct TrimCase {
    const char* text;
    char c;
    int sides;
    const char* result;
};

const TrimCase kTrims[] = {
    {"   ", ' ', 3, ""},    {"  x ", ' ', 3, "x"},    {"  ab", ' ', 1, "ab"},
    {"ab  ", ' ', 2, "ab"}, {"ab  ", ' ', 1, "ab  "}, {"xxaxx", 'x', 2, "xxa"},
    {"", ' ', 3, ""},       {"a", ' ', 3, "a"},
};

TEST(YStrEditTest, Trim) {
    for (const TrimCase& c : kTrims) {
        YStr s;
        s.SetText(c.text, false);
        s.Trim(YChar{static_cast<std::uint32_t>(c.c), ' '}, c.sides);
        EXPECT_EQ(TextOf(s), c.result) << '"' << c.text << '"' << c.sides;
        EXPECT_EQ(s.Count(), static_cast<int>(std::string(c.result).size()));
    }
    // The markers contain spaces themselves, so trimming must go by characters. A byte-wise trim
    // could damage the run that is left.
    YStr kanji;
    kanji.AddChar(' ', ' ');
    kanji.AddChar(kKanjiA, '5');
    kanji.AddChar(' ', ' ');
    kanji.TrimBoth();
    EXPECT_EQ(BytesOf(kanji), (Bytes{ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'}));
}

TEST(YStrEditTest, ReplaceChar) {
    YStr s;
    s.SetText("a,b,c", false);
    EXPECT_EQ(s.ReplaceChar({',', ' '}, {';', ' '}), 2);
    EXPECT_EQ(TextOf(s), "a;b;c");
    // Each separator grows from 1 byte to 8, two for the kanji and six for its markers. The text
    // goes from 5 bytes to 19 while the count stays 5.
    EXPECT_EQ(s.ReplaceChar({';', ' '}, {kKanjiA, '5'}), 2);
    EXPECT_EQ(BytesOf(s), (Bytes{'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5', 'b', ESC, '5', ' ',
                                 0x83, 0x41, ESC, ' ', '5', 'c'}));
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.ReplaceChar({kKanjiA, '5'}, {'-', ' '}), 2);
    EXPECT_EQ(TextOf(s), "a-b-c");
    EXPECT_EQ(s.ReplaceChar({'q', ' '}, {'r', ' '}), 0);
    EXPECT_EQ(s.ReplaceChar({'-', ' '}, {ESC, ' '}), 2); // ESC is kept as a control code
    EXPECT_EQ(BytesOf(s), (Bytes{'a', ESC, 0xFC, ' ', 0x3B, ESC, ' ', 0xFC, 'b', ESC, 0xFC, ' ',
                                 0x3B, ESC, ' ', 0xFC, 'c'}));
    YStr empty;
    EXPECT_EQ(empty.ReplaceChar({'q', ' '}, {'r', ' '}), 0);
}

// lines holds the expected words joined by line feeds.
struct SplitCase {
    const char* text;
    const char* separators;
    const char* lines;
};

// A quote protects separators only at the start of a word, where the quotes are also removed. In
// the last row it comes after k=, so the semicolon inside still splits. Spaces next to a comma are
// dropped, but those inside a word stay.
const SplitCase kSplits[] = {
    {"a \"b c\" d", " ", "a\nb c\nd"},
    {"  one   two  ", " ", "one\ntwo"},
    {"'x y'", " ", "x y"},
    {"a,b c", ",", "a\nb c"},
    {"a, b ,c", ",", "a\nb\nc"},
    {"", " ", ""},
    {"   ", " ", ""},
    {"k=\"v;w\";z", ";", "k=\"v\nw\nz"},
};

TEST(YStrEditTest, SplitWords) {
    for (const SplitCase& c : kSplits) {
        YStr source;
        source.SetText(c.text, false);
        YStr separators;
        separators.SetText(c.separators, false);
        YStr out;
        // Old text in the output must go, also when the source has no words.
        out.SetText("stale", false);
        YStr::SplitWords(source, out, separators);
        EXPECT_EQ(TextOf(out), c.lines) << c.text;
    }
    YStr source;
    source.SetText("a \"b c\" d", false);
    YStr out;
    YStr::SplitAtSpaces(source, out);
    EXPECT_EQ(TextOf(out), "a\nb c\nd");
    // The two line feeds count as characters: five from the words and two between them.
    EXPECT_EQ(out.Count(), 7);
}

} // namespace
