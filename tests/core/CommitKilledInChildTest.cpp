// A commit cut off at every step by the end of a separate process: the test program started
// again to run only the child case below, which dies at the step it is given (on Windows
// through TerminateProcess, as a kill or a power cut would end it). No fork: this runs on
// every platform, Windows included.
#include "Files.h"
#include "PictureHouse.h"
#include "core/HouseStore.h"
#include "core/LoadSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kKilledStatus = 9;
const char* const kFolderVariable = "OMNIVEL_TEST_KILL_FOLDER";
const char* const kStepVariable = "OMNIVEL_TEST_KILL_STEP";

[[noreturn]] void dieNow()
{
#if defined(_WIN32)
    ::TerminateProcess(::GetCurrentProcess(), kKilledStatus);
#endif
    ::_exit(kKilledStatus);
}

std::map<QString, QByteArray> houseFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : HouseFileNames())
        files[name] = FileBytes(QDir(folder).filePath(name));
    return files;
}

// The entries of a folder other than the six files and the lock.
QStringList leftovers(const QString& folder)
{
    QStringList extra;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!HouseFileNames().contains(entry) && entry != HouseLock::FileName())
            extra << entry;
    }
    return extra;
}

// Runs the child case in a process of its own; its exit code.
int saveInChildDyingAt(const QString& folder, int stop)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), folder);
    environment.insert(QString::fromLatin1(kStepVariable), QString::number(stop));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CommitKilledInChild.ChildSavesAndDiesAtTheStepItIsGiven")});
    EXPECT_TRUE(child.waitForStarted(-1));
    EXPECT_TRUE(child.waitForFinished(-1));
    return child.exitCode();
}

} // namespace

TEST(CommitKilledInChild, ChildSavesAndDiesAtTheStepItIsGiven)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of AKillAtEveryStepOfASaveLeavesTheOldSetOrTheNewOne";
    const int stop = qEnvironmentVariableIntValue(kStepVariable);
    int step = 0;
    HouseStore::SetStepHook([&](const HouseCommitStep&) {
        if (step++ == stop)
            dieNow();
        return 0;
    });
    TLoadSave store(folder, TLoadSave::DamagedFiles::LeaveAlone);
    MakePictureHouse(store, 18, QStringLiteral("Nieuw"));
    store.SaveAll();
    HouseStore::SetStepHook({});
}

TEST(CommitKilledInChild, AKillAtEveryStepOfASaveLeavesTheOldSetOrTheNewOne)
{
    QTemporaryDir dir;
    {
        TLoadSave store(dir.path());
        MakePictureHouse(store, 17, QStringLiteral("Oud"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const std::map<QString, QByteArray> before = houseFiles(dir.path());
    int steps = 0;
    {
        QTemporaryDir scratch;
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        MakePictureHouse(store, 18, QStringLiteral("Nieuw"));
        HouseStore::SetStepHook([&](const HouseCommitStep&) { return ++steps, 0; });
        HouseStore counting(HouseFolder::Open(scratch.path(), false, nullptr));
        ASSERT_TRUE(counting.Commit(store.FileImages(), nullptr));
        HouseStore::SetStepHook({});
    }
    ASSERT_GE(steps, 9);

    for (int stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE(stop);
        const int status = saveInChildDyingAt(dir.path(), stop);
        EXPECT_EQ(status, stop < steps ? kKilledStatus : 0);

        // What a check finds (it writes nothing), and what the next start finds.
        const TLoadSave checked(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_TRUE(checked.LoadProblems.empty()) << checked.LoadProblems[0].Problem.toStdString();
        const TLoadSave started(dir.path());
        ASSERT_TRUE(started.LoadProblems.empty()) << started.LoadProblems[0].Problem.toStdString();
        EXPECT_EQ(started.Rooms[0].Name, checked.Rooms[0].Name);
        const bool old = started.Rooms[0].Name == QStringLiteral("Oud");
        EXPECT_TRUE(old || started.Rooms[0].Name == QStringLiteral("Nieuw"));
        EXPECT_EQ(started.CustomAppImageList.Count(), old ? 17 : 18);
        if (old)
            EXPECT_TRUE(houseFiles(dir.path()) == before);
        if (status == 0)
            EXPECT_FALSE(old) << "a finished save leaves the new set";
        EXPECT_EQ(leftovers(dir.path()), QStringList()) << leftovers(dir.path()).join(u',').toStdString();
        for (const auto& [name, bytes] : before)
            WriteFile(QDir(dir.path()).filePath(name), bytes);
    }
}
