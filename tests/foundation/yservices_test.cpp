/*
 * Tests for the services around the string classes: error log, code page and language lookup,
 * colour arithmetic, day numbers, stopwatch and byte scrambling. Most tests walk a local table of
 * inputs and expected results and stream the input into the failure message. The log, the chosen
 * UI language and the numbered stopwatch slots outlive a single test, so the log test compares
 * with values read beforehand and the language test clears its choice before it ends.
 */
#include "foundation/ycolor.h"
#include "foundation/ydatetime.h"
#include "foundation/yerrorlog.h"
#include "foundation/yosfile.h"
#include "foundation/yscramble.h"
#include "foundation/yservices.h"
#include "foundation/ystopwatch.h"

#include "settings_env.h"
#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

TEST(ErrorLogTest, OneLinePerErrorWithModuleOrQuestionMarks) {
    // The count may already be above zero when this test runs, so later checks use the difference.
    const int before = YErrorLog_Count();
    YErrorLog(7, "ytest", 11);
    YStr path;
    YErrorLog_GetPath(path);
    ASSERT_GT(path.Length(), 0);
    const std::filesystem::path file(std::string(path.CStr()));
    const std::string start = ReadWholeFile(file);
    // The expected line is exactly 16 bytes with its CR LF. Only the tail is compared because the
    // log may hold earlier lines.
    ASSERT_GE(start.size(), 16u);
    EXPECT_EQ(start.substr(start.size() - 16), "ERR:7:ytest:11\r\n");

    YErrorLog(-3, nullptr, 12);
    YErrorLog(45, "", 0);
    EXPECT_EQ(YErrorLog_Count(), before + 3);
    EXPECT_EQ(ReadWholeFile(file), start + "ERR:-3:??:12\r\nERR:45:??:0\r\n");
    EXPECT_EQ(file.filename().string(), "test_foundation.log");
}

TEST(CodePageTest, KindsOfTheCodePages) {
    // The four East Asian pages have a kind each, while 1252 and 874 share 256.
    const struct {
        unsigned page;
        int kind;
    } cases[] = {{932, 512}, {949, 513}, {936, 514}, {950, 515}, {1252, 256}, {874, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(YCodePageKind(c.page), c.kind) << c.page;
}

TEST(UILanguageTest, SetLanguageStaysUntilCleared) {
    YSetUILanguage(kUILanguageJapanese);
    EXPECT_EQ(YGetUILanguage(), kUILanguageJapanese);
    YSetUILanguage(kUILanguageEnglish);
    EXPECT_EQ(YGetUILanguage(), kUILanguageEnglish);
    // Zero withdraws the explicit choice. The next read decides from the ANSI code page: kind 512,
    // which page 932 maps to, gives Japanese and other kinds give English.
    YSetUILanguage(0);
    const int decided = YGetUILanguage();
    EXPECT_EQ(decided, YGetACPKind() == 512 ? kUILanguageJapanese : kUILanguageEnglish);
}

TEST(ColorTest, GreyAndContrast) {
    // Red sits in the low byte: 0x0000FF has luma 76, 0xFF0000 only 27. The last two rows pin the
    // contrast switch, where grey 130 gets black and grey 129 gets white.
    const struct {
        std::uint32_t color;
        int luma;
        std::uint32_t contrast;
    } cases[] = {
        {0x0000FF, 76, 0xFFFFFF},  {0xFF0000, 27, 0xFFFFFF}, {0x00FFFF, 227, 0},
        {0xFFFFFF, 255, 0},        {0, 0, 0xFFFFFF},         {0x828282, 130, 0},
        {0x818181, 129, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        // Multiplying by 0x010101 copies the luma into all three channels, so 76 (0x4C) becomes
        // 0x4C4C4C.
        EXPECT_EQ(YColor_ToGray(c.color), static_cast<std::uint32_t>(c.luma * 0x010101)) << c.color;
        EXPECT_EQ(YColor_Contrast(c.color), c.contrast) << c.color;
    }
}

TEST(ColorTest, RGBToHSVAndBack) {
    // Hue is a fraction of a full turn and v keeps the scale of the input. For 200, 100, 50 the
    // spread is 150, so s is 150 / 200 = 0.75 and h is (100 - 50) / 150 / 6 = 20 / 360.
    const struct {
        double r, g, b, h, s, v;
    } cases[] = {
        {1, 0, 0, 0, 1, 1},
        {0, 1, 0, 1.0 / 3, 1, 1},
        {0, 0, 1, 2.0 / 3, 1, 1},
        {1, 1, 0, 1.0 / 6, 1, 1},
        {1, 0, 1, 5.0 / 6, 1, 1},
        {0.5, 0.5, 0.5, kHueUndefined, 0, 0.5},
        {0, 0, 0, kHueUndefined, 0, 0},
        {200, 100, 50, 20.0 / 360, 0.75, 200},
        {0.2, 0.4, 0.3, 150.0 / 360, 0.5, 0.4},
    };
    for (const auto& c : cases) {
        // Start values outside the expected results expose an output that was never written.
        double h = 9, s = 9, v = 9;
        YColor_RGBToHSV(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-12) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
        double r = -1, g = -1, b = -1;
        // The way back takes the computed values, so a grey passes kHueUndefined with zero
        // saturation and must still return its grey.
        YColor_HSVToRGB(h, s, v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-9);
        EXPECT_NEAR(g, c.g, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
    }
}

// An undefined hue is accepted only together with zero saturation. With 0.5 the call writes
// nothing, so the three start values survive.
TEST(ColorTest, UndefinedHueWithSaturationLeavesTheOutput) {
    double r = 0.1, g = 0.2, b = 0.3;
    YColor_HSVToRGB(kHueUndefined, 0.5, 1, r, g, b);
    EXPECT_EQ(r, 0.1);
    EXPECT_EQ(g, 0.2);
    EXPECT_EQ(b, 0.3);
    YColor_HSVToRGB(1.0, 1, 1, r, g, b); // 360 degrees is red
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(DayNumberTest, ModifiedJulianDays) {
    // Day 0 is 17 November 1858. From 51544 for 1 January 2000, adding 31 and 28 gives 51603 for
    // 29 February, and 1 March follows as 51604, which proves the leap day.
    const struct {
        int y, m, d, number;
    } cases[] = {{1858, 11, 17, 0}, {2000, 1, 1, 51544}, {2000, 3, 1, 51604}, {2000, 2, 29, 51603}};
    for (const auto& c : cases) {
        YDateTime t;
        t.year = static_cast<std::int16_t>(c.y);
        t.month = static_cast<std::uint8_t>(c.m);
        t.day = static_cast<std::uint8_t>(c.d);
        EXPECT_EQ(t.DayNumber(), c.number) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(TimeZoneTest, BiasIsWithinADay) {
    // The bias is in minutes. The limits are -840 and 720, so the range is not symmetric around
    // zero.
    const int bias = YGetTimeZoneBias();
    EXPECT_GE(bias, -14 * 60);
    EXPECT_LE(bias, 12 * 60);
}

// Reads the clock until it has moved on by the ticks.
void SpinTicks(std::int64_t ticks) {
    // A stamp of its own keeps the wait from touching the numbered slots under test.
    YStamp spin;
    spin.Start();
    do
        spin.Stop();
    while (spin.Ticks() < ticks);
}

TEST(StopwatchTest, SlotsWrapAndTicksAreNotNegative) {
    // Each start slot names the stop slot's place: the stop reads the fresh start,
    // not the one made long before in the same place.
    const struct {
        // Slots repeat every 16 numbers, for negative ones too: 17, 33 and -15 all land on 1,
        // while 31 and -1 both land on 15.
        int start, stop;
    } cases[] = {{17, 1}, {33, 1}, {-15, 1}, {1, 17}, {16, 0}, {31, -1}};
    // The rate is milliseconds per tick, so dividing by it turns 5 ms into ticks.
    const std::int64_t gap = static_cast<std::int64_t>(5 / YStopwatch_Rate()); // 5 ms
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " then " << c.stop);
        // This leaves an old start in the slot. If c.start went to another place, the stop would
        // measure from here and return at least the 5 ms gap, well above the short span that the
        // stamp takes around the pair.
        YStopwatch_Start(c.stop);
        SpinTicks(gap);
        YStamp around;
        around.Start();
        YStopwatch_Start(c.start);
        const std::int64_t ticks = YStopwatch_Stop(c.stop);
        around.Stop();
        EXPECT_GE(ticks, 0);
        EXPECT_LE(ticks, around.Ticks());
    }
}

TEST(StopwatchTest, TicksTimesTheRateAreMilliseconds) {
    const auto begin = std::chrono::steady_clock::now();
    YStopwatch_Start(5);
    // A busy wait measured from begin, slightly before the slot was started. Hence the lower limit
    // of 29 ms rather than 30; the upper limit allows 0.5 ms between the two clocks.
    while (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(30)) {
    }
    const double ms = static_cast<double>(YStopwatch_Stop(5)) * YStopwatch_Rate();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - begin;
    EXPECT_GT(ms, 29.0);
    EXPECT_LE(ms, elapsed.count() + 0.5);
}

TEST(ScrambleTest, EachByteIsCombinedWithTheTable) {
    // With zeros as input, the output shows what the table contributes at each position. The table
    // repeats after 33 bytes, so 70 bytes wrap twice and byte 69 matches entry 3.
    const Bytes expected = {0x87, 0x81, 0x93, 0x7E, 0xEE, 0xD8, 0xD4, 0xB8, 0x46, 0x6A, 0x92,
                            0x70, 0xD0, 0x96, 0x5F, 0x6E, 0xD3, 0x16, 0x03, 0xD8, 0x0F, 0xC9,
                            0x8C, 0x53, 0xD2, 0xB1, 0x0B, 0x1A, 0x69, 0x24, 0x53, 0x8F, 0xFC};
    YMem zeros;
    const Bytes none(70, 0);
    zeros.Assign(70, none.data(), false);
    YMem out;
    ASSERT_TRUE(YScramble_Bytes(out, zeros));
    ASSERT_EQ(out.Length(), 70);
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(out.Data()[i], expected[static_cast<std::size_t>(i % 33)]) << i;
}

TEST(ScrambleTest, TwiceGivesTheInputBack) {
    // The lengths 32, 33 and 34 lie around the table's end, and 100 goes round it three times with
    // one byte over.
    for (int n : {1, 32, 33, 34, 100}) {
        Bytes input;
        for (int i = 0; i < n; ++i)
            input.push_back(static_cast<std::uint8_t>('A' + i % 26));
        YStr source;
        SetRaw(source, input);
        YStr once, twice;
        ASSERT_TRUE(YScramble_Str(once, source));
        EXPECT_NE(BytesOf(once), input);
        ASSERT_TRUE(YScramble_Str(twice, once));
        EXPECT_EQ(BytesOf(twice), input) << n;
        EXPECT_EQ(twice.Count(), n);
    }
}

// A refused call leaves the destination alone: the 19-byte source cannot fit in ten bytes, so
// "keep" must survive.
TEST(ScrambleTest, EmptySourceOrFullDestinationIsRefused) {
    YStr empty, out;
    EXPECT_FALSE(YScramble_Str(out, empty));
    YStrFixed10 small;
    YStr source;
    source.SetText("more than ten bytes", false);
    small.SetText("keep", false);
    EXPECT_FALSE(YScramble_Str(small, source));
    EXPECT_TRUE(small.EqualsAnsi("keep"));
}

} // namespace
