/*
 * Works out when timer actions fire by walking calendar days. For each rule date FiresOn tests the
 * month and day, and addFirings makes at most one Firing, from the clock time or from that day's
 * sun table. A sun time can land on a neighbouring day, so the expansions walk one day wider than
 * they report, then trim and sort by the final date. ScheduleProblem has to be asked first, since
 * addFirings itself does not check the action. Sun tables and sun days are cached in mutable
 * members that const methods fill, so threads sharing a Schedule need a lock.
 */
#include "core/Schedule.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/Targets.h"
#include "core/LanguageRows.h"

#include <QLocale>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kMinutesPerDay = 1440;
// Long enough for a 29 February to come round.
constexpr int kLookAheadDays = 4 * 366 + 1;

// Indexed by the same language index as the text table, so the order here has to follow that
// table's columns.
constexpr QLocale::Language kLocaleLanguages[kLanguageCount] = {
    QLocale::Dutch,   QLocale::English, QLocale::German,  QLocale::French,    QLocale::Spanish,
    QLocale::Portuguese, QLocale::Italian, QLocale::Finnish, QLocale::Hungarian, QLocale::Turkish,
};

// The action position settles ties, because std::sort may otherwise put firings of the same minute
// in either order.
bool firingLess(const Firing& a, const Firing& b)
{
    return std::tie(a.Date, a.Minute, a.Action) < std::tie(b.Date, b.Minute, b.Action);
}

bool isClockTime(const ProgAktie& a)
{
    return a.Hour >= 0 && a.Hour <= 23 && a.Minute >= 0 && a.Minute <= 59;
}

} // namespace

// Month 13 stands for every month. From 128 up, Day is a set of week days in its low seven bits:
// 130 is 128 + 2, so bit 1 is set and the action fires on Mondays. Below 128 it is a date, so 31
// passes over April.
bool FiresOn(const ProgAktie& a, const QDate& date)
{
    if (a.Month != 13 && a.Month != date.month())
        return false;
    if (a.Day >= 128) {
        const int bit = date.dayOfWeek() % 7; // Sunday is bit 0
        return (a.Day & (1 << bit)) != 0;
    }
    return a.Day == date.day();
}

QString ScheduleProblem(const ProgAktie& a)
{
    if (!a.IsValid())
        return QStringLiteral("incomplete");
    if (a.Month < 1 || a.Month > 13)
        return QStringLiteral("month %1 is not a month").arg(a.Month);
    if (a.Day < 0 || a.Day > 255)
        return QStringLiteral("day %1 is neither a date nor week days").arg(a.Day);
    // A sun-relative action is let through whatever its Hour and Minute hold, because addFirings
    // takes its time from the sun table and never reads them.
    if (!IsSunRelative(a.SunOffset) && !isClockTime(a))
        return QStringLiteral("%1:%2 is not a time of day").arg(a.Hour).arg(a.Minute, 2, 10, QLatin1Char('0'));
    return {};
}

QString TargetText(const TLoadSave& store, const ProgAktie& a)
{
    if (a.IsScene()) {
        const int scene = SceneOfTarget(a.RoomIndex);
        const QString name =
            IsExistingSceneTarget(a.RoomIndex) ? store.Scenes[static_cast<std::size_t>(scene)].Name : QString();
        return name.isEmpty() ? QStringLiteral("scene %1").arg(scene + 1)
                              : QStringLiteral("scene %1 %2").arg(scene + 1).arg(name);
    }
    // Has to come before the two array accesses below. The fallback counts from one: room index 0
    // with device index 2 reads "room 1 device 3".
    if (!IsDeviceTarget(a.RoomIndex, a.DeviceIndex))
        return QStringLiteral("room %1 device %2").arg(a.RoomIndex + 1).arg(a.DeviceIndex + 1);
    const RoomRecord& room = store.Rooms[static_cast<std::size_t>(a.RoomIndex)];
    const DeviceRecord& device = room.Devices[static_cast<std::size_t>(a.DeviceIndex)];
    const QString roomName = room.Name.isEmpty() ? QStringLiteral("room %1").arg(a.RoomIndex + 1) : room.Name;
    const QString deviceName =
        device.Name.isEmpty() ? QStringLiteral("device %1").arg(a.DeviceIndex + 1) : device.Name;
    return roomName + QStringLiteral(" / ") + deviceName;
}

QString ClockText(int minute)
{
    // The remainder of a negative number is negative in C++, hence the second step: -30 becomes
    // 1410, shown as 23:30. A window end of 1470 becomes 30, shown as 00:30.
    const int m = ((minute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString NextFiringsText(const std::vector<Firing>& firings, int language)
{
    if (firings.empty())
        return {};
    const int index = language >= 0 && language < kLanguageCount ? language : kEnglish;
    const QLocale locale(kLocaleLanguages[index]);
    QStringList parts;
    for (const Firing& f : firings) {
        QString text = locale.toString(f.Date, QStringLiteral("ddd d MMM")) + u' ' + ClockText(f.Minute);
        if (f.WindowEnd >= 0)
            text += u'-' + ClockText(f.WindowEnd);
        parts << text;
    }
    return LanguageText(Text::Next, index) + parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------

QTimeZone ComputerTimeZone()
{
#if defined(Q_OS_WIN)
    const QByteArray named = qgetenv("TZ");
    if (!named.isEmpty() && QTimeZone::isTimeZoneIdAvailable(named))
        return QTimeZone(named);
#endif
    return QTimeZone::systemTimeZone();
}

// Keeps a reference to the store, which must outlive the schedule, but copies the location: a
// location changed later needs a new Schedule, as the cached sun times belong to the old one.
Schedule::Schedule(const TLoadSave& store, QTimeZone zone)
    : m_store(store)
    , m_zone(std::move(zone))
    , m_location(store.Location)
{
}

// The table is built on the first request for a year. The returned reference stays good when other
// years are added, since std::map does not move its elements.
const SunTableBytes& Schedule::table(int year) const
{
    auto it = m_tables.find(year);
    if (it == m_tables.end()) {
        tsunrise sun;
        BuildSunTable(sun, m_location, year);
        it = m_tables.emplace(year, sun.SunTable).first;
    }
    return it->second;
}

bool Schedule::IsSummerTime(const QDate& date) const
{
    // Midday: the switch itself happens in the night.
    return m_zone.isValid() && m_zone.isDaylightTime(QDateTime(date, QTime(12, 0), m_zone));
}

SunDay Schedule::SunTimes(const QDate& date) const
{
    const auto it = m_days.find(date.toJulianDay());
    if (it != m_days.end())
        return it->second;
    const SunTableBytes& bytes = table(date.year());
    const auto exact = [&](int sign, bool& happens) {
        return tsunrise::SunEventTime(sign, date.year(), date.month(), date.day(), m_location.latitude(),
                                      m_location.longitude(), m_location.timeZone(), &happens)
            .minutes();
    };
    SunDay day;
    day.Summer = IsSummerTime(date);
    const int hour = day.Summer ? 60 : 0;
    // The summer hour can push a time past 1440, for example 1400 + 60 = 1460. It is left so here,
    // and addFirings carries it into the next day.
    day.TableRise = SunTableMinutes(bytes, kSunRise, date.month(), date.day()) + hour;
    day.TableSet = SunTableMinutes(bytes, kSunSet, date.month(), date.day()) + hour;
    day.ExactRise = exact(kSunRise, day.HasRise) + hour;
    day.ExactSet = exact(kSunSet, day.HasSet) + hour;
    m_days.emplace(date.toJulianDay(), day);
    return day;
}

void Schedule::addFirings(const ProgAktie& a, int index, const QDate& ruleDate, std::vector<Firing>& out) const
{
    if (!FiresOn(a, ruleDate))
        return;
    Firing f;
    f.Date = ruleDate;
    f.Action = index;
    if (const std::optional<SunRelativeTime> sun = DecodeSunOffset(a.SunOffset)) {
        const SunDay day = SunTimes(ruleDate);
        const bool rise = sun->Event == SunEvent::Sunrise;
        f.SunRelative = true;
        f.SummerHour = day.Summer;
        // ruleDate decides the sun time and the summer hour, even when the loops below move the
        // firing to another date. A Minute of 1460 becomes 20 on the next day. ExactMinute shifts
        // by the same whole days, so it can itself end below 0 or above 1439, but its distance
        // from Minute is kept.
        f.Minute = (rise ? day.TableRise : day.TableSet) + sun->Minutes;
        f.ExactMinute = (rise ? day.ExactRise : day.ExactSet) + sun->Minutes;
        // A time past midnight belongs to the neighbouring day.
        while (f.Minute >= kMinutesPerDay) {
            f.Minute -= kMinutesPerDay;
            f.ExactMinute -= kMinutesPerDay;
            f.Date = f.Date.addDays(1);
        }
        while (f.Minute < 0) {
            f.Minute += kMinutesPerDay;
            f.ExactMinute += kMinutesPerDay;
            f.Date = f.Date.addDays(-1);
        }
    } else {
        f.Minute = a.Hour * 60 + a.Minute;
    }
    // Done after the day carry, so the window counts from the final Date's midnight. It is not
    // wrapped: a start at 1410 gives an end of 1470.
    if (a.IsRandom)
        f.WindowEnd = f.Minute + 60;
    out.push_back(f);
}

std::vector<Firing> Schedule::ExpandAction(const ProgAktie& a, int index, const QDate& from, int days) const
{
    std::vector<Firing> out;
    if (!ScheduleProblem(a).isEmpty() || days <= 0)
        return out;
    const QDate last = from.addDays(days - 1);
    // A sun time moved past midnight can come from the day before or after the range.
    for (QDate d = from.addDays(-1); d <= last.addDays(1); d = d.addDays(1))
        addFirings(a, index, d, out);
    // With days = 1 the loop tries three rule dates, and only firings that landed on the middle
    // one stay.
    std::erase_if(out, [&](const Firing& f) { return f.Date < from || f.Date > last; });
    std::sort(out.begin(), out.end(), firingLess);
    return out;
}

std::vector<Firing> Schedule::Expand(const QDate& from, int days) const
{
    std::vector<Firing> out;
    if (days <= 0)
        return out;
    // Problem actions are sorted out once, before the walk over the days. The position in the full
    // list is kept beside each pointer, so Action still points into TimerActions.All although
    // entries were left out.
    std::vector<std::pair<int, const ProgAktie*>> active;
    const AktieEntries& all = m_store.TimerActions.All;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].Aktie && ScheduleProblem(*all[i].Aktie).isEmpty())
            active.emplace_back(static_cast<int>(i), all[i].Aktie.get());
    }
    const QDate last = from.addDays(days - 1);
    for (QDate d = from.addDays(-1); d <= last.addDays(1); d = d.addDays(1)) {
        for (const auto& [index, aktie] : active)
            addFirings(*aktie, index, d, out);
    }
    std::erase_if(out, [&](const Firing& f) { return f.Date < from || f.Date > last; });
    std::sort(out.begin(), out.end(), firingLess);
    return out;
}

std::vector<Firing> Schedule::ExpandFrom(const QDateTime& start, int days) const
{
    const QDate first = start.date();
    // A span that starts during a day reaches into one date more than its number of days.
    std::vector<Firing> out = Expand(first, days + 1);
    const qint64 begin = start.time().hour() * 60 + start.time().minute();
    const qint64 end = begin + 1440LL * days;
    // Minutes are counted from midnight of the first date. From 18:00 for one day, begin is 1080
    // and end 2520: tomorrow 17:00 (2460) stays, tomorrow 18:00 (2520) goes. A plain firing lasts
    // its own minute, so one in the starting minute stays; a window from 17:30 to 18:30 stays
    // because its end, 1110, is after begin.
    std::erase_if(out, [&](const Firing& f) {
        const qint64 at = first.daysTo(f.Date) * 1440 + f.Minute;
        const qint64 until = f.WindowEnd >= 0 ? first.daysTo(f.Date) * 1440 + f.WindowEnd : at + 1;
        return until <= begin || at >= end;
    });
    return out;
}

std::vector<Firing> Schedule::NextFirings(const ProgAktie& a, int index, const QDateTime& now, int count) const
{
    std::vector<Firing> out;
    if (count <= 0 || !ScheduleProblem(a).isEmpty())
        return out;
    const QDateTime local = m_zone.isValid() ? now.toTimeZone(m_zone) : now;
    const QDate today = local.date();
    const int minuteNow = local.time().hour() * 60 + local.time().minute();
    std::vector<Firing> day;
    // One day more once enough are found: a sun time of the next day can fall before midnight.
    bool enough = false;
    // Starts with yesterday's rule date, whose sun time may have moved into today. The look-ahead
    // limit ends the search for a date that seldom or never comes.
    for (int i = -1; i <= kLookAheadDays; ++i) {
        day.clear();
        addFirings(a, index, today.addDays(i), day);
        // A firing in the current minute still counts. A random action is judged by the start of
        // its window, so one that has already begun is left out, unlike in ExpandFrom.
        for (const Firing& f : day) {
            if (f.Date > today || (f.Date == today && f.Minute >= minuteNow))
                out.push_back(f);
        }
        if (enough)
            break;
        enough = static_cast<int>(out.size()) >= count;
    }
    // Sorting has to come before the cut, or an earlier firing found on the extra day could be the
    // one dropped.
    std::sort(out.begin(), out.end(), firingLess);
    if (static_cast<int>(out.size()) > count)
        out.resize(static_cast<std::size_t>(count));
    return out;
}

// Uses the same test as the filter in Expand, so each position is either expanded or listed here;
// change both together.
std::vector<int> Schedule::Skipped() const
{
    std::vector<int> positions;
    const AktieEntries& all = m_store.TimerActions.All;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].Aktie || !ScheduleProblem(*all[i].Aktie).isEmpty())
            positions.push_back(static_cast<int>(i));
    }
    return positions;
}

QString NextFiringsHint(const TLoadSave& store, const ProgAktie& aktie, const QDateTime& now, const QTimeZone& zone,
                        int count)
{
    const Schedule schedule(store, zone);
    return NextFiringsText(schedule.NextFirings(aktie, -1, now, count), store.LanguageIndex);
}
