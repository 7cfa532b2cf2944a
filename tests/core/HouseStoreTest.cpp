// The six files as one set: a kill at any step of a save leaves the old set or the new one
// with nothing left over, a full disk is named, and nothing is read or written through a
// link, a pipe or a device.
#include "ConfigFixture.h"
#include "Files.h"
#include "KilledAtStep.h"
#include "PictureHouse.h"

#include "core/HouseStore.h"
#include "core/NamedConfigs.h"

#include <QDir>
#include <QFile>
#include <QImage>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <functional>
#include <map>

namespace {

// The six files of a folder by name (missing ones left out).
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : HouseFileNames()) {
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            files[name] = FileBytes(QDir(folder).filePath(name));
    }
    return files;
}


class HouseStoreTest : public ConfigFixture {
protected:
    void TearDown() override
    {
        HouseStore::SetStepHook({});
        ConfigFixture::TearDown();
    }

    // The entries of a folder other than the six files and kept copies.
    static QStringList leftovers(const QString& folder)
    {
        QStringList extra;
        for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // The lock stays: it carries the generation of the last commit.
            if (!HouseFileNames().contains(entry) && entry != QLatin1String("config") && entry != HouseLock::FileName())
                extra << entry;
        }
        return extra;
    }
};

#if defined(Q_OS_UNIX) // a child by fork
TEST_F(HouseStoreTest, AKillAtEveryStepOfASaveLeavesTheOldSetOrTheNewOne)
{
    std::map<QString, QByteArray> before;
    {
        TLoadSave store(dir.path());
        MakePictureHouse(store, 17, QStringLiteral("Oud"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    before = filesOf(dir.path());
    // The steps of one save, counted by the seam.
    int steps = 0;
    {
        TLoadSave store(dir.path());
        MakePictureHouse(store, 18, QStringLiteral("Nieuw"));
        const QString scratch = dir.filePath(QStringLiteral("scratch"));
        ASSERT_TRUE(QDir().mkpath(scratch));
        HouseStore::SetStepHook([&](const HouseCommitStep&) { ++steps; return 0; });
        HouseStore counting(HouseFolder::Open(scratch, false, nullptr));
        ASSERT_TRUE(counting.Commit(store.FileImages(), nullptr));
        HouseStore::SetStepHook({});
        QDir(scratch).removeRecursively();
    }
    ASSERT_GE(steps, 9);

    for (int stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE(stop);
        // The child saves the new house and dies at step `stop`, as a kill or a power cut.
        const int status = KilledAtStep(stop, [&] {
            TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
            MakePictureHouse(store, 18, QStringLiteral("Nieuw"));
            store.SaveAll();
        });
        ASSERT_TRUE(WIFEXITED(status));

        // What a check finds (it writes nothing), and what the next start finds.
        const TLoadSave checked(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_TRUE(checked.LoadProblems.empty()) << checked.LoadProblems[0].Problem.toStdString();
        const TLoadSave started(dir.path());
        EXPECT_TRUE(started.LoadProblems.empty());
        EXPECT_EQ(started.Rooms[0].Name, checked.Rooms[0].Name);
        const std::map<QString, QByteArray> now = filesOf(dir.path());
        const bool old = started.Rooms[0].Name == QStringLiteral("Oud");
        EXPECT_TRUE(old || started.Rooms[0].Name == QStringLiteral("Nieuw"));
        EXPECT_EQ(started.CustomAppImageList.Count(), old ? 17 : 18);
        if (old)
            EXPECT_TRUE(now == before);
        EXPECT_EQ(leftovers(dir.path()), QStringList()) << leftovers(dir.path()).join(u',').toStdString();
        if (WEXITSTATUS(status) == 0)
            EXPECT_FALSE(old) << "a finished save leaves the new set";
        // Back to the old set for the next step.
        for (const auto& [name, bytes] : before)
            WriteFile(dir.filePath(name), bytes);
    }
}
#endif

TEST_F(HouseStoreTest, AFullDiskIsNamedAndTheOldSetStays)
{
    {
        TLoadSave store(dir.path());
        MakePictureHouse(store, 3, QStringLiteral("Oud"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const std::map<QString, QByteArray> before = filesOf(dir.path());
    for (const HouseCommitStep::Kind failing : {HouseCommitStep::Kind::WriteStaged, HouseCommitStep::Kind::WriteJournal}) {
        SCOPED_TRACE(static_cast<int>(failing));
        int staged = 0;
        HouseStore::SetStepHook([&](const HouseCommitStep& step) {
            // The disk fills up at the third file, or at the journal.
            if (step.Step == HouseCommitStep::Kind::WriteStaged && ++staged < 3)
                return 0;
            return step.Step == failing ? ENOSPC : 0;
        });
        TLoadSave store(dir.path());
        MakePictureHouse(store, 4, QStringLiteral("Nieuw"));
        const std::vector<FileProblem> failed = store.SaveAll();
        HouseStore::SetStepHook({});
        ASSERT_EQ(failed.size(), 1u);
        // The system's own words, in the user's language ("No space left on device").
        EXPECT_TRUE(failed[0].Problem.contains(SystemErrorText(ENOSPC))) << failed[0].Problem.toStdString();
        EXPECT_TRUE(filesOf(dir.path()) == before);
        EXPECT_EQ(leftovers(dir.path()), QStringList());
    }
}

TEST_F(HouseStoreTest, WhatEarlierVersionsLeftIsSettled)
{
    {
        TLoadSave store(dir.path());
        MakePictureHouse(store, 2, QStringLiteral("Echt"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    // A load cut off between its renames: the real main file sits in "previous".
    const QString previous = dir.filePath(QStringLiteral(".omnivel-load-AbC123/previous"));
    ASSERT_TRUE(QDir().mkpath(previous));
    ASSERT_TRUE(QFile::rename(path("omnivel.dat"), previous + QStringLiteral("/omnivel.dat")));
    // An earlier version's temporary looks like a file of the user's: it stays.
    WriteFile(path("omnivel.dat.Xy12Zw"), "half a file");

    const TLoadSave store(dir.path());
    EXPECT_TRUE(store.LoadProblems.empty());
    EXPECT_EQ(store.Rooms[0].Name, QStringLiteral("Echt"));
    EXPECT_EQ(leftovers(dir.path()), QStringList{QStringLiteral("omnivel.dat.Xy12Zw")});
}

TEST_F(HouseStoreTest, NothingIsWrittenThroughALinkInTheFolder)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("precious"));
    WriteFile(target, "not the program's");
    if (!MakeLink(target, path("omnivel.dat")))
        GTEST_SKIP() << NoLinksHere();
    {
        TLoadSave store(dir.path());
        ASSERT_EQ(store.LoadProblems.size(), 1u);
        EXPECT_TRUE(store.LoadProblems[0].Problem.contains(QLatin1String("is a link")));
        MakePictureHouse(store, 1, QStringLiteral("Hal"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    EXPECT_EQ(FileBytes(target), QByteArray("not the program's"));
    EXPECT_FALSE(QFileInfo(path("omnivel.dat")).isSymLink());
    EXPECT_TRUE(TLoadSave(dir.path()).LoadProblems.empty());
}

TEST_F(HouseStoreTest, ACityNotInTheTableIsTheCountrysOwnLocation)
{
    {
        TLoadSave store(dir.path());
        store.Location.City = "Atlantis";
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
    EXPECT_TRUE(store.LoadProblems.empty()) << store.LoadProblems[0].Problem.toStdString();
    EXPECT_EQ(store.Location.City, "Atlantis");
}

// Named configurations and backups on the same store.
class NamedSets : public HouseStoreTest {
protected:
    void SetUp() override
    {
        HouseStoreTest::SetUp();
        TLoadSave store(dir.path());
        MakePictureHouse(store, 17, QStringLiteral("Live"));
        ASSERT_TRUE(store.SaveAll().empty());
        live = filesOf(dir.path());
    }
    QString named(const QString& name) const { return QDir(configs.ConfigFolder()).filePath(name); }

    NamedConfigurations configs{dir.path()};
    std::map<QString, QByteArray> live;
};

TEST_F(NamedSets, TwoBackupsInOneMinuteKeepBoth)
{
    const QDateTime moment(QDate(2026, 12, 14), QTime(8, 15, 3));
    const QString first = configs.FreeAutomaticName(moment);
    EXPECT_EQ(first, QStringLiteral("Omnivel 2026-12-14 0815"));
    ASSERT_TRUE(configs.SaveAs(first).Ok());
    {
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Changed");
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const QString second = configs.FreeAutomaticName(moment);
    EXPECT_EQ(second, QStringLiteral("Omnivel 2026-12-14 0815 (2)"));
    ASSERT_TRUE(configs.SaveAs(second).Ok());
    EXPECT_EQ(filesOf(named(first)), live);
}

TEST_F(NamedSets, APartialOrDamagedSetIsRefusedBeforeTheHouseChanges)
{
    // Only a 3-picture device list: the live devices point at picture 17.
    ASSERT_TRUE(QDir().mkpath(named(QStringLiteral("deel"))));
    {
        TLoadSave small(dir.filePath(QStringLiteral("small")));
        MakePictureHouse(small, 3, QStringLiteral("Klein"));
        WriteFile(named(QStringLiteral("deel/CustomAppImageList.dat")), small.CustomAppImageList.Serialize());
        ASSERT_TRUE(QDir().mkpath(named(QStringLiteral("kort"))));
        const QByteArray main = small.ConfigFileImage();
        WriteFile(named(QStringLiteral("kort/omnivel.dat")), main.left(main.size() - 10));
    }
    ASSERT_TRUE(QDir().mkpath(named(QStringLiteral("leeg"))));
    for (const char* name : {"deel", "kort", "leeg"}) {
        SCOPED_TRACE(name);
        const NamedConfigResult result = configs.Load(QString::fromLatin1(name));
        EXPECT_EQ(result.Result, NamedConfigResult::Status::Damaged);
        EXPECT_FALSE(result.Problems.empty());
        EXPECT_TRUE(filesOf(dir.path()) == live);
    }
}

TEST_F(NamedSets, ImportChecksEachSetAndKeepsANameThatExists)
{
    QTemporaryDir stick;
    const QString backup = stick.filePath(QStringLiteral("Omnivel back up"));
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    ASSERT_TRUE(configs.Export(stick.path()).Ok());
    // The backup's copy changes: a cut-short main file, then a sound other house.
    const QString backupMain = backup + QStringLiteral("/zomer/omnivel.dat");
    const QByteArray sound = FileBytes(backupMain);
    WriteFile(backupMain, sound.left(1000));
    const std::map<QString, QByteArray> kept = filesOf(named(QStringLiteral("zomer")));

    NamedConfigResult result = configs.Import(backup, {}, true);
    EXPECT_EQ(result.Result, NamedConfigResult::Status::CopyFailed);
    EXPECT_EQ(result.FilesCopied, 0);
    EXPECT_TRUE(filesOf(named(QStringLiteral("zomer"))) == kept);

    WriteFile(backupMain, sound);
    result = configs.Import(backup);
    EXPECT_EQ(result.Result, NamedConfigResult::Status::CopyFailed) << "a name that exists is reported";
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_TRUE(result.Problems[0].Problem.contains(QLatin1String("exists; kept as it is")));
    EXPECT_TRUE(filesOf(named(QStringLiteral("zomer"))) == kept);

    EXPECT_TRUE(configs.Import(backup, {}, true).Ok());
}

TEST_F(NamedSets, LinksAreNeverFollowed)
{
    QTemporaryDir outside;
    const QString precious = outside.filePath(QStringLiteral("precious.dat"));
    WriteFile(precious, "outside");
    ASSERT_TRUE(configs.EnsureConfigFolder());

    // config/NAME a link to a folder outside: save-as refuses, load refuses.
    if (!MakeLink(outside.path(), named(QStringLiteral("uit"))))
        GTEST_SKIP() << NoLinksHere();
    EXPECT_FALSE(configs.SaveAs(QStringLiteral("uit")).Ok());
    EXPECT_FALSE(configs.Load(QStringLiteral("uit")).Ok());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{QStringLiteral("precious.dat")});
    EXPECT_TRUE(configs.Delete(QStringLiteral("uit")).Ok());
    EXPECT_TRUE(QFileInfo::exists(precious));

    // A linked file inside a named configuration: a save replaces the link, not what it names.
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    ASSERT_TRUE(QFile::remove(named(QStringLiteral("zomer/omnivel.dat"))));
    if (!MakeLink(precious, named(QStringLiteral("zomer/omnivel.dat"))))
        GTEST_SKIP() << NoLinksHere();
    EXPECT_FALSE(configs.Load(QStringLiteral("zomer")).Ok()) << "a link is not read";
    EXPECT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    EXPECT_EQ(FileBytes(precious), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo(named(QStringLiteral("zomer/omnivel.dat"))).isSymLink());

    // A linked backup folder.
    QTemporaryDir stick;
    if (!MakeLink(outside.path(), stick.filePath(QStringLiteral("Omnivel back up"))))
        GTEST_SKIP() << NoLinksHere();
    EXPECT_FALSE(configs.Export(stick.path()).Ok());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("precious.dat")});
}

#if defined(Q_OS_UNIX) // named pipes and /dev/zero
TEST_F(NamedSets, PipesAndDevicesAreRefusedWithoutBlocking)
{
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("winter")).Ok());
    ASSERT_TRUE(QFile::remove(named(QStringLiteral("zomer/omnivel.dat"))));
    ASSERT_EQ(::mkfifo(named(QStringLiteral("zomer/omnivel.dat")).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::remove(named(QStringLiteral("winter/AppImageList.dat"))));
    if (!MakeLink(QStringLiteral("/dev/zero"), named(QStringLiteral("winter/AppImageList.dat"))))
        GTEST_SKIP() << NoLinksHere();

    for (const char* name : {"zomer", "winter"}) {
        SCOPED_TRACE(name);
        const NamedConfigResult loaded = configs.Load(QString::fromLatin1(name));
        EXPECT_EQ(loaded.Result, NamedConfigResult::Status::Damaged);
        EXPECT_TRUE(filesOf(dir.path()) == live);
    }
    QTemporaryDir stick;
    const NamedConfigResult exported = configs.Export(stick.path());
    EXPECT_EQ(exported.Result, NamedConfigResult::Status::CopyFailed);
    EXPECT_EQ(exported.Problems.size(), 2u);

    // A pipe in the live folder: save-as says so and writes nothing under the name.
    ASSERT_TRUE(QFile::remove(path("environment.dat")));
    ASSERT_EQ(::mkfifo(path("environment.dat").toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(configs.SaveAs(QStringLiteral("lente")).Result, NamedConfigResult::Status::CopyFailed);
    EXPECT_FALSE(QFileInfo::exists(named(QStringLiteral("lente"))));
}
#endif

TEST_F(NamedSets, HiddenAndControlCharacterNamesAreRefusedAndNotLeftOutSilently)
{
    for (const char* name : {".verborgen", "twee\nregels"})
        EXPECT_EQ(configs.SaveAs(QString::fromUtf8(name)).Result, NamedConfigResult::Status::RefusedName);
    // One made by hand: not listed, and the export says it left it out.
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    ASSERT_TRUE(QDir().mkpath(named(QStringLiteral(".verborgen"))));
    EXPECT_EQ(configs.List(), QStringList{QStringLiteral("zomer")});
    QTemporaryDir stick;
    const NamedConfigResult exported = configs.Export(stick.path());
    EXPECT_EQ(exported.Result, NamedConfigResult::Status::CopyFailed);
    ASSERT_EQ(exported.Problems.size(), 1u);
    EXPECT_TRUE(exported.Problems[0].File.endsWith(QLatin1String(".verborgen")));
}

#if defined(Q_OS_UNIX) // a child by fork
TEST_F(NamedSets, AKillWhileANewNamedConfigurationIsMadeLeavesNoHalfOne)
{
    int steps = 0;
    HouseStore::SetStepHook([&](const HouseCommitStep&) { ++steps; return 0; });
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("proef")).Ok());
    HouseStore::SetStepHook({});
    ASSERT_TRUE(configs.Delete(QStringLiteral("proef")).Ok());
    for (int stop = 0; stop < steps; ++stop) {
        SCOPED_TRACE(stop);
        KilledAtStep(stop, [&] { configs.SaveAs(QStringLiteral("proef")); });
        // Listed only when whole, and a later save cleans up whatever the kill left.
        if (configs.List().contains(QStringLiteral("proef"))) {
            EXPECT_TRUE(filesOf(named(QStringLiteral("proef"))) == live);
        }
        ASSERT_TRUE(configs.SaveAs(QStringLiteral("ander")).Ok());
        EXPECT_EQ(QDir(configs.ConfigFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
                      QStringLiteral("omnivel-new")),
                  QStringList());
        configs.Delete(QStringLiteral("proef"));
        configs.Delete(QStringLiteral("ander"));
    }
}
#endif

} // namespace
