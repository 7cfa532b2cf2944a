/*
 * Holds an exclusive lock file per key, so that a second process asking for the same key is
 * refused at once. The constructor only works out the path; tryAcquire() does the work and leaves
 * either a holder's process id or a problem text when it fails. On Unix the lock is a flock that
 * lives as long as the open descriptor, elsewhere a QLockFile does the job.
 */
#include "bridge/BridgeLock.h"

#include "device/ControllerLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Hashing turns a key of any length, slashes included, into 16 hex digits that fit in a file name.
QString lockName(const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("omnivel-bridge-%1.lock").arg(QString::fromLatin1(hash));
}

} // namespace

BridgeLock::BridgeLock(const QString& key, const QString& parent)
    : m_key(key)
    , m_path(QDir(ControllerLock::LockFolder(parent.isEmpty() ? ControllerLock::DefaultParent() : parent))
                 .filePath(lockName(key)))
{
}

#if defined(Q_OS_UNIX)

BridgeLock::~BridgeLock()
{
    // The file stays: removing it would let a third bridge lock a new file beside the old one.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool BridgeLock::tryAcquire()
{
    // Opening the file again would give a second descriptor, and its flock would be refused by our
    // own first one.
    if (m_held)
        return true;
    m_problem.clear();
    m_holderPid = 0;
    const QString folder = QFileInfo(m_path).path();
    const QByteArray folderName = QFile::encodeName(folder);
    // An existing folder is fine here; mkdir makes one level only, so the parent must exist.
    if (::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST) {
        m_problem = QStringLiteral("the lock folder %1 cannot be made: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Only a private folder of this user's: anyone else who can write in it could plant a link.
    const int dir = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // Mode 0700 passes; 0750 leaves 050 under the mask and is refused.
    if (dir < 0 || ::fstat(dir, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        if (dir >= 0)
            ::close(dir);
        m_problem = QStringLiteral("the lock folder %1 is not a private folder of this user's: remove it and try again").arg(folder);
        return false;
    }
    const QByteArray name = QFile::encodeName(QFileInfo(m_path).fileName());
    // Opened relative to the folder just checked, so swapping the path meanwhile changes nothing.
    const int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        if (fd >= 0)
            ::close(fd);
        m_problem = QStringLiteral("the bridge's lock %1 cannot be opened as a lock file of this user's").arg(m_path);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, since later calls may overwrite errno.
        const int number = errno;
        if (number == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            m_holderPid = got > 0 ? QByteArray(text, static_cast<int>(got)).trimmed().toLongLong() : 0;
        } else {
            m_problem = QStringLiteral("the bridge's lock %1 cannot be taken: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(number)));
        }
        ::close(fd);
        return false;
    }
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // Emptied first: "678" written over "12345" would leave a stray 5 on a second line, and the id
    // would read as 0.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
    m_fd = fd;
    m_held = true;
    return true;
}

#else

BridgeLock::~BridgeLock()
{
    if (m_held && m_file)
        m_file->unlock();
}

bool BridgeLock::tryAcquire()
{
    if (m_held)
        return true;
    m_problem.clear();
    m_holderPid = 0;
    QDir().mkpath(QFileInfo(m_path).path());
    if (!m_file) {
        m_file = std::make_unique<QLockFile>(m_path);
        // Zero turns off expiry by age, as a bridge holds its lock for its whole run.
        m_file->setStaleLockTime(0);
    }
    m_held = m_file->tryLock(0);
    if (!m_held) {
        if (m_file->error() == QLockFile::LockFailedError) {
            QString host, app;
            m_file->getLockInfo(&m_holderPid, &host, &app);
        } else {
            m_problem = QStringLiteral("the bridge's lock %1 cannot be made").arg(m_path);
        }
    }
    return m_held;
}

#endif
