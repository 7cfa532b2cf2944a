// Deleting named configurations and cleaning up after cut-off saves: the store removes only
// what it made itself, a delete never leaves the configuration's file system and never shows
// half a configuration, and names as long as a folder name may be work everywhere.
#include "ConfigFixture.h"
#include "Files.h"

#include "core/HouseStore.h"
#include "core/NamedConfigs.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

// The six files of a folder by name (missing ones left out).
std::map<QString, QByteArray> houseFilesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : HouseFileNames()) {
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            files[name] = FileBytes(QDir(folder).filePath(name));
    }
    return files;
}

// The hidden entries of a folder, the lock of a house folder left out.
QStringList hiddenIn(const QString& folder)
{
    QStringList hidden = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    hidden.removeIf([](const QString& entry) { return !entry.startsWith(QLatin1Char('.')) || entry == HouseLock::FileName(); });
    return hidden;
}

// A house whose device points at its last picture, so its main file with fewer pictures
// (another house's) does not load cleanly.
void saveHouse(const QString& folder, int pictures, const QString& room)
{
    TLoadSave store(folder);
    store.CustomAppImageList.Clear();
    for (int i = 0; i < pictures; ++i) {
        QImage image(130, 80, QImage::Format_RGB32);
        image.fill(qRgb(i * 9, 60, 30));
        store.CustomAppImageList.Add(image);
    }
    store.Rooms[0].Name = room;
    store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
    store.Rooms[0].Devices[0].ImageIndex = pictures - 1;
    ASSERT_TRUE(store.SaveAll().empty());
}

struct ChildEnd {
    int Status = -1;
    QString Report; // what the child wrote back: its failed checks, or "skip: why"
};

// Runs work in a child process; the text it returns comes back to the test. At the step
// `stop` of the store's seam (counted from 0) the child dies as a kill would, or, with
// `failWith`, that step fails with the system error instead.
ChildEnd inChild(const std::function<QString()>& work, int stop = -1, int failWith = 0)
{
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        int step = 0;
        HouseStore::SetStepHook([&](const HouseCommitStep&) {
            if (step++ != stop)
                return 0;
            if (failWith == 0)
                ::_exit(9);
            return failWith;
        });
        const QByteArray report = work().toUtf8();
        for (qsizetype done = 0; done < report.size();) {
            const ssize_t n = ::write(pipeEnds[1], report.constData() + done, static_cast<size_t>(report.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(report.isEmpty() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        report.append(buffer, n);
    }
    ::close(pipeEnds[0]);
    ChildEnd end;
    EXPECT_EQ(::waitpid(child, &end.Status, 0), child);
    end.Report = QString::fromUtf8(report);
    return end;
}

// A mount namespace of the child's own, so the test may mount there: as root, or as a user
// in a user namespace of its own. Empty when it has one; else why not.
QString ownMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        const auto put = [](const char* file, const QByteArray& text) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return QStringLiteral("no user namespace of its own");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

QString mountFailure(const char* what, const QString& where)
{
    return QStringLiteral("skip: %1 cannot be mounted on %2 (%3)")
        .arg(QLatin1String(what), where, QString::fromLocal8Bit(std::strerror(errno)));
}

class SetFolders : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        saveHouse(dir.path(), 12, QStringLiteral("Live"));
        live = houseFilesIn(dir.path());
    }
    void TearDown() override
    {
        HouseStore::SetStepHook({});
        ConfigFixture::TearDown();
    }
    QString named(const QString& name) const { return QDir(configs.ConfigFolder()).filePath(name); }

    NamedConfigurations configs{dir.path()};
    std::map<QString, QByteArray> live;
};

TEST_F(SetFolders, FilesOfTheUsersBesideTheHouseAreNeverTakenForTemporaries)
{
    // A house file's name, a dot and six letters or digits: earlier versions' temporaries
    // looked so, and so do the user's own notes and copies.
    const char* const own[] = {"omnivel.dat.backup", "environment.dat.before", "AppImageList.dat.notes1",
                               "CustomAppImageList.dat.Xy12Zw"};
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    for (const QString& folder : {dir.path(), named(QStringLiteral("zomer"))}) {
        for (const char* name : own)
            WriteFile(QDir(folder).filePath(QString::fromLatin1(name)), QByteArray("mine: ") + name);
        // A folder of the user's in such a name, with a file in it.
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("RuimteImageList.dat.photos")));
        WriteFile(QDir(folder).filePath(QStringLiteral("RuimteImageList.dat.photos/kamer.jpg")), "photo");
    }
    // What the store did make itself, a save cut off before its journal, still goes.
    WriteFile(dir.filePath(QStringLiteral(".omnivel.dat.omnivel-new")), "half a save");

    const struct {
        const char* What;
        std::function<void()> Run;
    } ways[] = {
        {"a start", [&] { const TLoadSave start(dir.path()); }},
        {"a save", [&] { saveHouse(dir.path(), 12, QStringLiteral("Live")); }},
        {"a load", [&] { EXPECT_TRUE(configs.Load(QStringLiteral("zomer")).Ok()); }},
        {"a save as an existing name", [&] { EXPECT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.What);
        way.Run();
        for (const QString& folder : {dir.path(), named(QStringLiteral("zomer"))}) {
            SCOPED_TRACE(folder.toStdString());
            for (const char* name : own)
                EXPECT_EQ(FileBytes(QDir(folder).filePath(QString::fromLatin1(name))).toStdString(), std::string("mine: ") + name);
            EXPECT_EQ(FileBytes(QDir(folder).filePath(QStringLiteral("RuimteImageList.dat.photos/kamer.jpg"))).toStdString(), "photo");
        }
        EXPECT_EQ(hiddenIn(dir.path()), QStringList());
    }
}

TEST_F(SetFolders, ADeleteNeverLeavesTheConfigurationsFileSystem)
{
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("zomer")).Ok());
    QTemporaryDir elsewhere;
    WriteFile(elsewhere.filePath(QStringLiteral("brief.txt")), "keep me");

    const ChildEnd end = inChild([&]() -> QString {
        if (const QString why = ownMountNamespace(); !why.isEmpty())
            return QStringLiteral("skip: ") + why;
        QStringList failed;
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                failed << what;
        };
        // Inside a configuration: a file system of its own, and a folder of the same one
        // bound in from elsewhere.
        const QString disk = named(QStringLiteral("zomer/opslag"));
        const QString bound = named(QStringLiteral("zomer/gebonden"));
        QDir().mkpath(disk);
        QDir().mkpath(bound);
        if (::mount("none", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=1m") != 0)
            return mountFailure("tmpfs", disk);
        if (::mount(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(bound).constData(), nullptr, MS_BIND,
                    nullptr)
            != 0)
            return mountFailure("a bind mount", bound);
        WriteFile(disk + QStringLiteral("/foto.jpg"), "on the other disk");
        // And a configuration that is a mount point itself.
        const QString mounted = named(QStringLiteral("winter"));
        QDir().mkpath(mounted);
        if (::mount("none", QFile::encodeName(mounted).constData(), "tmpfs", 0, "size=4m") != 0)
            return mountFailure("tmpfs", mounted);
        check(configs.SaveAs(QStringLiteral("winter")).Ok(), QStringLiteral("winter is saved"));

        for (const char* name : {"zomer", "winter"}) {
            const std::map<QString, QByteArray> before = houseFilesIn(named(QString::fromLatin1(name)));
            const NamedConfigResult deleted = configs.Delete(QString::fromLatin1(name));
            check(!deleted.Ok(), QStringLiteral("deleting %1 is refused").arg(QLatin1String(name)));
            check(!deleted.Problems.empty() && deleted.Problems[0].Problem.contains(QLatin1String("mount point")),
                  QStringLiteral("deleting %1 names the mount point: %2")
                      .arg(QLatin1String(name), deleted.Problems.empty() ? QString() : deleted.Problems[0].Problem));
            check(configs.List().contains(QLatin1String(name)), QStringLiteral("%1 is still listed").arg(QLatin1String(name)));
            check(before.size() == 6 && houseFilesIn(named(QString::fromLatin1(name))) == before,
                  QStringLiteral("%1 is whole").arg(QLatin1String(name)));
        }
        check(FileBytes(disk + QStringLiteral("/foto.jpg")) == "on the other disk", QStringLiteral("the other disk's file stays"));
        check(FileBytes(elsewhere.filePath(QStringLiteral("brief.txt"))) == "keep me", QStringLiteral("the bound folder's file stays"));
        check(hiddenIn(configs.ConfigFolder()).isEmpty(), QStringLiteral("nothing is left aside"));
        return failed.join(QStringLiteral("; "));
    });
    if (end.Report.startsWith(QLatin1String("skip: ")))
        GTEST_SKIP() << end.Report.mid(6).toStdString();
    EXPECT_TRUE(WIFEXITED(end.Status) && WEXITSTATUS(end.Status) == 0) << end.Report.toStdString();
}

TEST_F(SetFolders, ADeleteCutOffAtAnyStepLeavesTheConfigurationWholeOrGone)
{
    saveHouse(dir.filePath(QStringLiteral("other")), 3, QStringLiteral("Weg"));
    const std::map<QString, QByteArray> gone = houseFilesIn(dir.filePath(QStringLiteral("other")));
    const auto makeIt = [&] {
        // A configuration with fewer pictures than the live house: half of it over the live
        // one would pass for a house.
        ASSERT_TRUE(QDir().mkpath(named(QStringLiteral("weg"))));
        for (const auto& [file, bytes] : gone)
            WriteFile(named(QStringLiteral("weg/")) + file, bytes);
    };
    makeIt();
    int steps = 0;
    HouseStore::SetStepHook([&](const HouseCommitStep&) { ++steps; return 0; });
    ASSERT_TRUE(configs.Delete(QStringLiteral("weg")).Ok());
    HouseStore::SetStepHook({});
    // Taking it out of the list, and each of its files.
    ASSERT_GE(steps, 7);

    ASSERT_TRUE(configs.SaveAs(QStringLiteral("ander")).Ok());
    // What removes a half-deleted configuration.
    const struct {
        const char* What;
        std::function<void()> Run;
    } cleaners[] = {
        {"a start", [&] { const TLoadSave start(dir.path()); }},
        {"a load", [&] { EXPECT_TRUE(configs.Load(QStringLiteral("ander")).Ok()); }},
        {"a later delete",
         [&] {
             ASSERT_TRUE(configs.SaveAs(QStringLiteral("nog een")).Ok());
             EXPECT_TRUE(configs.Delete(QStringLiteral("nog een")).Ok());
         }},
    };
    for (const int failWith : {0, EIO}) {
        for (int stop = 0; stop < steps; ++stop) {
            for (const auto& cleaner : cleaners) {
                SCOPED_TRACE(testing::Message() << (failWith ? "an I/O error" : "a kill") << " at step " << stop << ", then "
                                                << cleaner.What);
                makeIt();
                const ChildEnd end = inChild(
                    [&] {
                        const NamedConfigResult deleted = configs.Delete(QStringLiteral("weg"));
                        if (deleted.Ok())
                            return QStringLiteral("done");
                        return deleted.Problems.empty() ? QStringLiteral("failed without a reason") : deleted.Problems[0].Problem;
                    },
                    stop, failWith);
                if (failWith) {
                    EXPECT_TRUE(end.Report.contains(SystemErrorText(EIO))) << "the system's reason: " << end.Report.toStdString();
                }
                // Listed only while whole; otherwise nothing of it loads.
                if (configs.List().contains(QStringLiteral("weg"))) {
                    EXPECT_TRUE(houseFilesIn(named(QStringLiteral("weg"))) == gone);
                } else {
                    EXPECT_EQ(configs.Load(QStringLiteral("weg")).Result, NamedConfigResult::Status::NotFound);
                    EXPECT_TRUE(houseFilesIn(dir.path()) == live);
                }
                cleaner.Run();
                EXPECT_EQ(hiddenIn(configs.ConfigFolder()), QStringList());
                configs.Delete(QStringLiteral("weg"));
            }
        }
    }
}

TEST_F(SetFolders, NamesAsLongAsAFolderNameMayBeWorkEverywhere)
{
    const struct {
        const char* What;
        QString Name;
    } names[] = {
        {"237 bytes", QString(237, QLatin1Char('a'))},
        {"255 bytes", QString(255, QLatin1Char('z'))},
        {"255 bytes of UTF-8", QString(85, QChar(0x20AC))},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.What);
        ASSERT_GE(QFile::encodeName(n.Name).size(), 237);
        const NamedConfigResult saved = configs.SaveAs(n.Name);
        ASSERT_TRUE(saved.Ok()) << (saved.Problems.empty() ? "" : saved.Problems[0].Problem.toStdString());
        EXPECT_TRUE(configs.List().contains(n.Name));
        saveHouse(dir.path(), 2, QStringLiteral("Anders"));
        EXPECT_TRUE(configs.Load(n.Name).Ok());
        EXPECT_TRUE(houseFilesIn(dir.path()) == live);

        QTemporaryDir stick;
        const NamedConfigResult exported = configs.Export(stick.path());
        EXPECT_TRUE(exported.Ok()) << (exported.Problems.empty() ? "" : exported.Problems[0].Problem.toStdString());
        const QString backup = stick.filePath(QStringLiteral("Omnivel back up"));
        EXPECT_TRUE(houseFilesIn(QDir(backup).filePath(n.Name)) == live);
        QTemporaryDir otherHome;
        const NamedConfigurations other(otherHome.path());
        const NamedConfigResult imported = other.Import(backup);
        EXPECT_TRUE(imported.Ok()) << (imported.Problems.empty() ? "" : imported.Problems[0].Problem.toStdString());
        EXPECT_TRUE(other.List().contains(n.Name));

        EXPECT_TRUE(configs.Delete(n.Name).Ok());
        EXPECT_FALSE(configs.List().contains(n.Name));
        EXPECT_EQ(hiddenIn(configs.ConfigFolder()), QStringList());
    }
}

TEST_F(SetFolders, WhatACutOffBackupLeftIsRemovedByTheNextLoadOrStart)
{
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("ander")).Ok());
    const QString automatic = configs.FreeAutomaticName(QDateTime(QDate(2026, 12, 14), QTime(8, 15)));
    int steps = 0;
    HouseStore::SetStepHook([&](const HouseCommitStep&) { ++steps; return 0; });
    ASSERT_TRUE(configs.SaveAs(automatic).Ok());
    HouseStore::SetStepHook({});
    ASSERT_TRUE(configs.Delete(automatic).Ok());

    const struct {
        const char* What;
        std::function<void()> Run;
    } cleaners[] = {
        {"a load without a backup", [&] { EXPECT_TRUE(configs.Load(QStringLiteral("ander")).Ok()); }},
        {"a start", [&] { const TLoadSave start(dir.path()); }},
    };
    for (int stop = 0; stop < steps; ++stop) {
        for (const auto& cleaner : cleaners) {
            SCOPED_TRACE(testing::Message() << "a kill at step " << stop << ", then " << cleaner.What);
            inChild([&] { return configs.SaveAs(automatic).Ok() ? QString() : QStringLiteral("failed"); }, stop);
            if (configs.List().contains(automatic)) {
                EXPECT_TRUE(houseFilesIn(named(automatic)) == live);
            }
            cleaner.Run();
            EXPECT_EQ(hiddenIn(configs.ConfigFolder()), QStringList());
            configs.Delete(automatic);
        }
    }
}

TEST_F(SetFolders, CleaningUpLeavesASaveThatIsStillRunningAlone)
{
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("ander")).Ok());
    int go[2];
    int paused[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(paused), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        ::close(paused[0]);
        // The save stops at its first staged file, and goes on when the test says so.
        bool stopped = false;
        HouseStore::SetStepHook([&](const HouseCommitStep& step) {
            if (step.Step == HouseCommitStep::Kind::WriteStaged && !stopped) {
                stopped = true;
                char byte = 1;
                if (::write(paused[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1)
                    ::_exit(3);
            }
            return 0;
        });
        ::_exit(configs.SaveAs(QStringLiteral("proef")).Ok() ? 0 : 1);
    }
    ::close(go[0]);
    ::close(paused[1]);
    char byte = 0;
    EXPECT_EQ(::read(paused[0], &byte, 1), 1) << "the other save stopped half way";
    EXPECT_FALSE(hiddenIn(configs.ConfigFolder()).isEmpty()) << "the save is staged";

    // Everything that cleans up, while the other program's save is half way.
    { const TLoadSave start(dir.path()); }
    EXPECT_TRUE(configs.Load(QStringLiteral("ander")).Ok());
    EXPECT_TRUE(configs.SaveAs(QStringLiteral("nog een")).Ok());
    EXPECT_TRUE(configs.Delete(QStringLiteral("nog een")).Ok());
    QTemporaryDir stick;
    EXPECT_TRUE(configs.Export(stick.path()).Ok());
    configs.Import(stick.filePath(QStringLiteral("Omnivel back up")));

    // Closing lets the child go on (and ends it if it is still waiting after a failure).
    EXPECT_EQ(::write(go[1], &byte, 1), 1);
    ::close(go[1]);
    ::close(paused[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other save went through";
    EXPECT_TRUE(configs.List().contains(QStringLiteral("proef")));
    EXPECT_TRUE(houseFilesIn(named(QStringLiteral("proef"))) == live);
    EXPECT_EQ(hiddenIn(configs.ConfigFolder()), QStringList());
}

} // namespace
