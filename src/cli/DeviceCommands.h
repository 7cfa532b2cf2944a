#pragma once

#include <QStringList>

// The device commands of omnivel-cli: timer-image, scene-image, firmware, controller.
// Returns the process exit code.
int RunDeviceCommand(const QString& command, const QStringList& arguments);
bool IsDeviceCommand(const QString& command);
