#pragma once

#include "device/ControllerHouse.h"
#include "device/TransferResult.h"

#include <cstdint>
#include <optional>

class THidLink;
class TLoadSave;

// Device commands as the overview's buttons give them: 0 off, 1..16 dim level, 17 on.
inline constexpr int kCommandOff = 0;
inline constexpr int kCommandOn = 17;

// Why a device command cannot be sent, judged on the house alone.
enum class DeviceCommandProblem {
    None,
    NoDevice,    // the room or device slot is not in use
    NotDimmable, // a dim level for a receiver that only switches
    NoCode,      // the device has no receiver code yet (row 32)
    BadCommand,  // not off, on or a level 1..16
};
DeviceCommandProblem CheckDeviceCommand(const TLoadSave& store, int room, int device, int command);

// Switches or dims one device now ('Z'), as omnivel-cli controller switch and the hub bridge
// do. Checks the command first (NotConnected is never answered for a bad one: `problem` says
// why and nothing is sent, answering Refused). `sentByte` receives the receiver command byte.
TransferResult SwitchDevice(THidLink& link, TLoadSave& store, int room, int device, int command,
                            DeviceCommandProblem* problem = nullptr, std::uint8_t* sentByte = nullptr);

// Runs one scene (0..15) now: the scene table first, written only when the controller holds
// another one, then 'S'. `partlyWritten` names the table a lost controller left half new.
TransferResult RunScene(THidLink& link, TLoadSave& store, int scene,
                        std::optional<ControllerTable>* partlyWritten = nullptr);
