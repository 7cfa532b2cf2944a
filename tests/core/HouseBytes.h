#pragma once

// A small house as the bytes of its main file, and where its records lie, for tests that
// change single bytes of it.
#include "core/LoadSave.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <memory>

inline void putI32(QByteArray& bytes, int offset, std::int32_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

inline void putLength(QByteArray& bytes, int offset, int value)
{
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

// A house of one room with two devices, one scene and two timer actions, as bytes.
inline QByteArray houseFile(const QString& folder)
{
    TLoadSave store(folder, TLoadSave::DamagedFiles::LeaveAlone);
    store.Rooms[0].Name = QStringLiteral("Woonkamer");
    for (int d = 0; d < 2; ++d) {
        DeviceRecord& device = store.Rooms[0].Devices[static_cast<std::size_t>(d)];
        device.Name = QStringLiteral("Lamp %1").arg(d + 1);
        device.Code = d + 3;
        device.IsDimmable = 1;
    }
    store.Scenes[0].Name = QStringLiteral("Avond");
    store.Scenes[0].Items[0] = {0, 1, 17};
    for (int i = 0; i < 2; ++i) {
        auto a = std::make_shared<ProgAktie>();
        a->RoomIndex = 0;
        a->DeviceIndex = i;
        a->Month = 13;
        a->Day = 255;
        a->Hour = 7 + i;
        a->Command = 17;
        a->Created = 46000 + i;
        store.TimerActions.AddIfAbsent(a);
    }
    return store.ConfigFileImage();
}

inline constexpr int kRooms = 2;           // offset of room 0
inline constexpr int kDevice0 = 2 + 36;    // offset of room 0 device 0
inline constexpr int kScenesLength = 12866;
inline constexpr int kScene0 = 12868;
inline constexpr int kTimerLength = 16452;
inline constexpr int kTimer0 = 16454;

