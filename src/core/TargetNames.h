#pragma once

#include <QString>

class TLoadSave;

// Rooms and devices as a script names them: by their number from 1, or by their name.
namespace TargetNames {

struct Found {
    int Index = -1;  // 0-based; -1 when not found
    QString Problem; // why not, in the household's words
};

// A whole number is the room's number; anything else its name (case does not matter).
Found FindRoom(const TLoadSave& store, const QString& text);
// The same among the devices of one room.
Found FindDevice(const TLoadSave& store, int room, const QString& text);

} // namespace TargetNames
