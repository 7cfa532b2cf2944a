/*
 * Turns receiver codes into code-wheel settings and finds the devices that listen to the same
 * code. Both searches go through one walk over the used rooms and devices, which gives their
 * results room and device order. The store is only read.
 */
#include "core/DeviceCodes.h"

#include "core/LoadSave.h"

#include <QStringList>

#include <functional>
#include <map>

namespace DeviceCodes {

namespace {

// The used devices of the used rooms, in room and device order.
void forEachUsedDevice(const TLoadSave& store, const std::function<void(DeviceRef, const DeviceRecord&)>& visit)
{
    for (int r = 0; r < kRoomCount; ++r) {
        const RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
        // Skips the devices of an unused room too, even those that count as used themselves.
        if (!room.IsUsed())
            continue;
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            const DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            if (device.IsUsed())
                visit({r, d}, device);
        }
    }
}

} // namespace

QString WheelName(int code)
{
    if (code < 0 || code > 255)
        return {};
    // The remainder picks the letter and the quotient the number: 17 gives 17 % 16 = 1, "B", and
    // 17 / 16 + 1 = 2, so "B2".
    return QStringLiteral("%1%2").arg(QChar(u'A' + code % 16)).arg(code / 16 + 1);
}

QString CodeText(int code)
{
    const QString wheels = WheelName(code);
    return wheels.isEmpty() ? QString::number(code) : QStringLiteral("%1 (%2)").arg(code).arg(wheels);
}

std::vector<DeviceRef> DevicesWithCode(const TLoadSave& store, int code, DeviceRef except)
{
    std::vector<DeviceRef> found;
    // Devices without a code hold -1; searching for that would report them all as sharing one.
    if (code < 0)
        return found;
    forEachUsedDevice(store, [&](DeviceRef ref, const DeviceRecord& device) {
        // The default `except` is -1, -1, which equals no visited device, so nothing is left out.
        if (device.Code == code && !(ref == except))
            found.push_back(ref);
    });
    return found;
}

QString DeviceNames(const TLoadSave& store, const std::vector<DeviceRef>& devices)
{
    QStringList names;
    for (const DeviceRef& ref : devices) {
        // Each reference must point at a real room and device; a default DeviceRef would index
        // outside the arrays.
        const RoomRecord& room = store.Rooms[static_cast<std::size_t>(ref.Room)];
        names << QStringLiteral("'%1' (%2)").arg(room.Devices[static_cast<std::size_t>(ref.Device)].Name, room.Name);
    }
    return names.join(QStringLiteral(", "));
}

std::vector<SharedCode> SharedCodes(const TLoadSave& store)
{
    // The map keeps its keys ascending, which puts the lowest code first in the result.
    std::map<int, std::vector<DeviceRef>> byCode;
    forEachUsedDevice(store, [&](DeviceRef ref, const DeviceRecord& device) {
        if (device.Code >= 0)
            byCode[device.Code].push_back(ref);
    });
    std::vector<SharedCode> shared;
    for (auto& [code, devices] : byCode) {
        if (devices.size() > 1)
            shared.push_back({code, std::move(devices)});
    }
    return shared;
}

} // namespace DeviceCodes
