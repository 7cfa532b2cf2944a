/*
 * Looks up places in the built-in table and turns their degrees, minutes and direction flags into
 * signed numbers. The lookups scan the rows in table order, and GetLocation copies the row found
 * into a record that owns its strings.
 */
#include "sun/LocationTable.h"

namespace {

double signedValue(int whole, int minutes, bool negative)
{
    // The sign is applied to the sum: 33 degrees 30 minutes south gives -33.5, not -32.5.
    const double value = whole + minutes / 60.0;
    return negative ? -value : value;
}

} // namespace

double LocationRecord::latitude() const
{
    return signedValue(LatDegrees, LatMinutes, LatSouth == 1);
}

double LocationRecord::longitude() const
{
    return signedValue(LonDegrees, LonMinutes, LonWest == 1);
}

double LocationRecord::timeZone() const
{
    return TimeZoneWest == 1 ? -static_cast<double>(TimeZoneHours) : TimeZoneHours;
}

std::span<const LocationRow> LocationTable()
{
    return {kLocationRows, kLocationRowCount};
}

LocationRecord ToRecord(const LocationRow& row)
{
    return LocationRecord{row.Country,   row.City,       row.LatDegrees, row.LatMinutes,   row.LatSouth,
                          row.LonDegrees, row.LonMinutes, row.LonWest,   row.TimeZoneHours, row.TimeZoneWest};
}

std::vector<std::string> GetCountries()
{
    std::vector<std::string> countries;
    for (const LocationRow& row : LocationTable()) {
        // Compares with the last name only, so the rows of a country must be adjacent; a country
        // split in two would be listed twice.
        if (countries.empty() || countries.back() != row.Country)
            countries.emplace_back(row.Country);
    }
    return countries;
}

std::vector<std::string> GetCities(const std::string& country)
{
    std::vector<std::string> cities;
    for (const LocationRow& row : LocationTable()) {
        if (country == row.Country)
            cities.emplace_back(row.City);
    }
    return cities;
}

int FindLocationIndex(const std::string& country, const std::string& city)
{
    int found = -1;
    int index = 0;
    for (const LocationRow& row : LocationTable()) {
        if (country == row.Country) {
            // The country's first row is the fallback and a matching city replaces it. With the
            // country at rows 10 to 13 and the city at 12, found goes from 10 to 12.
            if (found < 0 || city == row.City)
                found = index;
        }
        ++index;
    }
    return found;
}

LocationRecord GetLocation(const std::string& country, const std::string& city)
{
    const int index = FindLocationIndex(country, city);
    // Must come before the cast, which would turn -1 into a huge index.
    if (index < 0)
        return {};
    return ToRecord(LocationTable()[static_cast<std::size_t>(index)]);
}
