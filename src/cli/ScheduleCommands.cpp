// schedule: when the timer program switches what, as a list or as a chart of the year.
#include "cli/CliCommon.h"
#include "cli/ScheduleChart.h"
#include "core/Countries.h"
#include "core/LoadSave.h"
#include "core/Schedule.h"
#include "core/Targets.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Upper bound for --days. It also keeps the 24 * days that the heading prints far inside an int:
// 3660 days give 87840 hours.
constexpr int kMaxDays = 3660;

// Empty without --from: the list then starts now.
std::optional<QDate> takeFrom(CliArguments& args)
{
    // A missing option and a malformed one end differently: the first returns nullopt and lets
    // list start now, the second throws, so a typing mistake never turns silently into "from now".
    const std::optional<QString> text = args.takeOption(QStringLiteral("--from"));
    if (!text)
        return std::nullopt;
    // Qt's ISO parser is lenient about separators and about text after the tenth character, so the
    // pattern pins the exact shape. The pattern alone would accept 2023-02-30, which only isValid
    // refuses; both tests are needed.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(*text, Qt::ISODate);
    if (!pattern.match(*text).hasMatch() || !date.isValid())
        throw UsageError{QStringLiteral("--from must be a date YYYY-MM-DD, not '%1'").arg(*text)};
    return date;
}

// Gives the number of days to expand, 7 when the option is absent. Zero, negative numbers,
// fractions such as 1.5 and values above kMaxDays throw, so callers may rely on 1..kMaxDays and on
// from.addDays(days - 1) never going before the first day.
int takeDays(CliArguments& args)
{
    const std::optional<QString> text = args.takeOption(QStringLiteral("--days"));
    if (!text)
        return 7;
    bool ok = false;
    const int days = text->toInt(&ok);
    if (!ok || days < 1 || days > kMaxDays)
        throw UsageError{QStringLiteral("--days must be a whole number from 1 to %1, not '%2'").arg(kMaxDays).arg(*text)};
    return days;
}

// Compares two names without regard to case. An empty first name matches nothing, not even an
// empty second one, so unnamed rooms, devices and scenes cannot be picked by an empty --target.
bool sameName(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A target name matches a room (all its devices), a device, "Room / Device", a scene's
// name or "scene N".
bool matchesTarget(const TLoadSave& store, const ProgAktie& a, const QString& name)
{
    // The whole text the list prints for the action is tried first, so a target copied from the
    // output finds its own lines again.
    if (sameName(TargetText(store, a), name))
        return true;
    // A scene action carries its scene in RoomIndex, so it must be dealt with before RoomIndex is
    // used as a room number further down.
    if (a.IsScene()) {
        const int scene = SceneOfTarget(a.RoomIndex);
        // Scenes count from 0 inside and from 1 for the user: index 4 answers to "scene 5".
        // IsExistingSceneTarget has to stay in front of the name comparison, because it guards the
        // index into Scenes.
        return sameName(QStringLiteral("scene %1").arg(scene + 1), name)
            || (IsExistingSceneTarget(a.RoomIndex) && sameName(store.Scenes[static_cast<std::size_t>(scene)].Name, name));
    }
    // Guards both array accesses below; an action that points at no device matches no room or
    // device name.
    if (!IsDeviceTarget(a.RoomIndex, a.DeviceIndex))
        return false;
    const RoomRecord& room = store.Rooms[static_cast<std::size_t>(a.RoomIndex)];
    return sameName(room.Name, name) || sameName(room.Devices[static_cast<std::size_t>(a.DeviceIndex)].Name, name);
}

// Tells a misspelled name from a target that merely has no firings: list refuses the first as a
// usage error and answers the second with an empty result. The forms accepted here have to stay in
// step with matchesTarget, or a name one of them knows would be rejected or match nothing.
bool knownTarget(const TLoadSave& store, const QString& name)
{
    for (int s = 0; s < kSceneCount; ++s) {
        if (sameName(store.Scenes[static_cast<std::size_t>(s)].Name, name)
            || sameName(QStringLiteral("scene %1").arg(s + 1), name))
            return true;
    }
    for (const RoomRecord& room : store.Rooms) {
        // A name left in an unused room does not count, and its devices are not looked at either.
        if (!room.IsUsed())
            continue;
        if (sameName(room.Name, name))
            return true;
        for (const DeviceRecord& device : room.Devices) {
            // A device is known by its own name or by room and device together, joined exactly as
            // " / ".
            if (device.IsUsed()
                && (sameName(device.Name, name) || sameName(room.Name + QStringLiteral(" / ") + device.Name, name)))
                return true;
        }
    }
    return false;
}

QString timeZoneName(const QTimeZone& zone)
{
    return zone.isValid() ? QString::fromUtf8(zone.id()) : QStringLiteral("unknown");
}

// Builds the explanation printed above the text list. Sign and size of the zone are filled in
// separately so that a plus sign appears too: -5 gives UTC-5, 5.5 gives UTC+5.5 and 0 gives UTC+0.
QString conventionText(const Schedule& schedule)
{
    const double hours = schedule.Location().timeZone();
    return QStringLiteral("Clock times are the controller's clock, which the program sets to this computer's local "
                          "time.\nSun times come from the sun table as the program sends it (standard time, UTC%1%2); "
                          "like the settings screen,\none hour is added on days the time zone %3 keeps summer time. "
                          "\"exact\" is the sun time computed for the day itself.")
        .arg(QChar(hours < 0 ? u'-' : u'+'))
        .arg(std::abs(hours))
        .arg(timeZoneName(schedule.Zone()));
}

// A negative WindowEnd marks a firing at a fixed minute; 0 is a real end, midnight, and therefore
// prints as a window. Two five-character clock texts and the dash make 11 characters, the width
// the list pads this column to.
QString windowText(const Firing& f)
{
    QString text = ClockText(f.Minute);
    if (f.WindowEnd >= 0)
        text += u'-' + ClockText(f.WindowEnd);
    return text;
}

// Explains a sun-relative firing. The difference is table time minus exact time: Minute 425
// against ExactMinute 422 gives 3, "table 3 min later"; 419 gives -3, "table 3 min earlier". When
// both agree the bracket is left out.
QString sunNote(const ProgAktie& a, const Firing& f, int language)
{
    const int difference = f.Minute - f.ExactMinute;
    QString note = a.TimeText(language) + QStringLiteral(", exact %1").arg(ClockText(f.ExactMinute));
    if (difference != 0)
        note += QStringLiteral(" (table %1 min %2)").arg(std::abs(difference)).arg(difference > 0 ? "later" : "earlier");
    return note;
}

// Writes the chart of one year and returns the exit code. Every argument is checked before
// anything is written, so a usage error leaves an existing picture untouched.
int chart(CliArguments& args, const QString& path)
{
    int year = QDate::currentDate().year();
    // The number is asked for only when the option is present; otherwise the current year stands.
    if (args.rest().contains(QStringLiteral("--year")))
        year = static_cast<int>(args.takeNumber(QStringLiteral("--year"), 1901, 2099));
    // These options belong to the list. Naming them here gives a message that says why they are
    // refused. The test finds --days=3 too, because main has already split such arguments in two.
    for (const char* option : {"--from", "--days", "--target", "--json"}) {
        if (args.rest().contains(QLatin1String(option)))
            throw UsageError{QStringLiteral("%1 does not go with --chart").arg(QLatin1String(option))};
    }
    // Only the part after the last dot counts, in either case: "plan.2024.SVG" is an SVG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
        throw UsageError{QStringLiteral("--chart needs a file name ending in .svg or .png, not '%1'").arg(path)};
#if !defined(OMNIVEL_HAVE_SVG)
    if (suffix == QLatin1String("svg"))
        throw UsageError{QStringLiteral("this build writes the chart as PNG only (no SVG on Windows): name the file .png, not '%1'").arg(path)};
#endif
    // Opening the folder takes its own options out of args, so it has to come before expectNoMore,
    // which would otherwise complain about them.
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(args);
    args.expectNoMore();

    const Schedule schedule(*store, ComputerTimeZone());
    QString error;
    // A file that cannot be written is a failure of the run, exit code 1, as opposed to the 2 that
    // main returns for a UsageError.
    if (!WriteScheduleChart(*store, schedule, year, path, &error)) {
        std::fprintf(stderr, "omnivel-cli: %s\n", error.toUtf8().constData());
        return 1;
    }
    printLine(QStringLiteral("chart of %1 written to %2").arg(year).arg(path));
    return 0;
}

// Expands the timer program and prints it as JSON or as text grouped by day. Options are taken
// first, then the folder is opened, and only then can --target be checked, since the names live in
// the store.
int list(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    if (args.rest().contains(QStringLiteral("--year")))
        throw UsageError{QStringLiteral("--year goes with --chart")};
    const std::optional<QDate> fromDay = takeFrom(args);
    const int days = takeDays(args);
    // Without --from the days start now (what will switch tonight), with it at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate from = fromDay.value_or(now.toTimeZone(ComputerTimeZone()).date());
    const std::optional<QString> target = args.takeOption(QStringLiteral("--target"));
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(args);
    args.expectNoMore();
    // Without this check a misspelled name would look like a target that never switches.
    if (target && !knownTarget(*store, *target))
        throw UsageError{QStringLiteral("--target: no room, device or scene is called '%1'").arg(*target)};

    const int language = store->LanguageIndex;
    const AktieEntries& all = store->TimerActions.All;
    const Schedule schedule(*store, ComputerTimeZone());
    // Actions that can never fire are reported on stderr, so the JSON on stdout stays parseable.
    // An entry may have no Aktie at all; it is reported as "empty", and only when no target is
    // set, because it has nothing to compare with a name.
    for (int index : schedule.Skipped()) {
        const ProgAktie* a = all[static_cast<std::size_t>(index)].Aktie.get();
        if (!target || (a && matchesTarget(*store, *a, *target)))
            std::fprintf(stderr, "omnivel-cli: timer action %d never fires: %s\n", index,
                         a ? ScheduleProblem(*a).toUtf8().constData() : "empty");
    }

    // Expand covers whole calendar days, ExpandFrom begins at the present moment, so firings
    // earlier today appear only with --from.
    std::vector<Firing> firings = fromDay ? schedule.Expand(from, days) : schedule.ExpandFrom(now, days);
    // Filtering comes after the expansion, so f.Action still holds positions in the full
    // TimerActions list. The dereference relies on a firing always belonging to an entry that has
    // an Aktie.
    if (target)
        std::erase_if(firings, [&](const Firing& f) {
            return !matchesTarget(*store, *all[static_cast<std::size_t>(f.Action)].Aktie, *target);
        });

    if (json) {
        QJsonArray rows;
        for (const Firing& f : firings) {
            const ProgAktie& a = *all[static_cast<std::size_t>(f.Action)].Aktie;
            QJsonObject row{{QStringLiteral("date"), f.Date.toString(Qt::ISODate)},
                            {QStringLiteral("time"), ClockText(f.Minute)},
                            {QStringLiteral("action"), f.Action},
                            {QStringLiteral("target"), TargetText(*store, a)},
                            {QStringLiteral("command"), a.CommandText(language)}};
            // windowEnd and exactTime are present only where they apply, so a reader has to test
            // for the key. No firings at all gives an empty array and still exit code 0.
            if (f.WindowEnd >= 0)
                row.insert(QStringLiteral("windowEnd"), ClockText(f.WindowEnd));
            if (f.SunRelative)
                row.insert(QStringLiteral("exactTime"), ClockText(f.ExactMinute));
            rows.append(row);
        }
        printJson(QJsonDocument(rows));
        return 0;
    }

    // The last day is included, hence days - 1: 7 days from 2024-03-01 end on 2024-03-07. Without
    // --from the same 7 days are shown as 168 hours.
    const QString span = fromDay ? QStringLiteral("%1 to %2").arg(from.toString(Qt::ISODate),
                                                                  from.addDays(days - 1).toString(Qt::ISODate))
                                 : QStringLiteral("from now (%1) for %2 hours")
                                       .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                                       .arg(24 * days);
    // The values go into one arg call, which replaces all markers in a single pass; a folder name
    // containing "%2" is therefore printed as it is.
    printLine(QStringLiteral("Timer program of %1 (%2 / %3), %4")
                  .arg(store->Folder(), CountryName(store->Location.Country, kEnglish),
                       QString::fromStdString(store->Location.City), span));
    printLine(conventionText(schedule));
    if (firings.empty()) {
        printLine(QString());
        printLine(QStringLiteral("nothing fires in these days"));
        return 0;
    }
    // A first pass finds the widest target, so the columns line up over all days; 6 is the least
    // width.
    int targetWidth = 6;
    for (const Firing& f : firings)
        targetWidth = std::max<int>(targetWidth, TargetText(*store, *all[static_cast<std::size_t>(f.Action)].Aktie).size());
    // A default QDate is null and differs from every real date, so the first firing opens a day
    // heading as well. One heading per day depends on the firings arriving in date order.
    QDate shown;
    for (const Firing& f : firings) {
        if (f.Date != shown) {
            shown = f.Date;
            printLine(QString());
            printLine(QLocale(QLocale::English).toString(f.Date, QStringLiteral("ddd yyyy-MM-dd")));
        }
        const ProgAktie& a = *all[static_cast<std::size_t>(f.Action)].Aktie;
        // Negative widths pad on the right. The number after # is the position in TimerActions
        // counted from 0, the same number as "action" in the JSON and in the messages on stderr.
        QString line = QStringLiteral("  %1  %2  %3  #%4")
                           .arg(windowText(f), -11)
                           .arg(TargetText(*store, a), -targetWidth)
                           .arg(a.CommandText(language), -9)
                           .arg(f.Action);
        if (f.WindowEnd >= 0)
            line += QStringLiteral("  random");
        if (f.SunRelative)
            line += QStringLiteral("  ") + sunNote(a, f, language);
        printLine(line);
    }
    return 0;
}

} // namespace

int RunScheduleCommand(const QStringList& arguments)
{
    CliArguments args(arguments);
    // --chart has to be taken first: it decides which of the two functions reads the remaining
    // options, and each refuses those of the other.
    if (const std::optional<QString> path = args.takeOption(QStringLiteral("--chart")))
        return chart(args, *path);
    return list(args);
}
