// omnivel-cli with the simulated controller: what reaches it, and what the user is told when
// not all of it did.
#include "CliRun.h"
#include "TimerActions.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"
#include "device/ControllerLock.h"
#include "device/SimulatedBackend.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A house with two scenes, one in the first block of the scene table and one in its last (a
// cut after the first block leaves a table that still differs), a timer program of 23 actions
// (two 'P' blocks), and a simulated controller that keeps its memory between the runs.
class ControllerCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && settings.isValid());
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Living room");
        store.Rooms[0].ImageIndex = -1;
        DeviceRecord& lamp = store.Rooms[0].Devices[0];
        lamp.Name = QStringLiteral("Lamp");
        lamp.ImageIndex = -1;
        lamp.IsCodeWheel = 1;
        lamp.Code = 0x25;
        ASSERT_TRUE(SetSceneItem(store, store.Scenes[0], 0, {0, 0, 17}));
        ASSERT_TRUE(SetSceneItem(store, store.Scenes[kSceneCount - 1], 0, {0, 0, 0}));
        for (int i = 0; i < 23; ++i)
            store.TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 255, i, 0, i % 2 ? 17 : 0));
        ASSERT_TRUE(store.SaveAll().empty());
        state = dir.filePath(QStringLiteral("controller.state"));
    }

    CliRun run(QStringList arguments, const QString& faults = QString())
    {
        arguments << QStringLiteral("--simulator") << QStringLiteral("--dir") << house();
        QList<QPair<QString, QString>> env = {{QStringLiteral("OMNIVEL_SIMULATOR_STATE"), state}};
        if (!faults.isEmpty())
            env.append({QStringLiteral("OMNIVEL_SIMULATOR_FAULTS"), faults});
        return cli(arguments, settings.path(), env);
    }

    QString house() const { return dir.path(); }

    QTemporaryDir dir;
    QTemporaryDir settings;
    QString state;
};

// Reports before each table of a send: clock and address (3), the scene table read (16),
// written (9) and read back (16), the sun table (3), the timer program (2).
struct CutCase {
    const char* name;
    const char* command;
    int unplugAfter;
    const char* says;          // on stderr after "the controller stopped answering; "
    const char* partlyWritten; // in the JSON error, or "" for none
};

class CutOffSend : public ControllerCli, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutOffSend, SaysWhichTableIsNowPartlyNewAndExits3)
{
    const CutCase& p = GetParam();
    QStringList command = QString::fromLatin1(p.command).split(QLatin1Char(' '));
    const CliRun cut = run(command, QStringLiteral("unplug-after=%1").arg(p.unplugAfter));
    EXPECT_EQ(cut.ExitCode, 3) << cut.Err.toStdString();
    EXPECT_TRUE(cut.Err.contains(QByteArray("the controller stopped answering; ") + p.says)) << cut.Err.toStdString();
    EXPECT_FALSE(cut.Out.contains("sent")) << cut.Out.toStdString();

    ASSERT_TRUE(QFile::remove(state)); // the same cut on a controller as it was
    const CliRun again = run(command << QStringLiteral("--json"), QStringLiteral("unplug-after=%1").arg(p.unplugAfter));
    EXPECT_EQ(again.ExitCode, 3);
    EXPECT_EQ(json(again)["partlyWritten"].toString(), QString::fromLatin1(p.partlyWritten));

    // The controller holds another house until a whole send has gone.
    const CliRun status = run({QStringLiteral("controller"), QStringLiteral("status"), QStringLiteral("--json")});
    ASSERT_EQ(status.ExitCode, 0) << status.Err.toStdString();
    EXPECT_FALSE(json(status)["holdsThisHouse"].toBool());
    if (*p.partlyWritten) {
        EXPECT_TRUE(json(status)["differingTables"].toArray().contains(QString::fromLatin1(p.partlyWritten)));
    }
    EXPECT_EQ(run({QStringLiteral("controller"), QStringLiteral("verify")}).ExitCode, 1);

    const CliRun whole = run({QStringLiteral("controller"), QStringLiteral("send")});
    ASSERT_EQ(whole.ExitCode, 0) << whole.Err.toStdString();
    const CliRun after = run({QStringLiteral("controller"), QStringLiteral("status"), QStringLiteral("--json")});
    EXPECT_TRUE(json(after)["holdsThisHouse"].toBool());
    EXPECT_TRUE(json(after)["differingTables"].toArray().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutOffSend,
    ::testing::Values(
        CutCase{"InTheSceneTable", "controller send", 20,
                "the Omnivel now holds part of the new scene table: send again when it is connected", "sceneTable"},
        CutCase{"InTheSceneTableBeforeTheScene", "controller run-scene 1", 20,
                "the Omnivel now holds part of the new scene table: send again when it is connected", "sceneTable"},
        CutCase{"InTheSunTable", "controller send", 45,
                "the Omnivel now holds part of the new sun table: send again when it is connected", "sunTable"},
        CutCase{"InTheTimerProgram", "controller send", 48,
                "the Omnivel now holds part of the new timer program: send again when it is connected",
                "timerProgram"},
        CutCase{"AfterTheWholeSceneTable", "controller send", 30, "nothing more was sent", ""},
        CutCase{"AfterTheSceneTableWasRewritten", "controller run-scene 1", 44, "nothing more was sent", ""}),
    [](const ::testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

TEST_F(ControllerCli, AHungControllerIsNamedAndNothingIsSent)
{
    // Plugged in, but each write times out (as usbhid's ETIMEDOUT): the clock write already.
    for (const char* command : {"controller status", "controller send", "controller verify"}) {
        const QStringList words = QString::fromLatin1(command).split(QLatin1Char(' '));
        const CliRun hung = run(words, QStringLiteral("hang-writes=5"));
        EXPECT_EQ(hung.ExitCode, 3) << command;
        EXPECT_TRUE(hung.Err.contains("The Omnivel is connected but does not answer")) << hung.Err.toStdString();
        EXPECT_FALSE(hung.Out.contains("sent")) << hung.Out.toStdString();
        const CliRun asJson = run(QStringList(words) << QStringLiteral("--json"), QStringLiteral("hang-writes=5"));
        EXPECT_EQ(json(asJson)["error"].toString(), QStringLiteral("The Omnivel is connected but does not answer"));
    }
}

TEST_F(ControllerCli, ADamagedFolderIsNotSentUnlessForced)
{
    // The timer section cut short: what is left would empty the controller's program.
    const QString file = QDir(house()).filePath(QStringLiteral("omnivel.dat"));
    QFile dat(file);
    ASSERT_TRUE(dat.open(QIODevice::ReadWrite));
    ASSERT_TRUE(dat.resize(dat.size() - 40));
    dat.close();
    ASSERT_EQ(run({QStringLiteral("controller"), QStringLiteral("status")}).ExitCode, 0);
    const auto memory = [this] {
        QFile f(state);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = memory();
    ASSERT_FALSE(before.isEmpty());

    for (const char* command : {"send", "run-scene 1"}) {
        SCOPED_TRACE(command);
        QStringList words = QString::fromLatin1(command).split(QLatin1Char(' '));
        words.prepend(QStringLiteral("controller"));
        const CliRun refused = run(words);
        EXPECT_EQ(refused.ExitCode, 1);
        EXPECT_TRUE(refused.Err.contains("omnivel.dat")) << refused.Err.toStdString();
        EXPECT_TRUE(refused.Err.contains("nothing was sent")) << refused.Err.toStdString();
        const CliRun listed = run(QStringList(words) << QStringLiteral("--json"));
        EXPECT_EQ(listed.ExitCode, 1);
        EXPECT_FALSE(json(listed)["problems"].toArray().isEmpty());
    }
    EXPECT_EQ(memory(), before) << "nothing reached the controller";

    const CliRun forced = run({QStringLiteral("controller"), QStringLiteral("send"), QStringLiteral("--force")});
    EXPECT_EQ(forced.ExitCode, 0) << forced.Err.toStdString();
    EXPECT_TRUE(forced.Err.contains("omnivel.dat"));
    EXPECT_NE(memory(), before);
    EXPECT_EQ(run({QStringLiteral("controller"), QStringLiteral("status"), QStringLiteral("--force")}).ExitCode, 2);
}

} // namespace

namespace {

// Another program holds the controller: the command waits the time it was given, then says so.
TEST_F(ControllerCli, ABusyControllerIsLeftAloneAndSaysSo)
{
    ASSERT_EQ(run({QStringLiteral("controller"), QStringLiteral("status")}).ExitCode, 0);
    {
        ControllerLock other(SimulatedControllerIdentity(state));
        ASSERT_TRUE(other.tryAcquire(0));
        for (const char* command : {"send", "status", "verify", "run-scene 1"}) {
            SCOPED_TRACE(command);
            QStringList words = QString::fromLatin1(command).split(QLatin1Char(' '));
            words.prepend(QStringLiteral("controller"));
            const CliRun busy = run(words << QStringLiteral("--wait") << QStringLiteral("0"));
            EXPECT_EQ(busy.ExitCode, 4);
            EXPECT_TRUE(busy.Err.contains("the Omnivel is busy with another program")) << busy.Err.toStdString();
            EXPECT_FALSE(busy.Out.contains("sent"));
        }
    }
    // Let go (as a program that ended would): the next command goes through.
    const CliRun free = run({QStringLiteral("controller"), QStringLiteral("send"), QStringLiteral("--wait"),
                             QStringLiteral("0")});
    EXPECT_EQ(free.ExitCode, 0) << free.Err.toStdString();
}

// Two programs of one user on one controller, started from wherever a user starts them: a
// desktop session, a terminal, a cron job (no XDG_RUNTIME_DIR), a service with its own
// TMPDIR or no HOME.
struct Surroundings {
    const char* Name;
    // Changes to each program's environment; `scratch` is a folder of the test's.
    std::function<void(QProcessEnvironment&, const QString& scratch)> First;
    std::function<void(QProcessEnvironment&, const QString& scratch)> Second;
};

void PrintTo(const Surroundings& surroundings, std::ostream* out)
{
    *out << surroundings.Name;
}

QString scratchFolder(const QString& scratch, const char* name)
{
    const QString folder = QDir(scratch).filePath(QString::fromLatin1(name));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

class TakingTurns : public ControllerCli, public ::testing::WithParamInterface<Surroundings> {};

// Each takes its turn, and their reports never interleave (the simulated controller logs each
// report with the process that sent it).
TEST_P(TakingTurns, TwoProgramsOnOneControllerTakeTurns)
{
    const QString trace = dir.filePath(QStringLiteral("reports.trace"));
    ASSERT_EQ(run({QStringLiteral("controller"), QStringLiteral("status")}).ExitCode, 0);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QList<QProcess*> processes;
    for (int i = 0; i < 2; ++i) {
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("OMNIVEL_SIMULATOR_FAULTS"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
        env.insert(QStringLiteral("OMNIVEL_SIMULATOR_STATE"), state);
        env.insert(QStringLiteral("OMNIVEL_SIMULATOR_TRACE"), trace);
        // Slow enough that the two would overlap if nothing kept them apart.
        env.insert(QStringLiteral("OMNIVEL_SIMULATOR_FAULTS"), QStringLiteral("report-time=3000"));
        (i == 0 ? GetParam().First : GetParam().Second)(env, scratch.path());
        process->setProcessEnvironment(env);
        processes << process;
    }
    for (QProcess* process : processes)
        process->start(QStringLiteral(OMNIVEL_CLI),
                       {QStringLiteral("controller"), QStringLiteral("send"), QStringLiteral("--wait"),
                        QStringLiteral("120"), QStringLiteral("--simulator"), QStringLiteral("--dir"), house()});
    for (QProcess* process : processes) {
        EXPECT_TRUE(process->waitForFinished(180000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    qDeleteAll(processes);

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> senders;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            senders << line.split(' ').first();
    ASSERT_GT(senders.size(), 40);
    // One run of reports per process.
    int runs = 1;
    for (int i = 1; i < senders.size(); ++i)
        runs += senders[i] != senders[i - 1];
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(run({QStringLiteral("controller"), QStringLiteral("verify")}).ExitCode, 0);
}

void unchanged(QProcessEnvironment&, const QString&) {}

INSTANTIATE_TEST_SUITE_P(
    Environments, TakingTurns,
    ::testing::Values(
        Surroundings{"OneSession", unchanged, unchanged},
        Surroundings{"ADesktopSessionAndACronJob",
                     [](QProcessEnvironment& env, const QString& scratch) {
                         env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratchFolder(scratch, "runtime"));
                     },
                     [](QProcessEnvironment& env, const QString& scratch) {
                         env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
                         env.remove(QStringLiteral("TMPDIR"));
                         env.insert(QStringLiteral("HOME"), scratchFolder(scratch, "home"));
                     }},
        Surroundings{"OtherTemporaryFoldersAndNoHome",
                     [](QProcessEnvironment& env, const QString& scratch) {
                         env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratchFolder(scratch, "runtime1"));
                         env.insert(QStringLiteral("TMPDIR"), scratchFolder(scratch, "tmp1"));
                         env.insert(QStringLiteral("HOME"), scratchFolder(scratch, "home1"));
                     },
                     [](QProcessEnvironment& env, const QString& scratch) {
                         env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
                         env.insert(QStringLiteral("TMPDIR"), scratchFolder(scratch, "tmp2"));
                         env.remove(QStringLiteral("HOME"));
                     }}),
    [](const ::testing::TestParamInfo<Surroundings>& param) { return std::string(param.param.Name); });

} // namespace

// A script names what it switches as the household does, and hears back in the same words.
TEST_F(ControllerCli, SwitchTakesNamesOrNumbersAndAnswersInTheHouseholdsWords)
{
    {
        TLoadSave store(house());
        DeviceRecord& dimmer = store.Rooms[0].Devices[1];
        dimmer.Name = QStringLiteral("Floor lamp");
        dimmer.ImageIndex = -1;
        dimmer.IsDimmable = 1;
        dimmer.Code = 3;
        store.Rooms[1].Name = QStringLiteral("Hall");
        store.Rooms[1].ImageIndex = -1;
        store.Rooms[1].Devices[0] = dimmer;
        store.Rooms[1].Devices[1] = dimmer; // two of one name
        ASSERT_TRUE(store.SaveAll().empty());
    }
    struct Case {
        QStringList words;
        int exitCode;
        const char* out; // on stdout when it went, else in stderr
    };
    const Case cases[] = {
        {{"Living room", "Lamp", "on"}, 0, "switched 'Lamp' (Living room) on"},
        {{"living ROOM", "floor lamp", "dim", "8"}, 0, "dimmed 'Floor lamp' (Living room) to 8"},
        {{"1", "1", "off"}, 0, "switched 'Lamp' (Living room) off"},
        {{"Living room", "2", "on"}, 0, "switched 'Floor lamp' (Living room) on"},
        {{"Kitchen", "Lamp", "on"}, 2, "no room called 'Kitchen' (there are 'Living room', 'Hall')"},
        {{"Living room", "Radio", "on"}, 2, "no device called 'Radio' in 'Living room' (there are 'Lamp', 'Floor lamp')"},
        {{"Hall", "Floor lamp", "on"}, 2, "device 1 and 2 are both called 'Floor lamp': give the number"},
        {{"Hall", "2", "on"}, 0, "switched 'Floor lamp' (Hall) on"},
        {{"17", "1", "on"}, 2, "room must be a number from 1 to 16 or a name, not '17'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        const CliRun r = run(QStringList{"controller", "switch"} + c.words);
        EXPECT_EQ(r.ExitCode, c.exitCode) << r.Err.toStdString();
        const QByteArray& said = c.exitCode == 0 ? r.Out : r.Err;
        EXPECT_TRUE(said.contains(c.out)) << said.toStdString();
    }
}
