/*
 * Tests ControllerLock on the real file system: exclusion between holders, the file name made from
 * an identity and, on Unix, takeover after a crash and refusal of a lock folder that others could
 * tamper with. Tests that take a lock in the default folder put the process id in the identity, so
 * runs side by side do not meet. The folder tests pass a temporary parent instead. There each
 * planted case prepares the folder's path first, then one shared body tries the lock and checks
 * the reason and that nothing was made.
 */
#include "device/ControllerLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

TEST(ControllerLock, OneHolderAtATimeUntilItLetsGo)
{
    const QString identity = QStringLiteral("test:one-holder:%1").arg(QCoreApplication::applicationPid());
    auto first = std::make_unique<ControllerLock>(identity);
    ASSERT_TRUE(first->tryAcquire(0)) << first->problem().toStdString();
    EXPECT_TRUE(first->tryAcquire(0)) << "a holder may ask again";
    // A second object in the same process must be refused too, so the lock has to work between
    // objects and not only between processes.
    ControllerLock second(identity);
    EXPECT_FALSE(second.tryAcquire(0));
    EXPECT_FALSE(second.tryAcquire(50)) << "waits, then gives up";
    EXPECT_TRUE(second.problem().isEmpty()) << "busy is no problem of the lock";
    ControllerLock elsewhere(identity + QStringLiteral(":other"));
    EXPECT_TRUE(elsewhere.tryAcquire(0)) << "another controller is another lock";
    first.reset(); // released with the object
    EXPECT_TRUE(second.tryAcquire(0));
    second.release();
    EXPECT_FALSE(second.isHeld());
#if defined(Q_OS_UNIX)
    EXPECT_FALSE(QFileInfo::exists(second.filePath()));
#endif
    // Windows keeps the file: one another program holds open would stay, pending deletion,
    // where nobody could open it to wait for the lock.
}

TEST(ControllerLock, NamesASafeFileForAnyIdentity)
{
    // Swapping each odd character for an underscore would not be enough: the second and third
    // identity would both end in "a_b_.._state". The 300 letters force a shortened name.
    const QStringList identities = {QStringLiteral("/dev/hidraw3"), QStringLiteral("sim:/tmp/a b/../state"),
                                    QStringLiteral("sim:/tmp/a_b/.._state"), QString(300, QChar(u'x')),
                                    QStringLiteral("\u00e9\u00e8:*?<>|\\")};
    QStringList names;
    for (const QString& identity : identities) {
        const QFileInfo file(ControllerLock::LockFilePath(identity));
        // The slashes and ".." inside an identity must not lead out of the lock folder.
        EXPECT_EQ(file.absolutePath(), QDir(ControllerLock::LockFolder()).absolutePath());
        EXPECT_LE(file.fileName().size(), 120);
        for (QChar c : file.fileName())
            EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') << file.fileName().toStdString();
        names << file.fileName();
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), identities.size()) << "two identities never share a lock";
}

#if defined(Q_OS_UNIX) // fork, file modes and owners: the POSIX lock folder
// A program that ended without letting go (a crash) leaves its lock file; the next one takes it.
TEST(ControllerLock, ALockLeftByAProcessThatIsGoneIsTakenOver)
{
    // Made before the fork, so parent and child use the same process id and thus the same lock.
    const QString identity = QStringLiteral("test:crashed:%1").arg(::getpid());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors, and the exit code carries the result because a failed
        // expectation in the child would not reach the parent's test run.
        auto* held = new ControllerLock(identity); // never released
        ::_exit(held->tryAcquire(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Without a file left behind, the last expectation would pass with nothing to take over.
    ASSERT_TRUE(QFileInfo::exists(ControllerLock::LockFilePath(identity)));
    ControllerLock lock(identity);
    EXPECT_TRUE(lock.tryAcquire(0));
}

// Whoever can write in the lock folder could plant a link there or take a controller's lock
// away: a folder that is not the user's own and closed to others is refused, with a reason,
// and nothing is made through it.
struct PlantedCase {
    const char* Name;
    std::function<void(const QString& folder, const QString& elsewhere)> Plant;
    // A part of the problem text that the refusal must contain.
    const char* Says;
    bool NeedsRoot = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlantedCase.
void PrintTo(const PlantedCase& planted, std::ostream* out)
{
    *out << planted.Name;
}

class PlantedLockFolder : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedLockFolder, IsRefusedAndLeftAsItIs)
{
    const PlantedCase& c = GetParam();
    if (c.NeedsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // What a link would lead to: a folder of this user's, as private as the real one.
    const QString elsewhere = parent.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    // With mode 0700 on the target, the link case can be refused only for being a link, not for
    // what it leads to.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
    const QString folder = ControllerLock::LockFolder(parent.path());
    c.Plant(folder, elsewhere);

    const QString identity = QStringLiteral("test:planted");
    ControllerLock lock(identity, parent.path());
    EXPECT_FALSE(lock.tryAcquire(0));
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(lock.problem().contains(c.Says)) << lock.problem().toStdString();
    EXPECT_TRUE(lock.problem().contains(QFileInfo(folder).fileName())) << lock.problem().toStdString();
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing was made through the link";
    // exists() follows links, so the dangling link of the last case counts as absent unless its
    // target was created.
    EXPECT_FALSE(QFileInfo::exists(ControllerLock::LockFilePath(identity, parent.path()))) << "no lock was written";
}

// Returns void because the ASSERT macros need it. The mode is set by chmod since mkdir is subject
// to the umask: under 022 a new folder gets 0755, never the 0770 one case asks for.
void makeFolder(const QString& folder, mode_t mode)
{
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedLockFolder,
    ::testing::Values(
        PlantedCase{"ALinkToAPrivateFolder",
                    [](const QString& folder, const QString& elsewhere) {
                        ASSERT_TRUE(QFile::link(elsewhere, folder));
                    },
                    "is not a folder"},
        PlantedCase{"AFileInItsPlace",
                    [](const QString& folder, const QString&) {
                        QFile file(folder);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    },
                    "is not a folder"},
        PlantedCase{"AFolderOthersCanRead", [](const QString& folder, const QString&) { makeFolder(folder, 0755); },
                    "is open to other users (mode 0755)"},
        PlantedCase{"AFolderItsGroupCanWrite", [](const QString& folder, const QString&) { makeFolder(folder, 0770); },
                    "is open to other users (mode 0770)"},
        PlantedCase{"AFolderOfAnotherUser",
                    [](const QString& folder, const QString&) {
                        makeFolder(folder, 0700);
                        // The mode stays 0700, which leaves the owner as the one reason to refuse.
                        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 4242, 4242), 0);
                    },
                    "belongs to another user (uid 4242)", true},
        PlantedCase{"ALinkAsTheLockFile",
                    [](const QString& folder, const QString& elsewhere) {
                        makeFolder(folder, 0700);
                        // The target "taken" does not exist: an open that followed the link and
                        // created the file would put it in elsewhere, which the test body expects
                        // empty. The identity must match the one in the body, or the link would
                        // lie at another lock's path.
                        ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath(QStringLiteral("taken")),
                                                ControllerLock::LockFilePath(QStringLiteral("test:planted"),
                                                                             QFileInfo(folder).absolutePath())));
                    },
                    "cannot be opened"}),
    [](const ::testing::TestParamInfo<PlantedCase>& param) { return std::string(param.param.Name); });

// A missing folder is made private; once made it serves every later lock.
TEST(ControllerLock, MakesItsFolderPrivate)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // With an empty mask the system strips no permission bits, so the 0700 checked below must come
    // from the lock's own code. The mask belongs to the whole process and is put back before an
    // ASSERT can leave the test.
    const mode_t mask = ::umask(0);
    ControllerLock lock(QStringLiteral("test:private"), parent.path());
    const bool held = lock.tryAcquire(0);
    ::umask(mask);
    ASSERT_TRUE(held) << lock.problem().toStdString();
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder would not pass as one.
    ASSERT_EQ(::lstat(QFile::encodeName(ControllerLock::LockFolder(parent.path())).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    lock.release();
    ControllerLock again(QStringLiteral("test:private"), parent.path());
    EXPECT_TRUE(again.tryAcquire(0)) << again.problem().toStdString();
}

#endif

} // namespace
