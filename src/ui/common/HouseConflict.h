#pragma once

#include "core/LoadSave.h"

#include <QDateTime>

#include <functional>
#include <vector>

// Another program (a script's load, the command line) committed a house to the folder while
// this window held its own. The house is never saved over it unasked: the user takes the
// other house (it is loaded in place of this one) or keeps this one (then the other is
// kept as a named configuration first, under a free automatic name).
enum class ConflictChoice { TookOther, KeptOwn, Failed };

// How the window takes part: its own save (the automatic save keeps track of what it
// wrote) and what it does once another house was loaded (its screens fetch the store again).
struct HouseConflictHooks {
    std::function<std::vector<FileProblem>(TLoadSave::SaveMode)> Save;
    std::function<void()> Reloaded;
    // Commits what changed since the last commit, if anything did.
    std::function<void()> CommitChanges;
};
HouseConflictHooks& GetHouseConflictHooks();

ConflictChoice ResolveHouseConflict(const QDateTime& now = QDateTime::currentDateTime());

// Saves the house; when another program's house is found in the folder, asks. What could
// not be saved (empty when saved, or when the other house was taken).
std::vector<FileProblem> SaveHouseAsking();
// Before a load or an export: the window's latest changes go to the folder (asking as above).
void CommitChangesNow();
