#pragma once

#include <QByteArray>
#include <QString>

// The one place where texts cross between Unicode and the Windows-1252 bytes of the
// configuration files. A character that Windows-1252 cannot hold becomes '?'.
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);
bool isWindows1252Encodable(const QString& text);
