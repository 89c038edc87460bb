/*
 * Checks the mapping between GDI charsets and code pages in both directions, and the decoding of a
 * charset's bytes to UTF-16. The decoding cases are rows of one table that a single parameterised
 * body runs through, so a new case needs just a new row.
 */
#include "platform/gdi/font/fontcharset.h"
#include "platform/wingdi_font.h"
#include "platform/winlocale.h"

#include <gtest/gtest.h>

using namespace yplat;

TEST(FontCharset, CharsetsChooseTheirCodePages) {
    EXPECT_EQ(CodePageOfCharset(ANSI_CHARSET), 1252u);
    EXPECT_EQ(CodePageOfCharset(SHIFTJIS_CHARSET), 932u);
    EXPECT_EQ(CodePageOfCharset(GB2312_CHARSET), 936u);
    EXPECT_EQ(CodePageOfCharset(HANGUL_CHARSET), 949u);
    EXPECT_EQ(CodePageOfCharset(CHINESEBIG5_CHARSET), 950u);
    // This charset has no page of its own and follows the system's, so the expected value is asked
    // for and not written down.
    EXPECT_EQ(CodePageOfCharset(DEFAULT_CHARSET), GetACP());
    EXPECT_EQ(CharsetOfCodePage(932), SHIFTJIS_CHARSET);
    EXPECT_EQ(CharsetOfCodePage(1252), ANSI_CHARSET);
}

struct DecodeCase {
    BYTE charset;
    std::string bytes;
    std::u16string text;
};

class CharsetDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CharsetDecoding, DecodesBytes) {
    EXPECT_EQ(DecodeCharsetBytes(GetParam().charset, GetParam().bytes), GetParam().text);
}

// The symbol bytes are split into two literals because a hex escape swallows the hex digits after
// it: \xF2a would be one escape. They decode to 0xF000 plus the byte, so 0xE5 gives U+F0E5.
INSTANTIATE_TEST_SUITE_P(
    CodePages, CharsetDecoding,
    ::testing::Values(DecodeCase{ANSI_CHARSET, "Caf\xE9 \x80", u"Caf\u00E9 \u20AC"},
                      DecodeCase{ANSI_CHARSET, "\x81", u"\u0081"}, // unassigned in 1252
                      DecodeCase{SHIFTJIS_CHARSET, "\x82\xA0\x8A\xBF", u"\u3042\u6F22"},
                      DecodeCase{SHIFTJIS_CHARSET, "\x81\x60", u"\uFF5E"},   // CP932, not SHIFT_JIS
                      DecodeCase{SHIFTJIS_CHARSET, "\x5C\xB1", u"\\\uFF71"}, // half-width katakana
                      DecodeCase{SHIFTJIS_CHARSET, "a\x82", u"a?"},          // lone lead byte
                      DecodeCase{GB2312_CHARSET, "\xC4\xE3\xBA\xC3", u"\u4F60\u597D"},
                      DecodeCase{HANGUL_CHARSET, "\xB0\xA1", u"\uAC00"},
                      DecodeCase{CHINESEBIG5_CHARSET, "\xA4\x40", u"\u4E00"},
                      DecodeCase{SYMBOL_CHARSET,
                                 "\xE5\xD5\xF2"
                                 "a",
                                 u"\uF0E5\uF0D5\uF0F2\uF061"},
                      DecodeCase{RUSSIAN_CHARSET, "\xC0", u"\u0410"},
                      DecodeCase{ANSI_CHARSET, "", u""}));
