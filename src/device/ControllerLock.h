#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One program at a time on a controller. Every process that talks to a controller (the
// program, omnivel-cli, a service) takes this lock around each transfer, so that their
// reports never interleave: a lock file per controller in the runtime folder. It is released
// when the object goes or release() is called, and a lock left behind by a process that
// crashed is stale and taken over.
//
//     ControllerLock lock(link.ControllerIdentity());
//     if (!lock.tryAcquire(ControllerLock::kDefaultWaitMs))
//         ... the controller is busy with another program
//     ... transfer; the lock goes with `lock`
class ControllerLock {
public:
    // How long a command-line program waits for another one before it gives up.
    static constexpr int kDefaultWaitMs = 10000;

    // `identity` names the controller: its device path or serial number, or the simulated
    // controller's identity. Nothing is taken yet.
    explicit ControllerLock(const QString& identity);
    ~ControllerLock();
    ControllerLock(const ControllerLock&) = delete;
    ControllerLock& operator=(const ControllerLock&) = delete;

    // Takes the lock, waiting at most waitMs (0: a single try) for another holder to let go.
    // True when this object holds it; true at once when it already did.
    bool tryAcquire(int waitMs);
    void release();
    bool isHeld() const { return m_held; }
    QString identity() const { return m_identity; }
    QString filePath() const { return m_path; }

    // The folder of the lock files: the user's runtime folder, or one of the user's own
    // under the temporary folder where there is none.
    static QString LockFolder();
    // The lock file of a controller: a safe file name made from its identity (readable part
    // plus a hash, so two identities never share a file).
    static QString LockFilePath(const QString& identity);

private:
    QString m_identity;
    QString m_path;
    std::unique_ptr<QLockFile> m_file;
    bool m_held = false;
};
