#include "device/FirmwareUpdate.h"

#include <algorithm>
#include <optional>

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

std::optional<int> hexByte(const QString& line, int position)
{
    if (position + 2 > line.size())
        return std::nullopt;
    const int high = hexDigit(line.at(position));
    const int low = hexDigit(line.at(position + 1));
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 16 + low;
}

} // namespace

HexParseResult readbuf(std::vector<std::uint8_t>& buffer, int limit, const QStringList& lines)
{
    if (buffer.size() < static_cast<std::size_t>(limit) + 1)
        buffer.resize(static_cast<std::size_t>(limit) + 1);
    std::fill(buffer.begin(), buffer.begin() + limit + 1, std::uint8_t{0xFF});

    auto corrupt = [](int lineNumber) { return HexParseResult{false, kHexChecksumRow, lineNumber}; };

    int lineNumber = 0;
    for (const QString& rawLine : lines) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (!line.startsWith(QLatin1Char(':')))
            continue;

        const auto count = hexByte(line, 1);
        const auto addressHigh = hexByte(line, 3);
        const auto addressLow = hexByte(line, 5);
        const auto type = hexByte(line, 7);
        if (!count || !addressHigh || !addressLow || !type)
            return corrupt(lineNumber);
        const int address = (*addressHigh << 8) | *addressLow;
        if (address >= limit)
            break; // the rest of the file lies beyond the flash

        int sum = *count + *addressHigh + *addressLow + *type;
        int checksumPosition = 9;
        if (*type == 0x00) {
            // A pair of data bytes is stored exchanged, so an odd count cannot be placed.
            if (*count % 2 != 0)
                return corrupt(lineNumber);
            for (int k = 0; k < *count; k += 2) {
                const auto b1 = hexByte(line, 9 + 2 * k);
                const auto b2 = hexByte(line, 11 + 2 * k);
                if (!b1 || !b2)
                    return corrupt(lineNumber);
                const int start = address + k;
                if (start >= limit - 1) {
                    if (static_cast<std::size_t>(start) < buffer.size())
                        buffer[static_cast<std::size_t>(start)] = static_cast<std::uint8_t>(*b2);
                    return HexParseResult{false, kHexAddressRow, lineNumber};
                }
                buffer[static_cast<std::size_t>(start)] = static_cast<std::uint8_t>(*b2);
                buffer[static_cast<std::size_t>(start) + 1] = static_cast<std::uint8_t>(*b1);
                sum += *b1 + *b2;
            }
            checksumPosition = 9 + 2 * *count;
        } else if (*type != 0x01) {
            continue; // extended addresses and the rest are not checked
        }
        const auto checksum = hexByte(line, checksumPosition);
        if (!checksum || ((sum + *checksum) & 0xFF) != 0)
            return corrupt(lineNumber);
    }
    return {};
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
