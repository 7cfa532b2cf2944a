// Removing a room or a device from the store, with everything that refers to it.

#include "core/LoadSave.h"

#include <cstddef>

namespace {

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

} // namespace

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
