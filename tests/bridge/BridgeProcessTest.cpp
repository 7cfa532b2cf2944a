// omnivel-cli bridge as a process: its options, its end by a signal, and the broker's last
// will when it ends without a word.
#include "BridgeHouseFixture.h"
#include "MqttTestSupport.h"
#include "Waiting.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Starts omnivel-cli's bridge command as a child process and judges it from outside: by its exit
// code, its output, the broker's messages and the simulated controller's trace file.
// bridgeEnvironment gives each child the simulator and a scratch folder for its trace and
// configuration. The signal tests need a broker and follow a bridge from its start to its end. The
// option, options file and help tests need none, because the process is expected to end by itself,
// with 2 for a usage error and 0 for help.
QProcessEnvironment bridgeEnvironment(const QTemporaryDir& scratch)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("OMNIVEL_SIMULATOR_TRACE"), scratch.filePath(QStringLiteral("trace")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("xdg")));
    // Taken out so that values set in the developer's own shell do not reach the child.
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR_STATE"));
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR_FAULTS"));
    return env;
}

#if defined(Q_OS_UNIX)
// CleanExit is false where the signal leaves the process no chance to end by itself; its exit
// status is then not checked.
struct EndCase {
    const char* Name;
    int Signal;
    bool CleanExit;
};
#endif

#if defined(Q_OS_UNIX) // POSIX signals
class BridgeProcess : public ::testing::TestWithParam<EndCase> {};

// The bridge is first brought to real work, with a command carried out, and only then signalled.
// The status must end as "offline" for a clean end and for a kill alike.
TEST_P(BridgeProcess, TheStatusIsOfflineOnceTheBridgeHasEnded)
{
    if (MosquittoBroker::Program().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString house = scratch.filePath(QStringLiteral("house"));
    ASSERT_TRUE(QDir().mkpath(house));
    BridgeFixture::WriteHouse(house);
    const QString passwordFile = scratch.filePath(QStringLiteral("password"));
    {
        // The block closes the file, so its content is on disk before the bridge is told to read
        // it.
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("never-in-a-log-7781\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    MosquittoBroker broker;
    QString why;
    ASSERT_TRUE(broker.start(&why)) << why.toStdString();
    // Connected before the bridge starts, so that it hears the statuses as they come.
    TestMqttClient listener(broker.port());
    ASSERT_TRUE(listener.connectAndListen());

    QProcess bridge;
    bridge.setProcessEnvironment(bridgeEnvironment(scratch));
    bridge.start(QStringLiteral(OMNIVEL_CLI),
                 {QStringLiteral("bridge"), QStringLiteral("--broker"), QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                  QStringLiteral("--dir"), house, QStringLiteral("--username"), QStringLiteral("omnivel"),
                  QStringLiteral("--password-file"), passwordFile, QStringLiteral("--verbose")});
    ASSERT_TRUE(bridge.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return listener.last(QStringLiteral("omnivel/status")) == "online"; }))
        << bridge.readAllStandardError().toStdString();

    // A command reaches the simulated controller of that process ('Z' in its trace).
    QString lampCommand;
    // The configs may arrive after "online", so the search is repeated until the lamp's command
    // topic turns up.
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& topic : listener.liveTopics(QStringLiteral("homeassistant/switch/"))) {
            const QJsonObject config = QJsonDocument::fromJson(*listener.last(topic)).object();
            if (BridgeConfigLabel(config) == QLatin1String("Kitchen Lamp"))
                lampCommand = config.value(QStringLiteral("command_topic")).toString();
        }
        return !lampCommand.isEmpty();
    }));
    listener.publish(lampCommand, "ON");
    // A trace line starts with the process id. Whole lines are compared, so 123 does not match a
    // line of process 1123.
    const QByteArray zLine = QByteArray::number(bridge.processId()) + " Z";
    // Opened anew at each try; as long as the file is not there, open fails and the wait goes on.
    ASSERT_TRUE(WaitFor([&] {
        QFile trace(scratch.filePath(QStringLiteral("trace")));
        return trace.open(QIODevice::ReadOnly) && trace.readAll().split('\n').contains(zLine);
    }));

    ::kill(static_cast<pid_t>(bridge.processId()), GetParam().Signal);
    ASSERT_TRUE(bridge.waitForFinished(30000));
    // A process ended by SIGKILL has no normal exit to check.
    if (GetParam().CleanExit) {
        EXPECT_EQ(bridge.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bridge.exitCode(), 0);
    }
    EXPECT_TRUE(WaitFor([&] { return listener.last(QStringLiteral("omnivel/status")) == "offline"; }));
    // The log is still whole here: the read in the message of the "online" check above runs only
    // if that check fails. The password must not show up anywhere in it, even with --verbose.
    const QByteArray err = bridge.readAllStandardError();
    EXPECT_FALSE(err.contains("never-in-a-log-7781")) << err.toStdString();
    EXPECT_TRUE(err.contains("omnivel.bridge")) << "--verbose writes the bridge's log";
}

INSTANTIATE_TEST_SUITE_P(Bridge, BridgeProcess,
                         ::testing::Values(EndCase{"Term", SIGTERM, true}, EndCase{"Interrupt", SIGINT, true},
                                           // No goodbye at all: the broker's last will says it.
                                           EndCase{"Kill", SIGKILL, false}),
                         [](const auto& test) { return std::string(test.param.Name); });

#endif

// Message is a part of the expected error text, not the whole of it.
struct OptionCase {
    const char* Name;
    QStringList Arguments;
    const char* Message;
};

class BridgeOptions : public ::testing::TestWithParam<OptionCase> {};

// No broker is started: each of these command lines has to be turned down before a connection
// matters.
TEST_P(BridgeOptions, AnOptionThatCannotWorkIsAUsageError)
{
    QTemporaryDir scratch;
    QProcess cli;
    cli.setProcessEnvironment(bridgeEnvironment(scratch));
    cli.start(QStringLiteral(OMNIVEL_CLI), QStringList{QStringLiteral("bridge")} + GetParam().Arguments);
    ASSERT_TRUE(cli.waitForFinished(30000));
    // 2 stands for wrong usage, apart from the 1 of a bridge that was refused because another one
    // serves the house.
    EXPECT_EQ(cli.exitCode(), 2);
    const QByteArray err = cli.readAllStandardError();
    EXPECT_TRUE(err.contains(GetParam().Message)) << err.toStdString();
    // Matters for the case that passes a password: the refusal must not repeat it.
    EXPECT_FALSE(err.contains("s3cret")) << err.toStdString();
}

// 70000 lies above the highest port, and "#" is a wildcard in MQTT, which a topic to publish on
// cannot contain. /dev/null can be read, so that case fails for the missing user name and not for
// the file.
INSTANTIATE_TEST_SUITE_P(
    Bridge, BridgeOptions,
    ::testing::Values(
        OptionCase{"NoBroker", {}, "needs --broker"},
        OptionCase{"PasswordOnTheCommandLine",
                   {"--broker", "localhost", "--username", "u", "--password", "s3cret"},
                   "never taken on the command line"},
        OptionCase{"PortOutOfRange", {"--broker", "localhost:70000"}, "from 1 to 65535"},
        OptionCase{"WildcardPrefix", {"--broker", "localhost", "--topic-prefix", "home/#"}, "cannot be a topic prefix"},
        OptionCase{"PasswordFileWithoutUser", {"--broker", "localhost", "--password-file", "/dev/null"}, "needs --username"},
        OptionCase{"MissingOptionsFile", {"--config", "/nonexistent/bridge.conf"}, "cannot read the options file"}),
    [](const auto& test) { return std::string(test.param.Name); });

} // namespace

namespace {

// Says is what must follow the file name and line number in the error.
struct OptionsFileCase {
    const char* Name;
    const char* Line; // the options file's fourth line
    const char* Says;
};

void PrintTo(const OptionsFileCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BridgeOptionsFile : public ::testing::TestWithParam<OptionsFileCase> {};

TEST_P(BridgeOptionsFile, ALineThatCannotBeUsedIsNamedWithoutItsValue)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString conf = scratch.filePath(QStringLiteral("bridge.conf"));
    {
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One comment and two usable options come first, so the line under test is the fourth and
        // the error has to say 4. This also shows that comment lines are counted.
        file.write("# the hub\nbroker = localhost\nusername = omnivel\n" + QByteArray(GetParam().Line) + "\n");
    }
    QProcess cli;
    cli.setProcessEnvironment(bridgeEnvironment(scratch));
    cli.start(QStringLiteral(OMNIVEL_CLI), {QStringLiteral("bridge"), QStringLiteral("--config"), conf});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 2);
    const QByteArray err = cli.readAllStandardError();
    EXPECT_TRUE(err.contains(QByteArray("bridge.conf:4: ") + GetParam().Says)) << err.toStdString();
    EXPECT_FALSE(err.contains("s3cret")) << err.toStdString();
}

// The option's name may be repeated in the error, its value may not. In the last case the line has
// no name to repeat, so the error describes only the form it should have.
INSTANTIATE_TEST_SUITE_P(
    Bridge, BridgeOptionsFile,
    ::testing::Values(OptionsFileCase{"Password", "password = s3cret", "a password is not kept in the options file"},
                      OptionsFileCase{"Capitalised", "Password = s3cret", "a password is not kept in the options file"},
                      OptionsFileCase{"Short", "passwd = s3cret", "'passwd' is not an option"},
                      OptionsFileCase{"Mistyped", "password-flie = s3cret", "'password-flie' is not an option"},
                      OptionsFileCase{"NoEquals", "s3cret", "the line is not NAME = VALUE"}),
    [](const auto& test) { return std::string(test.param.Name); });

// Help that was asked for goes to standard output with exit code 0, whereas the usage errors above
// go to standard error with 2.
TEST(BridgeHelp, HelpPrintsTheBridgesUsageAndEndsWell)
{
    for (const char* flag : {"--help", "-h"}) {
        QTemporaryDir scratch;
        QProcess cli;
        cli.setProcessEnvironment(bridgeEnvironment(scratch));
        cli.start(QStringLiteral(OMNIVEL_CLI), {QStringLiteral("bridge"), QLatin1String(flag)});
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << flag;
        EXPECT_TRUE(cli.readAllStandardOutput().startsWith("usage: omnivel-cli bridge --broker")) << flag;
    }
}

} // namespace
