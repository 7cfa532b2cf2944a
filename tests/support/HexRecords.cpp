/*
 * Builds Intel HEX records as text for the tests.
 */
#include "HexRecords.h"

#include <cstdint>

QString HexRecord(int address, int type, const QByteArray& data)
{
    QByteArray body;
    body.append(static_cast<char>(data.size()));
    body.append(static_cast<char>(address >> 8));
    body.append(static_cast<char>(address & 0xFF));
    body.append(static_cast<char>(type));
    body.append(data);
    int sum = 0;
    for (char c : body)
        sum += static_cast<std::uint8_t>(c);
    // The checksum brings the sum of the record's bytes to 0 modulo 256: 00 00 00 01 gets FF.
    body.append(static_cast<char>((-sum) & 0xFF));
    return QLatin1Char(':') + QString::fromLatin1(body.toHex().toUpper());
}
