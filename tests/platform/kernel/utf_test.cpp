// The one UTF-8 and UTF-16 converter of the platform: well-formed text both
// ways, every kind of ill-formed input replaced, and the areas that use it.
#include "platform/kernel/utf.h"
#include "platform/wincodepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using yplat::kReplacementChar;

// One text in three forms; the UTF-8 one also labels a failure.
struct WellFormed {
    const char* utf8;
    std::u16string utf16;
    std::u32string utf32;
};

// The entries sit on the edges where the encoded length changes: U+007F and U+0080, U+07FF and
// U+0800, U+10000. U+D7FF and U+E000 enclose the surrogates, and U+10FFFF is the last code point.
// U+FFFD is here too, because written out in the input it is ordinary text and no sign of an
// error.
const WellFormed kWellFormed[] = {
    {"", u"", U""},
    {"a", u"a", U"a"},
    {"\x7F", u"\x7F", U"\x7F"},
    {"\xC2\x80", u"\u0080", U"\u0080"},
    {"\xC3\xA9", u"\u00E9", U"\u00E9"},
    {"\xDF\xBF", u"\u07FF", U"\u07FF"},
    {"\xE0\xA0\x80", u"\u0800", U"\u0800"},
    {"\xE2\x82\xAC", u"\u20AC", U"\u20AC"},
    {"\xED\x9F\xBF", u"\uD7FF", U"\uD7FF"},
    {"\xEE\x80\x80", u"\uE000", U"\uE000"},
    {"\xEF\xBF\xBD", u"\uFFFD", U"\uFFFD"},
    {"\xF0\x90\x80\x80", u"\U00010000", U"\U00010000"},
    {"\xF0\x9F\x98\x80", u"\U0001F600", U"\U0001F600"},
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", U"\U0010FFFF"},
    {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", u"a\u00E9\u20AC\U0001F600z",
     U"a\u00E9\u20AC\U0001F600z"},
};

TEST(Utf, WellFormedTextGoesBothWaysUnchanged) {
    for (const WellFormed& c : kWellFormed) {
        EXPECT_EQ(yplat::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(yplat::Utf8ToUtf32(c.utf8), c.utf32) << c.utf8;
        EXPECT_EQ(yplat::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_TRUE(yplat::IsUtf8(c.utf8)) << c.utf8;
        EXPECT_TRUE(yplat::IsUtf16(c.utf16)) << c.utf8;
    }
}

// The expected text also fixes the count of replacements: the cut off sequence E2 82 gives two,
// not one for the whole.
struct IllFormedUtf8 {
    std::string bytes;
    std::u16string utf16; // each bad byte one U+FFFD
};

const IllFormedUtf8 kIllFormedUtf8[] = {
    {"\x80", u"\uFFFD"},                                         // a lone continuation byte
    {"x\x80y", u"x\uFFFDy"},                                     //
    {"\xC3", u"\uFFFD"},                                         // cut off at the end
    {"\xE2\x82", u"\uFFFD\uFFFD"},                               //
    {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},                     //
    {"\xC3z", u"\uFFFDz"},                                       // a lead without its continuation
    {"\xC0\xAF", u"\uFFFD\uFFFD"},                               // overlong forms
    {"\xC1\xBF", u"\uFFFD\uFFFD"},                               //
    {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},                     //
    {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},           //
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                     // an encoded surrogate
    {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},                     //
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},           // past U+10FFFF
    {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},           // leads that start nothing
    {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, //
    {"\xFF", u"\uFFFD"},                                         //
    {"\xE2\x82\xAC\x80\xE2\x82\xAC", u"\u20AC\uFFFD\u20AC"},     // good text resumes
};

TEST(Utf, EachByteOfAnIllFormedUtf8SequenceBecomesOneReplacement) {
    for (const IllFormedUtf8& c : kIllFormedUtf8) {
        EXPECT_EQ(yplat::Utf8ToUtf16(c.bytes), c.utf16) << c.bytes;
        // Widening unit by unit is enough, as none of the expected texts holds a surrogate pair.
        std::u32string wide;
        for (char16_t unit : c.utf16)
            wide += unit;
        EXPECT_EQ(yplat::Utf8ToUtf32(c.bytes), wide) << c.bytes;
        EXPECT_FALSE(yplat::IsUtf8(c.bytes)) << c.bytes;
        char32_t code = 0;
        // The decoder returns 0 when the input starts with an ill-formed sequence. For "x\x80y"
        // the first character is good, so the result is not 0 although the text as a whole is
        // refused.
        EXPECT_EQ(yplat::DecodeUtf8Char(c.bytes, &code) == 0, c.utf16[0] == kReplacementChar);
    }
}

TEST(Utf, LoneSurrogatesBecomeReplacementsInUtf8) {
    // EF BF BD is U+FFFD in UTF-8. In the last case the first high surrogate is followed by
    // another high one, so it is replaced alone and the second still forms U+1F600 with DE00.
    const struct {
        std::u16string units;
        const char* utf8;
    } cases[] = {
        {u"\xD800", "\xEF\xBF\xBD"},
        {u"\xDFFF", "\xEF\xBF\xBD"},
        {u"a\xD83Dz", "a\xEF\xBF\xBDz"},               // a high one without its low one
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // a pair in the wrong order
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yplat::Utf16ToUtf8(c.units), c.utf8);
        // The converter repairs such text, but the check for well-formed UTF-16 has to refuse it.
        EXPECT_FALSE(yplat::IsUtf16(c.units));
    }
}

TEST(Utf, OneCodePointAtATime) {
    char32_t code = 0;
    // The result is the number of units used up, and 0 for empty input, so a loop must not advance
    // by it without a check.
    EXPECT_EQ(yplat::DecodeUtf8Char("", &code), 0u);
    // The three bytes of U+20AC are consumed and the exclamation mark is left for the next call.
    EXPECT_EQ(yplat::DecodeUtf8Char("\xE2\x82\xAC!", &code), 3u);
    EXPECT_EQ(code, U'\u20AC');
    EXPECT_EQ(yplat::DecodeUtf16Char(u"", &code), 0u);
    EXPECT_EQ(yplat::DecodeUtf16Char(u"\U0001F600", &code), 2u);
    EXPECT_EQ(code, U'\U0001F600');
    // Unlike the UTF-8 decoder, which returns 0 for bad input, this one consumes the lone unit and
    // hands it out unchanged, so the caller has to deal with surrogates.
    EXPECT_EQ(yplat::DecodeUtf16Char(u"\xD83D", &code), 1u);
    EXPECT_EQ(code, 0xD83Du) << "a lone surrogate stands for itself";

    // Values that are no code point are written as the replacement.
    for (char32_t bad :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string utf8;
        std::u16string utf16;
        yplat::AppendUtf8(utf8, bad);
        yplat::AppendUtf16(utf16, bad);
        EXPECT_EQ(utf8, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(bad);
        EXPECT_EQ(utf16, u"\uFFFD") << std::hex << static_cast<unsigned>(bad);
    }
}

TEST(Utf, EveryCodePointGoesThroughBothForms) {
    // Each value up to U+3000 is tried, then each 97th. The distance from there to U+10FFFF is
    // 1101823, or 97 times 11359, so the walk ends exactly on the last code point; another step or
    // threshold could miss it.
    for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x3000 ? 1 : 97) {
        // Surrogates are no code points: appending one writes U+FFFD, so it could not come back
        // unchanged.
        if (yplat::IsSurrogate(c)) continue;
        std::u16string utf16;
        yplat::AppendUtf16(utf16, c);
        const std::string utf8 = yplat::Utf16ToUtf8(utf16);
        // A fatal check, so that a broken converter stops at the first code point instead of
        // reporting thousands.
        ASSERT_EQ(yplat::Utf8ToUtf32(utf8), std::u32string(1, c))
            << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(yplat::Utf8ToUtf16(utf8), utf16) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Utf, TheCodePageServiceUsesTheSameForms) {
    // CP_UTF8 replaces where the converter replaces, and refuses when asked to.
    const std::string bad = "x\xED\xA0\x80y";
    WCHAR wide[16] = {};
    // The length is passed explicitly, so no terminator is converted or counted. The three bytes
    // of the encoded surrogate become three replacements, which makes n 5 with x and y.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, bad.data(), static_cast<int>(bad.size()), wide, 16);
    EXPECT_EQ(std::u16string(wide, static_cast<size_t>(n)), yplat::Utf8ToUtf16(bad));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad.data(),
                                  static_cast<int>(bad.size()), wide, 16),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    const std::u16string lone = u"a\xDC00";
    char bytes[16] = {};
    // The letter takes one byte and the replacement of the lone low surrogate three, so m is 4.
    const int m = WideCharToMultiByte(CP_UTF8, 0, lone.data(), static_cast<int>(lone.size()), bytes,
                                      16, nullptr, nullptr);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(m)), yplat::Utf16ToUtf8(lone));
    // With this flag the same text is refused, and 0 says that nothing was converted.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(),
                                  static_cast<int>(lone.size()), bytes, 16, nullptr, nullptr),
              0);
}

} // namespace
