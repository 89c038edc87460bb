/*
 * Pins the mark table of a chart, which ties up to 228 entries to a thread colour, a mark and line
 * values, together with the default mark list, the rich text form of a mark, the line patterns and
 * the undo store. A table has to be created before use; until then its operations refuse. An entry
 * is in use when it has a mark, whatever its colour, because 0 is also the colour black. New
 * colours go only into entries 1 to 227, while searches cover entry 228 too. The undo tests fill
 * the table from a seed and check that each step brings the matching seed back.
 */
#include "chart/ystitch_marks.h"

#include "foundation/yalloc.h"
#include "foundation/ystr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

constexpr YChar V(std::uint32_t code) {
    return {code, kMarkVector};
}
constexpr YChar L(std::uint32_t code) {
    return {code, kMarkLatin};
}

// The byte form, run switches shown as [previous charset:new charset].
std::string Dump(const YStr& s) {
    // The buffer is zeroed and the dump is told of one byte less, so the text always ends in a
    // zero.
    char buffer[256] = {};
    YStr_Dump(s, buffer, sizeof buffer - 1);
    return buffer;
}

class MarkTableTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use Entry
    // without checking for a missing table.
    void SetUp() override { ASSERT_TRUE(table.Create()); }
    // Gives n new colours 1, 2, ... their default marks.
    void Fill(int n) {
        // On a new table, colour i lands in entry i, and several tests count on that. The ASSERT
        // leaves only this helper, not the test that called it.
        for (int i = 1; i <= n; ++i) {
            YChar mark;
            int entry = 0;
            ASSERT_TRUE(table.AssignDefaultMark(static_cast<std::uint32_t>(i), mark, entry)) << i;
        }
    }
    YStitch_MarkTable table;
};

TEST(DefaultMarks, ListInOrder) {
    // The cases sit at the ends of the runs: vector marks up to 84, symbols from 85 to 92, Latin
    // from 93 to 164 and the Symbol font from 165 to 228. Numbers 0 and 229 lie just outside and
    // give the blank mark.
    const std::pair<int, YChar> cases[] = {
        {1, V(0x2023)},
        {2, V(0x2026)},
        {84, V(0x207B)},
        {85, {0xA66A, kMarkSymbolBasic}}, // U+266A in its stored form
        {89, {0xA66E, kMarkSymbolBasic}},
        {90, {0xA03B, kMarkSymbolBasic}},
        {92, {0xE626, kMarkSymbolBasic}}, // U+2606
        {93, L('a')},
        {118, L('z')},
        {119, L('A')},
        {145, L('@')},
        {150, L(0xA7)},
        {154, L('}')},
        {155, L('0')},
        {164, L('9')},
        {165, {'a', kMarkSymbolFont}},
        {190, {'z', kMarkSymbolFont}},
        {191, {0x46, kMarkSymbolFont}},
        {228, {0xE0, kMarkSymbolFont}},
        {0, kBlankMark},
        {229, kBlankMark},
    };
    for (const auto& [n, mark] : cases)
        EXPECT_EQ(YStitch_MarkTable::DefaultMark(n), mark) << n;
}

// Symbol-basic is an escaped charset: its marks hold the stored form of the symbol.
TEST(DefaultMarks, SymbolBasicMarksAreStoredEscaped) {
    // U+266E stands twice, for marks 88 and 89, so the list has one symbol fewer than it has
    // places.
    const std::uint32_t symbols[] = {0x266A, 0x266B, 0x266D, 0x266E,
                                     0x266E, 0x203B, 0x2605, 0x2606};
    for (int i = 0; i < 8; ++i) {
        const YChar m = YStitch_MarkTable::DefaultMark(85 + i);
        EXPECT_EQ(m.charset, kMarkSymbolBasic);
        // U+266A is stored as 0xA66A, its high byte raised by 0x80. U+2606 has a low byte below
        // 0x20, so that byte becomes 0x26 and the high byte carries 0x40 as well, giving 0xE626.
        EXPECT_EQ(YChar_Unescape16(m.code), symbols[i]) << 85 + i;
        YStr text;
        // The appended character takes 8 bytes: a three-byte marker, the two bytes of the code at
        // 3 and 4, and a closing marker of three.
        text.AppendChar(m.code, m.charset, true);
        // Escaped runs hold no byte below 0x20: the two after the opening marker.
        ASSERT_EQ(text.Length(), 8);
        EXPECT_GE(text.Data()[3], 0x20) << 85 + i;
        EXPECT_GE(text.Data()[4], 0x20) << 85 + i;
    }
}

// There are 228 places but 227 different marks, since 88 and 89 are the same. Charset and code
// count together, so the letter a in Latin and in the Symbol font are two marks.
TEST(DefaultMarks, TwoHundredTwentySevenDistinct) {
    std::set<std::pair<int, std::uint32_t>> seen;
    for (int n = 1; n <= YStitch_MarkTable::kDefaultMarks; ++n) {
        const YChar m = YStitch_MarkTable::DefaultMark(n);
        EXPECT_FALSE(m == kBlankMark) << n;
        seen.insert({m.charset, m.code});
    }
    EXPECT_EQ(seen.size(), 227u);
}

TEST_F(MarkTableTest, NewTableIsFree) {
    for (int n = 1; n <= YStitch_MarkTable::kEntries; ++n) {
        const YStitch_MarkTable_Item* e = table.Entry(n);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->color, 0);
        EXPECT_EQ(e->mark, kBlankMark);
        EXPECT_EQ(e->lineKind, 0);
        EXPECT_EQ(e->lineValue1, 0);
        EXPECT_EQ(e->lineValue2, 0);
    }
    // Entries count from 1; the numbers on either side of the range give null, not a neighbouring
    // entry.
    EXPECT_EQ(table.Entry(0), nullptr);
    EXPECT_EQ(table.Entry(229), nullptr);
    EXPECT_TRUE(table.HasRoom());
}

TEST_F(MarkTableTest, FirstColoursTakeTheFirstDefaults) {
    YChar mark;
    int entry = 0;
    ASSERT_TRUE(table.AssignDefaultMark(0x0000FF, mark, entry));
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(mark, V(0x2023));
    ASSERT_TRUE(table.AssignDefaultMark(0x00FF00, mark, entry));
    EXPECT_EQ(entry, 2);
    EXPECT_EQ(mark, V(0x2026));
    EXPECT_EQ(table.Entry(2)->color, 0x00FF00);
}

// Entry and default are chosen independently: the first free entry is 2, while the first default
// nobody uses is still number 1.
TEST_F(MarkTableTest, UserMarkLeavesTheFirstDefaultFree) {
    table.Entry(1)->color = 0x0000FF;
    table.Entry(1)->mark = L('a');
    YChar mark;
    int entry = 0;
    ASSERT_TRUE(table.AssignDefaultMark(0x00FF00, mark, entry));
    EXPECT_EQ(entry, 2);
    EXPECT_EQ(mark, V(0x2023));
}

// Assigning writes the colour and the mark and leaves the line fields alone, so a free entry must
// already hold the line a new colour should start with. ReleaseColor and Clear see to that.
TEST_F(MarkTableTest, AssignmentKeepsLineValues) {
    table.Entry(1)->lineKind = 2;
    table.Entry(1)->lineValue1 = 7;
    YChar mark;
    int entry = 0;
    ASSERT_TRUE(table.AssignDefaultMark(0x123456, mark, entry));
    EXPECT_EQ(table.Entry(1)->lineKind, 2);
    EXPECT_EQ(table.Entry(1)->lineValue1, 7);
}

TEST_F(MarkTableTest, TwoHundredTwentyEighthColourFailsAndChangesNothing) {
    Fill(227);
    for (int n = 1; n <= 227; ++n)
        EXPECT_TRUE(table.Entry(n)->InUse()) << n;
    // The copy target needs its own Create, because CopyFrom refuses when either table is absent.
    YStitch_MarkTable before;
    ASSERT_TRUE(before.Create());
    ASSERT_TRUE(before.CopyFrom(table));
    EXPECT_FALSE(table.HasRoom());
    // Both results start with other values, so the failed call has to set them to the Latin space
    // and entry 0 itself.
    YChar mark = V(1);
    int entry = 9;
    EXPECT_FALSE(table.AssignDefaultMark(0xABCDEF, mark, entry));
    EXPECT_EQ(mark, L(' '));
    EXPECT_EQ(entry, 0);
    for (int n = 1; n <= YStitch_MarkTable::kEntries; ++n) {
        EXPECT_EQ(table.Entry(n)->color, before.Entry(n)->color) << n;
        EXPECT_EQ(table.Entry(n)->mark, before.Entry(n)->mark) << n;
    }
}

TEST_F(MarkTableTest, EntryTwoHundredTwentyEightIsNeverAssigned) {
    // A user mark frees a default; every entry a new colour may take is in use.
    Fill(227);
    // This frees default 5, yet assignment still fails: the only free entry is 228, which new
    // colours don't get.
    table.Entry(5)->mark = L('~');
    YChar mark;
    int entry = 0;
    EXPECT_FALSE(table.HasRoom());
    EXPECT_FALSE(table.AssignDefaultMark(0xABCDEF, mark, entry));
    EXPECT_FALSE(table.Entry(228)->InUse());
    // A released entry is taken again, with the default that is free.
    ASSERT_TRUE(table.ReleaseColor(5));
    EXPECT_TRUE(table.HasRoom());
    ASSERT_TRUE(table.AssignDefaultMark(0xABCDEF, mark, entry));
    // ReleaseColor takes a colour, not an entry number. Here the two agree because Fill gave entry
    // 5 the colour 5.
    EXPECT_EQ(entry, 5);
    EXPECT_EQ(mark, YStitch_MarkTable::DefaultMark(5));
}

TEST_F(MarkTableTest, EveryDefaultInUseFails) {
    // Entry 228 carries the one default that entries 1 to 227 would want.
    table.Entry(228)->mark = V(0x2023);
    // Spreads the remaining defaults over entries 2 to 227. Of the 227 different marks one already
    // sits in entry 228, and the other 226 exactly fill these 226 entries; the second U+266E is
    // skipped as used. Entry 1 stays free with no default left for it.
    for (int n = 2; n <= 228; ++n) {
        const YChar m = YStitch_MarkTable::DefaultMark(n);
        if (!table.IsMarkUsed(m)) {
            int free = 2;
            // The search needs no upper bound, as there are as many free entries as marks to
            // place. Setting the mark alone makes an entry count as in use.
            while (table.Entry(free)->InUse())
                ++free;
            table.Entry(free)->mark = m;
        }
    }
    ASSERT_FALSE(table.Entry(1)->InUse());
    EXPECT_FALSE(table.HasRoom()) << "a free entry but no free default";
    YChar mark;
    int entry = 0;
    EXPECT_FALSE(table.AssignDefaultMark(0x42, mark, entry));
    EXPECT_FALSE(table.Entry(1)->InUse());
}

// A free entry in range is still found and gives the blank mark, while 228 is refused although it
// has a mark. The text colour depends only on the background, white on 0x202020 and black on
// 0x909090, and it is set even when the entry is refused.
TEST_F(MarkTableTest, MarkOfAcceptsEntriesOneTo227) {
    Fill(3);
    table.Entry(228)->mark = L('q');
    struct Case {
        int entry;
        std::uint32_t background;
        bool found;
        YChar mark;
        std::uint32_t text;
    } cases[] = {
        {1, 0x000000, true, V(0x2023), 0xFFFFFF},  {3, 0xFFFFFF, true, V(0x2025), 0x000000},
        {4, 0x909090, true, kBlankMark, 0x000000}, {0, 0x000000, false, L(' '), 0xFFFFFF},
        {228, 0xFFFFFF, false, L(' '), 0x000000},  {-1, 0x202020, false, L(' '), 0xFFFFFF},
    };
    for (const Case& c : cases) {
        YChar mark{};
        std::uint32_t text = 0x123;
        EXPECT_EQ(table.MarkOf(c.entry, c.background, mark, text), c.found) << c.entry;
        EXPECT_EQ(mark, c.mark) << c.entry;
        EXPECT_EQ(text, c.text) << c.entry;
    }
}

TEST_F(MarkTableTest, FindColorSkipsFreeEntries) {
    table.Entry(1)->color = 0x00AA00; // colour left in a free entry
    table.Entry(3)->color = 0x00AA00;
    table.Entry(3)->mark = L('k');
    table.Entry(3)->lineKind = 1;
    table.Entry(3)->lineValue1 = 3;
    table.Entry(3)->lineValue2 = 4;
    int entry = 0, kind = 0, v1 = 0, v2 = 0;
    ASSERT_TRUE(table.FindColor(0x00AA00, entry, kind, v1, v2));
    EXPECT_EQ(entry, 3);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(v1, 3);
    EXPECT_EQ(v2, 4);
    EXPECT_EQ(table.IndexOfColor(0x00AA00), 3);
    // The results start at 5 to show that a failed search clears all four of them.
    entry = kind = v1 = v2 = 5;
    EXPECT_FALSE(table.FindColor(0x111111, entry, kind, v1, v2));
    EXPECT_EQ(entry + kind + v1 + v2, 0);
    EXPECT_EQ(table.IndexOfColor(0x111111), 0);
    // Entry 228 counts in searches.
    table.Entry(228)->color = 0x222222;
    table.Entry(228)->mark = L('z');
    EXPECT_EQ(table.IndexOfColor(0x222222), 228);
}

TEST_F(MarkTableTest, ReleaseColorFreesBlackTooWithThePlainLine) {
    Fill(4);
    table.Entry(2)->color = 0; // black thread in entry 2
    table.Entry(2)->lineKind = 2;
    table.Entry(2)->lineValue1 = 9;
    ASSERT_TRUE(table.ReleaseColor(4));
    // Entry 4 was released first and free entries hold colour 0 too, so the release of black must
    // pick out the entry in use, number 2, and not stop at a free one.
    ASSERT_TRUE(table.ReleaseColor(0));
    EXPECT_FALSE(table.Entry(2)->InUse());
    EXPECT_EQ(table.Entry(2)->lineKind, 0);
    EXPECT_EQ(table.Entry(2)->lineValue1, 0);
    YChar mark;
    int entry = 0;
    ASSERT_TRUE(table.AssignDefaultMark(0x123456, mark, entry));
    ASSERT_EQ(entry, 2);
    // Assignment doesn't touch the line fields, so the 0 seen here was put there by ReleaseColor.
    EXPECT_EQ(table.Entry(2)->lineKind, 0) << "a new colour starts with the plain line";
    EXPECT_FALSE(table.ReleaseColor(0)); // only free entries hold 0 now
    EXPECT_FALSE(table.ReleaseColor(4));
    EXPECT_TRUE(table.Entry(1)->InUse());
    EXPECT_TRUE(table.Entry(3)->InUse());
}

TEST_F(MarkTableTest, ClearLeavesNoLineValues) {
    Fill(2);
    table.Entry(2)->lineKind = 1;
    table.Entry(2)->lineValue2 = 4;
    table.Clear();
    EXPECT_FALSE(table.IsMarkUsed(V(0x2023)));
    EXPECT_EQ(table.Entry(2)->color, 0);
    EXPECT_EQ(table.Entry(2)->mark, kBlankMark);
    EXPECT_EQ(table.Entry(2)->lineKind, 0);
    EXPECT_EQ(table.Entry(2)->lineValue2, 0);
}

// The same code in another charset is a different glyph, so a mark is used only if both parts
// match.
TEST_F(MarkTableTest, IsMarkUsedComparesCodeAndCharset) {
    table.Entry(7)->mark = {'a', kMarkSymbolFont};
    EXPECT_TRUE(table.IsMarkUsed({'a', kMarkSymbolFont}));
    EXPECT_FALSE(table.IsMarkUsed(L('a')));
}

// A table without Create answers each call with false or null instead of failing hard, and still
// sets the results: entry goes back to 0 and the text colour is chosen for the background.
TEST(MarkTableAbsent, EveryOperationRefuses) {
    YStitch_MarkTable table;
    YStitch_MarkTable other;
    ASSERT_TRUE(other.Create());
    YChar mark{};
    int entry = 3, kind = 1, v1 = 1, v2 = 1;
    std::uint32_t text = 0;
    EXPECT_FALSE(table.Present());
    EXPECT_FALSE(table.AssignDefaultMark(1, mark, entry));
    EXPECT_EQ(entry, 0);
    EXPECT_FALSE(table.HasRoom());
    EXPECT_FALSE(table.IsMarkUsed(kBlankMark));
    EXPECT_FALSE(table.MarkOf(1, 0, mark, text));
    EXPECT_EQ(text, 0xFFFFFFu);
    EXPECT_FALSE(table.FindColor(0, entry, kind, v1, v2));
    EXPECT_FALSE(table.ReleaseColor(0));
    // Copying is refused in both directions, whether the absent table is the target or the source.
    EXPECT_FALSE(table.CopyFrom(other));
    EXPECT_FALSE(other.CopyFrom(table));
    table.Clear();
    EXPECT_EQ(table.Entry(1), nullptr);
}

TEST(MarkTableAbsent, FailedAllocationLeavesTheTableAbsent) {
    YStitch_MarkTable table;
    // The next allocation fails from here until -1 switches the failures off again. The switch
    // outlives the test, so the check between the two is an EXPECT, which doesn't return early.
    YAlloc_FailAfter(0);
    EXPECT_FALSE(table.Create());
    YAlloc_FailAfter(-1);
    EXPECT_FALSE(table.Present());
    // A failed Create leaves the object fit for another try.
    EXPECT_TRUE(table.Create());
}

TEST(MarkToText, WrapsTheMarkInTheChartFontCodes) {
    // The text starts in charset 0x20, and each dump ends by switching back to it, so characters
    // added later aren't drawn in the charset of the mark. A vector mark needs only the charset
    // switch, without font codes around it.
    const struct {
        YChar mark;
        const char* dump;
    } cases[] = {
        {L('a'), "x[20:FF]H017FA[FF:20]a[20:FF]0H012FA[FF:20]"},
        {{0xA7, kMarkSymbolFont}, "x[20:FF]H017FS[FF:62](A7)[62:FF]0H012FA[FF:20]"},
        {{0xE625, kMarkSymbolBasic}, "x[20:FF]H017[FF:5F](E625)[5F:FF]0H012[FF:20]"},
        {V(0x2023), "x[20:FD](2023)[FD:20]"},
    };
    for (const auto& c : cases) {
        YStr text;
        text.SetText("x", false);
        YStitch_MarkTable::MarkToText(c.mark, text);
        EXPECT_EQ(Dump(text), c.dump) << c.mark.charset;
        EXPECT_EQ(text.Count(), 2) << c.mark.charset; // hidden codes are not characters
    }
}

TEST(LinePattern, ThreadLineRowsNameTheirType) {
    for (int row = 1; row <= 12; ++row) {
        int kind = 0, v1 = 0, v2 = 9;
        // v2 starts at 9, so the expected 0 has to be written by the call.
        YStitch_LinePattern(row, kind, v1, v2);
        EXPECT_EQ(kind, 2) << row;
        EXPECT_EQ(v1, row);
        EXPECT_EQ(v2, 0) << row;
    }
}

TEST(LinePattern, RowsAndOutside) {
    // Rows below 0 and above 14 give the same zeros as row 0, the plain line. Rows 13 and 14 are
    // the two of kind 1.
    const struct {
        int row, kind, v1, v2;
    } cases[] = {
        {-1, 0, 0, 0}, {0, 0, 0, 0},  {1, 2, 1, 0},  {6, 2, 6, 0},    {12, 2, 12, 0},
        {13, 1, 1, 2}, {14, 1, 3, 4}, {15, 0, 0, 0}, {1000, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int kind = 9, v1 = 9, v2 = 9;
        YStitch_LinePattern(c.row, kind, v1, v2);
        EXPECT_EQ(kind, c.kind) << c.row;
        EXPECT_EQ(v1, c.v1) << c.row;
        EXPECT_EQ(v2, c.v2) << c.row;
    }
}

// The lookup by values is the inverse of the table, and all three values must match one row: {1,
// 3, 2} takes its 3 from row 14 and its 2 from row 13, so it belongs to neither and gives -1.
TEST(LinePattern, EachRowIsFoundByItsValuesAndOtherValuesByNone) {
    for (int row = 0; row < kLinePatternRows; ++row) {
        int kind = 0, v1 = 0, v2 = 0;
        YStitch_LinePattern(row, kind, v1, v2);
        EXPECT_EQ(YStitch_LinePatternRow(kind, v1, v2), row);
    }
    const struct {
        int kind, v1, v2;
    } others[] = {{2, 13, 0}, {2, 0, 0}, {1, 3, 2}, {0, 1, 0}, {3, 0, 0}};
    for (const auto& c : others)
        EXPECT_EQ(YStitch_LinePatternRow(c.kind, c.v1, c.v2), -1) << c.kind << " " << c.v1;
}

} // namespace

namespace {

// Every field of every entry takes a value of its own, from a seed.
void Scribble(YStitch_MarkTable& t, int seed) {
    // Two seeds that follow each other differ in each field of an entry, so a restore that misses
    // a field is caught. Entry 1 with seed 2 gets colour 1002, mark 0x2024, line kind 0 and line
    // values 3 and -3.
    for (int n = 1; n <= YStitch_MarkTable::kEntries; ++n) {
        YStitch_MarkTable_Item* e = t.Entry(n);
        e->color = n * 1000 + seed;
        e->mark = {static_cast<std::uint32_t>(0x2021 + (n + seed) % 90), kMarkVector};
        e->lineKind = (n + seed) % 3;
        e->lineValue1 = n + seed;
        e->lineValue2 = -n - seed;
    }
}

void ExpectScribbled(const YStitch_MarkTable& t, int seed) {
    // These formulas must stay the same as in Scribble.
    for (int n = 1; n <= YStitch_MarkTable::kEntries; ++n) {
        const YStitch_MarkTable_Item* e = t.Entry(n);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->color, n * 1000 + seed) << n;
        EXPECT_EQ(e->mark.code, static_cast<std::uint32_t>(0x2021 + (n + seed) % 90)) << n;
        EXPECT_EQ(e->mark.charset, kMarkVector) << n;
        EXPECT_EQ(e->lineKind, (n + seed) % 3) << n;
        EXPECT_EQ(e->lineValue1, n + seed) << n;
        EXPECT_EQ(e->lineValue2, -n - seed) << n;
    }
}

class MarkUndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.Create());
        // The undo store works on the fixture's table through a pointer, so both recording and
        // restoring act on that table.
        undo.table = &table;
    }
    YStitch_MarkTable table;
    YUndo_YStitch_MarkTable undo;
};

TEST_F(MarkUndoTest, RecordThenRestoreBringsBackEveryEntry) {
    Scribble(table, 1);
    // Reset takes the first snapshot and each Record adds the state after a change, which makes
    // three records here. From the last one there are two steps back, and the third is refused.
    undo.Reset(); // base snapshot
    Scribble(table, 2);
    undo.Record();
    Scribble(table, 3);
    undo.Record();
    ASSERT_EQ(undo.history.GetCount(), 3);
    ASSERT_TRUE(undo.Step(false));
    ExpectScribbled(table, 2);
    ASSERT_TRUE(undo.Step(false));
    ExpectScribbled(table, 1);
    EXPECT_FALSE(undo.Step(false));
    ASSERT_TRUE(undo.Step(true));
    ExpectScribbled(table, 2);
    ASSERT_TRUE(undo.Step(true));
    ExpectScribbled(table, 3);
}

TEST_F(MarkUndoTest, RecordsAreTypeZeroCopies) {
    undo.Reset();
    Scribble(table, 4);
    undo.Record();
    YVarItem* record = undo.history.Current();
    ASSERT_NE(record, nullptr);
    // The type id is that of the base class, so it can't tell a mark table record from a plain
    // item; the dynamic_cast below can.
    EXPECT_EQ(record->TypeId(), kVarItemBase);
    auto* snapshot = dynamic_cast<YVarItem_YStitch_MarkTable_List*>(record);
    ASSERT_NE(snapshot, nullptr);
    Scribble(table, 5); // the record does not follow the table
    ExpectScribbled(snapshot->table, 4);
}

// Without a Reset the store isn't switched on, and Record returns without adding anything.
TEST_F(MarkUndoTest, DisabledStoreRecordsNothing) {
    undo.Record();
    EXPECT_EQ(undo.history.GetCount(), 0);
}

TEST_F(MarkUndoTest, RestoreIgnoresNullForeignAndAbsent) {
    Scribble(table, 6);
    // Records that can't be restored leave the table as it is: null, an item of another class, and
    // a snapshot whose own table was never created. In the last case the target is absent, and
    // Restore must not create it.
    undo.Restore(nullptr);
    YVarItem plain;
    undo.Restore(&plain);
    ExpectScribbled(table, 6);
    YVarItem_YStitch_MarkTable_List empty; // its table never created
    undo.Restore(&empty);
    ExpectScribbled(table, 6);
    YStitch_MarkTable absent;
    undo.table = &absent;
    YVarItem_YStitch_MarkTable_List full;
    ASSERT_TRUE(full.table.Create());
    undo.Restore(&full);
    EXPECT_FALSE(absent.Present());
}

TEST_F(MarkUndoTest, FailedSnapshotPushesNothing) {
    undo.Reset();
    const int before = undo.history.GetCount();
    // Fails the first allocation of a record and then the second. In both cases the history must
    // keep its length, so a half-built snapshot never becomes a step.
    for (int fail = 0; fail < 2; ++fail) {
        YAlloc_FailAfter(fail);
        undo.Record();
        // Failures are switched off before the check, so the check itself can allocate.
        YAlloc_FailAfter(-1);
        EXPECT_EQ(undo.history.GetCount(), before) << fail;
    }
}

} // namespace
