#include "app/SingleInstance.h"

#include "core/HouseFolder.h"
#include "core/WindowsFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr char kActivate[] = "activate\n";

// The per-user runtime folder (XDG_RUNTIME_DIR, or the private one Qt makes); on Windows the
// user's local application data; the temporary folder only where the platform has none.
QString runtimeFolder()
{
#if defined(Q_OS_WIN)
    const QString local = UserLocalAppData();
    if (!local.isEmpty()) {
        const QString folder = QDir(local).filePath(QStringLiteral("Varnholt/Omnivel"));
        QDir().mkpath(folder);
        return folder;
    }
#endif
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString key)
    : m_key(key.isEmpty() ? DefaultKey() : std::move(key))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    Release();
}

QString SingleInstanceGuard::DefaultKey()
{
#ifdef Q_OS_UNIX
    return QStringLiteral("omnivel-%1").arg(static_cast<qulonglong>(::getuid()));
#else
    // Windows keeps named pipes and the runtime folder per session and user already.
    QString user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("omnivel-") + (user.isEmpty() ? QStringLiteral("user") : user);
#endif
}

QString SingleInstanceGuard::LockPath() const
{
    return QDir(runtimeFolder()).filePath(m_key + QStringLiteral(".lock"));
}

QString SingleInstanceGuard::ServerName() const
{
#ifdef Q_OS_UNIX
    return QDir(runtimeFolder()).filePath(m_key + QStringLiteral(".socket"));
#else
    return m_key;
#endif
}

bool SingleInstanceGuard::lock()
{
#if defined(Q_OS_WIN)
    // QLockFile judges a lock stale by its owner's process id, which a killed instance under
    // wine left looking alive; a lock of the system's goes with its process.
    const QFileInfo path(LockPath());
    m_heldLock = HouseFolder::Open(path.path(), true, nullptr).TakeLock(path.fileName(), true, 100, nullptr);
    return m_heldLock >= 0;
#else
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A lock left by a crashed instance is taken over (QLockFile checks the owner's pid).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(100))
        return true;
    m_lock.reset();
    return false;
#endif
}

SingleInstanceGuard::Start SingleInstanceGuard::TryAcquire()
{
    if (lock()) {
        QLocalServer::removeServer(ServerName());
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(ServerName()))
            connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnection);
        return Start::First;
    }

    // The first instance may still be starting its server: try for a moment.
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(ServerName());
        if (socket.waitForConnected(250)) {
            socket.write(kActivate);
            socket.flush();
            const bool sent = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            if (sent)
                return Start::OtherActivated;
        }
        if (attempt + 1 < ConnectAttempts)
            QThread::msleep(50);
    }
    return Start::OtherUnreachable;
}

void SingleInstanceGuard::Release()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    HouseFolder::ReleaseLock(std::exchange(m_heldLock, -1));
}

void SingleInstanceGuard::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("activate") && OnActivate)
                OnActivate();
            socket->disconnectFromServer();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}
