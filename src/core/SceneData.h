#pragma once

#include "core/LoadSave.h"

#include <QString>

// The rules of a scene's item list, in one place for the screens, the controller's scene
// table and omnivel-cli.

inline constexpr int kCommandOff = 0;
inline constexpr int kCommandOn = 17;
inline constexpr int kMinDimLevel = 1;
inline constexpr int kMaxDimLevel = 16;

// The empty item that ends a scene's list.
inline constexpr SceneItem kEmptySceneItem{-1, -1, 0};

bool IsEmptySceneItem(const SceneItem& item);
// No items: nothing to run and nothing a timer could start.
bool IsSceneEmpty(const SceneRecord& scene);

// The device an item switches; null when the item is empty or names a room or device that
// does not exist (a file from elsewhere). Such an item is never sent to the controller.
const DeviceRecord* SceneItemDevice(const TLoadSave& store, const SceneItem& item);
// The device (room, device) names, when it exists; null otherwise.
const DeviceRecord* ExistingDevice(const TLoadSave& store, int room, int device);

// Sets item `index` of the scene. Refused (false, with the reason) when the list would not
// stay compact (index past the item count), the target is no existing device, or the
// command is outside 0..17.
bool SetSceneItem(const TLoadSave& store, SceneRecord& scene, int index, const SceneItem& item,
                  QString* error = nullptr);

// Removes item `index` and moves the later ones up; the last slot becomes empty (its
// command is left as it was). An index outside the list changes nothing.
void DeleteSceneItem(SceneRecord& scene, int index);

// The description as stored: at most 30 characters.
QString StoredSceneName(const QString& text);

// A scene's name for the screens: "<scene word> <number>: <name>".
QString SceneCaption(const QString& sceneWord, int sceneIndex, const QString& name);

