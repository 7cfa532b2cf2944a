// config show and config check: read a configuration folder, never write to it.
#include "cli/CliCommon.h"
#include "core/Countries.h"
#include "core/ConfigRules.h"
#include "core/DeviceCodes.h"
#include "core/HouseStore.h"
#include "core/LoadSave.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <memory>

namespace {

// One line per problem of the load, as "file: problem".
QStringList problemLines(const TLoadSave& store)
{
    // A problem with details gives one line per detail and its summary text is left out; a problem
    // without details gives the summary as its one line. Two details for one file become two
    // lines, each starting with the bare file name, without its folder.
    QStringList lines;
    for (const FileProblem& problem : store.LoadProblems)
        for (const QString& detail : problem.Details.isEmpty() ? QStringList{problem.Problem} : problem.Details)
            lines << QStringLiteral("%1: %2").arg(QFileInfo(problem.File).fileName(), detail);
    return lines;
}

// Returns 0 when the folder loaded without problems, and 1 when it holds no configuration or had
// any problem. In the second case whatever could be read is still printed.
int show(CliArguments& args)
{
    // Both options must be taken before expectNoMore, which throws a usage error for whatever word
    // is still in the list.
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const QString folder = TakeConfigFolder(args);
    args.expectNoMore();
    // Defaults are no house: a folder without one says so.
    const QString missing = MissingConfiguration(folder);
    // With --json the reason goes to stdout under the same "folder" and "problems" keys as a full
    // listing, so a script finds it in the same place. Without it the reason goes to stderr and
    // stdout stays empty.
    if (!missing.isEmpty()) {
        if (json)
            printJson(QJsonDocument(QJsonObject{{QStringLiteral("folder"), folder},
                                                {QStringLiteral("problems"), QJsonArray{missing}}}));
        else
            std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(missing));
        return 1;
    }
    const auto store = std::make_unique<TLoadSave>(folder, TLoadSave::DamagedFiles::LeaveAlone);
    const QStringList problems = problemLines(*store);

    // The JSON arrays take in every room and device slot, used or not, so an element's position is
    // its index in the store, counted from 0. The text listing further down skips unused slots and
    // counts from 1: Rooms[0] is "room 1".
    QJsonArray rooms;
    for (const RoomRecord& room : store->Rooms) {
        QJsonArray devices;
        for (const DeviceRecord& d : room.Devices) {
            devices.append(QJsonObject{{QStringLiteral("Name"), d.Name},
                                       {QStringLiteral("ImageIndex"), d.ImageIndex},
                                       {QStringLiteral("IsCodeWheel"), d.IsCodeWheel},
                                       {QStringLiteral("IsDimmable"), d.IsDimmable},
                                       {QStringLiteral("Code"), d.Code},
                                       {QStringLiteral("CodeWheelSetting"), DeviceCodes::WheelName(d.Code)},
                                       {QStringLiteral("DimLevel"), d.DimLevel}});
        }
        rooms.append(QJsonObject{{QStringLiteral("Name"), room.Name},
                                 {QStringLiteral("ImageIndex"), room.ImageIndex},
                                 {QStringLiteral("Devices"), devices}});
    }
    // Scenes are exported in full as well, unnamed and empty ones included, again to keep
    // positions equal to store indexes.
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
    // The entry's pointer is followed without a test, so each entry in All has to point at an
    // action.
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
    // Pictures are given as four counts and not as data; they appear in the JSON output but not in
    // the text listing.
    const QJsonObject counts{
        {QStringLiteral("RuimteImageList"), store->RuimteImageList.Count()},
        {QStringLiteral("AppImageList"), store->AppImageList.Count()},
        {QStringLiteral("CustomRuimteImageList"), store->CustomRuimteImageList.Count()},
        {QStringLiteral("CustomAppImageList"), store->CustomAppImageList.Count()},
    };

    // Problems are listed beside the data, not in place of it. A script should look at the exit
    // code or at "problems" before it takes the listing as complete.
    if (json) {
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("folder"), store->Folder()},
                                            {QStringLiteral("problems"), QJsonArray::fromStringList(problems)},
                                            {QStringLiteral("LanguageIndex"), store->LanguageIndex},
                                            {QStringLiteral("CodeWheels"), store->CodeWheels},
                                            {QStringLiteral("ShowHints"), store->ShowHints},
                                            {QStringLiteral("Location"), locationJson(store->Location)},
                                            {QStringLiteral("Rooms"), rooms},
                                            {QStringLiteral("Scenes"), scenes},
                                            {QStringLiteral("TimerActions"), actions},
                                            {QStringLiteral("PictureCounts"), counts}}));
        return problems.isEmpty() ? 0 : 1;
    }

    printLine(QStringLiteral("folder: %1").arg(store->Folder()));
    printLine(QStringLiteral("language %1, code wheels %2, hints %3, location %4 / %5")
                  .arg(store->LanguageIndex)
                  .arg(store->CodeWheels)
                  .arg(store->ShowHints)
                  .arg(CountryNameWithStored(store->Location.Country, kEnglish), QString::fromStdString(store->Location.City)));
    // Unused rooms are skipped without closing up the numbers: with slots 0 and 2 in use, the
    // listing shows room 1 and room 3. Devices of an unused room are not looked at.
    for (int r = 0; r < kRoomCount; ++r) {
        const RoomRecord& room = store->Rooms[static_cast<std::size_t>(r)];
        if (!room.IsUsed())
            continue;
        printLine(QStringLiteral("room %1: %2").arg(r + 1).arg(room.Name));
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            // A negative Code stands for no code and prints as "none"; testing it first keeps it
            // away from WheelName here. Any other code prints as the raw number followed by its
            // wheel name.
            const DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            if (device.IsUsed())
                printLine(QStringLiteral("  device %1: %2 (code %3%4%5)")
                              .arg(d + 1)
                              .arg(device.Name)
                              .arg(device.Code < 0 ? QStringLiteral("none")
                                                   : QStringLiteral("%1, %2").arg(device.Code).arg(
                                                         DeviceCodes::WheelName(device.Code)))
                              .arg(device.IsCodeWheel ? QStringLiteral(", code wheels") : QString())
                              .arg(device.IsDimmable ? QStringLiteral(", dimmable") : QString()));
        }
    }
    // A name or at least one item is enough to list a scene, so an unnamed scene that still does
    // something is shown, with an empty name.
    for (int s = 0; s < kSceneCount; ++s) {
        const SceneRecord& scene = store->Scenes[static_cast<std::size_t>(s)];
        if (!scene.Name.isEmpty() || scene.ItemCount() > 0)
            printLine(QStringLiteral("scene %1: %2 (%3 items)").arg(s + 1).arg(scene.Name).arg(scene.ItemCount()));
    }
    printLine(QStringLiteral("%1 timer actions").arg(store->TimerActions.All.size()));
    for (const QString& line : problems)
        printLine(QStringLiteral("problem: ") + line);
    return problems.isEmpty() ? 0 : 1;
}

// Everything this command finds goes to stdout, the reason for a missing configuration included,
// as the findings are its result.
int check(CliArguments& args)
{
    const QString folder = TakeConfigFolder(args);
    args.expectNoMore();
    const QString missing = MissingConfiguration(folder);
    if (!missing.isEmpty()) {
        printLine(missing);
        return 1;
    }
    // LeaveAlone matters here: a check has to leave a damaged file as it found it.
    const TLoadSave store(folder, TLoadSave::DamagedFiles::LeaveAlone);
    const QStringList problems = problemLines(store);
    // Problems are printed first and they alone decide the exit code. A folder that has nothing
    // but notes is still reported as in order and gives 0.
    for (const QString& line : problems)
        printLine(line);
    // What the screens wrote is in order, even where it may not do what the user meant.
    for (const QString& line : ConfigRules::HouseNotes(store))
        printLine(QStringLiteral("note: omnivel.dat: %1").arg(line));
    // What a cut-off save or delete left is named, not removed: the next start or load does that.
    for (const QString& path : HouseStore(HouseFolder::Open(folder, false, nullptr)).Leftovers())
        printLine(QStringLiteral("note: %1: left by a save or delete that was cut off; the next start or load removes it")
                      .arg(QDir(folder).relativeFilePath(path)));
    // "In order" only when every byte of every file was understood.
    if (problems.isEmpty())
        printLine(QStringLiteral("%1: the configuration is in order").arg(store.Folder()));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

// Picks the subcommand and hands it the words that follow. Anything wrong with the command line
// itself leaves as a UsageError and not as a return value.
int RunConfigCommand(const QStringList& arguments)
{
    CliArguments args(arguments);
    // The arguments object is used here just to split "--name=value" words. No option is taken
    // yet, so the subcommand must come first: in "config --dir X show" the word looked up as the
    // command is "--dir".
    const QStringList words = args.rest();
    if (words.isEmpty())
        throw UsageError{QStringLiteral("config needs 'show', 'check', 'list', 'save-as', 'load', 'delete', 'export' or 'import'")};
    const QString sub = words.first();
    // Starts again with the words after the subcommand, so that its own name does not reach
    // expectNoMore as an unexpected argument.
    CliArguments rest(words.mid(1));
    if (sub == QLatin1String("show"))
        return show(rest);
    if (sub == QLatin1String("check"))
        return check(rest);
    // Tried after show and check, so those two names are always handled in this file. The named
    // commands get the plain word list and take their options from it themselves.
    if (IsNamedConfigCommand(sub))
        return RunNamedConfigCommand(sub, words.mid(1));
    throw UsageError{QStringLiteral("unknown config command '%1'").arg(sub)};
}
