// Older charts converted through the colour maps: colours of stitched pixels
// and of shapes, petite stitches in mixed cells, plain cut lines, the palette
// version and the result.
#include "mywin_fixture.h"

#include "chart/ylegacycolormap.h"
#include "imaging/yshape.h"
#include "tests/chart/datafile_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datafiletest::PackEntry;

constexpr COLORREF kWhite = 0xFFFFFF;
// kA to kC appear in the old map of code 1 and kD does not, so a test uses kD wherever it needs a
// lookup that fails.
constexpr COLORREF kA = 0x102030, kB = 0x405060, kC = 0x708090, kD = 0xA0B0C0;
// The new colours, paired with the old ones by position in the two pictures. kZ sits opposite the
// second kA pixel, so a kZ in a converted chart would mean that a later match had won over the
// first.
constexpr COLORREF kX = 0x0000FF, kY = 0x00FF00, kZ = 0xFF0000, kW = 0x808080;

// Each test loads maps_ from a small pack written into its own temporary folder, or from the real
// data file, then converts a chart and reads single pixels back. A fatal failure in SetUp skips
// the test body, but TearDown still runs.
class LegacyConvertTest : public mywintest::MyWinTest {
protected:
    void SetUp() override {
        MyWinTest::SetUp();
        dir_ = ytest::MakeTempDir("legacy");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        MyWinTest::TearDown();
        ytest::RemoveTempDir(dir_);
    }
    std::string Map(int width, int height, const std::vector<COLORREF>& colours) {
        YDIB picture;
        datafiletest::MakePicture(picture, width, height, colours);
        return datafiletest::PngBytes(dir_, picture);
    }
    // Code 1: A -> X (first of two pixels), B -> Y, C -> W; code 20: "C31" for both maps.
    YStr MakeMaps() {
        return datafiletest::WritePack(dir_, "maps.dat",
                                       {{"C11", Map(2, 2, {kA, kB, kA, kC})},
                                        {"C11B", Map(2, 2, {kX, kY, kZ, kW})},
                                        {"C31", Map(2, 2, {kA, kB, kC, kWhite})}});
    }
    // Hands a new shape to the view's set and does not delete it here. The returned pointer lets a
    // test read the colour and flags after the conversion.
    YShape* AddShape(int kind, COLORREF colour) {
        auto* shape = new YShape;
        shape->applicationKind = kind;
        shape->colour = colour;
        EXPECT_TRUE(View().GetShapeSet()->Add(shape));
        return shape;
    }
    // D and B take pixel positions, not cells: a cell covers two pixels each way, so cell (2, 0)
    // is read at x 4 and 5, y 0 and 1.
    COLORREF D(int x, int y) { return Planes().D()->GetPixel(x, y); }
    std::uint32_t B(int x, int y) { return Planes().B()->GetPixel(x, y); }

    std::filesystem::path dir_;
    YLegacyColorMap maps_;
};

TEST_F(LegacyConvertTest, StitchedPixelsAndShapesTakeTheNewColours) {
    ASSERT_TRUE(Win().LoadLegacyColorMaps(maps_, MakeMaps(), 1));
    MakeChart(3, 2);
    SetCell(0, 0, kA, 1);
    SetCell(1, 0, kB, 2);
    SetCell(2, 0, kC, 3);
    SetCell(0, 1, kA, 0); // a colour without a stitch stays
    YShape* back = AddShape(YStitch_ColTable_Item::kBackstitch, kB);
    YShape* knot = AddShape(YStitch_ColTable_Item::kFrenchKnot, kC);
    YShape* cut = AddShape(YStitch_ColTable_Item::kCutLine, kA);
    // Starts below the expected 0x10700, so the check at the end shows that the conversion itself
    // stamps the version.
    View().chartInfo.cloth.paletteVersion = 0x10500;

    EXPECT_TRUE(Win().ConvertLegacyColors(View(), maps_));
    // Walks the four pixels of a cell, so a half-converted cell is caught: i = 3 gives x = 1, y =
    // 1, and D(4 + x, y) is then the bottom-right pixel of cell (2, 0).
    for (int i = 0; i < 4; ++i) {
        const int x = i % 2, y = i / 2;
        EXPECT_EQ(D(x, y), kX);
        EXPECT_EQ(D(2 + x, y), kY);
        EXPECT_EQ(D(4 + x, y), kW);
        // kA is in the old map, yet this cell has index 0: the index decides whether a pixel is
        // converted, not its colour.
        EXPECT_EQ(D(x, 2 + y), kA);
        EXPECT_EQ(D(2 + x, 2 + y), kWhite) << "fabric";
        EXPECT_EQ(B(x, y), 0u) << "whole cells keep their kind";
    }
    EXPECT_EQ(back->colour, kY);
    EXPECT_EQ(knot->colour, kW);
    EXPECT_EQ(cut->colour, kA) << "a cut line keeps its colour";
    EXPECT_EQ(cut->renderFlags & YShape::kRenderPlain, YShape::kRenderPlain);
    EXPECT_EQ(back->renderFlags & YShape::kRenderPlain, 0u);
    EXPECT_EQ(View().chartInfo.cloth.paletteVersion, 0x10700u);
}

// A failed lookup does not stop the conversion. The other colours are still replaced and the
// version is still stamped; the return value alone tells that something was missing.
TEST_F(LegacyConvertTest, AColourTheOldMapLacksKeepsItsValueAndFails) {
    ASSERT_TRUE(Win().LoadLegacyColorMaps(maps_, MakeMaps(), 1));
    struct Case {
        const char* what;
        bool pixel; // the missing colour on a stitch, else on a shape
    };
    // With "stitch", the second cell holds kD and stays while the shape goes from kC to kW. With
    // "shape", the cell goes from kB to kY and the shape keeps kD.
    for (const Case c : {Case{"stitch", true}, Case{"shape", false}}) {
        SCOPED_TRACE(c.what);
        // The first round leaves a shape coloured kW, which the old map lacks. Left in the set, it
        // could make the second round return false by itself.
        View().GetShapeSet()->Clear();
        MakeChart(2, 1);
        SetCell(0, 0, kA, 1);
        SetCell(1, 0, c.pixel ? kD : kB, 2);
        YShape* shape = AddShape(YStitch_ColTable_Item::kBackstitch, c.pixel ? kC : kD);
        EXPECT_FALSE(Win().ConvertLegacyColors(View(), maps_));
        EXPECT_EQ(D(0, 0), kX) << "the colours found are converted";
        EXPECT_EQ(D(2, 1), c.pixel ? kD : kY);
        EXPECT_EQ(shape->colour, c.pixel ? kW : kD);
        EXPECT_EQ(View().chartInfo.cloth.paletteVersion, 0x10700u);
    }
}

TEST_F(LegacyConvertTest, TheKeptUndoCopyIsMarkedStale) {
    ASSERT_TRUE(Win().LoadLegacyColorMaps(maps_, MakeMaps(), 1));
    MakeChart(2, 1);
    SetCell(0, 0, kA, 1);
    View().RefreshUndoCopy();
    // Asserted first, so that the later false can come from nothing but the conversion.
    ASSERT_TRUE(View().UndoCopyCurrent());
    EXPECT_TRUE(Win().ConvertLegacyColors(View(), maps_));
    EXPECT_FALSE(View().UndoCopyCurrent());
}

// One picture serves as both old and new map for code 20, so each colour finds itself. White is in
// it too, which lets all four lookups succeed.
TEST_F(LegacyConvertTest, BeadPalette20KeepsItsColours) {
    ASSERT_TRUE(Win().LoadLegacyColorMaps(maps_, MakeMaps(), 20));
    MakeChart(2, 2);
    const COLORREF colours[] = {kA, kB, kC, kWhite};
    // Indexes run from 1 to 4, so even the white cell counts as stitched and has to be looked up.
    for (int i = 0; i < 4; ++i)
        SetCell(i % 2, i / 2, colours[i], static_cast<std::uint32_t>(i + 1));
    YShape* shape = AddShape(YStitch_ColTable_Item::kBackstitch, kC);
    EXPECT_TRUE(Win().ConvertLegacyColors(View(), maps_));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(D((i % 2) * 2, (i / 2) * 2), colours[i]);
    EXPECT_EQ(shape->colour, kC);
}

// One cell of four quarters. An index of 0 means no stitch in that quarter; what names the case in
// a failure message.
struct CellCase {
    const char* what;
    std::uint32_t index[4]; // top-left, top-right, bottom-left, bottom-right
    std::uint32_t kind[4];  // before
    std::uint32_t want[4];  // after
};

// A cell whose four indexes differ gets kind 1 in each stitched quarter, whatever kind was there:
// {4, 0, 2, 3} becomes {1, 1, 1, 1}. An empty quarter beside stitches counts as a difference but
// keeps kind 0. A cell with one index throughout, empty or stitched, keeps its kinds even when
// they are mixed.
TEST_F(LegacyConvertTest, MixedCellsBecomePetiteStitches) {
    ASSERT_TRUE(Win().LoadLegacyColorMaps(maps_, MakeMaps(), 1));
    const CellCase cases[] = {
        {"3, 3, 0, 3", {3, 3, 0, 3}, {0, 0, 0, 0}, {1, 1, 0, 1}},
        {"0, 0, 0, 0", {0, 0, 0, 0}, {0, 2, 3, 4}, {0, 2, 3, 4}},
        {"one colour", {2, 2, 2, 2}, {3, 3, 3, 0}, {3, 3, 3, 0}},
        {"two colours", {1, 2, 1, 2}, {4, 0, 2, 3}, {1, 1, 1, 1}},
        {"one quarter", {0, 0, 0, 3}, {0, 0, 0, 2}, {0, 0, 0, 1}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeChart(2, 1);
        SetCell(0, 0, kA, 1); // a whole neighbour stays as it is
        const COLORREF colourOf[] = {kWhite, kA, kB, kC};
        // Fills the second cell quarter by quarter: i = 2 is pixel (2, 1), its bottom-left. The
        // colour follows from the index, so each stitched quarter holds a colour the old map has.
        for (int i = 0; i < 4; ++i)
            SetPixel(2 + i % 2, i / 2, colourOf[c.index[i]], c.index[i], c.kind[i]);
        Win().ConvertLegacyColors(View(), maps_);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(B(2 + i % 2, i / 2), c.want[i]) << i;
            EXPECT_EQ(B(i % 2, i / 2), 0u);
        }
    }
}

// Success means that no lookup failed, so an unstitched chart converts even with no maps loaded. A
// single stitch is enough to turn the result to false, and its colour then stays.
TEST_F(LegacyConvertTest, WithoutMapsNothingIsFound) {
    MakeChart(1, 1);
    EXPECT_TRUE(Win().ConvertLegacyColors(View(), maps_)) << "nothing to look up";
    EXPECT_EQ(View().chartInfo.cloth.paletteVersion, 0x10700u);
    SetCell(0, 0, kA, 1);
    EXPECT_FALSE(Win().ConvertLegacyColors(View(), maps_));
    EXPECT_EQ(D(0, 0), kA);
}

// For these codes the expected colour after conversion is the one put in, so a colour taken from
// the old map has to lead back to itself.
TEST_F(LegacyConvertTest, TheDataFileMapsKeepPaletteColours) {
    for (const int code : {1, 2, 20, 21}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Win().LoadLegacyColorMaps(maps_, Win().dataFilePath, code));
        MakeChart(8, 8);
        for (int i = 0; i < 64; ++i) {
            // Samples come from the old map, so each lookup has a match. The step of 7 spreads
            // them over the columns, and the remainders keep both positions inside the picture.
            const COLORREF c = maps_.oldMap.GetColor(i * 7 % maps_.width, i % maps_.height);
            // With i below 64 the index runs from 1 to 64 and is never 0, so each cell counts as
            // stitched.
            SetCell(i % 8, i / 8, c, static_cast<std::uint32_t>(i % 200 + 1));
        }
        EXPECT_TRUE(Win().ConvertLegacyColors(View(), maps_));
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(D(i % 8 * 2, i / 8 * 2),
                      maps_.oldMap.GetColor(i * 7 % maps_.width, i % maps_.height));
    }
}

} // namespace
