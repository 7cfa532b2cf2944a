#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QObject>

#include <functional>
#include <memory>

// Only one instance of the program runs: the first holds a lock and listens on a local
// socket; a later start finds the lock taken, asks the first to come to the front and ends.
class SingleInstanceGuard : public QObject {
    Q_OBJECT

public:
    // key names the instance (the user's, by default); tests pass their own.
    explicit SingleInstanceGuard(QString key = QString());
    ~SingleInstanceGuard() override;

    // True for the first instance. For a later one, the first has been asked to show itself.
    bool TryAcquire();
    // Lets a restarted instance in while this one is still ending.
    void Release();

    // Called in the first instance when a later start asks it to come to the front.
    std::function<void()> OnActivate;

private:
    void acceptConnection();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
