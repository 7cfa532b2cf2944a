/*
 * Finds an earlier installation's house, judges it and copies it over the current one. Both
 * CheckHouseFolder and TakeHouse go through checked, which reads the set once and, for TakeHouse,
 * also hands back the bytes to commit. The search functions only look for files that are present;
 * whether the house is sound is left to checked. The language value and the "already offered" flag
 * are kept apart from the house files, in the registry and in QSettings.
 */
#include "core/TakeHouse.h"

#include "core/HouseStore.h"
#include "core/Language.h"
#include "core/LoadSave.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#if defined(_WIN32)
#include <QStandardPaths>

#include <windows.h>
#endif

namespace {

using Status = NamedConfigResult::Status;

NamedConfigResult failed(Status status, const QString& path, const QString& problem)
{
    NamedConfigResult result;
    result.Result = status;
    result.Problems.push_back({path, problem, {}});
    return result;
}

bool sameFolder(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so without the first test two
    // missing folders would count as the same one.
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

// The house in `folder` as read and judged; files holds what a commit of it writes.
NamedConfigResult checked(const QString& configDirectory, const QString& path, HouseFiles* files)
{
    QString error;
    const HouseFolder folder = HouseFolder::Open(path, false, &error);
    if (!folder.IsOpen())
        return failed(Status::NoFolder, QDir(path).absolutePath(), error);
    if (sameFolder(folder.Path(), configDirectory))
        return failed(Status::NoFolder, folder.Path(), QStringLiteral("is the current house itself"));
    // Read as it stands: the folder is an earlier installation's, never changed from here.
    const HouseSetRead set = HouseStore(folder).ReadSet();
    NamedConfigResult result;
    for (const QString& problem : set.Problems)
        result.Problems.push_back({folder.Path(), problem, {}});
    // NotFound needs both no files and no problems. When reading the set reported a problem, the
    // function goes on and ends as Damaged.
    if (!set.HasAny() && result.Problems.empty()) {
        result.Result = Status::NotFound;
        return result;
    }
    // A file that is absent still gets an entry, with nullopt, and that entry is what makes the
    // commit remove the current file of that name. A refused file gets no entry, but its problem
    // keeps the result from being committed.
    for (const QString& file : HouseFileNames()) {
        const HouseFolder::ReadResult& read = set.File(file);
        if (read.Result == HouseFolder::ReadResult::Status::Refused)
            result.Problems.push_back({folder.FilePath(file), read.Problem, {}});
        else if (files)
            (*files)[file] = read.Result == HouseFolder::ReadResult::Status::Read ? std::optional(read.Bytes) : std::nullopt;
    }
    // The load rules are tried only on a set that was read without problems. Building a TLoadSave
    // from the bytes already read applies them, and what it objects to is reported under the
    // file's path in this folder.
    if (result.Problems.empty()) {
        const TLoadSave judged(folder.Path(), set);
        for (const FileProblem& problem : judged.LoadProblems)
            result.Problems.push_back({folder.FilePath(QFileInfo(problem.File).fileName()), problem.Problem, {}, problem.Details});
    }
    if (!result.Problems.empty())
        result.Result = Status::Damaged;
    return result;
}

QString offeredKey()
{
    return QStringLiteral("EarlierHouseOffered");
}

} // namespace

NamedConfigResult CheckHouseFolder(const QString& configDirectory, const QString& folder)
{
    return checked(configDirectory, folder, nullptr);
}

NamedConfigResult TakeHouse(const QString& configDirectory, const QString& folder)
{
    // Filled by the check, so the bytes committed are the very ones that were judged, even if the
    // folder changes in between.
    HouseFiles files;
    NamedConfigResult result = checked(configDirectory, folder, &files);
    if (!result.Ok())
        return result;
    QString error;
    HouseStore current(HouseFolder::Open(configDirectory, true, &error));
    if (!current.Folder().IsOpen())
        return failed(Status::NoFolder, QDir(configDirectory).absolutePath(), error);
    QString where;
    // Commit runs only after Recover has succeeded. Only Commit is given where, so after a failed
    // Recover it is still empty and the folder is named instead.
    if (!current.Recover(&error) || !current.Commit(files, &error, &where))
        return failed(Status::CopyFailed, where.isEmpty() ? current.Folder().Path() : where, error);
    // Entries with nullopt are removals and do not count: a house with four of the six files gives
    // 4.
    for (const auto& [file, bytes] : files)
        result.FilesCopied += bytes ? 1 : 0;
    return result;
}

// A folder that cannot be opened counts as empty. Otherwise anything other than Missing under one
// of the names makes the house not empty, readable or not.
bool HouseIsEmpty(const QString& configDirectory)
{
    const HouseFolder folder = HouseFolder::Open(configDirectory, false, nullptr);
    if (!folder.IsOpen())
        return true;
    for (const QString& file : HouseFileNames()) {
        if (folder.KindOf(file) != HouseFolder::Kind::Missing)
            return false;
    }
    return true;
}

QStringList EarlierHouseFolders(const QString& configDirectory, const QString& programFolder)
{
    QStringList candidates;
#if defined(_WIN32)
    // An earlier copy of the program in this folder (one unpacked over it), then where its
    // installer put it. Windows redirects what a program without administrator rights wrote
    // under Program Files to the user's VirtualStore: that copy is what it last showed.
    candidates << programFolder;
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles", "ProgramW6432"}) {
        const QString root = qEnvironmentVariable(variable);
        if (root.isEmpty())
            continue;
        for (const QString& name : {QStringLiteral("Omnivel"), QStringLiteral("Varnholt/Omnivel")}) {
            const QString installed = QDir(root).filePath(name);
            // Drops the drive, since VirtualStore repeats the path without it: "C:/Program
            // Files/X" becomes "Program Files/X".
            const QString relative = QDir::fromNativeSeparators(installed).section(QLatin1Char('/'), 1);
            if (!local.isEmpty())
                candidates << QDir(local).filePath(QStringLiteral("VirtualStore/") + relative);
            candidates << installed;
        }
    }
#else
    // The earlier program ran only on Windows.
    Q_UNUSED(programFolder);
#endif
    QStringList folders;
    for (const QString& candidate : candidates) {
        const QString absolute = QDir(candidate).absolutePath();
        // The program folder variables often name the same place, so repeats are dropped here; the
        // first mention keeps its rank.
        if (QFileInfo(absolute).isDir() && !sameFolder(absolute, configDirectory) && !folders.contains(absolute))
            folders << absolute;
    }
    return folders;
}

QString FindEarlierHouse(const QString& configDirectory, const QString& programFolder)
{
    for (const QString& folder : EarlierHouseFolders(configDirectory, programFolder)) {
        const HouseFolder house = HouseFolder::Open(folder, false, nullptr);
        for (const QString& file : HouseFileNames()) {
            if (house.KindOf(file) != HouseFolder::Kind::Missing)
                return folder;
        }
    }
    return {};
}

std::optional<int> EarlierLanguageSetting()
{
#if defined(_WIN32)
    // Read through the registry's own calls: opening a key with QSettings makes it, and the
    // machine's keys are no one's to change here.
    const struct {
        HKEY Root;
        const wchar_t* Key;
        DWORD View;
    } places[] = {
        {HKEY_CURRENT_USER, L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\WOW6432Node\\Varnholt\\Omnivel", 0},
        {HKEY_CURRENT_USER, L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\Varnholt\\Omnivel", 0},
        {HKEY_LOCAL_MACHINE, L"Software\\Varnholt\\Omnivel", RRF_SUBKEY_WOW6432KEY},
        {HKEY_LOCAL_MACHINE, L"Software\\Varnholt\\Omnivel", RRF_SUBKEY_WOW6464KEY},
    };
    // The first place with a usable value wins, so the user's own copies go before the machine's
    // keys. A value of another type, or one outside the language table, does not end the search.
    // DWORD is unsigned, so a stored -1 reads as 4294967295 and fails the upper limit.
    for (const auto& place : places) {
        DWORD value = 0;
        // Set anew for each place, because the call overwrites it with the size it found.
        DWORD size = sizeof value;
        if (::RegGetValueW(place.Root, place.Key, L"Language", RRF_RT_REG_DWORD | place.View, nullptr, &value, &size)
                == ERROR_SUCCESS
            && value < static_cast<DWORD>(kLanguageCount))
            return static_cast<int>(value);
    }
#endif
    return std::nullopt;
}

bool EarlierHouseOffered()
{
    // A flag that was never stored gives an invalid QVariant, which toBool turns into false: not
    // offered yet.
    return QSettings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel")).value(offeredKey()).toBool();
}

void SetEarlierHouseOffered()
{
    QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
    settings.setValue(offeredKey(), true);
    settings.sync();
}
