#pragma once

#include "core/LoadSave.h"

#include <QString>

#include <vector>

// Writes a small house with pictures, scenes and timer actions into `folder` through the
// program's own store, so a newcomer without a controller sees a living program. Answers
// the files that could not be written.
std::vector<FileProblem> WriteDemoHouse(const QString& folder);

// The per-user folder that keeps the demo house between demo starts.
QString DemoFolder();
