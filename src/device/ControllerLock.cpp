#include "device/ControllerLock.h"

#include "device/DeviceLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

ControllerLock::ControllerLock(const QString& identity)
    : m_identity(identity), m_path(LockFilePath(identity))
{
}

ControllerLock::~ControllerLock()
{
    release();
}

QString ControllerLock::LockFolder()
{
    // Without XDG_RUNTIME_DIR Qt would make up a folder and warn; ours is as private.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QDir(runtime).exists())
            return runtime;
    }
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("omnivel-locks-%1").arg(::getuid()));
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString ControllerLock::LockFilePath(const QString& identity)
{
    QString readable;
    for (QChar c : identity.left(60)) {
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_' || c == u'.';
        readable += safe ? c : QChar(u'_');
    }
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(LockFolder()).filePath(QStringLiteral("omnivel-controller-%1-%2.lock").arg(readable, QString::fromLatin1(hash)));
}

bool ControllerLock::tryAcquire(int waitMs)
{
    if (m_held)
        return true;
    if (!m_file) {
        m_file = std::make_unique<QLockFile>(m_path);
        // A transfer (a firmware update above all) may take long: only a holder that is gone
        // makes the lock stale, never its age.
        m_file->setStaleLockTime(0);
    }
    m_held = m_file->tryLock(std::max(0, waitMs));
    if (!m_held && m_file->error() != QLockFile::LockFailedError) {
        // The folder cannot hold a lock file: no other program can take it either, and a
        // transfer refused for ever would help nobody.
        qCWarning(lcDevice) << "no lock file for the controller at" << m_path << "error" << m_file->error();
        return true;
    }
    if (!m_held) {
        qint64 pid = 0;
        QString host, app;
        m_file->getLockInfo(&pid, &host, &app);
        qCInfo(lcDevice) << "controller" << m_identity << "is busy with" << app << "process" << pid
                         << "error" << m_file->error();
    }
    return m_held;
}

void ControllerLock::release()
{
    if (m_held && m_file)
        m_file->unlock();
    m_held = false;
}
