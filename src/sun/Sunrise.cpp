/*
 * Solves for the time of sunrise or sunset at a place and packs a year of such times into
 * SunTable. SunEventTime finds the event for one day and passes it through HoursToTime, which
 * gives a local time of day. buildHalf asks for three days per month and stores them as anchors
 * with daily steps from PackStep. The two halves share no bytes, so they can be built in either
 * order.
 */
#include "sun/Sunrise.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Round to the nearest integer with halves to the even neighbour.
double roundHalfEven(double x)
{
    return std::nearbyint(x); // default rounding mode is to nearest, ties to even
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

double tsunrise::NormalizeAngle(double x)
{
    double y = x / kTwoPi;
    // The fraction left by trunc keeps the sign of x, so a negative angle needs a full turn added
    // below: -pi/2 is -0.25 turn and comes back as 1.5 pi.
    y = y - std::trunc(y);
    y *= kTwoPi;
    if (y < 0)
        y += kTwoPi;
    return y;
}

SunTime tsunrise::HoursToTime(double hoursUt, double timeZone)
{
    // Rounding comes before the wrap, so 23:59.6 becomes 1440 and then 0:00, not 24:00. 23.5 hours
    // UT in zone +1 total 1470 minutes and give 0:30.
    const double total = roundHalfEven((hoursUt + timeZone) * 60.0);
    // A value that is no number has no time of day; casting it would be undefined.
    if (!std::isfinite(total))
        return SunTime{};
    // For real places this adds or subtracts one day at most, as the table expects; fmod
    // keeps any other finite value within the day before it becomes an integer.
    double wrapped = std::fmod(total, 1440.0);
    if (wrapped < 0)
        wrapped += 1440.0;
    const int minutes = static_cast<int>(wrapped);
    return SunTime{minutes / 60, minutes % 60};
}

SunTime tsunrise::SunEventTime(int sign, int year, int month, int day, double latitude, double longitude,
                               double timeZone, bool* happens)
{
    // Days from noon on 1 January 2000; the inner divisions must stay integer ones. That date
    // itself gives 734000 - 3500 + 30 + 1 - 730531.5 = -0.5, its midnight.
    const double d = 367.0 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day - 730531.5;
    const double sinH0 = std::sin(-0.014538592669112765);
    const double phi = latitude * kDegToRad;
    const double lambda = longitude * kDegToRad;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);

    double u = 0;
    // u is the event's time of day as an angle, 2 pi for 24 hours. The sun's position depends on
    // it, so each turn starts from the last u until the change is at most 0.001 radian, about 14
    // seconds. The limit ends the loop for values that do not settle, such as NaN.
    for (int i = 0; i < 35; ++i) {
        const double t = (d + u / kTwoPi) / 36525.0;
        const double l = NormalizeAngle(4.8949504201433 + 628.331969753199 * t);
        const double g = NormalizeAngle(6.2400408 + 628.3019501 * t);
        const double ec = 0.033423 * std::sin(g) + 0.00034907 * std::sin(2 * g);
        const double lam = l + ec;
        const double e = -ec + 0.0430398 * std::sin(2 * lam) - 0.00092502 * std::sin(4 * lam);
        const double obl = 0.409093 - 0.0002269 * t;
        const double delta = std::asin(std::sin(obl) * std::sin(lam));
        const double gha = u - kPi + e;
        const double c0 = (sinH0 - sinPhi * std::sin(delta)) / (cosPhi * std::cos(delta));
        if (happens)
            *happens = c0 >= -1 && c0 <= 1;
        double c;
        // Above 1 the sun stays too low all day and c = 0 gives its highest point; below -1 it
        // stays too high and c = pi gives its lowest.
        if (c0 > 1)
            c = 0;
        else if (c0 < -1)
            c = kPi;
        else
            c = std::acos(c0);
        // u cancels against gha, leaving pi - e - lambda - sign * c. At longitude 0 with e = 0 and
        // c = pi/2, sunrise is pi/2, which is 6:00 UT.
        const double next = NormalizeAngle(u - (gha + lambda + sign * c));
        const bool converged = std::fabs(next - u) <= 0.001;
        u = next;
        if (converged)
            break;
    }
    return HoursToTime(u * kRadToDeg / 15.0, timeZone);
}

std::uint8_t tsunrise::PackStep(int seconds)
{
    // The byte holds whole minutes 0..3 in its top bits; a larger step would wrap into
    // a small one, so the largest step that fits is sent instead.
    if (seconds >= 4 * 60)
        seconds = 3 * 60 + 59;
    // 95 seconds become 64 + 35 = 99, and the limit of 239 becomes 192 + 59 = 251.
    return static_cast<std::uint8_t>(64 * (seconds / 60) + seconds % 60);
}

void tsunrise::buildHalf(int sign, int offset, double latitude, double longitude, double timeZone, int year)
{
    for (int m = 1; m <= 12; ++m) {
        const int nextYear = m == 12 ? year + 1 : year;
        const int nextMonth = m == 12 ? 1 : m + 1;
        const SunTime t1 = SunEventTime(sign, year, m, 1, latitude, longitude, timeZone);
        const SunTime t16 = SunEventTime(sign, year, m, 16, latitude, longitude, timeZone);
        const SunTime tn = SunEventTime(sign, nextYear, nextMonth, 1, latitude, longitude, timeZone);

        const auto step = [](const SunTime& from, const SunTime& to, int days) {
            // Only the size of the change is packed. From 8:50 to 8:41 it is 540 / 16 = 33.75,
            // sent as 34.
            const int seconds = std::abs(to.minutes() - from.minutes()) * 60;
            return PackStep(static_cast<int>(roundHalfEven(static_cast<double>(seconds) / days)));
        };

        std::uint8_t* entry = SunTable.data() + offset + 6 * (m - 1);
        // Hours end at 23, so the top bit is free to mark times that get earlier: 8:50 before 8:41
        // is stored as 8 + 128 = 136.
        entry[0] = static_cast<std::uint8_t>(t1.Hour + (t1.minutes() > t16.minutes() ? 128 : 0));
        entry[1] = static_cast<std::uint8_t>(t1.Minute);
        entry[2] = step(t1, t16, 16);
        entry[3] = static_cast<std::uint8_t>(t16.Hour + (t16.minutes() > tn.minutes() ? 128 : 0));
        entry[4] = static_cast<std::uint8_t>(t16.Minute);
        // Days from the 16th to the next month's 1st, plus one.
        entry[5] = step(t16, tn, daysInMonth(year, m) - 16 + 1 + 1);
    }
}

void tsunrise::BuildSunriseTable(double latitude, double longitude, double timeZone, int year)
{
    buildHalf(kSunRise, 0, latitude, longitude, timeZone, year);
}

void tsunrise::BuildSunsetTable(double latitude, double longitude, double timeZone, int year)
{
    // Twelve months of six bytes fill 0 to 71, so sunset starts at 72.
    buildHalf(kSunSet, 72, latitude, longitude, timeZone, year);
}

void tsunrise::BuildSunriseTable(double latitude, double longitude, double timeZone)
{
    BuildSunriseTable(latitude, longitude, timeZone, CurrentYear());
}

void tsunrise::BuildSunsetTable(double latitude, double longitude, double timeZone)
{
    BuildSunsetTable(latitude, longitude, timeZone, CurrentYear());
}

int CurrentYear()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return local.tm_year + 1900;
}
