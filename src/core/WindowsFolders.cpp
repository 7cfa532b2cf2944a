#if defined(_WIN32)

#include "core/WindowsFolders.h"

#include <QDir>

#include <shlobj.h>
#include <windows.h>

QString UserLocalAppData()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

#endif
