/*
 * Checks the platform clock against calendar arithmetic done here. Now() is compared with a day
 * count since 1899-12-30 plus the fraction of the local day. UtcOffsetSeconds is checked by
 * shifting a moment and reading it with gmtime, which must reproduce LocalCalendarTime.
 * TimeStampCounter only has to advance.
 */
#include "platform/Clock.h"

#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zweifisch {

namespace {

// Days since 0000-03-01 of the proleptic Gregorian calendar; month is 1 to 12.
long DaysFromCivil(int year, int month, int day) {
    // January and February count as months 13 and 14 of the previous year, so the leap day falls
    // at the end of the shifted year.
    year -= month <= 2 ? 1 : 0;
    const int shifted = (month + 9) % 12;
    // (shifted * 306 + 5) / 10 gives the days before a month in a year that starts in March. For
    // 1970-01-01: year 1969, shifted 10, 306 days; 718685 + 492 - 19 + 4 + 306 = 719468. For
    // 1899-12-30: 693870 + 29 = 693899. The difference, 25569, is checked below.
    return 365L * year + year / 4 - year / 100 + year / 400 + (shifted * 306 + 5) / 10 + day - 1;
}

} // namespace

TEST(Clock, NowCountsLocalDaysSince1899) {
    const std::time_t seconds = std::time(nullptr);
    const std::tm local = LocalCalendarTime(seconds);
    const long days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) -
                      DaysFromCivil(1899, 12, 30);
    const double expected = static_cast<double>(days) +
                            (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    // The tolerance is five seconds as a fraction of a day, which covers time passing between the
    // two readings.
    EXPECT_NEAR(Now(), expected, 5.0 / 86400.0);
    EXPECT_EQ(DaysFromCivil(1970, 1, 1) - DaysFromCivil(1899, 12, 30), 25569);
}

TEST(Clock, UtcOffsetTurnsUtcIntoTheLocalCalendar) {
    // Now, and moments in a northern winter and summer (2024-01-15 and
    // 2024-07-15, 12:00 UTC), so that summer time shows where there is one.
    for (const std::time_t moment :
         {std::time(nullptr), std::time_t{1705320000}, std::time_t{1721044800}}) {
        const long offset = UtcOffsetSeconds(moment);
        // No zone is more than 14 hours from UTC, so a larger offset means the sign or the unit is
        // wrong.
        EXPECT_LE(offset < 0 ? -offset : offset, 14 * 3600L) << moment;
        const std::time_t shifted = moment + offset;
        // gmtime of moment plus offset must give the same wall-clock fields as the local
        // conversion; tm_yday stands in for month and day.
        const std::tm expected = *std::gmtime(&shifted);
        const std::tm local = LocalCalendarTime(moment);
        EXPECT_EQ(local.tm_year, expected.tm_year) << moment;
        EXPECT_EQ(local.tm_yday, expected.tm_yday) << moment;
        EXPECT_EQ(local.tm_hour, expected.tm_hour) << moment;
        EXPECT_EQ(local.tm_min, expected.tm_min) << moment;
        EXPECT_EQ(local.tm_sec, expected.tm_sec) << moment;
    }
}

TEST(Clock, TimeStampCounterRuns) {
    const std::uint64_t first = TimeStampCounter();
    // volatile keeps the compiler from dropping the loop, so some time passes between the two
    // readings of the counter.
    volatile unsigned sink = 0;
    for (int i = 0; i < 100000; ++i) {
        sink = sink + static_cast<unsigned>(i);
    }
    EXPECT_GT(TimeStampCounter(), first);
}

} // namespace zweifisch
