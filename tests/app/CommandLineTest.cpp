/*
 * Checks the program's start at three levels. The table of argument lists goes straight through
 * ParseCommandLine inside the test process, while the display tests start the built executable as
 * a child process and look at its exit code and output. The last test calls PrepareDemo
 * in-process, so it works on a real folder and on the test process's own environment variables.
 * That makes its order matter: the old folder goes first, and the variables are put right at the
 * end.
 */
#include "app/CommandLine.h"
#include "app/DemoHouse.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct ParseCase {
    const char* name;
    QStringList arguments;
    // Empty means the start goes on; a value means the program should end at once with that code,
    // 0 after help or version and 2 after a usage error.
    std::optional<int> exitCode;
    bool demo;
    bool verbose;
};

// Tests are listed by the case's name, not by a dump of its bytes that changes between builds.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLine, IsParsedAsAUserMeansIt)
{
    const ParseCase& p = GetParam();
    ProgramOptions options;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> exitCode = ParseCommandLine(p.arguments, options);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, p.exitCode);
    // The options count only when the program goes on, so the demo and verbose values in the rows
    // with an exit code are never compared.
    if (!p.exitCode) {
        EXPECT_EQ(options.Demo, p.demo);
        EXPECT_EQ(options.Verbose, p.verbose);
    }
    // Holds in both directions: code 2 must come with a message on stderr, and an accepted line or
    // code 0 must leave stderr empty. For "--help" the optional holds 0, so 0 == 2 is false and
    // any error text fails the case.
    EXPECT_EQ(!err.empty(), p.exitCode == 2) << err;
}

// The last argument turns each case's name into the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(ParseCase{"Nothing", {}, std::nullopt, false, false},
                      ParseCase{"Demo", {"--demo"}, std::nullopt, true, false},
                      ParseCase{"DemoVerbose", {"--verbose", "--demo"}, std::nullopt, true, true},
                      ParseCase{"QtArgumentsAreLeftToQt", {"-platform", "offscreen", "--demo", "-reverse"}, std::nullopt,
                                true, false},
                      ParseCase{"Help", {"--help"}, 0, false, false},
                      ParseCase{"ShortHelp", {"-h"}, 0, false, false},
                      ParseCase{"Version", {"--version"}, 0, false, false},
                      ParseCase{"UnknownOption", {"--frobnicate"}, 2, false, false},
                      ParseCase{"StrayWord", {"house.dat"}, 2, false, false},
                      ParseCase{"DemoWithAValue", {"--demo=yes"}, 2, false, false}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program itself, without any display.
RunResult runProgram(const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed from a copy that only the child gets; the test process keeps its own platform
    // setting.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMNIVEL_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    // A crash has no meaningful exit code, so it becomes -1, which no expected code equals.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()), QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(Program, AnswersVersionAndHelpWithoutADisplay)
{
    const RunResult version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^omnivel \\d+\\.\\d+\\.\\d+\n$")).match(version.out).hasMatch())
        << version.out.toStdString();

    const RunResult help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--demo"))) << help.out.toStdString();
}

#if defined(Q_OS_UNIX) // an X11 or Wayland display; Windows always has its desktop
TEST(Program, WithoutADisplaySaysSoInOneLineAndEndsWithOne)
{
    const RunResult run = runProgram({});
    EXPECT_EQ(run.exitCode, 1) << "a crash gives -1";
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("omnivel: no display"))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
}
#endif

TEST(Program, TheDemoHouseIsWrittenOnceAndThenReused)
{
    // The tests run in QStandardPaths' test mode, so the cache folder is a test folder.
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    const QString folder = DemoFolder();
    // A folder left by an earlier run would be reused, and the first call below would then write
    // nothing.
    QDir(folder).removeRecursively();
    // Read before PrepareDemo, which points this variable at the demo folder.
    const QByteArray config = qgetenv("OMNIVEL_CONFIG_DIR");
    QString error;
    ASSERT_TRUE(PrepareDemo(&error)) << error.toStdString();
    EXPECT_EQ(qEnvironmentVariable("OMNIVEL_CONFIG_DIR"), QDir(folder).absolutePath());
    EXPECT_EQ(qEnvironmentVariable("OMNIVEL_SIMULATOR_STATE"), QDir(folder).filePath(QStringLiteral("controller.state")));
    {
        // The demo's controller holds the demo house from the start: nothing to send.
        ReloadLoadSave();
        GetHidLink().SetupHidLink();
        ASSERT_TRUE(GetHidLink().DeviceConnected);
        EXPECT_TRUE(TCommunicatie().VerifyEach().allEqual());
        GetHidLink().Shutdown();
    }
    {
        TLoadSave house(folder, TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_EQ(house.Rooms[0].Name, QStringLiteral("Living room"));
        house.Rooms[0].Name = QStringLiteral("Parlour"); // what the user did in the demo
        EXPECT_TRUE(house.SaveAll().empty());
    }
    // The second call must find the saved house and keep it: writing the demo afresh would bring
    // "Living room" back.
    ASSERT_TRUE(PrepareDemo(&error)) << error.toStdString();
    EXPECT_EQ(TLoadSave(folder, TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name, QStringLiteral("Parlour"));
    QDir(folder).removeRecursively();

    qputenv("OMNIVEL_CONFIG_DIR", config);
    for (const char* name : {"OMNIVEL_SIMULATOR", "OMNIVEL_SIMULATOR_STATE"})
        qunsetenv(name);
}

} // namespace
