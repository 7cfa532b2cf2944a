/*
 * Checks the built-in location table against hand-written expectations: the order and size of the
 * country blocks, coordinates, time zones, names, and the sunrise computed from a few rows.
 * kCountries drives several of the tests; CountryRows cuts a country's block out of the table and
 * the test then walks its rows. A loop over an empty block would pass without checking anything,
 * so the row loops lean on the test that compares the block sizes. The last test feeds table rows
 * to tsunrise and so ties the stored coordinates and zone to a clock time.
 */
#include "sun/LocationTable.h"
#include "sun/Sunrise.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::span<const LocationRow> Rows()
{
    return {kLocationRows, kLocationRowCount};
}

// Signed decimal degrees, south negative: 52 degrees 22 minutes north gives 52 + 22 / 60 = 52.367.
double Latitude(const LocationRow& row)
{
    const double value = row.LatDegrees + row.LatMinutes / 60.0;
    return row.LatSouth ? -value : value;
}

double Longitude(const LocationRow& row)
{
    // The sign goes on after the minutes are added, as zero degrees cannot carry one: 0 degrees 5
    // minutes west must become -0.083.
    const double value = row.LonDegrees + row.LonMinutes / 60.0;
    return row.LonWest ? -value : value;
}

// The rows of one country, which must form one block.
std::span<const LocationRow> CountryRows(std::string_view country)
{
    // The span ends at the first row of another country, so rows of the same country further down
    // are not returned. For an unknown name both indexes stop at the table's size and the span is
    // empty.
    const auto rows = Rows();
    std::size_t first = 0;
    while (first < rows.size() && rows[first].Country != country) {
        ++first;
    }
    std::size_t last = first;
    while (last < rows.size() && rows[last].Country == country) {
        ++last;
    }
    return rows.subspan(first, last - first);
}

// Code points of a UTF-8 string; nullopt when the bytes are not valid UTF-8.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text)
{
    std::vector<char32_t> result;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The high bits of the lead byte tell how many continuation bytes follow, and the mask
        // keeps its payload bits. A stray continuation byte (10xxxxxx) matches no branch and is
        // refused.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra, so that index must still be inside the
        // text; this keeps the loop below from reading past a cut-off sequence.
        if (i + extra >= text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: for C3 A4 the lead leaves 3, and (3 << 6) |
            // 0x24 gives U+00E4, an a with diaeresis.
            cp = (cp << 6) | (next & 0x3F);
        }
        result.push_back(cp);
        i += extra + 1;
    }
    return result;
}

// Windows-1252 agrees with Unicode up to U+00FF except for 0x80 to 0x9F. Unicode has control codes
// there, while the code page uses that range for characters with higher code points, which are
// listed in the string.
bool IsWindows1252(char32_t cp)
{
    static const std::u32string extra = U"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
    if (cp <= 0xFF) {
        return cp < 0x80 || cp > 0x9F;
    }
    return extra.find(cp) != std::u32string::npos;
}

// What one country's block must look like: its number of rows, the zone its rows share, the exact
// position of its first row, and a bounding box. The box is in signed decimal degrees with west
// negative, matching Latitude and Longitude.
struct CountryCase {
    const char* Country;
    std::size_t Rows;
    int TimeZone;
    // The own-location row.
    int LatDegrees, LatMinutes, LonDegrees, LonMinutes, LonWest;
    // Where all its places must lie.
    double LatMin, LatMax, LonMin, LonMax;
};

// The order counts, because the block test compares it with the table as a sequence. When places
// are added or removed, the row count here and the total of 1035 in that test must change
// together.
const CountryCase kCountries[] = {
    {"België", 31, 1, 51, 15, 4, 25, 0, 49.4, 51.6, 2.5, 6.5},
    {"Deutschland", 179, 1, 52, 30, 13, 25, 0, 47.2, 55.1, 5.8, 15.1},
    {"England", 225, 0, 51, 32, 0, 5, 1, 49.8, 55.9, -6.5, 1.8},
    {"España", 77, 1, 40, 26, 3, 42, 1, 35.2, 43.9, -9.4, 4.4},
    {"France", 92, 1, 48, 52, 2, 20, 0, 41.3, 51.2, -5.2, 9.6},
    {"Italiana", 127, 1, 41, 45, 12, 15, 0, 35.4, 47.1, 6.6, 18.6},
    {"Luxembourg", 10, 1, 49, 36, 6, 9, 0, 49.4, 50.2, 5.7, 6.6},
    {"Magyarország", 47, 1, 47, 30, 19, 5, 0, 45.7, 48.6, 16.1, 22.9},
    {"Nederland", 117, 1, 52, 22, 4, 54, 0, 50.7, 53.6, 3.3, 7.3},
    {"Norge", 10, 1, 59, 57, 10, 42, 0, 57.9, 71.2, 4.5, 31.2},
    {"Polska", 48, 1, 52, 14, 21, 0, 0, 49.0, 54.9, 14.1, 24.2},
    {"Portugal", 21, 0, 38, 44, 9, 9, 1, 36.9, 42.2, -9.6, -6.1},
    {"Suomesta", 11, 2, 60, 10, 24, 56, 0, 59.7, 70.1, 20.5, 31.6},
    {"Sverige", 26, 1, 59, 20, 18, 0, 0, 55.3, 69.1, 11.0, 24.2},
    {"Türkiye", 14, 3, 39, 55, 32, 35, 0, 35.8, 42.1, 25.6, 44.9},
};

TEST(LocationTableData, CountriesInOrderWithTheirRowCounts)
{
    std::vector<std::pair<std::string, std::size_t>> blocks;
    for (const LocationRow& row : Rows()) {
        // A new block opens whenever the country changes, so a country split over two places in
        // the table yields two entries and the comparison fails.
        if (blocks.empty() || blocks.back().first != row.Country) {
            blocks.emplace_back(row.Country, 0);
        }
        ++blocks.back().second;
    }
    std::vector<std::pair<std::string, std::size_t>> expected;
    for (const CountryCase& c : kCountries) {
        expected.emplace_back(c.Country, c.Rows);
    }
    EXPECT_EQ(blocks, expected);
    EXPECT_EQ(kLocationRowCount, 1035u);
}

TEST(LocationTableData, EachCountryStartsWithItsOwnLocation)
{
    for (const CountryCase& c : kCountries) {
        SCOPED_TRACE(c.Country);
        const auto rows = CountryRows(c.Country);
        // front() on an empty span is undefined, so a missing country has to end the test here.
        ASSERT_FALSE(rows.empty());
        const LocationRow& own = rows.front();
        EXPECT_STREQ(own.City, kOwnLocationName);
        // Unary plus promotes a char-sized field to int, so that a failure prints a number and not
        // a character.
        EXPECT_EQ(+own.LatDegrees, c.LatDegrees);
        EXPECT_EQ(+own.LatMinutes, c.LatMinutes);
        EXPECT_EQ(+own.LonDegrees, c.LonDegrees);
        EXPECT_EQ(+own.LonMinutes, c.LonMinutes);
        EXPECT_EQ(+own.LonWest, c.LonWest);
        EXPECT_EQ(+own.TimeZoneHours, c.TimeZone);
    }
}

// Minutes must stay below 60, since a larger value would still convert to a plausible decimal
// position and could pass the bounding-box test.
TEST(LocationTableData, EveryRowIsNorthAndUsesItsCountrysZone)
{
    for (const CountryCase& c : kCountries) {
        for (const LocationRow& row : CountryRows(c.Country)) {
            SCOPED_TRACE(std::string(c.Country) + " / " + row.City);
            EXPECT_EQ(+row.LatSouth, 0);
            EXPECT_EQ(+row.TimeZoneWest, 0);
            EXPECT_EQ(+row.TimeZoneHours, c.TimeZone);
            EXPECT_LT(+row.LatMinutes, 60);
            EXPECT_LT(+row.LonMinutes, 60);
            EXPECT_LE(+row.LonWest, 1);
            // A zero longitude is not marked west.
            if (row.LonDegrees == 0 && row.LonMinutes == 0) {
                EXPECT_EQ(+row.LonWest, 0);
            }
        }
    }
}

// The boxes catch a wrong hemisphere flag or swapped coordinates where the result leaves the
// country: Portugal's 9 degrees 9 minutes west is -9.15, inside -9.6 to -6.1, but without the west
// flag it would be +9.15 and fail.
TEST(LocationTableData, PlacesLieInsideTheirCountry)
{
    for (const CountryCase& c : kCountries) {
        for (const LocationRow& row : CountryRows(c.Country)) {
            SCOPED_TRACE(std::string(c.Country) + " / " + row.City);
            EXPECT_GE(Latitude(row), c.LatMin);
            EXPECT_LE(Latitude(row), c.LatMax);
            EXPECT_GE(Longitude(row), c.LonMin);
            EXPECT_LE(Longitude(row), c.LonMax);
        }
    }
}

struct PlaceCase {
    const char* Country;
    const char* City;
    int LatDegrees, LatMinutes, LonDegrees, LonMinutes, LonWest;
};

// Places with fixed coordinates; the capitals are the defaults of the interface languages.
const PlaceCase kPlaces[] = {
    {"België", "Aalst", 50, 58, 4, 0, 0},
    {"België", "Antwerpen", 51, 15, 4, 25, 0},
    {"Deutschland", "Aachen", 50, 47, 6, 6, 0},
    {"Deutschland", "Berlin", 52, 30, 13, 25, 0},
    {"England", "Aldershot", 51, 14, 0, 46, 1},
    {"England", "London", 51, 32, 0, 5, 1},
    {"España", "Algeciras", 36, 8, 5, 25, 1},
    {"España", "Madrid", 40, 26, 3, 42, 1},
    {"France", "Ajaccio", 41, 55, 8, 44, 0},
    {"France", "Paris", 48, 52, 2, 20, 0},
    {"Italiana", "Agrigento", 37, 18, 13, 35, 0},
    {"Italiana", "Rome", 41, 45, 12, 15, 0},
    {"Luxembourg", "Diekirch", 49, 53, 6, 10, 0},
    {"Magyarország", "Baja", 46, 11, 18, 55, 0},
    {"Magyarország", "Budapest", 47, 30, 19, 5, 0},
    {"Nederland", "Almere", 52, 21, 5, 13, 0},
    {"Nederland", "Amsterdam", 52, 22, 4, 54, 0},
    {"Norge", "Bergen", 60, 24, 5, 22, 0},
    {"Norge", "Oslo", 59, 57, 10, 42, 0},
    {"Polska", "Bialystok", 53, 7, 23, 11, 0},
    {"Polska", "Warszawa", 52, 14, 21, 0, 0},
    {"Portugal", "Almada", 38, 40, 9, 9, 1},
    {"Portugal", "Lisboa", 38, 44, 9, 9, 1},
    {"Suomesta", "Helsinki", 60, 10, 24, 56, 0},
    {"Suomesta", "Jyväskylä", 62, 14, 25, 46, 0},
    {"Sverige", "Borås", 57, 43, 12, 55, 0},
    {"Sverige", "Stockholm", 59, 20, 18, 0, 0},
    {"Türkiye", "Ankara", 39, 55, 32, 35, 0},
    {"Türkiye", "Istanbul", 41, 2, 29, 0, 0},
};

TEST(LocationTableData, NamedPlacesHaveTheirCoordinates)
{
    for (const PlaceCase& p : kPlaces) {
        SCOPED_TRACE(std::string(p.Country) + " / " + p.City);
        // Matches are collected rather than stopping at the first, so the size check below fails
        // both for a missing place and for one listed twice.
        std::vector<const LocationRow*> found;
        for (const LocationRow& row : CountryRows(p.Country)) {
            if (std::string_view(row.City) == p.City) {
                found.push_back(&row);
            }
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(+found[0]->LatDegrees, p.LatDegrees);
        EXPECT_EQ(+found[0]->LatMinutes, p.LatMinutes);
        EXPECT_EQ(+found[0]->LonDegrees, p.LonDegrees);
        EXPECT_EQ(+found[0]->LonMinutes, p.LonMinutes);
        EXPECT_EQ(+found[0]->LonWest, p.LonWest);
    }
}

// A repeated name would hide the earlier place from a lookup by name.
TEST(LocationTableData, NamesAreUniqueWithinACountry)
{
    // The set starts afresh for each country, because names may repeat between countries: the
    // own-location name heads each block.
    for (const CountryCase& c : kCountries) {
        SCOPED_TRACE(c.Country);
        std::set<std::string> seen;
        for (const LocationRow& row : CountryRows(c.Country)) {
            // insert reports false in second when the name is already in the set.
            EXPECT_TRUE(seen.insert(row.City).second) << row.City;
        }
    }
}

// The limit counts characters, not bytes, which is why the names are decoded first: "Magyarország"
// is 12 code points but 13 bytes in UTF-8.
TEST(LocationTableData, NamesFitTwentyWindows1252Characters)
{
    for (const LocationRow& row : Rows()) {
        for (const char* name : {row.Country, row.City}) {
            SCOPED_TRACE(name);
            const auto codePoints = DecodeUtf8(name);
            ASSERT_TRUE(codePoints.has_value());
            EXPECT_FALSE(codePoints->empty());
            EXPECT_LE(codePoints->size(), 20u);
            for (char32_t cp : *codePoints) {
                EXPECT_TRUE(IsWindows1252(cp)) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
                // IsWindows1252 accepts whatever lies below 0x80, so control characters such as a
                // tab are ruled out here.
                EXPECT_GE(cp, U' ');
            }
        }
    }
}

} // namespace

// The table's zone is what a sun-relative action fires by: an hour off is an hour early.
TEST(LocationTableData, SunriseFromTheTableIsTheLocalClockTime)
{
    struct Case {
        const char* Country;
        const char* City;
        int Month, Day, Hour, Minute; // sunrise that day in 2025, local standard time
    };
    const Case cases[] = {
        {"Türkiye", "Istanbul", 12, 21, 8, 25},
        {"Türkiye", "Ankara", 6, 21, 5, 20},
        {"Suomesta", "Helsinki", 12, 21, 9, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Country) + " / " + c.City);
        const LocationRow* found = nullptr;
        // The loop keeps the last match; names are unique within a country, so that is also the
        // only one.
        for (const LocationRow& row : CountryRows(c.Country))
            if (std::string_view(row.City) == c.City)
                found = &row;
        ASSERT_NE(found, nullptr);
        const double lat = found->LatDegrees + found->LatMinutes / 60.0;
        const double lon = (found->LonDegrees + found->LonMinutes / 60.0) * (found->LonWest ? -1 : 1);
        // Hours east of Greenwich count as positive, as in the zone argument of SunEventTime.
        const double zone = found->TimeZoneHours * (found->TimeZoneWest ? -1 : 1);
        const SunTime rise = tsunrise::SunEventTime(kSunRise, 2025, c.Month, c.Day, lat, lon, zone);
        // The hour is compared exactly, so a zone that is one hour off fails. This works beside
        // the minute tolerance because no expected time lies within two minutes of a full hour.
        EXPECT_EQ(rise.Hour, c.Hour);
        // Within two minutes of the published time: the table keeps whole minutes of arc.
        EXPECT_NEAR(rise.Minute, c.Minute, 2);
    }
}
