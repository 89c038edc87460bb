// The one rule for a line break and the lines of a text cut by it: a line feed
// kept as a plain byte and one stored as the control '*' (as UTF-16 and
// code-page text give it) end a line alike.
#include "foundation/ystr.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code and charset have to match together: 0x0A under the control charset fails, and so does '*'
// under the basic one. The control characters '-' and '@' and a plain 0x0D are refused as well, so
// a carriage return never ends a line.
TEST(LineBreak, APlainLineFeedAndTheControlLineFeedAlone) {
    const struct {
        YChar c;
        bool lineBreak;
    } cases[] = {
        {{0x0A, kCharsetBasic}, true},   {{'*', kCharsetControl}, true},
        {{'*', kCharsetBasic}, false},   {{0x0A, kCharsetControl}, false},
        {{'-', kCharsetControl}, false}, {{'@', kCharsetControl}, false},
        {{0x0D, kCharsetBasic}, false},  {{0x0A, kCharsetSJIS}, false},
        {{0x2A, kCharsetHidden}, false}, {{'n', kCharsetBasic}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YChar_IsLineBreak(c.c), c.lineBreak) << c.c.code << " in " << int(c.c.charset);
}

TEST(LineBreak, UnicodeAndCodePageLineFeedsAreLineBreaks) {
    YStr wide;
    wide.SetWide(u"a\nb", kCharsetSJIS);
    EXPECT_EQ(wide.CharAt(2), (YChar{'*', kCharsetControl})) << "stored as the control character";
    EXPECT_TRUE(YChar_IsLineBreak(wide.CharAt(2)));
    YStr ansi;
    ansi.AssignRef({kCodePageAnsi, 0, reinterpret_cast<const std::uint8_t*>("a\nb"), 3, 3});
    EXPECT_TRUE(YChar_IsLineBreak(ansi.CharAt(2)));
    // Only the rule is asked here, not the stored form, so the test holds whichever kind of line
    // feed this code page leaves at index 2.
    YStr kept;
    kept.AssignRef({kCodePageAnsiKeepLF, 0, reinterpret_cast<const std::uint8_t*>("a\nb"), 3, 3});
    EXPECT_TRUE(YChar_IsLineBreak(kept.CharAt(2)));
}

std::u16string WideOf(const YStr& s) {
    YMem wide;
    const int units = wide.SetWide(s);
    // A zero or negative unit count returns before Data() is touched, so an empty line compares as
    // an empty string.
    if (units <= 0) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(wide.Data()),
                          static_cast<std::size_t>(units));
}

// Comparing converted text leaves markers and charsets out of the result; the byte form of a line
// is tested separately below.
std::vector<std::u16string> WideLines(const YStr& s) {
    std::vector<std::u16string> out;
    for (const YStr& line : YStr_Lines(s))
        out.push_back(WideOf(line));
    return out;
}

TEST(Lines, CutAtEitherKindOfLineFeed) {
    // The number of lines is the number of line feeds plus one: the empty text gives one empty
    // line, and "a\n\nb\n" with three feeds gives four. The row with "No PAL Block." mixes both
    // kinds, a control feed first and a plain one at the end.
    const struct {
        const char16_t* wide; // through SetWide: line feeds become control '*'
        const char* plain;    // then appended as plain bytes
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", "", {u""}},
        {u"one", "", {u"one"}},
        {u"保存されていません。\n保存しますか？", "", {u"保存されていません。", u"保存しますか？"}},
        {u"a\n\nb\n", "", {u"a", u"", u"b", u""}},
        {u"\n", "", {u"", u""}},
        {u"ファイル名:", "\n[x]", {u"ファイル名:", u"[x]"}},
        {u"壊れています。\n", "No PAL Block.\n", {u"壊れています。", u"No PAL Block.", u""}},
        {u"", "A\nB", {u"A", u"B"}},
        {u"a\tb", "", {u"a\tb"}},
    };
    for (const auto& c : cases) {
        YStr s;
        s.SetWide(c.wide, kCharsetSJIS);
        s.SetText(c.plain, true);
        EXPECT_EQ(WideLines(s), c.lines) << TextOf(s);
        EXPECT_EQ(YStr_LineRefs(s).size(), c.lines.size());
    }
}

// Each line is a string of its own: its runs closed, no marker left at a cut.
TEST(Lines, EachLineHasTheBytesOfItsTextAlone) {
    YStr s;
    s.AddChar(kKanjiA, '5');
    s.AddChar('*', kCharsetControl);
    s.AddChar(kKanjiB, '5');
    s.AddChar('b', ' ');
    const std::vector<YStr> lines = YStr_Lines(s);
    ASSERT_EQ(lines.size(), 2u);
    // A marker is ESC, the new charset, then the old one. In s the kanji run led straight into the
    // control character, so this closing marker has to be made for the line.
    EXPECT_EQ(BytesOf(lines[0]), (Bytes{ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'}));
    EXPECT_EQ(BytesOf(lines[1]), (Bytes{ESC, '5', ' ', 0x83, 0x42, ESC, ' ', '5', 'b'}));
    EXPECT_EQ(lines[0].Count(), 1);
    EXPECT_EQ(lines[1].Count(), 2);
    const std::vector<YTextRef> refs = YStr_LineRefs(s);
    // A line reference records the charsets at its two ends instead of carrying markers, so the
    // first one ends in '5', unclosed.
    EXPECT_EQ(refs[0].first, '5');
    EXPECT_EQ(refs[0].last, '5');
    EXPECT_EQ(refs[1].first, '5');
    EXPECT_EQ(refs[1].last, ' ');
}

TEST(Lines, HiddenRunsStayWithTheirLineAndAreNotCounted) {
    YStr s;
    s.SetText("7\n", false);
    s.AppendRef(YTextRef::RichCode("H017FS"));
    s.AddChar('x', ' ');
    s.AppendRef(YTextRef::RichCode("0H012FA"));
    s.AddChar('*', kCharsetControl);
    s.SetText("name", true);
    // Built by the same calls without the line feeds around it, so equal bytes show that the
    // hidden run after x stayed in the middle line.
    YStr styled;
    styled.AppendRef(YTextRef::RichCode("H017FS"));
    styled.AddChar('x', ' ');
    styled.AppendRef(YTextRef::RichCode("0H012FA"));
    const std::vector<YStr> lines = YStr_Lines(s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].EqualsAnsi("7"));
    EXPECT_EQ(BytesOf(lines[1]), BytesOf(styled));
    EXPECT_EQ(lines[1].Count(), 1);
    EXPECT_TRUE(lines[2].EqualsAnsi("name"));
}

} // namespace
