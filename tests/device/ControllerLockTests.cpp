/*
 * Checks that a lock named by a controller's identity has one holder at a time, across objects and
 * across processes. The tests go from plain taking and releasing, through the file name made from
 * an identity, to a lock whose owner has died. The identities that are locked carry the process
 * id, so runs at the same time do not block each other.
 */
#include "device/ControllerLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ControllerLock, OneHolderAtATimeUntilItLetsGo)
{
    const QString identity = QStringLiteral("test:one-holder:%1").arg(::getpid());
    auto first = std::make_unique<ControllerLock>(identity);
    ASSERT_TRUE(first->tryAcquire(0));
    EXPECT_TRUE(first->tryAcquire(0)) << "a holder may ask again";
    ControllerLock second(identity);
    EXPECT_FALSE(second.tryAcquire(0));
    EXPECT_FALSE(second.tryAcquire(50)) << "waits, then gives up";
    ControllerLock elsewhere(identity + QStringLiteral(":other"));
    EXPECT_TRUE(elsewhere.tryAcquire(0)) << "another controller is another lock";
    first.reset(); // released with the object
    EXPECT_TRUE(second.tryAcquire(0));
    second.release();
    EXPECT_FALSE(second.isHeld());
    EXPECT_FALSE(QFileInfo::exists(second.filePath()));
}

TEST(ControllerLock, NamesASafeFileForAnyIdentity)
{
    // The two sim: paths become equal if each unusual character is merely replaced by an
    // underscore, so the file name has to carry something more of the identity.
    const QStringList identities = {QStringLiteral("/dev/hidraw3"), QStringLiteral("sim:/tmp/a b/../state"),
                                    QStringLiteral("sim:/tmp/a_b/.._state"), QString(300, QChar(u'x')),
                                    QStringLiteral("\u00e9\u00e8:*?<>|\\")};
    QStringList names;
    for (const QString& identity : identities) {
        const QFileInfo file(ControllerLock::LockFilePath(identity));
        EXPECT_EQ(file.absolutePath(), QDir(ControllerLock::LockFolder()).absolutePath());
        EXPECT_TRUE(QDir(file.absolutePath()).exists());
        EXPECT_LE(file.fileName().size(), 120);
        for (QChar c : file.fileName())
            EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') << file.fileName().toStdString();
        names << file.fileName();
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), identities.size()) << "two identities never share a lock";
}

// A program that ended without letting go (a crash) leaves a stale lock that the next takes.
TEST(ControllerLock, ALockLeftByAProcessThatIsGoneIsTakenOver)
{
    const QString identity = QStringLiteral("test:crashed:%1").arg(::getpid());
    const QString path = ControllerLock::LockFilePath(identity);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The destructor of QLockFile would unlock and remove the file; _exit skips it, and also
        // keeps the child from running on into the parent's tests.
        QLockFile file(path);
        ::_exit(file.tryLock(0) ? 0 : 1); // never unlocked
    }
    int status = 0;
    // Waiting also reaps the child; until then its process id still exists and the lock could pass
    // for a live one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(path));
    ControllerLock lock(identity);
    EXPECT_TRUE(lock.tryAcquire(0));
}

} // namespace
