/*
 * Cuts strings at a delimiter, which is a code together with its charset, and checks the tokens.
 * Make comes first; then tokens are taken by number from 1 to Count(), or walked with Rewind and
 * alternating calls of Next and Skip. The plain cases run both ways against the same expected
 * tokens. The rest covers charset runs, numbers out of range and the token number kept by seeking
 * and copying.
 */
#include "foundation/ystrtokenizer.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TokenizerCase {
    const char* text;
    YChar delimiter;
    std::vector<std::string> tokens;
};

// There is one token more than there are delimiters, so ",a," gives three and the empty text gives
// one empty token.
const TokenizerCase kTokens[] = {
    {"a,,b", {',', ' '}, {"a", "", "b"}}, {"", {',', ' '}, {""}},
    {",a,", {',', ' '}, {"", "a", ""}},   {"abc", {',', ' '}, {"abc"}},
    {"x;y`z", {';', ' '}, {"x", "y`z"}},  {"a\tb\t", {'\t', ' '}, {"a", "b", ""}},
};

std::vector<std::string> ByToken(const YStr& s, YChar delimiter) {
    YStrTokenizer t;
    t.Make(s, delimiter.code, delimiter.charset);
    std::vector<std::string> out;
    for (int i = 1; i <= t.Count(); ++i)
        out.push_back(TextOf(t.Token(i)));
    return out;
}

std::vector<std::string> ByWalking(const YStr& s, YChar delimiter) {
    YStrTokenizer t;
    t.Make(s, delimiter.code, delimiter.charset);
    t.Rewind();
    std::vector<std::string> out;
    const int count = t.Count();
    for (int i = 0; i < count; ++i) {
        out.push_back(TextOf(t.Next()));
        // Skip follows each Next to bring the walk past the delimiter.
        t.Skip();
    }
    return out;
}

TEST(YStrTokenizerTest, TokensBetweenDelimiters) {
    for (const TokenizerCase& c : kTokens) {
        YStr s;
        s.SetText(c.text, false);
        EXPECT_EQ(ByToken(s, c.delimiter), c.tokens) << c.text;
        EXPECT_EQ(ByWalking(s, c.delimiter), c.tokens) << c.text;
    }
}

TEST(YStrTokenizerTest, TokensKeepTheirRuns) {
    YStr s;
    s.AddChar('a', ' ');
    s.AddChar(kKanjiA, '5');
    s.AddChar(',', ' ');
    s.AddChar(kKanjiB, '5');
    s.AddChar(kKanjiA, '5');
    s.AddChar('b', ' ');
    YStrTokenizer t;
    t.Make(s, ',', ' ');
    ASSERT_EQ(t.Count(), 2);
    YStr first(t.Token(1));
    EXPECT_EQ(BytesOf(first), (Bytes{'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'}));
    YStr second(t.Token(2));
    EXPECT_EQ(BytesOf(second), (Bytes{ESC, '5', ' ', 0x83, 0x42, 0x83, 0x41, ESC, ' ', '5', 'b'}));
    EXPECT_EQ(second.Count(), 3);
    // A number above the count gives an empty view and sets the state that NoFurtherToken reports;
    // number 0 gives a view without a source.
    EXPECT_EQ(t.Token(3).charCount, 0);
    EXPECT_TRUE(t.NoFurtherToken());
    EXPECT_EQ(t.Token(0).source, nullptr);

    YStrTokenizer wide;
    // The first kanji now cuts at characters 2 and 5. The middle token loses the delimiter from
    // the run it shared with the second kanji, so the copy has to close that run itself.
    wide.Make(s, kKanjiA, '5'); // a delimiter of another charset
    EXPECT_EQ(wide.Count(), 3);
    YStr middle(wide.Token(2));
    EXPECT_EQ(BytesOf(middle), (Bytes{',', ESC, '5', ' ', 0x83, 0x42, ESC, ' ', '5'}));
    YStr last(wide.Token(3));
    EXPECT_EQ(TextOf(last), "b");
}

TEST(YStrTokenizerTest, SeekAndNumbers) {
    YStr s;
    s.SetText("p,q,r", false);
    YStrTokenizer t;
    t.Make(s, ',', ' ');
    EXPECT_EQ(t.TokenNumber(), 0);
    t.Seek(3);
    EXPECT_EQ(t.TokenNumber(), 3);
    EXPECT_EQ(TextOf(t.Next()), "r");
    t.Skip();
    EXPECT_TRUE(t.NoFurtherToken());
    YStrTokenizer copy;
    copy.CopyFrom(t);
    // The copy takes over the token number, which is still 3 after the last Skip.
    EXPECT_EQ(copy.TokenNumber(), 3);
}

} // namespace
