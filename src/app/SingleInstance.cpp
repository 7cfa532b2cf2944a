#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

QString defaultKey()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("omnivel-") + (user.isEmpty() ? QStringLiteral("user") : user);
}

constexpr char kActivate[] = "activate\n";

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString key)
    : m_key(key.isEmpty() ? defaultKey() : std::move(key))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    Release();
}

bool SingleInstanceGuard::TryAcquire()
{
    const QString lockPath = QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A lock left by a crashed instance is taken over (QLockFile checks the owner's pid).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(100)) {
        QLocalServer::removeServer(m_key);
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(m_key))
            connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnection);
        return true;
    }
    m_lock.reset();

    // The first instance may still be starting its server: try for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(m_key);
        if (socket.waitForConnected(250)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            break;
        }
        QThread::msleep(50);
    }
    return false;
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
