#include "Files.h"

#include <QFile>
#include <QtEndian>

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

QByteArray WithoutEmptyRecordMoments(QByteArray bytes)
{
    constexpr int kTimers = 16454;
    constexpr int kRecord = 48;
    for (int i = 0; i < 300; ++i) {
        const int at = kTimers + i * kRecord;
        if (at + kRecord <= bytes.size() && qFromLittleEndian<qint32>(bytes.constData() + at) < 0)
            bytes.replace(at + 40, 8, QByteArray(8, '\0'));
    }
    return bytes;
}
