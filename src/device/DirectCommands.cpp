/*
 * Sends one immediate command to the controller: a switch or dim level for a single device, or the
 * start of a scene. A device command is first judged on the stored house, without using the link,
 * and is turned into a receiver byte once no problem is found. Both kinds then go through a
 * TCommunicatie built for that one call, and its result is handed back to the caller.
 */
#include "device/DirectCommands.h"

#include "core/LoadSave.h"
#include "device/Communicatie.h"

// The first problem found is the one reported: level 5 for an unused slot answers NoDevice, not
// NotDimmable. The range test must stay ahead of the indexing.
DeviceCommandProblem CheckDeviceCommand(const TLoadSave& store, int room, int device, int command)
{
    if (room < 0 || room >= kRoomCount || device < 0 || device >= kDevicesPerRoom)
        return DeviceCommandProblem::NoDevice;
    const RoomRecord& r = store.Rooms[static_cast<std::size_t>(room)];
    const DeviceRecord& d = r.Devices[static_cast<std::size_t>(device)];
    if (!r.IsUsed() || !d.IsUsed())
        return DeviceCommandProblem::NoDevice;
    if (command < kCommandOff || command > kCommandOn)
        return DeviceCommandProblem::BadCommand;
    if (command != kCommandOff && command != kCommandOn && !d.IsDimmable)
        return DeviceCommandProblem::NotDimmable;
    if (d.Code == -1)
        return DeviceCommandProblem::NoCode;
    return DeviceCommandProblem::None;
}

TransferResult SwitchDevice(THidLink& link, TLoadSave& store, int room, int device, int command,
                            DeviceCommandProblem* problem, std::uint8_t* sentByte)
{
    const DeviceCommandProblem why = CheckDeviceCommand(store, room, device, command);
    if (problem)
        *problem = why;
    if (why != DeviceCommandProblem::None)
        return TransferResult::Refused;
    const DeviceRecord& d = store.Rooms[static_cast<std::size_t>(room)].Devices[static_cast<std::size_t>(device)];
    const std::uint8_t byte = TCommunicatie::ReceiverCommandByte(d.IsCodeWheel != 0, command);
    if (sentByte)
        *sentByte = byte;
    TCommunicatie comm(link, store);
    return comm.SendDirectCommand(d.Code, byte);
}

TransferResult RunScene(THidLink& link, TLoadSave& store, int scene, std::optional<ControllerTable>* partlyWritten)
{
    if (scene < 0 || scene >= kSceneCount)
        return TransferResult::Refused;
    TCommunicatie comm(link, store);
    TransferResult result = comm.WriteSceneImage();
    // A table that could not be brought up to date keeps the scene from starting, and that result
    // is returned.
    if (result == TransferResult::Done)
        result = comm.ExecuteScene(scene);
    if (partlyWritten)
        *partlyWritten = comm.PartlyWritten;
    return result;
}
