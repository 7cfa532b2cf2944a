#include "cli/DeviceCommands.h"

#include <cstdio>

bool IsDeviceCommand(const QString& command)
{
    return command == QLatin1String("timer-image") || command == QLatin1String("scene-image")
        || command == QLatin1String("firmware") || command == QLatin1String("controller");
}

int RunDeviceCommand(const QString& command, const QStringList&)
{
    std::fprintf(stderr, "omnivel-cli: '%s' is not available in this build\n", qPrintable(command));
    return 2;
}
