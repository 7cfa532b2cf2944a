// The one Intel HEX reader: the command line's check, the firmware update and the build-time
// check of an embedded image all go through readbuf.
#include "device/FirmwareUpdate.h"

#include <algorithm>
#include <vector>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The bytes of one record line (after the colon), or a description of what is wrong.
bool recordBytes(const QString& line, std::vector<int>& bytes, QString& problem)
{
    if (!line.startsWith(QLatin1Char(':'))) {
        problem = QStringLiteral("not a record (it does not start with ':')");
        return false;
    }
    const qsizetype digits = line.size() - 1;
    if (digits < 10 || digits % 2 != 0) {
        problem = QStringLiteral("not a whole record (%1 hexadecimal digits)").arg(digits);
        return false;
    }
    bytes.clear();
    for (qsizetype i = 1; i < line.size(); i += 2) {
        const int high = hexDigit(line.at(i));
        const int low = hexDigit(line.at(i + 1));
        if (high < 0 || low < 0) {
            problem = QStringLiteral("'%1' is not hexadecimal").arg(line.mid(i, 2));
            return false;
        }
        bytes.push_back(high * 16 + low);
    }
    if (static_cast<int>(bytes.size()) != 5 + bytes[0]) {
        problem = QStringLiteral("%1 data bytes where the record announces %2")
                      .arg(static_cast<int>(bytes.size()) - 5)
                      .arg(bytes[0]);
        return false;
    }
    int sum = 0;
    for (int b : bytes)
        sum += b;
    if ((sum & 0xFF) != 0) {
        problem = QStringLiteral("checksum error");
        return false;
    }
    return true;
}

// The record lines of the text: a byte-order mark before the first is dropped, and a CR
// ends a line as LF and CRLF do (the callers split at LF only).
QStringList recordLines(const QStringList& lines)
{
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (i == 0) {
            if (line.startsWith(QChar(0xFEFF)))
                line.remove(0, 1);
            else if (line.startsWith(QLatin1String("\xEF\xBB\xBF"))) // the mark read as Latin-1
                line.remove(0, 3);
        }
        QStringList parts = line.split(QLatin1Char('\r'));
        if (parts.size() > 1 && parts.back().isEmpty())
            parts.removeLast(); // the CR of a CRLF
        out << parts;
    }
    return out;
}

} // namespace

HexParseResult readbuf(std::vector<std::uint8_t>& buffer, int limit, const QStringList& textLines)
{
    if (buffer.size() < static_cast<std::size_t>(limit) + 1)
        buffer.resize(static_cast<std::size_t>(limit) + 1);
    std::fill(buffer.begin(), buffer.begin() + limit + 1, std::uint8_t{0xFF});

    int lineNumber = 0;
    const auto refuse = [&lineNumber](int row, const QString& detail) {
        HexParseResult r;
        r.Ok = false;
        r.MessageRow = row;
        r.LineNumber = lineNumber;
        r.Detail = detail;
        return r;
    };
    const auto hex4 = [](long long address) { return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0')); };

    const QStringList lines = recordLines(textLines);
    std::vector<bool> written(static_cast<std::size_t>(limit), false);
    std::vector<int> bytes;
    QString problem;
    long long base = 0;       // from the last extended-address record
    bool ended = false;       // a record at or above the limit ended the image
    bool endRecord = false;
    bool dataBelowLimit = false;
    int bytesAboveLimit = 0;
    for (const QString& line : lines) {
        ++lineNumber;
        // Nothing may follow the checksum but the line end: a blank or a tab there is no
        // part of a record, and a file that carries them was not written for the controller.
        // A line of nothing but blanks holds no record.
        if (line.trimmed().isEmpty())
            continue;
        // Every line is checked (its checksum first) before it is used.
        if (!recordBytes(line, bytes, problem))
            return refuse(kHexChecksumRow, problem);
        if (endRecord)
            return refuse(kHexChecksumRow, QStringLiteral("a record after the end record"));
        const int count = bytes[0];
        const int offset = (bytes[1] << 8) | bytes[2];
        const int type = bytes[3];
        switch (type) {
        case 0x00: {
            const long long address = base + offset;
            if (address >= limit) {
                // Configuration and EEPROM records of a real image stand here: the image ends,
                // and what they hold is not written (the check says how much).
                ended = true;
                bytesAboveLimit += count;
                break;
            }
            if (ended)
                return refuse(kHexChecksumRow, QStringLiteral("data below %1 after the image ended").arg(hex4(limit)));
            // A pair of data bytes is stored exchanged, so an odd count or an odd address
            // cannot be placed: the same words would land differently.
            if (count % 2 != 0)
                return refuse(kHexChecksumRow, QStringLiteral("an odd number of data bytes (%1)").arg(count));
            if (address % 2 != 0)
                return refuse(kHexChecksumRow, QStringLiteral("a data record at the odd address %1").arg(hex4(address)));
            if (address + count > limit)
                return refuse(kHexAddressRow, QStringLiteral("data at %1 runs beyond the flash").arg(hex4(address)));
            for (int k = 0; k < count; ++k) {
                if (written[static_cast<std::size_t>(address + k)])
                    return refuse(kHexChecksumRow, QStringLiteral("two records write %1").arg(hex4(address + k)));
                written[static_cast<std::size_t>(address + k)] = true;
            }
            for (int k = 0; k < count; k += 2) {
                buffer[static_cast<std::size_t>(address + k)] = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(5 + k)]);
                buffer[static_cast<std::size_t>(address + k + 1)] = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(4 + k)]);
            }
            dataBelowLimit = dataBelowLimit || count > 0;
            break;
        }
        case 0x01:
            if (count != 0)
                return refuse(kHexChecksumRow, QStringLiteral("an end record with data"));
            endRecord = true;
            break;
        case 0x02:
        case 0x04:
            if (count != 2 || offset != 0)
                return refuse(kHexChecksumRow, QStringLiteral("a malformed extended-address record"));
            base = static_cast<long long>((bytes[4] << 8) | bytes[5]) << (type == 0x02 ? 4 : 16);
            break;
        default:
            return refuse(kHexChecksumRow, QStringLiteral("record type %1 is not used in a controller image").arg(type, 2, 16, QLatin1Char('0')));
        }
    }
    lineNumber = static_cast<int>(lines.size());
    if (!endRecord)
        return refuse(kHexChecksumRow, QStringLiteral("no end record (the file is cut short or no image)"));
    // An image that programs nothing would leave the controller erased and empty.
    if (!dataBelowLimit || std::all_of(buffer.begin(), buffer.begin() + limit, [](std::uint8_t b) { return b == 0xFF; }))
        return refuse(kHexChecksumRow, QStringLiteral("no data below %1").arg(hex4(limit)));
    HexParseResult ok;
    ok.BytesAboveLimit = bytesAboveLimit;
    return ok;
}

int CountProgrammedPages(const std::vector<std::uint8_t>& image)
{
    int pages = 0;
    for (int page = 0; page < kFlashLimit; page += kFlashPageSize) {
        if (static_cast<std::size_t>(page + kFlashPageSize) > image.size())
            break;
        const auto begin = image.begin() + page;
        if (std::any_of(begin, begin + kFlashPageSize, [](std::uint8_t b) { return b != 0xFF; }))
            ++pages;
    }
    return pages;
}
