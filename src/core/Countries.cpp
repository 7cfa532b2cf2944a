/*
 * Translates between the stored country names, their names in each language and Qt's territories,
 * and picks a built-in place for a time zone. All the name lookups read one constant table, while
 * the countries, cities and coordinates come from the place table through GetCountries, GetCities
 * and GetLocation. A time zone goes from its territory to a stored country, then through that
 * country's cities, and the result counts only if its standard time agrees with the zone's.
 * Nothing here keeps state between calls.
 */
#include "core/Countries.h"

#include "core/Language.h"
#include "core/LanguageRows.h"

#include <QCollator>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

struct Country {
    // The key: find() compares it exactly, case and accents included, so it must be spelled as the
    // place table spells it.
    const char* Stored;
    QLocale::Territory Territory;
    Text::Row Name;
};

// Every country of the built-in table.
constexpr Country kCountries[] = {
    {"België", QLocale::Belgium, Text::CountryBelgium},
    {"Deutschland", QLocale::Germany, Text::CountryGermany},
    {"England", QLocale::UnitedKingdom, Text::CountryEngland},
    {"España", QLocale::Spain, Text::CountrySpain},
    {"France", QLocale::France, Text::CountryFrance},
    {"Italiana", QLocale::Italy, Text::CountryItaly},
    {"Luxembourg", QLocale::Luxembourg, Text::CountryLuxembourg},
    {"Magyarország", QLocale::Hungary, Text::CountryHungary},
    {"Nederland", QLocale::Netherlands, Text::CountryNetherlands},
    {"Norge", QLocale::Norway, Text::CountryNorway},
    {"Polska", QLocale::Poland, Text::CountryPoland},
    {"Portugal", QLocale::Portugal, Text::CountryPortugal},
    {"Suomesta", QLocale::Finland, Text::CountryFinland},
    {"Sverige", QLocale::Sweden, Text::CountrySweden},
    {"Türkiye", QLocale::Turkey, Text::CountryTurkey},
};

// The language columns' own locales, for their sort order.
constexpr QLocale::Language kLocales[kLanguageCount] = {
    QLocale::Dutch,   QLocale::English, QLocale::German,  QLocale::French,    QLocale::Spanish,
    QLocale::Portuguese, QLocale::Italian, QLocale::Finnish, QLocale::Hungarian, QLocale::Turkish};

// Points into the constant table, so the result stays valid for the whole run; null when no row
// matches.
const Country* find(const std::string& stored)
{
    const auto it = std::find_if(std::begin(kCountries), std::end(kCountries),
                                 [&](const Country& c) { return stored == c.Stored; });
    return it == std::end(kCountries) ? nullptr : &*it;
}

// A place name as a zone id and a table row may both spell it: "Los_Angeles", "Jyväskylä".
QString comparable(QString name)
{
    // Spaces are dropped below like other punctuation, so "Los_Angeles" and "Los Angeles" both
    // become "losangeles".
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    QString plain;
    // Form D splits an accented letter into its base letter and a mark; the mark is neither letter
    // nor number and falls out, so "Jyväskylä" becomes "jyvaskyla".
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            plain += c.toCaseFolded();
    }
    return plain;
}

} // namespace

QString CountryName(const std::string& stored, int language)
{
    const Country* country = find(stored);
    return country ? LanguageText(country->Name, language) : QString::fromStdString(stored);
}

std::vector<std::string> CountriesByName(int language)
{
    std::vector<std::string> countries = GetCountries();
    // A language outside the columns sorts by English rules instead of reading past kLocales.
    QCollator collator(QLocale(language >= 0 && language < kLanguageCount ? kLocales[language] : QLocale::English));
    // Compares the shown names but moves the stored ones; names that sort equal keep the order
    // GetCountries gave them.
    std::stable_sort(countries.begin(), countries.end(), [&](const std::string& a, const std::string& b) {
        return collator.compare(CountryName(a, language), CountryName(b, language)) < 0;
    });
    return countries;
}

std::string StoredCountry(const QString& name)
{
    // The first row that matches wins, its stored name tried before its translations.
    for (const Country& c : kCountries) {
        if (name.compare(QString::fromUtf8(c.Stored), Qt::CaseInsensitive) == 0)
            return c.Stored;
        for (int language = 0; language < kLanguageCount; ++language) {
            if (name.compare(LanguageText(c.Name, language), Qt::CaseInsensitive) == 0)
                return c.Stored;
        }
    }
    return {};
}

QString CountryNameWithStored(const std::string& stored, int language)
{
    const QString name = CountryName(stored, language);
    // A country the table does not know comes back from CountryName unchanged, so it gets no
    // brackets.
    return name == QString::fromStdString(stored) ? name : QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(stored));
}

std::string CountryOfTerritory(QLocale::Territory territory)
{
    for (const Country& c : kCountries) {
        if (c.Territory == territory)
            return c.Stored;
    }
    return {};
}

std::optional<LocationRecord> PlaceOfTimeZone(QByteArrayView zoneId, QLocale::Territory territory,
                                              int standardOffsetSeconds)
{
    const std::string country = CountryOfTerritory(territory);
    if (country.empty())
        return std::nullopt;
    const QString id = QString::fromLatin1(zoneId);
    // Only the part after the last slash names the city. Without a slash lastIndexOf gives -1, and
    // mid(0) keeps the whole id.
    const QString zoneCity = comparable(id.mid(id.lastIndexOf(QLatin1Char('/')) + 1));
    const std::vector<std::string> cities = GetCities(country);
    // Row 0 is the own-location row; without a second row there is no city to offer, and cities[1]
    // below would not exist.
    if (cities.size() < 2)
        return std::nullopt;
    const LocationRecord own = GetLocation(country, cities.front());
    std::optional<LocationRecord> capital;
    std::optional<LocationRecord> named;
    std::optional<LocationRecord> nearlyNamed; // "Brussels" for "Brussel"
    constexpr qsizetype kShortestStem = 5;
    // Starts past the own-location row and runs to the end, so an exact name late in the list
    // still beats an earlier near match.
    for (std::size_t i = 1; i < cities.size(); ++i) {
        const LocationRecord place = GetLocation(country, cities[i]);
        const QString city = comparable(QString::fromStdString(cities[i]));
        if (!named && !zoneCity.isEmpty() && city == zoneCity)
            named = place;
        const QString& shorter = city.size() < zoneCity.size() ? city : zoneCity;
        const QString& longer = city.size() < zoneCity.size() ? zoneCity : city;
        // One name must begin with the other, and the shorter needs five characters, so that a
        // short name does not match by chance: "brussel" (7) begins "brussels" and passes.
        if (!nearlyNamed && shorter.size() >= kShortestStem && longer.startsWith(shorter))
            nearlyNamed = place;
        // The own-location row carries the capital's coordinates.
        const bool sameSpot = place.LatDegrees == own.LatDegrees && place.LatMinutes == own.LatMinutes
            && place.LatSouth == own.LatSouth && place.LonDegrees == own.LonDegrees
            && place.LonMinutes == own.LonMinutes && place.LonWest == own.LonWest;
        if (!capital && sameSpot)
            capital = place;
    }
    // An exact name goes before a near one, and that before the capital; the country's first
    // listed city is the last resort.
    std::optional<LocationRecord> place = named ? named : nearlyNamed ? nearlyNamed : capital;
    if (!place)
        place = GetLocation(country, cities[1]);
    // The place keeps its zone in hours, the caller gives seconds: 1 hour becomes 3600. Rounding
    // keeps a fraction of an hour from failing on floating-point error.
    if (std::lround(place->timeZone() * 3600) != standardOffsetSeconds)
        return std::nullopt;
    return place;
}

std::optional<LocationRecord> PlaceOfTimeZone(const QTimeZone& zone, const QDateTime& at)
{
    if (!zone.isValid())
        return std::nullopt;
    // The standard offset leaves out daylight saving, so a date in summer gives the same answer as
    // one in winter.
    return PlaceOfTimeZone(zone.id(), zone.territory(), zone.standardTimeOffset(at));
}
