// locations, sun-table, sun-times and texts.
#include "cli/CliCommon.h"
#include "core/Countries.h"
#include "core/Language.h"
#include "sun/LocationTable.h"
#include "sun/Sunrise.h"

#include <QDate>
#include <cstdio>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace {

// One line of the place list. Degrees and minutes are printed without a sign, the hemisphere
// letter carries it, and minutes are padded with a zero: 52 degrees and 7 minutes north become
// 52°07' N.
QString describe(const LocationRecord& r)
{
    return QStringLiteral("%1 %2°%3' %4, %5°%6' %7, UTC%8%9")
        .arg(QString::fromStdString(r.City), -20)
        .arg(r.LatDegrees)
        .arg(r.LatMinutes, 2, 10, QLatin1Char('0'))
        .arg(QChar(r.LatSouth ? u'S' : u'N'))
        .arg(r.LonDegrees)
        .arg(r.LonMinutes, 2, 10, QLatin1Char('0'))
        .arg(QChar(r.LonWest ? u'W' : u'E'))
        .arg(QChar(r.TimeZoneWest ? u'-' : u'+'))
        .arg(r.TimeZoneHours);
}

// Lists the whole table or one country's rows. The flag is taken first, so whatever is left in
// rest() must be the country; a mistyped option therefore ends as an unknown country.
int locations(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const QStringList words = args.rest();
    if (words.size() > 1)
        throw UsageError{QStringLiteral("locations takes at most one country")};
    // A country by its stored name or by its name in any of the languages.
    const std::string country = words.isEmpty() ? std::string() : StoredCountry(words.first());
    // An empty result of StoredCountry means not found. It must be refused here, because the loop
    // below reads an empty country as "all of them".
    if (!words.isEmpty() && country.empty())
        throw UsageError{QStringLiteral("unknown country '%1'").arg(words.first())};
    // The command line speaks English, country names included.
    const int language = kEnglish;

    QJsonArray rows;
    for (const LocationRow& row : LocationTable()) {
        if (!country.empty() && country != row.Country)
            continue;
        const LocationRecord record = ToRecord(row);
        // JSON rows are gathered and printed as one array at the end, while text lines go out as
        // they are made.
        if (json)
            rows.append(locationJson(record));
        else
            printLine(CountryNameWithStored(record.Country, language) + QStringLiteral("  ") + describe(record));
    }
    if (json)
        printJson(QJsonDocument(rows));
    return 0;
}

// A position in signed decimal degrees, north and east positive, with the zone in hours from UTC,
// east positive.
struct Place {
    double Latitude;
    double Longitude;
    double Zone;
};

// Reads the place for sun-table and sun-times, either by country and city or by three numbers.
// With a country and city the numeric options are not read, so giving both kinds leaves some over
// for the caller's expectNoMore.
Place takePlace(CliArguments& args)
{
    const std::optional<QString> country = args.takeOption(QStringLiteral("--country"));
    const std::optional<QString> city = args.takeOption(QStringLiteral("--city"));
    if (country || city) {
        if (!country || !city)
            throw UsageError{QStringLiteral("--country and --city go together")};
        // An unknown country skips the search and becomes index -1, so both ways of failing end in
        // the same message.
        const std::string stored = StoredCountry(*country);
        const int index = stored.empty() ? -1 : FindLocationIndex(stored, city->toStdString());
        if (index < 0)
            throw UsageError{QStringLiteral("unknown country '%1'").arg(*country)};
        const LocationRecord r = ToRecord(LocationTable()[static_cast<std::size_t>(index)]);
        // As in the program: a place that is not in the table gives the country's own location.
        if (r.City != city->toStdString())
            std::fprintf(stderr, "omnivel-cli: no place '%s' in %s: using %s\n", city->toUtf8().constData(),
                         CountryName(stored, kEnglish).toUtf8().constData(),
                         r.City == kOwnLocationName ? "the country's own location" : r.City.c_str());
        return {r.latitude(), r.longitude(), r.timeZone()};
    }
    // All three numbers are asked for, since a position without its zone would not give clock
    // times. The zone range reaches 14 because some zones lie further east of UTC than 12 hours.
    const double lat = args.takeNumber(QStringLiteral("--lat"), -90, 90);
    const double lon = args.takeNumber(QStringLiteral("--lon"), -180, 180);
    const double zone = args.takeNumber(QStringLiteral("--zone"), -12, 14);
    return {lat, lon, zone};
}

// Prints the year's sun table, as bytes for scripts or as two blocks of twelve months for reading.
int sunTable(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const Place place = takePlace(args);
    int year = CurrentYear();
    if (args.rest().contains(QStringLiteral("--year")))
        year = static_cast<int>(args.takeNumber(QStringLiteral("--year"), 1901, 2099));
    args.expectNoMore();

    // Both calls fill the same SunTable, sunrise the first 72 values and sunset the next 72, so
    // both are needed before anything is printed.
    tsunrise sun;
    sun.BuildSunriseTable(place.Latitude, place.Longitude, place.Zone, year);
    sun.BuildSunsetTable(place.Latitude, place.Longitude, place.Zone, year);
    if (json) {
        // The values keep the order they have in the table, with no division into months or into
        // sunrise and sunset.
        QJsonArray bytes;
        for (std::uint8_t b : sun.SunTable)
            bytes.append(b);
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("year"), year}, {QStringLiteral("bytes"), bytes}}));
        return 0;
    }
    for (int part = 0; part < 2; ++part) {
        printLine(part == 0 ? QStringLiteral("sunrise") : QStringLiteral("sunset"));
        for (int m = 0; m < 12; ++m) {
            QString line = QStringLiteral("  %1:").arg(m + 1, 2);
            // Each month has six values, so the index is part * 72 + m * 6 + i: the fifth sunset
            // value of March is 72 + 12 + 4 = 88.
            for (int i = 0; i < 6; ++i)
                line += QStringLiteral(" %1").arg(sun.SunTable[static_cast<std::size_t>(part * 72 + m * 6 + i)], 3);
            printLine(line);
        }
    }
    return 0;
}

// Pads both parts to two digits, so 7 hours and 5 minutes read 07:05.
QString clock(const SunTime& t)
{
    return QStringLiteral("%1:%2").arg(t.Hour, 2, 10, QLatin1Char('0')).arg(t.Minute, 2, 10, QLatin1Char('0'));
}

// Computes sunrise and sunset for one day, today when --date is missing. The times are in the
// standard time of the given zone; no summer-time hour is added.
int sunTimes(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const Place place = takePlace(args);
    QDate date = QDate::currentDate();
    if (const std::optional<QString> text = args.takeOption(QStringLiteral("--date"))) {
        date = QDate::fromString(*text, Qt::ISODate);
        if (!date.isValid())
            throw UsageError{QStringLiteral("--date must be YYYY-MM-DD, not '%1'").arg(*text)};
    }
    args.expectNoMore();
    // A day without the event (polar night, midnight sun) has no time for it.
    const auto event = [&](int sign) -> std::optional<QString> {
        // SunEventTime returns a SunTime in any case and reports through this flag whether it
        // means anything, so the time is used only after the flag has been looked at.
        bool happens = true;
        const SunTime t = tsunrise::SunEventTime(sign, date.year(), date.month(), date.day(), place.Latitude,
                                                 place.Longitude, place.Zone, &happens);
        return happens ? std::optional<QString>(clock(t)) : std::nullopt;
    };
    // The two events are asked for separately, so a day that has only one of them still shows that
    // one.
    const std::optional<QString> rise = event(kSunRise);
    const std::optional<QString> set = event(kSunSet);
    const QString day = date.toString(Qt::ISODate);
    if (json) {
        // A missing event becomes JSON null; the key stays, so scripts find the same three keys on
        // every day.
        const auto value = [](const std::optional<QString>& t) { return t ? QJsonValue(*t) : QJsonValue(); };
        printJson(QJsonDocument(QJsonObject{
            {QStringLiteral("date"), day}, {QStringLiteral("sunrise"), value(rise)}, {QStringLiteral("sunset"), value(set)}}));
    } else {
        printLine(QStringLiteral("%1  %2  %3")
                      .arg(day, rise ? QStringLiteral("sunrise ") + *rise : QStringLiteral("no sunrise"),
                           set ? QStringLiteral("sunset ") + *set : QStringLiteral("no sunset")));
    }
    return 0;
}

// Dumps the language table, one row per text and one column per language. In JSON the row number
// is the position in the outer array; in text it is written at the start of the line.
int texts(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    args.expectNoMore();
    QJsonArray rows;
    for (int row = 0; row < kLanguageRowCount; ++row) {
        QJsonArray columns;
        for (int language = 0; language < kLanguageCount; ++language)
            columns.append(LanguageText(row, language));
        if (json) {
            rows.append(columns);
        } else {
            QString line = QString::number(row);
            // A carriage return inside a text is written as the two characters \r, since a raw one
            // would move a terminal back to the start of the line. Tabs separate the columns and
            // quotes make leading and trailing blanks visible.
            for (int language = 0; language < kLanguageCount; ++language)
                line += QStringLiteral("\t\"") + LanguageText(row, language).replace(u'\r', QStringLiteral("\\r"))
                    + u'"';
            printLine(line);
        }
    }
    if (json)
        printJson(QJsonDocument(rows));
    return 0;
}

} // namespace

int RunSunCommand(const QString& command, const QStringList& arguments)
{
    // The command name is already gone from the arguments; what is left are the options of that
    // command.
    CliArguments args(arguments);
    if (command == QLatin1String("locations"))
        return locations(args);
    if (command == QLatin1String("sun-table"))
        return sunTable(args);
    if (command == QLatin1String("sun-times"))
        return sunTimes(args);
    // No name is tested here: main passes on just four commands and texts is the remaining one. A
    // command added in main for this function needs its own test above, or it would print the
    // language table.
    return texts(args);
}
