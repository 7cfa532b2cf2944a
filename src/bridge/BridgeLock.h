#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One bridge per house and per controller. Two bridges on one broker for the same house
// would take each other's client id and throw each other out again and again; two for one
// controller would announce it twice. Each bridge therefore holds, for its whole run, a lock
// file of its own in the controller locks' folder (/tmp/omnivel-UID) for its house and one
// for its controller, with its process id in it for whoever is refused.
class BridgeLock {
public:
    // `key` names what is locked (a house folder, a controller); `parent` as for ControllerLock.
    explicit BridgeLock(const QString& key, const QString& parent = QString());
    ~BridgeLock();
    BridgeLock(const BridgeLock&) = delete;
    BridgeLock& operator=(const BridgeLock&) = delete;

    // Takes it without waiting. False when another process holds it (holderPid() says which)
    // or the lock cannot be had at all (problem() says why).
    bool tryAcquire();
    bool isHeld() const { return m_held; }
    const QString& key() const { return m_key; }
    // The holder's process id when another process holds it; 0 when not known.
    qint64 holderPid() const { return m_holderPid; }
    const QString& problem() const { return m_problem; }
    QString filePath() const { return m_path; }

private:
    QString m_key;
    QString m_path;
    QString m_problem;
    qint64 m_holderPid = 0;
    bool m_held = false;
#if defined(Q_OS_UNIX)
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_file;
#endif
};
