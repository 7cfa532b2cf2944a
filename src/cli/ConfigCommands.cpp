// config show and config check: read a configuration folder, never write to it.
#include "cli/CliCommon.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

int show(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(args);
    args.expectNoMore();

    QJsonArray rooms;
    for (const RoomRecord& room : store->Rooms) {
        QJsonArray devices;
        for (const DeviceRecord& d : room.Devices) {
            devices.append(QJsonObject{{QStringLiteral("Name"), d.Name},
                                       {QStringLiteral("ImageIndex"), d.ImageIndex},
                                       {QStringLiteral("IsCodeWheel"), d.IsCodeWheel},
                                       {QStringLiteral("IsDimmable"), d.IsDimmable},
                                       {QStringLiteral("Code"), d.Code},
                                       {QStringLiteral("DimLevel"), d.DimLevel}});
        }
        rooms.append(QJsonObject{{QStringLiteral("Name"), room.Name},
                                 {QStringLiteral("ImageIndex"), room.ImageIndex},
                                 {QStringLiteral("Devices"), devices}});
    }
    QJsonArray scenes;
    for (const SceneRecord& scene : store->Scenes) {
        QJsonArray items;
        for (const SceneItem& item : scene.Items) {
            items.append(QJsonObject{{QStringLiteral("RoomIndex"), item.RoomIndex},
                                     {QStringLiteral("DeviceIndex"), item.DeviceIndex},
                                     {QStringLiteral("Command"), item.Command}});
        }
        scenes.append(QJsonObject{{QStringLiteral("Name"), scene.Name}, {QStringLiteral("Items"), items}});
    }
    QJsonArray actions;
    for (const AktieEntry& entry : store->TimerActions.All) {
        const ProgAktie& a = *entry.Aktie;
        actions.append(QJsonObject{{QStringLiteral("RoomIndex"), a.RoomIndex},
                                   {QStringLiteral("DeviceIndex"), a.DeviceIndex},
                                   {QStringLiteral("Month"), a.Month},
                                   {QStringLiteral("Day"), a.Day},
                                   {QStringLiteral("Hour"), a.Hour},
                                   {QStringLiteral("Minute"), a.Minute},
                                   {QStringLiteral("SunOffset"), a.SunOffset},
                                   {QStringLiteral("IsRandom"), a.IsRandom},
                                   {QStringLiteral("Command"), a.Command},
                                   {QStringLiteral("Created"), a.Created}});
    }
    const QJsonObject counts{
        {QStringLiteral("RuimteImageList"), store->RuimteImageList.Count()},
        {QStringLiteral("AppImageList"), store->AppImageList.Count()},
        {QStringLiteral("CustomRuimteImageList"), store->CustomRuimteImageList.Count()},
        {QStringLiteral("CustomAppImageList"), store->CustomAppImageList.Count()},
    };

    if (json) {
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("LanguageIndex"), store->LanguageIndex},
                                            {QStringLiteral("CodeWheels"), store->CodeWheels},
                                            {QStringLiteral("ShowHints"), store->ShowHints},
                                            {QStringLiteral("Location"), locationJson(store->Location)},
                                            {QStringLiteral("Rooms"), rooms},
                                            {QStringLiteral("Scenes"), scenes},
                                            {QStringLiteral("TimerActions"), actions},
                                            {QStringLiteral("PictureCounts"), counts}}));
        return 0;
    }

    printLine(QStringLiteral("folder: %1").arg(store->Folder()));
    printLine(QStringLiteral("language %1, code wheels %2, hints %3, location %4 / %5")
                  .arg(store->LanguageIndex)
                  .arg(store->CodeWheels)
                  .arg(store->ShowHints)
                  .arg(QString::fromStdString(store->Location.Country), QString::fromStdString(store->Location.City)));
    for (int r = 0; r < kRoomCount; ++r) {
        const RoomRecord& room = store->Rooms[static_cast<std::size_t>(r)];
        if (!room.IsUsed())
            continue;
        printLine(QStringLiteral("room %1: %2").arg(r + 1).arg(room.Name));
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            const DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            if (device.IsUsed())
                printLine(QStringLiteral("  device %1: %2 (code %3%4%5)")
                              .arg(d + 1)
                              .arg(device.Name)
                              .arg(device.Code)
                              .arg(device.IsCodeWheel ? QStringLiteral(", code wheels") : QString())
                              .arg(device.IsDimmable ? QStringLiteral(", dimmable") : QString()));
        }
    }
    for (int s = 0; s < kSceneCount; ++s) {
        const SceneRecord& scene = store->Scenes[static_cast<std::size_t>(s)];
        if (!scene.Name.isEmpty() || scene.ItemCount() > 0)
            printLine(QStringLiteral("scene %1: %2 (%3 items)").arg(s + 1).arg(scene.Name).arg(scene.ItemCount()));
    }
    printLine(QStringLiteral("%1 timer actions").arg(store->TimerActions.All.size()));
    for (const FileProblem& problem : store->LoadProblems)
        printLine(QStringLiteral("problem: %1: %2").arg(QFileInfo(problem.File).fileName(), problem.Problem));
    return 0;
}

class Checker {
public:
    explicit Checker(const TLoadSave& store)
        : m_store(store)
    {
    }

    QStringList run()
    {
        for (const FileProblem& problem : m_store.LoadProblems)
            m_problems << QStringLiteral("%1: %2").arg(QFileInfo(problem.File).fileName(), problem.Problem);
        const bool hasMain = QFileInfo::exists(m_store.FilePath(QString::fromLatin1(kConfigFileName)));
        const bool hasEnvironment = QFileInfo::exists(m_store.FilePath(QString::fromLatin1(kEnvironmentFileName)));
        if (hasMain) {
            checkRooms();
            checkScenes();
            checkActions();
        }
        if (hasEnvironment)
            checkEnvironment();
        return m_problems;
    }

private:
    void problem(const char* file, const QString& text) { m_problems << QString::fromLatin1(file) + ": " + text; }

    void flag(const char* file, const QString& where, const char* field, int value)
    {
        if (value != 0 && value != 1)
            problem(file, QStringLiteral("%1: %2 is %3, not 0 or 1").arg(where, QLatin1String(field)).arg(value));
    }

    bool deviceExists(int room, int device) const { return ExistingDevice(m_store, room, device) != nullptr; }

    void checkRooms()
    {
        const int roomCount = m_store.RoomCount();
        for (int r = 0; r < kRoomCount; ++r) {
            const RoomRecord& room = m_store.Rooms[static_cast<std::size_t>(r)];
            const QString where = QStringLiteral("room %1").arg(r + 1);
            if (!room.IsUsed())
                continue;
            if (r >= roomCount)
                problem(kConfigFileName, where + QStringLiteral(": used after an empty room (rooms are not compact)"));
            if (room.ImageIndex < -1 || room.ImageIndex >= m_store.CustomRuimteImageList.Count())
                problem(kConfigFileName, QStringLiteral("%1: ImageIndex %2 is not a picture of %3 (%4 pictures)")
                                             .arg(where)
                                             .arg(room.ImageIndex)
                                             .arg(QLatin1String(kCustomRuimteImageListFileName))
                                             .arg(m_store.CustomRuimteImageList.Count()));
            const int deviceCount = room.DeviceCount();
            for (int d = 0; d < kDevicesPerRoom; ++d) {
                const DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
                if (!device.IsUsed())
                    continue;
                const QString at = QStringLiteral("%1 device %2").arg(where).arg(d + 1);
                if (d >= deviceCount)
                    problem(kConfigFileName, at + QStringLiteral(": used after an empty device (devices are not compact)"));
                if (device.ImageIndex < -1 || device.ImageIndex >= m_store.CustomAppImageList.Count())
                    problem(kConfigFileName, QStringLiteral("%1: ImageIndex %2 is not a picture of %3 (%4 pictures)")
                                                 .arg(at)
                                                 .arg(device.ImageIndex)
                                                 .arg(QLatin1String(kCustomAppImageListFileName))
                                                 .arg(m_store.CustomAppImageList.Count()));
                flag(kConfigFileName, at, "IsCodeWheel", device.IsCodeWheel);
                flag(kConfigFileName, at, "IsDimmable", device.IsDimmable);
                if (device.Code < -1 || device.Code > 255)
                    problem(kConfigFileName, QStringLiteral("%1: Code %2 outside -1..255").arg(at).arg(device.Code));
                if (device.DimLevel < 1 || device.DimLevel > 16)
                    problem(kConfigFileName, QStringLiteral("%1: DimLevel %2 outside 1..16").arg(at).arg(device.DimLevel));
            }
        }
    }

    void checkScenes()
    {
        for (int s = 0; s < kSceneCount; ++s) {
            const SceneRecord& scene = m_store.Scenes[static_cast<std::size_t>(s)];
            const int count = scene.ItemCount();
            for (int i = 0; i < kSceneItemCount; ++i) {
                const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
                const QString at = QStringLiteral("scene %1 item %2").arg(s + 1).arg(i + 1);
                if (i >= count) {
                    if (item.DeviceIndex != -1)
                        problem(kConfigFileName, at + QStringLiteral(": after the end of the list (items are not compact)"));
                    continue;
                }
                if (!deviceExists(item.RoomIndex, item.DeviceIndex))
                    problem(kConfigFileName, QStringLiteral("%1: room %2 device %3 does not exist")
                                                 .arg(at)
                                                 .arg(item.RoomIndex + 1)
                                                 .arg(item.DeviceIndex + 1));
                if (item.Command < 0 || item.Command > 17)
                    problem(kConfigFileName, QStringLiteral("%1: Command %2 outside 0..17").arg(at).arg(item.Command));
            }
        }
    }

    void checkActions()
    {
        int index = 0;
        for (const AktieEntry& entry : m_store.TimerActions.All) {
            const ProgAktie& a = *entry.Aktie;
            const QString at = QStringLiteral("timer action %1").arg(++index);
            if (a.IsScene()) {
                if (!IsExistingSceneTarget(a.RoomIndex))
                    problem(kConfigFileName, QStringLiteral("%1: scene %2 does not exist").arg(at).arg(SceneOfTarget(a.RoomIndex) + 1));
            } else if (!deviceExists(a.RoomIndex, a.DeviceIndex)) {
                problem(kConfigFileName, QStringLiteral("%1: room %2 device %3 does not exist")
                                             .arg(at)
                                             .arg(a.RoomIndex + 1)
                                             .arg(a.DeviceIndex + 1));
            }
            if (a.Month < 1 || a.Month > 13)
                problem(kConfigFileName, QStringLiteral("%1: Month %2 outside 1..13").arg(at).arg(a.Month));
            if (!(a.Day >= 1 && a.Day <= 31) && !(a.Day >= 129 && a.Day <= 255))
                problem(kConfigFileName, QStringLiteral("%1: Day %2 is neither a date nor week days").arg(at).arg(a.Day));
            const bool sun = IsSunRelative(a.SunOffset);
            if (a.SunOffset != 0 && !sun)
                problem(kConfigFileName, QStringLiteral("%1: SunOffset %2 is neither 0 (a clock time) nor within 59 minutes "
                                                        "of sunrise (60) or sunset (180)")
                                             .arg(at)
                                             .arg(a.SunOffset));
            if (!sun && (a.Hour < 0 || a.Hour > 23 || a.Minute < 0 || a.Minute > 59))
                problem(kConfigFileName, QStringLiteral("%1: time %2:%3 is not a time of day").arg(at).arg(a.Hour).arg(a.Minute));
            flag(kConfigFileName, at, "IsRandom", a.IsRandom);
            if (a.Command > 18 || (a.Command == 18 && !a.IsScene()))
                problem(kConfigFileName, QStringLiteral("%1: Command %2 is not a command").arg(at).arg(a.Command));
        }
        if (m_store.TimerActions.All.size() > static_cast<std::size_t>(kMaxTimerActions))
            problem(kConfigFileName, QStringLiteral("more than 300 timer actions"));
    }

    void checkEnvironment()
    {
        const LocationRecord& l = m_store.Location;
        flag(kEnvironmentFileName, QStringLiteral("settings"), "CodeWheels", m_store.CodeWheels);
        flag(kEnvironmentFileName, QStringLiteral("settings"), "ShowHints", m_store.ShowHints);
        const QString where = QStringLiteral("location");
        flag(kEnvironmentFileName, where, "LatSouth", l.LatSouth);
        flag(kEnvironmentFileName, where, "LonWest", l.LonWest);
        flag(kEnvironmentFileName, where, "TimeZoneWest", l.TimeZoneWest);
        if (l.LatDegrees > 90 || l.LatMinutes > 59 || (l.LatDegrees == 90 && l.LatMinutes > 0))
            problem(kEnvironmentFileName, QStringLiteral("location: latitude %1°%2' out of range").arg(l.LatDegrees).arg(l.LatMinutes));
        if (l.LonDegrees > 180 || l.LonMinutes > 59 || (l.LonDegrees == 180 && l.LonMinutes > 0))
            problem(kEnvironmentFileName, QStringLiteral("location: longitude %1°%2' out of range").arg(l.LonDegrees).arg(l.LonMinutes));
        if (l.TimeZoneHours > 14)
            problem(kEnvironmentFileName, QStringLiteral("location: time zone %1 hours out of range").arg(l.TimeZoneHours));
        if (FindLocationIndex(l.Country, l.City) < 0)
            problem(kEnvironmentFileName,
                    QStringLiteral("location: country '%1' is not in the table").arg(QString::fromStdString(l.Country)));
    }

    const TLoadSave& m_store;
    QStringList m_problems;
};

int check(CliArguments& args)
{
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(args);
    args.expectNoMore();
    const QStringList problems = Checker(*store).run();
    for (const QString& line : problems)
        printLine(line);
    if (problems.isEmpty())
        printLine(QStringLiteral("%1: the configuration is in order").arg(store->Folder()));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

int RunConfigCommand(const QStringList& arguments)
{
    CliArguments args(arguments);
    const QStringList words = args.rest();
    if (words.isEmpty())
        throw UsageError{QStringLiteral("config needs 'show', 'check', 'list', 'save-as', 'load', 'delete', 'export' or 'import'")};
    const QString sub = words.first();
    CliArguments rest(words.mid(1));
    if (sub == QLatin1String("show"))
        return show(rest);
    if (sub == QLatin1String("check"))
        return check(rest);
    if (IsNamedConfigCommand(sub))
        return RunNamedConfigCommand(sub, words.mid(1));
    throw UsageError{QStringLiteral("unknown config command '%1'").arg(sub)};
}
