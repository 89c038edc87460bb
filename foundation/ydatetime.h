// The date and time record.
#pragma once

#include <cstdint>

struct FILETIME;
struct SYSTEMTIME;

// A local date and time; all zero means no time. Stored as these 10 bytes.
struct YDateTime {
    std::int16_t year = 0;
    std::uint8_t month = 0; // 1-12
    std::uint8_t day = 0;   // 1-31
    std::int16_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::int16_t milliseconds = 0;

    // The local date and time, milliseconds included.
    void Now();
    void FromSystemTime(const SYSTEMTIME& st);
    // A UTC file time as local time; false (and all zero) for 1601 or earlier.
    bool FromFileTime(const FILETIME& fileTime);
    void Copy(const YDateTime& from) { *this = from; }
    // The Modified Julian Day of the date: 51544 for 2000-01-01.
    int DayNumber() const;
    // 0 Sunday .. 6 Saturday, also for dates before the day-number epoch.
    int Weekday() const;
};

static_assert(sizeof(YDateTime) == 10, "YDateTime is stored as 10 bytes");
