/*
 * Implements Win32 clocks, calendar conversions and Sleep over POSIX time calls. Calendar time
 * comes from CLOCK_REALTIME, while tick counts, the performance counter and sleep deadlines use
 * CLOCK_MONOTONIC, which setting the clock does not move. FILETIME conversions split the 100 ns
 * ticks since 1601 into days and a rest, and move the days to a 1970 base for the two civil date
 * helpers, which are inverses of each other.
 */
#include "platform/kernel/kernel_internal.h"
#include "platform/winobject.h"
#include "platform/wintime.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

using namespace ykernel;

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 134774;
// Larger values are refused, so ticks can be handled as signed 64-bit numbers.
constexpr std::uint64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFull;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as part of the year before, which puts the leap day at the end of
    // a year starting in March.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Subtracting 399 makes the division round down for
    // negative years.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 April gives 155 / 5 = 31. The -3 wraps in
    // unsigned arithmetic and still yields m - 3.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date has era 4 and doe
    // 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so the result stays within 0 to 399. The last day,
    // 146096, becomes 145999 and gives 399.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March: day 306 gives 1532 / 153 = 10, which is January, and the year
    // then goes up by one again.
    unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2);
}

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void FromTm(const struct tm& tm, long nanoseconds, SYSTEMTIME* st) {
    // struct tm counts years from 1900 and months from 0.
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

struct timespec Now(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return now;
}

void CopyName(const char* name, WCHAR* out) {
    std::u16string wide = NameToUtf16(name ? name : "");
    // Cut to 31 characters so that the terminator fits and CopyWide does not refuse a long name.
    CopyWide(wide.substr(0, 31), out, 32);
}

} // namespace

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    struct timespec now = Now(CLOCK_REALTIME);
    struct tm tm;
    gmtime_r(&now.tv_sec, &tm);
    FromTm(tm, now.tv_nsec, lpSystemTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    struct timespec now = Now(CLOCK_REALTIME);
    struct tm tm;
    localtime_r(&now.tv_sec, &tm);
    FromTm(tm, now.tv_nsec, lpSystemTime);
}

void GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime) {
    struct timespec now = Now(CLOCK_REALTIME);
    *lpSystemTimeAsFileTime = SplitFileTime(FileTimeFromUnix(now.tv_sec, now.tv_nsec));
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
    std::uint64_t value = JoinFileTime(*lpFileTime);
    if (value > kMaxFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto ticks = static_cast<std::int64_t>(value);
    std::int64_t days = ticks / kTicksPerDay;
    // For a rest of 37235000000 the divisions below give 1 hour, 62 % 60 = 2 minutes, 3723 % 60 =
    // 3 seconds and 500 milliseconds.
    std::int64_t rest = ticks % kTicksPerDay;
    std::int64_t year;
    unsigned month, day;
    CivilFromDays(days - kEpochDays, &year, &month, &day);
    lpSystemTime->wYear = static_cast<WORD>(year);
    lpSystemTime->wMonth = static_cast<WORD>(month);
    lpSystemTime->wDay = static_cast<WORD>(day);
    lpSystemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    lpSystemTime->wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
    lpSystemTime->wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60) % 60);
    lpSystemTime->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    lpSystemTime->wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime) {
    const SYSTEMTIME& st = *lpSystemTime;
    // The month is checked before DaysInMonth uses it. Year 30827 is the last to fit whole into a
    // signed 64-bit tick count. wDayOfWeek is not looked at.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 ||
        st.wSecond > 59 || st.wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kEpochDays;
    // 1601-01-01 00:00:01 has day 0 and second 1, hence 10000000 ticks.
    std::int64_t seconds = days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    *lpFileTime = SplitFileTime(static_cast<std::uint64_t>(seconds * kTicksPerSecond +
                                                           st.wMilliseconds * std::int64_t{10000}));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime) {
    std::uint64_t value = JoinFileTime(*lpFileTime);
    if (value > kMaxFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto ticks = static_cast<std::int64_t>(value);
    time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDays * 86400);
    struct tm tm;
    // The offset is the one in force at the converted time, not today's, in seconds east of UTC.
    // An offset of 3600 adds 36000000000 ticks.
    long offset = localtime_r(&seconds, &tm) ? tm.tm_gmtoff : 0;
    std::int64_t local = ticks + static_cast<std::int64_t>(offset) * kTicksPerSecond;
    // Times just after the start of 1601 would turn negative in zones west of UTC.
    if (local < 0) local = 0;
    *lpLocalFileTime = SplitFileTime(static_cast<std::uint64_t>(local));
    return TRUE;
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
    TIME_ZONE_INFORMATION& tzi = *lpTimeZoneInformation;
    // Members not set below, the changeover dates among them, stay zero.
    tzi = TIME_ZONE_INFORMATION{};
    // Fills timezone, tzname and daylight, which are read below.
    tzset();
    time_t now = time(nullptr);
    struct tm tm;
    if (!localtime_r(&now, &tm)) return TIME_ZONE_ID_INVALID;
    // Both count westward from UTC, in seconds and in minutes: 18000 becomes 300.
    tzi.Bias = static_cast<LONG>(timezone / 60);
    CopyName(tzname[0], tzi.StandardName);
    CopyName(tzname[1], tzi.DaylightName);
    if (!daylight) return TIME_ZONE_ID_UNKNOWN;
    // With tm_gmtoff at -14400 and Bias 300 this gives 240 - 300 = -60. Outside daylight time the
    // current offset does not show the shift, so one hour is assumed.
    if (tm.tm_isdst > 0)
        tzi.DaylightBias = static_cast<LONG>(-tm.tm_gmtoff / 60) - tzi.Bias;
    else
        tzi.DaylightBias = -60;
    return tm.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

ULONGLONG GetTickCount64() {
    struct timespec now = Now(CLOCK_MONOTONIC);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000 +
           static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    struct timespec now = Now(CLOCK_MONOTONIC);
    lpPerformanceCount->QuadPart = static_cast<LONGLONG>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    // Must match QueryPerformanceCounter, which counts nanoseconds.
    lpFrequency->QuadPart = 1000000000;
    return TRUE;
}

// The unit depends on the processor: the time stamp counter on x86, nanoseconds elsewhere.
DWORD64 ReadTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#else
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<DWORD64>(now.QuadPart);
#endif
}

void Sleep(DWORD dwMilliseconds) {
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        // nanosleep returns early when a signal handler has run, so an endless sleep has to loop.
        for (;;) {
            struct timespec day = {86400, 0};
            nanosleep(&day, nullptr);
        }
    }
    // An absolute deadline keeps interruptions, such as the suspension signals, from lengthening
    // the sleep.
    struct timespec deadline = Now(CLOCK_MONOTONIC);
    deadline.tv_sec += dwMilliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(dwMilliseconds % 1000) * 1000000;
    // Nanoseconds must stay below one second: 1500 ms from 0.6 s gives 1.1 s in this field,
    // carried to 0.1 s and one more second.
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000;
    }
    // clock_nanosleep returns the error number itself and does not set errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}
