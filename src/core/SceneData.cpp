/*
 * Keeps a scene's items compact, so that counting them also tells where the list ends.
 * SetSceneItem checks position, target and command before it writes anything, and DeleteSceneItem
 * closes the gap it makes. ExistingDevice decides what counts as a device, both for accepting an
 * item and for finding the record behind a stored one.
 */
#include "core/SceneData.h"

bool IsEmptySceneItem(const SceneItem& item)
{
    return item.DeviceIndex == -1 || item.RoomIndex == -1;
}

bool IsSceneEmpty(const SceneRecord& scene)
{
    return scene.ItemCount() == 0;
}

const DeviceRecord* ExistingDevice(const TLoadSave& store, int room, int device)
{
    if (!IsDeviceTarget(room, device))
        return nullptr;
    // Both indices are already within 0..15 here, so the slot can be referenced before its use is
    // checked.
    const RoomRecord& r = store.Rooms[static_cast<std::size_t>(room)];
    // Only the leading used slots count: anything behind a gap is left over, not a device.
    if (room >= store.RoomCount() || device >= r.DeviceCount())
        return nullptr;
    return &r.Devices[static_cast<std::size_t>(device)];
}

const DeviceRecord* SceneItemDevice(const TLoadSave& store, const SceneItem& item)
{
    if (IsEmptySceneItem(item))
        return nullptr;
    return ExistingDevice(store, item.RoomIndex, item.DeviceIndex);
}

bool SetSceneItem(const TLoadSave& store, SceneRecord& scene, int index, const SceneItem& item, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const int count = scene.ItemCount();
    // An index equal to the count appends: with 3 items, 3 is accepted and 4 refused.
    if (index < 0 || index >= kSceneItemCount || index > count)
        return fail(QStringLiteral("item %1 would leave a gap: the scene has %2 items").arg(index + 1).arg(count));
    if (!ExistingDevice(store, item.RoomIndex, item.DeviceIndex))
        return fail(QStringLiteral("room %1 device %2 does not exist").arg(item.RoomIndex + 1).arg(item.DeviceIndex + 1));
    if (item.Command < kCommandOff || item.Command > kCommandOn)
        return fail(QStringLiteral("command %1 is outside 0..17").arg(item.Command));
    scene.Items[static_cast<std::size_t>(index)] = item;
    return true;
}

void DeleteSceneItem(SceneRecord& scene, int index)
{
    if (index < 0 || index >= kSceneItemCount)
        return;
    for (int i = index; i < kSceneItemCount - 1; ++i)
        scene.Items[static_cast<std::size_t>(i)] = scene.Items[static_cast<std::size_t>(i + 1)];
    // The loop leaves the last slot as it was, so in a full scene its item would now stand twice.
    SceneItem& last = scene.Items[kSceneItemCount - 1];
    last.RoomIndex = -1;
    last.DeviceIndex = -1;
}

QString StoredSceneName(const QString& text)
{
    return text.left(kMaxNameLength);
}

QString SceneCaption(const QString& sceneWord, int sceneIndex, const QString& name)
{
    return QStringLiteral("%1 %2: %3").arg(sceneWord).arg(sceneIndex + 1).arg(name);
}

