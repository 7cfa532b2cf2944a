#pragma once

#include <QStringList>

// omnivel-cli bridge: runs until a signal ends it; returns the process exit code.
int RunBridgeCommand(const QStringList& arguments);
