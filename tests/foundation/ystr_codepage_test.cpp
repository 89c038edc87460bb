// Code-page text in and out, the external run form and the plain-byte export.
#include "foundation/ytextconv.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using std::u16string;

u16string ToWide(const YStr& s) {
    // Room for two UTF-16 units per character and a terminator. The string is then cut to the
    // number of units that the conversion returns.
    u16string out(static_cast<std::size_t>(s.Count()) * 2 + 1, u'\0');
    out.resize(static_cast<std::size_t>(YStr_ToWide(s, out.data(), static_cast<int>(out.size()))));
    return out;
}

// The charset of every character, as one byte each.
std::string CharsetsOf(const YStr& s) {
    // CharAt counts from 1, so the loop runs up to and including Count().
    std::string out;
    for (int i = 1; i <= s.Count(); ++i)
        out.push_back(static_cast<char>(s.CharAt(i).charset));
    return out;
}

// charsets has one byte per expected character, so its length is also the expected character
// count.
struct TextCase {
    const char* name;
    int kind;
    Bytes bytes;
    u16string wide;
    std::string charsets;
};

// A lead byte without a valid second byte becomes U+FFFD and must not swallow what follows: 0x88
// before a line feed gives two characters. Under kCodePageAnsi, tab, CR, LF and ESC move to
// charset 0xFC, whereas the line feed in the Shift JIS row stays in ' '.
const TextCase kCodePageCases[] = {
    {"ShiftJIS", kCodePage932, {'A', 0x88, 0xEA, 0x82, 0xA0, 0xB1}, u"A\u4E00\u3042\uFF71", " 556"},
    {"ShiftJISLeadBeforeLineFeed", kCodePage932, {0x88, '\n'}, u"\uFFFD\n", "6 "},
    {"GBK", kCodePage936, {0xD2, 0xBB, 0xD6, 0xD0, 'x'}, u"\u4E00\u4E2Dx", "== "},
    {"GBKSingleByteEuro", kCodePage936, {0x80}, u"\u20AC", "_"},
    {"UHC", kCodePage949, {0xB0, 0xA1, 0xC7, 0xD1, 0x81, 0x41}, u"\uAC00\uD55C\uAC02", "999"},
    {"UHCLoneByteAtEnd", kCodePage949, {'a', 0xB0}, u"a\uFFFD", " :"},
    {"Big5", kCodePage950, {0xA4, 0x40, 0xA4, 0xA4, '\t'}, u"\u4E00\u4E2D\t", ";;\xFC"},
    {"AnsiControls",
     kCodePageAnsi,
     {'a', '\t', '\r', '\n', 0x1B},
     u"a\t\r\n\x1B",
     " \xFC\xFC\xFC\xFC"},
    {"AnsiHighBytesAreLatinOne", kCodePageAnsi, {0xE9, 0xFF}, u"\u00E9\u00FF", "  "},
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CodePageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CodePageTextTest, ReadsIntoRunsAndBackToUTF16) {
    const TextCase& c = GetParam();
    YStr s;
    const int n = static_cast<int>(c.bytes.size());
    // n is passed as the character count too, though double-byte text has fewer. The count must
    // come from reading the text: the six bytes of the ShiftJIS case make four characters.
    s.AssignRef({c.kind, 0, c.bytes.data(), n, n});
    EXPECT_EQ(CharsetsOf(s), c.charsets);
    EXPECT_EQ(ToWide(s), c.wide);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageTextTest, ::testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YStrCodePageTest, FullFixedBufferReportsWhatWasConsumed) {
    // A run is written whole or not at all. The three kanji need 6 bytes and 6 for their markers,
    // but only 8 of 10 are left. The result 2 tells the caller where to resume, and the later 'c'
    // must not slip in ahead of the kanji.
    YStrFixed10 s;
    const std::uint8_t text[] = {'a', 'b', 0x88, 0xEA, 0x82, 0xA0, 0x82, 0xA2, 'c'};
    // ab fits, the marker and the three kanji bytes do not.
    EXPECT_EQ(s.AppendCodePage(text, 9, kCodePage932), 2);
    EXPECT_EQ(TextOf(s), "ab");
}

struct RecodeCase {
    const char* name;
    Bytes source;
    u16string wide;
    std::string charsets;
};

// A run of one byte under an external code, closed back to ' '.
Bytes ExternalRun(std::uint8_t code, Bytes body) {
    // In a marker the byte after ESC is the charset entered and the last byte the one left, so the
    // closing marker has them swapped.
    Bytes out = {ESC, code, ' '};
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), {ESC, ' ', code});
    return out;
}

// External codes are not the internal charsets: 0x22 becomes '5' and 0x21 becomes '6'. A value can
// also change charset by its content, as 0x0041 from a Unicode run ends up as a basic 'A'. Hidden
// runs and a character cut off at the end yield nothing, while an unknown code is read as basic
// text.
const RecodeCase kRecodeCases[] = {
    {"CentralEurope1250", ExternalRun(0x25, {0x8A, 'a'}), u"\u0160a", "! "},
    {"Cyrillic1251", ExternalRun(0x26, {0xC0}), u"\u0410", "'"},
    {"Greek1253", ExternalRun(0x27, {0xC1}), u"\u0391", "$"},
    {"Turkish1254", ExternalRun(0x28, {0xD0}), u"\u011E", "!"},
    {"Hebrew1255", ExternalRun(0x29, {0xE0}), u"\u05D0", "."},
    {"Arabic1256", ExternalRun(0x2A, {0xC7}), u"\u0627", "0"},
    {"Baltic1257", ExternalRun(0x2B, {0xC0}), u"\u0104", "!"},
    {"Vietnamese1258", ExternalRun(0x2C, {0xC3}), u"\u0102", "\""},
    {"Thai874", ExternalRun(0x33, {0xA1}), u"\u0E01", "\xFA"},
    {"ShiftJISRun", ExternalRun(0x22, {0x88, 0xEA}), u"\u4E00", "5"},
    {"HalfWidthRun", ExternalRun(0x21, {0xB1}), u"\uFF71", "6"},
    {"UnicodeRun", ExternalRun(0xFA, {0x82, 0x41}), u"\u0241", "\xFA"},
    {"HiddenRunIsNotText", ExternalRun(0xFF, {'b', '+'}), u"", ""},
    {"UnknownCodeIsBasic", ExternalRun(0x77, {'x', 'y'}), u"xy", "  "},
    {"UnescapedValueIsClassifiedAgain", ExternalRun(0xFA, {0x00, 0x41}), u"A", " "},
    {"MarkerByteInValueIsReplaced", ExternalRun(0x22, {0x82, 0x1B}), u"\uFFFD", "7"},
    {"CutOffCharacterIsDropped", {ESC, 0x22, ' ', 0x88}, u"", ""},
};

void PrintTo(const RecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class RecodeTest : public ::testing::TestWithParam<RecodeCase> {};

TEST_P(RecodeTest, ReadsExternalRuns) {
    const RecodeCase& c = GetParam();
    YStr source, target;
    // The bytes go in with their markers as they stand. The old text in the target must vanish
    // even where the result is empty, and the return value is the number of characters written.
    source.Append(static_cast<int>(c.source.size()), c.source.data());
    target.SetText("old", false);
    EXPECT_EQ(YStr::Recode(source, target), static_cast<int>(c.charsets.size()));
    EXPECT_EQ(CharsetsOf(target), c.charsets);
    EXPECT_EQ(ToWide(target), c.wide);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecodeTest, ::testing::ValuesIn(kRecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YStrRecodeTest, SourceMayBeTheTarget) {
    YStr s;
    // The result replaces the very bytes it is read from, so both letters must be read before they
    // are overwritten.
    const Bytes bytes = ExternalRun(0x26, {0xC0, 0xC1});
    s.Append(static_cast<int>(bytes.size()), bytes.data());
    EXPECT_EQ(YStr::Recode(s, s), 2);
    EXPECT_EQ(ToWide(s), u"\u0410\u0411");
}

TEST(YStrExportTest, DropsMarkersAndWritesControlBytes) {
    YStr s;
    s.AddChar('a', ' ');
    s.AddChar(0x88EA, kCharsetSJIS);
    // Control code 0x40 exports as CR LF, 0x41 adds nothing, and ')' is tab plus 0x20. The total
    // is 1 + 2 + 2 + 0 + 1 + 2 = 8. The escaped character is exported in its stored form, 0x83
    // 0x91.
    s.AddChar(0x40, kCharsetControl);
    s.AddChar(0x41, kCharsetControl);
    s.AddChar(')', kCharsetControl);
    s.AddChar(YChar_Escape16(0x0391), '$');
    std::uint8_t out[16] = {};
    EXPECT_EQ(YStr_ExportBytes(s, out, 16), 8);
    EXPECT_EQ(Bytes(out, out + 9), (Bytes{'a', 0x88, 0xEA, '\r', '\n', '\t', 0x83, 0x91, 0}));
    // The filler shows that nothing is written past the limit, not even a terminator. A limit of 4
    // splits the line end after its CR.
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(YStr_ExportBytes(s, out, 4), 4);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{'a', 0x88, 0xEA, '\r', '#'}));
}

TEST(YStrExportTest, BufferHoldsEveryLineEnd) {
    YStr s;
    // These 40 codes take 46 stored bytes with their two markers but export as 80, so a buffer
    // sized from the stored length would be too small.
    for (int i = 0; i < 40; ++i)
        s.AddChar(0x40, kCharsetControl);
    YMem out;
    EXPECT_EQ(out.SetExportBytes(s), 80);
    ASSERT_EQ(out.Length(), 80);
    for (int i = 0; i < 80; i += 2)
        ASSERT_EQ(Bytes(out.Data() + i, out.Data() + i + 2), (Bytes{'\r', '\n'})) << i;
    EXPECT_EQ(out.Data()[80], 0);
}

} // namespace
