/*
 * Fills the record from the local clock and derives day number and weekday from its date fields.
 */
#include "foundation/ydatetime.h"

#include "platform/wintime.h"

void YDateTime::Now() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    FromSystemTime(st);
}

void YDateTime::FromSystemTime(const SYSTEMTIME& st) {
    year = static_cast<std::int16_t>(st.wYear);
    month = static_cast<std::uint8_t>(st.wMonth);
    day = static_cast<std::uint8_t>(st.wDay);
    hour = static_cast<std::int16_t>(st.wHour);
    minute = static_cast<std::uint8_t>(st.wMinute);
    second = static_cast<std::uint8_t>(st.wSecond);
    milliseconds = static_cast<std::int16_t>(st.wMilliseconds);
}

int YDateTime::DayNumber() const {
    long long m = month;
    long long y = year;
    // January and February count as months 13 and 14 of the year before, so a leap day comes last:
    // 2000-01-01 gives 336 + 730134 + 1 + 4 - 19 - 678912 = 51544.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    return static_cast<int>((m - 2) * 3059 / 100 + y * 36525 / 100 + day + y / 400 - y / 100 -
                            678912);
}

int YDateTime::Weekday() const {
    const int r = (DayNumber() - 4) % 7;
    // The remainder of a negative number is negative or 0, hence the 7.
    return r < 0 ? r + 7 : r;
}
