#pragma once

#include "core/NamedConfigs.h"

#include <QString>
#include <QStringList>

#include <optional>

// A house brought along: the six files that an earlier installation kept in a folder of its
// own (beside its executable), or any folder the user names. It is taken whole into the
// configuration folder, never used in place, and only once it reads as a sound house.

// Checks the house in `folder` as the program would load it: every file there must be
// readable and the set must pass the load rules. Nothing is written, in `folder` or
// anywhere else. NotFound when it holds none of the six files; NoFolder when it cannot be
// opened or is the configuration folder itself.
NamedConfigResult CheckHouseFolder(const QString& configDirectory, const QString& folder);

// Checks `folder` again and makes its house the current one in one commit: the files it
// holds replace the current ones, and a file it lacks is removed, so the house is the one
// the earlier installation showed. Damaged or not found: nothing changes. The caller keeps
// the current house first (NamedConfigurations::SaveAs), as before a load.
NamedConfigResult TakeHouse(const QString& configDirectory, const QString& folder);

// Whether the configuration folder holds none of the six files: a first start.
bool HouseIsEmpty(const QString& configDirectory);

// Where an earlier installation may have left its house, best first, for the program in
// programFolder: beside that executable, then the usual program folders (and the copies
// Windows keeps of what a program without administrator rights wrote there). Only folders
// that exist and are not the configuration folder itself; none where nothing earlier can be.
QStringList EarlierHouseFolders(const QString& configDirectory, const QString& programFolder);
// The first of them that holds any of the six files; empty when none does.
QString FindEarlierHouse(const QString& configDirectory, const QString& programFolder);

// The language value an earlier installation kept under HKEY_LOCAL_MACHINE (its 64-bit and
// 32-bit views, and the copy Windows keeps of what a program without administrator rights
// wrote there), when it names a column of the table; none elsewhere.
std::optional<int> EarlierLanguageSetting();

// The earlier house is offered once: after the user's answer it is not asked again.
bool EarlierHouseOffered();
void SetEarlierHouseOffered();
