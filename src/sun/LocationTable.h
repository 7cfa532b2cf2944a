#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One place: the layout of a row of the built-in table and of the configured location.
// Names are UTF-8 here; the configuration files store them as Windows-1252.
struct LocationRecord {
    std::string Country;
    std::string City;
    std::uint8_t LatDegrees = 0;
    std::uint8_t LatMinutes = 0;
    std::uint8_t LatSouth = 0;
    std::uint8_t LonDegrees = 0;
    std::uint8_t LonMinutes = 0;
    std::uint8_t LonWest = 0;
    std::uint8_t TimeZoneHours = 0;
    std::uint8_t TimeZoneWest = 0;

    double latitude() const;
    double longitude() const;
    double timeZone() const;

    bool operator==(const LocationRecord&) const = default;
};

// A row of the generated table, kept as constant data.
struct LocationRow {
    const char* Country;
    const char* City;
    std::uint8_t LatDegrees;
    std::uint8_t LatMinutes;
    std::uint8_t LatSouth;
    std::uint8_t LonDegrees;
    std::uint8_t LonMinutes;
    std::uint8_t LonWest;
    std::uint8_t TimeZoneHours;
    std::uint8_t TimeZoneWest;
};

// The generated rows (LocationTableData.cpp).
extern const LocationRow kLocationRows[];
extern const std::size_t kLocationRowCount;

// The name of the own-location row that starts every country.
inline constexpr const char* kOwnLocationName = "eigen locatie";

std::span<const LocationRow> LocationTable();
LocationRecord ToRecord(const LocationRow& row);

std::vector<std::string> GetCountries();
std::vector<std::string> GetCities(const std::string& country);
// The last row matching country and city; the country's first row when the city is not
// found; -1 when the country is not in the table.
int FindLocationIndex(const std::string& country, const std::string& city);
// The row of FindLocationIndex; an unknown country gives an empty record.
LocationRecord GetLocation(const std::string& country, const std::string& city);
