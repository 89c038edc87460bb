/*
 * Checks how menu text becomes levels of item records, and how those levels are searched and
 * copied. The table test writes each parsed record as a short string and compares these with the
 * expected ones, so a row shows text and result side by side. A test passes a null pointer to the
 * parser, which creates the list or, on a second call, appends to it; the test then releases it
 * with YAlloc_Delete. The last two tests parse with failing allocations and with random bytes, and
 * check that the reported record count agrees with what was stored.
 */
#include "controls/ymenutext.h"
#include "foundation/yalloc.h"
#include "tests/controls/menutext.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Level = std::vector<std::string>;

// One text and what it must give. stopItem is the number of the piece at which parsing stopped,
// counted from 1 over the whole text, with level marks included: in "@<`1;A`5`!dis`Help;@>" the @>
// is piece 3.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<Level> levels;
    // The defaults describe a text that simply runs out: no error, and 0 because no piece stopped
    // the parser.
    YMenuTextStatus status = kMenuTextOk;
    int stopItem = 0;
};

// A record string holds the flags in hex, id, popup number and label, then help, image and
// mnemonic if present: "&File`100`2" gives "0000 100 2 [{u+}F{u-}ile] ^F". Keywords are taken out
// before positions are counted, so in "A`5`!dis`Help" the word Help falls in the popup field and
// reads as 0. Of the image numbers, a single one is the second value and a missing third becomes
// 1: "9" gives 0,9,1, while four numbers give 0,0,1.
const ParseCase kCases[] = {
    {"list box context menu",
     "@<`1;Change Mark`701;Change Color`702;-;LinePattern`703;-;Delete`706;>;@>",
     {{"8004 1 0 [@<]", "0000 701 0 [Change Mark]", "0000 702 0 [Change Color]", "0001 0 0 [-] 8x8",
       "0000 703 0 [LinePattern]", "0001 0 0 [-] 8x8", "0000 706 0 [Delete]", "8004 0 0 [>]"}},
     kMenuTextOk,
     9},
    {"bar with a popup level",
     "@<`1;&File`100`2;>;@<`2;$|Input/Output of chart;&New...|Ctrl+N`101``Create new chart;>;@>",
     {{"8004 1 0 [@<]", "0000 100 2 [{u+}F{u-}ile] ^F", "8004 0 0 [>]"},
      {"8004 2 0 [@<]", "0081 0 0 [$|Input/Output of chart]",
       "0000 101 0 [{u+}N{u-}ew...|Ctrl+N] help=Create new chart ^N", "8004 0 0 [>]"}},
     kMenuTextOk,
     8},
    {"keyword takes no position",
     "@<`1;A`5`!dis`Help;@>",
     {{"8004 1 0 [@<]", "0002 5 0 [A]"}},
     kMenuTextOk,
     3},
    {"check and radio keywords",
     "@<`1;R`1`!rchk0;S`2`!rchk;C`3`!chk1;D`4`!chk0;E`5`!chk;@>",
     {{"8004 1 0 [@<]", "0040 1 0 [R]", "0060 2 0 [S]", "0018 3 0 [C]", "0010 4 0 [D]",
       "0018 5 0 [E]"}},
     kMenuTextOk,
     7},
    {"right end, close and hidden keywords",
     "@<`1;A`1`!R`!close;B`2`!uv`7`tip;@>",
     {{"8004 1 0 [@<]", "1800 1 0 [A]", "0004 2 7 [B] help=tip"}},
     kMenuTextOk,
     4},
    {"image fields",
     "@<`1;I`1```1,15,2;J`2```9;K`3```1,2,3,4;L`4```3,5;@>",
     {{"8004 1 0 [@<]", "0400 1 0 [I] :1,15,2", "0400 2 0 [J] :0,9,1", "0400 3 0 [K] :0,0,1",
       "0400 4 0 [L] :3,5,1"}},
     kMenuTextOk,
     6},
    {"heading with a right text",
     "@<`1;-`22050;$|Recently Used Files`22051;@>",
     {{"8004 1 0 [@<]", "0001 22050 0 [-] 8x8", "0081 22051 0 [$|Recently Used Files]"}},
     kMenuTextOk,
     4},
    {"separators and group marks",
     "@<`1;/;{;};@>",
     {{"8004 1 0 [@<]", "0001 0 0 [/] 8x7", "0101 0 0 [{]", "0201 0 0 [}] 2x2"}},
     kMenuTextOk,
     5},
    {"second bar is kept in the right text",
     "@<`1;A|B|C`5;@>",
     {{"8004 1 0 [@<]", "0000 5 0 [A|B|C]"}},
     kMenuTextOk,
     3},
    {"item without a back-quote",
     "@<`1;Plain;@>",
     {{"8004 1 0 [@<]", "0000 0 0 [Plain]"}},
     kMenuTextOk,
     3},
    {"doubled ampersand",
     "@<`1;Save &&Copy`1;@>",
     {{"8004 1 0 [@<]", "0000 1 0 [Save &Copy]"}},
     kMenuTextOk,
     3},
    {"level begun twice",
     "@<`3;A`1;@<`3;B`2;@>",
     {{"8004 3 0 [@<]", "0000 1 0 [A]"}, {"8004 3 0 [@<]", "0000 2 0 [B]"}},
     kMenuTextOk,
     5},
    {"fields past the ninth are ignored",
     "@<`1;A`1`2`h`x`a`b`c`d`!dis;@>",
     {{"8004 1 0 [@<]", "0400 1 2 [A] help=h :0,0,1"}},
     kMenuTextOk,
     3},
    {"text ending without @>", "@<`1;A`1", {{"8004 1 0 [@<]", "0000 1 0 [A]"}}},
    {"trailing separator", "@<`1;A`1;", {{"8004 1 0 [@<]", "0000 1 0 [A]"}}},
    {"empty text", "", {}},
    {"items after @> are not read",
     "@<`1;A`2;@>;B`3",
     {{"8004 1 0 [@<]", "0000 2 0 [A]"}},
     kMenuTextOk,
     3},
    // Malformed texts: the records made so far stay, the status says why it stopped.
    {"item before the first level", "Open`1;@<`1;A`2;@>", {}, kMenuTextNoLevel, 1},
    {"two separators in a row",
     "@<`1;A`2;;B`3;@>",
     {{"8004 1 0 [@<]", "0000 2 0 [A]"}},
     kMenuTextEmptyItem,
     3},
    {"empty label with fields", "@<`1;`5;B`3", {{"8004 1 0 [@<]"}}, kMenuTextEmptyItem, 2},
    {"only separators", ";;;", {}},
    {"back-quotes only", "``;``", {}, kMenuTextEmptyItem, 1},
};

// Levels and records are counted from 1. A null list gives an empty result.
std::vector<Level> Describe(const YMenuLevels* levels) {
    std::vector<Level> out;
    for (int i = 1; levels && i <= levels->GetCount(); ++i) {
        Level level;
        const YMenuLevel* l = levels->GetLevel(i);
        // The leading :: names the global function that describes a single record, not this one
        // for a whole list.
        for (int k = 1; k <= l->GetCount(); ++k)
            level.push_back(::Describe(*l->GetAt(k)));
        out.push_back(level);
    }
    return out;
}

TEST(YMenuTextTest, TextsGiveTheirLevelsAndRecords) {
    for (const ParseCase& c : kCases) {
        YMenuLevels* levels = nullptr;
        const YMenuTextResult result = YMenu_ParseLevels(Text(c.text), levels);
        // Even an empty text must leave a list behind, just one without levels.
        ASSERT_NE(levels, nullptr) << c.name;
        EXPECT_EQ(Describe(levels), c.levels) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.item, c.stopItem) << c.name;
        int records = 0;
        for (const Level& l : c.levels)
            records += static_cast<int>(l.size());
        // The count covers the level headers and end marks as well as the items, so it equals the
        // number of strings in the row.
        EXPECT_EQ(result.records, records) << c.name;
        YAlloc_Delete(levels);
    }
}

TEST(YMenuTextTest, ParsingAgainAppendsAndLookupsFindTheFirstLevel) {
    YMenuLevels* levels = nullptr;
    YMenu_ParseLevels(Text("@<`1;A`1;@<`2;B`2;@>"), levels);
    YMenu_ParseLevels(Text("@<`2;C`3;@<`4;D`4;@>"), levels);
    ASSERT_EQ(levels->GetCount(), 4);
    // Popup 2 now exists as levels 2 and 3, and the lookup gives the first. The later one can
    // still be reached by index, as the item with id 3 shows.
    EXPECT_EQ(levels->FindLevel(2), 2);
    EXPECT_EQ(levels->FindLevel(4), 4);
    // The argument is a popup number, not an index: there is a third level, but none that was
    // begun with 3.
    EXPECT_EQ(levels->FindLevel(3), 0);
    EXPECT_EQ(levels->GetLevel(5), nullptr);
    EXPECT_EQ(levels->GetItem(3, 2)->id, 3);
    // Level 3 has just its header and C: a level without ">" gets no end mark.
    EXPECT_EQ(levels->GetItem(3, 3), nullptr);
    EXPECT_EQ(levels->GetItem(0, 1), nullptr);
    YAlloc_Delete(levels);
}

TEST(YMenuTextTest, MnemonicMarkup) {
    struct Case {
        const char* in;
        const char* out;
        char mnemonic;
    };
    // The first single & marks the mnemonic, and a later one stays as text. A doubled & becomes
    // one, and an & at the end is dropped. The mnemonic comes back in upper case, 0 if there is
    // none.
    const Case cases[] = {
        {"E&xit", "E{u+}x{u-}it", 'X'},
        {"&&Copy", "&Copy", 0},
        {"Plain", "Plain", 0},
        {"A&b&c", "A{u+}b{u-}&c", 'B'},
        {"End&", "End", 0},
        {"&", "", 0},
        {"&\xe9t\xe9", "{u+}\xe9{u-}t\xe9", '\xc9'},
    };
    for (const Case& c : cases) {
        YStr s = Text(c.in);
        // The string is rewritten in place while the mnemonic is returned. The cast matters for
        // '\xc9': where char is signed it would be -55 and not the 201 that is expected.
        EXPECT_EQ(YMenu_MnemonicToMarkup(s), static_cast<std::uint8_t>(c.mnemonic)) << c.in;
        EXPECT_EQ(Readable(s), c.out) << c.in;
    }
}

TEST(YMenuTextTest, CopiedLevelsOwnTheirRecords) {
    YMenuLevels* levels = nullptr;
    YMenu_ParseLevels(Text("@<`1;Open`1;Save`2;@<`2;Cut`3;@>"), levels);
    YMenuLevels copy;
    ASSERT_TRUE(copy.CopyFrom(*levels));
    ASSERT_EQ(copy.GetCount(), 2);
    // Different addresses show that the records themselves were copied. The changes to label,
    // flags and record count below would otherwise reach the original too.
    EXPECT_NE(copy.GetItem(1, 2), levels->GetItem(1, 2));
    copy.GetItem(1, 2)->label.AssignText("Changed");
    copy.GetItem(1, 2)->flags |= YMenuItemData::kDisabled;
    copy.GetLevel(2)->RemoveAt(2);
    EXPECT_EQ(Readable(levels->GetItem(1, 2)->label), "Open");
    EXPECT_EQ(levels->GetItem(1, 2)->flags, 0);
    EXPECT_EQ(levels->GetLevel(2)->GetCount(), 2);
    YAlloc_Delete(levels); // the copy's records outlive the original
    EXPECT_EQ(Readable(copy.GetItem(1, 3)->label), "Save");

    YMenuLevel one;
    // A single level copies its records in the same way, and keeps its popup number, which comes
    // from the header.
    ASSERT_TRUE(one.CopyFrom(*copy.GetLevel(1)));
    EXPECT_NE(one.GetAt(1), copy.GetLevel(1)->GetAt(1));
    EXPECT_EQ(one.PopupNumber(), 1);
}

TEST(YMenuTextTest, FailedAllocationsKeepWhatWasMade) {
    const YStr text = Text("@<`1;A`1;B`2;@<`2;C`3;D`4;@>");
    // Moves the point of failure one allocation further in each round, from the very first up to
    // rounds in which the whole text can be parsed.
    for (int k = 0; k < 40; ++k) {
        YMenuLevels* levels = nullptr;
        YAlloc_FailAfter(k);
        const YMenuTextResult result = YMenu_ParseLevels(text, levels);
        // Switched off straight after the parse, so that the checks and the clean-up below do not
        // run with failing allocations.
        YAlloc_FailAfter(-1);
        // Not even the list could be made, so there is nothing to count or delete.
        if (!levels) {
            EXPECT_EQ(result.status, kMenuTextNoMemory);
            continue;
        }
        if (result.status == kMenuTextOk) {
            // Two headers and four items; the text has no ">" and so no end marks.
            EXPECT_EQ(result.records, 6) << k;
        } else {
            EXPECT_EQ(result.status, kMenuTextNoMemory) << k;
            EXPECT_LT(result.records, 6) << k;
        }
        YAlloc_Delete(levels);
    }
}

TEST(YMenuTextTest, ArbitraryBytesDoNotBreakTheParser) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(24);
    const char alphabet[] = "@<>;`!&|-/{}$,0123456789dischkrvR \x1b\xff\x82\xa0";
    for (int round = 0; round < 400; ++round) {
        // Odd rounds begin inside a level, so that items get parsed; even rounds also try texts
        // whose items come before any level.
        std::string text = round % 2 ? "@<`1;" : "";
        const int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i)
            text += alphabet[random() % (sizeof alphabet - 1)];
        YMenuLevels* levels = nullptr;
        const YMenuTextResult result = YMenu_ParseLevels(Text(text.c_str()), levels);
        ASSERT_NE(levels, nullptr);
        int records = 0;
        // Counts what is really stored, whatever status the parse ended with, and compares it with
        // the number reported.
        for (int i = 1; i <= levels->GetCount(); ++i)
            records += levels->GetLevel(i)->GetCount();
        EXPECT_EQ(records, result.records) << text;
        YAlloc_Delete(levels);
    }
}

} // namespace
