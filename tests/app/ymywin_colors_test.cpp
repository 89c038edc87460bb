// The colour table's rows: row texts, adding colours, numbering and the number
// sort of column 1, the stitch recount, and the look-ups between the chart's
// colours, the palette window and the drawing colour.
#include "colortable_fixture.h"

#include "app/ystitchpal.h"
#include "controls/yheader.h"
#include "foundation/ycolor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mywintest::ColorTableTest;
using mywintest::Str;
using mywintest::YStrOf;

// Column 1 of every row, in list order.
std::vector<std::string> Numbers(const YListBox_Col& list) {
    // List positions count from 1, so the loop runs from 1 up to and including Count(); starting
    // at 0 would ask for a row that does not exist.
    std::vector<std::string> out;
    for (int i = 1; i <= list.Count(); ++i)
        out.push_back(Str(YListBox_Field(list.GetItem(i)->text, 1)));
    return out;
}

// Columns also count from 1 and are the newline-separated fields of one row text: in "1\n\nm\nP1"
// column 2 is empty and column 4 is "P1".
std::string Column(const YLBItem_Col& row, int n) {
    return Str(YListBox_Field(row.text, n));
}

// One call of ColorRowText: the row text before, the column to replace, its new content and the
// whole row text expected afterwards.
struct RowTextCase {
    const char* text;
    int column;
    const char* replacement;
    const char* expected;
};

// The cases need no window or chart, since ColorRowText works on the text passed to it; that is
// why this suite does not use the colour table fixture.
class RowText : public testing::TestWithParam<RowTextCase> {};

// The text is edited in place, so comparing all of it also catches a separator lost or added
// beside the replaced column.
TEST_P(RowText, ReplacesOneColumnAndKeepsTheOthers) {
    const RowTextCase& c = GetParam();
    YStr text = YStrOf(c.text);
    YMyWin::ColorRowText(text, c.column, YStrOf(c.replacement), '\n');
    EXPECT_EQ(Str(text), c.expected);
}

// A missing column is made by adding separators: column 5 of a four-column row appends "\n10+2",
// and column 3 of an empty text first needs two separators, giving "\n\nx". An empty replacement
// clears the column but keeps its separators, so the later columns do not shift. Columns start at
// 1, so column 0 matches none and the text stays as it was.
INSTANTIATE_TEST_SUITE_P(Columns, RowText,
                         testing::Values(RowTextCase{"1\n\nm\nP1", 1, "7", "7\n\nm\nP1"},
                                         RowTextCase{"1\n\nm\nP1", 4, "P9", "1\n\nm\nP9"},
                                         RowTextCase{"1\n\nm\nP1", 5, "10+2", "1\n\nm\nP1\n10+2"},
                                         RowTextCase{"1\n\nm\nP1\n3", 5, "0", "1\n\nm\nP1\n0"},
                                         RowTextCase{"1\n\nm\nP1\n3", 3, "", "1\n\n\nP1\n3"},
                                         RowTextCase{"", 3, "x", "\n\nx"},
                                         RowTextCase{"a\nb", 0, "x", "a\nb"}));

// AddColor fills two stores, the mark table entry and the list row. The entry index it hands back
// belongs to the mark table and is separate from the row's place in the list; both are 1 here
// because both stores start empty.
TEST_F(ColorTableTest, TheFirstColourGetsRowOneEntryOneAndTheFirstMark) {
    int entry = 0;
    ASSERT_TRUE(Win().AddColor(Colour(1), Name(1), &entry, true, false));
    EXPECT_EQ(entry, 1);
    const YLBItem_Col* row = Win().colorList.GetItem(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, 1);
    EXPECT_EQ(row->symbol.code, 0x2023u);
    EXPECT_EQ(row->symbol.charset, kMarkVector);
    EXPECT_EQ(row->color, Colour(1));
    EXPECT_EQ(Column(*row, 1), "1");
    EXPECT_EQ(Column(*row, 2), "");
    YStr mark;
    // The expected mark text comes from MarkToText and not from a literal, because the column
    // holds more than the bare character.
    YStitch_MarkTable::MarkToText(YChar{0x2023, kMarkVector}, mark);
    EXPECT_EQ(Column(*row, 3), Str(mark));
    EXPECT_EQ(Column(*row, 4), "P1");
    EXPECT_EQ(Win().colorList.Current(), 1);
    EXPECT_EQ(Win().nextColorNumber, 2);
    const YStitch_MarkTable_Item* e = View().markTable.Entry(1);
    EXPECT_EQ(static_cast<COLORREF>(e->color), Colour(1));
    // The mark table's tag comes before the list's, and the undo label is taken from the later of
    // the two.
    EXPECT_EQ(Tags(), (std::vector<std::string>{"MKT:SetClor/1", "CLT:SetClor/0"}));
    EXPECT_EQ(UndoLabel(), "Undo - CLT:SetClor");
    EXPECT_EQ(UndoStates(), "1/0 1/0");
    EXPECT_EQ(Str(Win().CountStatusText()), " Total 1 Color / 0 Count");
}

// The mark column keeps the hidden codes that pick the chart font when other
// columns are rewritten.
TEST_F(ColorTableTest, RewritingColumnsKeepsTheMarksFontCodes) {
    Add(1);
    // The pointer is taken before the three rewrites and read after them, so they must edit this
    // row in place and not swap it for a new one.
    YLBItem_Col* row = Win().colorList.GetItem(1);
    Win().ChangeMark('x', kMarkLatin);
    Win().RecountStitches();
    Win().RenumberColors();
    YStr expected = YStrOf("1\n\n");
    // MarkToText adds to the text it is given, so the expected row grows from left to right:
    // number and empty column, then the mark, then the name and a stitch count of 0.
    YStitch_MarkTable::MarkToText(YChar{'x', kMarkLatin}, expected);
    expected.SetText("\nP1\n0", true);
    EXPECT_EQ(Str(row->text), Str(expected));
}

// DeleteColor finds its row by colour, not by position. The deleted row is the last of three, and
// the selection goes to row 1 and not to the neighbouring row 2.
TEST_F(ColorTableTest, DeletingAColourMakesRowOneCurrent) {
    Add(1);
    Add(2);
    Add(3);
    Win().DeleteColor(Colour(3));
    EXPECT_EQ(Win().colorList.Current(), 1);
    EXPECT_EQ(Win().colorList.Count(), 2);
    Win().DeleteColor(RGB(1, 2, 3));
    EXPECT_EQ(Win().colorList.Count(), 2) << "no row of that colour: nothing deleted";
}

// AddColorIfMissing returns false for two different reasons, a colour the palette lacks and a
// colour that already has a row, so a false result alone does not tell whether a row exists. The
// caller passes no name: "P5" is looked up in the palette.
TEST_F(ColorTableTest, AColourNotInThePaletteIsNotAdded) {
    EXPECT_FALSE(Win().AddColorIfMissing(RGB(1, 2, 3), true, false));
    EXPECT_EQ(Win().colorList.Count(), 0);
    EXPECT_TRUE(Win().AddColorIfMissing(Colour(5), true, false));
    EXPECT_FALSE(Win().AddColorIfMissing(Colour(5), true, false)) << "already a row";
    ASSERT_EQ(Win().colorList.Count(), 1);
    EXPECT_EQ(Str(Win().colorList.GetItem(1)->name), "P5");
}

// With 227 colours no entry is left: a further colour gets no row, no entry
// (whose index 0 would read as "no stitch") and no tags.
TEST_F(ColorTableTest, AColourTheFullTableCannotTakeGetsNoRow) {
    // The colours differ in their red byte, which runs from 1 to 227 and so stays below 256; no
    // two are equal. The names may repeat, as all these rows share Name(1).
    for (int i = 1; i <= YStitch_MarkTable::kMarkedEntries; ++i)
        ASSERT_TRUE(Win().AddColor(RGB(i, 0, 100), Name(1), nullptr, false, false)) << i;
    // Taken once the table is full, so that the comparison further down shows whether the two
    // refused calls recorded anything.
    const std::vector<std::string> tags = Tags();
    // The 9 is there to be overwritten: finding 0 afterwards proves that the refused call sets the
    // entry and does not leave the caller's old value.
    int entry = 9;
    EXPECT_FALSE(Win().AddColor(Colour(4), Name(4), &entry, true, false));
    EXPECT_EQ(entry, 0);
    EXPECT_FALSE(Win().AddColorIfMissing(Colour(5), true, false));
    EXPECT_EQ(Win().colorList.Count(), YStitch_MarkTable::kMarkedEntries);
    EXPECT_EQ(Win().FindColorRow(Colour(4)), 0);
    EXPECT_EQ(View().markTable.IndexOfColor(Colour(4)), 0);
    EXPECT_EQ(Tags(), tags);
    // The next number is 228, one past the last row; a refused colour must not use up a number.
    EXPECT_EQ(Win().nextColorNumber, YStitch_MarkTable::kMarkedEntries + 1);
}

TEST_F(ColorTableTest, TheLogRecordsNothingWhileItIsOff) {
    // The log has to be off before the first Add. The rows are still added; what is missing is the
    // tags and the undo states, so the undo label is the bare word.
    Win().masterLogOn = false;
    Add(1);
    Add(2);
    EXPECT_TRUE(Tags().empty());
    EXPECT_EQ(Win().colorList.Count(), 2);
    EXPECT_EQ(UndoLabel(), "Undo");
    EXPECT_EQ(UndoStates(), "0/0 0/0");
}

// Twelve rows sort by their numbers: with the number kind "10" stays after "9".
TEST_F(ColorTableTest, ColumnOneSortsAsNumbersSoTwelveColoursKeepTheirOrder) {
    YListBox_Col& list = Win().colorList;
    // The list window is created first and the header on top of it; the column count and sort
    // kinds checked below are read after both calls.
    ASSERT_TRUE(list.Create({0, 0, 299, 199}, dlg_, YMyWin::kIdColorList));
    ASSERT_TRUE(Win().CreateColorListHeader());
    EXPECT_EQ(list.SortKind(1), YListBox_Col::kSortNumber);
    EXPECT_EQ(list.SortKind(2), YListBox_Col::kSortColour);
    EXPECT_EQ(list.ColumnCount(), 5);
    for (int n = 1; n <= 12; ++n)
        Add(n);
    const std::vector<std::string> inOrder = {"1", "2", "3", "4",  "5",  "6",
                                              "7", "8", "9", "10", "11", "12"};
    EXPECT_EQ(Numbers(list), inOrder);
    list.Sort(1, 1, 0);
    Win().RenumberColors();
    EXPECT_EQ(Numbers(list), inOrder);
    // The numbers alone would prove little, since RenumberColors writes 1 to 12 whatever order the
    // sort left. The colours show that no row has moved.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(list.GetItem(i)->color, Colour(i)) << i;
    // As text the same sort would move rows 10 to 12 before row 2.
    list.SetColumnSortKind(1, 0);
    list.Sort(1, 1, 0);
    // Compared as text, "1" is followed by "10", "11" and "12" and only then by "2", so the tenth
    // colour lands in row 2.
    EXPECT_EQ(list.GetItem(2)->color, Colour(10));
}

// Removing the second of four rows leaves the numbers 1, 3 and 4. Renumbering closes the gap in
// the number column and in the row keys alike, and sets the next number back from 5 to 4.
TEST_F(ColorTableTest, RenumberingFollowsTheListOrder) {
    for (int n = 1; n <= 4; ++n)
        Add(n);
    SelectRow(2);
    ASSERT_TRUE(Win().colorList.DeleteCurrent());
    Win().RenumberColors();
    EXPECT_EQ(Numbers(Win().colorList), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Win().colorList.GetItem(3)->key, 3);
    EXPECT_EQ(Win().nextColorNumber, 4);
}

// Column 5 reads crosses "+" other stitches, and the plus part is left out when there are no
// others. The total is 10 + 2 for colour 1 and 1 + 1 for colour 3, which makes 14: the cut line
// gets a row in the table but is not part of the total. Colour 2 has a row and no stitch, so two
// colours are used while the status text says three.
TEST_F(ColorTableTest, RecountShowsCrossesPlusOtherStitchesAndBuildsTheTableRows) {
    Add(1);
    Add(2);
    Add(3);
    Stitch(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}});
    Line(1);
    Line(1, YStitch_ColTable_Item::kBackstitch, 6.0);
    Stitch(3, {{0, 5}});
    Line(3, YStitch_ColTable_Item::kFrenchKnot);
    Line(0, YStitch_ColTable_Item::kCutLine);
    // A fabric pixel of colour 1 is no stitch.
    Planes().D()->SetPixel(0, 18, Colour(1));
    Win().RecountStitches();
    const YListBox_Col& list = Win().colorList;
    EXPECT_EQ(Column(*list.GetItem(1), 5), "10+2");
    EXPECT_EQ(Column(*list.GetItem(2), 5), "0");
    EXPECT_EQ(Column(*list.GetItem(3), 5), "1+1");
    EXPECT_EQ(View().usedColors, 2);
    EXPECT_EQ(View().stitchTotal, 14);
    EXPECT_EQ(Str(Win().CountStatusText()), " Total 3 Color / 14 Count");
    // An expected table row. A group header has colour 0 and count -1, which sets it apart from a
    // colour that is listed with 0 stitches.
    struct Row {
        int type;
        COLORREF colour;
        int count;
    };
    // Colour 2 has no stitch: it is listed with the crosses, counted 0.
    const std::vector<Row> expected = {
        {0, 0, -1}, {0, Colour(1), 10}, {0, Colour(2), 0}, {0, Colour(3), 1},
        {1, 0, -1}, {1, Colour(1), 2},  {2, 0, -1},        {2, Colour(3), 1},
        {9, 0, -1}, {9, 0x0000FF, 1},
    };
    // The size is asserted first because the loop indexes the expected rows by the table's own
    // count; a longer table would otherwise read past their end.
    ASSERT_EQ(View().colTable.GetCount(), static_cast<int>(expected.size()));
    for (int i = 1; i <= View().colTable.GetCount(); ++i) {
        const YStitch_ColTable_Item& item = *View().colTable.GetAt(i);
        // The table counts from 1 and the vector from 0, hence the shift by one.
        const Row& r = expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(item.stitchType, r.type) << i;
        EXPECT_EQ(item.color, r.colour) << i;
        EXPECT_EQ(item.count, r.count) << i;
    }
    // Row 1 is the header of the crosses, so row 2 is the first colour; it takes its mark and
    // thread name from the chart's colour 1.
    const YStitch_ColTable_Item& first = *View().colTable.GetAt(2);
    EXPECT_EQ(first.markCode, 0x2023u);
    EXPECT_EQ(Str(first.threadName), "P1");
    EXPECT_EQ(first.textColor, YColor_Contrast(Colour(1)));
    // The last row is the cut line. It belongs to no chart colour, so it has a blank as its mark
    // and a fixed red, 0x0000FF in COLORREF order, and it carries its own line values.
    const YStitch_ColTable_Item& cut = *View().colTable.GetAt(10);
    EXPECT_EQ(cut.markCode, 0x20u);
    EXPECT_EQ(cut.lineKind, 1);
    EXPECT_EQ(cut.lineValue1, 3);
    EXPECT_EQ(cut.lineValue2, 4);
    EXPECT_TRUE(View().colTable.GetAt(1)->IsHeader());
}

// Cells count by their colour, whichever entry their index names.
TEST_F(ColorTableTest, RecountCountsCellsByColourEvenUnderAnotherEntry) {
    Add(1);
    Add(2);
    Stitch(1, {{0, 0}, {1, 0}});
    // Cells 2 and 3 have colour 2 under entry 1, and cell 4 has colour 1 under entry 2. By colour
    // that gives 2 + 1 = 3 and 2; counting by entry would give 4 and 1.
    SetCell(2, 0, Colour(2), 1);
    SetCell(3, 0, Colour(2), 1);
    SetCell(4, 0, Colour(1), 2);
    Win().RecountStitches();
    EXPECT_EQ(Column(*Win().colorList.GetItem(1), 5), "3");
    EXPECT_EQ(Column(*Win().colorList.GetItem(2), 5), "2");
    EXPECT_EQ(View().stitchTotal, 5);
}

// An erased chart keeps its colour in the table, counted 0; without colours the
// table is empty.
TEST_F(ColorTableTest, RecountOfAnErasedChartListsItsColourCountedZero) {
    Add(1);
    Stitch(1, {{0, 0}});
    Win().RecountStitches();
    ASSERT_EQ(View().colTable.GetCount(), 2);
    // Index 0 in plane A means no stitch, so this erases the crosses although nothing clears the
    // colours in plane D. The recount must therefore look at both planes.
    Planes().A()->Fill(0);
    Win().RecountStitches();
    ASSERT_EQ(View().colTable.GetCount(), 2);
    EXPECT_TRUE(View().colTable.GetAt(1)->IsHeader());
    EXPECT_EQ(View().colTable.GetAt(1)->stitchType, YStitch_ColTable_Item::kCross);
    EXPECT_EQ(View().colTable.GetAt(2)->color, Colour(1));
    EXPECT_EQ(View().colTable.GetAt(2)->count, 0);
    EXPECT_EQ(View().usedColors, 0);
    EXPECT_EQ(Column(*Win().colorList.GetItem(1), 5), "0");
    // Just the list is emptied and the mark table is left alone: the recount takes its colours
    // from the rows, and without rows even the header of the crosses goes.
    Win().colorList.Clear();
    Win().RecountStitches();
    EXPECT_EQ(View().colTable.GetCount(), 0);
}

// ColorInUse answers 1 for a colour with crosses, 2 for one found in the drawn lines, and 0 for
// neither. Fabric pixels have no index in plane A and so do not count as use.
TEST_F(ColorTableTest, ColourInUseTellsStitchesFromBackStitchesFromFabric) {
    Add(1);
    Add(2);
    Stitch(1, {{3, 3}});
    Line(2);
    Planes().D()->SetPixel(0, 0, Colour(3)); // fabric of that colour
    EXPECT_EQ(Win().ColorInUse(Colour(1)), 1);
    EXPECT_EQ(Win().ColorInUse(Colour(2)), 2);
    EXPECT_EQ(Win().ColorInUse(Colour(3)), 0);
    // With -1 the back stitch is counted whatever its type; with type 2, the one the recount gives
    // to French knots, it is left out.
    EXPECT_EQ(YShapeSet_CountColor(&View(), -1, Colour(2)), 1);
    EXPECT_EQ(YShapeSet_CountColor(&View(), 2, Colour(2)), 0);
}

// Change Color combines into a colour the chart already has, by a row or by
// stitches, so that one colour never has two rows; it replaces otherwise. The
// recount then counts every cell once.
TEST_F(ColorTableTest, ChangeColorCombinesIntoAColourWithARowOrStitches) {
    const struct {
        const char* what;
        bool row, stitched, line;
        bool combined;
    } cases[] = {
        {"a row, no stitches", true, false, false, true},
        {"a row and stitches", true, true, false, true},
        {"neither", false, false, false, false},
        {"only a back stitch", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one window, so rows, marks, crosses and shapes are all emptied first; a
        // leftover of colour 2 would turn a replacement into a combination.
        Win().colorList.Clear();
        View().markTable.Clear();
        Planes().A()->Fill(0);
        View().shapes.Clear();
        Add(1);
        Stitch(1, {{0, 0}, {1, 0}, {2, 0}});
        if (c.row) Add(2);
        if (c.stitched) Stitch(2, {{5, 5}});
        if (c.line) Line(2);
        // Added after any back stitch, so the knot is the last shape and can be fetched by the
        // count below. It also gives each case at least one stitch that is no cross.
        Line(1, YStitch_ColTable_Item::kFrenchKnot);
        SelectRow(1);
        // ChangeColor works on the current row, so the selection has to come before it.
        Win().ChangeColor(Colour(2), Name(2));
        ASSERT_EQ(Win().colorList.Count(), 1);
        EXPECT_EQ(Win().FindColorRow(Colour(1)), 0);
        const YLBItem_Col& row = *Win().colorList.GetItem(1);
        EXPECT_EQ(row.color, Colour(2));
        EXPECT_EQ(Str(row.name), "P2");
        EXPECT_EQ(Win().ColorInUse(Colour(1)), 0);
        const YShape* knot = View().shapes.GetAt(View().shapes.Count());
        EXPECT_EQ(knot->colour, Colour(2));
        // A knot has a fill as well as a line colour, and both have to follow the change.
        EXPECT_EQ(knot->fillColour, Colour(2));
        const std::string tag = Tags().back();
        EXPECT_EQ(tag, c.combined ? "IMG:Col Combined/0" : "IMG:ColReplace/0");
        Win().RecountStitches();
        // With stitches in colour 2 the merged row holds 3 + 1 = 4 crosses and the knot, "4+1",
        // total 5. With just a back stitch it is "3+2", also 5.
        const int cells = 3 + (c.stitched ? 1 : 0);
        EXPECT_EQ(Column(row, 5), std::to_string(cells) + "+" + (c.line ? "2" : "1"));
        EXPECT_EQ(View().stitchTotal, cells + 1 + (c.line ? 1 : 0));
    }
}

TEST_F(ColorTableTest, DrawingInAMissingColourAddsItWithThePaletteName) {
    YPalWin& p = Win().palette;
    // The palette runs down its columns from cell 0, so column 0, row 3 holds the fourth colour.
    p.SetCellCursor(false, 0, 3);
    Win().CurrentColorFromPalette();
    EXPECT_EQ(View().foreground[0], Colour(4));
    EXPECT_EQ(View().foreground[1], 0u) << "no entry yet";
    EXPECT_EQ(Str(Win().drawingColorName), "P4");
    // This call adds the missing row, and the drawing colour then gets the new entry index in
    // foreground[1].
    Win().SelectColorRowOfCurrent(true, true);
    ASSERT_EQ(Win().colorList.Count(), 1);
    EXPECT_EQ(Str(Win().colorList.GetItem(1)->name), "P4");
    EXPECT_EQ(View().foreground[1], 1u);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"MKT:SetClor/1", "CLT:SetClor/1"}));
    Win().SelectColorRowOfCurrent(true, true);
    EXPECT_EQ(Win().colorList.Count(), 1) << "found, not added again";
}

TEST_F(ColorTableTest, SyncingTheCurrentRowMovesThePaletteCursorAndTheLineStyle) {
    Add(2);
    Add(7);
    // Entry 2 is colour 7's, as it was added second; entries follow the order of adding, not the
    // colour's number. The three values are distinct so that a mix-up in the line style would
    // show.
    View().markTable.Entry(2)->lineKind = 1;
    View().markTable.Entry(2)->lineValue1 = 3;
    View().markTable.Entry(2)->lineValue2 = 4;
    // SelectRow takes the number given to Add, not a list position: the list has two rows here.
    SelectRow(7);
    Win().SyncCurrentColor(false);
    EXPECT_EQ(View().foreground[0], Colour(7));
    EXPECT_EQ(View().foreground[1], 2u);
    EXPECT_EQ(Str(Win().drawingColorName), "P7");
    EXPECT_EQ(Win().palette.GetColorAtCursor(), Colour(7));
    EXPECT_EQ(View().lineStyle.colour, Colour(7));
    EXPECT_EQ(View().lineStyle.fillColour, Colour(7)) << "a French knot's filled circle";
    EXPECT_EQ(View().lineStyle.lineKind, 1);
    EXPECT_EQ(View().lineStyle.pattern, 3);
    EXPECT_EQ(View().lineStyle.dashPeriod, 4);
}

TEST_F(ColorTableTest, PaletteCellsByColourAndByName) {
    YPalWin& p = Win().palette;
    // Both start at -1, which is no cell, so the values checked must come from the search. Colour
    // 12 opens the second column because eleven colours fill the first.
    int row = -1, column = -1;
    YStr name;
    ASSERT_TRUE(YPalWin_FindColor(&row, &column, &p, Colour(12), name));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(Str(name), "P12");
    EXPECT_FALSE(YPalWin_FindColor(&row, &column, &p, RGB(1, 2, 3), name));
    // A failed search clears the name, so "P12" from the call before does not linger.
    EXPECT_EQ(Str(name), "");
    COLORREF colour = 0;
    ASSERT_TRUE(YPalWin_FindByName(&p, YStrOf("P9"), &colour));
    EXPECT_EQ(colour, Colour(9));
    EXPECT_FALSE(YPalWin_FindByName(&p, YStrOf("P99"), &colour));
    // FindByName just reports a colour, while SelectByName also moves the palette cursor.
    ASSERT_TRUE(YPalWin_SelectByName(&p, YStrOf("P11")));
    EXPECT_EQ(p.GetColorAtCursor(), Colour(11));
    YStr found;
    ASSERT_TRUE(Win().SelectPaletteColor(Colour(3), found, false));
    EXPECT_EQ(Str(found), "P3");
    EXPECT_EQ(Str(p.CurrentCellName()), "P3");
}

TEST_F(ColorTableTest, AnUnknownNameSelectsTheFirstNamedCellThatIsNotZero) {
    YPalWin& p = Win().palette;
    // A name of "0" is passed over by the fallback, so the first usable cell becomes P2. Selecting
    // P5 beforehand shows that an unknown name really moves the cursor and does not leave it where
    // it was.
    p.Table(YPalWin::kTableNames)->GetAt(1)->AssignText("0");
    Win().SelectColorByName(YStrOf("P5"));
    EXPECT_EQ(Str(p.CurrentCellName()), "P5");
    Win().SelectColorByName(YStrOf("none"));
    EXPECT_EQ(Str(p.CurrentCellName()), "P2");
}

TEST_F(ColorTableTest, PaletteMarkersShowTheColourAndTheChartColours) {
    Add(1);
    Add(3);
    YPalWin& p = Win().palette;
    p.GetEditImage()->A()->SetPixel(9, 10, 7); // an unrelated cell keeps its value
    // Plane A of the palette image takes the markers: 1 for the colour passed in, 2 for colours
    // that have a row in the chart, 0 for a neighbour that is neither. Colour 2 has no row, so its
    // cell shows the plain 1.
    YStitchPal_MarkChartColors(&Win().palette, Win(), Colour(2));
    EXPECT_EQ(p.GetAValue(0, 0), 2u);
    EXPECT_EQ(p.GetAValue(0, 1), 1u);
    EXPECT_EQ(p.GetAValue(0, 2), 2u);
    EXPECT_EQ(p.GetAValue(0, 3), 0u);
    EXPECT_EQ(p.GetAValue(9, 10), 7u);
}

} // namespace
