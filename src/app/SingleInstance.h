#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QObject>

#include <functional>
#include <memory>

// Only one instance of the program runs per user: the first holds a lock and listens on a
// local socket, both in the user's own runtime folder; a later start finds the lock taken
// and asks the first to come to the front.
class SingleInstanceGuard : public QObject {
    Q_OBJECT

public:
    enum class Start {
        First,          // this is the one instance
        OtherActivated, // another instance runs and was asked to come to the front
        OtherUnreachable, // another instance holds the lock but does not answer
    };

    // key names the instance (the user's, by default); tests pass their own.
    explicit SingleInstanceGuard(QString key = QString());
    ~SingleInstanceGuard() override;

    Start TryAcquire();
    // Lets a restarted instance in while this one is still ending.
    void Release();

    // The lock file and the socket (a path where the platform puts sockets in files).
    QString LockPath() const;
    QString ServerName() const;

    // The key of the user running the program: numeric on systems with user ids, so
    // accounts never share it whatever their environment says.
    static QString DefaultKey();

    // How often a later start tries to reach the first (which may still be starting).
    int ConnectAttempts = 20;

    // Called in the first instance when a later start asks it to come to the front.
    std::function<void()> OnActivate;

private:
    bool lock();
    void acceptConnection();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    // Windows: a lock the system lets go of with the process, whatever killed it.
    int m_heldLock = -1;
    std::unique_ptr<QLocalServer> m_server;
};
