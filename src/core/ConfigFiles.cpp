// The binary configuration files: "omnivel.dat", "environment.dat" and the picture lists.
#include "core/LoadSave.h"
#include "core/Log.h"
#include "core/Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int kNameField = 32;
constexpr int kLocationNameField = 21;
constexpr int kDeviceRecordSize = 48;
constexpr int kRoomRecordSize = 36 + kDevicesPerRoom * kDeviceRecordSize; // 804
constexpr int kSceneRecordSize = 32 + kSceneItemCount * 12;              // 224
constexpr int kTimerRecordSize = 48;
constexpr int kRoomsBlock = kRoomCount * kRoomRecordSize;          // 12864
constexpr int kScenesBlock = kSceneCount * kSceneRecordSize;       // 3584
constexpr int kTimerBlock = kMaxTimerActions * kTimerRecordSize;   // 14400
constexpr int kEnvironmentBlock = 52;
constexpr int kLocationSize = 50;

// --- writing ---------------------------------------------------------------

class Writer {
public:
    explicit Writer(QByteArray& out)
        : m_out(out)
    {
    }
    void u8(int v) { m_out.append(static_cast<char>(v & 0xFF)); }
    void i32(std::int32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        m_out.append(b, 8);
    }
    void zeros(int n) { m_out.append(n, '\0'); }
    void lengthBE(int v)
    {
        u8(v >> 8);
        u8(v);
    }
    // Length byte, at most fieldSize - 1 characters, zero filler.
    void shortString(const QString& text, int fieldSize)
    {
        const QByteArray bytes = toWindows1252(text).left(fieldSize == kNameField ? kMaxNameLength : fieldSize - 1);
        u8(static_cast<int>(bytes.size()));
        m_out.append(bytes);
        zeros(fieldSize - 1 - static_cast<int>(bytes.size()));
    }

private:
    QByteArray& m_out;
};

void writeLocation(Writer& w, const LocationRecord& location)
{
    w.shortString(QString::fromStdString(location.Country), kLocationNameField);
    w.shortString(QString::fromStdString(location.City), kLocationNameField);
    for (std::uint8_t b : {location.LatDegrees, location.LatMinutes, location.LatSouth, location.LonDegrees,
                           location.LonMinutes, location.LonWest, location.TimeZoneHours, location.TimeZoneWest})
        w.u8(b);
}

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
    w.zeros(3);
    w.i32(a.Command);
    w.zeros(4);
    w.f64(a.Created);
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Written to a temporary beside the file and renamed over it, so an interrupted save
    // leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// --- reading ---------------------------------------------------------------

class Reader {
public:
    Reader(const char* data, int size)
        : m_data(reinterpret_cast<const unsigned char*>(data))
        , m_size(size)
    {
    }
    std::uint8_t u8(int offset) const { return m_data[offset]; }
    std::int32_t i32(int offset) const { return qFromLittleEndian<qint32>(m_data + offset); }
    double f64(int offset) const
    {
        const quint64 bits = qFromLittleEndian<quint64>(m_data + offset);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Returns false when the length byte claims more characters than the field holds.
    bool shortString(int offset, int maxLength, QString& text) const
    {
        int length = m_data[offset];
        const bool fits = length <= maxLength;
        if (!fits)
            length = maxLength;
        text = fromWindows1252(QByteArray(reinterpret_cast<const char*>(m_data + offset + 1), length));
        return fits;
    }
    int size() const { return m_size; }

private:
    const unsigned char* m_data;
    int m_size;
};

LocationRecord readLocation(const Reader& r, int offset, bool* namesFit)
{
    LocationRecord location;
    QString country;
    QString city;
    const bool countryFits = r.shortString(offset, kLocationNameField - 1, country);
    const bool cityFits = r.shortString(offset + kLocationNameField, kLocationNameField - 1, city);
    *namesFit = countryFits && cityFits;
    location.Country = country.toStdString();
    location.City = city.toStdString();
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
// block size are kept.
struct Section {
    QByteArray Block;    // block-sized, zero where the file gave nothing
    int Length = 0;      // the stated length
    int Read = 0;        // bytes that landed in the block
    bool Present = false;
    bool CutShort = false;  // the file ended before the stated length
    bool Oversized = false; // the stated length exceeds the block
};

Section readSection(QFile& file, int blockSize)
{
    Section section;
    section.Block = QByteArray(blockSize, '\0');
    char lengthBytes[2];
    const qint64 got = file.read(lengthBytes, 2);
    if (got <= 0)
        return section;
    section.Present = true;
    if (got < 2) {
        section.CutShort = true;
        return section;
    }
    section.Length = (static_cast<unsigned char>(lengthBytes[0]) << 8) | static_cast<unsigned char>(lengthBytes[1]);
    const int wanted = std::min(section.Length, blockSize);
    const qint64 read = file.read(section.Block.data(), wanted);
    section.Read = read < 0 ? 0 : static_cast<int>(read);
    if (section.Read < wanted) {
        section.CutShort = true;
        return section;
    }
    if (section.Length > blockSize) {
        // Skip what does not fit so that the next section is found.
        section.Oversized = true;
        const qint64 skip = section.Length - blockSize;
        if (file.read(skip).size() < skip)
            section.CutShort = true;
    }
    return section;
}

QString damagedCopyName(const QString& path)
{
    QString copy = path + QStringLiteral(".damaged");
    if (QFileInfo::exists(copy))
        copy += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    return copy;
}

} // namespace

bool TLoadSave::openExisting(QFile& file)
{
    // A missing file is a first run, not a fault.
    if (!file.exists())
        return false;
    if (file.open(QIODevice::ReadOnly))
        return true;
    reportDamaged(file.fileName(), QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    return false;
}

QByteArray TLoadSave::environmentImage() const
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
    for (FileProblem& known : LoadProblems) {
        if (known.File == path) {
            known.Problem += QStringLiteral("; ") + problem;
            return;
        }
    }
    qCWarning(lcConfig) << "damaged:" << path << problem;
    FileProblem report{path, problem, {}};
    if (m_damaged == DamagedFiles::KeepCopy) {
        const QString copy = damagedCopyName(path);
        if (QFile::copy(path, copy))
            report.CopyPath = copy;
    }
    LoadProblems.push_back(report);
}

bool TLoadSave::SaveConfigFile(const QString& path, QString* error)
{
    QByteArray out;
    out.reserve(2 + kRoomsBlock + 2 + kScenesBlock + 2 + kTimerBlock);
    Writer w(out);

    w.lengthBE(kRoomsBlock);
    for (const RoomRecord& room : Rooms) {
        w.shortString(room.Name, kNameField);
        w.i32(room.ImageIndex);
        for (const DeviceRecord& device : room.Devices) {
            w.shortString(device.Name, kNameField);
            w.i32(device.ImageIndex);
            w.u8(device.IsCodeWheel);
            w.u8(device.IsDimmable);
            w.zeros(2);
            w.i32(device.Code);
            w.i32(device.DimLevel);
        }
    }

    w.lengthBE(kScenesBlock);
    for (const SceneRecord& scene : Scenes) {
        w.shortString(scene.Name, kNameField);
        for (const SceneItem& item : scene.Items) {
            w.i32(item.RoomIndex);
            w.i32(item.DeviceIndex);
            w.i32(item.Command);
        }
    }

    w.lengthBE(kTimerBlock);
    int written = 0;
    for (const AktieEntry& entry : TimerActions.All) {
        if (written == kMaxTimerActions)
            break;
        writeTimerRecord(w, *entry.Aktie);
        ++written;
    }
    const ProgAktie empty;
    for (; written < kMaxTimerActions; ++written)
        writeTimerRecord(w, empty);

    return writeFile(path, out, error);
}

bool TLoadSave::LoadConfigFile(const QString& path)
{
    QFile file(path);
    if (!openExisting(file))
        return false;

    const Section rooms = readSection(file, kRoomsBlock);
    const Section scenes = readSection(file, kScenesBlock);
    const Section timers = readSection(file, kTimerBlock);

    if (!rooms.Present)
        reportDamaged(path, QStringLiteral("the file is empty"));
    if (rooms.CutShort)
        reportDamaged(path, QStringLiteral("the rooms section is cut short"));
    else if (rooms.Present && !scenes.Present)
        reportDamaged(path, QStringLiteral("the scenes section is missing"));
    if (scenes.CutShort)
        reportDamaged(path, QStringLiteral("the scenes section is cut short"));
    if (timers.CutShort)
        reportDamaged(path, QStringLiteral("the timer section is cut short; its actions were not loaded"));
    for (const Section* s : {&rooms, &scenes, &timers}) {
        if (s->Oversized)
            reportDamaged(path, QStringLiteral("a section is longer than its block (%1 bytes)").arg(s->Length));
    }

    bool namesFit = true;
    const Reader roomBytes(rooms.Block.constData(), kRoomsBlock);
    for (int r = 0; r < kRoomCount; ++r) {
        RoomRecord& room = Rooms[static_cast<std::size_t>(r)];
        const int base = r * kRoomRecordSize;
        namesFit &= roomBytes.shortString(base, kMaxNameLength, room.Name);
        room.ImageIndex = roomBytes.i32(base + 32);
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            const int at = base + 36 + d * kDeviceRecordSize;
            namesFit &= roomBytes.shortString(at, kMaxNameLength, device.Name);
            device.ImageIndex = roomBytes.i32(at + 32);
            device.IsCodeWheel = roomBytes.u8(at + 36);
            device.IsDimmable = roomBytes.u8(at + 37);
            device.Code = roomBytes.i32(at + 40);
            device.DimLevel = roomBytes.i32(at + 44);
        }
    }

    const Reader sceneBytes(scenes.Block.constData(), kScenesBlock);
    bool itemsValid = true;
    for (int s = 0; s < kSceneCount; ++s) {
        SceneRecord& scene = Scenes[static_cast<std::size_t>(s)];
        const int base = s * kSceneRecordSize;
        namesFit &= sceneBytes.shortString(base, kMaxNameLength, scene.Name);
        for (int i = 0; i < kSceneItemCount; ++i) {
            SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            const int at = base + 32 + i * 12;
            item.RoomIndex = sceneBytes.i32(at);
            item.DeviceIndex = sceneBytes.i32(at + 4);
            item.Command = sceneBytes.i32(at + 8);
        }
        // Items past the end of the list mean nothing; an item that names no device slot
        // would make every user of the scene index outside the rooms, so it ends the list.
        const int count = scene.ItemCount();
        for (int i = 0; i < count; ++i) {
            SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            if (item.RoomIndex < 0 || item.RoomIndex >= kRoomCount || item.DeviceIndex < 0
                || item.DeviceIndex >= kDevicesPerRoom) {
                itemsValid = false;
                for (int j = i; j < kSceneItemCount; ++j)
                    scene.Items[static_cast<std::size_t>(j)] = SceneItem{-1, -1, 0};
                break;
            }
        }
    }
    // Records that a damaged file did not give in full are empty, not the zeros of a new
    // store, which would read as rooms with picture 0 and scene items for room 0.
    if (rooms.CutShort || !rooms.Present) {
        for (int r = rooms.Read / kRoomRecordSize; r < kRoomCount; ++r) {
            RoomRecord& room = Rooms[static_cast<std::size_t>(r)];
            room.Name.clear();
            room.ImageIndex = -1;
            for (DeviceRecord& device : room.Devices)
                device = DeviceRecord::Cleared();
        }
    }
    if (rooms.CutShort || scenes.CutShort || !scenes.Present) {
        for (int s = scenes.Read / kSceneRecordSize; s < kSceneCount; ++s) {
            Scenes[static_cast<std::size_t>(s)].Name.clear();
            for (SceneItem& item : Scenes[static_cast<std::size_t>(s)].Items)
                item = SceneItem{-1, -1, 0};
        }
    }
    if (!namesFit)
        reportDamaged(path, QStringLiteral("a name is longer than 30 characters (cut to 30)"));
    if (!itemsValid)
        reportDamaged(path, QStringLiteral("a scene item names no device (the scene ends before it)"));

    TimerActions.All.clear();
    if (!timers.CutShort) {
        const Reader timerBytes(timers.Block.constData(), kTimerBlock);
        const int records = std::min(timers.Read, kTimerBlock) / kTimerRecordSize;
        bool targetsValid = true;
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
            aktie->Command = timerBytes.u8(at + 32);
            aktie->Created = timerBytes.f64(at + 40);
            if (aktie->RoomIndex < 0)
                continue;
            // A target outside the rooms and scenes cannot be shown or sent.
            if (!IsDeviceTarget(aktie->RoomIndex, aktie->DeviceIndex) && !IsExistingSceneTarget(aktie->RoomIndex)) {
                targetsValid = false;
                continue;
            }
            TimerActions.All.push_back({aktie->SortKey(), aktie});
        }
        if (!targetsValid)
            reportDamaged(path, QStringLiteral("a timer action names no room, device or scene (left out)"));
    }
    return true;
}

bool TLoadSave::SaveEnvironmentFile(const QString& path, QString* error)
{
    return writeFile(path, environmentImage(), error);
}

bool TLoadSave::LoadEnvironmentFile(const QString& path)
{
    QFile file(path);
    if (!openExisting(file))
        return false;
    Section section = readSection(file, kEnvironmentBlock);
    if (!section.Present || section.CutShort || section.Oversized) {
        reportDamaged(path, !section.Present ? QStringLiteral("the file is empty")
                              : section.CutShort ? QStringLiteral("the file is cut short")
                                                 : QStringLiteral("its length is larger than 52 bytes"));
    }
    if (section.Read < kEnvironmentBlock) {
        // What the file did not give keeps the default of this language, not zeros.
        SetDefaultEnvironment();
        const QByteArray defaults = environmentImage().mid(2);
        section.Block.replace(section.Read, kEnvironmentBlock - section.Read,
                              defaults.mid(section.Read, kEnvironmentBlock - section.Read));
    }
    const Reader r(section.Block.constData(), kEnvironmentBlock);
    CodeWheels = r.u8(0);
    ShowHints = r.u8(1);
    bool namesFit = true;
    Location = readLocation(r, 2, &namesFit);
    if (!namesFit)
        reportDamaged(path, QStringLiteral("a place name is longer than 20 characters (cut to 20)"));
    return true;
}

bool TLoadSave::LoadPictureListFile(const QString& path, PictureList& list)
{
    QFile file(path);
    if (!openExisting(file))
        return false;
    QString error;
    PictureList read;
    if (!read.Deserialize(file.readAll(), &error)) {
        reportDamaged(path, error);
        list.Clear();
        return false;
    }
    list = std::move(read);
    return true;
}

bool TLoadSave::SavePictureListFile(const QString& path, const PictureList& list, QString* error)
{
    return writeFile(path, list.Serialize(), error);
}
