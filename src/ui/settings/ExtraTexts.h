#pragma once

#include "core/LoadSave.h"

#include <QString>

#include <vector>

// Language rows of the settings screen's own messages.
inline constexpr int kRowNameRefused = 151;
inline constexpr int kRowNameSeparator = 152;
inline constexpr int kRowNameDots = 153;
inline constexpr int kRowNameEmpty = 154;
inline constexpr int kRowCopyFailed = 155;
inline constexpr int kRowDamagedNotLoaded = 156;
inline constexpr int kRowSendIncomplete = 157;
inline constexpr int kRowRestartFailed = 158;
inline constexpr int kRowStartAgain = 159;
inline constexpr int kRowNoSettingsFound = 160;
inline constexpr int kRowCannotRemove = 161;
// Importing a configuration whose name exists: line 1, then the name in quotes.
inline constexpr int kRowReplaceExisting = 194;

// "config-name/file" of each problem (the first few), for a message line.
QString FileNames(const std::vector<FileProblem>& problems);
