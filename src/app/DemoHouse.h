#pragma once

#include "core/LoadSave.h"

#include <QString>

#include <vector>

// Writes a small house with pictures, scenes and timer actions into `folder` through the
// program's own store, so a newcomer without a controller sees a living program. Answers
// the files that could not be written.
std::vector<FileProblem> WriteDemoHouse(const QString& folder);

// Writes the simulated controller's memory at statePath as a send of the house in `folder`
// would leave it, so the demo starts with a controller that holds its house (the status lamp
// green, nothing to send at the exit). False, with the reason, when it cannot be written.
bool WriteDemoController(const QString& folder, const QString& statePath, QString* error);

// The per-user folder that keeps the demo house between demo starts.
QString DemoFolder();
