#pragma once

#include "sun/LocationTable.h"
#include "sun/Sunrise.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>

// The rules behind the settings screen's location fields and sun times.

// The largest value of each coordinate field.
inline constexpr int kMaxLatitudeDegrees = 90;
inline constexpr int kMaxLongitudeDegrees = 180;
inline constexpr int kMaxMinutes = 59;

// The whole number of a coordinate field, or nothing when the text is not one (empty,
// a sign, letters) or exceeds maximum; the field keeps its last valid value meanwhile.
std::optional<std::uint8_t> ParseCoordinateField(const QString& text, int maximum);

// A place name as the location record holds it: at most 20 characters.
std::string LocationName(const QString& text);

// Today's sunrise and sunset of a location, in its standard time plus one hour while the
// given time zone reports summer time at `now`.
struct SunTimesToday {
    SunTime Sunrise;
    SunTime Sunset;
    // False on a day the sun does not rise or set (polar night, midnight sun).
    bool HasSunrise = true;
    bool HasSunset = true;
    // Summer time in effect now; empty when the zone does not tell (an invalid zone).
    std::optional<bool> DaylightSaving;
};
SunTimesToday ComputeSunTimesToday(const LocationRecord& location, const QDateTime& now, const QTimeZone& zone);

// "07:15": hours and minutes, two digits each.
QString FormatSunTime(const SunTime& time);
// The time, or "no sunrise today" / "no sunset today" on a day without the event.
QString SunEventText(const SunTime& time, bool happens, int sign);
