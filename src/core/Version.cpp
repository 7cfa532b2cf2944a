/*
 * Gives the short version, the build's full version and the --version line.
 */
#include "core/Version.h"

const char* const ProgramVersionText = "2";

QString ProgramVersion()
{
    return QStringLiteral(OMNIVEL_VERSION);
}

QString VersionLine(const QString& programName)
{
    return programName + QLatin1Char(' ') + ProgramVersion();
}
