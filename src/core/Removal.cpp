// Removing a room or a device from the store, with everything that refers to it.

#include "core/Removal.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"

#include <QStringList>

#include <cstddef>

namespace {

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

// A count with the noun in the form the language uses after that number.
QString counted(int count, int one, int many, int language)
{
    return QStringLiteral("%1 %2").arg(count).arg(LanguageText(count == 1 ? one : many, language));
}

} // namespace

RemovalCounts DeviceRemovalCounts(const TLoadSave& store, int room, int device)
{
    RemovalCounts counts;
    if (!IsDeviceTarget(room, device))
        return counts;
    for (const SceneRecord& scene : store.Scenes) {
        for (const SceneItem& item : scene.Items) {
            if (item.RoomIndex == room && item.DeviceIndex == device)
                counts.SceneItems += 1;
        }
    }
    for (const AktieEntry& entry : store.TimerActions.All) {
        if (entry.Aktie->RoomIndex == room && entry.Aktie->DeviceIndex == device)
            counts.TimerActions += 1;
    }
    return counts;
}

RemovalCounts RoomRemovalCounts(const TLoadSave& store, int index)
{
    // Whatever still names the room's devices goes with them.
    RemovalCounts counts;
    if (index < 0 || index >= kRoomCount)
        return counts;
    for (int d = 0; d < kDevicesPerRoom; ++d) {
        const RemovalCounts device = DeviceRemovalCounts(store, index, d);
        counts.SceneItems += device.SceneItems;
        counts.TimerActions += device.TimerActions;
    }
    return counts;
}

QString RemovalText(const RemovalCounts& counts, int language)
{
    QStringList parts;
    if (counts.SceneItems > 0)
        parts << counted(counts.SceneItems, Text::SceneItemOne, Text::SceneItemMany, language);
    if (counts.TimerActions > 0)
        parts << counted(counts.TimerActions, Text::TimerActionOne, Text::TimerActionMany, language);
    if (parts.isEmpty())
        return {};
    return LanguageText(Text::AlsoRemoved, language) + parts.join(QStringLiteral(", "));
}

bool TLoadSave::DeleteRoom(int index)
{
    if (index < 0 || index >= kRoomCount)
        return false;
    // Its devices would leave scene items and timer actions pointing at the next room.
    if (Rooms[at(index)].DeviceCount() > 0)
        return false;

    for (int r = index; r < kRoomCount - 1; ++r)
        Rooms[at(r)] = Rooms[at(r + 1)];
    RoomRecord& last = Rooms[kRoomCount - 1];
    last.Name.clear();
    last.ImageIndex = -1;
    for (DeviceRecord& device : last.Devices)
        device = DeviceRecord::Cleared();

    for (SceneRecord& scene : Scenes) {
        for (SceneItem& item : scene.Items) {
            if (item.RoomIndex >= index)
                item.RoomIndex -= 1;
        }
    }
    TimerActions.DeleteRoom(index);
    return true;
}

bool TLoadSave::DeleteDevice(int room, int device)
{
    if (!IsDeviceTarget(room, device))
        return false;

    // Scanned from the end, so removing an item does not skip the one moved into its place.
    for (SceneRecord& scene : Scenes) {
        for (int i = kSceneItemCount - 1; i >= 0; --i) {
            const SceneItem& item = scene.Items[at(i)];
            if (item.RoomIndex != room || item.DeviceIndex != device)
                continue;
            for (int j = i; j < kSceneItemCount - 1; ++j)
                scene.Items[at(j)] = scene.Items[at(j + 1)];
            scene.Items[kSceneItemCount - 1].RoomIndex = -1;
            scene.Items[kSceneItemCount - 1].DeviceIndex = -1;
        }
    }
    TimerActions.DeleteDevice(room, device);
    for (SceneRecord& scene : Scenes) {
        for (SceneItem& item : scene.Items) {
            if (item.RoomIndex == room && item.DeviceIndex > device)
                item.DeviceIndex -= 1;
        }
    }

    auto& devices = Rooms[at(room)].Devices;
    for (int d = device; d < kDevicesPerRoom - 1; ++d)
        devices[at(d)] = devices[at(d + 1)];
    // Only what marks the slot unused; the rest keeps what it had.
    DeviceRecord& last = devices[kDevicesPerRoom - 1];
    last.Name.clear();
    last.ImageIndex = -1;
    last.Code = -1;
    return true;
}
