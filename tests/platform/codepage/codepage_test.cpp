/*
 * Checks the conversions between byte code pages and UTF-16, mostly through two helpers that pass
 * a string with its exact length and return what came back. Two parameter tables feed them:
 * characters that must survive the trip both ways, and characters the page lacks. The plain tests
 * call the functions directly where length, buffer size or the default character is the subject.
 * An error code is read straight after the failing call, before another call can replace it.
 */
#include "platform/wincodepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One unit is enough for characters up to U+FFFF, so surrogate pairs are left to the UTF-8 test.
struct KnownChar {
    UINT codePage;
    std::string bytes;
    char16_t unit;
};

// Takes ints so that values above 0x7F can be listed without a narrowing error. The string carries
// its own length, so a zero byte stays in it.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Gives an empty string when the conversion returns 0, so GetLastError has to tell a failure from
// empty output. The explicit length means no terminator is counted, and a result is limited to the
// 16 units of the buffer.
std::u16string Decode(UINT cp, const std::string& bytes, DWORD flags = 0) {
    WCHAR out[16] = {};
    int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out, 16);
    return std::u16string(out, n > 0 ? static_cast<size_t>(n) : 0);
}

// Hands usedDefault straight through. The UTF-8 test calls the function itself, since that page
// refuses this argument.
std::string Encode(UINT cp, const std::u16string& text, BOOL* usedDefault) {
    char out[16] = {};
    int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out, 16, nullptr,
                                usedDefault);
    return std::string(out, n > 0 ? static_cast<size_t>(n) : 0);
}

class KnownCharTest : public ::testing::TestWithParam<KnownChar> {};

// Entries of the published code-page tables.
INSTANTIATE_TEST_SUITE_P(
    Tables, KnownCharTest,
    ::testing::Values(
        KnownChar{932, Bytes({0x82, 0xA0}), 0x3042}, KnownChar{932, Bytes({0xB1}), 0xFF71},
        KnownChar{932, Bytes({0xDF}), 0xFF9F}, KnownChar{932, Bytes({0xA1}), 0xFF61},
        KnownChar{932, Bytes({0x5C}), 0x005C}, KnownChar{932, Bytes({0x7E}), 0x007E},
        KnownChar{932, Bytes({0x81, 0x60}), 0xFF5E}, KnownChar{932, Bytes({0x81, 0x5F}), 0xFF3C},
        KnownChar{932, Bytes({0x81, 0x61}), 0x2225}, KnownChar{932, Bytes({0x81, 0xCA}), 0xFFE2},
        KnownChar{932, Bytes({0x87, 0x40}), 0x2460}, KnownChar{932, Bytes({0x87, 0x54}), 0x2160},
        KnownChar{932, Bytes({0x88, 0x9F}), 0x4E9C}, KnownChar{932, Bytes({0xFA, 0x40}), 0x2170},
        KnownChar{932, Bytes({0xFA, 0x5C}), 0x7E8A}, KnownChar{936, Bytes({0xB0, 0xA1}), 0x554A},
        KnownChar{936, Bytes({0x80}), 0x20AC}, KnownChar{936, Bytes({0x81, 0x40}), 0x4E02},
        KnownChar{949, Bytes({0xB0, 0xA1}), 0xAC00}, KnownChar{949, Bytes({0x81, 0x41}), 0xAC02},
        KnownChar{950, Bytes({0xA4, 0x40}), 0x4E00}, KnownChar{950, Bytes({0xA1, 0x40}), 0x3000},
        KnownChar{874, Bytes({0xA1}), 0x0E01}, KnownChar{874, Bytes({0x80}), 0x20AC},
        KnownChar{1250, Bytes({0x8A}), 0x0160}, KnownChar{1250, Bytes({0xB9}), 0x0105},
        KnownChar{1251, Bytes({0xC0}), 0x0410}, KnownChar{1251, Bytes({0x88}), 0x20AC},
        KnownChar{1252, Bytes({0x80}), 0x20AC}, KnownChar{1252, Bytes({0x9F}), 0x0178},
        KnownChar{1252, Bytes({0xE9}), 0x00E9}, KnownChar{1253, Bytes({0xC1}), 0x0391},
        KnownChar{1253, Bytes({0xA2}), 0x0386}, KnownChar{1254, Bytes({0xD0}), 0x011E},
        KnownChar{1254, Bytes({0xFD}), 0x0131}, KnownChar{1255, Bytes({0xE0}), 0x05D0},
        KnownChar{1255, Bytes({0xA4}), 0x20AA}, KnownChar{1256, Bytes({0xC7}), 0x0627},
        KnownChar{1256, Bytes({0x81}), 0x067E}, KnownChar{1257, Bytes({0xC0}), 0x0104},
        KnownChar{1257, Bytes({0xE0}), 0x0105}, KnownChar{1258, Bytes({0xC3}), 0x0102},
        KnownChar{1258, Bytes({0xD2}), 0x0309}, KnownChar{1258, Bytes({0xFE}), 0x20AB}));

TEST_P(KnownCharTest, DecodesAndEncodesOneCharacter) {
    const KnownChar& c = GetParam();
    EXPECT_EQ(Decode(c.codePage, c.bytes), std::u16string(1, c.unit));
    // Starts as TRUE so that the check below passes only if the call itself writes FALSE.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(Encode(c.codePage, std::u16string(1, c.unit), &usedDefault), c.bytes);
    EXPECT_FALSE(usedDefault);
}

struct Unmappable {
    UINT codePage;
    char16_t unit;
};

class DefaultCharTest : public ::testing::TestWithParam<Unmappable> {};

// For 932, U+301C is a near miss: the table above gives bytes 81 60 to U+FF5E, so no bytes lead
// back to U+301C. U+00A5 is alike, since 5C decodes to U+005C.
INSTANTIATE_TEST_SUITE_P(Characters, DefaultCharTest,
                         ::testing::Values(Unmappable{932, 0x00E9}, Unmappable{932, 0x301C},
                                           Unmappable{932, 0x00A5}, Unmappable{1252, 0x3042},
                                           Unmappable{1250, 0x0410}, Unmappable{1258, 0x1EA0},
                                           Unmappable{949, 0x0E01}, Unmappable{874, 0x00E9},
                                           Unmappable{950, 0xAC00}));

// A character without bytes that convert back to it gets the default character.
TEST_P(DefaultCharTest, ReportsTheDefaultCharacter) {
    BOOL usedDefault = FALSE;
    EXPECT_EQ(Encode(GetParam().codePage, std::u16string(1, GetParam().unit), &usedDefault), "?");
    EXPECT_TRUE(usedDefault);
}

// Characters with two codes in 932 decode from both and encode to the one
// the Windows table prefers: the IBM rows, and row 13 before them.
TEST(CodePageTest, DuplicateCodesOf932) {
    BOOL used = TRUE;
    // ED 40 and FA 5C both mean U+7E8A, and encoding settles on FA 5C.
    EXPECT_EQ(Decode(932, Bytes({0xED, 0x40})), u"\u7E8A");
    EXPECT_EQ(Encode(932, u"\u7E8A", &used), Bytes({0xFA, 0x5C}));
    EXPECT_EQ(Decode(932, Bytes({0xFA, 0x4A})), u"\u2160");
    EXPECT_EQ(Encode(932, u"\u2160", &used), Bytes({0x87, 0x54}));
    // 87 90 is itself in row 13, yet U+2252 goes back to 81 E0, so that code comes before row 13.
    EXPECT_EQ(Decode(932, Bytes({0x87, 0x90})), u"\u2252");
    EXPECT_EQ(Encode(932, u"\u2252", &used), Bytes({0x81, 0xE0}));
    EXPECT_FALSE(used);
}

TEST(CodePageTest, DefaultCharacterCanBeChosen) {
    const char16_t text[] = u"a\u3042b";
    char out[8] = {};
    BOOL used = FALSE;
    int n = WideCharToMultiByte(1252, 0, text, 3, out, 8, "#", &used);
    EXPECT_EQ(std::string(out, n), "a#b");
    EXPECT_TRUE(used);
}

TEST(CodePageTest, UndefinedBytes) {
    EXPECT_EQ(Decode(1252, Bytes({0x81})), u"?");
    // With the flag the call fails instead of substituting, and Decode turns its 0 into an empty
    // string.
    EXPECT_EQ(Decode(1252, Bytes({0x81}), MB_ERR_INVALID_CHARS), u"");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // An unassigned pair gives one replacement for both bytes, and in 932 that is U+30FB, not the
    // question mark of 1252.
    EXPECT_EQ(Decode(932, Bytes({0x85, 0x40})), u"\u30FB");
    EXPECT_EQ(Decode(932, Bytes({0x82})), u"\u30FB");        // lead byte without its trail
    EXPECT_EQ(Decode(932, Bytes({0x82, 0x20})), u"\u30FB "); // the trail is no trail byte
}

TEST(CodePageTest, MixedTextAndLengths) {
    // Five bytes, the last a zero: 'A', the pair 82 A0, the single byte B1 and NUL make four
    // UTF-16 units.
    std::string sjis = Bytes({'A', 0x82, 0xA0, 0xB1, 0});
    WCHAR out[8] = {};
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis.c_str(), -1, nullptr, 0), 4); // NUL counted
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis.c_str(), -1, out, 8), 4);
    EXPECT_EQ(std::u16string(out), u"A\u3042\uFF71");
    // Room for two units where four are needed gives 0, not a shortened count.
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis.c_str(), -1, out, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char bytes[8] = {};
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"A\u3042\uFF71", -1, bytes, 8, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(bytes), sjis.substr(0, 4));
    // A length of zero is an error, unlike -1, which asks for a search for the terminator.
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis.c_str(), 0, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePageTest, Utf8) {
    // Sequences of one, two, three and four bytes; the last becomes a surrogate pair, so the
    // UTF-16 text has 5 units.
    const std::string utf8 = "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80";
    EXPECT_EQ(Decode(CP_UTF8, utf8), u"a\u00E9\u3042\U0001F600");
    char out[16] = {};
    std::u16string wide = u"a\u00E9\u3042\U0001F600";
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out, 16,
                                nullptr, nullptr);
    EXPECT_EQ(std::string(out, n), utf8);
    // The literal is split because the b would otherwise be read as part of the hex escape. The
    // stray FF becomes one U+FFFD and the b is kept.
    EXPECT_EQ(Decode(CP_UTF8, "a\xFF"
                              "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Decode(CP_UTF8, "a\xC0\xAF", MB_ERR_INVALID_CHARS), u""); // overlong
    // For UTF-8 the usedDefault pointer must be null; the call fails even though 'a' needs no
    // default character.
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 16, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePageTest, LeadBytesAndInfo) {
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x81));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xFC));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x81));
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(949, &info));
    EXPECT_EQ(info.MaxCharSize, 2u);
    // LeadByte holds ranges as first and last byte in turn, so these two entries say 81 to FE.
    EXPECT_EQ(info.LeadByte[0], 0x81);
    EXPECT_EQ(info.LeadByte[1], 0xFE);
    EXPECT_TRUE(IsValidCodePage(1258));
    // CP_ACP is a request for the active page, not the number of a page.
    EXPECT_FALSE(IsValidCodePage(CP_ACP));
}

} // namespace
