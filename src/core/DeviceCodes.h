#pragma once

#include <QString>

#include <vector>

class TLoadSave;

// Receiver codes as a household reads them, and devices that share one.
namespace DeviceCodes {

struct DeviceRef {
    int Room = -1;
    int Device = -1;
    bool operator==(const DeviceRef&) const = default;
};

// The code-wheel setting of a code: "A1" for 0 .. "P16" for 255; empty for none.
QString WheelName(int code);
// "0 (A1)": the number with its letter and number.
QString CodeText(int code);
// The used devices that listen to code, except the one given.
std::vector<DeviceRef> DevicesWithCode(const TLoadSave& store, int code, DeviceRef except = {});
// "'Ceiling lamp' (Living room)" for each device, joined by ", ".
QString DeviceNames(const TLoadSave& store, const std::vector<DeviceRef>& devices);

struct SharedCode {
    int Code = -1;
    std::vector<DeviceRef> Devices; // two or more, in room and device order
};
// Every code that more than one device listens to, lowest first.
std::vector<SharedCode> SharedCodes(const TLoadSave& store);

} // namespace DeviceCodes
