/*
 * Checks the character set tables and the YChar and YStr operations that depend on them, from
 * locale lookup and escaping to case mapping, word breaks, ordering and names. Most tests run a
 * table of cases through one or two free functions and compare the results. A character here is a
 * code paired with a charset, so ' ' (0x20) and '!' (0x21) also appear as charset numbers. The
 * locale test changes the process environment, and LocaleScope puts it back.
 */
#include "foundation/ycharset.h"
#include "foundation/ystr.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets LC_ALL for one scope and restores it on exit, so later tests do not run under the changed
// locale. hadOld_ keeps an unset variable apart from one set to an empty string, because the first
// must be unset again.
class LocaleScope {
public:
    explicit LocaleScope(const char* locale) {
        const char* old = std::getenv("LC_ALL");
        hadOld_ = old != nullptr;
        // The value is copied because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        if (old) old_ = old;
        setenv("LC_ALL", locale, 1);
    }
    ~LocaleScope() {
        if (hadOld_)
            setenv("LC_ALL", old_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

TEST(YCharsetTest, WidthAndKindTables) {
    struct Case {
        int charset;
        int width;
        int kind;
    };
    const Case cases[] = {
        {0x05, 1, 0}, {0x20, 1, 0}, {0x21, 2, 2}, {0x23, 4, 2}, {0x2E, 2, 2}, {0x2F, 4, 2},
        {0x33, 4, 2}, {0x35, 2, 0}, {0x36, 1, 0}, {0x38, 4, 2}, {0x39, 2, 0}, {0x3B, 2, 0},
        {0x3D, 2, 0}, {0x40, 4, 2}, {0x41, 2, 2}, {0x61, 2, 2}, {0x62, 1, 0}, {0x6D, 4, 2},
        {0x6E, 2, 2}, {0x73, 2, 2}, {0x74, 1, 0}, {0xEF, 1, 0}, {0xF0, 1, 0}, {0xF1, 4, 0},
        {0xF7, 4, 2}, {0xF8, 4, 4}, {0xF9, 4, 0}, {0xFA, 2, 2}, {0xFC, 1, 0}, {0xFD, 2, 0},
        {0xFE, 1, 0}, {0xFF, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(YCharset_Width(c.charset), c.width) << std::hex << c.charset;
        EXPECT_EQ(YCharset_Kind(c.charset), c.kind) << std::hex << c.charset;
    }
}

TEST(YCharsetTest, FromCodePageAndLanguage) {
    struct Case {
        const char* locale;
        YCharset acp;
        YCharset keyboard;
    };
    for (const Case c : {Case{"ja_JP.UTF-8", 0x35, 0x35}, Case{"zh_CN.UTF-8", 0x3D, 0x3D},
                         Case{"ko_KR.UTF-8", 0x39, 0x39}, Case{"C", 0x20, 0x20}}) {
        LocaleScope scope(c.locale);
        EXPECT_EQ(YCharset_FromACP(), c.acp) << c.locale;
        EXPECT_EQ(YCharset_FromKeyboard(), c.keyboard) << c.locale;
    }
    EXPECT_EQ(YCharset_FromLangId(0x0411), 0x35);
    EXPECT_EQ(YCharset_FromLangId(0x0804), 0x3D);
    EXPECT_EQ(YCharset_FromLangId(0x0419), 0x27);
    EXPECT_EQ(YCharset_FromLangId(0x500A), 0x20);
    EXPECT_EQ(YCharset_FromLangId(0x0000), 0xFA);
}

TEST(YCharsetTest, EscapedFormsRoundTripWithoutLowBytes) {
    // The loop covers all 14-bit values. Escaped bytes stay at 0x20 or above, so none of them
    // looks like a control code. ASSERT stops at the first bad value instead of reporting
    // thousands.
    for (std::uint32_t c = 0; c <= 0x3FFF; ++c) {
        const std::uint32_t e = YChar_Escape16(c);
        ASSERT_GE(e >> 8, 0x80u);
        ASSERT_GE(e & 0xFF, 0x20u);
        ASSERT_EQ(YChar_Unescape16(e), c);
    }
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
        const std::uint32_t e = YChar_Escape32(c);
        for (int shift = 0; shift < 32; shift += 8)
            ASSERT_GE((e >> shift) & 0xFF, 0x20u) << c;
        ASSERT_EQ(YChar_Unescape32(e), c);
    }
    // Only the low 16 bits count: 0x12345 and 0x2345 share them and so give one escaped form.
    EXPECT_EQ(YChar_Escape32(0x12345), YChar_Escape32(0x2345));
}

TEST(YCharsetTest, CaseMapping) {
    struct Case {
        YChar in;
        YChar upper;
        YChar lower;
    };
    const YChar cyrillic{YChar_Escape16(0x0410), 0x27};
    const YChar latinExt{YChar_Escape16(0x00C9), 0x21};
    // 0xD7 and 0xF7 are the multiplication and division signs; they lie 0x20 apart inside the
    // letter ranges, so a plain offset rule would turn one into the other. 0x8261 has 'a' (0x61)
    // as its low byte but must be treated as one two-byte code.
    const Case cases[] = {
        {{'a', ' '}, {'A', ' '}, {'a', ' '}},
        {{'Z', ' '}, {'Z', ' '}, {'z', ' '}},
        {{0xE9, ' '}, {0xC9, ' '}, {0xE9, ' '}},
        {{0xF7, ' '}, {0xF7, ' '}, {0xF7, ' '}},
        {{0xD7, ' '}, {0xD7, ' '}, {0xD7, ' '}},
        {{0xDF, ' '}, {0xDF, ' '}, {0xDF, ' '}},
        {{0xFF, ' '}, {0xFF, ' '}, {0xFF, ' '}},
        {cyrillic, cyrillic, cyrillic},
        {latinExt, latinExt, {YChar_Escape16(0x00E9), 0x21}},
        {{0xC1, 0x36}, {0xC1, 0x36}, {0xC1, 0x36}}, // half-width katakana stays
        {{'A', 0xFC}, {'A', 0xFC}, {'A', 0xFC}},    // control codes stay
        {{0x8261, 0x35}, {0x8261, 0x35}, {0x8261, 0x35}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(YChar_ToUpper(c.in), c.upper) << std::hex << c.in.code;
        EXPECT_EQ(YChar_ToLower(c.in), c.lower) << std::hex << c.in.code;
    }
}

TEST(YCharsetTest, MakeUpperKeepsWideCharacters) {
    YStr s;
    s.SetText("ab\xE9", false);
    s.AddChar(YChar_Escape32(0x0061), 0x23);
    s.AddChar(0xC1, 0x36);
    s.AddChar('x', 0xFF);
    s.AddChar('z', ' ');
    // Case mapping keeps the byte count here, so the expected text is the original with four bytes
    // changed: the first three and the last. The 'a' in 0x23 and the 'x' in 0xFF stay.
    Bytes expected = BytesOf(s);
    expected[0] = 'A';
    expected[1] = 'B';
    expected[2] = 0xC9;
    expected.back() = 'Z';
    s.MakeUpper();
    EXPECT_EQ(BytesOf(s), expected);
    s.MakeLower();
    EXPECT_EQ(s.CharAt(1), (YChar{'a', ' '}));
    EXPECT_EQ(s.CharAt(3), (YChar{0xE9, ' '}));
}

TEST(YCharsetTest, WordBreaks) {
    for (std::uint32_t v : {0x20u, 0x09u, 0x21u, 0x2Fu, 0x3Au, 0x3Fu, 0x5Bu, 0x5Eu, 0x7Bu, 0x82u,
                            0x84u, 0x8Bu, 0x99u, 0xA0u, 0xBFu, 0xD7u, 0xF7u})
        EXPECT_TRUE(YChar_IsWordBreak({v, ' '})) << std::hex << v;
    for (std::uint32_t v : {0x30u, 0x40u, 0x41u, 0x5Fu, 0x60u, 0x83u, 0x8Au, 0x8Cu, 0x9Au, 0xC0u})
        EXPECT_FALSE(YChar_IsWordBreak({v, ' '})) << std::hex << v;
    // These codes are escaped, so the comma and the blank are recognised only after unescaping.
    EXPECT_TRUE(YChar_IsWordBreak({YChar_Escape16(0x2C), 0x27}));
    EXPECT_TRUE(YChar_IsWordBreak({YChar_Escape32(0x20), 0x23}));
    EXPECT_FALSE(YChar_IsWordBreak({YChar_Escape16(0x0410), 0x27}));
}

TEST(YCharsetTest, OrderIsCharsetThenCode) {
    EXPECT_EQ(YChar_Compare({0x41, ' '}, {0x20, '!'}), -1);
    EXPECT_EQ(YChar_Compare({0x42, ' '}, {0x41, ' '}), 1);
    // Codes compare as unsigned; as a signed int, 0x80000000 would come before 1.
    EXPECT_EQ(YChar_Compare({0x80000000u, ' '}, {0x1, ' '}), 1);
    EXPECT_TRUE(YChar_LessEq({0x41, ' '}, {0x41, ' '}));
    EXPECT_FALSE(YChar_NotEqual({0x41, ' '}, {0x41, ' '}));
}

TEST(YCharsetTest, Names) {
    struct Case {
        int charset;
        const char* name;
    };
    YStr out;
    for (const Case c :
         {Case{0x20, "Latin (Basic)"}, Case{0x37, "Jananese (UC4)"}, Case{0x61, "Symbol (Ext2)"},
          Case{0xFD, "YVMark"}, Case{0xF0, "(F0)"}, Case{0x6D, "(6D)"}, Case{0x05, "(5)"}}) {
        YCharsetName(out, c.charset);
        EXPECT_EQ(TextOf(out), c.name);
    }
    YLangName(1041, out);
    EXPECT_EQ(TextOf(out), "Japanese");
    YLangName(20490, out);
    EXPECT_EQ(TextOf(out), "Spanish (Puerto Rico)");
    // 1047 has no name here and out still holds the previous one, so an unknown id must clear it.
    YLangName(1047, out);
    EXPECT_EQ(out.Length(), 0);
}

} // namespace
