/*
 * Judges whether the values of a loaded house are allowed, and puts a store in order where they
 * are not. The checks in ConfigRules change nothing: they answer yes or no, or return texts about
 * what they found. RepairStore works on the store in place, in four passes over values, order,
 * scenes and timer actions, and passes its findings to the caller's report function. What is
 * unusual but permitted, such as a dim level on a receiver that cannot dim, is left alone and
 * appears in HouseNotes.
 */
#include "core/ConfigRules.h"

#include "core/DeviceCodes.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"
#include "core/SettingsRules.h"
#include "core/Targets.h"

#include <algorithm>
#include <vector>

namespace ConfigRules {

bool IsFlag(int value)
{
    return value == 0 || value == 1;
}

// -1 stands for a receiver without a code, so it is valid here too.
bool IsDeviceCode(std::int32_t code)
{
    return code >= -1 && code <= 255;
}

bool IsDimLevel(std::int32_t level)
{
    return level >= 1 && level <= 16;
}

// With an empty picture list only -1, no picture, passes. With five pictures the valid indexes are
// 0 to 4.
bool IsPictureIndex(std::int32_t index, int count)
{
    return index == -1 || (index >= 0 && index < count);
}

bool IsSceneCommand(std::int32_t command)
{
    return command >= 0 && command <= 17;
}

// Only the dim levels depend on the target; a command outside kMinDimLevel to kMaxDimLevel fits
// every one.
bool CommandFitsTarget(std::int32_t command, bool targetCanDim)
{
    return targetCanDim || command < kMinDimLevel || command > kMaxDimLevel;
}

// The caller chooses what stands in for a command that does not fit, since an unset command may
// differ from place to place.
std::int32_t CommandForTarget(std::int32_t command, bool targetCanDim, std::int32_t none)
{
    return CommandFitsTarget(command, targetCanDim) ? command : none;
}

QStringList CommandProblems(const TLoadSave& store)
{
    QStringList problems;
    const auto check = [&](const QString& at, int room, int device, std::int32_t command) {
        // A target that does not exist is passed over without a message; dropping such references
        // is the work of repairScenes and repairActions.
        const DeviceRecord* target = ExistingDevice(store, room, device);
        if (target && !CommandFitsTarget(command, target->IsDimmable != 0))
            problems << QStringLiteral("%1: dim %2 on room %3 device %4 ('%5'), which cannot dim")
                            .arg(at)
                            .arg(command)
                            .arg(room + 1)
                            .arg(device + 1)
                            .arg(target->Name);
    };
    for (int n = 0; n < kSceneCount; ++n) {
        const SceneRecord& scene = store.Scenes[static_cast<std::size_t>(n)];
        for (int i = 0; i < scene.ItemCount(); ++i) {
            const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            check(QStringLiteral("scene %1 item %2").arg(n + 1).arg(i + 1), item.RoomIndex, item.DeviceIndex, item.Command);
        }
    }
    int index = 0;
    for (const AktieEntry& entry : store.TimerActions.All) {
        const ProgAktie& a = *entry.Aktie;
        // Counted before the scene test, so the number in the message is the action's place in the
        // whole list.
        ++index;
        if (!a.IsScene())
            check(QStringLiteral("timer action %1").arg(index), a.RoomIndex, a.DeviceIndex, a.Command);
    }
    return problems;
}

// Returns the first problem found, or an empty text when the action can stay. Whether the target
// exists is not looked at here; repairActions does that first.
QString TimerActionProblem(const ProgAktie& a)
{
    // Every value the timer dialogs can leave in an action counts, "not chosen" included:
    // an action that an edit made incomplete (31 April, week days without a day, a dim
    // level on a receiver that cannot dim) is the user's and is kept; the list shows it red.
    if (a.Month < 0 || a.Month > 13)
        return QStringLiteral("Month %1 outside 0..13").arg(a.Month);
    // Two separate ranges are valid: 0 to 31, and 128 to 255 for week days. Values from 32 to 127,
    // such as 45, belong to neither.
    if (!(a.Day >= 0 && a.Day <= 31) && !(a.Day >= 128 && a.Day <= 255))
        return QStringLiteral("Day %1 is neither a date, week days nor not chosen").arg(a.Day);
    // A scene's action names its scene through RoomIndex alone, so DeviceIndex has no meaning
    // there and must be 0.
    if (a.IsScene() && a.DeviceIndex != 0)
        return QStringLiteral("a scene's action carries DeviceIndex %1 instead of 0").arg(a.DeviceIndex);
    const bool sun = IsSunRelative(a.SunOffset);
    if (a.SunOffset != 0 && !sun)
        return QStringLiteral("SunOffset %1 is neither 0 (a clock time) nor within 59 minutes of sunrise (60) or "
                              "sunset (180)")
            .arg(a.SunOffset);
    // Hour 24 is a time not yet chosen (an action that never fires); a sun-relative action
    // carries its sun code 0..3 in Hour once sent.
    if (a.Hour < 0 || a.Hour > 24 || a.Minute < 0 || a.Minute > 59)
        return QStringLiteral("time %1:%2 is not a time of day").arg(a.Hour).arg(a.Minute);
    if (!IsFlag(a.IsRandom))
        return QStringLiteral("IsRandom is %1, not 0 or 1").arg(a.IsRandom);
    // The lower end needs no test for actions from a file, because LoadConfigBytes takes Command
    // from a single byte.
    if (a.Command > kCommandNotChosen)
        return QStringLiteral("Command %1 is not a command").arg(a.Command);
    return {};
}

// Collects remarks about a house that is kept as it is; nothing here alters the store or makes a
// file count as damaged.
QStringList HouseNotes(const TLoadSave& store)
{
    QStringList notes = CommandProblems(store);
    const auto random = std::count_if(store.TimerActions.All.begin(), store.TimerActions.All.end(),
                                      [](const AktieEntry& entry) { return entry.Aktie->IsRandom != 0; });
    if (random > kMaxRandomActions)
        notes << QStringLiteral("%1 random timer actions: the timer list adds no new random one until they are "
                                "fewer than %2")
                     .arg(random)
                     .arg(kMaxRandomActions);
    // Two receivers on one code may be meant (lamps that go together), so this is a note.
    for (const DeviceCodes::SharedCode& shared : DeviceCodes::SharedCodes(store))
        notes << QStringLiteral("code %1 is shared by %2: they switch together")
                     .arg(DeviceCodes::CodeText(shared.Code), DeviceCodes::DeviceNames(store, shared.Devices));
    return notes;
}

// Returns every problem instead of the first, so that a report can name all bad fields at once; an
// empty list means that the location can be used.
QStringList LocationProblems(const LocationRecord& l)
{
    QStringList problems;
    const auto flag = [&](const char* field, int value) {
        if (!IsFlag(value))
            problems << QStringLiteral("location: %1 is %2, not 0 or 1").arg(QLatin1String(field)).arg(value);
    };
    flag("LatSouth", l.LatSouth);
    flag("LonWest", l.LonWest);
    flag("TimeZoneWest", l.TimeZoneWest);
    // The settings screen takes each coordinate field up to its own largest value.
    if (l.LatDegrees > kMaxLatitudeDegrees || l.LatMinutes > kMaxMinutes)
        problems << QStringLiteral("location: latitude %1°%2' out of range").arg(l.LatDegrees).arg(l.LatMinutes);
    // The fields are unsigned bytes, so only the upper ends have to be tested.
    if (l.LonDegrees > kMaxLongitudeDegrees || l.LonMinutes > kMaxMinutes)
        problems << QStringLiteral("location: longitude %1°%2' out of range").arg(l.LonDegrees).arg(l.LonMinutes);
    if (l.TimeZoneHours > 14)
        problems << QStringLiteral("location: time zone %1 hours out of range").arg(l.TimeZoneHours);
    // A city that is not in the country's list is its own location (the text of "my
    // location" in the language of the moment it was chosen), with the user's coordinates.
    if (FindLocationIndex(l.Country, l.City) < 0)
        problems << QStringLiteral("location: country '%1' is not in the table").arg(QString::fromStdString(l.Country));
    return problems;
}

} // namespace ConfigRules

namespace {

using Report = std::function<void(const QString&)>;

// Brings each single value into its range without moving or removing any entry. Every message is
// made before the value is replaced, so it shows what was read.
void repairValues(TLoadSave& s, const Report& report)
{
    using namespace ConfigRules;
    // The limits come from the picture lists as they are in memory at this moment.
    const int roomPictures = s.CustomRuimteImageList.Count();
    const int devicePictures = s.CustomAppImageList.Count();
    for (int r = 0; r < kRoomCount; ++r) {
        RoomRecord& room = s.Rooms[static_cast<std::size_t>(r)];
        const QString where = QStringLiteral("room %1").arg(r + 1);
        if (!IsPictureIndex(room.ImageIndex, roomPictures)) {
            report(QStringLiteral("%1: ImageIndex %2 is not a picture of %3 (%4 pictures); it has none now")
                       .arg(where)
                       .arg(room.ImageIndex)
                       .arg(QLatin1String(kCustomRuimteImageListFileName))
                       .arg(roomPictures));
            room.ImageIndex = -1;
        }
        // No screen shows the devices of an empty room slot (judged after the room's own
        // picture, which can empty it).
        const auto usedDevices = std::count_if(room.Devices.begin(), room.Devices.end(),
                                               [](const DeviceRecord& device) { return device.IsUsed(); });
        if (!room.IsUsed() && usedDevices > 0) {
            report(QStringLiteral("%1 is empty but holds %2 device(s) (left out)").arg(where).arg(usedDevices));
            // All slots are cleared together, so the checks below then see the cleared values of
            // this room.
            room.Devices.fill(DeviceRecord::Cleared());
        }
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            const QString at = QStringLiteral("%1 device %2").arg(where).arg(d + 1);
            if (!IsPictureIndex(device.ImageIndex, devicePictures)) {
                report(QStringLiteral("%1: ImageIndex %2 is not a picture of %3 (%4 pictures); it has none now")
                           .arg(at)
                           .arg(device.ImageIndex)
                           .arg(QLatin1String(kCustomAppImageListFileName))
                           .arg(devicePictures));
                device.ImageIndex = -1;
            }
            // These checks cover unused slots as well, so even a device that is not shown holds
            // valid values when it is next saved.
            if (!IsFlag(device.IsCodeWheel)) {
                report(QStringLiteral("%1: IsCodeWheel is %2, not 0 or 1 (read as 0)").arg(at).arg(device.IsCodeWheel));
                device.IsCodeWheel = 0;
            }
            if (!IsFlag(device.IsDimmable)) {
                report(QStringLiteral("%1: IsDimmable is %2, not 0 or 1 (read as 0)").arg(at).arg(device.IsDimmable));
                device.IsDimmable = 0;
            }
            // A code of 256 or -2 becomes -1, so the receiver stays but has no code.
            if (!IsDeviceCode(device.Code)) {
                report(QStringLiteral("%1: Code %2 outside -1..255 (read as no code)").arg(at).arg(device.Code));
                device.Code = -1;
            }
            if (!IsDimLevel(device.DimLevel)) {
                report(QStringLiteral("%1: DimLevel %2 outside 1..16 (read as 8)").arg(at).arg(device.DimLevel));
                device.DimLevel = 8;
            }
        }
    }
}

// Used entries first, in their order; map[old] gives the new index.
template <typename Entry>
std::vector<int> compact(Entry* entries, int count)
{
    // order lists the old indexes in their new sequence. For an empty entry followed by A and B it
    // is {1, 2, 0}, and the returned map is {2, 0, 1}: the empty one went to 2, A to 0 and B to 1.
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (entries[i].IsUsed())
            order.push_back(i);
    for (int i = 0; i < count; ++i)
        if (!entries[i].IsUsed())
            order.push_back(i);
    // The entries are copied out first; writing straight into the array would overwrite some that
    // still have to be moved.
    std::vector<Entry> moved;
    for (int i : order)
        moved.push_back(entries[i]);
    std::vector<int> map(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        entries[n] = moved[static_cast<std::size_t>(n)];
        // The map is the inverse of order, which is what a reference holding an old index needs.
        map[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])] = n;
    }
    return map;
}

// Closes the gaps between used rooms, then those between the devices in each room, and last
// rewrites the references in scenes and timer actions with the maps of both steps.
void repairOrder(TLoadSave& s, const Report& report)
{
    std::vector<int> roomMap = compact(s.Rooms.data(), kRoomCount);
    std::vector<std::vector<int>> deviceMaps(kRoomCount);
    for (int r = 0; r < kRoomCount; ++r) {
        // Looks up which old room now lies at r. The map holds each index once, so the search
        // finds one.
        const int oldRoom = static_cast<int>(std::find(roomMap.begin(), roomMap.end(), r) - roomMap.begin());
        // Empty rooms change places too, but only the move of a used one is worth a message.
        if (oldRoom != r && s.Rooms[static_cast<std::size_t>(r)].IsUsed())
            report(QStringLiteral("room %1 came after an empty room; it is room %2 now").arg(oldRoom + 1).arg(r + 1));
        std::vector<int> map = compact(s.Rooms[static_cast<std::size_t>(r)].Devices.data(), kDevicesPerRoom);
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            // The devices have already been moved, so the one that was at d is looked up at its
            // new place.
            if (map[static_cast<std::size_t>(d)] != d
                && s.Rooms[static_cast<std::size_t>(r)].Devices[static_cast<std::size_t>(map[static_cast<std::size_t>(d)])].IsUsed())
                report(QStringLiteral("room %1 device %2 came after an empty device; it is device %3 now")
                           .arg(r + 1)
                           .arg(d + 1)
                           .arg(map[static_cast<std::size_t>(d)] + 1));
        }
        // Filed under the old room number, because the references still carry old numbers when
        // they are looked up.
        deviceMaps[static_cast<std::size_t>(oldRoom)] = std::move(map);
    }
    // References follow their room and device.
    const auto renumber = [&](std::int32_t& room, std::int32_t& device) {
        // An index outside the rooms cannot be mapped and stays as it is. Whether it is valid is
        // settled by the later passes.
        if (room < 0 || room >= kRoomCount)
            return;
        const std::vector<int>& devices = deviceMaps[static_cast<std::size_t>(room)];
        if (device >= 0 && device < kDevicesPerRoom)
            device = devices[static_cast<std::size_t>(device)];
        // If room 1 was empty and room 2 was used, a RoomIndex of 1 becomes 0 here, so the
        // reference still means the same room.
        room = roomMap[static_cast<std::size_t>(room)];
    };
    for (SceneRecord& scene : s.Scenes)
        for (int i = 0; i < scene.ItemCount(); ++i)
            renumber(scene.Items[static_cast<std::size_t>(i)].RoomIndex, scene.Items[static_cast<std::size_t>(i)].DeviceIndex);
    // This changes the actions themselves through their pointers. The sort keys beside them were
    // made with the old numbers until repairActions builds them anew.
    for (const AktieEntry& entry : s.TimerActions.All)
        renumber(entry.Aktie->RoomIndex, entry.Aktie->DeviceIndex);
}

bool deviceExists(const TLoadSave& s, int room, int device)
{
    return ExistingDevice(s, room, device) != nullptr;
}

// Drops items without an existing device or with an invalid command, and closes the gaps they
// leave. A dim level on a device that cannot dim is kept.
void repairScenes(TLoadSave& s, const Report& report)
{
    for (int n = 0; n < kSceneCount; ++n) {
        SceneRecord& scene = s.Scenes[static_cast<std::size_t>(n)];
        // Taken once, before the items are rewritten, since the list's end moves when items are
        // dropped.
        const int count = scene.ItemCount();
        std::vector<SceneItem> kept;
        for (int i = 0; i < count; ++i) {
            const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            const QString at = QStringLiteral("scene %1 item %2").arg(n + 1).arg(i + 1);
            if (!deviceExists(s, item.RoomIndex, item.DeviceIndex))
                report(QStringLiteral("%1: room %2 device %3 does not exist (left out)")
                           .arg(at)
                           .arg(item.RoomIndex + 1)
                           .arg(item.DeviceIndex + 1));
            else if (!ConfigRules::IsSceneCommand(item.Command))
                report(QStringLiteral("%1: Command %2 outside 0..17 (left out)").arg(at).arg(item.Command));
            else
                kept.push_back(item);
        }
        for (int i = count; i < kSceneItemCount; ++i) {
            if (scene.Items[static_cast<std::size_t>(i)].DeviceIndex != -1) {
                report(QStringLiteral("scene %1 item %2: after the end of the list (left out)").arg(n + 1).arg(i + 1));
                // One message per scene is enough; all items after the end are emptied below in
                // any case.
                break;
            }
        }
        // What lies past the end of the list means nothing and is stored as empty items.
        for (int i = 0; i < kSceneItemCount; ++i)
            scene.Items[static_cast<std::size_t>(i)] = i < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(i)]
                                                                                       : SceneItem{-1, -1, 0};
    }
}

// Builds a new list of the actions that may stay, in their old order. Numbers in the messages
// refer to the list before anything was left out.
void repairActions(TLoadSave& s, const Report& report)
{
    AktieEntries kept;
    int index = 0;
    for (const AktieEntry& entry : s.TimerActions.All) {
        const ProgAktie& a = *entry.Aktie;
        const QString at = QStringLiteral("timer action %1").arg(++index);
        QString problem;
        if (a.IsScene()) {
            if (!IsExistingSceneTarget(a.RoomIndex))
                problem = QStringLiteral("scene %1 does not exist").arg(SceneOfTarget(a.RoomIndex) + 1);
        } else if (!deviceExists(s, a.RoomIndex, a.DeviceIndex)) {
            problem = QStringLiteral("room %1 device %2 does not exist").arg(a.RoomIndex + 1).arg(a.DeviceIndex + 1);
        }
        // The action's own values are judged only when its target exists, so each action left out
        // gets one reason.
        if (problem.isEmpty())
            problem = ConfigRules::TimerActionProblem(a);
        if (problem.isEmpty())
            kept.push_back({a.SortKey(), entry.Aktie});
        else
            report(QStringLiteral("%1: %2 (left out)").arg(at, problem));
    }
    s.TimerActions.All = std::move(kept);
}

} // namespace

void RepairStore(TLoadSave& store, const std::function<void(const QString&)>& report)
{
    // The order of the passes matters. Values come first, because resetting a picture can turn a
    // room into an empty one, which decides how repairOrder sorts it. Scenes and actions come
    // last, because their references are checked against the final places of the rooms and
    // devices.
    repairValues(store, report);
    repairOrder(store, report);
    repairScenes(store, report);
    repairActions(store, report);
}
