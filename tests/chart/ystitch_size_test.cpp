/*
 * Checks the thread maker's name and the conversion between a chart's stitches and its size in
 * centimetres, in both directions. The tests run tables of inputs with their results written out.
 * A size is stitches × threads / count, times 2.54 when the count is per inch, and
 * StitchesFromSize undoes that. The chart info object applies the same arithmetic to its stored
 * cloth, unit and threads, and a last test sends sizes through both functions to show that they
 * agree.
 */
#include "chart/ystitch_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The version shows its third byte, a point, then its second byte with at least two digits:
// 0x20500 gives 2 and 5, written 2.05, and 0xC0FF00 gives 192.255. Version 0 leaves the brackets
// out. Codes outside the known ones return false whatever the version.
TEST(MakerName, SevenCodesWithAndWithoutVersion) {
    const struct {
        std::uint32_t version;
        int code;
        bool known;
        const char* name;
    } cases[] = {
        {0, 1, true, "DMC"},
        {0x13200, 1, true, "DMC (1.50)"},
        {0x13200, 2, true, "Danish Flower Thread (1.50)"},
        {0, 3, true, "Anchor"},
        {0x20500, 4, true, "COSMO (2.05)"},
        {0x10000, 5, true, "Olympas (1.00)"},
        {0, 20, true, "Delica"},
        {0xC0FF00, 21, true, "Toho Best (192.255)"},
        {0x13200, 0, false, ""},
        {0x13200, 6, false, ""},
        {0, 22, false, ""},
        {0x13200, -1, false, ""},
    };
    for (const auto& c : cases) {
        YStr name;
        // The old text must be replaced on failure too: unknown codes expect an empty name, so a
        // name left untouched fails.
        name.SetText("stale", false);
        EXPECT_EQ(YStitch_ThreadMakerName(c.version, c.code, name), c.known) << c.code;
        EXPECT_TRUE(name.EqualsAnsi(c.name)) << c.code << " " << c.name;
    }
}

// The first row works out as 140 × 2 / 28 = 10 inches, or 25.4 cm. A vertical count of 0 takes the
// horizontal one, and if that is 0 as well, both count as 1. With 0 and 4, only the horizontal
// count becomes 1, so 10 by 20 stitches give 10 by 5 cm.
TEST(ChartSize, CasesAndSubstitutions) {
    const struct {
        int width, height, threads;
        bool inch;
        double countX, countY, cmX, cmY;
    } cases[] = {
        {140, 100, 2, true, 28, 28, 25.4, 18.142857142857142},
        {140, 100, 2, true, 28, 0, 25.4, 18.142857142857142}, // vertical 0 takes horizontal
        {10, 10, 0, false, 5, 5, 2.0, 2.0},                   // 0 threads count as 1
        {10, 10, 1, false, 0, 0, 10.0, 10.0},                 // count 0 counts as 1
        {10, 20, 1, false, 0, 4, 10.0, 5.0},
        {55, 80, 1, false, 5.5, 8, 10.0, 10.0},
        {18, 18, 1, true, 18, 9, 2.54, 5.08},
    };
    for (const auto& c : cases) {
        double w = 0, h = 0;
        YStitch_ChartSize(c.width, c.height, c.threads, c.inch, c.countX, c.countY, w, h);
        EXPECT_DOUBLE_EQ(w, c.cmX) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(h, c.cmY) << c.width << "x" << c.height;
    }
}

// A stitch on Aida covers one block of the cloth, whatever threads per stitch
// the chart stores; the stored value itself stays as it is.
TEST(ChartSize, AChartsFinishedSizeCountsOneThreadAStitchOnAida) {
    // On Aida 100 stitches at 14 per inch give 100 / 14 × 2.54 = 18.14 cm although 2 threads are
    // stored. On linen the stored number counts: 8 × 3 / 12 = 2 cm. Linen with 0 or negative
    // threads falls back to 1. The count 5.5f is exact in binary, so the float adds no error to
    // the result.
    const struct {
        std::int16_t cloth, threads, unit;
        float countX, countY;
        int width, height, stitchThreads;
        double cmX, cmY;
    } cases[] = {
        {YStitch_ClothInfo::kAida, 2, YStitch_ChartInfo::kPerInch, 14, 16, 100, 62, 1,
         18.142857142857142, 9.8425},
        {YStitch_ClothInfo::kAida, 2, YStitch_ChartInfo::kPerInch, 14, 0, 100, 62, 1,
         18.142857142857142, 11.248571428571429},
        {YStitch_ClothInfo::kAida, 1, YStitch_ChartInfo::kPerCentimetre, 5.5f, 0, 55, 11, 1, 10.0,
         2.0},
        {YStitch_ClothInfo::kAida, 0, YStitch_ChartInfo::kPerCentimetre, 5, 4, 10, 10, 1, 2.0, 2.5},
        {YStitch_ClothInfo::kLinen, 2, YStitch_ChartInfo::kPerInch, 28, 0, 140, 100, 2, 25.4,
         18.142857142857142},
        {YStitch_ClothInfo::kLinen, 3, YStitch_ChartInfo::kPerCentimetre, 12, 6, 8, 4, 3, 2.0, 2.0},
        {YStitch_ClothInfo::kLinen, 0, YStitch_ChartInfo::kPerCentimetre, 5, 0, 10, 10, 1, 2.0,
         2.0},
        {YStitch_ClothInfo::kLinen, -2, YStitch_ChartInfo::kPerCentimetre, 5, 0, 10, 10, 1, 2.0,
         2.0},
    };
    for (const auto& c : cases) {
        YStitch_ChartInfo info;
        info.cloth.clothKind = c.cloth;
        info.threadsPerStitch = c.threads;
        info.countUnit = c.unit;
        info.cloth.countX = c.countX;
        info.cloth.countY = c.countY;
        const std::string what = std::to_string(c.cloth) + "/" + std::to_string(c.threads) + "/" +
                                 std::to_string(c.countX) + "x" + std::to_string(c.countY);
        EXPECT_EQ(info.StitchThreads(), c.stitchThreads) << what;
        double w = 0, h = 0;
        info.FinishedSize(c.width, c.height, w, h);
        EXPECT_DOUBLE_EQ(w, c.cmX) << what;
        EXPECT_DOUBLE_EQ(h, c.cmY) << what;
        // The substitution belongs to the calculation alone. An Aida chart storing 2 must still
        // hold 2 after StitchThreads has answered 1.
        EXPECT_EQ(info.threadsPerStitch, c.threads) << what;
    }
}

// Part stitches are cut off toward zero: 25.39 cm at 28 per inch and 2 threads is about 139.9 and
// gives 139, and -2.5 gives -2. The first row must still reach 140 although its product falls a
// hair short of 355.6. Sizes too large for an int stop at its maximum.
TEST(StitchesFromSize, CasesAndSubstitutions) {
    const struct {
        int threads;
        bool inch;
        double cmX, cmY, countX, countY;
        int across, down;
    } cases[] = {
        {2, true, 25.4, 18.142857142857142, 28, 28, 140, 100}, // 355.59999999999997 / 2.54
        {2, true, 25.39, 25.41, 28, 0, 139, 140},
        {0, false, 2.0, 2.0, 5, 5, 10, 10},
        {1, false, 10.0, 10.0, 0, 0, 10, 10},
        {1, false, 10.0, 5.0, 0, 4, 10, 20},
        {1, false, 0.99, 0.0, 1, 1, 0, 0},
        {1, false, -2.5, 3.0, 1, 1, -2, 3},
        {1, false, 1e300, 1e300, 1, 1, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        // No row expects -7, so a result that the call fails to write is caught.
        int across = -7, down = -7;
        YStitch_StitchesFromSize(c.threads, c.inch, c.cmX, c.cmY, c.countX, c.countY, across, down);
        EXPECT_EQ(across, c.across) << c.cmX;
        EXPECT_EQ(down, c.down) << c.cmY;
    }
}

// Every size the chart-size dialogs can show goes back to its stitches:
// 1 to 2000 stitches, 15 common counts, 1 to 3 threads, centimetres and inches.
TEST(StitchesFromSize, EveryRoundTripHolds) {
    // Counts with fractions, such as 5.5 and 12.6, and counts like 7 and 11 that rarely divide
    // evenly, produce sizes that a double cannot hold exactly. Cutting off the fraction without
    // care would then lose a stitch.
    const double counts[] = {5.5, 6, 7, 8, 10, 11, 12.6, 14, 16, 18, 20, 22, 25, 28, 32};
    int trips = 0, lost = 0;
    for (bool inch : {false, true})
        for (int threads = 1; threads <= 3; ++threads)
            for (double count : counts)
                for (int n = 1; n <= 2000; ++n) {
                    double w = 0, h = 0;
                    // The vertical count of 0 takes the horizontal one in both directions, so
                    // width and height must both return to n. With n = 7, 2 threads and 14 per
                    // inch, the size is 2.54 cm and comes back as 7.
                    YStitch_ChartSize(n, n, threads, inch, count, 0, w, h);
                    int across = 0, down = 0;
                    YStitch_StitchesFromSize(threads, inch, w, h, count, 0, across, down);
                    ++trips;
                    // Losses are counted and checked once after the loops, so a broken conversion
                    // reports one total instead of thousands of failures.
                    if (across != n || down != n) ++lost;
                }
    // 2 units × 3 thread numbers × 15 counts × 2000 stitches. Changing a loop or the table of
    // counts means changing this total.
    EXPECT_EQ(trips, 180000);
    EXPECT_EQ(lost, 0);
}

} // namespace
