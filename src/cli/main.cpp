// omnivel-cli: the scripting and support companion of the Omnivel program.
#include "cli/CliCommon.h"
#include "cli/DeviceCommands.h"
#include "core/Version.h"

#include <QCoreApplication>

namespace {

const char* const kUsage = R"(usage: omnivel-cli COMMAND [OPTIONS]

  locations [COUNTRY] [--json]            the built-in places (all, or one country's)
  sun-table (--country C --city P | --lat DEG --lon DEG --zone H) [--year Y] [--json]
                                          the 144-byte sun table for a place
  sun-times (place options) [--date YYYY-MM-DD] [--json]
                                          sunrise and sunset in the zone's standard time
  texts [--json]                          the language table
  config show [--dir DIR] [--json]        the configuration of a folder
  config check [--dir DIR]                check a configuration folder (exit 1 on problems)
  timer-image [--dir DIR] [--json]        the timer program as sent to the controller
  scene-image [--dir DIR] [--json]        the scene table as sent to the controller
  firmware check FILE [--json]            check an Intel HEX firmware image
  controller status|verify|send [--dir DIR] [--json] [--simulator [app|bootloader|old]]
  controller switch ROOM DEVICE on|off|dim LEVEL
  controller run-scene N

Options take their value as --name VALUE or --name=VALUE.
omnivel-cli --version prints the version.

Latitude and longitude are signed decimal degrees, north and east positive.
Rooms, devices and scenes are numbered from 1, as the screens show them.
)";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("Omnivel"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    QStringList arguments = SplitOptionValues(QCoreApplication::arguments().mid(1));
    if (arguments.size() == 1 && arguments.first() == QLatin1String("--version")) {
        printLine(VersionLine(QStringLiteral("omnivel-cli")));
        return 0;
    }
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")
        || arguments.first() == QLatin1String("-h") || arguments.first() == QLatin1String("help")) {
        std::fputs(kUsage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments.takeFirst();
    try {
        if (command == QLatin1String("locations") || command == QLatin1String("sun-table")
            || command == QLatin1String("sun-times") || command == QLatin1String("texts"))
            return RunSunCommand(command, arguments);
        if (command == QLatin1String("config"))
            return RunConfigCommand(arguments);
        if (IsDeviceCommand(command))
            return RunDeviceCommand(command, arguments);
        throw UsageError{QStringLiteral("unknown command '%1' (see omnivel-cli --help)").arg(command)};
    } catch (const UsageError& error) {
        std::fprintf(stderr, "omnivel-cli: %s\n", error.Message.toUtf8().constData());
        return 2;
    }
}
