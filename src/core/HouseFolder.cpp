/*
 * Does file operations relative to one opened folder. On Unix the path is resolved once in Open,
 * and later calls go through the held descriptor, so they stay in that folder even if it is
 * renamed or replaced meanwhile. Sub goes one level down from there and refuses a link, and Remove
 * and MountPointIn recurse through it. Failure comes back as false, a folder that is not open, a
 * refused read or a negative lock, mostly with a text to show. A second branch does the work on
 * plain paths for other platforms, with weaker guarantees. Replace sits on top of either branch:
 * stage, rename, sync.
 */
#include "core/HouseFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QElapsedTimer>
#include <QThread>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#if defined(Q_OS_LINUX)
#include <sys/sysmacros.h>
#endif
#endif

// strerror answers in the locale's encoding, hence the conversion from local 8 bit.
QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#if defined(Q_OS_UNIX)

// Owns one descriptor and closes it when the last HouseFolder that shares it goes. It is held
// through a shared_ptr because a copied Fd would close the same number twice.
struct HouseFolder::Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// A buffer as large as a picture list is fresh memory: read() would fault its pages in one by
// one. Asked for at once they come much cheaper, most of all in a virtual machine. A kernel
// that does not know the request changes nothing.
void populate(char* data, qsizetype size)
{
#if defined(MADV_POPULATE_WRITE)
    // Below 256 KiB the extra system call is left out and the pages fault in as they are filled.
    constexpr qsizetype kWorthIt = 256 * 1024;
    if (size < kWorthIt)
        return;
    const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    // madvise wants a page-aligned start, so the range shrinks to the whole pages inside the
    // buffer: with 4096-byte pages, data at 10000 and a size of 300000, begin is 12288 and end is
    // 307200. The partial pages at both ends fault in as usual.
    const quintptr begin = (reinterpret_cast<quintptr>(data) + page - 1) & ~(page - 1);
    const quintptr end = (reinterpret_cast<quintptr>(data) + static_cast<quintptr>(size)) & ~(page - 1);
    // The result is ignored on purpose: a refusal leaves the buffer just as usable, only slower to
    // fill.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// Always returns false, so a failing method can end with "return fail(...)". The error number is a
// parameter because callers may have run other calls since the failure, and those can change
// errno.
bool fail(QString* error, const QString& what, int number)
{
    if (error)
        *error = QStringLiteral("%1 (%2)").arg(what, SystemErrorText(number));
    return false;
}

// Writes everything, retrying what a signal interrupts.
bool writeAll(int fd, const QByteArray& bytes, int* number)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            // An interrupted call has written nothing, so the same range is tried again. A partial
            // write is no error: it returns its count and the loop goes on behind it.
            if (errno == EINTR)
                continue;
            *number = errno;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// What the rule says of the file's size after a look at its head (read without moving
// the file position).
QString sizeProblem(int fd, qint64 size, const HouseFolder::SizeRule& rule)
{
    // Without a check the rule has no objection; Read still applies its maxSize afterwards.
    if (!rule.Check)
        return {};
    // Asks for no more than the file holds: with a HeadSize of 64 and a file of 20 bytes the check
    // gets 20, so a check must cope with a short head.
    QByteArray head(static_cast<qsizetype>(std::min(rule.HeadSize, size)), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < head.size()) {
        const ssize_t n = ::pread(fd, head.data() + got, static_cast<size_t>(head.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or an error ends the look early. The check then judges the bytes got so far,
        // and an error that lasts is left for Read's own loop to report.
        if (n <= 0)
            break;
        got += n;
    }
    head.truncate(got);
    return rule.Check(head, size);
}

// Where an entry is mounted: its device, and the mount's id where the system tells it (a
// folder bound in from the same disk has the disk's device but a mount of its own).
struct MountOf {
    dev_t Device = 0;
    quint64 Mount = 0;
    // False where the system did not give the id; Same then compares devices alone.
    bool HasMount = false;
    // Stays false when the entry could not be looked at.
    bool Known = false;

    // Two places match only when both are known, so a failed look counts as a different mount and
    // Remove refuses rather than goes on. A folder bound in from the same disk has an equal
    // Device, but ids such as 30 and 41 tell it apart.
    bool Same(const MountOf& other) const
    {
        return Known && other.Known && Device == other.Device && (!HasMount || !other.HasMount || Mount == other.Mount);
    }
};

// Of the entry `name` in the folder `fd` (never through a link), or of `fd` itself for "".
MountOf mountOf(int fd, const QByteArray& name)
{
    MountOf mount;
#if defined(STATX_MNT_ID)
    struct statx info {};
    // AT_EMPTY_PATH makes an empty name mean the descriptor itself, and AT_NO_AUTOMOUNT keeps a
    // mere look from mounting something.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name.isEmpty() ? AT_EMPTY_PATH : 0);
    if (::statx(fd, name.constData(), flags, STATX_TYPE | STATX_MNT_ID, &info) == 0) {
        mount.Device = makedev(info.stx_dev_major, info.stx_dev_minor);
        // The kernel reports in stx_mask which fields it filled in; the id means nothing without
        // that bit.
        mount.HasMount = (info.stx_mask & STATX_MNT_ID) != 0;
        mount.Mount = info.stx_mnt_id;
        mount.Known = true;
        return mount;
    }
#endif
    // Reached when the headers lack the mount id or statx fails; the device is then all there is
    // to compare.
    struct stat st {};
    if ((name.isEmpty() ? ::fstat(fd, &st) : ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW)) == 0) {
        mount.Device = st.st_dev;
        mount.Known = true;
    }
    return mount;
}

// Returns a descriptor the caller must close, or -1 with errno set. O_DIRECTORY makes anything but
// a folder fail, and O_NOFOLLOW refuses a link only in the last part of the name.
int openFolderAt(int parent, const QByteArray& name, bool followLink)
{
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!followLink)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::openat(parent, name.constData(), flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

// On failure the returned folder is not open and error says why, so callers test IsOpen.
HouseFolder HouseFolder::Open(const QString& path, bool create, QString* error)
{
    HouseFolder folder;
    const QString absolute = QDir(path).absolutePath();
    // The result of mkpath is not looked at, since the open that follows fails if the folder is
    // still not there.
    if (create)
        QDir().mkpath(absolute);
    // A link is followed here, unlike in Sub, so the top folder itself may be reached through one.
    const int fd = openFolderAt(AT_FDCWD, encoded(absolute), true);
    if (fd < 0) {
        // Kept before the texts are built, because the calls that build them can change errno.
        const int number = errno;
        fail(error, number == ENOTDIR ? QStringLiteral("%1 is not a folder").arg(absolute)
                                      : QStringLiteral("%1 cannot be opened").arg(absolute),
             number);
        return folder;
    }
    folder.m_fd = std::make_shared<Fd>();
    folder.m_fd->fd = fd;
    folder.m_path = absolute;
    return folder;
}

// In this branch the operations go by descriptor and name. The path made here serves messages,
// results and the step called by Remove, and does not follow a folder that is renamed later.
QString HouseFolder::FilePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

// A parent that is not open gives a folder that is not open and leaves error untouched.
HouseFolder HouseFolder::Sub(const QString& name, bool create, QString* error) const
{
    HouseFolder folder;
    if (!IsOpen())
        return folder;
    const QByteArray n = encoded(name);
    // An entry that exists already is no failure at this point; the open below decides whether it
    // is a folder that can be used. The mode 0777 is narrowed by the process's umask.
    if (create && ::mkdirat(m_fd->fd, n.constData(), 0777) != 0 && errno != EEXIST) {
        fail(error, QStringLiteral("%1 cannot be made").arg(FilePath(name)), errno);
        return folder;
    }
    const int fd = openFolderAt(m_fd->fd, n, false);
    if (fd < 0) {
        const int number = errno;
        // With O_DIRECTORY and O_NOFOLLOW together a link can be reported as ENOTDIR instead of
        // ELOOP, so KindOf is asked to tell a link from a plain file.
        if (number == ELOOP || (number == ENOTDIR && KindOf(name) == Kind::Link))
            fail(error, QStringLiteral("%1 is a link; nothing is read or written through it").arg(FilePath(name)), number);
        else if (number == ENOTDIR)
            fail(error, QStringLiteral("%1 is not a folder").arg(FilePath(name)), number);
        else
            fail(error, QStringLiteral("%1 cannot be opened").arg(FilePath(name)), number);
        return folder;
    }
    folder.m_fd = std::make_shared<Fd>();
    folder.m_fd->fd = fd;
    folder.m_path = FilePath(name);
    return folder;
}

// Looks at the entry itself, so a link whose target is gone is still a Link. Missing stands for
// any failed lookup, not just for an absent name; callers that need the reason take it from the
// operation they try next.
HouseFolder::Kind HouseFolder::KindOf(const QString& name) const
{
    if (!IsOpen())
        return Kind::Missing;
    struct stat info {};
    if (::fstatat(m_fd->fd, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode))
        return Kind::Link;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    return Kind::Other;
}

// The whole list is collected before it is returned, which lets Remove delete entries while it
// walks the list. Sorting makes the order independent of the file system.
QStringList HouseFolder::Entries() const
{
    QStringList names;
    if (!IsOpen())
        return names;
    // A second descriptor: the directory stream consumes its own.
    const int fd = openFolderAt(m_fd->fd, QByteArrayLiteral("."), false);
    if (fd < 0)
        return names;
    // From here the stream owns the descriptor and closedir closes it; only when fdopendir fails
    // must it be closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

// A file that is absent, or a folder that is not open, gives back the untouched result. Otherwise
// it ends as Read with the bytes, or as Refused with a Problem worded to follow the file's name.
HouseFolder::ReadResult HouseFolder::Read(const QString& name, qint64 maxSize, const SizeRule& rule) const
{
    ReadResult result;
    if (!IsOpen())
        return result;
    // O_NONBLOCK keeps the open from waiting at a pipe that nobody writes to, and O_NOCTTY keeps a
    // terminal from becoming the process's own. What was opened is found out by fstat below.
    int fd;
    do
        fd = ::openat(m_fd->fd, encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int number = errno;
        if (number == ENOENT)
            return result;
        result.Result = ReadResult::Status::Refused;
        // KindOf is asked as well, because not every system reports a refused link as ELOOP.
        if (number == ELOOP || KindOf(name) == Kind::Link)
            result.Problem = QStringLiteral("is a link; not read through it");
        else
            result.Problem = QStringLiteral("cannot be read (%1)").arg(SystemErrorText(number));
        return result;
    }
    struct stat info {};
    // Refused is set ahead of the checks, so each branch only has to give its reason and just the
    // last one turns it into Read.
    result.Result = ReadResult::Status::Refused;
    // The checks look at the open descriptor and not at the name, so what is checked is what is
    // read, even if the name is given to another file meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.Problem = QStringLiteral("cannot be read (%1)").arg(SystemErrorText(errno));
    } else if (S_ISDIR(info.st_mode)) {
        result.Problem = QStringLiteral("is a folder, not a file; not read");
    } else if (!S_ISREG(info.st_mode)) {
        result.Problem = QStringLiteral("is not a regular file (a pipe or a device); not read");
    } else if (QString problem = sizeProblem(fd, info.st_size, rule); !problem.isEmpty()) {
        // The rule comes before maxSize, so its more specific reason is the one reported when both
        // would refuse.
        result.Problem = problem;
    } else if (info.st_size > maxSize) {
        result.Problem = QStringLiteral("holds %1 bytes, more than such a file can (%2); not read")
                             .arg(static_cast<qint64>(info.st_size))
                             .arg(maxSize);
    } else {
        // One byte more than the file holds tells a file that grows while it is read.
        QByteArray bytes(static_cast<qsizetype>(info.st_size + 1), Qt::Uninitialized);
        populate(bytes.data(), bytes.size());
        qsizetype got = 0;
        int number = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                number = errno;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (number != 0) {
            result.Problem = QStringLiteral("cannot be read (%1)").arg(SystemErrorText(number));
        } else if (got > info.st_size) {
            result.Problem = QStringLiteral("grew while it was read; not read");
        } else {
            // Drops the spare byte: a file of 100 bytes gets a buffer of 101, and 100 bytes read
            // means it did not grow, while 101 would have been refused above.
            bytes.truncate(got);
            result.Result = ReadResult::Status::Read;
            result.Bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

// Creates the file and returns true only once its bytes are synced, so a caller may rename it into
// place afterwards without the new name pointing at unwritten data. O_EXCL refuses any entry
// already there, a link included.
bool HouseFolder::WriteNew(const QString& name, const QByteArray& bytes, QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be written").arg(FilePath(name)), EBADF);
    int fd;
    do
        fd = ::openat(m_fd->fd, encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(error, QStringLiteral("%1 cannot be written").arg(FilePath(name)), errno);
    int number = 0;
    bool ok = writeAll(fd, bytes, &number);
    if (ok && ::fsync(fd) != 0) {
        number = errno;
        ok = false;
    }
    // close can report a late write error. It counts only if nothing failed before, so the first
    // cause is the one told.
    if (::close(fd) != 0 && ok) {
        number = errno;
        ok = false;
    }
    // The incomplete file is removed, since it would otherwise make the next WriteNew of this name
    // fail on O_EXCL.
    if (!ok) {
        ::unlinkat(m_fd->fd, encoded(name).constData(), 0);
        return fail(error, QStringLiteral("%1 cannot be written").arg(FilePath(name)), number);
    }
    return true;
}

bool HouseFolder::Rename(const QString& from, const QString& to, QString* error) const
{
    return MoveTo(from, *this, to, error);
}

// An existing file at the target is replaced in one step, so a reader sees either the old file or
// the new one. Nothing is copied: a target on another file system is an error.
bool HouseFolder::MoveTo(const QString& from, const HouseFolder& folder, const QString& to, QString* error) const
{
    if (!IsOpen() || !folder.IsOpen())
        return fail(error, QStringLiteral("%1 cannot be renamed").arg(FilePath(from)), EBADF);
    if (::renameat(m_fd->fd, encoded(from).constData(), folder.m_fd->fd, encoded(to).constData()) != 0)
        return fail(error, QStringLiteral("%1 cannot be renamed to %2").arg(FilePath(from), folder.FilePath(to)), errno);
    return true;
}

bool HouseFolder::RenameNew(const QString& from, const QString& to, QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be renamed").arg(FilePath(from)), EBADF);
    const QByteArray f = encoded(from);
    const QByteArray t = encoded(to);
#if defined(RENAME_NOREPLACE)
    // The kernel checks the target and renames in a single step, so an entry that appears
    // meanwhile is not overwritten but gives EEXIST.
    if (::renameat2(m_fd->fd, f.constData(), m_fd->fd, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int number = errno;
#else
    // Stands in for the kernel's answer where the flag is not defined, which leads into the
    // fallback below.
    int number = ENOSYS;
#endif
    // A file system that cannot refuse to replace: looked at first, which leaves a moment.
    if (number == EINVAL || number == ENOSYS) {
        // Uses the number the kernel would give, so the message is the same on both ways.
        if (KindOf(to) != Kind::Missing)
            number = EEXIST;
        else if (::renameat(m_fd->fd, f.constData(), m_fd->fd, t.constData()) == 0)
            return true;
        else
            number = errno;
    }
    return fail(error, QStringLiteral("%1 cannot be renamed to %2").arg(FilePath(from), FilePath(to)), number);
}

// An entry that exists already is a failure here, unlike in Sub with create, so success means that
// this call made the folder.
bool HouseFolder::MakeFolder(const QString& name, QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be made").arg(FilePath(name)), EBADF);
    if (::mkdirat(m_fd->fd, encoded(name).constData(), 0777) != 0)
        return fail(error, QStringLiteral("%1 cannot be made").arg(FilePath(name)), errno);
    return true;
}

bool HouseFolder::SameMount(const HouseFolder& folder) const
{
    // An empty name makes mountOf look at the open folder itself.
    return IsOpen() && folder.IsOpen() && mountOf(m_fd->fd, {}).Same(mountOf(folder.m_fd->fd, {}));
}

// Tells whether the name still leads to the very folder that is open: device and inode together
// identify it, whatever it was renamed to. A link at the name does not match, as it is not
// followed.
bool HouseFolder::Holds(const QString& name, const HouseFolder& folder) const
{
    struct stat entry {};
    struct stat held {};
    return IsOpen() && folder.IsOpen()
        && ::fstatat(m_fd->fd, encoded(name).constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(folder.m_fd->fd, &held) == 0 && entry.st_dev == held.st_dev && entry.st_ino == held.st_ino;
}

// Gives the path of the first mount point found at the entry or below it, depth first, and an
// empty string when none is found. With another disk mounted at a/b, asking for a returns the path
// of a/b.
QString HouseFolder::MountPointIn(const QString& name) const
{
    if (!IsOpen())
        return {};
    // A file can be a mount point too (a file bound over another). An entry that is gone
    // meanwhile holds nothing.
    const MountOf entry = mountOf(m_fd->fd, encoded(name));
    if (entry.Known && !entry.Same(mountOf(m_fd->fd, {})))
        return FilePath(name);
    // Only a real folder can hold further mount points; a link is not entered.
    if (KindOf(name) != Kind::Folder)
        return {};
    const HouseFolder sub = Sub(name, false, nullptr);
    if (!sub.IsOpen())
        return {};
    // Asked again on the opened folder, as something may have been mounted there since the first
    // look.
    if (!SameMount(sub))
        return FilePath(name);
    for (const QString& entry : sub.Entries()) {
        if (QString inner = sub.MountPointIn(entry); !inner.isEmpty())
            return inner;
    }
    return {};
}

// Removes an entry, and a folder with all it holds, from the inside out. The step before, if
// given, is called with the path right before each single removal and can stop the work by
// returning false. The first failure ends it, and what was removed until then stays removed. A
// link is itself removed, not its target.
bool HouseFolder::Remove(const QString& name, QString* error, const RemoveStep& before) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be removed").arg(FilePath(name)), EBADF);
    const QByteArray n = encoded(name);
    if (KindOf(name) == Kind::Folder) {
        QString inner;
        // The reason is collected in a text of its own and handed on only when the folder could
        // not be opened.
        const HouseFolder sub = Sub(name, false, &inner);
        if (!sub.IsOpen()) {
            if (error)
                *error = inner;
            return false;
        }
        // Checked on the folder as opened, so nothing can be mounted in its place meanwhile.
        if (!SameMount(sub)) {
            if (error)
                *error = QStringLiteral("%1 is a mount point (another disk or a folder bound in); nothing on it is removed")
                             .arg(FilePath(name));
            return false;
        }
        for (const QString& entry : sub.Entries()) {
            if (!sub.Remove(entry, error, before))
                return false;
        }
        if (before && !before(FilePath(name), error))
            return false;
        // The system removes only an empty folder, so an entry added since the listing makes this
        // fail instead of being lost.
        if (::unlinkat(m_fd->fd, n.constData(), AT_REMOVEDIR) != 0)
            return fail(error, QStringLiteral("%1 cannot be removed").arg(FilePath(name)), errno);
        return true;
    }
    if (before && !before(FilePath(name), error))
        return false;
    // An entry that somebody else removed meanwhile is as good as removed.
    if (::unlinkat(m_fd->fd, n.constData(), 0) != 0 && errno != ENOENT)
        return fail(error, QStringLiteral("%1 cannot be removed").arg(FilePath(name)), errno);
    return true;
}

// Syncing a file does not make its name durable. After a rename or a removal the folder needs a
// sync too, or a power cut may bring back the old entry.
bool HouseFolder::Sync(QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("the folder cannot be synced"), EBADF);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(m_fd->fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(error, QStringLiteral("%1 cannot be synced").arg(m_path), errno);
    return true;
}

namespace {

// Takes an flock, trying again while others hold it, at most waitMs; 0, or the error
// (EWOULDBLOCK when the time ran out).
int flockWithin(int fd, bool exclusive, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Asks without blocking, because a blocking flock knows no time limit.
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
            return 0;
        const int number = errno;
        if (number == EINTR)
            continue;
        // The clock is read after a try, so a waitMs of 0 still makes one attempt. With 5, the
        // tries come at about 0, 2, 4 and 6 ms, and the last one gives up.
        if (number != EWOULDBLOCK || clock.elapsed() >= waitMs)
            return number;
        QThread::msleep(2);
    }
}

} // namespace

// Three outcomes: a descriptor that holds the lock and must go to ReleaseLock, kNoLock when the
// caller may go on without one, or -1 when it may not, with the reason in error.
int HouseFolder::TakeLock(const QString& name, bool exclusive, int waitMs, QString* error, bool* busy) const
{
    // Reset first, so a value left from an earlier call is not taken for this one's.
    if (busy)
        *busy = false;
    if (!IsOpen()) {
        if (error)
            *error = QStringLiteral("the folder cannot be opened");
        return -1;
    }
    const QByteArray n = encoded(name);
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // The exclusive side creates the file and opens it for writing, which WriteLockMark needs. The
    // shared side does neither, so reading leaves no lock file behind.
    const int fd = exclusive ? ::openat(m_fd->fd, n.constData(), O_RDWR | O_CREAT | flags, 0644)
                             : ::openat(m_fd->fd, n.constData(), O_RDONLY | flags);
    // Something else in the lock's place (a link, a pipe, a folder) is never used: no
    // commit can take the lock while it is there, so a reader reads without it.
    const QString inTheWay =
        QStringLiteral("; nothing is saved in this folder while it is there (remove it)");
    if (fd < 0) {
        const int number = errno;
        // On a read-only file system both sides go on without a lock. A reader also does when the
        // file is absent, not permitted or a link.
        if (number == EROFS || (!exclusive && (number == ENOENT || number == EACCES || number == ELOOP)))
            return kNoLock;
        if (number == ELOOP) {
            if (error)
                *error = QStringLiteral("%1 is a link").arg(FilePath(name)) + inTheWay;
            return -1;
        }
        fail(error, QStringLiteral("%1 cannot be opened").arg(FilePath(name)), number);
        // Opening a folder for writing fails with EISDIR, so this concerns the exclusive side; a
        // reader's open of a folder succeeds and is caught by the fstat below.
        if (error && number == EISDIR)
            *error += inTheWay;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (!exclusive)
            return kNoLock;
        if (error)
            *error = QStringLiteral("%1 is not a file of the program's own").arg(FilePath(name)) + inTheWay;
        return -1;
    }
    const int number = flockWithin(fd, exclusive, waitMs);
    if (number == 0)
        return fd;
    ::close(fd);
    // Only a wait that ran out sets busy, so a caller can tell a lock worth trying again from a
    // lasting error.
    if (number == EWOULDBLOCK) {
        if (busy)
            *busy = true;
        if (error)
            *error = QStringLiteral("%1 is busy: another program is saving or reading it").arg(Path());
    } else {
        fail(error, QStringLiteral("%1 cannot be locked").arg(FilePath(name)), number);
    }
    return -1;
}

// Locks the folder itself, without a file in it. Gives -1 when the wait ran out or the folder
// could not be opened, and kNoLock when flock failed for another reason, such as a file system
// without it.
int HouseFolder::LockFolder(bool exclusive, int waitMs) const
{
    if (!IsOpen())
        return -1;
    // A descriptor of its own: a lock belongs to the open folder, and another copy of this
    // one in the same program must not share it.
    const int fd = openFolderAt(m_fd->fd, QByteArrayLiteral("."), false);
    if (fd < 0)
        return -1;
    const int number = flockWithin(fd, exclusive, waitMs);
    if (number == 0)
        return fd;
    ::close(fd);
    return number == EWOULDBLOCK ? -1 : kNoLock;
}

// Closing the descriptor is what drops the flock. Negative values are passed over, so a failed
// TakeLock may be released too.
void HouseFolder::ReleaseLock(int lock)
{
    if (lock >= 0)
        ::close(lock);
}

// Reads from the start whatever the file position is, and at most maxBytes. An unreadable or empty
// lock file both give empty bytes.
QByteArray HouseFolder::ReadLockMark(int lock, int maxBytes)
{
    if (lock < 0)
        return {};
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    ssize_t n;
    do {
        n = ::pread(lock, bytes.data(), static_cast<size_t>(maxBytes), 0);
    } while (n < 0 && errno == EINTR);
    bytes.truncate(n > 0 ? static_cast<qsizetype>(n) : 0);
    return bytes;
}

// Needs the descriptor of an exclusive lock, since a shared one is open for reading only. The new
// bytes go over the old ones and the rest is cut off after: a mark of 36 bytes over one of 40
// leaves 4 for ftruncate to drop.
bool HouseFolder::WriteLockMark(int lock, const QByteArray& bytes, QString* why)
{
    ssize_t n;
    do {
        n = ::pwrite(lock, bytes.constData(), static_cast<size_t>(bytes.size()), 0);
    } while (n < 0 && errno == EINTR);
    if (n != bytes.size() || ::ftruncate(lock, bytes.size()) != 0 || ::fdatasync(lock) != 0) {
        // errno is set only when a call failed. A short write sets none, so EIO is reported for
        // it.
        if (why)
            *why = SystemErrorText(n < 0 || n == bytes.size() ? errno : EIO);
        return false;
    }
    return true;
}

#elif !defined(_WIN32) // A platform without openat nor Windows' calls: the same operations on paths.

#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

// Nothing is held open here: each operation resolves the path anew and so works on whatever folder
// is there at that moment.
struct HouseFolder::Fd {
};

HouseFolder HouseFolder::Open(const QString& path, bool create, QString* error)
{
    HouseFolder folder;
    const QString absolute = QDir(path).absolutePath();
    if (create)
        QDir().mkpath(absolute);
    if (!QFileInfo(absolute).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(absolute);
        return folder;
    }
    folder.m_fd = std::make_shared<Fd>();
    folder.m_path = absolute;
    return folder;
}

QString HouseFolder::FilePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

HouseFolder HouseFolder::Sub(const QString& name, bool create, QString* error) const
{
    HouseFolder folder;
    const QString path = FilePath(name);
    // Asked first because isDir follows links and would accept one that leads to a folder.
    if (QFileInfo(path).isSymLink()) {
        if (error)
            *error = QStringLiteral("%1 is a link; nothing is read or written through it").arg(path);
        return folder;
    }
    if (create)
        QDir().mkdir(path);
    if (!QFileInfo(path).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(path);
        return folder;
    }
    folder.m_fd = std::make_shared<Fd>();
    folder.m_path = path;
    return folder;
}

HouseFolder::Kind HouseFolder::KindOf(const QString& name) const
{
    const QFileInfo info(FilePath(name));
    // The link test must come first: exists() follows links and would call one with a lost target
    // Missing.
    if (info.isSymLink())
        return Kind::Link;
    if (!info.exists())
        return Kind::Missing;
    if (info.isDir())
        return Kind::Folder;
    return info.isFile() ? Kind::File : Kind::Other;
}

QStringList HouseFolder::Entries() const
{
    // Hidden entries are included, such as the dotted names Replace stages under; if they were
    // left out, Remove would not empty the folder and its rmdir would fail.
    return QDir(m_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

HouseFolder::ReadResult HouseFolder::Read(const QString& name, qint64 maxSize, const SizeRule& rule) const
{
    ReadResult result;
    const Kind kind = KindOf(name);
    if (kind == Kind::Missing)
        return result;
    result.Result = ReadResult::Status::Refused;
    if (kind != Kind::File) {
        result.Problem = QStringLiteral("is not a regular file; not read");
        return result;
    }
    QFile file(FilePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        result.Problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return result;
    }
    if (rule.Check) {
        // peek leaves the position at the start, so the read below still gets the whole file.
        const QString problem = rule.Check(file.peek(rule.HeadSize), file.size());
        if (!problem.isEmpty()) {
            result.Problem = problem;
            return result;
        }
    }
    // One byte beyond the limit is enough to tell: with a maxSize of 100, getting 101 bytes means
    // the file is too large, however long it is.
    QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize) {
        result.Problem = QStringLiteral("holds more bytes than such a file can (%1); not read").arg(maxSize);
        return result;
    }
    result.Result = ReadResult::Status::Read;
    result.Bytes = std::move(bytes);
    return result;
}

bool HouseFolder::WriteNew(const QString& name, const QByteArray& bytes, QString* error) const
{
    QFile file(FilePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("%1 cannot be written (%2)").arg(FilePath(name), file.errorString());
        file.remove();
        return false;
    }
    return true;
}

bool HouseFolder::Rename(const QString& from, const QString& to, QString* error) const
{
    return MoveTo(from, *this, to, error);
}

bool HouseFolder::MoveTo(const QString& from, const HouseFolder& folder, const QString& to, QString* error) const
{
    // QFile::rename does not replace an existing file, so the target is taken away first. A
    // removal that fails shows up as a failing rename.
    QFile::remove(folder.FilePath(to));
    if (!QFile::rename(FilePath(from), folder.FilePath(to))) {
        if (error)
            *error = QStringLiteral("%1 cannot be renamed to %2").arg(FilePath(from), folder.FilePath(to));
        return false;
    }
    return true;
}

bool HouseFolder::RenameNew(const QString& from, const QString& to, QString* error) const
{
    // QFile::rename never replaces an entry.
    if (KindOf(to) != Kind::Missing || !QFile::rename(FilePath(from), FilePath(to))) {
        if (error)
            *error = QStringLiteral("%1 cannot be renamed to %2").arg(FilePath(from), FilePath(to));
        return false;
    }
    return true;
}

bool HouseFolder::MakeFolder(const QString& name, QString* error) const
{
    if (KindOf(name) != Kind::Missing || !QDir(m_path).mkdir(name)) {
        if (error)
            *error = QStringLiteral("%1 cannot be made").arg(FilePath(name));
        return false;
    }
    return true;
}

bool HouseFolder::Remove(const QString& name, QString* error, const RemoveStep& before) const
{
    const QString path = FilePath(name);
    if (KindOf(name) == Kind::Folder) {
        const HouseFolder sub = Sub(name, false, error);
        if (!sub.IsOpen())
            return false;
        // The contents go first, since rmdir takes only an empty folder.
        for (const QString& entry : sub.Entries()) {
            if (!sub.Remove(entry, error, before))
                return false;
        }
    }
    if (before && !before(path, error))
        return false;
    // A file that remove() could not delete but that no longer exists counts as removed.
    const bool ok = KindOf(name) == Kind::Folder ? QDir(m_path).rmdir(name) : (QFile::remove(path) || !QFileInfo::exists(path));
    if (!ok && error)
        *error = QStringLiteral("%1 cannot be removed").arg(path);
    return ok;
}

// No mounts inside folders to tell apart here.
QString HouseFolder::MountPointIn(const QString&) const
{
    return {};
}

bool HouseFolder::SameMount(const HouseFolder&) const
{
    return true;
}

bool HouseFolder::Holds(const QString& name, const HouseFolder& folder) const
{
    return QFileInfo(FilePath(name)).canonicalFilePath() == QFileInfo(folder.Path()).canonicalFilePath();
}

bool HouseFolder::Sync(QString*) const
{
    // Reports success without doing anything, so Replace can end the same way on each platform.
    return true;
}

// No advisory locks here yet: one program at a time on a folder.
int HouseFolder::TakeLock(const QString&, bool, int, QString*, bool*) const
{
    return kNoLock;
}

int HouseFolder::LockFolder(bool, int) const
{
    return kNoLock;
}

void HouseFolder::ReleaseLock(int) {}

QByteArray HouseFolder::ReadLockMark(int, int)
{
    return {};
}

bool HouseFolder::WriteLockMark(int, const QByteArray&, QString*)
{
    // Nothing is stored, and true keeps callers from taking that for a failed write.
    return true;
}

#endif

// Built on the operations above, so the same on every platform.
bool HouseFolder::Replace(const QString& name, const QByteArray& bytes, QString* error) const
{
    // For a.txt the staged name is .a.txt.omnivel-new. It lies in the same folder, so the rename
    // stays within one file system.
    const QString staged = QLatin1Char('.') + name + QStringLiteral(".omnivel-new");
    // A staged file left by an interrupted run would make WriteNew refuse the name, so it is
    // cleared away first.
    if (KindOf(staged) != Kind::Missing && !Remove(staged, error))
        return false;
    if (!WriteNew(staged, bytes, error)) {
        // The text names the staged file; it is changed to the name the caller asked for.
        if (error)
            error->replace(FilePath(staged), FilePath(name));
        return false;
    }
    if (!Rename(staged, name, error)) {
        // No error is passed, so the rename's reason is not overwritten by one from the cleanup.
        Remove(staged, nullptr);
        return false;
    }
    // The new file is already in place by now. A false from here means that its name may not
    // survive a power cut, not that the old contents are still there.
    return Sync(error);
}
