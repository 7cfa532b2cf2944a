// A termination signal ends the real program wherever it is: also while a message box
// waits for an answer, and while the window is still being built.
#include "Waiting.h"

#include "core/LoadSave.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A house whose main file is cut short: the program reports it in a message box.
void writeDamagedHouse(const QString& folder)
{
    {
        TLoadSave house(folder);
        house.Rooms[0].Name = QStringLiteral("Hal");
        ASSERT_TRUE(house.SaveAll().empty());
    }
    QFile main(QDir(folder).filePath(QString::fromLatin1(kConfigFileName)));
    ASSERT_TRUE(main.resize(900));
}

struct SignalCase {
    const char* Name;
    bool Controller;       // without one, "not connected" opens while the window is built
    int Signal;
};

class SignalEnd : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnd, SavesAndEndsWhileAMessageIsOpen)
{
    const SignalCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeDamagedHouse(folder.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNIVEL_CONFIG_DIR"), folder.path());
    // A program of its own: the single-instance lock lives in the runtime folder.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("omnivel.messages=true"));
    if (c.Controller)
        env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("OMNIVEL_SIMULATOR"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(OMNIVEL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kEventLimitMs));

    // The first box is up: the signal meets it.
    QByteArray output;
    ASSERT_TRUE(WaitFor([&] {
        output += program.readAll();
        return output.contains("shown:");
    })) << output.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.Signal), 0);
    ASSERT_TRUE(program.waitForFinished(kEventLimitMs)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // The damaged file was kept aside; whatever was saved reads back in order.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("omnivel.dat.damaged"))));
    if (c.Controller) {
        const TLoadSave saved(folder.path(), TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_TRUE(saved.LoadProblems.empty());
        EXPECT_EQ(saved.Rooms[0].Name, QStringLiteral("Hal"));
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd,
                         ::testing::Values(SignalCase{"TermWhileTheDamageIsReported", true, SIGTERM},
                                           SignalCase{"HangUpWhileTheDamageIsReported", true, SIGHUP},
                                           SignalCase{"InterruptWhileTheWindowIsBuilt", false, SIGINT}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.Name); });

} // namespace
