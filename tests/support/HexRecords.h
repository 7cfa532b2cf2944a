#pragma once

#include <QByteArray>
#include <QString>

// One Intel HEX record with its checksum, upper-case as image files carry them.
QString HexRecord(int address, int type, const QByteArray& data);

// A data record (type 00).
inline QString HexDataRecord(int address, const QByteArray& data)
{
    return HexRecord(address, 0, data);
}
