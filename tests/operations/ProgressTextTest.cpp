/*
 * Tests how progress is shown as text, with sizes, rates, time left and percentages using a
 * decimal comma and German words, and tests TProgressEstimate, which derives a speed and the time
 * left from samples of time and bytes done. The estimate tests feed samples at fixed steps and
 * check that old samples stop counting once a window of recent seconds has passed.
 */
#include "operations/ProgressText.h"
#include "operations/ProgressEstimate.h"

#include <gtest/gtest.h>

#include <vector>

namespace zweifisch {

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t GiB = 1024 * MiB;

TEST(ProgressTextTest, SizesInTheLargestUnitBelow1024WithADecimalComma) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1,0 KiB"},
        {1536, "1,5 KiB"},
        {512 * MiB, "512,0 MiB"},
        {2 * GiB, "2,0 GiB"},
        {5 * GiB + 300 * MiB, "5,3 GiB"},
        {MiB - 1, "1,0 MiB"}, // 1023,999 KiB would round up to 1024,0 KiB
        {1536 * GiB, "1,5 TiB"},
    };
    // Each size is shown in the largest unit that keeps it below 1024; just under 1 MiB rounds up
    // into MiB instead of showing "1024,0 KiB".
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(SizeText(bytes), text) << bytes;
    }
    // Joins the done and total sizes, each formatted as by SizeText, with "von".
    EXPECT_EQ(DoneOfTotalText(512 * MiB, 2 * GiB), "512,0 MiB von 2,0 GiB");
}

TEST(ProgressTextTest, RatesInWholeUnitsWithOneDecimalBelowTen) {
    // Rates below ten units keep one decimal; 9.96 MiB/s rounds to 10 and is then shown whole, and
    // 1023.7 KiB/s rounds up into the next unit as "1,0 MiB/s".
    const std::vector<std::pair<double, std::string>> cases = {
        {185.0 * MiB, "185 MiB/s"},
        {185.6 * MiB, "186 MiB/s"},
        {2.5 * GiB, "2,5 GiB/s"},
        {9.96 * MiB, "10 MiB/s"},
        {900.0 * KiB, "900 KiB/s"},
        {1023.7 * KiB, "1,0 MiB/s"},
        {0.0, "0 B/s"},
        {500.0, "500 B/s"},
    };
    for (const auto& [rate, text] : cases) {
        EXPECT_EQ(RateText(rate), text) << rate;
    }
}

TEST(ProgressTextTest, TimeLeftRoundsUpAndGetsCoarserAsItGrows) {
    // Times round up, so 0 shows as 1 s and 11.2 as 12 s; beyond a minute seconds come in tens, as
    // 61 s shows "1 min 10 s", and from an hour on only minutes are added.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "noch etwa 1 s"},
        {11.2, "noch etwa 12 s"},
        {59.0, "noch etwa 59 s"},
        {60.0, "noch etwa 1 min"},
        {61.0, "noch etwa 1 min 10 s"},
        {130.0, "noch etwa 2 min 10 s"},
        {599.5, "noch etwa 10 min"},
        {1450.0, "noch etwa 25 min"},
        {3600.0, "noch etwa 1 h"},
        {3601.0, "noch etwa 1 h 1 min"},
        {4 * 3600.0 + 5 * 60.0, "noch etwa 4 h 5 min"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
    }
}

TEST(ProgressTextTest, PercentIsWholeAndBounded) {
    struct Case {
        std::int64_t Done, Total;
        int Percent;
    };
    // A total of zero or below gives 0, done beyond the total is capped at 100, and one byte short
    // of the total floors to 99.
    for (const Case& c : std::vector<Case>{{0, 100, 0},
                                           {99, 100, 99},
                                           {100, 100, 100},
                                           {150, 100, 100},
                                           {5, 0, 0},
                                           {5, -1, 0},
                                           {GiB - 1, GiB, 99},
                                           {3000 * GiB, 4000 * GiB, 75}}) {
        EXPECT_EQ(PercentDone(c.Done, c.Total), c.Percent) << c.Done << "/" << c.Total;
    }
}

// The speed follows the last few seconds: after a slow start at 10 MiB/s the
// work runs at 100 MiB/s, and once the window has passed only that counts.
TEST(ProgressEstimateTest, SpeedAndTimeLeftFollowTheRecentSamples) {
    TProgressEstimate estimate;
    // No samples yet give no speed at all, not a speed of zero.
    EXPECT_FALSE(estimate.BytesPerSecond());
    estimate.Add(0.0, 0);
    estimate.Add(0.1, MiB);
    EXPECT_FALSE(estimate.BytesPerSecond()) << "a tenth of a second says nothing yet";
    double t = 0.1;
    std::int64_t done = MiB;
    // Quarter-second steps of 2.5 MiB each, that is 10 MiB/s, up to about two seconds.
    for (; t < 2.0; t += 0.25) {
        done += 10 * MiB / 4;
        estimate.Add(t + 0.25, done);
    }
    ASSERT_TRUE(estimate.BytesPerSecond());
    EXPECT_NEAR(*estimate.BytesPerSecond(), 10.0 * MiB, 1.0 * MiB);
    // Twenty steps of 0.25 s at 100 MiB/s give five seconds, long enough for the slow start to
    // drop out of the window.
    for (int step = 0; step < 20; ++step) {
        t += 0.25;
        done += 100 * MiB / 4;
        estimate.Add(t, done);
    }
    EXPECT_NEAR(*estimate.BytesPerSecond(), 100.0 * MiB, 0.5 * MiB);
    const std::int64_t total = done + 1000 * MiB;
    ASSERT_TRUE(estimate.SecondsLeft(total));
    // 1000 MiB left at 100 MiB/s gives 10 seconds; with nothing left the time is exactly 0.
    EXPECT_NEAR(*estimate.SecondsLeft(total), 10.0, 0.1);
    EXPECT_EQ(*estimate.SecondsLeft(done), 0.0);
}

TEST(ProgressEstimateTest, NoTimeLeftWithoutSpeed) {
    TProgressEstimate estimate;
    estimate.Add(0.0, 100);
    estimate.Add(5.0, 100);
    // Five seconds without progress give a known speed of zero, yet no time left can be derived
    // from it.
    EXPECT_EQ(estimate.BytesPerSecond(), 0.0);
    EXPECT_FALSE(estimate.SecondsLeft(1000));
}

} // namespace

} // namespace zweifisch
