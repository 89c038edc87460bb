/*
 * Checks how YStr text turns into integers and floating-point numbers. S builds a string from a
 * literal, and the parameter tables feed it to the parsers together with the expected value.
 * Parsing takes the longest usable prefix and gives 0 if there is none. Further tests cover a
 * change of charset and the length of the string, both of which end a number.
 */
#include "foundation/yparse.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

YStr S(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

struct ParseIntCase {
    const char* text;
    int radix;
    int expected;
};

class ParseInt : public ::testing::TestWithParam<ParseIntCase> {};

// The two entry points must agree, so each table row is run through both.
TEST_P(ParseInt, Values) {
    const ParseIntCase& c = GetParam();
    EXPECT_EQ(YStr_ParseInt(S(c.text), c.radix), c.expected) << c.text << " " << c.radix;
    EXPECT_EQ(YStr_ToInt(S(c.text), c.radix), c.expected);
}

// Leading spaces are skipped but a tab is not, and the sign must touch the digits. A digit outside
// the radix ends the number: 19 in radix 8 gives 1. In radix 16, -12ab uses all its letters and
// gives -4779, while zZ in radix 36 is 35 * 36 + 35 = 1295. Radix 0 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseInt,
    ::testing::Values(
        ParseIntCase{"  -12ab", 10, -12}, ParseIntCase{"  -12ab", 16, -4779},
        ParseIntCase{"", 10, 0}, ParseIntCase{"abc", 10, 0}, ParseIntCase{"+7", 10, 7},
        ParseIntCase{"- 5", 10, 0}, ParseIntCase{"\t5", 10, 0}, ParseIntCase{"zZ", 36, 1295},
        ParseIntCase{"19", 8, 1}, ParseIntCase{"102", 2, 2}, ParseIntCase{"7", 0, 0},
        ParseIntCase{"2147483647", 10, INT_MAX}, ParseIntCase{"-2147483648", 10, INT_MIN},
        // Out of range: the value wraps modulo 2^32.
        ParseIntCase{"2147483648", 10, INT_MIN}, ParseIntCase{"4294967295", 10, -1},
        ParseIntCase{"4294967296", 10, 0}, ParseIntCase{"-4294967297", 10, -1},
        ParseIntCase{"99999999999999999999", 10, 1661992959}, ParseIntCase{"fFfFfFfF", 16, -1}));

// The same 32 bits are read as unsigned, so -1 becomes 4294967295.
TEST(ParseInt, UnsignedReadsTheSameBits) {
    EXPECT_EQ(YStr_ToUInt(S("4294967295")), 4294967295u);
    EXPECT_EQ(YStr_ToUInt(S("-1")), 4294967295u);
    EXPECT_EQ(YStr_ToUInt(S("ff00ff"), 16), 0xff00ffu);
}

// The 3 after the kanji must not be joined on, which would give 123.
TEST(ParseInt, StopsAtAnotherCharset) {
    YStr s = S("12");
    s.AppendChar(kKanjiA, kCharsetSJIS, true);
    s.SetText("3", true);
    EXPECT_EQ(YStr_ToInt(s), 12);
}

struct ParseRealCase {
    const char* text;
    double expected;
};

class ParseReal : public ::testing::TestWithParam<ParseRealCase> {};

TEST_P(ParseReal, Values) {
    const ParseRealCase& c = GetParam();
    EXPECT_EQ(YStr_ToDouble(S(c.text)), c.expected) << c.text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Unlike the integer parser, this one also skips tabs and newlines. An exponent without digits is
// dropped, so 1e is 1, and a comma ends the number. Hexadecimal 0x1.8p1 is 1.5 * 2 = 3. Values too
// large become infinity with their sign, and those too small become 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseReal,
    ::testing::Values(ParseRealCase{"1.5", 1.5}, ParseRealCase{"  -2.5e3xyz", -2500},
                      ParseRealCase{"\t\n+.5", 0.5}, ParseRealCase{"5.", 5}, ParseRealCase{"1e", 1},
                      ParseRealCase{"1,5", 1}, ParseRealCase{"", 0}, ParseRealCase{"abc", 0},
                      ParseRealCase{"+-1", 0}, ParseRealCase{"0x1.8p1", 3},
                      ParseRealCase{"-0X10", -16}, ParseRealCase{"0x", 0}, ParseRealCase{"0xg", 0},
                      ParseRealCase{"inf", kInf}, ParseRealCase{"-Infinity", -kInf},
                      ParseRealCase{"1e400", kInf}, ParseRealCase{"-1e400", -kInf},
                      ParseRealCase{"0.000001e-400", 0}, ParseRealCase{"1e-400", 0},
                      ParseRealCase{"0x1p5000", kInf}));

// NaN is unequal even to itself, so it cannot sit in the table. 1e-310 lies below the smallest
// normal double and must survive as a subnormal instead of turning into 0.
TEST(ParseReal, NanAndSubnormal) {
    EXPECT_TRUE(std::isnan(YStr_ToDouble(S("nan"))));
    const double tiny = YStr_ToDouble(S("1e-310"));
    EXPECT_GT(tiny, 0);
    EXPECT_LT(tiny, 1e-300);
}

TEST(ParseReal, Float) {
    EXPECT_EQ(YStr_ToFloat(S("3.5")), 3.5f);
    // The value fits a double but exceeds the float range, so narrowing gives infinity.
    EXPECT_EQ(YStr_ToFloat(S("-1e39")), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(YStr_ToFloat(S("1e-50")), 0.0f);
}

TEST(ParseReal, StopsAtTheFirstMarker) {
    YStr s = S("2.5");
    s.AppendChar(kKanjiA, kCharsetSJIS, true);
    EXPECT_EQ(YStr_ToDouble(s), 2.5);
    YStr wrapped;
    const std::uint8_t bytes[] = {'7', '.', '5', '9'};
    // Only three of the four bytes are wrapped and no terminator follows, so a parser that ignored
    // the length would read 7.59.
    wrapped.WrapBytes(bytes, 3);
    EXPECT_EQ(YStr_ToDouble(wrapped), 7.5);
}

} // namespace
