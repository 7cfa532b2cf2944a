/*
 * Fills a store in memory with values worked out from the loop indices alone, so each benchmark
 * that sends or verifies it gets the same configuration; it is handed over without a call to
 * SaveAll.
 */
#pragma once

#include "core/LoadSave.h"
#include "core/ProgAktie.h"

#include <QString>

#include <cstdint>
#include <memory>

// A configuration with every room, device and scene in use and 300 timer actions.
inline std::unique_ptr<TLoadSave> fullStore(const QString& folder)
{
    auto store = std::make_unique<TLoadSave>(folder, TLoadSave::DamagedFiles::LeaveAlone);
    for (int r = 0; r < kRoomCount; ++r) {
        store->Rooms[static_cast<std::size_t>(r)].Name = QStringLiteral("Room %1").arg(r + 1);
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            DeviceRecord& device = store->Rooms[static_cast<std::size_t>(r)].Devices[static_cast<std::size_t>(d)];
            device.Name = QStringLiteral("Device %1").arg(d + 1);
            device.Code = 16 * r + d;
            device.IsCodeWheel = d % 2;
        }
    }
    for (int s = 0; s < kSceneCount; ++s)
        for (int i = 0; i < kSceneItemCount; ++i)
            store->Scenes[static_cast<std::size_t>(s)].Items[static_cast<std::size_t>(i)] = {s, i, (s + i) % 18};
    for (int a = 0; a < kMaxTimerActions; ++a) {
        auto action = std::make_shared<ProgAktie>();
        action->RoomIndex = a % 16;
        action->DeviceIndex = (a / 16) % 16;
        action->Month = 1 + a % 13;
        // Odd actions get a day from 1 to 31 (33 gives 3), even ones a value from 128 to 254 (2
        // gives 130).
        action->Day = a % 2 ? 1 + a % 31 : 128 + (a % 127);
        action->Hour = a % 24;
        action->Minute = a % 60;
        action->SunOffset = a % 5 == 0 ? 1 + a % 239 : 0;
        action->Command = static_cast<std::uint8_t>(a % 18);
        // No two actions are alike: room and device repeat after 256 actions, but action 256 has
        // month 10 where action 0 has month 1.
        store->TimerActions.AddIfAbsent(action);
    }
    return store;
}
