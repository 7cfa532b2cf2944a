#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class ProgAktie;
class TLoadSave;
struct LocationRecord;

// The ranges of the stored values. The loader refuses what lies outside them (and reports
// it), so the program and `omnivel-cli config check` judge a file by the same rules.
namespace ConfigRules {

bool IsFlag(int value);                            // 0 or 1
bool IsDeviceCode(std::int32_t code);              // -1 (none) or 0..255
bool IsDimLevel(std::int32_t level);               // 1..16
bool IsPictureIndex(std::int32_t index, int count); // -1 (none) or a picture of the list
bool IsSceneCommand(std::int32_t command);         // 0 off, 1..16 dim, 17 on

// A dim level sent to a receiver that cannot dim does nothing the user meant. When a
// command moves to another target, a dim level on one that cannot dim becomes `none`
// (a scene item's off, a timer action's "not chosen"), so the user chooses again.
bool CommandFitsTarget(std::int32_t command, bool targetCanDim);
std::int32_t CommandForTarget(std::int32_t command, bool targetCanDim, std::int32_t none);
// Scene items and timer actions that dim an existing device that cannot dim, one line each.
QStringList CommandProblems(const TLoadSave& store);

// What a check of the house mentions although the files hold it as the screens wrote it:
// the command problems above, and more random actions than the timer list lets one add.
QStringList HouseNotes(const TLoadSave& store);

// What is wrong with the action's own fields (its target's existence aside); empty when
// nothing is.
QString TimerActionProblem(const ProgAktie& action);
// What is wrong with a stored place; empty when it is one the settings screen can show.
QStringList LocationProblems(const LocationRecord& location);

} // namespace ConfigRules

// Brings rooms, scenes and timer actions to the shape every screen relies on: values in
// their ranges, pictures that exist, rooms and devices compact (references renumbered),
// scene items and timer actions that name an existing device. Each change is reported.
void RepairStore(TLoadSave& store, const std::function<void(const QString&)>& report);
