#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// The program's environment for a test of the whole window: its configuration in `folder`
// and a simulated controller that keeps no state between runs.
inline void UseSimulatedProgram(const QTemporaryDir& folder)
{
    qputenv("OMNIVEL_CONFIG_DIR", folder.path().toLocal8Bit());
    qputenv("OMNIVEL_SIMULATOR", "1");
    qunsetenv("OMNIVEL_SIMULATOR_STATE");
}
