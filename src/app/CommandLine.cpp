/*
 * Turns the command line into options or an exit status, checks whether there is a display for the
 * window, and prepares the demo's folder and environment. The parsing and the display check share
 * one filter for Qt's single-dash arguments: the parser must not see them, while the check needs
 * the value of -platform. The demo's settings travel as environment variables, so PrepareDemo has
 * to run before the code that reads them.
 */
#include "app/CommandLine.h"

#include "app/DemoHouse.h"
#include "core/Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef OMNIVEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

const char* const kHelp = R"(Usage: omnivel [OPTIONS]
The PC program of the Omnivel home-automation controller.

  --demo      a simulated controller and a demo house, kept in the user's cache folder
  --verbose   write what the program does with the controller to the terminal
              (the same as QT_LOGGING_RULES="omnivel.*=true")
  --version   print the version and end
  --help      print this help and end

OMNIVEL_CONFIG_DIR names another configuration folder; OMNIVEL_SIMULATOR=1 (app,
bootloader, old) runs with a simulated controller.
)";

// Qt's own window-system arguments, which QApplication takes off the command line later;
// true for the ones that take a value.
const QList<std::pair<QString, bool>>& qtArguments()
{
    // Names stand without their dash, because ownArguments cuts one dash off a word before it
    // compares.
    static const QList<std::pair<QString, bool>> arguments = {
        {QStringLiteral("platform"), true},   {QStringLiteral("platformpluginpath"), true},
        {QStringLiteral("platformtheme"), true}, {QStringLiteral("plugin"), true},
        {QStringLiteral("display"), true},    {QStringLiteral("geometry"), true},
        {QStringLiteral("qwindowgeometry"), true}, {QStringLiteral("qwindowtitle"), true},
        {QStringLiteral("qwindowicon"), true}, {QStringLiteral("style"), true},
        {QStringLiteral("stylesheet"), true}, {QStringLiteral("session"), true},
        {QStringLiteral("reverse"), false},   {QStringLiteral("widgetcount"), false},
        {QStringLiteral("nograb"), false},    {QStringLiteral("dograb"), false},
        {QStringLiteral("sync"), false},
    };
    return arguments;
}

// The arguments without Qt's own; `platform` gets the value of -platform when there is one.
QStringList ownArguments(const QStringList& arguments, QString* platform = nullptr)
{
    QStringList own;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        bool taken = false;
        // Words with two dashes skip the table and stay for the parser, as does a single-dash word
        // the table lacks, such as -demo.
        if (word.startsWith(QLatin1Char('-')) && !word.startsWith(QLatin1String("--"))) {
            for (const auto& [name, hasValue] : qtArguments()) {
                if (word.mid(1) != name)
                    continue;
                taken = true;
                // The value goes together with its name, or the parser would take it for a
                // positional argument and refuse the start. For "-platform offscreen --demo",
                // platform becomes "offscreen" and only "--demo" is kept. A name that comes last
                // has no value, and platform stays as it was.
                if (hasValue && i + 1 < arguments.size()) {
                    if (platform && name == QLatin1String("platform"))
                        *platform = arguments[i + 1];
                    ++i;
                }
                break;
            }
        }
        if (!taken)
            own << word;
    }
    return own;
}

void printOut(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

} // namespace

// An empty result means the start goes on; 0 or 2 is the status to end with, and options is then
// left untouched.
std::optional<int> ParseCommandLine(const QStringList& arguments, ProgramOptions& options)
{
    QCommandLineParser parser;
    // By default Qt reads -demo as the four short options d, e, m and o; this makes it the same as
    // --demo.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({demo, verbose, version, help});

    // QCommandLineParser skips the first entry as the program's name, so one is put in front.
    // parse() only reports an error, where process() would end the program itself.
    if (!parser.parse(QStringList{QStringLiteral("omnivel")} + ownArguments(arguments))) {
        std::fprintf(stderr, "omnivel: %s (see omnivel --help)\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "omnivel: unexpected argument '%s' (see omnivel --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    // Reached only by a faultless command line: --help with a stray word gives 2 and no help text.
    if (parser.isSet(help)) {
        printOut(QString::fromUtf8(kHelp));
        return 0;
    }
    if (parser.isSet(version)) {
        printOut(VersionLine(QStringLiteral("omnivel")) + QLatin1Char('\n'));
        return 0;
    }
    options.Demo = parser.isSet(demo);
    options.Verbose = parser.isSet(verbose);
    return std::nullopt;
}

// Returns an empty string when nothing speaks against opening a window, otherwise the reason for
// the user.
QString MissingDisplay(const QStringList& arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Called only for the platform: a -platform argument replaces the value from the environment,
    // and the last one given counts.
    ownArguments(arguments, &platform);
    // Keeps the first choice without its options: "wayland;xcb" becomes "wayland".
    platform = platform.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0);
    // Platforms that need no window system (tests, screenshots, frame buffers).
    if (!platform.isEmpty() && platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return QString();
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty() && platform != QLatin1String("xcb")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // A relative name lies in the runtime folder: wayland-0 with /run/user/1000 gives
        // /run/user/1000/wayland-0. If nothing exists there, the X display is tried next.
        const QString socket = QDir::isAbsolutePath(wayland) ? wayland : QDir(runtime).filePath(wayland);
        if (QFileInfo::exists(socket))
            return QString();
    }
    const QString x11 = qEnvironmentVariable("DISPLAY");
    if (x11.isEmpty())
        return QStringLiteral("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)");
#ifdef OMNIVEL_HAVE_XCB
    // xcb_connect gives back an object even when it fails, so the error check decides, and the
    // object must be released in both cases.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    if (!reached)
        return QStringLiteral("cannot open the display %1").arg(x11);
#endif
    return QString();
#else
    Q_UNUSED(arguments);
    return QString();
#endif
}

// error must point to a string; it is written only when the result is false.
bool PrepareDemo(QString* error)
{
    const QString folder = DemoFolder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the demo folder %1").arg(folder);
        return false;
    }
    // Written once; afterwards the demo house keeps what the user did with it.
    const QString state = QDir(folder).filePath(QStringLiteral("controller.state"));
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("omnivel.dat")))) {
        const std::vector<FileProblem> failed = WriteDemoHouse(folder);
        if (!failed.empty()) {
            *error = QStringLiteral("cannot write the demo house: %1: %2").arg(failed.front().File, failed.front().Problem);
            return false;
        }
        // The demo's controller holds the demo house from the start, as one that was sent.
        QString why;
        // A controller state already there is kept, even when the house is written anew.
        if (!QFileInfo::exists(state) && !WriteDemoController(folder, state, &why)) {
            *error = QStringLiteral("cannot write the demo controller %1: %2").arg(state, why);
            return false;
        }
    }
    qputenv("OMNIVEL_CONFIG_DIR", QDir(folder).absolutePath().toLocal8Bit());
    // A simulator chosen by the user stays, so OMNIVEL_SIMULATOR=bootloader also works with the
    // demo; the two folder settings are overwritten regardless.
    if (qEnvironmentVariableIsEmpty("OMNIVEL_SIMULATOR"))
        qputenv("OMNIVEL_SIMULATOR", "1");
    qputenv("OMNIVEL_SIMULATOR_STATE", state.toLocal8Bit());
    return true;
}
