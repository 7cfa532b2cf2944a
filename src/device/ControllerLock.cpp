#include "device/ControllerLock.h"

#include "device/DeviceLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <utility>

#if defined(_WIN32)
#include "core/HouseFolder.h"
#include "core/WindowsFolders.h"
#endif

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString lockFileName(const QString& identity)
{
    QString readable;
    for (QChar c : identity.left(60)) {
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_' || c == u'.';
        readable += safe ? c : QChar(u'_');
    }
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("omnivel-controller-%1-%2.lock").arg(readable, QString::fromLatin1(hash));
}

#if defined(Q_OS_UNIX)

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// Opens the lock folder, making it private when it is missing. Whoever else can write in it
// could take a controller's lock away or plant a link, so it is used only when it is a real
// folder, this user's, and closed to everyone else.
int openLockFolder(const QString& folder, QString* problem)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("the controller's lock folder %1 cannot be made: %2").arg(folder, systemError(errno));
        return -1;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int number = errno;
        *problem = number == ELOOP || number == ENOTDIR
            ? QStringLiteral("the controller's lock folder %1 is not a folder (a link or a file is in its place); "
                             "remove it and try again")
                  .arg(folder)
            : QStringLiteral("the controller's lock folder %1 cannot be opened: %2").arg(folder, systemError(number));
        return -1;
    }
    struct stat st {};
    QString refused;
    if (::fstat(fd, &st) != 0)
        refused = QStringLiteral("cannot be checked: %1").arg(systemError(errno));
    else if (st.st_uid != ::getuid())
        refused = QStringLiteral("belongs to another user (uid %1)").arg(st.st_uid);
    else if ((st.st_mode & 077) != 0)
        refused = QStringLiteral("is open to other users (mode %1)").arg(st.st_mode & 0777, 4, 8, QChar(u'0'));
    if (!refused.isEmpty()) {
        ::close(fd);
        *problem = QStringLiteral("the controller's lock folder %1 %2: it is not used; remove it and try again")
                       .arg(folder, refused);
        return -1;
    }
    return fd;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#endif

} // namespace

ControllerLock::ControllerLock(const QString& identity, const QString& parent)
    : m_identity(identity), m_parent(parent), m_path(LockFilePath(identity, parent))
{
}

ControllerLock::~ControllerLock()
{
    release();
}

QString ControllerLock::DefaultParent()
{
#if defined(Q_OS_UNIX)
    // Not TMPDIR nor the runtime folder: a process started by cron, a service or a login
    // shell must land on the same file as the desktop session.
    return QStringLiteral("/tmp");
#else
    // The user's local application data, which a scheduled task of the user's sees too
    // (TEMP may differ between them).
    const QString local = UserLocalAppData();
    return local.isEmpty() ? QDir::tempPath() : QDir(local).filePath(QStringLiteral("Varnholt/Omnivel"));
#endif
}

QString ControllerLock::LockFolder(const QString& parent)
{
#if defined(Q_OS_UNIX)
    return QDir(parent).filePath(QStringLiteral("omnivel-%1").arg(::getuid()));
#else
    return QDir(parent).filePath(QStringLiteral("controller-locks"));
#endif
}

QString ControllerLock::LockFilePath(const QString& identity, const QString& parent)
{
    return QDir(LockFolder(parent)).filePath(lockFileName(identity));
}

bool ControllerLock::tryAcquire(int waitMs)
{
    if (m_held)
        return true;
    m_problem.clear();
    // A holder that is gone has let go with its process; only a live one makes us wait, and
    // never longer than waitMs, however long its transfer (a firmware update) runs.
    const QDeadlineTimer deadline(std::max(0, waitMs));
    bool busy = false;
    while (!lockOnce(&busy)) {
        if (!busy) {
            qCWarning(lcDevice).noquote() << m_problem;
            return false;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
    }
    if (!m_held) {
#if defined(Q_OS_UNIX)
        qCInfo(lcDevice) << "controller" << m_identity << "is busy with another program";
#endif
        return false;
    }
    return true;
}

#if defined(Q_OS_UNIX)

bool ControllerLock::lockOnce(bool* busy)
{
    *busy = false;
    if (m_folderFd < 0) {
        m_folderFd = openLockFolder(LockFolder(m_parent), &m_problem);
        if (m_folderFd < 0)
            return false;
    }
    const QByteArray name = QFile::encodeName(QFileInfo(m_path).fileName());
    for (;;) {
        const int fd = ::openat(m_folderFd, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                0600);
        if (fd < 0) {
            m_problem = QStringLiteral("the controller's lock %1 cannot be opened: %2").arg(m_path, systemError(errno));
            return false;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
            ::close(fd);
            m_problem = QStringLiteral("the controller's lock %1 is not a lock file of this user's").arg(m_path);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            ::close(fd);
            if (number == EWOULDBLOCK || number == EINTR) {
                *busy = true;
            } else {
                m_problem = QStringLiteral("the controller's lock %1 cannot be taken: %2").arg(m_path, systemError(number));
            }
            return false;
        }
        // The last holder removes the file as it lets go: a lock on a file that is no longer
        // there keeps nobody out, so it is taken again on the file that is.
        struct stat now {};
        if (::fstatat(m_folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(st, now)) {
            ::close(fd);
            continue;
        }
        // Who holds it, for the one who waits (read by nobody but a person).
        const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + ' '
            + QCoreApplication::applicationName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.constData(), static_cast<size_t>(holder.size()), 0);
        }
        m_fd = fd;
        m_held = true;
        return true;
    }
}

void ControllerLock::release()
{
    if (m_fd >= 0) {
        // Removed while still held, so no one can take the old file after it is gone.
        ::unlinkat(m_folderFd, QFile::encodeName(QFileInfo(m_path).fileName()).constData(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
    m_held = false;
}

#else // Windows: a lock of the system's on a file in the user's local application data.

bool ControllerLock::lockOnce(bool* busy)
{
    *busy = false;
    QString error;
    const HouseFolder folder = HouseFolder::Open(LockFolder(m_parent), true, &error);
    if (!folder.IsOpen()) {
        m_problem = QStringLiteral("the controller's lock folder cannot be opened: %1").arg(error);
        return false;
    }
    // The system lets go of it when the process ends, however it ends: a transfer that takes
    // long (a firmware update) never makes it stale, a killed holder never blocks the next.
    m_fd = folder.TakeLock(QFileInfo(m_path).fileName(), true, 0, &error, busy);
    m_held = m_fd >= 0;
    if (!m_held && !*busy)
        m_problem = QStringLiteral("the controller's lock %1 cannot be taken: %2").arg(m_path, error);
    return m_held;
}

void ControllerLock::release()
{
    HouseFolder::ReleaseLock(std::exchange(m_fd, -1));
    m_held = false;
}

#endif
