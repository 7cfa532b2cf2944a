/*
 * Puts a byte offset in the main or the environment file into words, and prepares files for a
 * comparison byte by byte. After a load without problems, the loader builds the image it would
 * write, clears the ignored bytes of the file it read, lets FirstDifference find the first
 * mismatch and has it described for the report. Offsets count from the start of the file, section
 * lengths included. The field boundaries repeat those of the writers and readers, so a changed
 * record has to be changed here too.
 */
#include "core/ConfigLayout.h"

namespace ConfigLayout {

namespace {

QString nameField(int within)
{
    return within == 0 ? QStringLiteral("name length") : QStringLiteral("name or its filler");
}

// The argument counts from the start of the device record, which begins with its 32-byte name
// field; 36 to 39 are two flags and two padding bytes.
QString deviceField(int within)
{
    if (within < 32)
        return nameField(within);
    if (within < 36)
        return QStringLiteral("ImageIndex");
    if (within == 36)
        return QStringLiteral("IsCodeWheel");
    if (within == 37)
        return QStringLiteral("IsDimmable");
    if (within < 40)
        return QStringLiteral("padding");
    return within < 44 ? QStringLiteral("Code") : QStringLiteral("DimLevel");
}

QString timerField(int within)
{
    static const char* const fields[] = {"RoomIndex", "DeviceIndex", "Month", "Day", "Hour", "Minute", "SunOffset"};
    // Seven integers of four bytes each fill the first 28 bytes, so offset 22 gives index 5,
    // Minute.
    if (within < 28)
        return QLatin1String(fields[within / 4]);
    if (within == 28)
        return QStringLiteral("IsRandom");
    // The gaps lie at 29 to 31, after IsRandom, and at 36 to 39, before Created.
    if (within < 32 || (within >= 36 && within < 40))
        return QStringLiteral("padding");
    return within < 36 ? QStringLiteral("Command") : QStringLiteral("Created");
}

void zero(QByteArray& bytes, int from, int count)
{
    // Stops at the end of the array, so a file that was cut short is neither extended nor written
    // past.
    for (int i = from; i < from + count && i < bytes.size(); ++i)
        bytes[i] = '\0';
}

// What follows the characters of a short string; a length beyond the field is reported
// elsewhere and left as it is.
void zeroFiller(QByteArray& bytes, int field, int fieldSize)
{
    // In a short file the field may be missing altogether, and then there is no length byte to
    // read.
    if (field >= bytes.size())
        return;
    // A name of 5 characters in a 32-byte field has its filler at field + 6, and 26 bytes are
    // cleared.
    const int length = static_cast<unsigned char>(bytes[field]);
    if (length < fieldSize)
        zero(bytes, field + 1 + length, fieldSize - 1 - length);
}

} // namespace

// Works on its own copy of the file, so the caller's bytes keep their content for the report and
// the saved copy.
QByteArray WithIgnoredBytesZeroed(QByteArray bytes)
{
    for (int r = 0; r < kRoomCount; ++r) {
        const int room = kRoomsStart + r * kRoomRecordSize;
        zeroFiller(bytes, room, kNameField);
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            const int device = room + 36 + d * kDeviceRecordSize;
            zeroFiller(bytes, device, kNameField);
            zero(bytes, device + 38, 2);
        }
    }
    for (int n = 0; n < kSceneCount; ++n)
        zeroFiller(bytes, kScenesStart + n * kSceneRecordSize, kNameField);
    for (int i = 0; i < kMaxTimerActions; ++i) {
        const int record = kTimersStart + i * kTimerRecordSize;
        zero(bytes, record + 29, 3);
        // These are the high bytes of Command; the byte at 32 is real data and must stay.
        zero(bytes, record + 33, 3);
        zero(bytes, record + 36, 4);
    }
    return bytes;
}

QByteArray WithIgnoredEnvironmentBytesZeroed(QByteArray bytes)
{
    // The names start at 4, after two length bytes and two flags, so the second one begins at 25.
    zeroFiller(bytes, 4, kLocationNameField);
    zeroFiller(bytes, 4 + kLocationNameField, kLocationNameField);
    return bytes;
}

QString DescribeConfigOffset(qsizetype offset)
{
    const int o = static_cast<int>(offset);
    if (o < kRoomsStart)
        return QStringLiteral("the rooms section's length");
    if (o < kRoomsStart + kRoomsBlock) {
        const int room = (o - kRoomsStart) / kRoomRecordSize;
        // Offset 976 shows the path: less the 2 length bytes it is 974, which is room 2 with 170
        // left; 134 past the room's own 36 bytes is device 3 with 38 left, the padding.
        const int within = (o - kRoomsStart) % kRoomRecordSize;
        if (within < 32)
            return QStringLiteral("room %1, %2").arg(room + 1).arg(nameField(within));
        if (within < 36)
            return QStringLiteral("room %1, ImageIndex").arg(room + 1);
        const int device = (within - 36) / kDeviceRecordSize;
        return QStringLiteral("room %1 device %2, %3")
            .arg(room + 1)
            .arg(device + 1)
            .arg(deviceField((within - 36) % kDeviceRecordSize));
    }
    if (o < kScenesStart)
        return QStringLiteral("the scenes section's length");
    if (o < kScenesStart + kScenesBlock) {
        const int scene = (o - kScenesStart) / kSceneRecordSize;
        // A remainder of 60 is 28 bytes into the items: 28 / 12 gives item 3, and (28 % 12) / 4
        // gives DeviceIndex.
        const int within = (o - kScenesStart) % kSceneRecordSize;
        if (within < 32)
            return QStringLiteral("scene %1, %2").arg(scene + 1).arg(nameField(within));
        static const char* const fields[] = {"RoomIndex", "DeviceIndex", "Command"};
        return QStringLiteral("scene %1 item %2, %3")
            .arg(scene + 1)
            .arg((within - 32) / 12 + 1)
            .arg(QLatin1String(fields[((within - 32) % 12) / 4]));
    }
    if (o < kTimersStart)
        return QStringLiteral("the timer section's length");
    if (o < kTimersStart + kTimerBlock) {
        const int record = (o - kTimersStart) / kTimerRecordSize;
        return QStringLiteral("timer record %1, %2").arg(record + 1).arg(timerField((o - kTimersStart) % kTimerRecordSize));
    }
    // Reached at offset 30854, when one file equals the other up to there and then goes on.
    return QStringLiteral("the end of the file");
}

QString DescribeEnvironmentOffset(qsizetype offset)
{
    const int o = static_cast<int>(offset);
    if (o < 2)
        return QStringLiteral("the section's length");
    if (o == 2)
        return QStringLiteral("CodeWheels");
    if (o == 3)
        return QStringLiteral("ShowHints");
    if (o < 4 + 2 * kLocationNameField) {
        // Country covers 4 to 24 and City 25 to 45; the remainder is 0 at the length byte of
        // either.
        const int within = (o - 4) % kLocationNameField;
        const QString field = o < 4 + kLocationNameField ? QStringLiteral("Country") : QStringLiteral("City");
        return within == 0 ? QStringLiteral("location, %1's length").arg(field)
                           : QStringLiteral("location, %1 or its filler").arg(field);
    }
    static const char* const fields[] = {"LatDegrees", "LatMinutes", "LatSouth", "LonDegrees",
                                         "LonMinutes", "LonWest",    "TimeZoneHours", "TimeZoneWest"};
    // Offset 46 is field 0, LatDegrees, and 53 is field 7; from 54 on the block is over.
    const int field = o - 4 - 2 * kLocationNameField;
    if (field < 8)
        return QStringLiteral("location, %1").arg(QLatin1String(fields[field]));
    return QStringLiteral("the end of the file");
}

qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : common;
}

} // namespace ConfigLayout
