#pragma once

#include <QString>

class TMainForm;

// The status mark in each state and a transfer in progress, as PNG files in `folder`.
bool NativeShots(TMainForm& window, const QString& folder);
