#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file; empty when it is missing or cannot be read.
QByteArray FileBytes(const QString& path);
// The bytes of a file the test expects to be there (a failed expectation when it is not).
QByteArray ExistingFileBytes(const QString& path);
// Makes `link` a symbolic link to `target` (a file or a folder). On Windows a real one
// (CreateSymbolicLinkW), not the shortcut file QFile::link makes there. False when no link
// is there afterwards: wine's CreateSymbolicLinkW answers success and makes nothing.
bool MakeLink(const QString& target, const QString& link);
// Why a test of links was skipped.
const char* NoLinksHere();
// Writes a file whole (a fatal failure of the test when it cannot be written).
void WriteFile(const QString& path, const QByteArray& bytes);
// A main file ("omnivel.dat") with the creation moment of its empty timer records, which is
// the moment of writing, set to 0: two saves of one house compare equal.
QByteArray WithoutEmptyRecordMoments(QByteArray mainFile);
