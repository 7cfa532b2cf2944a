/*
 * Loads a configuration folder into one in-memory house, supplies defaults for files that give no
 * bytes, and writes the house back as a single commit. Both constructors end in LoadSet: one
 * through LoadAll, which opens the folder and reads its set, the other with a set already read.
 * SaveAll goes the other way, turning the members into file images for HouseStore. Generation
 * links the two directions, since it records which commit the house came from and lets a save
 * notice that the folder has moved on. GetLoadSave and ReloadLoadSave share one instance kept in a
 * static slot.
 */
#include "core/LoadSave.h"
#include "core/Log.h"

#include "core/Language.h"
#include "core/TakeHouse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <atomic>

namespace {

// Returned by reference so that callers can fill or replace the owner itself; it holds null until
// the first of them does.
std::unique_ptr<TLoadSave>& storeSlot()
{
    static std::unique_ptr<TLoadSave> store;
    return store;
}

struct DefaultCity {
    const char* Country;
    const char* City;
};

// Indexed by language, so the rows must keep the column order of the language table: index 1
// (kEnglish) gives London. Both strings are lookup arguments for GetLocation, not display text.
constexpr DefaultCity kDefaultCities[kLanguageCount] = {
    {"Nederland", "Amsterdam"}, {"England", "London"},    {"Deutschland", "Berlin"}, {"France", "Paris"},
    {"España", "Madrid"},       {"Portugal", "Lisboa"},   {"Italiana", "Rome"},      {"Suomesta", "Helsinki"},
    {"Magyarország", "Budapest"}, {"Türkiye", "Ankara"},
};

} // namespace

QString PerUserDataRoot()
{
#if defined(Q_OS_WIN)
    // The roaming %APPDATA% (AppDataLocation there; GenericDataLocation is the local one),
    // without the names the running program gave itself, so every program finds one folder.
    QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt ends this path with organization and then application, so the application name must come
    // off first: ".../Roaming/Org/App" becomes ".../Roaming/Org", then ".../Roaming". The extra 1
    // removes the slash.
    for (const QString& name : {QCoreApplication::applicationName(), QCoreApplication::organizationName()}) {
        if (!name.isEmpty() && root.endsWith(QLatin1Char('/') + name))
            root.chop(name.size() + 1);
    }
    return root;
#else
    // ~/.local/share (the AppDataLocation of "Varnholt/Omnivel" is below it).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QString ConfigDirectory()
{
    return ConfigDirectoryFor(QCoreApplication::applicationDirPath());
}

QString ConfigDirectoryFor(const QString& programFolder)
{
    // An empty variable counts as unset. A relative path is resolved against the current
    // directory.
    const QByteArray overridden = qgetenv("OMNIVEL_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QDir(QString::fromLocal8Bit(overridden)).absolutePath();
    // An empty programFolder must be ruled out first, because QDir reads an empty path as the
    // current directory and a "portable" there would then decide.
    const bool besideProgram = !programFolder.isEmpty()
        && QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("portable")));
    if (besideProgram)
        return QDir(programFolder).absolutePath();
    return QDir(PerUserDataRoot()).filePath(QStringLiteral("Varnholt/Omnivel"));
}

// Counts up to the first unused slot, so used devices must stand together at the front: with slots
// 0, 1 and 3 used the result is 2.
int RoomRecord::DeviceCount() const
{
    for (int i = 0; i < kDevicesPerRoom; ++i) {
        if (!Devices[static_cast<std::size_t>(i)].IsUsed())
            return i;
    }
    return kDevicesPerRoom;
}

int SceneRecord::ItemCount() const
{
    for (int i = 0; i < kSceneItemCount; ++i) {
        if (Items[static_cast<std::size_t>(i)].DeviceIndex == -1)
            return i;
    }
    return kSceneItemCount;
}

TLoadSave::TLoadSave(QString folder, DamagedFiles damaged)
    : m_folder(std::move(folder))
    , m_damaged(damaged)
{
    LoadAll();
}

TLoadSave::TLoadSave(QString folder, const HouseSetRead& files)
    : m_folder(std::move(folder))
    , m_damaged(DamagedFiles::LeaveAlone)
{
    LoadSet(files);
}

TLoadSave::~TLoadSave() = default;

// The atomic increment gives stores distinct numbers even when several threads construct them at
// once.
std::uint64_t TLoadSave::NextInstance()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

QString TLoadSave::FilePath(const QString& fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

void TLoadSave::LoadAll()
{
    QString error;
    HouseStore store(HouseFolder::Open(m_folder, false, &error));
    // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is asked too;
    // otherwise a broken link would pass for a first run.
    if (!store.Folder().IsOpen()) {
        // No folder yet is a first run; one that cannot be opened is reported.
        if (QFileInfo(m_folder).exists() || QFileInfo(m_folder).isSymLink())
            LoadProblems.push_back({m_folder, error, {}, {error}});
        LoadSet({});
        return;
    }
    // Reading the house settles a save that was cut off, so what follows sees one set.
    if (m_damaged == DamagedFiles::KeepCopy && !store.Recover(&error)) {
        qCWarning(lcConfig) << "cannot settle an interrupted save:" << error;
        LoadProblems.push_back({m_folder, error, {}, {error}});
    }
    // Reading goes on after a failed Recover, and without one under LeaveAlone, which must not
    // write: ReadSet already counts a journalled commit as done.
    const HouseSetRead set = store.ReadSet();
    // A folder busy all the wait is not read: nothing of it may be saved over unasked.
    if (set.Generation == HouseLock::Unread())
        LoadProblems.push_back({m_folder, set.Problems.join(QStringLiteral("; ")), {}, set.Problems});
    LoadSet(set);
}

void TLoadSave::LoadSet(const HouseSetRead& files)
{
    // Must come before the environment is handled, since SetDefaultEnvironment picks the city by
    // LanguageIndex.
    LanguageIndex = ReadLanguageSetting();
    Generation = files.Generation;
    const auto take = [&](const char* name, QByteArray& bytes) {
        const QString file = QString::fromLatin1(name);
        return takeFile(FilePath(file), files.File(file), bytes);
    };
    const struct {
        const char* name;
        PictureList& list;
    } lists[] = {{kRuimteImageListFileName, RuimteImageList},
                 {kAppImageListFileName, AppImageList},
                 {kCustomRuimteImageListFileName, CustomRuimteImageList},
                 {kCustomAppImageListFileName, CustomAppImageList}};
    for (const auto& entry : lists) {
        QByteArray bytes;
        // Cleared before the file is taken, so a missing or refused list ends up empty instead of
        // keeping pictures from an earlier load.
        entry.list.Clear();
        if (take(entry.name, bytes))
            LoadPictureListBytes(bytes, FilePath(QString::fromLatin1(entry.name)), entry.list);
    }
    QByteArray bytes;
    if (take(kConfigFileName, bytes))
        LoadConfigBytes(bytes, FilePath(QString::fromLatin1(kConfigFileName)));
    else
        ClearRoomsAndScenes();
    bytes.clear();
    // Also true for a refused file, but that one leaves an entry in LoadProblems, which keeps
    // IsFirstStart false.
    EnvironmentFromDefaults = !take(kEnvironmentFileName, bytes);
    if (!EnvironmentFromDefaults)
        LoadEnvironmentBytes(bytes, FilePath(QString::fromLatin1(kEnvironmentFileName)));
    else
        SetDefaultEnvironment();
}

// Names all six files, because Commit leaves unnamed ones as they are; none is nullopt, so a save
// removes no file.
HouseFiles TLoadSave::FileImages() const
{
    return {{QString::fromLatin1(kConfigFileName), ConfigFileImage()},
            {QString::fromLatin1(kEnvironmentFileName), EnvironmentFileImage()},
            {QString::fromLatin1(kRuimteImageListFileName), RuimteImageList.Serialize()},
            {QString::fromLatin1(kAppImageListFileName), AppImageList.Serialize()},
            {QString::fromLatin1(kCustomRuimteImageListFileName), CustomRuimteImageList.Serialize()},
            {QString::fromLatin1(kCustomAppImageListFileName), CustomAppImageList.Serialize()}};
}

std::unique_ptr<TLoadSave> TLoadSave::Snapshot() const
{
    // The empty set only gives the copy a valid starting state without touching the folder; the
    // defaults and the language setting it brings are overwritten below.
    auto copy = std::make_unique<TLoadSave>(m_folder, HouseSetRead{});
    copy->RuimteImageList = RuimteImageList;
    copy->AppImageList = AppImageList;
    copy->CustomRuimteImageList = CustomRuimteImageList;
    copy->CustomAppImageList = CustomAppImageList;
    copy->LanguageIndex = LanguageIndex;
    // Keeps the copy tied to the same commit, so saving it is checked against the state this house
    // came from.
    copy->Generation = Generation;
    const QString config = FilePath(QString::fromLatin1(kConfigFileName));
    const QString environment = FilePath(QString::fromLatin1(kEnvironmentFileName));
    copy->LoadConfigBytes(ConfigFileImage(), config);
    copy->LoadEnvironmentBytes(EnvironmentFileImage(), environment);
    return copy;
}

std::vector<FileProblem> TLoadSave::SaveAll(SaveMode mode)
{
    QString error;
    // Starts as the folder, so a failure to open it, where Commit never runs, still reports a
    // path.
    QString file = m_folder;
    HouseStore store(HouseFolder::Open(m_folder, true, &error));
    // Replace passes nullopt, which makes Commit skip the comparison of generations.
    const std::optional<QString> expected = mode == SaveMode::IfUnchanged ? std::optional(Generation) : std::nullopt;
    const bool saved = store.Folder().IsOpen() && store.Commit(FileImages(), &error, &file, expected);
    // With the folder not open no commit was tried and LastFailure would still say None, hence
    // Other.
    LastSaveFailure = saved ? HouseStore::Failure::None
                            : (store.Folder().IsOpen() ? store.LastFailure() : HouseStore::Failure::Other);
    // Moving on to the new generation lets the next IfUnchanged save pass; with the old one it
    // would conflict with this very commit. After a failure the string is empty and Generation
    // stays.
    if (!store.CommittedGeneration().isEmpty())
        Generation = store.CommittedGeneration();
    if (saved) {
        qCDebug(lcConfig) << "saved:" << m_folder;
        return {};
    }
    qCWarning(lcConfig) << "cannot save" << m_folder << error;
    return {{file, error, {}, {error}}};
}

// Writes -1 explicitly because default-constructed records hold index 0, which IsUsed and
// ItemCount take for a used slot.
void TLoadSave::ClearRoomsAndScenes()
{
    for (RoomRecord& room : Rooms) {
        room.Name.clear();
        room.ImageIndex = -1;
        for (DeviceRecord& device : room.Devices)
            device = DeviceRecord::Cleared();
    }
    for (SceneRecord& scene : Scenes) {
        scene.Name.clear();
        for (SceneItem& item : scene.Items)
            item = SceneItem{-1, -1, 0};
    }
}

void TLoadSave::SetDefaultEnvironment()
{
    CodeWheels = 0;
    ShowHints = 1;
    // LanguageIndex is a public member and may hold any number, so it is checked before it indexes
    // the array.
    const int language = LanguageIndex >= 0 && LanguageIndex < kLanguageCount ? LanguageIndex : kEnglish;
    const DefaultCity& city = kDefaultCities[language];
    Location = GetLocation(city.Country, city.City);
}

std::int32_t TLoadSave::ReadLanguageSetting()
{
    QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
#if defined(Q_OS_WIN)
    // The user's own key only: the machine's (which Qt would read through) is taken below.
    settings.setFallbacksEnabled(false);
#endif
    // An earlier installation kept it for the whole machine: taken once into the user's own.
    if (!settings.contains(QStringLiteral("Language"))) {
        if (const std::optional<int> earlier = EarlierLanguageSetting()) {
            settings.setValue(QStringLiteral("Language"), *earlier);
            settings.sync();
            return *earlier;
        }
    }
    bool ok = false;
    // A missing key gives an invalid QVariant, for which toInt clears ok just as for text; 10
    // converts but lies past the last column, 9.
    const int value = settings.value(QStringLiteral("Language")).toInt(&ok);
    // Missing, not a number, or no column of the table: English.
    if (!ok || value < 0 || value >= kLanguageCount)
        return kEnglish;
    return value;
}

bool TLoadSave::WriteLanguageSetting() const
{
    QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
    settings.setValue(QStringLiteral("Language"), LanguageIndex);
    // setValue may only change the cached value, so the sync has to come before status for a write
    // error to show.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::vector<std::string> TLoadSave::GetCountries() const
{
    // The leading :: selects the free function; without it the method would call itself. The three
    // lookups below rely on the same.
    return ::GetCountries();
}

std::vector<std::string> TLoadSave::GetCities(const std::string& country) const
{
    return ::GetCities(country);
}

int TLoadSave::FindLocationIndex(const std::string& country, const std::string& city) const
{
    return ::FindLocationIndex(country, city);
}

LocationRecord TLoadSave::GetLocation(const std::string& country, const std::string& city) const
{
    return ::GetLocation(country, city);
}

// Looks at unused slots too; cleared ones hold -1 and so match no code from 0 to 255.
bool TLoadSave::IsCodeUsed(std::int32_t code) const
{
    for (const RoomRecord& room : Rooms) {
        for (const DeviceRecord& device : room.Devices) {
            if (device.Code == code)
                return true;
        }
    }
    return false;
}

// Gives the lowest free code: with 0, 1 and 3 taken, 2. When all 256 are taken it also returns 0,
// so only IsCodeUsed(0) tells the two cases apart.
std::int32_t TLoadSave::FindFreeCode() const
{
    for (std::int32_t code = 0; code <= 255; ++code) {
        if (!IsCodeUsed(code))
            return code;
    }
    return 0;
}

// Stops at the first unused room, so it relies on rooms being packed, as DeleteRoom keeps them by
// moving later ones down.
int TLoadSave::RoomCount() const
{
    for (int i = 0; i < kRoomCount; ++i) {
        if (!Rooms[static_cast<std::size_t>(i)].IsUsed())
            return i;
    }
    return kRoomCount;
}

TLoadSave* GetLoadSave()
{
    auto& store = storeSlot();
    if (!store)
        store = std::make_unique<TLoadSave>(ConfigDirectory());
    // The slot keeps ownership: callers must not delete the pointer, nor hold it across
    // ReloadLoadSave.
    return store.get();
}

TLoadSave* ReloadLoadSave()
{
    auto& store = storeSlot();
    // Destroys the old store before the files are read again, so unsaved edits are lost and
    // pointers from earlier GetLoadSave calls dangle.
    store.reset();
    store = std::make_unique<TLoadSave>(ConfigDirectory());
    return store.get();
}
