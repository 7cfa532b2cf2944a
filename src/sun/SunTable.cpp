/*
 * Fills the sun table from a location's signed coordinates and decodes single days from it again.
 * The decoder mirrors the packing in tsunrise, so the two must change together.
 */
#include "sun/SunTable.h"

#include "sun/LocationTable.h"

void BuildSunTable(tsunrise& sun, const LocationRecord& location, int year)
{
    sun.BuildSunriseTable(location.latitude(), location.longitude(), location.timeZone(), year);
    sun.BuildSunsetTable(location.latitude(), location.longitude(), location.timeZone(), year);
}

void BuildSunTable(tsunrise& sun, const LocationRecord& location)
{
    BuildSunTable(sun, location, CurrentYear());
}

int SunTableMinutes(const SunTableBytes& table, int sign, int month, int day)
{
    const int half = sign == kSunSet ? 72 : 0;
    const bool secondHalf = day >= 16;
    // Six bytes per month, three per half: sunset on 20 March is at 72 + 12 + 3 = 87.
    const std::size_t at = static_cast<std::size_t>(half + 6 * (month - 1) + (secondHalf ? 3 : 0));
    const int hourByte = table[at];
    const int stepByte = table[at + 2];
    const int anchorSeconds = ((hourByte & 0x7F) * 60 + table[at + 1]) * 60;
    // The top two bits are minutes, the rest seconds: 0x5E is 1 minute 30, so 90.
    const int stepSeconds = (stepByte >> 6) * 60 + (stepByte & 0x3F);
    const int direction = (hourByte & 0x80) ? -1 : 1;
    const int days = day - (secondHalf ? 16 : 1);
    const int seconds = anchorSeconds + direction * days * stepSeconds;
    // Whole minutes towards the earlier one, also for a time before midnight.
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}
