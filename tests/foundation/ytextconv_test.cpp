// Unicode classification and UTF-16 in and out of the string byte form.
#include "foundation/ystrpos.h"
#include "foundation/ytextconv.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using std::u16string;

YChar C(std::uint32_t code, int charset) {
    return YChar{code, static_cast<YCharset>(charset)};
}

YChar E16(std::uint32_t a, int charset) {
    return C(YChar_Escape16(a), charset);
}

YChar E32(std::uint32_t a, int charset) {
    return C(YChar_Escape32(a), charset);
}

u16string WideOf(const YStr& s) {
    // A character gives at most two units, a surrogate pair or CR LF, and one more is for the NUL.
    // The string is then cut to the units really written.
    u16string out(static_cast<std::size_t>(s.Count()) * 2 + 1, u'\0');
    out.resize(static_cast<std::size_t>(YStr_ToWide(s, out.data(), static_cast<int>(out.size()))));
    return out;
}

// The byte-form rules: markers chain their charsets, no ESC inside a
// character, no byte below 0x20 in an escaped charset, the end in ' '.
::testing::AssertionResult IsSoundForm(const YStr& s) {
    const std::uint8_t* d = s.Data();
    int charset = kCharsetBasic;
    for (int pos = 0; pos < s.Length();) {
        if (d[pos] == ESC) {
            // The length test comes first so that the third marker byte is not read past the end.
            // That byte must name the charset in force, which chains each marker to the one
            // before.
            if (pos + 3 > s.Length() || d[pos + 2] != charset)
                return ::testing::AssertionFailure() << "bad marker at " << pos;
            charset = d[pos + 1];
            pos += 3;
            continue;
        }
        const int width = YCharset_Width(charset);
        if (pos + width > s.Length()) return ::testing::AssertionFailure() << "cut at " << pos;
        // Native charsets may hold bytes below 0x20, such as a plain line feed, but ESC is refused
        // in all of them because it would read as a marker.
        for (int i = pos; i < pos + width; ++i)
            if (d[i] == ESC || (YCharset_Kind(charset) != kKindNative && d[i] < 0x20))
                return ::testing::AssertionFailure()
                       << "byte " << int(d[i]) << " in charset " << charset << " at " << i;
        pos += width;
    }
    if (charset != kCharsetBasic) return ::testing::AssertionFailure() << "not closed";
    return ::testing::AssertionSuccess();
}

struct ClassCase {
    const char* name;
    std::uint32_t code;
    // The charset to favour; the result falls back to another when this one does not suit the
    // code.
    int preferred;
    YChar expected;
};

// The preference decides between charsets that share a code: U+4E00 becomes 0xD2BB under '=',
// 0xA440 under ';' and 0x88EA under '5', and an escape in 0x40 when no page is preferred. U+9FA5
// has no Shift-JIS code and goes to '7' instead. The combining U+0301 takes the width of the
// preferred charset, or 0xFA when that one is native. A code above 0x10FFFF is replaced by U+FFFD.
const ClassCase kClassCases[] = {
    {"LineFeed", 0x0A, ' ', C('*', 0xFC)},
    {"Tab", 0x09, ' ', C(0x29, 0xFC)},
    {"LatinOneAnyPreference", 0xE9, 0x21, C(0xE9, ' ')},
    {"LatinExtA", 0x0101, ' ', E16(0x0101, 0x21)},
    {"LatinExtAVietnamese", 0x0101, 0x22, E16(0x0101, 0x22)},
    {"LatinExtBOutsideWGL4", 0x0180, ' ', E32(0x0180, 0x23)},
    {"IPA", 0x0250, ' ', E16(0x0250, ')')},
    {"GreekInWGL4", 0x0391, ' ', E16(0x0391, '$')},
    {"GreekOutsideWGL4", 0x03E2, ' ', E16(0x03E2, '&')},
    {"GreekPolytonicPreference", 0x1F00, '%', E16(0x1F00, '%')},
    {"Cyrillic", 0x0416, ' ', E16(0x0416, 0x27)},
    {"CyrillicExtPreference", 0x0416, '(', E16(0x0416, '(')},
    {"Hebrew", 0x05D0, ' ', E16(0x05D0, '.')},
    {"HebrewExtPreference", 0x05D0, '/', E32(0x05D0, '/')},
    {"Arabic", 0x0627, ' ', E16(0x0627, '0')},
    {"ArabicUrduExt", 0x0627, '3', E32(0x0627, '3')},
    {"ArabicForms", 0xFB50, ' ', E32(0xFB50, '1')},
    {"GeorgianMkhedruli", 0x10D0, ' ', E16(0x10D0, ',')},
    {"GeorgianRest", 0x10F5, ' ', E16(0x10F5, '-')},
    {"HiraganaShiftJIS", 0x3042, '5', C(0x82A0, '5')},
    {"HalfWidthKatakana", 0xFF71, ' ', C(0xB1, '6')},
    {"HiraganaVu", 0x3094, '5', E16(0x3094, 'p')},
    {"HangulSyllable", 0xAC00, ' ', C(0xB0A1, '9')},
    {"HangulJamo", 0x1100, ' ', E16(0x1100, 'q')},
    {"IdeographGBK", 0x4E00, '=', C(0xD2BB, '=')},
    {"IdeographBig5", 0x4E00, ';', C(0xA440, ';')},
    {"IdeographUHC", 0x4E00, '9', C(0xECE9, '9')},
    {"IdeographShiftJIS", 0x4E00, '5', C(0x88EA, '5')},
    {"IdeographNoPreference", 0x4E00, 0xFA, E32(0x4E00, 0x40)},
    {"IdeographNotInPage", 0x9FA5, '5', E32(0x9FA5, '7')},
    {"Punctuation", 0x2022, ' ', E16(0x2022, '_')},
    {"Devanagari", 0x0915, ' ', E16(0x0915, 0x44)},
    {"Lao", 0x0E81, ' ', E16(0x0E81, 0x4E)},
    {"Hexagram", 0x4DC0, ' ', E32(0x4DC0, '?')},
    {"CombiningInPreferred", 0x0301, '$', E16(0x0301, '$')},
    {"CombiningInWidePreferred", 0x0301, 0x23, E32(0x0301, 0x23)},
    {"CombiningNativePreferred", 0x0301, '5', E16(0x0301, 0xFA)},
    {"UnplacedLow", 0x0E01, 0x34, E16(0x0E01, 0xFA)},
    {"UnplacedHigh", 0xE000, ' ', E32(0xE000, 0xF7)},
    {"Supplementary", 0x1F600, ' ', C(YChar_EscapeWide32(0x1F600), 0xF8)},
    {"BeyondUnicode", 0x110000, 0xFA, E32(0xFFFD, 0x40)},
};

void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}

class FromUnicodeTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(FromUnicodeTest, Classifies) {
    const ClassCase& c = GetParam();
    const YChar got = YChar_FromUnicode(c.code, c.preferred);
    EXPECT_EQ(got.charset, c.expected.charset);
    EXPECT_EQ(got.code, c.expected.code);
}

INSTANTIATE_TEST_SUITE_P(Cases, FromUnicodeTest, ::testing::ValuesIn(kClassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every charset family round-trips every unit of the basic plane.
class WideRoundTripTest : public ::testing::TestWithParam<int> {};

TEST_P(WideRoundTripTest, EveryBasicPlaneUnitComesBack) {
    u16string text;
    // Zero is left out because it would end the text. Surrogates are left out because 0xDBFF
    // followed by 0xDC00 would be read as one pair.
    for (std::uint32_t u = 1; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF) text.push_back(static_cast<char16_t>(u));
    YStr s;
    // The count equals the units only because CR and LF are not next to each other in this
    // ascending text; side by side they would become one character.
    EXPECT_EQ(s.SetWide(text.c_str(), GetParam()), static_cast<int>(text.size()));
    EXPECT_TRUE(IsSoundForm(s));
    const u16string back = WideOf(s);
    // Stops here on a size mismatch, since the loop indexes back by the length of text.
    ASSERT_EQ(back.size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        ASSERT_EQ(back[i], text[i]) << "unit " << std::hex << int(text[i]);
}

INSTANTIATE_TEST_SUITE_P(Preferences, WideRoundTripTest,
                         ::testing::Values(' ', 0x21, 0x22, 0x23, '$', '%', '&', '(', '-', '/', '2',
                                           '3', '5', '9', ';', '=', 0x62, 0xF8, 0xFA));

TEST(YStrWideTest, SupplementaryCharactersKeepTheirCodePoint) {
    const u16string text = u"a\U00010000\U0001F600\U0010FFFFb";
    YStr s;
    // Eight units make five characters, as each of the three surrogate pairs counts once.
    EXPECT_EQ(s.SetWide(text.c_str(), ' '), 5);
    EXPECT_EQ(s.CharAt(3).charset, kCharsetUnicode32);
    EXPECT_TRUE(IsSoundForm(s));
    EXPECT_EQ(WideOf(s), text);
}

TEST(YStrWideTest, LoneSurrogatesComeBackAsThemselves) {
    // The low surrogate comes first and the high one is followed by the terminator, so neither
    // forms a pair and each counts as a character.
    const char16_t text[] = {0xDC00, 'x', 0xD800, 0};
    YStr s;
    EXPECT_EQ(s.SetWide(text, ' '), 3);
    EXPECT_EQ(WideOf(s), u16string(text));
}

TEST(YStrWideTest, LineEndsBecomeControlCodes) {
    YStr s;
    // Seven units give six characters, because CR LF is stored as the single control code 0x40
    // while a lone CR or LF has a code of its own.
    EXPECT_EQ(s.SetWide(u"a\r\nb\rc\n", ' '), 6);
    EXPECT_EQ(s.CharAt(2), C(0x40, 0xFC));
    EXPECT_EQ(s.CharAt(4), C('-', 0xFC));
    EXPECT_EQ(s.CharAt(6), C('*', 0xFC));
    EXPECT_EQ(WideOf(s), u"a\r\nb\rc\n");
}

TEST(YStrWideTest, NullTextAssignsEmpty) {
    YStr s;
    s.SetText("old", false);
    // Null still replaces the old text, so the string ends up empty and does not keep "old".
    EXPECT_EQ(s.SetWide(nullptr, ' '), 0);
    EXPECT_EQ(s.Length(), 0);
}

TEST(YStrWideTest, FullBufferStopsWithoutGaps) {
    YStrFixed10 s;
    // The c would need a single byte but is left out too, so what is stored is always an unbroken
    // beginning of the source.
    EXPECT_EQ(s.SetWide(u"ab\u4E00c", 0xFA), 2); // the kanji and its markers need 10 bytes
    EXPECT_EQ(TextOf(s), "ab");
}

TEST(YStrWideTest, AcpFormUsesTheAnsiCharset) {
    YStr a, b;
    a.SetWideACP(u"\u0391\u4E00");
    // The ANSI charset depends on the machine, so the two forms are compared with each other and
    // not with fixed bytes.
    b.SetWide(u"\u0391\u4E00", YCharset_FromACP());
    EXPECT_EQ(BytesOf(a), BytesOf(b));
}

TEST(YStrWideTest, BufferFormStopsAtTheFirstNul) {
    YMem buffer;
    const char16_t units[] = {'a', 0x3042, 0, 'z'};
    // The length is in bytes, so all four units go in, the zero and the z behind it included.
    buffer.Append(sizeof units, units);
    YStr s;
    EXPECT_EQ(s.SetWideBuf(buffer, '5'), 2);
    EXPECT_EQ(WideOf(s), u"a\u3042");
}

TEST(YStrWideTest, OutputWritesWholeCharactersWithinCapacity) {
    YStr s;
    s.SetWide(u"ab\r\n\U0001F600", ' ');
    char16_t out[8];
    // The filler shows which units a call has written and which it left alone.
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(YStr_ToWide(s, out, 3), 2); // CR LF does not fit after ab
    EXPECT_EQ(u16string(out, 3), u16string(u"ab\0", 3));
    // Four units are written and one place is free. The pair needs two, so it is left out whole
    // instead of being split.
    EXPECT_EQ(YStr_ToWide(s, out, 5), 4); // nor does the pair after CR LF
    EXPECT_EQ(YStr_ToWide(s, out, 6), 6);
    EXPECT_EQ(out[6], u'#'); // no NUL without room
    EXPECT_EQ(YStr_ToWide(s, out, 0), 0);
}

TEST(YStrWideTest, CharsetsWithoutTextVanish) {
    YStr s;
    s.AddChar('a', ' ');
    s.AddChar(0x2021, kCharsetMark);
    s.AddChar('b', kCharsetHidden);
    s.AddChar(0x41, 0xF1);
    s.AddChar('c', ' ');
    // The mark, the hidden character and the one in 0xF1 give no units at all, not even a
    // placeholder.
    EXPECT_EQ(WideOf(s), u"ac");
}

TEST(YStrWideTest, BufferCopyKeepsLengthInBytes) {
    YStr s;
    s.SetWide(u"x\r\n\U0001F600", ' ');
    YMem out;
    EXPECT_EQ(out.SetWide(s), 5);
    // Five units of two bytes each; the terminator is not part of the length.
    EXPECT_EQ(out.Length(), 10);
    EXPECT_EQ(u16string(out.WideCStr()), u"x\r\n\U0001F600");
    YStr self;
    self.SetText("ab", false);
    // The cast picks the buffer's SetWide, not the string's. Source and target are the same object
    // here, so the text has to be read before its bytes are overwritten.
    EXPECT_EQ(static_cast<YMem&>(self).SetWide(self), 2);
    EXPECT_EQ(u16string(self.WideCStr()), u"ab");
}

struct ControlCase {
    std::uint32_t unit;
    int charset;
    YChar expected;
};

TEST(YCharTest, TypedUnitsStayReadable) {
    const ControlCase cases[] = {
        {'\n', ' ', C('*', 0xFC)},         {'A', '$', E16('A', '$')},
        {0x3042, '5', C(0x82A0, '5')},     // not an escape in a native charset
        {0x4E00, 0x21, E32(0x4E00, 0x40)}, // not cut to 14 bits
        {0x0416, 0x23, E16(0x0416, 0x27)}, // not a 16-bit form in a 4-byte charset
    };
    for (const ControlCase& c : cases) {
        // The given charset is kept only where it can hold the unit: 'A' stays in '$' as an
        // escape, while 0x4E00 typed under 0x21 moves to 0x40.
        const YChar got = YChar_FromWideControl(c.unit, c.charset);
        EXPECT_EQ(got, c.expected) << std::hex << c.unit;
    }
}

TEST(YUnicodeTest, GlyphListLookup) {
    for (std::uint32_t in : {0x0192u, 0x02C9u, 0x044Fu, 0x20ACu, 0x2666u, 0x266Bu})
        EXPECT_TRUE(YUnicode_InSortedTable(in)) << std::hex << in;
    // 0x0193 and 0x2667 directly follow listed values, so a lookup that settled for the nearest
    // entry would fail here.
    for (std::uint32_t out : {0x0041u, 0x0193u, 0x03A2u, 0x2667u, 0xFB01u})
        EXPECT_FALSE(YUnicode_InSortedTable(out)) << std::hex << out;
}

TEST(YCharTest, WideFormReadsOlderSixteenBitValues) {
    // The value is written with the narrower escape and read with the wide reader, which has to
    // understand both forms.
    EXPECT_EQ(YChar_UnescapeWide32(YChar_Escape32(0xF600)), 0xF600u);
    EXPECT_EQ(YChar_UnescapeWide32(YChar_EscapeWide32(0x10FFFF)), 0x10FFFFu);
}

} // namespace
