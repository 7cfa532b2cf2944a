#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr char kActivate[] = "activate\n";

// The per-user runtime folder (XDG_RUNTIME_DIR, or the private one Qt makes); the temporary
// folder only where the platform has none.
QString runtimeFolder()
{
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

SingleInstanceGuard::Start SingleInstanceGuard::TryAcquire()
{
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A lock left by a crashed instance is taken over (QLockFile checks the owner's pid).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(100)) {
        QLocalServer::removeServer(ServerName());
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(ServerName()))
            connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnection);
        return Start::First;
    }
    m_lock.reset();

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
