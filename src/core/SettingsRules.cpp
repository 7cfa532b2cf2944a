/*
 * Checks what is typed into the location fields and prepares the day's sun times for display.
 * ComputeSunTimesToday also reports whether each event happens, and SunEventText needs that flag
 * to choose between the time and a message.
 */
#include "core/SettingsRules.h"

#include "core/Language.h"
#include "core/LanguageRows.h"

std::optional<std::uint8_t> ParseCoordinateField(const QString& text, int maximum)
{
    // Digits only: toInt would also take "+5" or " 5".
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int value = text.toInt();
    if (value > maximum)
        return std::nullopt;
    // The cast loses nothing while maximum is at most 255; the largest limit in the header is 180.
    return static_cast<std::uint8_t>(value);
}

std::string LocationName(const QString& text)
{
    // The limit counts UTF-16 units before the conversion to UTF-8, so the stored string can be
    // longer than 20 bytes.
    return text.left(20).toStdString();
}

SunTimesToday ComputeSunTimesToday(const LocationRecord& location, const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.date();
    SunTimesToday result;
    result.Sunrise = tsunrise::SunEventTime(kSunRise, today.year(), today.month(), today.day(), location.latitude(),
                                            location.longitude(), location.timeZone(), &result.HasSunrise);
    result.Sunset = tsunrise::SunEventTime(kSunSet, today.year(), today.month(), today.day(), location.latitude(),
                                           location.longitude(), location.timeZone(), &result.HasSunset);
    if (zone.isValid())
        result.DaylightSaving = zone.isDaylightTime(now);
    // An unknown summer-time state counts as standard time. With it in effect, 23:30 becomes 00:30
    // through the modulo.
    if (result.DaylightSaving.value_or(false)) {
        // A sunset after 23:00 standard time stays a time of day.
        result.Sunrise.Hour = (result.Sunrise.Hour + 1) % 24;
        result.Sunset.Hour = (result.Sunset.Hour + 1) % 24;
    }
    return result;
}

QString FormatSunTime(const SunTime& time)
{
    return QStringLiteral("%1:%2").arg(time.Hour, 2, 10, QLatin1Char('0')).arg(time.Minute, 2, 10, QLatin1Char('0'));
}

QString SunEventText(const SunTime& time, bool happens, int sign)
{
    if (happens)
        return FormatSunTime(time);
    return GetLangText(sign == kSunRise ? Text::NoSunriseToday : Text::NoSunsetToday);
}
