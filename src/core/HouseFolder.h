#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One folder of the house, opened once; every entry in it is named relative to it and
// nothing below it is ever reached through a link. Only regular files are read, never
// more than a cap, and an open never blocks (a pipe or a device is refused, not read).
// Every failure names the system's error ("No space left on device", "Permission denied").
class HouseFolder {
public:
    enum class Kind { Missing, File, Folder, Link, Other };

    struct ReadResult {
        enum class Status { Missing, Read, Refused };
        Status Result = Status::Missing;
        QByteArray Bytes;
        QString Problem; // why a file that is there was not read
    };

    HouseFolder() = default;
    // The folder the user or the program named: a link to it is followed (a house on another
    // disk is the user's choice). create: missing folders are made.
    static HouseFolder Open(const QString& path, bool create, QString* error);

    bool IsOpen() const { return m_fd != nullptr; }
    const QString& Path() const { return m_path; }
    QString FilePath(const QString& name) const;

    // A folder inside this one, never through a link. create: made when missing.
    HouseFolder Sub(const QString& name, bool create, QString* error) const;

    Kind KindOf(const QString& name) const;
    // The names of the entries, "." and ".." left out, sorted.
    QStringList Entries() const;

    // What a file's first bytes say about its size: a problem when `size` cannot be right.
    struct SizeRule {
        qint64 HeadSize = 0;
        std::function<QString(const QByteArray& head, qint64 size)> Check;
    };
    // At most maxSize bytes of a regular file; more is refused unread, and so is a file
    // whose head the rule finds at odds with its size.
    ReadResult Read(const QString& name, qint64 maxSize, const SizeRule& rule) const;
    ReadResult Read(const QString& name, qint64 maxSize) const { return Read(name, maxSize, SizeRule()); }
    // Creates a new file (never replacing an entry) with the bytes, synced to the disk.
    bool WriteNew(const QString& name, const QByteArray& bytes, QString* error) const;
    // Replaces one file whole: written beside it, synced, renamed over it.
    bool Replace(const QString& name, const QByteArray& bytes, QString* error) const;
    // Renames within the folder, replacing the entry `to` (a link is replaced, not followed).
    bool Rename(const QString& from, const QString& to, QString* error) const;
    // Moves an entry into another open folder (same file system), replacing what is there.
    bool MoveTo(const QString& from, const HouseFolder& folder, const QString& to, QString* error) const;
    // Renames within the folder only while nothing is named `to`: never over what another
    // program made meanwhile.
    bool RenameNew(const QString& from, const QString& to, QString* error) const;
    // Makes a new folder; one that is there already is an error.
    bool MakeFolder(const QString& name, QString* error) const;
    // Removes a file or link; a folder with everything in it (links removed as links). It
    // never leaves this folder's mount: a mount point below it (another disk, or a folder
    // bound in) is refused and nothing on it is touched. `before`, when given, is asked
    // before each entry goes, with its path, and may fail it (the store's test seam).
    using RemoveStep = std::function<bool(const QString& path, QString* error)>;
    bool Remove(const QString& name, QString* error, const RemoveStep& before = {}) const;
    // The first mount point at or below the entry `name` (its path), never looking through
    // a link; empty when everything there is on this folder's mount.
    QString MountPointIn(const QString& name) const;
    // Whether `folder` is on this folder's mount (a folder bound in from the same disk is not).
    bool SameMount(const HouseFolder& folder) const;
    // Whether the entry `name` is still `folder` itself, not something put in its place.
    bool Holds(const QString& name, const HouseFolder& folder) const;
    // Makes the folder's entries durable (after renames and removals).
    bool Sync(QString* error) const;

    // An advisory lock on the store's own file `name` in the folder, opened without
    // following a link: exclusive for one writer (the file is made when missing and opened
    // for writing, so the writer can leave a mark in it), shared among readers (nothing is
    // made). Waits at most waitMs for other holders. Returns the open file that holds it
    // (closing it lets go); kNoLock where there is no such file and none can be made
    // (nobody commits there); -1 with why when others hold it all that time or it cannot
    // be opened.
    static constexpr int kNoLock = -2;
    // busy, when given, tells others holding it from a lock that cannot be had at all.
    int TakeLock(const QString& name, bool exclusive, int waitMs, QString* error, bool* busy = nullptr) const;
    // A lock on the folder itself, not on a file in it: the mark of a program at work in a
    // folder it made (a set being staged or deleted), so that nobody takes that for a leftover.
    // Waits at most waitMs; the open descriptor that holds it, -1 when others hold it all
    // that time, kNoLock where the file system has no such locks.
    int LockFolder(bool exclusive, int waitMs) const;
    static void ReleaseLock(int lock);
    // The mark a lock file carries (its first bytes, at most maxBytes), read and written
    // through the open lock; a write replaces the whole file and is on the disk when it returns.
    static QByteArray ReadLockMark(int lock, int maxBytes);
    // why: the system's reason when it fails.
    static bool WriteLockMark(int lock, const QByteArray& bytes, QString* why);

private:
    struct Fd;
    std::shared_ptr<Fd> m_fd;
    QString m_path;
};

// The system's text for an error number, e.g. "No space left on device".
QString SystemErrorText(int error);
