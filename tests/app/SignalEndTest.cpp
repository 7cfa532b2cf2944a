// A termination signal ends the real program wherever it is: also while a message box
// waits for an answer, while the window is still being built, and when more signals follow
// (a logout sends SIGTERM and SIGHUP at once).
#include "Files.h"
#include "Waiting.h"

#include "core/HouseFolder.h"
#include "core/HouseLock.h"
#include "core/LoadSave.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

// A house whose main file is cut short: the program reports it in a message box, and what it
// holds in memory (the room that could be read) is not what the folder holds until it saves.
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

// The program on a configuration folder of its own, its output gathered.
class Program {
public:
    Program(const QString& folder, bool controller, const QList<QPair<QString, QString>>& extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMNIVEL_CONFIG_DIR"), folder);
        // A program of its own: the single-instance lock lives in the runtime folder.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("omnivel.messages=true;omnivel.config=true"));
        if (controller)
            env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("OMNIVEL_SIMULATOR"));
        for (const auto& [name, value] : extra)
            env.insert(name, value);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(OMNIVEL_PROGRAM), {});
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool started() { return m_process.waitForStarted(kEventLimitMs); }
    // Waits until the program has written `text` (or has ended without it).
    bool waitForOutput(const char* text)
    {
        return WaitFor([&] {
            m_output += m_process.readAll();
            return m_output.contains(text) || m_process.state() == QProcess::NotRunning;
        }) && m_output.contains(text);
    }
    // The first message box is up: the window stands.
    bool waitForWindow() { return waitForOutput("shown:"); }
    bool signal(int number) { return ::kill(static_cast<pid_t>(m_process.processId()), number) == 0; }
    // The exit status once the program has ended by itself.
    std::optional<int> waitForEnd()
    {
        if (!WaitFor([&] { return m_process.state() == QProcess::NotRunning; }))
            return std::nullopt;
        m_output += m_process.readAll();
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    std::string output() const { return m_output.toStdString(); }
    bool said(const char* text) const { return m_output.contains(text); }
    qsizetype count(const char* text) const { return m_output.count(text); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Holds the folder's lock as another program reading the house would: no save gets through.
class FolderHeld {
public:
    explicit FolderHeld(const QString& path)
        : m_folder(HouseFolder::Open(path, false, nullptr))
        , m_lock(std::make_unique<HouseLock>(m_folder, HouseLock::Mode::Shared))
    {
    }
    bool held() const { return m_lock->Exists(); }
    void release() { m_lock.reset(); }

private:
    HouseFolder m_folder;
    std::unique_ptr<HouseLock> m_lock;
};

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

    Program program(folder.path(), c.Controller);
    ASSERT_TRUE(program.started());
    // The first box is up: the signal meets it.
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    ASSERT_TRUE(program.signal(c.Signal));
    EXPECT_EQ(program.waitForEnd(), 0) << program.output();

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
                         [](const ::testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.Name); });

// More signals after the first: the save the first one began (or is about to begin) is
// neither cut nor made twice; the program ends once it is through, or, when it does not
// come through within the wait it was given, ends without it and says so.
struct LaterSignalsCase {
    const char* Name;
    bool DuringTheSave;     // the later signals come while the save waits for the folder
    int EndWaitMs;          // 0: the program's own wait
    bool FolderFreed;       // the save may get through
    int Status;
    const char* Says;
};

void PrintTo(const LaterSignalsCase& c, std::ostream* out)
{
    *out << c.Name;
}

class LaterSignals : public ::testing::TestWithParam<LaterSignalsCase> {};

TEST_P(LaterSignals, WaitForTheSaveOfTheFirst)
{
    const LaterSignalsCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeDamagedHouse(folder.path());
    const QString mainFile = folder.filePath(QString::fromLatin1(kConfigFileName));

    QList<QPair<QString, QString>> extra;
    if (c.EndWaitMs > 0)
        extra.append({QStringLiteral("OMNIVEL_END_WAIT_MS"), QString::number(c.EndWaitMs)});
    Program program(folder.path(), true, extra);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    const QByteArray before = ExistingFileBytes(mainFile);

    std::optional<FolderHeld> reader;
    if (c.DuringTheSave) {
        reader.emplace(folder.path());
        ASSERT_TRUE(reader->held());
        ASSERT_TRUE(program.signal(SIGTERM));
        ASSERT_TRUE(program.waitForOutput("signal 15: the program saves and ends")) << program.output();
        ASSERT_TRUE(program.signal(SIGHUP));
        ASSERT_TRUE(program.signal(SIGINT));
        ASSERT_TRUE(program.waitForOutput("while the program ends: it waits")) << program.output();
        if (c.FolderFreed)
            reader->release();
    } else {
        // How a session scope ends: both at once, before the first is even read.
        ASSERT_TRUE(program.signal(SIGTERM));
        ASSERT_TRUE(program.signal(SIGHUP));
    }
    EXPECT_EQ(program.waitForEnd(), c.Status) << program.output();
    EXPECT_TRUE(program.said(c.Says)) << program.output();

    const TLoadSave saved(folder.path(), TLoadSave::DamagedFiles::LeaveAlone);
    if (c.FolderFreed) {
        EXPECT_EQ(program.count("omnivel.config: saved:"), 1) << "saved once" << program.output();
        EXPECT_TRUE(saved.LoadProblems.empty()) << "the house was saved";
        EXPECT_EQ(saved.Rooms[0].Name, QStringLiteral("Hal"));
    } else {
        EXPECT_EQ(FileBytes(mainFile), before) << "the folder keeps the last whole save";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logouts, LaterSignals,
    ::testing::Values(LaterSignalsCase{"TermAndHangUpAtOnce", false, 0, true, 0, "the program saves and ends"},
                      LaterSignalsCase{"HangUpAndInterruptDuringTheSave", true, 0, true, 0,
                                       "it waits for that end, at most 10000 ms"},
                      LaterSignalsCase{"ASaveThatDoesNotComeThroughInTime", true, 300, false, 1,
                                       "Omnivel: the program did not end within 300 ms of signal"}),
    [](const ::testing::TestParamInfo<LaterSignalsCase>& param) { return std::string(param.param.Name); });

// A save at a signal that fails keeps the old set and says why, and the program's status
// tells whoever sent the signal (a script, the session) that the house was not saved.
class FailedSaveAtASignal : public ::testing::TestWithParam<int> {};

TEST_P(FailedSaveAtASignal, EndsWithStatusOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeDamagedHouse(folder.path());
    const QString mainFile = folder.filePath(QString::fromLatin1(kConfigFileName));

    Program program(folder.path(), true);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    const QByteArray before = ExistingFileBytes(mainFile);
    // A folder where the environment file goes: no save can put the set in place.
    const QString environment = folder.filePath(QString::fromLatin1(kEnvironmentFileName));
    ASSERT_TRUE(QFile::remove(environment));
    ASSERT_TRUE(QDir().mkpath(QDir(environment).filePath(QStringLiteral("inside"))));

    ASSERT_TRUE(program.signal(GetParam()));
    EXPECT_EQ(program.waitForEnd(), 1) << program.output();
    EXPECT_TRUE(program.said("could not be written")) << program.output();
    EXPECT_EQ(FileBytes(mainFile), before) << "the old set is kept";
}

INSTANTIATE_TEST_SUITE_P(Signals, FailedSaveAtASignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGTERM ? "Term" : param.param == SIGINT ? "Interrupt" : "HangUp");
                         });

} // namespace
