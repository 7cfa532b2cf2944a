// omnivel-cli: the scripting and support companion of the Omnivel program.
#include "cli/BridgeCommand.h"
#include "cli/CliCommon.h"
#include "cli/DeviceCommands.h"
#include "core/Version.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The whole help text, kept as a raw string so that quotes and line breaks stand as they are
// printed. The commands named here have to match those main hands out, and the exit codes it
// promises come from the individual commands.
const char* const kUsage = R"USAGE(usage: omnivel-cli COMMAND [OPTIONS]

  locations [COUNTRY] [--json]            the built-in places (all, or one country's)
  sun-table (--country C --city P | --lat DEG --lon DEG --zone H) [--year Y] [--json]
                                          the 144-byte sun table for a place
  sun-times (place options) [--date YYYY-MM-DD] [--json]
                                          sunrise and sunset in the zone's standard time
  texts [--json]                          the language table
  config show [--dir DIR] [--json]        the configuration of a folder
  config check [--dir DIR]                check a configuration folder (exit 1 on problems)
  config list [--dir DIR] [--json]        the named configurations
  config save-as NAME [--dir DIR]         keep the current configuration under a name
  config load NAME [--no-backup] [--dir DIR]
                                          load a named configuration, first keeping the
                                          current one as "Omnivel yyyy-mm-dd hhmm" (a
                                          number added when that name is taken)
  config delete NAME [--dir DIR]          remove a named configuration
  config export DIR [--dir DIR]           copy every named configuration to DIR/Omnivel back up
  config import DIR [--replace] [--dir DIR]
                                          copy the configurations of a backup folder DIR
                                          (the "Omnivel back up" folder itself); a name
                                          that exists is kept unless --replace
  config take-house DIR [--no-backup] [--dir DIR]
                                          take the house (the six files) of another folder,
                                          e.g. an earlier installation's: checked whole
                                          first, nothing changed when it is damaged; the
                                          current one is kept as with config load
  timer-image [--dir DIR] [--json]        the timer program as sent to the controller
  scene-image [--dir DIR] [--json]        the scene table as sent to the controller
  schedule [--dir DIR] [--from YYYY-MM-DD] [--days N] [--target NAME] [--json]
                                          when the timer program switches what (7 days from
                                          now, or whole days from --from; #N is the action's position in the
                                          TimerActions of config show --json, from 0)
  schedule --chart FILE.svg|FILE.png [--dir DIR] [--year YEAR]
                                          a chart of the year's sun times and firings
                                          (PNG only in the Windows build)
  firmware check FILE [--json]            check an Intel HEX firmware image
  controller status|verify|send [--dir DIR] [--json] [--simulator [app|bootloader|old]]
  controller switch ROOM DEVICE on|off|dim LEVEL
                                          ROOM and DEVICE by number (from 1) or name
  controller run-scene N
                                          send and run-scene refuse a folder with load
                                          problems (exit 1) unless --force is given;
                                          exit 3: no controller, or it stopped answering
                                          (a table it holds part of is named)
  bridge --broker HOST[:PORT] [--dir DIR] [--topic-prefix P] [--discovery-prefix P]
         [--username U --password-file FILE] [--cafile FILE] [--verbose] [--config FILE]
                                          the house's devices and scenes on an MQTT broker
                                          for a home-automation hub (discovery, commands,
                                          next switching times); runs until stopped
                                          (port 1883, or 8883 with --cafile; prefixes
                                          omnivel and homeassistant; --config reads
                                          NAME = VALUE lines, the command line wins)

Options take their value as --name VALUE or --name=VALUE.
omnivel-cli --version prints the version.

Latitude and longitude are signed decimal degrees, north and east positive.
Rooms, devices and scenes are numbered from 1, as the screens show them.
)USAGE";

// The schedule chart draws text, which needs Qt's GUI side; it never opens a window.
bool drawsChart(int argc, char** argv)
{
    // Works on the raw argv because the answer is needed before any application object exists, and
    // Qt's own argument list is available only after that.
    if (argc < 2 || std::strcmp(argv[1], "schedule") != 0)
        return false;
    // Starts behind the command name; where --chart stands among the other options does not
    // matter.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--chart") == 0)
            return true;
    }
    return false;
}

} // namespace

// Sets up the application object, answers --version and help itself, and hands every other command
// to its function, whose result becomes the exit code. Usage errors from any of them come back
// here as exceptions.
int main(int argc, char** argv)
{
#if defined(_WIN32)
    // What scripts read (--json, lists) is the same bytes as on Linux: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    // The messages get the same treatment as the results, so a script that captures both streams
    // sees one kind of line ending.
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // The kind of application must be settled first: it cannot be exchanged once it has been
    // constructed.
    const bool drawing = drawsChart(argc, argv);
    // The platform plugin is loaded while QGuiApplication is constructed, so the variable has to
    // be set before that. "offscreen" lets the chart be drawn on a machine without a display, such
    // as a server or a scheduled job.
    if (drawing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The other commands get the plain core application and so need no display or platform plugin.
    // The pointer lives until main returns, because the commands use Qt facilities that expect an
    // application object.
    const std::unique_ptr<QCoreApplication> app =
        drawing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Qt derives the default places for settings and application data from these two names. They
    // are set before a command runs, and changing them would make code that asks Qt for such a
    // place look elsewhere.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("Omnivel"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    // mid(1) drops the program name. Splitting --name=VALUE into two entries here lets every
    // command look for the bare option name, as the rest().contains tests do.
    QStringList arguments = SplitOptionValues(QCoreApplication::arguments().mid(1));
    // Answered only when it stands alone; with anything after it, --version is taken as a command
    // name and ends as unknown.
    if (arguments.size() == 1 && arguments.first() == QLatin1String("--version")) {
        printLine(VersionLine(QStringLiteral("omnivel-cli")));
        return 0;
    }
    // isEmpty has to be tested first, since first() must not be called on an empty list.
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")
        || arguments.first() == QLatin1String("-h") || arguments.first() == QLatin1String("help")) {
        // Asked-for help is a result: stdout and exit code 0. A call without arguments is a
        // mistake: the same text goes to stderr with exit code 2, so a script reading stdout gets
        // nothing.
        std::fputs(kUsage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    // Takes the command out of the list, so the functions below receive only its options and
    // operands.
    const QString command = arguments.takeFirst();
    // Commands report wrong arguments by throwing UsageError from however deep, so none of them
    // has to pass such an error back by hand. Other exception types are not caught here.
    try {
        if (command == QLatin1String("locations") || command == QLatin1String("sun-table")
            || command == QLatin1String("sun-times") || command == QLatin1String("texts"))
            return RunSunCommand(command, arguments);
        if (command == QLatin1String("config"))
            return RunConfigCommand(arguments);
        if (command == QLatin1String("schedule"))
            return RunScheduleCommand(arguments);
        if (command == QLatin1String("bridge"))
            return RunBridgeCommand(arguments);
        // The device commands are recognised by their own function, so their names are not
        // repeated here.
        if (IsDeviceCommand(command))
            return RunDeviceCommand(command, arguments);
        // Thrown inside the try block on purpose: the handler below prints it and returns 2 like
        // any other usage error.
        throw UsageError{QStringLiteral("unknown command '%1' (see omnivel-cli --help)").arg(command)};
    } catch (const UsageError& error) {
        // The text goes in as an argument and not as the format, so a percent sign typed by the
        // user is printed unchanged. The temporary from toUtf8 lives until the call has finished.
        std::fprintf(stderr, "omnivel-cli: %s\n", error.Message.toUtf8().constData());
        return 2;
    }
}
