/*
 * Checks the formatting arguments: each maker packs a value with an optional pattern, and the text
 * appears only when the argument is applied to a string, replacing or extending it. Tables cover
 * the pattern rules for integers and reals, with sign, width, fill, grouping and exponent. Further
 * tests cover strings, characters of other charsets, bare digit conversion, repeated characters
 * and changed copies. Several use one string as both source and output, which works only if the
 * source is read before it is overwritten.
 */
#include "foundation/yfmt.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// Builds a new string from the argument and turns it into a std::string, so the tables can compare
// plain text.
std::string Fmt(const YFmtArg& arg) {
    return TextOf(YStr_FromFmt(arg));
}

struct IntCase {
    const char* pattern;
    int value;
    const char* expected;
};

class SpecInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(SpecInt, WritesTheItem) {
    const IntCase& c = GetParam();
    EXPECT_EQ(Fmt(YFmtArg_Spec(c.pattern, c.value)), c.expected) << c.pattern;
}

// The width counts digits, and a sign comes on top: "%6d" with -12 gives the sign, four blanks and
// "12", seven characters. "%,=.4d" sets the separator to "." and the group to 4, so 1234567
// becomes "123.4567". "%c" keeps the low byte, which makes 0x141 an "A". An item that is
// unfinished or not meant for an int, such as "%6" or "%s", stays in the text as written.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecInt,
    ::testing::Values(IntCase{"%6d", 42, "    42"}, IntCase{"%06d", 42, "000042"},
                      IntCase{"%<6d", 42, "42    "}, IntCase{">%>6d<", 42, ">    42<"},
                      IntCase{" [U+%04X]", 0x3042, " [U+3042]"}, IntCase{"%X", 255, "FF"},
                      IntCase{"%x", 255, "ff"}, IntCase{"%x", -1, "ffffffff"},
                      IntCase{"%u", -1, "4294967295"}, IntCase{"%o", 8, "10"},
                      IntCase{"%b", 5, "101"}, IntCase{"%c", 0x141, "A"},
                      IntCase{"%,d", 1234567, "1,234,567"}, IntCase{"%,d", -123, "-123"},
                      IntCase{"%,=.4d", 1234567, "123.4567"}, IntCase{"%,= 2d", 123456, "12 34 56"},
                      // Fill slots carry on the groups: zeros take separators, blanks blanks.
                      IntCase{"%08,d", 12345, "00,012,345"}, IntCase{"%8,d", 12345, "    12,345"},
                      IntCase{"%<8,d", 12345, "12,345   "}, IntCase{"%0,8d", 12345, "12345"},
                      IntCase{"%+d", 5, "+5"}, IntCase{"%-d", 5, "+5"}, IntCase{"%+d", -5, "-5"},
                      IntCase{"%6d", -12, "-    12"}, IntCase{"%+06d", 42, "+000042"},
                      IntCase{"%d", INT_MIN, "-2147483648"}, IntCase{"n=%d items", 3, "n=3 items"},
                      IntCase{"100%", 3, "100%"}, IntCase{"no item", 3, "no item"},
                      IntCase{"a%qb", 3, "a%qb"}, IntCase{"%l", 3, "%l"}, IntCase{"%s", 3, "%s"},
                      IntCase{"%6", 3, "%6"}));

TEST(Pattern, AnItemLongerThanTheBufferIsComplete) {
    const std::string text = Fmt(YFmtArg_Spec("<%150d>", 7));
    // The width of 150 is 149 blanks and the digit, and the text after the item must still follow.
    EXPECT_EQ(text, "<" + std::string(149, ' ') + "7>");
    YStr pattern;
    pattern.AssignText(std::string(300, 'x').append("%d").c_str());
    EXPECT_EQ(Fmt(YFmtArg_Spec(pattern, -1)), std::string(300, 'x') + "-1");
}

TEST(Pattern, HugeWidthsAreBounded) {
    // The number in the pattern is too large for 32 bits. The width stops at 10000 instead of
    // wrapping round or asking for that much memory.
    EXPECT_EQ(Fmt(YFmtArg_Spec("%99999999999d", 1)).size(), 10000u);
}

TEST(Pattern, DefaultLettersWithoutASpec) {
    EXPECT_EQ(Fmt(YFmtArg_Int(-7)), "-7");
    // Without a pattern the value's type decides: the unsigned maximum must not come out as -1.
    EXPECT_EQ(Fmt(YFmtArg_Spec(YFmtText(), 4294967295u)), "4294967295");
    EXPECT_EQ(Fmt(YFmtArg_Spec(YFmtText(), std::int64_t{1} << 40)), "1099511627776");
}

TEST(Pattern, SixtyFourBitValues) {
    // This value has no positive counterpart in 64 bits, so plainly negating it would overflow.
    const std::int64_t minimum = INT64_MIN;
    EXPECT_EQ(Fmt(YFmtArg_Spec("%l", minimum)), "-9223372036854775808");
    EXPECT_EQ(Fmt(YFmtArg_Spec("%d", std::int64_t{-5})), "-5");
    // A negative 64-bit value is written as a sign and its magnitude, unlike the 32-bit "%x",
    // which turns -1 into "ffffffff".
    EXPECT_EQ(Fmt(YFmtArg_Spec("%x", std::int64_t{-255})), "-ff");
    // In hex with blank fill the sign stands next to the digits and counts in the width: two
    // blanks and "-ff" make 5. The decimal case below puts the sign first and pads the digits
    // alone to 5, making 6.
    EXPECT_EQ(Fmt(YFmtArg_Spec("%5x", std::int64_t{-255})), "  -ff");
    EXPECT_EQ(Fmt(YFmtArg_Spec("%5d", std::int64_t{-255})), "-  255");
    EXPECT_EQ(Fmt(YFmtArg_Spec("%06x", std::int64_t{-255})), "-0000ff");
    EXPECT_EQ(Fmt(YFmtArg_Spec("%+x", std::int64_t{-255})), "-ff");
    EXPECT_EQ(Fmt(YFmtArg_Spec("%b", std::int64_t{1} << 33)), "1" + std::string(33, '0'));
}

TEST(Pattern, Strings) {
    YStr abc;
    abc.AssignText("abc");
    EXPECT_EQ(Fmt(YFmtArg_Spec("[%s]", abc)), "[abc]");
    // Strings fill up on the right by default, the opposite of numbers, and ">" turns that round.
    EXPECT_EQ(Fmt(YFmtArg_Spec("%6s|", abc)), "abc   |");
    EXPECT_EQ(Fmt(YFmtArg_Spec("%>6s|", abc)), "   abc|");
    // A width smaller than the text does not cut it.
    EXPECT_EQ(Fmt(YFmtArg_Spec("%2s", abc)), "abc");
    // A numeric item does not fit a string, so the text comes out alone and even the brackets are
    // dropped. An int with an unfit item keeps the pattern instead.
    EXPECT_EQ(Fmt(YFmtArg_Spec("[%d]", abc)), "abc");
}

TEST(Pattern, PaddingCountsCharactersOfEveryCharset) {
    YStr kanji;
    kanji.AppendChar(kKanjiA, kCharsetSJIS, true);
    const YStr out = YStr_FromFmt(YFmtArg_Spec("%3s.", kanji));
    // The kanji counts as one character, so a width of 3 adds two blanks, and the dot makes four.
    EXPECT_EQ(out.Count(), 4);
    EXPECT_EQ(out.CharAt(1), (YChar{kKanjiA, kCharsetSJIS}));
    EXPECT_EQ(TextOf(out.MidToEnd(2)), "  .");
}

TEST(Pattern, OnlyABasicPercentStartsTheItem) {
    YStr pattern;
    // This percent sign belongs to another charset and is plain text. The item starts at the basic
    // one after it, so the result is that sign and the "9".
    pattern.AppendChar('%', kCharsetSJIS, true);
    pattern.SetText("%d", true);
    const YStr out = YStr_FromFmt(YFmtArg_Spec(pattern, 9));
    EXPECT_EQ(out.Count(), 2);
    EXPECT_EQ(out.CharAt(2), (YChar{'9', kCharsetBasic}));
}

TEST(Pattern, AControlByteStaysACharacter) {
    const YStr out = YStr_FromFmt(YFmtArg_Spec("%c", 0x1B));
    EXPECT_EQ(out.Count(), 1);
    // The byte must arrive as one character in the control charset, not vanish or act as a
    // command.
    EXPECT_EQ(out.CharAt(1).charset, kCharsetControl);
}

TEST(Pattern, TheOutputMayBeTheSpec) {
    YStr s;
    s.AssignText("%d!");
    // The pattern lives in the string being overwritten, so it must be read to its end before the
    // result is stored.
    YStr_Format(s, YFmtArg_Spec(s, 5));
    EXPECT_EQ(TextOf(s), "5!");
    // By now the string is "5!", which holds no item. It is added to itself unchanged and the 6 is
    // not used.
    YStr_AppendFormat(s, YFmtArg_Spec(s, 6));
    EXPECT_EQ(TextOf(s), "5!5!");
}

struct RealCase {
    const char* pattern;
    double value;
    const char* expected;
};

class SpecReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(SpecReal, WritesTheItem) {
    const RealCase& c = GetParam();
    EXPECT_EQ(Fmt(YFmtArg_Double(c.value, c.pattern)), c.expected) << c.pattern << " " << c.value;
}

// Decimals are cut, not rounded: 1.256 with two places gives "1.25". Missing places are filled
// with blanks, or with zeros when the precision starts with 0, as in "1.50"; a whole value such as
// 2.0 drops its fraction. The number after "^" is the width of the exponent, so "^03" writes -30
// as "-030". A capital F gives a capital E.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecReal,
    ::testing::Values(RealCase{"%0.02f", 1.5, "1.50"}, RealCase{"%0.02f", 2.0, "2"},
                      RealCase{"%2.2f", 1.256, "1.25"}, RealCase{"%.2f", -1.256, "-1.25"},
                      RealCase{"%3.2f", 3.14159, "3.14"}, RealCase{"%.2f", 1.5, "1.5 "},
                      RealCase{"%6.2f", -1.5, "-  1.5 "}, RealCase{"%f", 0.1, "0.1"},
                      RealCase{"%5d", 1.5, "  1.5"}, RealCase{"%5f", -1.5, " -1.5"},
                      RealCase{"%08f", -1.5, "-000001.5"}, RealCase{"%.0f", 2.5, "2"},
                      RealCase{"%.2,f", 1234567.891, "1,234,567.89"},
                      RealCase{"%,.2f", 1.5, "%,.2f"}, RealCase{"%.2F", 1e20, "1E+20"},
                      RealCase{"%.2f", 1e20, "1e+20"}, RealCase{"%.1^03F", 1.25e-30, "1.2E-030"},
                      RealCase{"%.4^3f", 1.25e-30, "1.25e- 30"}, RealCase{"(%.2f", 0.5, "(0.5 "},
                      RealCase{",%.02f)", 0.5, ",0.50)"}, RealCase{"%x", 1.5, "%x"}));

struct RealText {
    double value;
    int kind;
    const char* expected;
};

class RealTexts : public ::testing::TestWithParam<RealText> {};

TEST_P(RealTexts, EcvtDigits) {
    const RealText& c = GetParam();
    YFmtArg arg = YFmtArg_Real(c.value);
    // The maker's own kind is replaced here, so one table can run the same double through the
    // digit counts of each real type.
    arg.word[0] = c.kind;
    EXPECT_EQ(Fmt(arg), c.expected) << c.value;
}

// The kind sets the number of significant digits: 7 for float, 15 for double and 18 for long
// double, as the lengths of 2/3, 1/3 and 0.1 show. Fixed notation holds up to 15 digits before the
// point, so 1e15 already takes an exponent. On the small side 1e-16 is still written out and 1e-17
// is not. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, RealTexts,
    ::testing::Values(
        RealText{0.000123, kRealDouble, "0.000123"}, RealText{1e20, kRealDouble, "1e+20"},
        RealText{-0.5, kRealDouble, "-0.5"}, RealText{0.0, kRealDouble, "0"},
        RealText{-0.0, kRealDouble, "0"}, RealText{100.0, kRealDouble, "100"},
        RealText{123456789012345.0, kRealDouble, "123456789012345"},
        RealText{1e15, kRealDouble, "1e+15"}, RealText{1.5e-20, kRealDouble, "1.5e-20"},
        RealText{1e-15, kRealDouble, "0.000000000000001"},
        RealText{1e-16, kRealDouble, "0.0000000000000001"}, RealText{1e-17, kRealDouble, "1e-17"},
        RealText{1.0 / 3, kRealDouble, "0.333333333333333"},
        RealText{2.0 / 3, kRealFloat, "0.6666667"},
        RealText{0.1, kRealLongDouble, "0.100000000000000006"},
        RealText{1.0 / 0.0, kRealDouble, "inf"}, RealText{-1.0 / 0.0, kRealDouble, "-inf"}));

TEST(Real, FloatMaker) {
    // Widened to double, 0.1f is about 0.100000001. With the digits of a float it comes out as
    // "0.1" again.
    EXPECT_EQ(Fmt(YFmtArg_Float(0.1f)), "0.1");
}

TEST(Digits, ValuesAndRadixes) {
    // The longest result is 64 binary digits and the closing zero byte.
    char buffer[66] = "untouched";
    // The result is the number of digits without the closing zero. The last argument is the letter
    // for ten, which decides between "FF" and "ff".
    EXPECT_EQ(YFmt_Digits(buffer, 255, 16, 'A'), 2);
    EXPECT_STREQ(buffer, "FF");
    EXPECT_EQ(YFmt_Digits(buffer, 0, 2, 'a'), 1);
    EXPECT_STREQ(buffer, "0");
    // The highest digit of radix 35 is 34, which lies 24 letters after "a" and is therefore "y".
    EXPECT_EQ(YFmt_Digits(buffer, 34, 35, 'a'), 1);
    EXPECT_STREQ(buffer, "y");
    EXPECT_EQ(YFmt_Digits64(buffer, UINT64_MAX, 10, 'a'), 20);
    EXPECT_STREQ(buffer, "18446744073709551615");
    EXPECT_EQ(YFmt_Digits64(buffer, UINT64_MAX, 2, 'a'), 64);
    // Radix 2 and 35 work above. These values lie just outside that range, or are zero, and give
    // no digits.
    for (int radix : {0, 1, 36})
        EXPECT_EQ(YFmt_Digits(buffer, 5, radix, 'a'), 0);
}

TEST(Digits, SignedAndUnsignedConverters) {
    YStr s;
    // Ten digits and the sign. The magnitude 2147483648 does not fit into a signed int.
    EXPECT_EQ(YStr_Format(s, YFmtArg_Decimal(INT_MIN)), 11);
    EXPECT_EQ(TextOf(s), "-2147483648");
    EXPECT_EQ(Fmt(YFmtArg_Signed(-255, 16, 'a')), "-ff");
    EXPECT_EQ(Fmt(YFmtArg_Unsigned(0xFFFFFFFFu, 16, 'A')), "FFFFFFFF");
    // A radix that cannot be used gives an empty text, not a lone minus sign.
    EXPECT_EQ(Fmt(YFmtArg_Signed(-5, 36, 'a')), "");
}

TEST(Apply, AssignsOrAppends) {
    YStr s;
    s.AssignText("x=");
    // The result counts the characters added, 2, not the new length of 4.
    EXPECT_EQ(YStr_AppendFormat(s, YFmtArg_Decimal(12)), 2);
    EXPECT_EQ(TextOf(s), "x=12");
    YFmtArg_Invoke(s, YFmtArg_Decimal(3));
    EXPECT_EQ(TextOf(s), "3");
    // An argument that writes nothing still replaces the old text when it is not appended, so "3"
    // is gone afterwards.
    YFmtArg::Apply(s, YFmtArg(), false);
    EXPECT_EQ(s.Count(), 0);
}

TEST(Repeat, AppendsTheCharacterNTimes) {
    YStr s;
    s.AssignText("a");
    YStr_AppendFormat(s, YFmtArg_Repeat('-', kCharsetBasic, 3));
    EXPECT_EQ(TextOf(s), "a---");
    YStr_Format(s, YFmtArg_Repeat(kKanjiB, kCharsetSJIS, 2));
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.CharAt(2), (YChar{kKanjiB, kCharsetSJIS}));
    // A negative count repeats nothing, but the string is still cleared first.
    YStr_Format(s, YFmtArg_Repeat('-', kCharsetBasic, -1));
    EXPECT_EQ(s.Count(), 0);
}

TEST(Copies, UpperAndTrimmed) {
    YStr source;
    source.AssignText("--ab--");
    const YChar dash{'-', kCharsetBasic};
    EXPECT_EQ(Fmt(YFmtArg_Upper(source)), "--AB--");
    EXPECT_EQ(Fmt(YFmtArg_Trimmed(source, dash, kTrimLeft)), "ab--");
    EXPECT_EQ(Fmt(YFmtArg_Trimmed(source, dash, kTrimRight)), "--ab");
    EXPECT_EQ(Fmt(YFmtArg_Trimmed(source, dash, kTrimBoth)), "ab");
    // The changes are made on copies, so the source has to keep its case and its dashes.
    EXPECT_EQ(TextOf(source), "--ab--");
}

TEST(Copies, OntoTheSourceItself) {
    YStr s;
    s.AssignText("ab ");
    // Only the text present before the call may be copied. A copy that followed the growing string
    // would read its own output.
    YStr_AppendFormat(s, YFmtArg_Upper(s));
    EXPECT_EQ(TextOf(s), "ab AB ");
    // The trimmed text is shorter than the string it replaces, so it has to be taken out before
    // that string is cleared.
    YStr_Format(s, YFmtArg_Trimmed(s, YChar{' ', kCharsetBasic}, kTrimBoth));
    EXPECT_EQ(TextOf(s), "ab AB");
    YStr_Format(s, YFmtArg_Upper(s));
    EXPECT_EQ(TextOf(s), "AB AB");
}

} // namespace
