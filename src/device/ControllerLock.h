#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One program at a time on a controller. Every process that talks to a controller (the
// program, omnivel-cli, the bridge, a cron job) takes this lock around each transfer, so that
// their reports never interleave. The lock is a file per controller in one folder that only
// the user's id names (/tmp/omnivel-UID), so every process of the user finds it whatever its
// environment: a cron job without XDG_RUNTIME_DIR, another TMPDIR or HOME. On Windows the folder
// is in the user's local application data (%LOCALAPPDATA%\Varnholt\Omnivel\controller-locks). The lock goes when
// the object goes, release() is called or the process ends (a crash too: the system lets go).
//
//     ControllerLock lock(link.ControllerIdentity());
//     if (!lock.tryAcquire(ControllerLock::kDefaultWaitMs))
//         ... busy with another program, or lock.problem() says why there is no lock
//     ... transfer; the lock goes with `lock`
class ControllerLock {
public:
    // How long a command-line program waits for another one before it gives up.
    static constexpr int kDefaultWaitMs = 10000;

    // `identity` names the controller: its device path or serial number, or the simulated
    // controller's identity. `parent` holds the lock folder; only tests choose another one.
    explicit ControllerLock(const QString& identity, const QString& parent = DefaultParent());
    ~ControllerLock();
    ControllerLock(const ControllerLock&) = delete;
    ControllerLock& operator=(const ControllerLock&) = delete;

    // Takes the lock, waiting at most waitMs (0: a single try) for another holder to let go.
    // True when this object holds it; true at once when it already did. False when another
    // program holds it all the wait, or when the lock folder is refused (problem()).
    bool tryAcquire(int waitMs);
    void release();
    bool isHeld() const { return m_held; }
    QString identity() const { return m_identity; }
    QString filePath() const { return m_path; }
    // Why no lock could be had apart from another holder: the folder is not the user's own,
    // a link, open to others, or cannot be made. Empty when the lock is held or only busy.
    QString problem() const { return m_problem; }

    static QString DefaultParent();
    // The folder of the lock files: omnivel-UID (the real user id) in `parent`.
    static QString LockFolder(const QString& parent = DefaultParent());
    // The lock file of a controller: a safe file name made from its identity (readable part
    // plus a hash, so two identities never share a file).
    static QString LockFilePath(const QString& identity, const QString& parent = DefaultParent());

private:
    bool lockOnce(bool* busy);

    QString m_identity;
    QString m_parent;
    QString m_path;
    QString m_problem;
    bool m_held = false;
#if defined(Q_OS_UNIX)
    int m_folderFd = -1;
    int m_fd = -1;
#else
    int m_fd = -1; // HouseFolder::TakeLock's lock
#endif
};
