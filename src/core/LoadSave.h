#pragma once

#include "core/HouseStore.h"
#include "core/PictureList.h"
#include "core/ProgAktie.h"
#include "core/Targets.h"
#include "sun/LocationTable.h"

#include <QString>
#include <QStringList>

class QFile;

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kSceneItemCount = 16;
inline constexpr int kMaxTimerActions = 300;
inline constexpr int kMaxNameLength = 30;

struct DeviceRecord {
    QString Name; // at most 30 Windows-1252 characters when stored
    std::int32_t ImageIndex = 0;
    std::uint8_t IsCodeWheel = 0;
    std::uint8_t IsDimmable = 0;
    std::int32_t Code = 0;
    std::int32_t DimLevel = 0;

    bool IsUsed() const { return !Name.isEmpty() || ImageIndex != -1; }
    // An unused slot as a first run or a removal leaves it.
    static DeviceRecord Cleared() { return DeviceRecord{QString(), -1, 0, 0, -1, 8}; }
};

struct RoomRecord {
    QString Name;
    std::int32_t ImageIndex = 0;
    std::array<DeviceRecord, kDevicesPerRoom> Devices{};

    bool IsUsed() const { return !Name.isEmpty() || ImageIndex != -1; }
    int DeviceCount() const;
};

struct SceneItem {
    std::int32_t RoomIndex = 0;
    std::int32_t DeviceIndex = 0;
    std::int32_t Command = 0;
};

struct SceneRecord {
    QString Name;
    std::array<SceneItem, kSceneItemCount> Items{};

    int ItemCount() const; // items up to the first DeviceIndex -1
};

// A file that could not be read or written: its name, what went wrong, and where a copy of
// the damaged original was kept (empty when none was made).
struct FileProblem {
    QString File;
    QString Problem;       // every problem of the file, joined by "; "
    QString CopyPath;
    QStringList Details = {}; // the same problems one by one (empty: just Problem)
};

// The configuration folder: OMNIVEL_CONFIG_DIR when set; else the executable's folder for a
// portable install (a file "portable" beside it); else Varnholt/Omnivel in the per-user data
// folder (~/.local/share, %APPDATA%), where no build, reinstall or uninstall can delete the
// house and a program under C:\Program Files can write. Nothing is created: the folder is
// made when the store is first saved.
QString ConfigDirectory();
// The per-user data folder the configuration folder lives in.
QString PerUserDataRoot();
// The same rule for the program living in programFolder (omnivel-cli asks for the program's).
QString ConfigDirectoryFor(const QString& programFolder);

// The one configuration store.
class TLoadSave {
public:
    enum class DamagedFiles { KeepCopy, LeaveAlone };

    // Reads the language setting and the files of the folder. KeepCopy saves a copy of
    // every damaged file beside it before anything can overwrite it; LeaveAlone writes nothing.
    explicit TLoadSave(QString folder, DamagedFiles damaged = DamagedFiles::KeepCopy);
    // A set already read (a named configuration, a backup), judged as the folder's house
    // would be; nothing is written.
    TLoadSave(QString folder, const HouseSetRead& files);
    virtual ~TLoadSave();
    TLoadSave(const TLoadSave&) = delete;
    TLoadSave& operator=(const TLoadSave&) = delete;

    std::int32_t LanguageIndex = 0;
    std::array<RoomRecord, kRoomCount> Rooms{};
    std::array<SceneRecord, kSceneCount> Scenes{};
    std::uint8_t CodeWheels = 0;
    std::uint8_t ShowHints = 0;
    LocationRecord Location;
    PictureList RuimteImageList;
    PictureList AppImageList;
    PictureList CustomRuimteImageList;
    PictureList CustomAppImageList;
    GlobalProgAktieList TimerActions;
    // The creation moment written into the empty timer records: the one the file holds, or
    // the moment this house was made. Taken once, so that a house saved again unchanged is
    // the same bytes (a save of nothing new then commits nothing).
    double EmptyRecordsCreated = CurrentDateTimeValue();

    // No environment file was read: the switches and the place are the defaults, never chosen.
    bool EnvironmentFromDefaults = false;
    // An empty house whose switches and place were never chosen: a household's very first start.
    bool IsFirstStart() const { return EnvironmentFromDefaults && RoomCount() == 0 && LoadProblems.empty(); }

    // What went wrong while loading (damaged files); empty after a clean load.
    std::vector<FileProblem> LoadProblems;
    // The commit of the folder this house was read from or last saved as (HouseLock).
    QString Generation;
    // Tells stores apart, also one made where another was just destroyed.
    const std::uint64_t Instance = NextInstance();
    static std::uint64_t NextInstance();
    // Why the last SaveAll failed: a conflict when another program had saved meanwhile.
    HouseStore::Failure LastSaveFailure = HouseStore::Failure::None;

    const QString& Folder() const { return m_folder; }
    QString FilePath(const QString& fileName) const;

    void LoadAll();
    // Interprets the six files of a set (the language setting read first).
    void LoadSet(const HouseSetRead& files);
    // Writes the six files as one set: all new or, after any failure, all as they were.
    // Returns what went wrong (empty when saved). A save never goes over a house that
    // another program saved after this one was read (LastSaveFailure is then Conflict),
    // unless the user chose to replace it.
    enum class SaveMode { IfUnchanged, Replace };
    std::vector<FileProblem> SaveAll(SaveMode mode = SaveMode::IfUnchanged);
    // The six files as SaveAll writes them.
    HouseFiles FileImages() const;
    // The house as it stands, for work that must not see later edits or a reload: the
    // tables go through their file images, the pictures are shared (an image copies itself
    // on its first change).
    std::unique_ptr<TLoadSave> Snapshot() const;

    // Largest files the loader reads: three sections of at most 65535 bytes each with
    // their lengths, and one such section.
    static constexpr qint64 kMaxConfigFileSize = 3 * (2 + 65535);
    static constexpr qint64 kMaxEnvironmentFileSize = 2 + 65535;

    bool LoadConfigFile(const QString& path);
    // The same from bytes already read; `path` names the file in reports.
    void LoadConfigBytes(const QByteArray& bytes, const QString& path);
    void LoadEnvironmentBytes(const QByteArray& bytes, const QString& path);
    // The bytes SaveConfigFile and SaveEnvironmentFile write.
    QByteArray ConfigFileImage() const;
    QByteArray EnvironmentFileImage() const;
    bool SaveConfigFile(const QString& path, QString* error = nullptr);
    bool LoadEnvironmentFile(const QString& path);
    bool SaveEnvironmentFile(const QString& path, QString* error = nullptr);
    bool LoadPictureListFile(const QString& path, PictureList& list);
    bool LoadPictureListBytes(const QByteArray& bytes, const QString& path, PictureList& list);
    bool SavePictureListFile(const QString& path, const PictureList& list, QString* error = nullptr);

    void ClearRoomsAndScenes();
    void SetDefaultEnvironment();

    static std::int32_t ReadLanguageSetting();
    // False when the value could not be written (the caller can tell the user).
    bool WriteLanguageSetting() const;

    std::vector<std::string> GetCountries() const;
    std::vector<std::string> GetCities(const std::string& country) const;
    int FindLocationIndex(const std::string& country, const std::string& city) const;
    LocationRecord GetLocation(const std::string& country, const std::string& city) const;

    // Removes a room that has no devices (false, and nothing changed, for one that has or
    // for no room): later rooms move down, and scene items and timer actions follow them.
    bool DeleteRoom(int index);
    // Removes a device with its scene items and timer actions; the room's later devices
    // move down, and what pointed at them follows. False, and nothing changed, for no slot.
    bool DeleteDevice(int room, int device);

    std::int32_t FindFreeCode() const;
    bool IsCodeUsed(std::int32_t code) const;
    int RoomCount() const;

private:
    // Takes a file as read: false (and reported) for one that was refused, false without a
    // report for one that is not there.
    bool takeFile(const QString& path, const HouseFolder::ReadResult& file, QByteArray& bytes);
    bool readExisting(const QString& path, qint64 maxSize, QByteArray& bytes);
    int problemCount(const QString& path) const;
    void reportUnlessWrittenBack(const QByteArray& bytes, const QString& path);
    void reportDamaged(const QString& path, const QString& problem);

    QString m_folder;
    DamagedFiles m_damaged;
    // The bytes of the file being read, for the copy of a damaged one.
    QString m_readingPath;
    QByteArray m_readingBytes;
};

inline const char* const kConfigFileName = "omnivel.dat";
inline const char* const kEnvironmentFileName = "environment.dat";
inline const char* const kRuimteImageListFileName = "RuimteImageList.dat";
inline const char* const kAppImageListFileName = "AppImageList.dat";
inline const char* const kCustomRuimteImageListFileName = "CustomRuimteImageList.dat";
inline const char* const kCustomAppImageListFileName = "CustomAppImageList.dat";

// The single store, created (and loaded from ConfigDirectory()) on the first call.
TLoadSave* GetLoadSave();
// Destroys the store and loads a new one from the files.
TLoadSave* ReloadLoadSave();
