#pragma once

#include "core/Language.h"
#include "sun/LocationTable.h"

#include <QByteArrayView>
#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QDateTime;
class QTimeZone;

// The countries of the built-in place table as a household reads them. The stored name
// ("Suomesta", "Italiana") stays the value that files and --json keep; people are shown the
// country's name in their language.

// The name of a stored country in `language`; a name the table does not know is shown as it is.
QString CountryName(const std::string& stored, int language);
// The stored names, in the order of their names in `language` as that language sorts them.
std::vector<std::string> CountriesByName(int language);
// The stored name of a country given by its stored name or its name in any of the languages
// (any case): "Finland", "suomi" and "Suomesta" all give "Suomesta"; empty for none.
std::string StoredCountry(const QString& name);
// For people who may type it back: the name in `language`, with the stored one beside it
// where they differ ("Finland (Suomesta)").
QString CountryNameWithStored(const std::string& stored, int language);
// The stored country of a territory; empty when the table has none.
std::string CountryOfTerritory(QLocale::Territory territory);

// The built-in place that a time zone stands for: the zone's country, and its city where the
// country has one of that name ("Europe/Amsterdam": Nederland, Amsterdam), else the country's
// capital. Nothing for a zone of another country, or when the place's standard time is not
// the zone's (its sun times would be an hour off).
std::optional<LocationRecord> PlaceOfTimeZone(QByteArrayView zoneId, QLocale::Territory territory,
                                              int standardOffsetSeconds);
// The same for a zone as the system gives it, its standard offset taken at `at`.
std::optional<LocationRecord> PlaceOfTimeZone(const QTimeZone& zone, const QDateTime& at);
