// The older-chart colour maps: the pair of each palette code, loading from the
// data file and from small packs, look-ups by first pixel and the nearest
// new colour.
#include "chart/ylegacycolormap.h"
#include "datafile_fixture.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datafiletest;

// The palette code and the two entry names expected for it: the old map first, then the new one.
struct PairCase {
    int paletteCode;
    const char* oldName;
    const char* newName;
};

TEST(LegacyColorMapNames, PairsByPaletteCode) {
    // Codes 1, 3, 4 and 5 share one pair, while 20 and 21 name the same entry twice. 0, -1 and 22
    // show that a code outside the known ones falls back to the pair of code 1.
    const PairCase cases[] = {{1, "C11", "C11B"}, {2, "C21", "C21B"}, {3, "C11", "C11B"},
                              {4, "C11", "C11B"}, {5, "C11", "C11B"}, {20, "C31", "C31"},
                              {21, "C41", "C41"}, {0, "C11", "C11B"}, {-1, "C11", "C11B"},
                              {22, "C11", "C11B"}};
    for (const PairCase& c : cases) {
        YStr oldName, newName;
        YLegacyColorMap_EntryNames(c.paletteCode, oldName, newName);
        EXPECT_EQ(Std(oldName), c.oldName) << c.paletteCode;
        EXPECT_EQ(Std(newName), c.newName) << c.paletteCode;
    }
}

// kA to kD fill the old maps and kX, kY, kZ and kW the new ones. No value is in both groups, so a
// result shows which map it was taken from.
constexpr COLORREF kA = 0x102030, kB = 0x405060, kC = 0x708090, kD = 0xA0B0C0;
constexpr COLORREF kX = 0x0000FF, kY = 0x00FF00, kZ = 0xFF0000, kW = 0x808080;

class LegacyColorMapTest : public DataFileTest {
protected:
    // Gives the PNG bytes of a small picture. An old and a new map built from lists of equal shape
    // correspond by position: entry n of one list belongs to entry n of the other.
    std::string Map(int width, int height, const std::vector<COLORREF>& colours) {
        YDIB picture;
        MakePicture(picture, width, height, colours);
        return Png(picture);
    }
    // "C11" and "C11B" that are no identity, "C21"/"C21B" another pair, "C31" alone.
    YStr MakeMaps() {
        return MakePack("maps.dat", {{"C11", Map(2, 2, {kA, kB, kA, kC})},
                                     {"C11B", Map(2, 2, {kX, kY, kZ, kW})},
                                     {"C21", Map(1, 2, {kA, kB})},
                                     {"C21B", Map(1, 2, {kW, kZ})},
                                     {"C31", Map(2, 2, {kA, kB, kC, kD})},
                                     {"C41", Map(2, 1, {kA, kB})},
                                     {"C41B", Map(2, 1, {kX, kY})}});
    }
    // Checks the return value and hands back the output colour, so callers can compare both in one
    // line. On a miss the output is expected to be the colour asked for, not the 1 set here.
    static COLORREF Lookup(const YLegacyColorMap& maps, COLORREF colour, bool found = true) {
        COLORREF out = 1;
        EXPECT_EQ(YLegacyColorMap_Lookup(maps, colour, out), found) << std::hex << colour;
        return out;
    }
};

// In the shipped maps the old and the new picture agree, so a looked-up pixel must return its own
// colour. Every third row and every fifth column is sampled to keep the run short. The empty
// temporary folder shows that loading leaves no extracted entry behind.
TEST_F(LegacyColorMapTest, EveryPairOfTheDataFileLoadsAsAnIdentity) {
    for (const int code : {1, 2, 3, 4, 5, 20, 21}) {
        SCOPED_TRACE(code);
        YLegacyColorMap maps;
        ASSERT_TRUE(YLegacyColorMap_Load(maps, Str(ytest::DataFile().c_str()), code));
        EXPECT_TRUE(maps.loaded);
        EXPECT_EQ(maps.width, 64);
        EXPECT_GT(maps.height, 0);
        EXPECT_GT(maps.newColors.GetCount(), 100);
        for (int y = 0; y < maps.height; y += 3)
            for (int x = 0; x < maps.width; x += 5) {
                const COLORREF c = maps.oldMap.GetColor(x, y);
                EXPECT_EQ(Lookup(maps, c), c);
            }
        EXPECT_EQ(FileCount(temp_), 0);
    }
}

// kA is entry 0 and entry 2 of the old map, where the new map has kX and kZ; the first position
// wins, so the answer is kX. The second load reuses the same object, and kC, known only to the
// first pair, must then be missing.
TEST_F(LegacyColorMapTest, TheFirstPixelOfTheOldColourGivesTheNewOne) {
    const YStr pack = MakeMaps();
    YLegacyColorMap maps;
    ASSERT_TRUE(YLegacyColorMap_Load(maps, pack, 1));
    EXPECT_EQ(maps.width, 2);
    EXPECT_EQ(maps.height, 2);
    EXPECT_EQ(Lookup(maps, kA), kX) << "the first of the two pixels of A";
    EXPECT_EQ(Lookup(maps, kB), kY);
    EXPECT_EQ(Lookup(maps, kC), kW);
    EXPECT_EQ(Lookup(maps, kD, false), kD) << "a colour the old map lacks";

    ASSERT_TRUE(YLegacyColorMap_Load(maps, pack, 2));
    EXPECT_EQ(Lookup(maps, kA), kW);
    EXPECT_EQ(Lookup(maps, kB), kZ);
    EXPECT_EQ(Lookup(maps, kC, false), kC) << "the maps of code 1 are gone";
}

// Code 20 loads although the pack has no C31B. For code 21 the pack does hold a C41B with other
// colours, so kA would come back as kX if that entry were used.
TEST_F(LegacyColorMapTest, BeadPalettesUseOneMapForBoth) {
    const YStr pack = MakeMaps();
    YLegacyColorMap maps;
    ASSERT_TRUE(YLegacyColorMap_Load(maps, pack, 20));
    for (const COLORREF c : {kA, kB, kC, kD})
        EXPECT_EQ(Lookup(maps, c), c);
    ASSERT_TRUE(YLegacyColorMap_Load(maps, pack, 21));
    EXPECT_EQ(Lookup(maps, kA), kA) << "C41B is not read";
}

// The entries are those of the C11 pair only; the test itself adds a good C21 pair to each pack.
struct LoadFailure {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
};

// A good pair is loaded first, so each failing load has something to clear: afterwards the flag is
// false, the width is 0 and look-ups miss. The case of two sizes uses 2 x 1 against 1 x 2, which
// have the same number of pixels, so comparing the pixel count alone would not catch it.
TEST_F(LegacyColorMapTest, MapsThatCannotBeReadLeaveNothingLoaded) {
    const std::string two = Map(2, 1, {kA, kB});
    const std::vector<LoadFailure> cases = {
        {"no new map", {{"C11", two}}},
        {"no old map", {{"C11B", two}}},
        {"new map not a picture", {{"C11", two}, {"C11B", "no picture"}}},
        {"maps of two sizes", {{"C11", two}, {"C11B", Map(1, 2, {kA, kB})}}},
    };
    for (const LoadFailure& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PackEntry> entries = {{"C21", two}, {"C21B", two}};
        for (const auto& [name, bytes] : c.entries)
            entries.push_back({name, bytes});
        const YStr pack = MakePack("fail.dat", entries);
        YLegacyColorMap maps;
        ASSERT_TRUE(YLegacyColorMap_Load(maps, pack, 2));
        EXPECT_FALSE(YLegacyColorMap_Load(maps, pack, 1));
        EXPECT_FALSE(maps.loaded);
        EXPECT_EQ(maps.width, 0);
        EXPECT_EQ(Lookup(maps, kA, false), kA);
        // Starts at 0 so that the check for kA proves the failed call still wrote the colour it
        // was given.
        COLORREF out = 0;
        EXPECT_FALSE(YLegacyColorMap_Nearest(kA, maps, out));
        EXPECT_EQ(out, kA);
        EXPECT_EQ(FileCount(temp_), 0);
    }
    YLegacyColorMap maps;
    EXPECT_FALSE(YLegacyColorMap_Load(maps, Path("missing.dat"), 1));
}

TEST_F(LegacyColorMapTest, NearestIsTheFirstOfTheEquallyNearNewColours) {
    // New colours in pixel order: 0x000010, 0x000030, 0x000010 again, 0x000050.
    const YStr pack =
        MakePack("near.dat", {{"C11", Map(2, 2, {kA, kB, kC, kD})},
                              {"C11B", Map(2, 2, {0x000010, 0x000030, 0x000010, 0x000050})}});
    YLegacyColorMap maps;
    ASSERT_TRUE(YLegacyColorMap_Load(maps, pack, 1));
    // Four pixels but three colours: the repeated 0x000010 is listed once.
    EXPECT_EQ(maps.newColors.GetCount(), 3);
    // Only the low byte differs, so distances are easy to check. 0x20 is 16 away from both 0x10
    // and 0x30, and the earlier one wins; 0x21 is 17 from 0x10 but 15 from 0x30, so it moves on.
    // 0x40 and 0x41 repeat this between 0x30 and 0x50.
    const std::pair<COLORREF, COLORREF> cases[] = {
        {0x000010, 0x000010}, {0x000020, 0x000010}, {0x000021, 0x000030}, {0x000040, 0x000030},
        {0x000041, 0x000050}, {0xFFFFFF, 0x000050}, {0x000000, 0x000010},
    };
    for (int pass = 0; pass < 2; ++pass) // the second pass answers from the cache
        for (const auto& [colour, nearest] : cases) {
            COLORREF out = 0;
            EXPECT_TRUE(YLegacyColorMap_Nearest(colour, maps, out));
            EXPECT_EQ(out, nearest) << std::hex << colour << " pass " << pass;
        }
}

} // namespace
