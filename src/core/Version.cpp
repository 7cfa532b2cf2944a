#include "core/Version.h"

QString ProgramVersion()
{
    return QStringLiteral(OMNIVEL_VERSION);
}

QString VersionLine(const QString& programName)
{
    return programName + QLatin1Char(' ') + ProgramVersion();
}
