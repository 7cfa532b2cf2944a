#pragma once

#include "sun/Sunrise.h"

#include <array>
#include <cstdint>

struct LocationRecord;

using SunTableBytes = std::array<std::uint8_t, kSunTableSize>;

// Both halves of the sun table for a place, as the program sends them: for the given year,
// or for the current one.
void BuildSunTable(tsunrise& sun, const LocationRecord& location, int year);
void BuildSunTable(tsunrise& sun, const LocationRecord& location);

// The time of a sun event (kSunRise or kSunSet) that the controller reads from its table
// for a day: the month's anchor (day 1, or day 16 from the 16th on) moved by the daily step
// once for every day past the anchor, in the direction the anchor's top bit gives, with the
// seconds dropped. Minutes of the day in the place's standard time.
int SunTableMinutes(const SunTableBytes& table, int sign, int month, int day);
