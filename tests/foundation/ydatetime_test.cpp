/*
 * Checks YDateTime: its template formatting, day numbers and weekdays, and how it is filled from a
 * SYSTEMTIME or the clock. Most tests build a value with MakeTime and pass it through TimeText,
 * which formats it by way of YFmtArg_DateTime and YStr_FromFmt and returns plain text to compare.
 */
#include "foundation/ydatetime.h"
#include "foundation/yfmt.h"
#include "platform/wintime.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stores the fields with no range check, so tests can build times such as hour 26.
YDateTime MakeTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    YDateTime t;
    t.year = static_cast<std::int16_t>(y);
    t.month = static_cast<std::uint8_t>(mo);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::int16_t>(h);
    t.minute = static_cast<std::uint8_t>(mi);
    t.second = static_cast<std::uint8_t>(s);
    t.milliseconds = static_cast<std::int16_t>(ms);
    return t;
}

std::string TimeText(const YDateTime& t, const char* tmpl, int kind = kDateTimeBoth) {
    return TextOf(YStr_FromFmt(YFmtArg_DateTime(t, tmpl, kind)));
}

struct TokenCase {
    const char* tmpl;
    const char* expected;
};

class DateTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(DateTokens, Write) {
    // Month, day, minute and second have one digit, so padding shows in the output.
    const YDateTime t = MakeTime(2009, 3, 7, 15, 5, 9, 42);
    EXPECT_EQ(TimeText(t, GetParam().tmpl), GetParam().expected) << GetParam().tmpl;
}

// The %P and %p marker depends on an earlier %a: before it the marker reads AM even at hour 15, so
// "%P%p %a%p" gives "AMam 3pm". %MMM is read as %MM plus a literal M, while %YYY yields nothing.
// Unknown or unclosed tokens are copied as they stand.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTokens,
    ::testing::Values(TokenCase{"%YYYY/%MM/%DD", "2009/03/07"}, TokenCase{"%YY", "09"},
                      TokenCase{"%Y|%YYY|", "2009||"}, TokenCase{"%M/%D", "3/7"},
                      TokenCase{"%[3]D|", "  7|"}, TokenCase{"%[03]MM", "03"},
                      TokenCase{"%[<4]Y|", "2009|"}, TokenCase{"%hh:%mm:%ss", "15:05:09"},
                      TokenCase{"%h %m %s", "15 5 9"}, TokenCase{"%c %cc", "42 0042"},
                      TokenCase{"%a:%mm%P", "3:05PM"}, TokenCase{"%aa:%mm%P", "03:05PM"},
                      TokenCase{"%P%p %a%p", "AMam 3pm"}, TokenCase{"%W %WW", "Sat Saturday"},
                      TokenCase{"\\%YYYY \\\\", "%YYYY \\"}, TokenCase{"%q%", "%q%"},
                      TokenCase{"%[3", "%[3"}, TokenCase{"%MMM", "03M"}));

TEST(DateTime, DefaultTemplatesByKind) {
    const YDateTime t = MakeTime(2009, 3, 7, 15, 5, 9);
    EXPECT_EQ(TimeText(t, nullptr), "2009/03/07 15:05:09");
    EXPECT_EQ(TimeText(t, "", kDateTimeTime), "15:05:09");
    EXPECT_EQ(TimeText(t, nullptr, kDateTimeDate), "2009/03/07");
}

TEST(DateTime, TwelveHourClock) {
    // Hours from 24 up wrap first: 26 becomes 2 and prints 2AM.
    const struct {
        int hour;
        const char* expected;
    } cases[] = {{0, "0AM"}, {12, "12AM"}, {13, "1PM"}, {23, "11PM"}, {24, "0AM"}, {26, "2AM"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(MakeTime(2000, 1, 1, c.hour), "%a%P"), c.expected) << c.hour;
}

TEST(DateTime, DayNumbers) {
    // Day numbers count from 1858-11-17 as day 0. From 2000-01-01 to 2000-03-01 is 31 + 29 = 60
    // days, which checks the leap day: 51544 + 60 = 51604. Weekday 6 is Saturday.
    EXPECT_EQ(MakeTime(2000, 1, 1).DayNumber(), 51544);
    EXPECT_EQ(MakeTime(1858, 11, 17).DayNumber(), 0);
    EXPECT_EQ(MakeTime(2000, 3, 1).DayNumber(), 51604);
    EXPECT_EQ(MakeTime(2000, 1, 1).Weekday(), 6);
    EXPECT_EQ(TimeText(MakeTime(2000, 1, 1), "%J %WW"), "51544 Saturday");
    EXPECT_EQ(TimeText(MakeTime(2000, 1, 1), "%[8]J"), "   51544");
}

TEST(DateTime, DatesBeforeTheEpochHaveAWeekday) {
    EXPECT_EQ(TimeText(MakeTime(1858, 11, 14), "%WW"), "Sunday");
    EXPECT_EQ(TimeText(MakeTime(1858, 11, 16), "%W"), "Tue");
    // An all-zero date lies far below day 0, where % gives negative remainders in C++. The test
    // asks only for some three-letter weekday name: 5 + 3 = 8 characters.
    const std::string zero = TimeText(YDateTime(), "%YYYY %W");
    EXPECT_EQ(zero.substr(0, 5), "0000 ");
    EXPECT_EQ(zero.size(), 8u);
}

TEST(DateTime, OtherCharsetsAreCopied) {
    YStr tmpl;
    tmpl.AppendChar(kKanjiA, kCharsetSJIS, true);
    tmpl.SetText("%DD", true);
    const YStr out = YStr_FromFmt(YFmtArg_DateTime(MakeTime(2009, 3, 7), tmpl));
    // One copied kanji plus the two digits make three characters; positions count from 1.
    EXPECT_EQ(out.Count(), 3);
    EXPECT_EQ(out.CharAt(1), (YChar{kKanjiA, kCharsetSJIS}));
    EXPECT_EQ(TextOf(out.MidToEnd(2)), "07");
}

TEST(DateTime, FromSystemTimeTakesEveryField) {
    // Each field gets a different value, so a mix-up shows in the text.
    SYSTEMTIME st{};
    st.wYear = 2026;
    st.wMonth = 12;
    st.wDayOfWeek = 2;
    st.wDay = 15;
    st.wHour = 23;
    st.wMinute = 59;
    st.wSecond = 58;
    st.wMilliseconds = 999;
    YDateTime t;
    t.FromSystemTime(st);
    EXPECT_EQ(TimeText(t, "%YYYY-%MM-%DD %hh:%mm:%ss.%c %W"), "2026-12-15 23:59:58.999 Tue");
}

TEST(DateTime, NowIsALocalDate) {
    YDateTime t;
    t.Now();
    // The clock moves, so only ranges can be checked.
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.milliseconds, 999);
}

} // namespace
