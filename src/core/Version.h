#pragma once

#include <QString>

// The short version the settings screen shows after "Version ".
extern const char* const ProgramVersionText;

// The program's full version as the build sets it ("2.0.0"); the settings screen shows the
// short ProgramVersionText and this one in its hint.
QString ProgramVersion();

// "omnivel 2.0.0": what --version prints.
QString VersionLine(const QString& programName);
