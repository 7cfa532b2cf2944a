// The house folder on Windows. Windows has no openat: every entry is reached by its path, and
// each open refuses a link itself (FILE_FLAG_OPEN_REPARSE_POINT, then the attributes of what
// was opened), so a symbolic link or a junction planted in the folder is never followed.
// Files are flushed before a rename makes them count, and renames replace in one step.
#if defined(_WIN32)

#include "core/HouseFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <utility>

#include <io.h>
#include <windows.h>

namespace {

// The result is a temporary, so its c_str() is good only until the end of the full expression that
// calls it; a caller that needs the text for longer keeps the wstring, as Remove does.
std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Turns a system error number into English text without its line end and final full stop, so that
// it fits in the brackets fail puts around it: "Access is denied." and a line break become "Access
// is denied".
QString windowsErrorText(DWORD number)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the buffer and stores its address
    // in text, hence the cast of a pointer to the pointer. FORMAT_MESSAGE_IGNORE_INSERTS leaves
    // placeholders such as %1 as they are, since no arguments are passed for them.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, number, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                                          reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A number the system has no text for still gives something to show, "error 1234" for 1234.
    QString result = length ? QString::fromWCharArray(text, static_cast<int>(length)).trimmed()
                            : QStringLiteral("error %1").arg(number);
    // The system allocated this buffer with LocalAlloc, so it has to be freed with LocalFree.
    if (text)
        ::LocalFree(text);
    if (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    return result;
}

// Returns false whatever it is given, so that a method can report and leave in one statement. The
// default number is the calling thread's last error at the moment of the call; where another
// system call comes between the failure and the report, the number must be saved first and passed
// in, as Sub does.
bool fail(QString* error, const QString& what, DWORD number = ::GetLastError())
{
    if (error)
        *error = QStringLiteral("%1 (%2)").arg(what, windowsErrorText(number));
    return false;
}

// A symbolic link or a junction (or a volume mounted on a folder): what is never followed.
// Other reparse points (a file kept in the cloud) are the file itself.
bool isLinkTag(DWORD attributes, DWORD tag)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
        && (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT || tag == 0xA000001DL /* LX_SYMLINK */);
}

// A junction carries the folder attribute as well as its tag, so IsLink and IsFolder can both be
// true for one entry. Code that wants a real folder has to test IsLink too.
struct EntryInfo {
    bool Exists = false;
    DWORD Attributes = 0;
    DWORD Tag = 0;
    bool IsLink() const { return isLinkTag(Attributes, Tag); }
    bool IsFolder() const { return (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// The entry itself, never what a link points to.
EntryInfo entryInfo(const QString& path)
{
    EntryInfo info;
    // FindFirstFileW takes wildcards: a name with one names no entry (Windows allows none).
    const QString name = QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return info;
    // The search reads the entry from the listing of its parent and does not open it, so a link is
    // described as itself.
    WIN32_FIND_DATAW data{};
    const HANDLE found = ::FindFirstFileW(native(path).c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
        return info;
    ::FindClose(found);
    info.Exists = true;
    info.Attributes = data.dwFileAttributes;
    // dwReserved0 holds the reparse tag only when the reparse attribute is set; otherwise its
    // content means nothing, so 0 is kept.
    info.Tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
    return info;
}

// What an open handle is: its attributes and reparse tag.
bool handleInfo(HANDLE handle, DWORD* attributes, DWORD* tag)
{
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info))
        return false;
    *attributes = info.FileAttributes;
    *tag = info.ReparseTag;
    // On failure the outputs are left as they were, which is why callers set them to 0 first.
    return true;
}

// Lets other programs read, write, rename and delete what is open here. Remove depends on the
// delete part: it removes a folder while its own handle to that folder is still open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openFolder(const QString& path, bool followLink, DWORD access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                  DWORD share = kShareAll)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The flag does not keep a
    // plain file from being opened, so Open and Sub check the folder attribute afterwards.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLink)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return ::CreateFileW(native(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}

// The file's identity: its volume and its number there.
struct FileId {
    // Volume and Index name a file only together, since the same index can occur on two volumes.
    // While Known is false both are just zeros, and two unknown ids must not be taken for the same
    // file.
    DWORD Volume = 0;
    quint64 Index = 0;
    bool Known = false;
};

FileId fileId(HANDLE handle)
{
    FileId id;
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, &info)) {
        id.Volume = info.dwVolumeSerialNumber;
        // The system gives the 64-bit index in two halves: high 1 and low 2 make 0x100000002.
        // Widening to quint64 before the shift keeps the high half from being lost.
        id.Index = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id.Known = true;
    }
    return id;
}

// Owns one system handle and closes it on every way out of a function. It cannot be copied,
// because two owners would close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Both values are tested because Windows calls differ in how they report failure: CreateFileW
    // gives INVALID_HANDLE_VALUE, others give null.
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    // Hands the handle to a new owner. The destructor then finds an invalid one and closes
    // nothing.
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// A lock is an open handle; the callers keep it as the C runtime's descriptor of it.
int descriptorOf(HANDLE handle)
{
    // On success the descriptor owns the handle, and closing the descriptor closes both. On
    // failure the handle is closed here, because the caller has already given it up.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

HANDLE handleOf(int fd)
{
    // The negative results of the lock methods, -1 and kNoLock, both become an invalid handle, so
    // the mark methods can be given them and simply fail.
    return fd >= 0 ? reinterpret_cast<HANDLE>(::_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
}

// The locked range lies far beyond any data, so a lock never keeps a holder from reading
// or writing the file's bytes (Windows locks are mandatory for the range they cover).
constexpr DWORD kLockOffsetHigh = 0x7fffffff;

bool lockRange(HANDLE handle, bool exclusive)
{
    // The range is one byte at an offset whose high half is kLockOffsetHigh. Windows allows a lock
    // past the end of a file, so the file does not grow for it. Each holder must use this same
    // byte, or the locks would not meet.
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return ::LockFileEx(handle, flags, 0, 1, 0, &at) != 0;
}

// Tries again while others hold it, at most waitMs; 0 or the error (ERROR_LOCK_VIOLATION
// when the time ran out).
DWORD lockWithin(HANDLE handle, bool exclusive, int waitMs)
{
    // The lock is tried before the clock is looked at, so a waitMs of 0 still makes one attempt.
    // With 5, attempts come about every 2 ms until one fails at 5 ms or later, so the wait can run
    // slightly over.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (lockRange(handle, exclusive))
            return 0;
        const DWORD number = ::GetLastError();
        // These two numbers mean that somebody else holds the range. Any other error would not
        // pass with waiting and is returned at once.
        if (number != ERROR_LOCK_VIOLATION && number != ERROR_IO_PENDING)
            return number;
        if (clock.elapsed() >= waitMs)
            return ERROR_LOCK_VIOLATION;
        QThread::msleep(2);
    }
}

} // namespace

// Shared by all copies of a HouseFolder; the handle closes with the last of them. The entries
// themselves are reached through m_path, while this handle tells which folder was opened when
// SameMount and Holds compare.
struct HouseFolder::Fd {
    HANDLE Folder = INVALID_HANDLE_VALUE;
    ~Fd()
    {
        if (Folder != INVALID_HANDLE_VALUE)
            ::CloseHandle(Folder);
    }
};

HouseFolder HouseFolder::Open(const QString& path, bool create, QString* error)
{
    HouseFolder folder;
    // Fixed as an absolute path now, so that a later change of the current directory does not move
    // the house.
    const QString absolute = QDir(path).absolutePath();
    // The result is not looked at: if a folder could not be made, the open below fails and reports
    // it.
    if (create)
        QDir().mkpath(absolute);
    Handle handle(openFolder(absolute, true));
    if (!handle.valid()) {
        fail(error, QStringLiteral("%1 cannot be opened").arg(absolute));
        return folder;
    }
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!handleInfo(handle.get(), &attributes, &tag) || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(absolute);
        return folder;
    }
    // m_fd is set only after all checks have passed, so each earlier return gives a folder for
    // which IsOpen is false.
    folder.m_fd = std::make_shared<Fd>();
    folder.m_fd->Folder = handle.release();
    folder.m_path = absolute;
    return folder;
}

QString HouseFolder::FilePath(const QString& name) const
{
    // The name has to be relative: QDir::filePath returns an absolute one unchanged, without
    // m_path in front.
    return QDir(m_path).filePath(name);
}

HouseFolder HouseFolder::Sub(const QString& name, bool create, QString* error) const
{
    HouseFolder folder;
    if (!IsOpen())
        return folder;
    const QString path = FilePath(name);
    // ERROR_ALREADY_EXISTS also comes when a file or a link has the name; the checks on the opened
    // handle below tell these apart from a folder.
    if (create && !::CreateDirectoryW(native(path).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        fail(error, QStringLiteral("%1 cannot be made").arg(path));
        return folder;
    }
    Handle handle(openFolder(path, false));
    if (!handle.valid()) {
        // Saved before entryInfo runs, because its own system calls can change the last error.
        const DWORD number = ::GetLastError();
        if (entryInfo(path).IsLink())
            fail(error, QStringLiteral("%1 is a link; nothing is read or written through it").arg(path), number);
        else if (number == ERROR_DIRECTORY)
            fail(error, QStringLiteral("%1 is not a folder").arg(path), number);
        else
            fail(error, QStringLiteral("%1 cannot be opened").arg(path), number);
        return folder;
    }
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!handleInfo(handle.get(), &attributes, &tag)) {
        fail(error, QStringLiteral("%1 cannot be opened").arg(path));
        return folder;
    }
    // Links are tested before folders, since a junction has the folder attribute too and would
    // pass the second test. The handle was opened without following, so these attributes belong to
    // the link and not to its target.
    if (isLinkTag(attributes, tag)) {
        if (error)
            *error = QStringLiteral("%1 is a link; nothing is read or written through it").arg(path);
        return folder;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(path);
        return folder;
    }
    folder.m_fd = std::make_shared<Fd>();
    folder.m_fd->Folder = handle.release();
    folder.m_path = path;
    return folder;
}

HouseFolder::Kind HouseFolder::KindOf(const QString& name) const
{
    if (!IsOpen())
        return Kind::Missing;
    const EntryInfo info = entryInfo(FilePath(name));
    if (!info.Exists)
        return Kind::Missing;
    // The link test has to come first: a junction or a link to a folder would otherwise be
    // reported as Folder, and a caller might go into it.
    if (info.IsLink())
        return Kind::Link;
    if (info.IsFolder())
        return Kind::Folder;
    // Devices are not entries of a folder on Windows; what is there is a file.
    return Kind::File;
}

QStringList HouseFolder::Entries() const
{
    QStringList names;
    if (!IsOpen())
        return names;
    WIN32_FIND_DATAW data{};
    // The asterisk is a search pattern that matches every entry. A folder that cannot be listed
    // gives an empty list, just as one that is not open does.
    const HANDLE found = ::FindFirstFileW(native(FilePath(QStringLiteral("*"))).c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
        return names;
    // The first search call has already filled data with an entry, so it is used before the next
    // one is asked for.
    do {
        const QString name = QString::fromWCharArray(data.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    } while (::FindNextFileW(found, &data));
    ::FindClose(found);
    // The default order compares case, so "B" comes before "a". The list is a copy made after the
    // search is closed, so a caller can remove entries while going through it.
    names.sort();
    return names;
}

HouseFolder::ReadResult HouseFolder::Read(const QString& name, qint64 maxSize, const SizeRule& rule) const
{
    // Status starts as Missing and stays so only when the folder is not open or the name is not
    // found. Once something is there, each early return says Refused with a Problem, and Read is
    // set only at the very end.
    ReadResult result;
    if (!IsOpen())
        return result;
    const QString path = FilePath(name);
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well, so that it can be refused as a
    // folder further down and not as an unexplained access error.
    Handle file(::CreateFileW(native(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr));
    if (!file.valid()) {
        const DWORD number = ::GetLastError();
        if (number == ERROR_FILE_NOT_FOUND || number == ERROR_PATH_NOT_FOUND)
            return result;
        result.Result = ReadResult::Status::Refused;
        result.Problem = entryInfo(path).IsLink() ? QStringLiteral("is a link; not read through it")
                                                  : QStringLiteral("cannot be read (%1)").arg(windowsErrorText(number));
        return result;
    }
    result.Result = ReadResult::Status::Refused;
    DWORD attributes = 0;
    DWORD tag = 0;
    LARGE_INTEGER size{};
    if (!handleInfo(file.get(), &attributes, &tag) || !::GetFileSizeEx(file.get(), &size)) {
        result.Problem = QStringLiteral("cannot be read (%1)").arg(windowsErrorText(::GetLastError()));
        return result;
    }
    if (isLinkTag(attributes, tag)) {
        result.Problem = QStringLiteral("is a link; not read through it");
        return result;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        result.Problem = QStringLiteral("is a folder, not a file; not read");
        return result;
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        result.Problem = QStringLiteral("is not a regular file (a pipe or a device); not read");
        return result;
    }
    // Tested before memory is taken for the content. The cap itself is allowed: with a maxSize of
    // 100, a file of 100 bytes is read and one of 101 is refused.
    if (size.QuadPart > maxSize) {
        result.Problem = QStringLiteral("holds more bytes than such a file can (%1); not read").arg(maxSize);
        return result;
    }
    QByteArray bytes(static_cast<qsizetype>(size.QuadPart), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        DWORD n = 0;
        // ReadFile counts in 32 bits, so a large file is read in pieces of at most 1 GiB: 2.5 GiB
        // takes pieces of 1, 1 and 0.5 when each call reads all it is asked for.
        const DWORD want = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - got, 1 << 30));
        if (!::ReadFile(file.get(), bytes.data() + got, want, &n, nullptr)) {
            result.Problem = QStringLiteral("cannot be read (%1)").arg(windowsErrorText(::GetLastError()));
            return result;
        }
        // Others may write to the file while it is open here. If it has become shorter, the end
        // comes early and the buffer is cut to what was really read; bytes added after the size
        // was taken are not read.
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    if (rule.Check) {
        // The head is shorter than HeadSize when the file is, so Check must cope with few bytes or
        // none. The size it gets is the count actually read.
        if (QString problem = rule.Check(bytes.left(static_cast<qsizetype>(rule.HeadSize)), got); !problem.isEmpty()) {
            result.Problem = problem;
            return result;
        }
    }
    result.Result = ReadResult::Status::Read;
    result.Bytes = std::move(bytes);
    return result;
}

// The file is opened with no sharing, so nobody else can open it half written. The first error is
// kept in number through writing, flushing and closing, and decides the result.
bool HouseFolder::WriteNew(const QString& name, const QByteArray& bytes, QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be written").arg(FilePath(name)), ERROR_INVALID_HANDLE);
    const QString path = FilePath(name);
    // CREATE_NEW never opens what is there, a link included.
    Handle file(::CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file.valid())
        return fail(error, QStringLiteral("%1 cannot be written").arg(path));
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    DWORD number = 0;
    while (left > 0 && number == 0) {
        DWORD n = 0;
        if (!::WriteFile(file.get(), data, static_cast<DWORD>(std::min<qsizetype>(left, 1 << 30)), &n, nullptr))
            number = ::GetLastError();
        data += n;
        left -= n;
    }
    // On the disk before any rename makes it count.
    if (number == 0 && !::FlushFileBuffers(file.get()))
        number = ::GetLastError();
    // Closed by hand so that a failing close counts too, and because the file could not be deleted
    // below while this unshared handle is open.
    if (!::CloseHandle(file.release()) && number == 0)
        number = ::GetLastError();
    // An unfinished file is deleted, so that its name does not stand for content that was never
    // completed and a later WriteNew is not blocked by it.
    if (number != 0) {
        ::DeleteFileW(native(path).c_str());
        return fail(error, QStringLiteral("%1 cannot be written").arg(path), number);
    }
    return true;
}

bool HouseFolder::Rename(const QString& from, const QString& to, QString* error) const
{
    return MoveTo(from, *this, to, error);
}

// MOVEFILE_COPY_ALLOWED is left out, so a file is not copied to another volume in place of a
// rename: such a move fails and is reported.
bool HouseFolder::MoveTo(const QString& from, const HouseFolder& folder, const QString& to, QString* error) const
{
    if (!IsOpen() || !folder.IsOpen())
        return fail(error, QStringLiteral("%1 cannot be renamed").arg(FilePath(from)), ERROR_INVALID_HANDLE);
    // One step that replaces the name (a link in the way is replaced, not followed), done on
    // the disk before it returns.
    if (!::MoveFileExW(native(FilePath(from)).c_str(), native(folder.FilePath(to)).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(error, QStringLiteral("%1 cannot be renamed to %2").arg(FilePath(from), folder.FilePath(to)));
    return true;
}

// The test for a taken name and the rename are one system call. Asking KindOf first would leave a
// gap in which another program could make the name.
bool HouseFolder::RenameNew(const QString& from, const QString& to, QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be renamed").arg(FilePath(from)), ERROR_INVALID_HANDLE);
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken.
    if (!::MoveFileExW(native(FilePath(from)).c_str(), native(FilePath(to)).c_str(), MOVEFILE_WRITE_THROUGH))
        return fail(error, QStringLiteral("%1 cannot be renamed to %2").arg(FilePath(from), FilePath(to)));
    return true;
}

// Unlike Sub with create, this reports a name that is already taken, so success tells the caller
// that the folder is its own new one.
bool HouseFolder::MakeFolder(const QString& name, QString* error) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be made").arg(FilePath(name)), ERROR_INVALID_HANDLE);
    if (!::CreateDirectoryW(native(FilePath(name)).c_str(), nullptr))
        return fail(error, QStringLiteral("%1 cannot be made").arg(FilePath(name)));
    return true;
}

bool HouseFolder::SameMount(const HouseFolder& folder) const
{
    if (!IsOpen() || !folder.IsOpen())
        return false;
    // Compares the volume serial numbers of the two open handles. If either cannot be found out
    // the answer is false, which makes Remove refuse rather than go on.
    const FileId mine = fileId(m_fd->Folder);
    const FileId theirs = fileId(folder.m_fd->Folder);
    return mine.Known && theirs.Known && mine.Volume == theirs.Volume;
}

bool HouseFolder::Holds(const QString& name, const HouseFolder& folder) const
{
    if (!IsOpen() || !folder.IsOpen())
        return false;
    // Opened without following, so a link put in the folder's place shows its own identity and
    // does not match, even when it points to that very folder.
    Handle entry(openFolder(FilePath(name), false, FILE_READ_ATTRIBUTES));
    const FileId a = fileId(entry.get());
    const FileId b = fileId(folder.m_fd->Folder);
    return entry.valid() && a.Known && b.Known && a.Volume == b.Volume && a.Index == b.Index;
}

QString HouseFolder::MountPointIn(const QString& name) const
{
    if (!IsOpen())
        return {};
    // Another volume can only be reached through a junction or a mounted folder, which is a
    // link here and never entered; what is left is a folder on another volume opened as one.
    if (KindOf(name) != Kind::Folder)
        return {};
    const HouseFolder sub = Sub(name, false, nullptr);
    if (!sub.IsOpen())
        return {};
    if (!SameMount(sub))
        return FilePath(name);
    // Goes down depth first in sorted order and stops at the first mount point found. Each level
    // compares with its direct parent, which is enough because the levels above have already
    // matched.
    for (const QString& entry : sub.Entries()) {
        if (QString inner = sub.MountPointIn(entry); !inner.isEmpty())
            return inner;
    }
    return {};
}

// Removes the content before the folder that holds it. For a folder a with files b and c, before
// is asked about a/b, a/c and then a, each just ahead of its removal. The first failure ends the
// work, and what was removed until then stays removed.
bool HouseFolder::Remove(const QString& name, QString* error, const RemoveStep& before) const
{
    if (!IsOpen())
        return fail(error, QStringLiteral("%1 cannot be removed").arg(FilePath(name)), ERROR_INVALID_HANDLE);
    const QString path = FilePath(name);
    const EntryInfo info = entryInfo(path);
    // Nothing there is already the wanted result, so it counts as success and before is not asked.
    if (!info.Exists)
        return true;
    if (info.IsFolder() && !info.IsLink()) {
        QString inner;
        const HouseFolder sub = Sub(name, false, &inner);
        if (!sub.IsOpen()) {
            if (error)
                *error = inner;
            return false;
        }
        // Checked before any entry inside is touched, and again at each level, since the recursive
        // call goes through here for every subfolder.
        if (!SameMount(sub)) {
            if (error)
                *error = QStringLiteral("%1 is a mount point (another disk or a folder bound in); nothing on it is removed")
                             .arg(path);
            return false;
        }
        for (const QString& entry : sub.Entries()) {
            if (!sub.Remove(entry, error, before))
                return false;
        }
        if (before && !before(path, error))
            return false;
        // The handle in sub is still open here, which its sharing for deletion permits. Subfolders
        // were handled in calls that have returned, so their handles are closed by now and do not
        // hold up this removal.
        if (!::RemoveDirectoryW(native(path).c_str()))
            return fail(error, QStringLiteral("%1 cannot be removed").arg(path));
        return true;
    }
    if (before && !before(path, error))
        return false;
    // A link to a folder (a junction) is removed as a folder entry, never entered; a file the
    // system marks read-only is still the store's to replace.
    const std::wstring wide = native(path);
    bool removed = info.IsFolder() ? ::RemoveDirectoryW(wide.c_str()) : ::DeleteFileW(wide.c_str());
    // Windows refuses to delete an entry marked read-only. Only that attribute is taken off, and
    // the removal is tried once more; an access error on an entry without the mark is reported as
    // it is.
    if (!removed && ::GetLastError() == ERROR_ACCESS_DENIED && (info.Attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetFileAttributesW(wide.c_str(), info.Attributes & ~FILE_ATTRIBUTE_READONLY);
        removed = info.IsFolder() ? ::RemoveDirectoryW(wide.c_str()) : ::DeleteFileW(wide.c_str());
    }
    // An entry that somebody else removed in the meantime is gone as asked, so this is no failure.
    if (!removed && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return fail(error, QStringLiteral("%1 cannot be removed").arg(path));
    return true;
}

bool HouseFolder::Sync(QString* error) const
{
    // False comes only from a folder that is not open, and error is left untouched then.
    Q_UNUSED(error);
    // Every rename was written through (MOVEFILE_WRITE_THROUGH) and every file flushed; a
    // folder's own flush needs write access to it that the store does not ask for.
    return IsOpen();
}

// Opens the lock file, makes sure it is a plain file, then waits for the range lock. The
// descriptor returned owns the handle and has to go to ReleaseLock.
int HouseFolder::TakeLock(const QString& name, bool exclusive, int waitMs, QString* error, bool* busy) const
{
    if (busy)
        *busy = false;
    if (!IsOpen()) {
        if (error)
            *error = QStringLiteral("the folder cannot be opened");
        return -1;
    }
    const QString path = FilePath(name);
    const QString inTheWay = QStringLiteral("; nothing is saved in this folder while it is there (remove it)");
    // Opened with full sharing so that all programs can have the file open at once and compete for
    // the range lock. With less sharing a second one would fail at the open and never get to wait.
    Handle file(::CreateFileW(native(path).c_str(), exclusive ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, kShareAll,
                              nullptr, exclusive ? OPEN_ALWAYS : OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD number = ::GetLastError();
        // A reader does without a lock when the file is missing or not open to it. A writer does
        // so only on a write-protected disk; any other failure has to stop it, because it would
        // otherwise write unguarded.
        if (number == ERROR_WRITE_PROTECT
            || (!exclusive && (number == ERROR_FILE_NOT_FOUND || number == ERROR_ACCESS_DENIED)))
            return kNoLock;
        fail(error, QStringLiteral("%1 cannot be opened").arg(path), number);
        if (error && entryInfo(path).Exists)
            *error += inTheWay;
        return -1;
    }
    DWORD attributes = 0;
    DWORD tag = 0;
    // Stricter than isLinkTag: every kind of reparse point is turned down here, not just links.
    // The tag only chooses the wording of the message for a writer.
    if (!handleInfo(file.get(), &attributes, &tag) || (attributes & FILE_ATTRIBUTE_DIRECTORY)
        || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || ::GetFileType(file.get()) != FILE_TYPE_DISK) {
        if (!exclusive)
            return kNoLock;
        if (error)
            *error = isLinkTag(attributes, tag) ? QStringLiteral("%1 is a link").arg(path) + inTheWay
                                                : QStringLiteral("%1 is not a file of the program's own").arg(path) + inTheWay;
        return -1;
    }
    const DWORD number = lockWithin(file.get(), exclusive, waitMs);
    if (number == 0)
        return descriptorOf(file.release());
    // Only a wait that ran out sets busy, which tells the caller that trying later may help.
    if (number == ERROR_LOCK_VIOLATION) {
        if (busy)
            *busy = true;
        if (error)
            *error = QStringLiteral("%1 is busy: another program is saving or reading it").arg(Path());
    } else {
        fail(error, QStringLiteral("%1 cannot be locked").arg(path), number);
    }
    return -1;
}

int HouseFolder::LockFolder(bool exclusive, int waitMs) const
{
    if (!IsOpen())
        return -1;
    // A folder takes no byte-range lock: the sharing of an open of the folder itself is the
    // lock. Holders on both sides ask to add entries; a shared holder lets others do that too,
    // an exclusive one lets nobody. Listing and removing stay open to all.
    const DWORD share = exclusive ? FILE_SHARE_READ | FILE_SHARE_DELETE : kShareAll;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        HANDLE handle = openFolder(m_path, false, FILE_ADD_FILE | FILE_READ_ATTRIBUTES, share);
        if (handle != INVALID_HANDLE_VALUE)
            return descriptorOf(handle);
        // Only a sharing violation means that somebody holds the folder. Other errors would not
        // pass with waiting and count as no lock to be had.
        if (::GetLastError() != ERROR_SHARING_VIOLATION)
            return kNoLock;
        if (clock.elapsed() >= waitMs)
            return -1;
        QThread::msleep(2);
    }
}

void HouseFolder::ReleaseLock(int lock)
{
    // -1 and kNoLock are passed over, so a caller can release whatever the lock methods returned.
    if (lock >= 0)
        ::_close(lock); // closes the handle, and the system lets go of its locks
}

QByteArray HouseFolder::ReadLockMark(int lock, int maxBytes)
{
    const HANDLE handle = handleOf(lock);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    // A zeroed OVERLAPPED makes the read start at byte 0 wherever the file pointer stands, so the
    // mark can be read repeatedly through one lock.
    OVERLAPPED at{};
    DWORD n = 0;
    if (!::ReadFile(handle, bytes.data(), static_cast<DWORD>(maxBytes), &n, &at))
        return {};
    // A mark shorter than maxBytes gives just its own bytes. An empty file gives an empty array,
    // the same as a failed read.
    bytes.truncate(static_cast<qsizetype>(n));
    return bytes;
}

// Needs a lock taken as exclusive, since TakeLock opens the file for writing only then.
bool HouseFolder::WriteLockMark(int lock, const QByteArray& bytes, QString* why)
{
    const HANDLE handle = handleOf(lock);
    OVERLAPPED at{};
    DWORD n = 0;
    LARGE_INTEGER end{};
    // The new end of the file. After the bytes are written from offset 0, the file is cut here so
    // that nothing of a longer old mark remains: 4 bytes over a mark of 10 replace the first 4 and
    // drop the other 6. The flush comes last so that it covers the new length too.
    end.QuadPart = bytes.size();
    if (handle == INVALID_HANDLE_VALUE || !::WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &n, &at)
        || n != static_cast<DWORD>(bytes.size()) || !::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN)
        || !::SetEndOfFile(handle) || !::FlushFileBuffers(handle)) {
        if (why)
            *why = windowsErrorText(::GetLastError());
        return false;
    }
    return true;
}

#endif
