/*
 * Tests the sunrise and sunset calculation and the packed year table built from it. The table has
 * a sunrise half and a sunset half, each with six numbers per month: hour, minute and daily step
 * from the 1st, then the same from the 16th. The table tests check the packing against worked
 * values and against SunEventTime, which computes a single event. The other tests check that
 * calculation itself: almanac times, polar days, wrapping at midnight, and input that is not a
 * number.
 */
#include "sun/Sunrise.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Copies the six numbers of one month. Part 0 is sunrise and part 1 sunset; month counts from 1.
// Part 1, month 3 starts at 72 + 6 * 2 = 84.
std::vector<int> entry(const tsunrise& sun, int part, int month)
{
    const int at = part * 72 + 6 * (month - 1);
    return {sun.SunTable.begin() + at, sun.SunTable.begin() + at + 6};
}

// Degrees plus minutes of arc. The 60.0 matters: 22 / 60 in integers would be 0.
constexpr double kAmsterdamLat = 52 + 22 / 60.0;
constexpr double kAmsterdamLon = 4 + 54 / 60.0;

} // namespace

TEST(SunTable, AmsterdamJanuary2026)
{
    tsunrise sun;
    sun.BuildSunriseTable(kAmsterdamLat, kAmsterdamLon, 1, 2026);
    sun.BuildSunsetTable(kAmsterdamLat, kAmsterdamLon, 1, 2026);
    // 08:50 on the 1st is later than 08:42 on the 16th: 128 added; 8 min / 16 = 30 s;
    // 08:42 to 08:22 on 1 February is 20 min / 17 = 71 s = 64 + 11.
    EXPECT_EQ(entry(sun, 0, 1), (std::vector<int>{136, 50, 30, 136, 42, 75}));
    // Sunset on 1 January is 16:38. The hour carries no 128, because the sun sets later on the
    // 16th than on the 1st.
    EXPECT_EQ(sun.SunTable[72], 16);
    EXPECT_EQ(sun.SunTable[73], 38);
}

TEST(SunTable, LeavesTheOtherHalfAlone)
{
    tsunrise sun;
    sun.BuildSunsetTable(kAmsterdamLat, kAmsterdamLon, 1, 2026);
    // A new table starts as zeros, so a non-zero value in the first 72 would mean that the sunset
    // build wrote outside its half.
    for (int i = 0; i < 72; ++i)
        EXPECT_EQ(sun.SunTable[static_cast<std::size_t>(i)], 0) << i;
}

TEST(SunTable, EveryEntryIsConsistentWithTheEventTimes)
{
    // The table must describe the computed times, whatever the place and year.
    struct Place {
        double lat, lon, zone;
        int year;
    };
    // The places cover both hemispheres, longitudes east and west, zone 0 and a leap year (2028).
    for (const Place& p : {Place{52.37, 4.9, 1, 2026}, Place{38.73, -9.15, 0, 2028}, Place{60.17, 23.97, 2, 2031},
                           Place{-33.9, 151.2, 10, 2027}}) {
        tsunrise sun;
        sun.BuildSunriseTable(p.lat, p.lon, p.zone, p.year);
        sun.BuildSunsetTable(p.lat, p.lon, p.zone, p.year);
        for (int part = 0; part < 2; ++part) {
            const int sign = part == 0 ? kSunRise : kSunSet;
            for (int m = 1; m <= 12; ++m) {
                const auto e = entry(sun, part, m);
                const SunTime t1 = tsunrise::SunEventTime(sign, p.year, m, 1, p.lat, p.lon, p.zone);
                const SunTime t16 = tsunrise::SunEventTime(sign, p.year, m, 16, p.lat, p.lon, p.zone);
                // The low seven bits hold the hour and bit 128 the direction: 136 is 128 + 8, hour
                // 8 with times getting earlier.
                EXPECT_EQ(e[0] & 127, t1.Hour);
                EXPECT_EQ(e[1], t1.Minute);
                EXPECT_EQ(e[3] & 127, t16.Hour);
                EXPECT_EQ(e[4], t16.Minute);
                // The flag is set only when the 1st is strictly later than the 16th; equal times
                // leave it clear.
                EXPECT_EQ((e[0] & 128) != 0, t1.minutes() > t16.minutes());
            }
        }
    }
}

TEST(SunTime, HoursToTimeWrapsAndRoundsHalfToEven)
{
    // The zone is added before wrapping into one day: 23.25 + 1 = 24.25 becomes 00:15, and -3 - 2
    // = -5 becomes 19:00.
    struct Case {
        double hours, zone;
        SunTime expected;
    };
    const Case cases[] = {
        {-0.5, 0, {23, 30}},
        {23.25, 1, {0, 15}},
        {12.0, 0, {12, 0}},
        {6.0 + 0.5 / 60, 0, {6, 0}},  // 360.5 minutes: to the even 360
        {6.0 + 1.5 / 60, 0, {6, 2}},  // 361.5 minutes: to the even 362
        {-3.0, -2, {19, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tsunrise::HoursToTime(c.hours, c.zone), c.expected) << c.hours << " " << c.zone;
}

TEST(SunTime, NormalizeAngleStaysInOneTurn)
{
    constexpr double twoPi = 6.283185307179586;
    for (double x : {0.0, 1.0, twoPi, -0.5, -20.0, 1000.25}) {
        const double y = tsunrise::NormalizeAngle(x);
        EXPECT_GE(y, 0.0) << x;
        // The small margin allows for floating-point rounding when the result lies next to a full
        // turn.
        EXPECT_LT(y, twoPi + 1e-12) << x;
    }
    EXPECT_NEAR(tsunrise::NormalizeAngle(-0.5), twoPi - 0.5, 1e-12);
}

TEST(SunTime, PolarDayAndNightStillGiveATime)
{
    // Inside the polar circle the hour angle is clamped; the result is still a time of day.
    for (int sign : {kSunRise, kSunSet}) {
        for (int month : {6, 12}) {
            const SunTime t = tsunrise::SunEventTime(sign, 2026, month, 21, 78.2, 15.6, 1);
            EXPECT_GE(t.Hour, 0);
            EXPECT_LT(t.Hour, 24);
        }
    }
}

TEST(SunTable, StepsOfFourMinutesOrMoreAreSentAsTheLargestThatFits)
{
    // A step is a number of seconds packed as minutes * 64 + seconds. 71 s is 1 min 11 s, so 64 +
    // 11 = 75. Four minutes would need 4 * 64 = 256, which no longer fits a byte, so from 240 s on
    // the result stays at 3 min 59 s, or 251.
    EXPECT_EQ(tsunrise::PackStep(30), 30);
    EXPECT_EQ(tsunrise::PackStep(71), 64 + 11);
    EXPECT_EQ(tsunrise::PackStep(239), 3 * 64 + 59);
    EXPECT_EQ(tsunrise::PackStep(240), 3 * 64 + 59);
    EXPECT_EQ(tsunrise::PackStep(600), 3 * 64 + 59);

    // Far north around the equinox the daily change exceeds 4 minutes.
    tsunrise sun;
    sun.BuildSunriseTable(69.65, 18.96, 1, 2026);
    // Every third number is a step, so i + 2 visits indexes 2, 5, up to 71, all in the sunrise
    // half.
    for (int i = 0; i < 72; i += 3)
        EXPECT_LE(sun.SunTable[static_cast<std::size_t>(i + 2)], 3 * 64 + 59);
}

TEST(SunTime, AgreesWithAlmanacTimes)
{
    // Published sunrise/sunset (standard time of the zone), within the few minutes that
    // the simple model and whole-minute rounding allow.
    struct Case {
        const char* place;
        int sign, year, month, day;
        double lat, lon, zone;
        int hour, minute;
    };
    const Case cases[] = {
        {"London rise", kSunRise, 2026, 6, 21, 51.5, -0.12, 0, 3, 43},
        {"London set", kSunSet, 2026, 6, 21, 51.5, -0.12, 0, 20, 21},
        {"Madrid rise", kSunRise, 2026, 12, 21, 40.42, -3.70, 1, 8, 33},
        {"Madrid set", kSunSet, 2026, 12, 21, 40.42, -3.70, 1, 17, 51},
        {"Sydney rise", kSunRise, 2026, 12, 21, -33.87, 151.21, 10, 4, 41},
        {"Sydney set", kSunSet, 2026, 12, 21, -33.87, 151.21, 10, 19, 5},
    };
    for (const Case& c : cases) {
        const SunTime t = tsunrise::SunEventTime(c.sign, c.year, c.month, c.day, c.lat, c.lon, c.zone);
        // Compared as minutes since midnight without wrapping, so a case close to midnight would
        // not suit this check. London's 3:43 is 223 and accepts 220 to 226.
        EXPECT_NEAR(t.minutes(), c.hour * 60 + c.minute, 3) << c.place << " " << t.Hour << ":" << t.Minute;
    }
}

TEST(SunTime, NumbersThatAreNoTimeGiveADefinedResult)
{
    // Under the undefined-behaviour sanitizer a cast of these to int would stop the test.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A sum that is not finite gives the default SunTime, whether the hours or the zone caused it.
    EXPECT_EQ(tsunrise::HoursToTime(nan, 1), SunTime{});
    EXPECT_EQ(tsunrise::HoursToTime(3, inf), SunTime{});
    EXPECT_EQ(tsunrise::HoursToTime(1e300, 0), tsunrise::HoursToTime(1e300, 0)); // finite: any time of day
    // Large but finite hours must still wrap into one day, 0 to 1439 minutes.
    const SunTime far = tsunrise::HoursToTime(1e12, 0);
    EXPECT_GE(far.minutes(), 0);
    EXPECT_LT(far.minutes(), 1440);
    for (double bad : {nan, inf, -inf}) {
        EXPECT_EQ(tsunrise::SunEventTime(kSunRise, 2026, 1, 1, 52, bad, 1), SunTime{});
        EXPECT_EQ(tsunrise::SunEventTime(kSunSet, 2026, 1, 1, bad, 4.9, 1), SunTime{});
        tsunrise sun;
        // Nothing is compared here: with a bad zone or latitude, the builds only have to finish.
        sun.BuildSunriseTable(52, 4.9, bad, 2026);
        sun.BuildSunsetTable(bad, 4.9, 1, 2026);
    }
}

TEST(SunTime, SaysWhetherTheSunRisesAndSetsThatDay)
{
    struct Case {
        const char* what;
        double latitude;
        int month, day;
        bool happens;
    };
    const Case cases[] = {
        {"69 54' N in December: polar night", 69.9, 12, 20, false},
        {"69 54' N in June: midnight sun", 69.9, 6, 21, false},
        {"69 54' N in March", 69.9, 3, 20, true},
        {"Amsterdam in December", 52.37, 12, 20, true},
        {"Amsterdam in June", 52.37, 6, 21, true},
        {"the south pole in June: polar night", -89.9, 6, 21, false},
    };
    for (const Case& c : cases) {
        for (int sign : {kSunRise, kSunSet}) {
            // Starts as the opposite of the expected answer, so a call that never sets it fails
            // the check.
            bool happens = !c.happens;
            // The returned time is ignored, since a time comes back even when the sun does not
            // rise or set; only the flag tells the two apart.
            tsunrise::SunEventTime(sign, 2026, c.month, c.day, c.latitude, 23.0, 1, &happens);
            EXPECT_EQ(happens, c.happens) << c.what << (sign == kSunRise ? " sunrise" : " sunset");
        }
    }
}
