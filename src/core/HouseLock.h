#pragma once

#include "core/HouseFolder.h"

#include <QString>

// Several programs share one house (the window, omnivel-cli, the hub bridge). Every commit
// holds the folder's lock exclusively for its whole length, recovery included, and every
// set read holds it shared, so no reader sees half a commit and no two commits interleave.
// The lock file also carries the generation of the last commit: a program that holds a
// house in memory compares it before it writes, and never saves over another's commit.
class HouseLock {
public:
    enum class Mode { Shared, Exclusive };

    static const QString& FileName();
    // How long a program waits for another one's commit before it calls the folder busy.
    static int WaitMs();
    static void SetWaitMs(int waitMs);
    // A generation no commit ever leaves: the mark of a house that could not be read.
    static const QString& Unread();
    static QString NewGeneration();

    HouseLock(const HouseFolder& folder, Mode mode);
    ~HouseLock();
    HouseLock(const HouseLock&) = delete;
    HouseLock& operator=(const HouseLock&) = delete;

    // Held, or not needed: a folder without a lock file that cannot have one (read-only).
    bool IsHeld() const { return m_fd >= 0 || m_fd == HouseFolder::kNoLock; }
    // Whether the folder has a lock file (false before its first locked commit).
    bool Exists() const { return m_fd >= 0; }
    const QString& Problem() const { return m_problem; }

    // The generation the lock file names; empty before the first commit that left one.
    QString Generation() const;
    // Exclusive only: names the commit that is now the current set, durably.
    bool SetGeneration(const QString& generation, QString* error);

private:
    int m_fd = -1;
    QString m_problem;
};
