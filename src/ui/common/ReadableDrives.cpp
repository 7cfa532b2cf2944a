/*
 * Collects the drives whose medium can be read and finds the one that holds a path. DriveIndexOf()
 * returns a position in the list it is given, so an index has no meaning for a list built later.
 * Paths are compared as text, with forward slashes as separators and without resolving links or
 * relative parts.
 */
#include "ui/common/ReadableDrives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Kernel, memory and package-image file systems hold no user pictures or backups.
bool isVirtualFileSystem(const QByteArray& type)
{
    static const char* const kVirtual[] = {"tmpfs", "devtmpfs", "ramfs", "proc", "sysfs", "squashfs",
                                           "devpts", "cgroup", "cgroup2", "securityfs", "debugfs",
                                           "tracefs", "pstore", "bpf", "configfs", "fusectl",
                                           "mqueue", "hugetlbfs", "autofs", "efivarfs", "binfmt_misc"};
    for (const char* name : kVirtual) {
        if (type == name)
            return true;
    }
    return false;
}

bool isInside(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The closing slash keeps "/media/usb2" from counting as inside "/media/usb". A root such as
    // "C:/" has one already.
    const QString r = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return path.compare(root, cs) == 0 || path.startsWith(r, cs);
}

} // namespace

bool IsDriveReadable(const QString& rootPath)
{
    // QStorageInfo asks the system without prompting for a medium.
    const QStorageInfo storage(rootPath);
    // QStorageInfo gives -1 for a size it cannot tell, so the test for more than zero rejects that
    // as well as an empty volume.
    return storage.isValid() && storage.isReady() && storage.bytesTotal() > 0 && QFileInfo(rootPath).isReadable();
}

std::vector<ReadableDrive> ReadableDrives()
{
    std::vector<ReadableDrive> drives;
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath();
        // The label is the bare drive letter: "C:/" becomes "C:\", then "C:" and finally "c:".
        if (IsDriveReadable(root))
            drives.push_back({QDir::toNativeSeparators(root).left(2).toLower(), root});
    }
#else
    const QString home = QDir::homePath();
    if (QFileInfo(home).isReadable())
        drives.push_back({QDir::toNativeSeparators(home), home});
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0)
            continue;
        // A home folder that is a mount point of its own is in the list already and would appear
        // twice.
        if (isVirtualFileSystem(volume.fileSystemType()) || root == home || !QFileInfo(root).isReadable())
            continue;
        const QString name = volume.displayName();
        // A volume "BACKUP" at "/media/usb" is shown as "/media/usb (BACKUP)". Both values go into
        // one arg() call, so a "%2" within the path is not replaced.
        drives.push_back({name.isEmpty() || name == root ? root : QStringLiteral("%1 (%2)").arg(root, name), root});
    }
#endif
    return drives;
}

int DriveIndexOf(const std::vector<ReadableDrive>& drives, const QString& path)
{
    int best = -1;
    int bestLength = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const QString& root = drives[i].RootPath;
        // With "/home/u" at 0 and "/" at 1, "/home/u/pics" lies in both; the root of length 7 wins
        // over that of length 1, giving 0. Of equal roots the first stays.
        if (isInside(path, root) && root.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = static_cast<int>(root.size());
        }
    }
    return best;
}
