/*
 * Checks the layer's time calls: conversion between FILETIME and SYSTEMTIME, local time under
 * chosen zones, and the clocks. Ticks and FromTicks join and split the two halves of a FILETIME so
 * that instants can be compared and added to as plain 64-bit numbers. The zone tests change TZ for
 * the whole process, so ZoneTest saves it before each test and puts it back afterwards.
 */
#include "platform/winkernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

ULONGLONG Ticks(const FILETIME& ft) {
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(ULONGLONG value) {
    // The low half is the first member of FILETIME, and the narrowing cast keeps just the lower 32
    // bits.
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The ticks are steps of 100 ns since the start of 1601. The SYSTEMTIME members run year, month,
// day of week, day, hour, minute, second, millisecond, with Sunday as 0: {2000, 2, 2, 29, ...} is
// Tuesday, 29 February 2000.
struct CalendarCase {
    ULONGLONG ticks;
    SYSTEMTIME time;
};

class CalendarTest : public ::testing::TestWithParam<CalendarCase> {};

INSTANTIATE_TEST_SUITE_P(
    Dates, CalendarTest,
    ::testing::Values(CalendarCase{0, {1601, 1, 1, 1, 0, 0, 0, 0}},
                      CalendarCase{116444736000000000ULL, {1970, 1, 4, 1, 0, 0, 0, 0}},
                      CalendarCase{125911584000000000ULL, {2000, 1, 6, 1, 0, 0, 0, 0}},
                      CalendarCase{125963012967890000ULL, {2000, 2, 2, 29, 12, 34, 56, 789}},
                      CalendarCase{132223104000000000ULL, {2020, 1, 3, 1, 0, 0, 0, 0}}));

TEST_P(CalendarTest, ConvertsBothWays) {
    SYSTEMTIME st = {};
    FILETIME ft = FromTicks(GetParam().ticks);
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    const SYSTEMTIME& e = GetParam().time;
    EXPECT_EQ(st.wYear, e.wYear);
    EXPECT_EQ(st.wMonth, e.wMonth);
    EXPECT_EQ(st.wDayOfWeek, e.wDayOfWeek);
    EXPECT_EQ(st.wDay, e.wDay);
    EXPECT_EQ(st.wHour, e.wHour);
    EXPECT_EQ(st.wMinute, e.wMinute);
    EXPECT_EQ(st.wSecond, e.wSecond);
    EXPECT_EQ(st.wMilliseconds, e.wMilliseconds);
    FILETIME back;
    ASSERT_TRUE(SystemTimeToFileTime(&e, &back));
    EXPECT_EQ(Ticks(back), GetParam().ticks);
}

TEST(TimeTest, InvalidDatesAreRefused) {
    FILETIME ft;
    // One field is out of range in each case: a year before 1601, 29 February in a common year,
    // month 13, hour 24 and millisecond 1000.
    for (SYSTEMTIME bad :
         {SYSTEMTIME{1600, 12, 0, 31, 0, 0, 0, 0}, SYSTEMTIME{2001, 2, 0, 29, 0, 0, 0, 0},
          SYSTEMTIME{2000, 13, 0, 1, 0, 0, 0, 0}, SYSTEMTIME{2000, 1, 0, 1, 24, 0, 0, 0},
          SYSTEMTIME{2000, 1, 0, 1, 0, 0, 0, 1000}}) {
        // Cleared each time, so that the code left by the previous case cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SYSTEMTIME st;
    // The low half comes first, so the value is 0x80000000FFFFFFFF, with the top bit set.
    FILETIME huge = {0xFFFFFFFF, 0x80000000};
    EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
}

class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // Copied into a string because a later setenv may invalidate the pointer that getenv
        // returned.
        if (old) saved_ = old;
    }
    void TearDown() override {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it has parsed, so a changed TZ has to be read again.
        tzset();
    }
    void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    bool had_ = false;
    std::string saved_;
};

TEST_F(ZoneTest, LocalFileTimeUsesTheOffsetOfThatInstant) {
    SYSTEMTIME winter = {2021, 1, 0, 15, 12, 0, 0, 0}, summer = {2021, 7, 0, 15, 12, 0, 0, 0};
    FILETIME w, s, local;
    SystemTimeToFileTime(&winter, &w);
    SystemTimeToFileTime(&summer, &s);
    constexpr ULONGLONG kHour = 36000000000ULL;
    // In a POSIX zone string the sign counts westward: JST-9 lies nine hours ahead of UTC.
    Zone("JST-9");
    ASSERT_TRUE(FileTimeToLocalFileTime(&w, &local));
    EXPECT_EQ(Ticks(local), Ticks(w) + 9 * kHour);
    // Summer time runs from the last Sunday of March to the last Sunday of October, so January
    // gets one hour and July two, whatever the date of the test run.
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(FileTimeToLocalFileTime(&w, &local));
    EXPECT_EQ(Ticks(local), Ticks(w) + kHour);
    ASSERT_TRUE(FileTimeToLocalFileTime(&s, &local));
    EXPECT_EQ(Ticks(local), Ticks(s) + 2 * kHour);
}

TEST_F(ZoneTest, TimeZoneBias) {
    TIME_ZONE_INFORMATION tzi;
    Zone("JST-9");
    EXPECT_EQ(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_UNKNOWN);
    // Bias is in minutes and is what must be added to local time to get UTC: 9 hours ahead gives
    // -540, 5 hours behind gives 300.
    EXPECT_EQ(tzi.Bias, -540);
    EXPECT_EQ(std::u16string(tzi.StandardName), u"JST");
    Zone("EST5EDT,M3.2.0,M11.1.0");
    DWORD id = GetTimeZoneInformation(&tzi);
    EXPECT_EQ(tzi.Bias, 300);
    // Which of the two comes back depends on the day the test runs.
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
    if (id == TIME_ZONE_ID_DAYLIGHT) {
        EXPECT_EQ(tzi.DaylightBias, -60);
    }
}

TEST_F(ZoneTest, LocalTimeAgreesWithSystemTime) {
    Zone("UTC0");
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    // The clock is read twice, so the finer fields may differ and are not compared.
    EXPECT_EQ(utc.wYear, local.wYear);
    EXPECT_EQ(utc.wDay, local.wDay);
    EXPECT_GE(utc.wYear, 2024);
    EXPECT_LE(utc.wMilliseconds, 999);
}

TEST(TimeTest, ClocksMoveForwardAndSleepWaitsAtLeastItsTime) {
    LARGE_INTEGER frequency, before, after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    QueryPerformanceCounter(&before);
    ULONGLONG start = GetTickCount64();
    Sleep(20);
    QueryPerformanceCounter(&after);
    // At 1000000000 counts a second one count is a nanosecond, so 20 ms are 20000000 counts.
    EXPECT_GE(after.QuadPart - before.QuadPart, 20000000);
    EXPECT_GE(GetTickCount64() - start, 19u);
}

} // namespace
