// Countries as a household reads them, and the place a PC's time zone stands for.
#include "core/Countries.h"
#include "core/Language.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <set>

namespace {

// Translating each stored name with the language that sorted it keeps the order of
// CountriesByName, so a test can compare the list as a reader of that language would see it.
std::vector<QString> shown(int language)
{
    std::vector<QString> names;
    for (const std::string& stored : CountriesByName(language))
        names.push_back(CountryName(stored, language));
    return names;
}

} // namespace

TEST(Countries, EveryCountryOfTheTableHasItsOwnNameInEveryLanguage)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        // A set drops repeats, so its size falls below the table's as soon as two stored names
        // translate to the same text in one language.
        std::set<QString> names;
        for (const std::string& stored : GetCountries()) {
            const QString name = CountryName(stored, language);
            EXPECT_FALSE(name.isEmpty()) << stored;
            names.insert(name);
        }
        EXPECT_EQ(names.size(), GetCountries().size()) << "two countries share a name in language " << language;
    }
    // The stored names that no household says.
    EXPECT_EQ(CountryName("Suomesta", 1), QStringLiteral("Finland"));
    // Stored names are keys in mixed languages: "Italiana" is looked up and turned into the name
    // for the language number, here 0 for Dutch.
    EXPECT_EQ(CountryName("Italiana", 0), QStringLiteral("Italië"));
    EXPECT_EQ(CountryName("England", 2), QStringLiteral("England"));
    EXPECT_EQ(CountryName("Suomesta", 7), QStringLiteral("Suomi"));
    EXPECT_EQ(CountryName("Atlantis", 0), QStringLiteral("Atlantis")) << "an unknown name is shown as it is";
}

TEST(Countries, TheListIsSortedByTheNamesInTheLanguage)
{
    // The order follows the translated names, not the stored ones: language 0 puts Duitsland
    // second, while language 1 puts the same country fifth as Germany.
    EXPECT_EQ(shown(0), (std::vector<QString>{"België", "Duitsland", "Engeland", "Finland", "Frankrijk", "Hongarije",
                                              "Italië", "Luxemburg", "Nederland", "Noorwegen", "Polen", "Portugal",
                                              "Spanje", "Turkije", "Zweden"}));
    EXPECT_EQ(shown(1), (std::vector<QString>{"Belgium", "England", "Finland", "France", "Germany", "Hungary", "Italy",
                                              "Luxembourg", "Netherlands", "Norway", "Poland", "Portugal", "Spain",
                                              "Sweden", "Türkiye"}));
    // Finnish: Saksa, Suomi before Turkki; Hungarian puts Ö after O.
    const std::vector<QString> finnish = shown(7);
    EXPECT_EQ(finnish.front(), QStringLiteral("Alankomaat"));
    EXPECT_EQ(finnish.back(), QStringLiteral("Unkari"));
    const std::vector<QString> hungarian = shown(8);
    EXPECT_EQ(hungarian.back(), QStringLiteral("Törökország"));
    // The stored values stay the table's.
    const std::vector<std::string> stored = CountriesByName(0);
    const std::vector<std::string> table = GetCountries();
    // Sorting may only reorder. Both sides go into sets because their orders may differ, and a
    // translated name among the stored values would make them unequal.
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), std::set<std::string>(table.begin(), table.end()));
}

TEST(Countries, ATimeZoneOffersItsCountryAndItsCityElseTheCapital)
{
    const struct {
        const char* Zone;
        QLocale::Territory Territory;
        // Standard time in whole hours east of UTC, so the Azores are -1; summer time is not
        // counted.
        int OffsetHours;
        const char* Country; // "" when nothing is offered
        const char* City;
    } cases[] = {
        {"Europe/Amsterdam", QLocale::Netherlands, 1, "Nederland", "Amsterdam"},
        {"Europe/Helsinki", QLocale::Finland, 2, "Suomesta", "Helsinki"},
        {"Europe/London", QLocale::UnitedKingdom, 0, "England", "London"},
        {"Europe/Istanbul", QLocale::Turkey, 3, "Türkiye", "Istanbul"},
        {"Europe/Luxembourg", QLocale::Luxembourg, 1, "Luxembourg", "Luxembourg"},
        {"Europe/Brussels", QLocale::Belgium, 1, "België", "Brussel"}, // the table's own spelling
        {"Europe/Lisbon", QLocale::Portugal, 0, "Portugal", "Lisboa"}, // no such name: the capital
        {"Europe/Warsaw", QLocale::Poland, 1, "Polska", "Warszawa"},
        {"Europe/Busingen", QLocale::Germany, 1, "Deutschland", "Berlin"},
        {"Atlantic/Madeira", QLocale::Portugal, 0, "Portugal", "Lisboa"},
        {"Atlantic/Canary", QLocale::Spain, 0, "", ""},  // Madrid's standard time is another hour
        {"Atlantic/Azores", QLocale::Portugal, -1, "", ""},
        {"Europe/Zurich", QLocale::Switzerland, 1, "", ""}, // no country of the table
        {"America/New_York", QLocale::UnitedStates, -5, "", ""},
        {"UTC", QLocale::AnyTerritory, 0, "", ""},
    };
    for (const auto& c : cases) {
        // PlaceOfTimeZone takes seconds: -1 hour goes in as -3600, 3 hours as 10800.
        const std::optional<LocationRecord> place = PlaceOfTimeZone(c.Zone, c.Territory, c.OffsetHours * 3600);
        if (std::string(c.Country).empty()) {
            // The message after the check is evaluated only when it fails, which means place holds
            // a value, so reading place->Country there is valid.
            EXPECT_FALSE(place) << c.Zone << " offered " << place->Country << " " << place->City;
            continue;
        }
        ASSERT_TRUE(place) << c.Zone;
        EXPECT_EQ(place->Country, c.Country) << c.Zone;
        EXPECT_EQ(place->City, c.City) << c.Zone;
        EXPECT_EQ(*place, GetLocation(c.Country, c.City)) << c.Zone << ": the table's row, coordinates and all";
    }
}

TEST(Countries, TheSystemsZoneIsReadWithItsTerritoryAndStandardTime)
{
    const QDateTime winter(QDate(2027, 1, 3), QTime(12, 0), Qt::UTC);
    // In July Amsterdam's clock is two hours ahead of UTC, but its standard offset is still one.
    // The lookup goes by standard time, so it needs 3600 seconds on both dates; the total offset
    // would give 7200 here.
    const QDateTime summer(QDate(2027, 7, 3), QTime(12, 0), Qt::UTC);
    const QTimeZone amsterdam(QByteArrayLiteral("Europe/Amsterdam"));
    // An unknown zone name gives an invalid QTimeZone, so this stop separates a machine without
    // zone data from a wrong lookup.
    ASSERT_TRUE(amsterdam.isValid()) << "the time-zone data is missing (tzdata)";
    for (const QDateTime& at : {winter, summer}) {
        const std::optional<LocationRecord> place = PlaceOfTimeZone(amsterdam, at);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->Country, "Nederland");
        EXPECT_EQ(place->City, "Amsterdam");
    }
    EXPECT_FALSE(PlaceOfTimeZone(QTimeZone(QByteArrayLiteral("Asia/Tokyo")), winter));
    // A default-constructed QTimeZone is invalid; it has to give an empty result, like a valid
    // zone whose country is not in the table.
    EXPECT_FALSE(PlaceOfTimeZone(QTimeZone(), winter));
}
