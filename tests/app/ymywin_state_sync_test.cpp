// The chart picture's colour indices brought in line with the mark table:
// indices renewed, colours added from the palette, colours replaced through
// an older chart's map, other colours added as "???" or, with the table full,
// given the index no row takes, unstitched pixels cleared, the log left alone.
#include "colortable_fixture.h"

#include "chart/ylegacycolormap.h"
#include "tests/chart/datafile_fixture.h"

#include <gtest/gtest.h>

namespace {

using mywintest::ColorTableTest;
using mywintest::Str;

constexpr COLORREF kSyncWhite = 0xFFFFFF;
constexpr COLORREF kStranger = RGB(201, 2, 3); // in no palette cell, nearest to P1

class SyncColorTableTest : public ColorTableTest {
protected:
    std::uint32_t A(int x, int y) { return Planes().A()->GetPixel(x, y); }
    COLORREF D(int x, int y) { return Planes().D()->GetColor(x, y); }
    std::uint32_t EntryOf(COLORREF colour) {
        return static_cast<std::uint32_t>(View().markTable.IndexOfColor(colour));
    }
    // A map whose new colours are palette colours 2 and 1.
    void MakeMap(YLegacyColorMap& map) {
        datafiletest::MakePicture(map.oldMap, 2, 1, {RGB(1, 1, 1), RGB(2, 2, 2)});
        datafiletest::MakePicture(map.newMap, 2, 1, {Colour(2), Colour(1)});
        ASSERT_TRUE(map.Index());
    }
};

TEST_F(SyncColorTableTest, IndicesAreRenewedFromTheMarkTable) {
    const int one = Add(1), two = Add(2);
    SetCell(0, 0, Colour(1), 7);
    SetCell(1, 0, Colour(2), 0);
    SetCell(2, 0, Colour(2), static_cast<std::uint32_t>(two));
    SetPixel(6, 0, kSyncWhite, 4); // fabric with a stray index
    Win().SyncColorTable();
    EXPECT_EQ(A(0, 0), static_cast<std::uint32_t>(one));
    EXPECT_EQ(A(1, 1), static_cast<std::uint32_t>(one));
    EXPECT_EQ(A(2, 0), static_cast<std::uint32_t>(two));
    EXPECT_EQ(A(4, 1), static_cast<std::uint32_t>(two));
    EXPECT_EQ(A(6, 0), 0u);
    EXPECT_EQ(D(0, 0), Colour(1));
    EXPECT_EQ(Win().colorList.Count(), 2);
}

TEST_F(SyncColorTableTest, ColoursOfThePaletteAreAddedInPictureOrder) {
    SetCell(3, 0, Colour(5), 0);
    SetCell(0, 1, Colour(3), 0);
    SetCell(1, 2, Colour(5), 0);
    Win().SyncColorTable();
    ASSERT_EQ(Win().colorList.Count(), 2);
    EXPECT_EQ(Win().colorList.GetItem(1)->color, Colour(5)) << "row 0 comes first";
    EXPECT_EQ(Str(Win().colorList.GetItem(1)->name), "P5");
    EXPECT_EQ(Win().colorList.GetItem(2)->color, Colour(3));
    EXPECT_NE(EntryOf(Colour(5)), 0u);
    EXPECT_EQ(A(6, 0), EntryOf(Colour(5)));
    EXPECT_EQ(A(3, 5), EntryOf(Colour(5)));
    EXPECT_EQ(A(0, 2), EntryOf(Colour(3)));
    EXPECT_EQ(Win().nextColorNumber, 3);
}

TEST_F(SyncColorTableTest, AColourOutsideThePaletteGetsARowNamedUnknown) {
    Add(1);
    SetCell(0, 0, kStranger, 1); // the index of another colour
    SetCell(1, 0, kStranger, 0);
    Win().SyncColorTable();
    EXPECT_EQ(D(0, 0), kStranger);
    ASSERT_EQ(Win().colorList.Count(), 2);
    EXPECT_EQ(Win().colorList.GetItem(2)->color, kStranger);
    EXPECT_EQ(Str(Win().colorList.GetItem(2)->name), "???");
    EXPECT_EQ(EntryOf(kStranger), 2u);
    EXPECT_EQ(A(0, 0), 2u);
    EXPECT_EQ(A(3, 1), 2u);
}

TEST_F(SyncColorTableTest, WithTheTableFullAStitchTakesTheIndexNoRowTakes) {
    YStitch_MarkTable& marks = View().markTable;
    for (int n = 1; n <= 227; ++n) {
        YStitch_MarkTable_Item* e = marks.Entry(n);
        e->color = static_cast<std::int32_t>(RGB(n, 9, 9));
        e->mark = YStitch_MarkTable::DefaultMark(n);
    }
    SetCell(0, 0, kStranger, 5); // the index of another colour
    SetCell(1, 0, kStranger, 0);
    SetCell(2, 0, Colour(3), 0); // a palette colour finds no room either
    SetCell(3, 0, RGB(4, 9, 9), 0);
    Win().SyncColorTable();
    EXPECT_EQ(A(0, 0), 228u);
    EXPECT_EQ(A(3, 1), 228u);
    EXPECT_EQ(A(4, 0), 228u);
    EXPECT_EQ(A(6, 0), 4u);
    EXPECT_EQ(D(0, 0), kStranger);
    EXPECT_EQ(D(4, 0), Colour(3));
    EXPECT_EQ(Win().colorList.Count(), 0);
    EXPECT_FALSE(marks.Entry(228)->InUse());
}

TEST_F(SyncColorTableTest, AnOlderChartsMapReplacesItByTheNearestColour) {
    YLegacyColorMap map;
    MakeMap(map);
    SetCell(0, 0, kStranger, 9);
    SetCell(1, 0, Colour(4), 0); // in the palette: added as it is
    Win().SyncColorTable(&map);
    EXPECT_EQ(D(0, 0), Colour(1));
    EXPECT_EQ(D(1, 1), Colour(1));
    EXPECT_EQ(A(0, 0), EntryOf(Colour(1)));
    EXPECT_NE(EntryOf(Colour(1)), 0u);
    EXPECT_EQ(D(2, 0), Colour(4));
    EXPECT_EQ(A(2, 0), EntryOf(Colour(4)));
    EXPECT_EQ(Win().colorList.Count(), 2);
}

TEST_F(SyncColorTableTest, AMapColourOutsideThePaletteGivesTheCellsOwnColourARow) {
    YLegacyColorMap map;
    datafiletest::MakePicture(map.oldMap, 1, 1, {RGB(1, 1, 1)});
    datafiletest::MakePicture(map.newMap, 1, 1, {RGB(7, 7, 7)});
    ASSERT_TRUE(map.Index());
    SetCell(0, 0, kStranger, 9);
    Win().SyncColorTable(&map);
    EXPECT_EQ(D(0, 0), kStranger);
    ASSERT_EQ(Win().colorList.Count(), 1);
    EXPECT_EQ(Str(Win().colorList.GetItem(1)->name), "???");
    EXPECT_EQ(A(0, 0), EntryOf(kStranger));
    EXPECT_EQ(EntryOf(kStranger), 1u);
}

TEST_F(SyncColorTableTest, OnACustomFabricAnIndexMakesAFabricColouredPixelAStitch) {
    YStitch_ClothInfo& cloth = View().chartInfo.cloth;
    cloth.fabricColorIndex = YStitch_ClothInfo::kCustomFabric;
    cloth.fabricColor = Colour(6);
    SetCell(0, 0, Colour(6), 3);  // a thread of the fabric's colour
    SetCell(1, 0, Colour(6), 0);  // fabric
    SetCell(2, 0, kSyncWhite, 0); // white is a thread here (the palette's blank cells)
    Win().SyncColorTable();
    EXPECT_NE(EntryOf(Colour(6)), 0u);
    EXPECT_EQ(A(0, 0), EntryOf(Colour(6)));
    EXPECT_EQ(A(2, 0), 0u);
    EXPECT_NE(EntryOf(kSyncWhite), 0u);
    EXPECT_EQ(A(4, 0), EntryOf(kSyncWhite));
    cloth.fabricColorIndex = 0; // white
    Win().SyncColorTable();
    EXPECT_EQ(A(4, 0), EntryOf(kSyncWhite)) << "a white thread on white fabric stays a stitch";
    EXPECT_EQ(A(2, 0), EntryOf(Colour(6)));
}

// On a standard fabric an index on a pixel of the fabric's colour is a stitch
// only when its thread has a row: a stray index is cleared and adds no row.
TEST_F(SyncColorTableTest, OnAStandardFabricAnIndexWithoutARowIsFabric) {
    View().chartInfo.cloth.fabricColorIndex = 0; // white
    Add(1);
    SetCell(0, 0, kSyncWhite, 1);
    SetCell(1, 0, kSyncWhite, 0);
    Win().SyncColorTable();
    EXPECT_EQ(EntryOf(kSyncWhite), 0u) << "no row added";
    EXPECT_EQ(A(0, 0), 0u);
    EXPECT_EQ(A(2, 0), 0u);
    ASSERT_TRUE(Win().AddColor(kSyncWhite, mywintest::YStrOf("B5200"), nullptr, false, false));
    SetCell(0, 0, kSyncWhite, 1);
    Win().SyncColorTable();
    ASSERT_NE(EntryOf(kSyncWhite), 0u);
    EXPECT_EQ(A(0, 0), EntryOf(kSyncWhite)) << "the row makes it a stitch of its thread";
    EXPECT_EQ(A(2, 0), 0u) << "without an index it is fabric";
}

TEST_F(SyncColorTableTest, TheLogRecordsNothingAndTheKeptCopyIsMarkedStale) {
    Add(1);
    Win().ResetUndoHistories();
    SetCell(0, 0, Colour(1), 0);
    SetCell(1, 0, Colour(2), 0);
    View().RefreshUndoCopy();
    ASSERT_TRUE(View().UndoCopyCurrent());
    Win().SyncColorTable();
    EXPECT_TRUE(Tags().empty());
    EXPECT_TRUE(Win().masterLogOn) << "recording restored";
    EXPECT_FALSE(View().UndoCopyCurrent());
    EXPECT_EQ(Win().colorList.Count(), 2);
}

} // namespace
