#pragma once

#include <QString>

#include <vector>

// The drives a drive chooser offers (the picture picker, the backup dialog): only those
// whose medium can be read now. On Windows the drive letters; elsewhere the home folder
// first, then the mounted volumes, without the system's virtual file systems.
struct ReadableDrive {
    QString Label;     // what the list shows
    QString RootPath;  // where its folder tree starts
};

std::vector<ReadableDrive> ReadableDrives();

// Whether a drive's size can be read, the test for a readable medium.
bool IsDriveReadable(const QString& rootPath);

// The entry of `drives` that holds `path` (the longest root that contains it), or -1.
int DriveIndexOf(const std::vector<ReadableDrive>& drives, const QString& path);
