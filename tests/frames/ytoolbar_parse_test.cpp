// The tool-bar description language: each text with the items it gives
// (id, label, rectangle, flags, group, page, image cell, tool tip).
#include "frames/ytoolbar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Feeds description texts to a tool bar that has no window and compares the resulting items,
// written out as strings, with the expected ones. Text flattens a label or tool tip, turning a
// character outside the basic character set into a question mark; Describe builds one line per
// item from it, and Items collects the lines in order. A table drives most of the checks, and two
// separate tests cover a double-byte style letter and a second parse on the same bar.
std::string Text(const YStr& s) {
    std::string out;
    for (int i = 1; i <= s.Count(); ++i) {
        const YChar c = s.CharAt(i);
        out += c.charset == kCharsetBasic ? static_cast<char>(c.code) : '?';
    }
    return out;
}

// "id label [l,t,r,b] flags g<group> p<page> i<column>,<row>,<strip> tip".
std::string Describe(const YButtonItem& b) {
    // snprintf cuts a longer description off at 159 characters instead of overrunning the buffer,
    // so a case with a very long label or tip would need more room here.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%d '%s' [%d,%d,%d,%d] %03X g%d p%d i%d,%d,%d '%s'", b.id,
                  Text(b.label).c_str(), b.rect[0], b.rect[1], b.rect[2], b.rect[3], b.flags,
                  b.group, b.page, b.imageColumn, b.imageRow, b.imageStrip,
                  Text(b.tooltip).c_str());
    return buffer;
}

// Items count from 1. Comparing the whole list checks the number and the order of the items too,
// and a mismatch prints as readable lines.
std::vector<std::string> Items(const YToolBar& bar) {
    std::vector<std::string> out;
    for (int i = 1; i <= bar.ButtonCount(); ++i)
        out.push_back(Describe(*bar.Button(i)));
    return out;
}

// One row of the table. With perRow 0 the items stay in a single row; otherwise a new row starts
// after that many. The numbers wrap at 32 bits, so id 4294967397 less 4294967296 gives 101 and
// width 4294967336 gives 40, while a width of 2147483647 is held to 32767, which takes an item
// from 41 to 32808. Pages share one run of x positions: an item after a page mark starts where the
// one before it ended.
struct ParseCase {
    const char* name;
    const char* text;
    int perRow;
    bool fourthGap;
    std::vector<std::string> items;
    int pages;
};

// Default size 25 x 22: an item spans [x, 0, x + 25, 20].
const ParseCase kCases[] = {
    {"empty text", "", 0, false, {}, 1},
    {"lone back-quote", "`", 0, false, {"0 '' [1,0,26,20] 018 g0 p0 i0,0,1 ''"}, 1},
    {"empty statements are skipped",
     ";;Open`101;;Save`102;",
     0,
     false,
     {"101 'Open' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "102 'Save' [26,0,51,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"end mark ignores the rest",
     "@<;A`1;@>;B`2",
     0,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"no end mark",
     "A`1;B`2",
     0,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"start mark returns to the first column",
     "A`1;@<;B`2",
     0,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [1,0,26,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"gap and disabled button",
     "-;A`-;B`7",
     0,
     false,
     {"0 '' [1,0,26,20] 058 g0 p0 i0,0,1 ''", "0 '' [26,0,51,20] 008 g0 p0 i0,0,1 ''",
      "7 'B' [51,0,76,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"half gap",
     "/;A`1",
     0,
     false,
     {"0 '' [1,0,13,9] 058 g0 p0 i0,0,1 ''", "1 'A' [13,0,38,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"widths: zero, negative, given, not a number",
     "A`1`0;B`2`-5;C`3`40;D`4`x",
     0,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 018 g0 p0 i0,0,1 ''",
      "3 'C' [51,0,91,20] 018 g0 p0 i0,0,1 ''", "4 'D' [91,0,116,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"non-numeric id", "A`abc", 0, false, {"0 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''"}, 1},
    {"images: row only, column row strip, column row",
     "A`1``3;B`2``1,15,2;C`3``2,4",
     0,
     false,
     {"1 'A' [1,0,26,20] 038 g0 p0 i0,3,1 ''", "2 'B' [26,0,51,20] 038 g0 p0 i1,15,2 ''",
      "3 'C' [51,0,76,20] 038 g0 p0 i3,4,1 ''"},
     1},
    {"images: four numbers, a lone comma, on a gap",
     "A`1``a,b,c,d;B`2``,;-`0``5",
     0,
     false,
     {"1 'A' [1,0,26,20] 038 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 038 g0 p0 i-1,0,1 ''",
      "0 '' [51,0,76,20] 038 g0 p0 i0,5,1 ''"},
     1},
    {"tool tip",
     "A`1```Open a file",
     0,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 'Open a file'"},
     1},
    {"styles: toggle, radio, pressed radio, bare g, gX, unknown",
     "A`1````t;B`2````g800;C`3````g!800;D`4````g;E`5````gX;F`6````x",
     0,
     false,
     {"1 'A' [1,0,26,20] 118 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 218 g800 p0 i0,0,1 ''",
      "3 'C' [51,0,76,20] 219 g800 p0 i0,0,1 ''", "4 'D' [76,0,101,20] 218 g0 p0 i0,0,1 ''",
      "5 'E' [101,0,126,20] 218 g0 p0 i0,0,1 ''", "6 'F' [126,0,151,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"spacer style clears the image",
     "A`1``3``p",
     0,
     false,
     {"1 'A' [1,0,26,20] 458 g0 p0 i0,3,1 ''"},
     1},
    {"pages",
     "A`1;>;B`2;>;C`3",
     0,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 018 g0 p1 i0,0,1 ''",
      "3 'C' [51,0,76,20] 018 g0 p2 i0,0,1 ''"},
     3},
    {"numbers past 32 bits wrap, widths stay bounded",
     "A`4294967397`4294967336;B`2`2147483647;C`3`2147483647",
     0,
     false,
     {"101 'A' [1,0,41,20] 018 g0 p0 i0,0,1 ''", "2 'B' [41,0,32808,20] 018 g0 p0 i0,0,1 ''",
      "3 'C' [32808,0,65575,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"two per row",
     "A`1;B`2;C`3",
     2,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 018 g0 p0 i0,0,1 ''",
      "3 'C' [1,22,26,42] 018 g0 p0 i0,0,1 ''"},
     1},
    {"a half gap ending a row moves the next half a row down",
     "A`1;/;B`2",
     2,
     false,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "0 '' [26,0,38,9] 058 g0 p0 i0,0,1 ''",
      "2 'B' [1,11,26,31] 018 g0 p0 i0,0,1 ''"},
     1},
    {"the gap before every fifth item",
     "A`1;B`2;C`3;D`4;E`5",
     0,
     true,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 018 g0 p0 i0,0,1 ''",
      "3 'C' [51,0,76,20] 018 g0 p0 i0,0,1 ''", "4 'D' [76,0,101,20] 018 g0 p0 i0,0,1 ''",
      "5 'E' [103,0,128,20] 018 g0 p0 i0,0,1 ''"},
     1},
    {"no gap at the start of a row",
     "A`1;B`2;C`3;D`4;E`5",
     4,
     true,
     {"1 'A' [1,0,26,20] 018 g0 p0 i0,0,1 ''", "2 'B' [26,0,51,20] 018 g0 p0 i0,0,1 ''",
      "3 'C' [51,0,76,20] 018 g0 p0 i0,0,1 ''", "4 'D' [76,0,101,20] 018 g0 p0 i0,0,1 ''",
      "5 'E' [1,22,26,42] 018 g0 p0 i0,0,1 ''"},
     1},
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// Row length and the fourth-gap flag are set first because parsing already lays the items out.
// With the flag on, the fifth item starts at 103 instead of 101, unless it opens a new row.
// ParseText returns false for the whole table, so that result does not tell a full text from an
// empty one.
TEST_P(ParseTable, GivesTheItems) {
    const ParseCase& c = GetParam();
    YToolBar bar;
    bar.SetButtonsPerRow(c.perRow);
    bar.SetBarFlags(YToolBar::kFourthGap, c.fourthGap);
    EXPECT_FALSE(bar.ParseText(c.text));
    EXPECT_EQ(Items(bar), c.items);
    EXPECT_EQ(bar.PageCount(), c.pages);
    EXPECT_EQ(bar.CurrentPage(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             std::string name;
                             // Test names may hold just letters, digits and underscores, so spaces
                             // and punctuation are dropped. Two case names that differ in nothing
                             // else would then clash. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(ToolBarParse, DoubleByteStyleChangesNothing) {
    YStr text;
    text.SetText("A`1````", false);
    // The low byte of 0x8267 is 0x67, the code of a plain g. A parser that looked at that byte
    // alone would read g800 and make a radio button in group 800; the expected flags 018 and group
    // 0 are those of a plain button.
    text.AppendChar(0x8267, kCharsetSJIS, true); // a full-width letter
    text.SetText("800", true);
    YToolBar bar;
    bar.Parse(text);
    ASSERT_EQ(bar.ButtonCount(), 1);
    EXPECT_EQ(bar.Button(1)->flags, 0x018);
    EXPECT_EQ(bar.Button(1)->group, 0);
}

TEST(ToolBarParse, ParsingAgainAppendsAndStartsOverAtTheLeft) {
    YToolBar bar;
    bar.SetDefaultSize(28, 28);
    bar.ParseText("A`1;>;B`2");
    // Leaves page 0 first, so that the check at the end can tell that the second parse went back
    // to it.
    bar.SetCurrentPage(1);
    bar.ParseText("C`3");
    ASSERT_EQ(bar.ButtonCount(), 3);
    // The right edge is 1 + 28 and the bottom is 28 - 2, as the default height 22 gives 20. The
    // page count follows the latest text, which has no page mark, although the earlier items are
    // still there.
    EXPECT_EQ(Describe(*bar.Button(3)), "3 'C' [1,0,29,26] 018 g0 p0 i0,0,1 ''");
    EXPECT_EQ(bar.PageCount(), 1);
    EXPECT_EQ(bar.CurrentPage(), 0);
}

} // namespace
