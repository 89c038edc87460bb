// Paste colour matching: the pasted picture's colours against the colour table
// and the palette, each distinct colour resolved once.
#include "colortable_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mywintest::ColorTableTest;

// Checks how the colours of a pasted picture are mapped to the colour table and the palette. Each
// test fills a floating picture with chosen colours, sets their indices to this marker value, runs
// MatchPastedColors() and reads back colour, index, list rows and log tags. An index still at 99
// shows that the matching passed the pixel over. Colours must be added to the table before
// Paste(), which clears the undo histories.
constexpr std::uint32_t kUntouched = 99;

class PasteMatchTest : public ColorTableTest {
protected:
    // A pasted picture of one row of the colours, every index kUntouched.
    void Paste(const std::vector<COLORREF>& colours) {
        const int n = static_cast<int>(colours.size());
        View().CreateFloating(n * YStitch::kCellPixels, YStitch::kCellPixels);
        YADIB* f = View().GetFloatImage();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->A(), nullptr);
        for (int i = 0; i < n; ++i)
            for (int p = 0; p < 4; ++p) {
                // Each colour fills a 2 by 2 block, with p running across and then down: colour 3
                // covers x 6 and 7, y 0 and 1.
                const int x = i * 2 + p % 2, y = p / 2;
                f->D()->SetPixel(x, y, colours[static_cast<std::size_t>(i)]);
                f->A()->SetPixel(x, y, kUntouched);
            }
        View().pasteKind = 'D';
        // Drops the log entries of earlier Add calls, so that Tags() afterwards shows what the
        // matching recorded.
        Win().ResetUndoHistories();
    }
    // Reads the block's last pixel, so a match that changed only the first pixel of a cell would
    // be noticed.
    COLORREF PastedColour(int i) { return View().GetFloatImage()->D()->GetColor(i * 2 + 1, 1); }
    std::uint32_t PastedIndex(int i) { return View().GetFloatImage()->A()->GetPixel(i * 2 + 1, 1); }
    // 0 stands for a colour without an entry.
    std::uint32_t EntryOf(COLORREF c) {
        return static_cast<std::uint32_t>(View().markTable.IndexOfColor(c));
    }
};

struct MatchCase {
    const char* what;
    COLORREF pasted;
    COLORREF becomes;
    bool indexed; // the index becomes the entry of the colour it becomes
};

TEST_F(PasteMatchTest, EachColourKeptOrMappedAndIndexed) {
    const COLORREF fabric = Win().FabricColor();
    const MatchCase cases[] = {
        {"in the table", Colour(2), Colour(2), true},
        {"on the palette only", Colour(4), Colour(4), true},
        {"far from every cell: the nearest", RGB(0, 0, 230), Colour(3), true},
        {"as far from cells 1 and 6: the first in grid order", RGB(200, 0, 100), Colour(1), true},
        {"black", RGB(0, 0, 0), RGB(0, 0, 0), false},
        {"white", RGB(255, 255, 255), RGB(255, 255, 255), false},
        {"fabric", fabric, fabric, false},
    };
    // Only colour 2 has an entry at the start; colours 4, 3 and 1 must get theirs through the
    // matching.
    Add(2);
    std::vector<COLORREF> colours;
    for (const MatchCase& c : cases)
        colours.push_back(c.pasted);
    Paste(colours);
    Win().MatchPastedColors();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const MatchCase& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PastedColour(i), c.becomes);
        if (c.indexed) {
            EXPECT_NE(EntryOf(c.becomes), 0u);
            EXPECT_EQ(PastedIndex(i), EntryOf(c.becomes));
            EXPECT_NE(Win().FindColorRow(c.becomes), 0);
        } else {
            // Black, white and the fabric colour are passed over, so the index keeps its 99.
            EXPECT_EQ(PastedIndex(i), kUntouched);
        }
    }
    // The new row belongs to the nearest palette colour; the pasted colour it replaced gets none.
    EXPECT_EQ(Win().FindColorRow(RGB(0, 0, 230)), 0);
}

TEST_F(PasteMatchTest, ColoursAllInTheTableLeaveThePictureAsItWas) {
    Add(1);
    Add(5);
    // Colour 5 comes first and twice, out of the order of adding. The colours stay, but the
    // indices go from 99 to the entries.
    Paste({Colour(5), Colour(1), Colour(5)});
    const int rows = Win().colorList.Count();
    Win().MatchPastedColors();
    EXPECT_EQ(PastedColour(0), Colour(5));
    EXPECT_EQ(PastedColour(1), Colour(1));
    EXPECT_EQ(PastedIndex(0), EntryOf(Colour(5)));
    EXPECT_EQ(PastedIndex(1), EntryOf(Colour(1)));
    EXPECT_EQ(Win().colorList.Count(), rows);
    EXPECT_TRUE(Tags().empty());
}

TEST_F(PasteMatchTest, OneUnmatchedColourAddsItsNearestOnceChainedToThePaste) {
    // Two distinct colours, blue 230 and blue 190, share Colour(3) as their nearest, so the second
    // must find the row the first one added: one row and one pair of log tags.
    Paste({RGB(0, 0, 230), RGB(0, 0, 230), RGB(0, 0, 190), RGB(0, 0, 230)});
    Win().MatchPastedColors();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PastedColour(i), Colour(3)) << i;
    EXPECT_EQ(Win().colorList.Count(), 1);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"MKT:SetClor/1", "CLT:SetClor/1"}));
}

// With 227 colours nothing more is added: a colour on the palette, and one
// whose nearest palette colour is not in the table, take the nearest colour of
// the table with its entry.
TEST_F(PasteMatchTest, AFullTableGivesTheNearestOfItsColours) {
    Add(2);
    ASSERT_TRUE(Win().AddColor(RGB(190, 200, 0), Name(1), nullptr, false, false));
    ASSERT_TRUE(Win().AddColor(RGB(0, 0, 240), Name(1), nullptr, false, false));
    // Three colours are in already, so 224 more fill the table; i ends at 223, which still fits
    // the red byte and keeps the fillers distinct.
    for (int i = 0; Win().colorList.Count() < YStitch_MarkTable::kMarkedEntries; ++i)
        ASSERT_TRUE(Win().AddColor(RGB(i, 128, 255), Name(1), nullptr, false, false));
    Paste({Colour(4), RGB(0, 0, 230), Colour(2)});
    // Taken after the paste and compared at the end, since a full table must leave the log
    // unchanged.
    const std::vector<std::string> tags = Tags();
    Win().MatchPastedColors();
    // Colour(4) is on the palette but has no entry, so it too is replaced. Blue 230 takes blue 240
    // from the table, because its nearest palette colour, Colour(3), has no entry.
    const COLORREF expected[] = {RGB(190, 200, 0), RGB(0, 0, 240), Colour(2)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PastedColour(i), expected[i]) << i;
        EXPECT_EQ(PastedIndex(i), EntryOf(expected[i])) << i;
    }
    EXPECT_EQ(Win().colorList.Count(), YStitch_MarkTable::kMarkedEntries);
    EXPECT_EQ(Tags(), tags);
}

TEST_F(PasteMatchTest, WithoutAFloatingPictureNothingHappens) {
    // Matching must cope with there being no picture, and add no row.
    View().FreeFloating();
    Win().MatchPastedColors();
    EXPECT_EQ(Win().colorList.Count(), 0);
}

} // namespace
