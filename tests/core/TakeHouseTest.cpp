/*
 * Runs the taking of a house, and the check that goes before it, on real temporary folders and
 * compares what is on disk before and after. The fixture writes a current house and an earlier one
 * with the program's own store, and a test then removes, damages or replaces entries in a folder.
 * Folder snapshots show that a refusal leaves both sides untouched and that a successful take does
 * not alter its source. The room name tells the houses apart: "Keuken" is the current one,
 * "Zolder" the earlier one.
 */
#include "core/TakeHouse.h"
#include "core/HouseStore.h"
#include "core/LoadSave.h"
#include "Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace {

using Status = NamedConfigResult::Status;

// On Unix lstat looks at the entry itself, so a link to a regular file does not count as one. It
// also opens nothing, so asking about a pipe cannot block.
bool regular(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
#else
    return QFileInfo(path).isFile();
#endif
}

// Every entry below a folder with its bytes (a folder as "<folder>", a link as its target).
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> entries;
    const QDir root(folder);
    // A std::function, because the lambda calls itself by name for each folder below. It holds the
    // map and the root by reference, so it must not outlive this call.
    const std::function<void(const QString&)> walk = [&](const QString& path) {
        // Hidden and System are needed to see everything: without them a stray dot file, a pipe or
        // a broken link would be left out and the comparison would miss it.
        for (const QFileInfo& info :
             QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString key = root.relativeFilePath(info.filePath());
            // Links are tested before folders because isDir follows a link: a link to a folder
            // would otherwise be walked into and its target's files recorded as if they were here.
            if (info.isSymLink()) {
                entries[key] = "-> " + info.symLinkTarget().toUtf8();
            } else if (info.isDir()) {
                entries[key] = "<folder>";
                walk(info.filePath());
            } else if (!regular(info.filePath())) {
                entries[key] = "<special>"; // a pipe is never opened: that would wait
            } else {
                entries[key] = FileBytes(info.filePath());
            }
        }
    };
    walk(folder);
    return entries;
}

// A current house and an earlier installation's folder, each written by the program's store.
class TakeHouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && earlier.isValid());
        writeHouse(home.path(), QStringLiteral("Keuken"), false);
        writeHouse(earlier.path(), QStringLiteral("Zolder"), true);
    }

    // With a picture, the room holds the index that Add returned, so the main file depends on
    // CustomRuimteImageList.dat. Without one the index is -1 and no list is needed. The damage
    // cases build on that dependence.
    static void writeHouse(const QString& folder, const QString& room, bool withPicture)
    {
        TLoadSave store(folder);
        store.Rooms[0].Name = room;
        store.Rooms[0].ImageIndex = withPicture ? store.CustomRuimteImageList.Add(QImage(130, 80, QImage::Format_RGB32)) : -1;
        ASSERT_TRUE(store.SaveAll().empty());
    }

    QString room(const QString& folder) const
    {
        const TLoadSave store(folder, TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_TRUE(store.LoadProblems.empty());
        return store.Rooms[0].Name;
    }
    QString inEarlier(const char* file) const { return earlier.filePath(QString::fromLatin1(file)); }

    // Each test gets a new fixture, so both folders start fresh, and they are deleted when the
    // fixture goes.
    QTemporaryDir home;
    QTemporaryDir earlier;
};

} // namespace

TEST_F(TakeHouseTest, ASoundHouseIsTakenWholeAndItsFolderIsLeftAsItWas)
{
    // The earlier installation lacks a file the current house has: the taken house lacks it too.
    ASSERT_TRUE(QFile::remove(inEarlier("CustomAppImageList.dat")));
    // Without this the later check that the file is gone from the current house would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(home.filePath("CustomAppImageList.dat")));
    const auto before = snapshot(earlier.path());

    EXPECT_TRUE(CheckHouseFolder(home.path(), earlier.path()).Ok());
    const NamedConfigResult taken = TakeHouse(home.path(), earlier.path());
    ASSERT_TRUE(taken.Ok()) << (taken.Problems.empty() ? "" : taken.Problems.front().Problem.toStdString());
    // Six house files less the one removed above.
    EXPECT_EQ(taken.FilesCopied, 5);

    EXPECT_EQ(room(home.path()), QStringLiteral("Zolder"));
    EXPECT_FALSE(QFile::exists(home.filePath("CustomAppImageList.dat")));
    for (const QString& file : HouseFileNames()) {
        if (file != QLatin1String("CustomAppImageList.dat"))
            EXPECT_EQ(FileBytes(home.filePath(file)), FileBytes(earlier.filePath(file))) << file.toStdString();
    }
    // Read only: no lock file, no journal, nothing recovered there.
    EXPECT_EQ(snapshot(earlier.path()), before);
}

TEST_F(TakeHouseTest, ADamagedHouseIsRefusedWithTheFileNamedAndNothingChanges)
{
    // File is the bare name, joined to the case's own folder when the problem is compared. When
    // the room's picture list is gone, the file named is omnivel.dat, which holds the index that
    // now points nowhere, and not the missing list. A missing list that nothing refers to is
    // accepted, as the test above shows.
    const struct {
        const char* What;
        const char* File; // the file the problem names
        std::function<void(const QString& folder)> Damage;
    } cases[] = {
        {"a picture list of garbage", "AppImageList.dat",
         [](const QString& f) { WriteFile(QDir(f).filePath("AppImageList.dat"), "garbage"); }},
        {"the main file cut short", "omnivel.dat",
         [](const QString& f) {
             const QString path = QDir(f).filePath("omnivel.dat");
             // The bytes are read before WriteFile is entered, so the file can be cut in place to
             // its first 1000 bytes.
             WriteFile(path, FileBytes(path).left(1000));
         }},
        {"a room's picture that its list no longer has", "omnivel.dat",
         [](const QString& f) { QFile::remove(QDir(f).filePath("CustomRuimteImageList.dat")); }},
        {"a folder in a file's place", "environment.dat",
         [](const QString& f) {
             QFile::remove(QDir(f).filePath("environment.dat"));
             QDir(f).mkdir("environment.dat");
         }},
#if defined(Q_OS_UNIX)
        {"a link in a file's place", "environment.dat",
         [](const QString& f) {
             // The link leads to the sound original, so reading through it would find good data:
             // the refusal has to come from the entry being a link.
             const QString path = QDir(f).filePath("environment.dat");
             QFile::rename(path, path + ".real");
             MakeLink(path + ".real", path);
         }},
        {"a pipe in a file's place", "omnivel.dat",
         [](const QString& f) {
             // Opening a pipe without a writer waits, so code that opened this one to read it
             // would hang the test instead of failing it.
             const QString path = QDir(f).filePath("omnivel.dat");
             QFile::remove(path);
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
         }},
#endif
    };
    // Taken once for all cases, so a change made by one of them also shows in those that follow.
    const auto current = snapshot(home.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir folder;
        writeHouse(folder.path(), QStringLiteral("Zolder"), true);
        c.Damage(folder.path());
        // Taken after the damage: the folder must stay exactly as damaged, with no repair and no
        // added files.
        const auto damaged = snapshot(folder.path());

        // The check and the take must agree on the status and on the file named first, so both
        // results go through the same expectations.
        const NamedConfigResult checkedFirst = CheckHouseFolder(home.path(), folder.path());
        const NamedConfigResult result = TakeHouse(home.path(), folder.path());
        for (const NamedConfigResult& r : {checkedFirst, result}) {
            EXPECT_EQ(r.Result, Status::Damaged);
            ASSERT_FALSE(r.Problems.empty());
            EXPECT_EQ(r.Problems.front().File, QDir(folder.path()).filePath(QString::fromLatin1(c.File)));
            EXPECT_FALSE(r.Problems.front().Problem.isEmpty());
        }
        EXPECT_EQ(snapshot(home.path()), current);
        EXPECT_EQ(snapshot(folder.path()), damaged);
    }
}

TEST_F(TakeHouseTest, AFolderWithoutAHouseTheHouseItselfOrNoFolderIsRefused)
{
    QTemporaryDir empty;
    WriteFile(empty.filePath("readme.txt"), "not a house");
    const auto current = snapshot(home.path());
    // A readable folder without house files gives NotFound. NoFolder covers a missing path, a
    // plain file and the current house itself, also when its path is spelled differently, as with
    // "/./".
    const struct {
        QString Folder;
        Status Expected;
    } cases[] = {
        {empty.path(), Status::NotFound},
        {home.path(), Status::NoFolder},
        {home.path() + "/./", Status::NoFolder},
        {empty.filePath("missing"), Status::NoFolder},
        {empty.filePath("readme.txt"), Status::NoFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder.toStdString());
        EXPECT_EQ(CheckHouseFolder(home.path(), c.Folder).Result, c.Expected);
        const NamedConfigResult result = TakeHouse(home.path(), c.Folder);
        EXPECT_EQ(result.Result, c.Expected);
        if (c.Expected == Status::NoFolder)
            EXPECT_FALSE(result.Problems.empty());
        EXPECT_EQ(snapshot(home.path()), current);
    }
}

TEST_F(TakeHouseTest, AFirstStartTakesAHouseIntoAFolderNotYetMade)
{
    // Two levels are missing, so the take has to make both. A folder that does not exist counts as
    // an empty house.
    const QString fresh = home.filePath("not/yet");
    EXPECT_TRUE(HouseIsEmpty(fresh));
    ASSERT_TRUE(TakeHouse(fresh, earlier.path()).Ok());
    EXPECT_FALSE(HouseIsEmpty(fresh));
    EXPECT_EQ(room(fresh), QStringLiteral("Zolder"));
}

#if defined(Q_OS_UNIX)
TEST_F(TakeHouseTest, AFolderThatCannotBeWrittenIsReadAsItIs)
{
    // An earlier installation under a folder the user may only read.
    ASSERT_EQ(::chmod(QFile::encodeName(earlier.path()).constData(), 0555), 0);
    // The result is kept and the write permission restored before any expectation, since the
    // temporary folder could not be emptied at the end without it.
    const NamedConfigResult taken = TakeHouse(home.path(), earlier.path());
    ::chmod(QFile::encodeName(earlier.path()).constData(), 0755);
    EXPECT_TRUE(taken.Ok());
    EXPECT_EQ(room(home.path()), QStringLiteral("Zolder"));
}
#endif

TEST(EarlierHouse, OnlyWindowsHasEarlierInstallationsToLookIn)
{
    QTemporaryDir program;
    // One byte is no loadable house, yet on Windows it is enough for the folder to be found: the
    // search does not require a sound file.
    WriteFile(program.filePath("omnivel.dat"), "x");
#if defined(_WIN32)
    EXPECT_EQ(FindEarlierHouse(program.filePath("house"), program.path()), QDir(program.path()).absolutePath());
    // The configuration folder itself is no earlier installation.
    EXPECT_TRUE(FindEarlierHouse(program.path(), program.path()).isEmpty());
#else
    EXPECT_TRUE(EarlierHouseFolders(program.filePath("house"), program.path()).isEmpty());
#endif
}
