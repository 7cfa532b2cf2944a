#pragma once

#include <array>
#include <cstdint>

// A time of day in whole minutes, as the sun computation yields it.
struct SunTime {
    int Hour = 0;
    int Minute = 0;

    int minutes() const { return Hour * 60 + Minute; }
    bool operator==(const SunTime&) const = default;
};

inline constexpr int kSunTableSize = 144;
inline constexpr int kSunRise = 1;
inline constexpr int kSunSet = -1;

// Sunrise and sunset, and the 144-byte sun table the controller works from.
class tsunrise {
public:
    std::array<std::uint8_t, kSunTableSize> SunTable{};

    // Event sign +1 sunrise, -1 sunset; angles in degrees, zone in hours (east positive).
    // happens (when given) says whether the event takes place that day: false in a polar
    // night or under the midnight sun, where the time is the sun's lowest or highest point.
    static SunTime SunEventTime(int sign, int year, int month, int day, double latitude, double longitude,
                                double timeZone, bool* happens = nullptr);
    static double NormalizeAngle(double x);
    static SunTime HoursToTime(double hoursUt, double timeZone);

    // Fill the sunrise (bytes 0..71) and sunset (72..143) halves for the given year.
    void BuildSunriseTable(double latitude, double longitude, double timeZone, int year);
    void BuildSunsetTable(double latitude, double longitude, double timeZone, int year);
    // The same for the current year.
    void BuildSunriseTable(double latitude, double longitude, double timeZone);
    void BuildSunsetTable(double latitude, double longitude, double timeZone);

    // The packed daily step of the table; steps of 4 minutes or more are sent as 3:59.
    static std::uint8_t PackStep(int seconds);

private:
    void buildHalf(int sign, int offset, double latitude, double longitude, double timeZone, int year);
};

int CurrentYear();
