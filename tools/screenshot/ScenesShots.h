#pragma once

#include <functional>

class TMainForm;

// Saves the window under a file name; false when it could not be written.
using ShotSaver = std::function<bool(const char* name)>;

bool ScenesShots(TMainForm& window, const ShotSaver& save, const std::function<void(int ms)>& settle);
