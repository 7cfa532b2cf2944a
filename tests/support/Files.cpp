/*
 * Reads and writes whole files for tests, blanks the part that makes two saves of one house
 * differ, and makes symbolic links, reporting whether one really came to be.
 */
#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <gtest/gtest.h>

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ExistingFileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Walks 300 records of 48 bytes from offset 16454. A record counts as empty when its leading
// little-endian number is negative; then its last 8 bytes become 0. Record 1 starts at 16502, its
// moment at 16542.
QByteArray WithoutEmptyRecordMoments(QByteArray bytes)
{
    constexpr int kTimers = 16454;
    constexpr int kRecord = 48;
    for (int i = 0; i < 300; ++i) {
        const int at = kTimers + i * kRecord;
        // The length check comes first: a file too short for a record is not read past its end.
        if (at + kRecord <= bytes.size() && qFromLittleEndian<qint32>(bytes.constData() + at) < 0)
            bytes.replace(at + 40, 8, QByteArray(8, '\0'));
    }
    return bytes;
}

bool MakeLink(const QString& target, const QString& link)
{
#if defined(_WIN32)
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (QFileInfo(target).isDir())
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    const std::wstring name = QDir::toNativeSeparators(link).toStdWString();
    return ::CreateSymbolicLinkW(name.c_str(), QDir::toNativeSeparators(target).toStdWString().c_str(), flags) != 0
        && ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    return QFile::link(target, link);
#endif
}

const char* NoLinksHere()
{
    return "this system makes no symbolic links (wine answers CreateSymbolicLinkW with success and makes none)";
}
