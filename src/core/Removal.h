#pragma once

#include <QString>

class TLoadSave;

// What a removal takes along besides the room or device itself, counted before anything
// changes, so the user can be asked first.
struct RemovalCounts {
    int SceneItems = 0;
    int TimerActions = 0;

    bool Nothing() const { return SceneItems == 0 && TimerActions == 0; }
    bool operator==(const RemovalCounts&) const = default;
};

// What TLoadSave::DeleteDevice(room, device) would remove with the device.
RemovalCounts DeviceRemovalCounts(const TLoadSave& store, int room, int device);
// What TLoadSave::DeleteRoom(index) would remove with the room (a room is only removed
// without devices, so their scene items and timer actions are gone already).
RemovalCounts RoomRemovalCounts(const TLoadSave& store, int index);

// "Also removed: 1 scene item, 3 timer actions" in the language; empty for nothing.
QString RemovalText(const RemovalCounts& counts, int languageIndex);
