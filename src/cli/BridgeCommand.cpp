// omnivel-cli bridge: the house on an MQTT broker for a home-automation hub.
#include "cli/BridgeCommand.h"

#include "bridge/Bridge.h"
#include "cli/CliCommon.h"
#include "core/TermSignal.h"
#include "device/HidBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>

namespace {

// The options a bridge.conf may hold, as the command line spells them without "--".
const QStringList kValueOptions = {QStringLiteral("broker"),           QStringLiteral("dir"),
                                   QStringLiteral("topic-prefix"),     QStringLiteral("discovery-prefix"),
                                   QStringLiteral("username"),         QStringLiteral("password-file"),
                                   QStringLiteral("cafile")};
// Kept apart from kValueOptions because it is a switch: it may stand on a line without "=", and
// its value can only be true or false.
const QString kVerbose = QStringLiteral("verbose");
// Upper bound in bytes for one read of the options file or the password file.
constexpr qint64 kMaxSmallFile = 64 * 1024;

// Only the caller's own home is replaced: "~/house" becomes the home path plus "/house", while
// "~other/house" comes back as it was.
QString expandHome(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// "NAME = VALUE" and "NAME" lines; "#" starts a comment line.
QMap<QString, QString> readConfigFile(const QString& path)
{
    // Errors leave as a UsageError with the file and line number, so the map is returned only when
    // each line read was accepted.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("cannot read the options file %1").arg(path)};
    QMap<QString, QString> options;
    int number = 0;
    for (const QByteArray& raw : file.read(kMaxSmallFile).split('\n')) {
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++number;
        // Trimming also removes the "\r" of a file with Windows line ends, and allows indented
        // lines and comments.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first "=" splits the line, so a value may contain more of them: "cafile =
        // /etc/a=b.pem" gives "cafile" and "/etc/a=b.pem".
        const qsizetype at = line.indexOf(u'=');
        const QString name = (at < 0 ? line : line.left(at)).trimmed();
        const QString value = at < 0 ? QString() : line.mid(at + 1).trimmed();
        // A line that may hold a password (mistyped or not) is named by its key alone.
        if (name.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            throw UsageError{QStringLiteral("%1:%2: a password is not kept in the options file; "
                                            "name a file that holds it with password-file")
                                 .arg(path)
                                 .arg(number)};
        // Handled before the check for a missing "=", since this is the one name that may stand
        // alone. "verbose =" has an empty value and is refused.
        if (name == kVerbose) {
            if (at >= 0 && value != QLatin1String("true") && value != QLatin1String("false"))
                throw UsageError{QStringLiteral("%1:%2: verbose is true or false").arg(path).arg(number)};
            // Stored as text; RunBridgeCommand compares it with "true".
            options.insert(name, at < 0 ? QStringLiteral("true") : value);
            continue;
        }
        // A bare word may be a password put on a line of its own: it is not repeated.
        if (at < 0)
            throw UsageError{QStringLiteral("%1:%2: the line is not NAME = VALUE").arg(path).arg(number)};
        // The value is never shown: a mistyped key may be a password's.
        if (!kValueOptions.contains(name))
            throw UsageError{QStringLiteral("%1:%2: '%3' is not an option of the bridge (NAME = VALUE)")
                                 .arg(path)
                                 .arg(number)
                                 .arg(name.left(40))};
        // Without this, "broker =" would look the same to the caller as a file that never mentions
        // broker.
        if (value.isEmpty())
            throw UsageError{QStringLiteral("%1:%2: %3 needs a value (NAME = VALUE)").arg(path).arg(number).arg(name)};
        // A name given twice keeps its last value, because insert replaces the earlier one.
        options.insert(name, value);
    }
    return options;
}

// Writes only Host and Port of mqtt; tls does nothing here but choose the default port.
void parseBroker(const QString& text, bool tls, MqttSettings& mqtt)
{
    QString host = text;
    QString port;
    if (host.startsWith(u'[')) { // [IPv6]:PORT
        // "[::1]:1884" has its "]" at 4, so the port is what follows index 5, "1884", and the host
        // is the 3 characters from index 1, "::1". The port is cut first because the next line
        // overwrites host.
        const qsizetype end = host.indexOf(u']');
        if (end < 0)
            throw UsageError{QStringLiteral("--broker: '%1' is not HOST[:PORT]").arg(text)};
        port = host.mid(end + 1).startsWith(u':') ? host.mid(end + 2) : QString();
        host = host.mid(1, end - 1);
    } else if (host.count(u':') == 1) {
        // Reached with exactly one colon, as in "broker.lan:1884". Text with more colons and no
        // brackets is taken whole as an IPv6 address, with the default port.
        port = host.section(u':', 1);
        host = host.section(u':', 0, 0);
    }
    // Catches ":1883" and "[]", where the split leaves nothing before the port.
    if (host.isEmpty())
        throw UsageError{QStringLiteral("--broker: '%1' names no host").arg(text)};
    mqtt.Host = host;
    mqtt.Port = tls ? 8883 : 1883;
    // An empty port, as in "broker.lan:", keeps the default set above.
    if (!port.isEmpty()) {
        bool ok = false;
        mqtt.Port = port.toInt(&ok);
        // ok is false for text that is no number; the range test is still needed for numbers such
        // as 0 or 70000, which convert without trouble.
        if (!ok || mqtt.Port < 1 || mqtt.Port > 65535)
            throw UsageError{QStringLiteral("--broker: the port must be a number from 1 to 65535, not '%1'").arg(port)};
    }
}

// "+" and "#" are MQTT's subscription wildcards and may not occur in a topic that is published to.
// A slash at either end would make an empty topic level once more is joined on. A good prefix is
// returned unchanged, so the call can stand inside an assignment.
QString checkedPrefix(const QString& name, const QString& prefix)
{
    if (prefix.isEmpty() || prefix.contains(u'+') || prefix.contains(u'#') || prefix.startsWith(u'/')
        || prefix.endsWith(u'/'))
        throw UsageError{QStringLiteral("%1: '%2' cannot be a topic prefix (no +, #, or / at either end)").arg(name, prefix)};
    return prefix;
}

// The password: the file's first line. It is never printed, not even in an error.
QByteArray readPassword(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("cannot read the password file %1").arg(path)};
    // Only a warning: the password is still read and used.
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        std::fprintf(stderr, "omnivel-cli: warning: %s can be read by other users (chmod 600 it)\n", qPrintable(path));
    QByteArray password = file.read(kMaxSmallFile);
    // Just the line end is cut, with no trimming as in the options file, because spaces may belong
    // to the password.
    const qsizetype end = password.indexOf('\n');
    if (end >= 0)
        password.truncate(end);
    // A file with Windows line ends holds "abc\r\n"; the cut above leaves "abc\r", and this
    // removes the "\r".
    if (password.endsWith('\r'))
        password.chop(1);
    return password;
}

// Printed as it stands by --help. The ports and exit statuses named here are set in parseBroker
// and RunBridgeCommand, so they have to change together.
const char* const kBridgeUsage = R"USAGE(usage: omnivel-cli bridge --broker HOST[:PORT] [--dir DIR] [--topic-prefix P]
         [--discovery-prefix P] [--username U --password-file FILE] [--cafile FILE]
         [--verbose] [--config FILE]

The house's devices and scenes on an MQTT broker for a home-automation hub: discovery
messages, commands, states and next switching times. Runs until stopped (SIGTERM, SIGINT).

  --broker HOST[:PORT]    the broker (port 1883, or 8883 with --cafile)
  --dir DIR               the configuration folder (default: the program's own)
  --topic-prefix P        the bridge's topics (default omnivel)
  --discovery-prefix P    the hub's discovery topics (default homeassistant)
  --username U            the broker's user name
  --password-file FILE    the file whose first line is the password (never on the command line)
  --cafile FILE           TLS with this certificate authority (not in the Windows build)
  --verbose               the bridge's log on stderr
  --config FILE           NAME = VALUE lines with the options above; the command line wins

Exit status: 0 stopped, 1 cannot start (another bridge serves the house or its controller,
no folder, TLS not usable), 2 usage error.
)USAGE";

} // namespace

// Options are read and checked before the Bridge is made, and a UsageError passes through to the
// caller. A QCoreApplication must exist already, since the bridge lives on its event loop until
// exec() returns.
int RunBridgeCommand(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(kBridgeUsage, stdout);
        return 0;
    }
    CliArguments args(arguments);
    QMap<QString, QString> file;
    if (const std::optional<QString> config = args.takeOption(QStringLiteral("--config")))
        file = readConfigFile(expandHome(*config));
    // The command line wins over the options file.
    auto option = [&](const QString& name) -> QString {
        // A "~" is expanded below only for paths from the options file, which no shell has
        // processed.
        if (std::optional<QString> value = args.takeOption(QStringLiteral("--") + name))
            return *value;
        return name == QLatin1String("dir") || name.endsWith(QLatin1String("file")) ? expandHome(file.value(name))
                                                                                     : file.value(name);
    };
    // Either source can switch the log on, so "verbose = true" in the file cannot be undone from
    // the command line.
    const bool verbose = args.takeFlag(QStringLiteral("--verbose")) || file.value(kVerbose) == QLatin1String("true");
    if (args.rest().contains(QStringLiteral("--password")))
        throw UsageError{QStringLiteral("a password is never taken on the command line: use --password-file FILE")};

    BridgeSettings settings;
    const QString broker = option(QStringLiteral("broker"));
    const QString cafile = option(QStringLiteral("cafile"));
    const QString username = option(QStringLiteral("username"));
    const QString passwordFile = option(QStringLiteral("password-file"));
    const QString topicPrefix = option(QStringLiteral("topic-prefix"));
    const QString discoveryPrefix = option(QStringLiteral("discovery-prefix"));
    QString folder = option(QStringLiteral("dir"));
    if (!folder.isEmpty()) {
        // The folder may come from the options file, so it is wrapped as a --dir argument again
        // and both sources go through TakeConfigFolder.
        CliArguments dirArgs({QStringLiteral("--dir"), folder});
        folder = TakeConfigFolder(dirArgs);
    }
    args.expectNoMore();
    if (broker.isEmpty())
        throw UsageError{QStringLiteral("bridge needs --broker HOST[:PORT]")};
    // A cafile means TLS, which makes 8883 the default port.
    parseBroker(broker, !cafile.isEmpty(), settings.Mqtt);
    settings.Mqtt.CaFile = cafile;
    // The reverse is allowed: with a user name alone Password stays null, and MqttClient::start
    // then passes no password to the library.
    if (!passwordFile.isEmpty() && username.isEmpty())
        throw UsageError{QStringLiteral("--password-file needs --username")};
    settings.Mqtt.Username = username;
    if (!passwordFile.isEmpty())
        settings.Mqtt.Password = readPassword(passwordFile);
    // Without a prefix from either source, the default in BridgeSettings stays.
    if (!topicPrefix.isEmpty())
        settings.Topics.TopicPrefix = checkedPrefix(QStringLiteral("--topic-prefix"), topicPrefix);
    if (!discoveryPrefix.isEmpty())
        settings.Topics.DiscoveryPrefix = checkedPrefix(QStringLiteral("--discovery-prefix"), discoveryPrefix);
    settings.Folder = folder.isEmpty() ? ProgramConfigDirectory() : folder;
    if (verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("omnivel.*=true"));

    Bridge bridge(settings, CreateHidBackend());
    bridge.Report = [](const QString& message) { std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(message)); };
    // SIGTERM (systemctl stop), SIGINT, SIGHUP: offline is published before the end.
    const TerminationSignals termination([&bridge](int) {
        // The handler holds bridge by reference; termination is declared after bridge and so is
        // destroyed before it.
        bridge.stop();
        QCoreApplication::quit();
    });
    // A controller plugged in later that another bridge serves: this one ends.
    QObject::connect(&bridge, &Bridge::refused, &bridge, [&bridge] {
        // The queued connection delivers this from the event loop, after the emitting code has
        // returned. A refusal during start() therefore waits for exec(), before which exit() would
        // have no effect.
        bridge.stop();
        QCoreApplication::exit(1);
    }, Qt::QueuedConnection);
    QString error;
    if (!bridge.start(&error)) {
        std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(error));
        return 1;
    }
    // Gives 0 after the quit() of a signal and 1 after a refusal's exit(1).
    return QCoreApplication::exec();
}
