// The binary configuration files: "omnivel.dat", "environment.dat" and the picture lists.
#include "core/ConfigLayout.h"
#include "core/ConfigRules.h"
#include "core/HouseStore.h"
#include "core/LoadSave.h"
#include "core/Log.h"
#include "core/Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using namespace ConfigLayout;

// --- writing ---------------------------------------------------------------

class Writer {
public:
    // Only a reference is kept, so the caller's array has to outlive the writer. Each call appends
    // at the end, which makes the order of the calls the file's layout.
    explicit Writer(QByteArray& out)
        : m_out(out)
    {
    }
    // Keeps the low 8 bits only.
    void u8(int v) { m_out.append(static_cast<char>(v & 0xFF)); }
    void i32(std::int32_t v)
    {
        char b[4];
        // The bytes come out little-endian on any machine; -1, for example, becomes four bytes of
        // 0xFF.
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        // The bits are copied into an integer so that the byte order can be turned without
        // changing the value.
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        m_out.append(b, 8);
    }
    void zeros(int n) { m_out.append(n, '\0'); }
    // Section lengths go high byte first, unlike the numbers inside the records. 12864 is 0x3240
    // and is written as 0x32, 0x40. Two bytes hold at most 65535, so no block may grow beyond
    // that.
    void lengthBE(int v)
    {
        u8(v >> 8);
        u8(v);
    }
    // Length byte, at most fieldSize - 1 characters, zero filler.
    void shortString(const QString& text, int fieldSize)
    {
        // The cut is made after the conversion, because the length byte counts stored bytes. A
        // 32-byte name field holds no more than kMaxNameLength of them, other fields fieldSize -
        // 1; a 21-byte place name thus keeps 20.
        const QByteArray bytes = toWindows1252(text).left(fieldSize == kNameField ? kMaxNameLength : fieldSize - 1);
        u8(static_cast<int>(bytes.size()));
        m_out.append(bytes);
        // Length byte, text and filler add up to exactly fieldSize, which keeps every later offset
        // fixed whatever the name.
        zeros(fieldSize - 1 - static_cast<int>(bytes.size()));
    }

private:
    QByteArray& m_out;
};

// Writes 21 + 21 + 8 = 50 bytes. With the two setting bytes before them they fill the 52 bytes of
// kEnvironmentBlock, and readLocation expects the same order.
void writeLocation(Writer& w, const LocationRecord& location)
{
    w.shortString(QString::fromStdString(location.Country), kLocationNameField);
    w.shortString(QString::fromStdString(location.City), kLocationNameField);
    for (std::uint8_t b : {location.LatDegrees, location.LatMinutes, location.LatSouth, location.LonDegrees,
                           location.LonMinutes, location.LonWest, location.TimeZoneHours, location.TimeZoneWest})
        w.u8(b);
}

// Writes exactly 48 bytes: seven integers up to offset 28, IsRandom there, Command at 32 and
// Created at 40. LoadConfigBytes reads by these offsets, so a field added here moves all that
// follow it.
void writeTimerRecord(Writer& w, const ProgAktie& a)
{
    w.i32(a.RoomIndex);
    w.i32(a.DeviceIndex);
    w.i32(a.Month);
    w.i32(a.Day);
    w.i32(a.Hour);
    w.i32(a.Minute);
    w.i32(a.SunOffset);
    w.u8(a.IsRandom);
    // Padding from offset 29 to 31, so that Command starts at 32.
    w.zeros(3);
    w.i32(a.Command);
    // Padding from 36 to 39, which puts the double at kCreatedOffset.
    w.zeros(4);
    w.f64(a.Created);
}

// A room takes 32 + 4 bytes and then 48 for each of its 16 devices, 804 in all; unused slots are
// written too, so the block has one fixed size.
void writeRooms(Writer& w, const std::array<RoomRecord, kRoomCount>& rooms)
{
    for (const RoomRecord& room : rooms) {
        w.shortString(room.Name, kNameField);
        w.i32(room.ImageIndex);
        for (const DeviceRecord& device : room.Devices) {
            w.shortString(device.Name, kNameField);
            w.i32(device.ImageIndex);
            w.u8(device.IsCodeWheel);
            w.u8(device.IsDimmable);
            // Fills offsets 38 and 39 of the device record, so that Code lies at 40.
            w.zeros(2);
            w.i32(device.Code);
            w.i32(device.DimLevel);
        }
    }
}

// A scene is a 32-byte name and 16 items of 12 bytes, 224 in all, with no padding between them.
void writeScenes(Writer& w, const std::array<SceneRecord, kSceneCount>& scenes)
{
    for (const SceneRecord& scene : scenes) {
        w.shortString(scene.Name, kNameField);
        for (const SceneItem& item : scene.Items) {
            w.i32(item.RoomIndex);
            w.i32(item.DeviceIndex);
            w.i32(item.Command);
        }
    }
}

// One file replaced whole, so no write goes through a link and a kill leaves the old file
// or the new one. (SaveAll commits the six as a set.)
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    const HouseFolder folder = HouseFolder::Open(info.absolutePath(), true, error);
    // Replace is tried only when the folder opened; either failure gives false, and both calls are
    // handed the same error string.
    return folder.IsOpen() && folder.Replace(info.fileName(), bytes, error);
}

// --- reading ---------------------------------------------------------------

class Reader {
public:
    // Keeps a bare pointer and checks no offset against the size. The array must therefore stay
    // alive and unchanged, and must be as long as the layout demands; the blocks from takeSection
    // are, even for a short file.
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData()))
    {
    }
    std::uint8_t u8(int offset) const { return m_data[offset]; }
    std::int32_t i32(int offset) const { return qFromLittleEndian<qint32>(m_data + offset); }
    double f64(int offset) const
    {
        // The reverse of Writer::f64: the byte order is turned as an integer, then the bits are
        // copied into the double.
        const quint64 bits = qFromLittleEndian<quint64>(m_data + offset);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Returns false when the length byte claims more characters than the field holds.
    bool shortString(int offset, int maxLength, QString& text) const
    {
        // A length of 200 in a name field is read as 30 characters with the result false, so the
        // text stays inside its field and the caller can report the cut.
        int length = m_data[offset];
        const bool fits = length <= maxLength;
        if (!fits)
            length = maxLength;
        text = fromWindows1252(QByteArray(reinterpret_cast<const char*>(m_data + offset + 1), length));
        return fits;
    }

private:
    const unsigned char* m_data;
};

// Takes the 50 bytes that writeLocation produces. The numbers are passed on as found;
// LoadEnvironmentBytes has them judged by LocationProblems afterwards.
LocationRecord readLocation(const Reader& r, int offset, bool* namesFit)
{
    LocationRecord location;
    QString country;
    QString city;
    // Both names are read before the results are combined; a single && over the two calls would
    // skip the city whenever the country is too long.
    const bool countryFits = r.shortString(offset, kLocationNameField - 1, country);
    const bool cityFits = r.shortString(offset + kLocationNameField, kLocationNameField - 1, city);
    *namesFit = countryFits && cityFits;
    location.Country = country.toStdString();
    location.City = city.toStdString();
    // The eight single bytes follow the two names: with offset 2 they begin at 2 + 42 = 44 and end
    // at 51, the last byte of the block.
    const int b = offset + 2 * kLocationNameField;
    location.LatDegrees = r.u8(b);
    location.LatMinutes = r.u8(b + 1);
    location.LatSouth = r.u8(b + 2);
    location.LonDegrees = r.u8(b + 3);
    location.LonMinutes = r.u8(b + 4);
    location.LonWest = r.u8(b + 5);
    location.TimeZoneHours = r.u8(b + 6);
    location.TimeZoneWest = r.u8(b + 7);
    return location;
}

// One section of a file: a big-endian length and that many bytes, of which at most the
// block size are kept. The block starts as `defaults`, so what the file does not give
// keeps the value of an empty store.
struct Section {
    // Has the size of the defaults whatever the file holds, so fixed offsets can be read from it.
    QByteArray Block;
    int Length = 0;         // the stated length
    // Tells file data from defaults: the timer loop derives its record count from it, and the
    // environment loader accepts a location only when it covers the whole block.
    int Read = 0;           // bytes that landed in the block
    bool Present = false;   // the file had bytes left for it
    bool CutShort = false;  // the file ended before the stated length
};

// Moves pos past the section it took, so calls must follow the order of the sections in the file.
Section takeSection(const QByteArray& bytes, qsizetype& pos, const QByteArray& defaults)
{
    Section section;
    section.Block = defaults;
    if (pos >= bytes.size())
        return section;
    section.Present = true;
    // A single leftover byte cannot hold a length. It is consumed here, so that it is not reported
    // again as bytes after the last section.
    if (bytes.size() - pos < 2) {
        section.CutShort = true;
        pos = bytes.size();
        return section;
    }
    // The casts keep a byte of 0x80 or more from being extended as a negative number.
    section.Length = (static_cast<unsigned char>(bytes[pos]) << 8) | static_cast<unsigned char>(bytes[pos + 1]);
    pos += 2;
    // The file may end early, and the stated length may exceed the block. If 13000 bytes are
    // stated and present for the rooms, 12864 are kept and the other 136 skipped.
    const qsizetype available = std::min<qsizetype>(section.Length, bytes.size() - pos);
    section.Read = static_cast<int>(std::min<qsizetype>(available, defaults.size()));
    // data() detaches the block from the shared array first, so the static default blocks are not
    // written to.
    std::memcpy(section.Block.data(), bytes.constData() + pos, static_cast<std::size_t>(section.Read));
    section.CutShort = available < section.Length;
    // Steps over what the section held, not over what was kept; otherwise the excess of a long
    // section would be taken for the next length.
    pos += available;
    return section;
}

// What a section's length and completeness say about the file; empty when all is well.
QStringList sectionProblems(const Section& s, const char* name, int expected, bool sectionBefore)
{
    QStringList problems;
    // Only the first missing section is reported. A file that ends after the rooms yields one
    // message about the scenes and none about the timers.
    if (!s.Present) {
        if (sectionBefore)
            problems << QStringLiteral("the file ends before the %1 section").arg(QLatin1String(name));
        return problems;
    }
    // A section with only half a length field has Length 0, so it gets this message as well as the
    // one about being cut short.
    if (s.Length != expected)
        problems << QStringLiteral("the %1 section states %2 bytes instead of %3")
                        .arg(QLatin1String(name))
                        .arg(s.Length)
                        .arg(expected);
    if (s.CutShort)
        problems << QStringLiteral("the %1 section is cut short").arg(QLatin1String(name));
    return problems;
}

// Built once, on first use, through the same writeRooms that saves the file, so the defaults
// cannot drift from the layout.
const QByteArray& emptyRoomsBlock()
{
    static const QByteArray block = [] {
        std::array<RoomRecord, kRoomCount> rooms;
        for (RoomRecord& room : rooms) {
            // -1 means no picture. A block of plain zeros would give each missing room the first
            // picture.
            room.ImageIndex = -1;
            room.Devices.fill(DeviceRecord::Cleared());
        }
        QByteArray out;
        Writer w(out);
        writeRooms(w, rooms);
        return out;
    }();
    return block;
}

const QByteArray& emptyScenesBlock()
{
    // The items are filled with -1 because a zeroed item would point at the first device of the
    // first room.
    static const QByteArray block = [] {
        std::array<SceneRecord, kSceneCount> scenes;
        for (SceneRecord& scene : scenes)
            scene.Items.fill(SceneItem{-1, -1, 0});
        QByteArray out;
        Writer w(out);
        writeScenes(w, scenes);
        return out;
    }();
    return block;
}

// A name beside the file that nothing holds yet.
QString damagedCopyName(const HouseFolder& folder, const QString& file)
{
    // The plain ".damaged" is tried first, then the same with the current time, and from the third
    // try on also a counter, beginning with "-3". Earlier copies are thus not reused as a target.
    QString copy = file + QStringLiteral(".damaged");
    for (int n = 2; folder.KindOf(copy) != HouseFolder::Kind::Missing; ++n) {
        copy = file + QStringLiteral(".damaged")
            + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
        if (n > 2)
            copy += QStringLiteral("-%1").arg(n);
    }
    return copy;
}

} // namespace

// Sorts a read result into usable bytes or false, and remembers path and bytes for reportDamaged,
// which decides by them how the damaged file is kept.
bool TLoadSave::takeFile(const QString& path, const HouseFolder::ReadResult& file, QByteArray& bytes)
{
    m_readingPath = path;
    // Cleared before the result is looked at: on a refused file reportDamaged must find no bytes,
    // or it would save those of the file read before.
    m_readingBytes.clear();
    switch (file.Result) {
    case HouseFolder::ReadResult::Status::Missing:
        // A missing file is a first run, not a fault.
        return false;
    case HouseFolder::ReadResult::Status::Refused:
        reportDamaged(path, file.Problem);
        return false;
    case HouseFolder::ReadResult::Status::Read:
        break;
    }
    bytes = file.Bytes;
    m_readingBytes = bytes;
    return true;
}

// Files listed in HouseFileNames go through ReadHouseFile, which is not given maxSize; the limit
// applies to other names only.
bool TLoadSave::readExisting(const QString& path, qint64 maxSize, QByteArray& bytes)
{
    const QFileInfo info(path);
    const HouseFolder folder = HouseFolder::Open(info.absolutePath(), false, nullptr);
    const HouseFolder::ReadResult read = HouseFileNames().contains(info.fileName())
        ? ReadHouseFile(folder, info.fileName(), info.fileName())
        : folder.Read(info.fileName(), maxSize);
    return takeFile(path, read, bytes);
}

// Gives 0 for a file without a report. The loaders use that to decide whether the byte comparison
// is still worth making.
int TLoadSave::problemCount(const QString& path) const
{
    for (const FileProblem& known : LoadProblems) {
        if (known.File == path)
            return static_cast<int>(known.Details.size());
    }
    return 0;
}

// Gives 54 bytes: the length 52 and the block. Besides saving, LoadEnvironmentBytes uses it for
// the defaults of a short file and for the final comparison.
QByteArray TLoadSave::EnvironmentFileImage() const
{
    QByteArray out;
    Writer w(out);
    w.lengthBE(kEnvironmentBlock);
    w.u8(CodeWheels);
    w.u8(ShowHints);
    writeLocation(w, Location);
    return out;
}

void TLoadSave::reportDamaged(const QString& path, const QString& problem)
{
    // One report (and one copy) per file, made before anything can overwrite it.
    constexpr int kMaxDetails = 40;
    for (FileProblem& known : LoadProblems) {
        if (known.File != path)
            continue;
        // The 41st problem adds only "(and more)"; the list then has 41 entries, neither branch
        // applies any longer, and further problems are dropped. A badly broken file so cannot fill
        // the report with hundreds of lines.
        if (known.Details.size() < kMaxDetails) {
            known.Problem += QStringLiteral("; ") + problem;
            known.Details << problem;
        } else if (known.Details.size() == kMaxDetails) {
            known.Details << QStringLiteral("(and more)");
        }
        return;
    }
    qCWarning(lcConfig) << "damaged:" << path << problem;
    FileProblem report{path, problem, {}, {problem}};
    // A file that was read but had no bytes counts as not read in the choice below, so it is
    // renamed instead of copied.
    if (m_damaged == DamagedFiles::KeepCopy) {
        const QFileInfo info(path);
        const HouseFolder folder = HouseFolder::Open(info.absolutePath(), false, nullptr);
        const QString copy = damagedCopyName(folder, info.fileName());
        // A file that was read is copied; one that was not (too large, unreadable, no
        // regular file) is moved aside whole, so the next save cannot replace it.
        const bool kept = path == m_readingPath && !m_readingBytes.isEmpty()
            ? folder.WriteNew(copy, m_readingBytes, nullptr)
            : folder.Rename(info.fileName(), copy, nullptr);
        // CopyPath is set only after the copy or the rename worked, so it does not name a file
        // that could not be made.
        if (kept)
            report.CopyPath = folder.FilePath(copy);
    }
    LoadProblems.push_back(report);
}

// The result has the same size for every store: 2 + 12864 + 2 + 3584 + 2 + 14400 = 30854 bytes.
// The comparison after loading relies on that, as it works with fixed offsets.
QByteArray TLoadSave::ConfigFileImage() const
{
    QByteArray out;
    out.reserve(2 + kRoomsBlock + 2 + kScenesBlock + 2 + kTimerBlock);
    Writer w(out);
    w.lengthBE(kRoomsBlock);
    writeRooms(w, Rooms);
    w.lengthBE(kScenesBlock);
    writeScenes(w, Scenes);
    w.lengthBE(kTimerBlock);
    int written = 0;
    // Actions are packed at the front in the order of the list, without gaps between them.
    for (const AktieEntry& entry : TimerActions.All) {
        if (written == kMaxTimerActions)
            break;
        writeTimerRecord(w, *entry.Aktie);
        ++written;
    }
    // The rest of the 300 slots is filled up; three actions leave 297 empty records. The loader
    // knows an empty record by its negative RoomIndex, so a default ProgAktie has to have one.
    ProgAktie empty;
    empty.Created = EmptyRecordsCreated;
    for (; written < kMaxTimerActions; ++written)
        writeTimerRecord(w, empty);
    return out;
}

bool TLoadSave::SaveConfigFile(const QString& path, QString* error)
{
    return writeFile(path, ConfigFileImage(), error);
}

// True means that a file was read, even if problems were found and repaired; those are in
// LoadProblems. On false the rooms, scenes and timer actions stay as they were.
bool TLoadSave::LoadConfigFile(const QString& path)
{
    QByteArray bytes;
    if (!readExisting(path, kMaxConfigFileSize, bytes))
        return false;
    LoadConfigBytes(bytes, path);
    return true;
}

void TLoadSave::LoadConfigBytes(const QByteArray& bytes, const QString& path)
{
    // Bytes may also be handed in without takeFile having seen them. They are remembered here, so
    // that the first report can store a copy of exactly these bytes.
    if (m_readingPath != path) {
        m_readingPath = path;
        m_readingBytes = bytes;
    }
    const auto report = [&](const QString& problem) { reportDamaged(path, problem); };

    qsizetype pos = 0;
    const Section rooms = takeSection(bytes, pos, emptyRoomsBlock());
    const Section scenes = takeSection(bytes, pos, emptyScenesBlock());
    // The zeros are mere filler. Only records that came from the file are read below, since a zero
    // RoomIndex would count as a target.
    const Section timers = takeSection(bytes, pos, QByteArray(kTimerBlock, '\0'));
    if (!rooms.Present)
        report(QStringLiteral("the file is empty"));
    for (const QString& p : sectionProblems(rooms, "rooms", kRoomsBlock, false))
        report(p);
    for (const QString& p : sectionProblems(scenes, "scenes", kScenesBlock, rooms.Present))
        report(p);
    for (const QString& p : sectionProblems(timers, "timer", kTimerBlock, scenes.Present))
        report(p);
    if (pos < bytes.size())
        report(QStringLiteral("%1 bytes follow the timer section").arg(bytes.size() - pos));

    const auto nameTooLong = [&](const QString& where) {
        report(QStringLiteral("%1: the name is longer than 30 characters (cut to 30)").arg(where));
    };
    // The block is complete even when the file is not: if only 804 bytes of rooms arrived, room 1
    // comes from the file and the others from the empty defaults.
    const Reader roomBytes(rooms.Block);
    for (int r = 0; r < kRoomCount; ++r) {
        RoomRecord& room = Rooms[static_cast<std::size_t>(r)];
        const int base = r * kRoomRecordSize;
        if (!roomBytes.shortString(base, kMaxNameLength, room.Name))
            nameTooLong(QStringLiteral("room %1").arg(r + 1));
        room.ImageIndex = roomBytes.i32(base + 32);
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            // Room 2 device 3, for example, starts at 804 + 36 + 2 * 48 = 936 in the block.
            const int at = base + 36 + d * kDeviceRecordSize;
            if (!roomBytes.shortString(at, kMaxNameLength, device.Name))
                nameTooLong(QStringLiteral("room %1 device %2").arg(r + 1).arg(d + 1));
            device.ImageIndex = roomBytes.i32(at + 32);
            device.IsCodeWheel = roomBytes.u8(at + 36);
            device.IsDimmable = roomBytes.u8(at + 37);
            // Offsets 38 and 39 are padding and are passed over without a look at their content.
            device.Code = roomBytes.i32(at + 40);
            device.DimLevel = roomBytes.i32(at + 44);
        }
    }

    const Reader sceneBytes(scenes.Block);
    for (int s = 0; s < kSceneCount; ++s) {
        SceneRecord& scene = Scenes[static_cast<std::size_t>(s)];
        const int base = s * kSceneRecordSize;
        if (!sceneBytes.shortString(base, kMaxNameLength, scene.Name))
            nameTooLong(QStringLiteral("scene %1").arg(s + 1));
        for (int i = 0; i < kSceneItemCount; ++i) {
            SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            // Item 3 of scene 2 lies at 224 + 32 + 2 * 12 = 280.
            const int at = base + 32 + i * 12;
            item.RoomIndex = sceneBytes.i32(at);
            item.DeviceIndex = sceneBytes.i32(at + 4);
            item.Command = sceneBytes.i32(at + 8);
        }
    }

    // Every whole record that was read counts, also from a section cut short.
    TimerActions.All.clear();
    const Reader timerBytes(timers.Block);
    // The division drops a record that is only partly there: 100 bytes give two records, and the
    // last 4 bytes are not used.
    const int records = timers.Read / kTimerRecordSize;
    bool emptySeen = false;
    for (int i = 0; i < records; ++i) {
        const int at = i * kTimerRecordSize;
        auto aktie = std::make_shared<ProgAktie>();
        aktie->RoomIndex = timerBytes.i32(at);
        aktie->DeviceIndex = timerBytes.i32(at + 4);
        aktie->Month = timerBytes.i32(at + 8);
        aktie->Day = timerBytes.i32(at + 12);
        aktie->Hour = timerBytes.i32(at + 16);
        aktie->Minute = timerBytes.i32(at + 20);
        aktie->SunOffset = timerBytes.i32(at + 24);
        aktie->IsRandom = timerBytes.u8(at + 28);
        // Command is stored in four bytes, low byte first, and only that low byte is taken.
        // WithIgnoredBytesZeroed clears the other three, so that they do not count as a
        // difference.
        aktie->Command = timerBytes.u8(at + 32);
        aktie->Created = timerBytes.f64(at + 40);
        // Such a record is reported here and then skipped below like any other with a negative
        // RoomIndex.
        if (aktie->RoomIndex < -1)
            report(QStringLiteral("timer record %1: RoomIndex %2 is neither a target nor -1 (an empty record); left out")
                       .arg(i + 1)
                       .arg(aktie->RoomIndex));
        if (aktie->RoomIndex < 0) { // an empty record
            // The moment of the first empty record is kept for the next save, provided it is a
            // finite number. Later empty records do not change it.
            if (!emptySeen && std::isfinite(aktie->Created))
                EmptyRecordsCreated = aktie->Created;
            emptySeen = true;
            continue;
        }
        TimerActions.All.push_back({aktie->SortKey(), aktie});
    }
    // Runs after all sections are in, because scenes and actions are checked against the rooms.
    // Picture indexes are checked against the loaded picture lists, so those must be loaded before
    // this; otherwise good indexes are reset to -1.
    RepairStore(*this, report);
    // Once a problem is reported the store may differ from the file by its repairs, and a
    // comparison would only repeat that.
    if (problemCount(path) == 0)
        reportUnlessWrittenBack(bytes, path);
}

void TLoadSave::reportUnlessWrittenBack(const QByteArray& bytes, const QString& path)
{
    // In order means understood byte for byte: the store writes the same file back, up to
    // the bytes a reader ignores and the creation moment of the empty records, which is the
    // moment of writing.
    QByteArray image = ConfigFileImage();
    // Slots from this index on are empty in the image. An empty record lying between two actions
    // in the file still shows as a difference, because the image packs the actions first.
    const int actions = std::min(static_cast<int>(TimerActions.All.size()), kMaxTimerActions);
    for (int i = actions; i < kMaxTimerActions; ++i) {
        // With three actions the first slot handled is i = 3, whose Created lies at 16454 + 144 +
        // 40 = 16638.
        const int at = kTimersStart + i * kTimerRecordSize + kCreatedOffset;
        if (at + 8 <= bytes.size())
            image.replace(at, 8, bytes.mid(at, 8));
    }
    // Only the file's side needs its ignored bytes cleared; the image was just written with zeros
    // there.
    const qsizetype differs = FirstDifference(image, WithIgnoredBytesZeroed(bytes));
    if (differs >= 0)
        reportDamaged(path, QStringLiteral("%1 (byte %2) is not what the program writes there").arg(DescribeConfigOffset(differs)).arg(differs));
}

bool TLoadSave::SaveEnvironmentFile(const QString& path, QString* error)
{
    return writeFile(path, EnvironmentFileImage(), error);
}

// On false SetDefaultEnvironment has not run, so the settings in memory stay as they were.
bool TLoadSave::LoadEnvironmentFile(const QString& path)
{
    QByteArray bytes;
    if (!readExisting(path, kMaxEnvironmentFileSize, bytes))
        return false;
    LoadEnvironmentBytes(bytes, path);
    return true;
}

void TLoadSave::LoadEnvironmentBytes(const QByteArray& bytes, const QString& path)
{
    if (m_readingPath != path) {
        m_readingPath = path;
        m_readingBytes = bytes;
    }
    const auto report = [&](const QString& problem) { reportDamaged(path, problem); };
    // What the file does not give keeps the default of this language, not zeros.
    SetDefaultEnvironment();
    // Saved now, because Location is overwritten by the file's values before they are checked.
    const LocationRecord defaultLocation = Location;
    qsizetype pos = 0;
    // mid(2) takes off the length, leaving the 52-byte block. It must come after
    // SetDefaultEnvironment, or the previous settings would serve as defaults.
    const Section section = takeSection(bytes, pos, EnvironmentFileImage().mid(2));
    if (!section.Present)
        report(QStringLiteral("the file is empty"));
    for (const QString& p : sectionProblems(section, "settings", kEnvironmentBlock, false))
        report(p);
    if (pos < bytes.size())
        report(QStringLiteral("%1 bytes follow the settings").arg(bytes.size() - pos));

    const Reader r(section.Block);
    CodeWheels = r.u8(0);
    ShowHints = r.u8(1);
    // The value is put into the message before it is replaced; the two flags fall back to
    // different values.
    if (!ConfigRules::IsFlag(CodeWheels)) {
        report(QStringLiteral("settings: CodeWheels is %1, not 0 or 1 (read as 0)").arg(CodeWheels));
        CodeWheels = 0;
    }
    if (!ConfigRules::IsFlag(ShowHints)) {
        report(QStringLiteral("settings: ShowHints is %1, not 0 or 1 (read as 1)").arg(ShowHints));
        ShowHints = 1;
    }
    bool namesFit = true;
    // Offset 2 skips the two flags.
    Location = readLocation(r, 2, &namesFit);
    // Half a place would mix two; only a whole one is taken.
    if (section.Read < kEnvironmentBlock)
        Location = defaultLocation;
    else if (!namesFit)
        report(QStringLiteral("location: a place name is longer than 20 characters (cut to 20)"));
    const QStringList wrong = ConfigRules::LocationProblems(Location);
    if (!wrong.isEmpty()) {
        for (const QString& p : wrong)
            report(p + QStringLiteral(" (the language's default place is used)"));
        // One bad field discards the whole location, so that coordinates, time zone and names keep
        // belonging together.
        Location = defaultLocation;
    }
    if (problemCount(path) == 0) {
        const qsizetype differs = FirstDifference(EnvironmentFileImage(), WithIgnoredEnvironmentBytesZeroed(bytes));
        if (differs >= 0)
            report(QStringLiteral("%1 (byte %2) is not what the program writes there").arg(DescribeEnvironmentOffset(differs)).arg(differs));
    }
}

// Unlike the other two loaders, this one returns false for a damaged list as well as for one that
// could not be read.
bool TLoadSave::LoadPictureListFile(const QString& path, PictureList& list)
{
    QByteArray bytes;
    if (!readExisting(path, PictureList::kMaxFileSize, bytes))
        return false;
    return LoadPictureListBytes(bytes, path, list);
}

bool TLoadSave::LoadPictureListBytes(const QByteArray& bytes, const QString& path, PictureList& list)
{
    if (m_readingPath != path) {
        m_readingPath = path;
        m_readingBytes = bytes;
    }
    QString error;
    // Filled apart from the caller's list, so a file that fails halfway leaves no partial pictures
    // there; on failure the list is cleared instead.
    PictureList read;
    if (!read.Deserialize(bytes, &error)) {
        reportDamaged(path, error);
        list.Clear();
        return false;
    }
    // Deserialize takes only what Serialize writes (every header field, each key and the
    // exact size are checked; pixels are stored as they are), so a list it accepts is
    // written back byte for byte without a second pass over the pixels.
    list = std::move(read);
    return true;
}

bool TLoadSave::SavePictureListFile(const QString& path, const PictureList& list, QString* error)
{
    return writeFile(path, list.Serialize(), error);
}
