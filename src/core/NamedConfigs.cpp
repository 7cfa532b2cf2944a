/*
 * Keeps whole sets of configuration files as named folders and copies them between the live
 * folder, its config subfolder and a backup folder. Names are checked before they are used as
 * folders, sets are read through HouseStore into a HouseFiles map, and CommitSetInto or
 * HouseStore::Commit writes that map out. Sets being loaded or imported first go through
 * TLoadSave, so one that would not load is reported instead of written. The only state between
 * calls is the configuration directory: folders are opened anew each time, and failures come back
 * in the NamedConfigResult.
 */
#include "core/NamedConfigs.h"

#include "core/HouseStore.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Status = NamedConfigResult::Status;

NamedConfigResult refused(NameProblem problem)
{
    NamedConfigResult result;
    result.Result = Status::RefusedName;
    result.NameRefusal = problem;
    return result;
}

NamedConfigResult failed(Status status, const QString& path, const QString& problem)
{
    NamedConfigResult result;
    result.Result = status;
    result.Problems.push_back({path, problem, {}});
    return result;
}

// The order backups are copied in (the progress counts six a configuration).
QStringList backupFileOrder()
{
    // advance() and the totals in Export and Import use the length of this same list, so the
    // progress still ends at its total when a file is added.
    return {QString::fromLatin1(kAppImageListFileName),        QString::fromLatin1(kRuimteImageListFileName),
            QString::fromLatin1(kCustomAppImageListFileName),  QString::fromLatin1(kCustomRuimteImageListFileName),
            QString::fromLatin1(kEnvironmentFileName),         QString::fromLatin1(kConfigFileName)};
}

// The files of a set as a commit writes them: what it lacks is removed from the copy, so
// the copy holds what the set holds. False when a file of it could not be read.
bool filesOf(const HouseFolder& folder, const HouseSetRead& set, HouseFiles& files, std::vector<FileProblem>& problems)
{
    // The list may already hold problems of earlier configurations, so success means that it did
    // not grow, not that it is empty.
    const std::size_t before = problems.size();
    for (const QString& file : HouseFileNames()) {
        const HouseFolder::ReadResult& read = set.File(file);
        switch (read.Result) {
        case HouseFolder::ReadResult::Status::Missing:
            // An entry without bytes tells the commit to remove the file. Load leaves the key out
            // instead, which keeps the file that is there.
            files[file] = std::nullopt;
            break;
        case HouseFolder::ReadResult::Status::Read:
            files[file] = read.Bytes;
            break;
        case HouseFolder::ReadResult::Status::Refused:
            // The loop goes on after a refused file, so one call reports all the unreadable files
            // of the set.
            problems.push_back({folder.FilePath(file), read.Problem, {}});
            break;
        }
    }
    return problems.size() == before;
}

// What the loader finds wrong with a set, named by the files of `folder`.
std::vector<FileProblem> checkSet(const HouseFolder& folder, const HouseSetRead& set, const QString& judgedAs)
{
    std::vector<FileProblem> problems;
    // Constructing the loader on the set already read is the whole check; what it found is then in
    // LoadProblems.
    const TLoadSave check(judgedAs, set);
    // Only the file name of a problem is kept and put under `folder`, because the loader names
    // files by the directory it was told to judge them as, which can be another one.
    for (const FileProblem& problem : check.LoadProblems)
        problems.push_back({folder.FilePath(QFileInfo(problem.File).fileName()), problem.Problem, {}, problem.Details});
    return problems;
}

// One configuration's six steps of the progress (its set goes as one).
void advance(const CopyProgress& progress, int& done, int total)
{
    // Callers run this once for each configuration, also for one that was skipped or failed, so
    // that done reaches total. With two configurations the total is 12, and the calls report 1 to
    // 6 for the first and 7 to 12 for the second.
    for (int i = 0; i < static_cast<int>(backupFileOrder().size()); ++i) {
        ++done;
        if (progress)
            progress(done, total);
    }
}

int presentFiles(const HouseSetRead& set)
{
    int count = 0;
    // Missing and refused files both count as nothing; only files whose bytes were read add one.
    for (const auto& [name, file] : set.Files)
        count += file.Result == HouseFolder::ReadResult::Status::Read ? 1 : 0;
    return count;
}

} // namespace

NameProblem CheckConfigurationName(const QString& name)
{
    // Trimming serves this test only: a name of three blanks is refused, while " a" passes and
    // keeps its blank.
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    for (const QChar c : name) {
        // This runs before the test for a leading dot, so "./x" is reported as Separator and ".x"
        // as DotName.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return NameProblem::Separator;
    }
    // Hidden folders are the store's own (and "." and ".." no folder of a name).
    if (name.startsWith(QLatin1Char('.')))
        return NameProblem::DotName;
    return NameProblem::None;
}

QString NameProblemText(NameProblem problem)
{
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return QStringLiteral("the name is empty");
    case NameProblem::Separator:
        return QStringLiteral("a name is one folder name, without / or \\ or control characters");
    case NameProblem::DotName:
        return QStringLiteral("a name cannot start with \".\"");
    }
    // Reached only by a value outside the enumeration. Without a default case the compiler can
    // warn when a new problem has no text yet.
    return {};
}

QString AutomaticConfigurationName(const QDateTime& now)
{
    // MM is the month and mm the minute. The time has no colon, which Windows does not allow in a
    // file name: 14:07 becomes 1407.
    return QStringLiteral("Omnivel ") + now.toString(QStringLiteral("yyyy-MM-dd HHmm"));
}

QStringList ConfigurationFileNames()
{
    // The same six files as in backupFileOrder(), with the last two the other way round.
    return {QString::fromLatin1(kAppImageListFileName),       QString::fromLatin1(kRuimteImageListFileName),
            QString::fromLatin1(kCustomAppImageListFileName), QString::fromLatin1(kCustomRuimteImageListFileName),
            QString::fromLatin1(kConfigFileName),             QString::fromLatin1(kEnvironmentFileName)};
}

NamedConfigurations::NamedConfigurations(QString configDirectory)
    : m_configDirectory(std::move(configDirectory))
{
}

QString NamedConfigurations::ConfigFolder() const
{
    return QDir(m_configDirectory).filePath(QString::fromLatin1(kConfigSubfolderName));
}

bool NamedConfigurations::EnsureConfigFolder() const
{
    QString error;
    return HouseFolder::Open(m_configDirectory, true, &error).Sub(QString::fromLatin1(kConfigSubfolderName), true, &error).IsOpen();
}

QStringList NamedConfigurations::List() const
{
    QStringList names;
    const HouseFolder live = HouseFolder::Open(m_configDirectory, false, nullptr);
    const HouseFolder configs = live.Sub(QString::fromLatin1(kConfigSubfolderName), false, nullptr);
    for (const QString& entry : configs.Entries()) {
        // A link is a kind of its own, so a link to a folder is not listed, nor is a plain file.
        if (CheckConfigurationName(entry) == NameProblem::None && configs.KindOf(entry) == HouseFolder::Kind::Folder)
            names << entry;
    }
    return names;
}

bool NamedConfigurations::Exists(const QString& name) const
{
    // A name that breaks the rules, such as "a/b" or "..", is answered here and is never looked up
    // as a path.
    if (CheckConfigurationName(name) != NameProblem::None)
        return false;
    const HouseFolder configs =
        HouseFolder::Open(m_configDirectory, false, nullptr).Sub(QString::fromLatin1(kConfigSubfolderName), false, nullptr);
    return configs.KindOf(name) == HouseFolder::Kind::Folder;
}

QString NamedConfigurations::FreeAutomaticName(const QDateTime& now) const
{
    const QString base = AutomaticConfigurationName(now);
    const HouseFolder configs =
        HouseFolder::Open(m_configDirectory, false, nullptr).Sub(QString::fromLatin1(kConfigSubfolderName), false, nullptr);
    QString name = base;
    // Anything by that name counts as taken, also a file or a link, for which Exists() says false.
    // Each try is built from the base, so a second clash gives "base (3)" and not "base (2) (3)".
    for (int n = 2; configs.KindOf(name) != HouseFolder::Kind::Missing; ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

NamedConfigResult NamedConfigurations::SaveAs(const QString& name) const
{
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None)
        return refused(problem);
    QString error;
    const HouseFolder live = HouseFolder::Open(m_configDirectory, true, &error);
    const HouseFolder configs = live.Sub(QString::fromLatin1(kConfigSubfolderName), true, &error);
    if (!configs.IsOpen())
        return failed(Status::NoFolder, ConfigFolder(), error);
    // Leftovers of a save that was cut off are cleared once the folder is known to be open and
    // before a new set is staged in it.
    RemoveStagedFolders(configs);

    NamedConfigResult result;
    HouseFiles files;
    if (!filesOf(live, HouseStore(live).ReadSet(), files, result.Problems)) {
        // Half a configuration under the name would pass for the whole one.
        result.Result = Status::CopyFailed;
        return result;
    }
    QString where;
    if (!CommitSetInto(configs, name, files, &error, &where))
        return failed(Status::CopyFailed, where, error);
    // Entries without bytes stand for files the set lacks and are not counted: a set with four of
    // the six files gives 4.
    for (const auto& [file, bytes] : files)
        result.FilesCopied += bytes ? 1 : 0;
    return result;
}

NamedConfigResult NamedConfigurations::Load(const QString& name) const
{
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None)
        return refused(problem);
    QString error;
    const HouseFolder live = HouseFolder::Open(m_configDirectory, false, &error);
    const HouseFolder configs = live.Sub(QString::fromLatin1(kConfigSubfolderName), false, &error);
    const HouseFolder::Kind kind = configs.KindOf(name);
    // Only an absent name is NotFound. One that exists but cannot be opened as a folder is
    // reported as Damaged below.
    if (kind == HouseFolder::Kind::Missing) {
        NamedConfigResult result;
        result.Result = Status::NotFound;
        return result;
    }
    HouseStore source(configs.Sub(name, false, &error));
    if (!source.Folder().IsOpen())
        return failed(Status::Damaged, configs.FilePath(name), error);
    // This has to come before ReadSet, which should see the recovered files. Its outcome is not
    // looked at, since the reads and checks below judge what the folder holds; for the current
    // store a failed recovery ends the load.
    source.Recover(nullptr);
    const HouseSetRead named = source.ReadSet();

    NamedConfigResult result;
    if (!named.HasAny())
        return failed(Status::Damaged, source.Folder().Path(), QStringLiteral("holds none of the configuration files"));
    // The house it would make: its files, and the current ones where it has none.
    HouseStore current(live);
    // The current files are the base of the combined set, so they are recovered before they are
    // read, and a failure stops here with nothing committed.
    if (!current.Recover(&error))
        return failed(Status::CopyFailed, live.Path(), error);
    // Two results are built side by side: `combined` is the full house to be checked, `files` just
    // what will be written. If the named configuration has only an environment file, `combined`
    // takes that one over the current one and keeps the other five, and `files` has one entry.
    HouseSetRead combined = current.ReadSet();
    HouseFiles files;
    for (const QString& file : HouseFileNames()) {
        const HouseFolder::ReadResult& read = named.File(file);
        // A refused file still passes into both maps below, but the problem noted here keeps them
        // from being checked or committed.
        if (read.Result == HouseFolder::ReadResult::Status::Refused)
            result.Problems.push_back({source.Folder().FilePath(file), read.Problem, {}});
        if (read.Result == HouseFolder::ReadResult::Status::Missing)
            continue;
        combined.Files[file] = read;
        files[file] = read.Bytes;
    }
    // The loader is asked only when each file present could be read; otherwise its complaints
    // would follow from the read failures already listed. The set is judged as the live directory,
    // where it is going to stand.
    if (result.Problems.empty()) {
        for (FileProblem& problem : checkSet(live, combined, m_configDirectory)) {
            // A problem in a file the configuration brings is its own; one in a file it
            // lacks is the current one's, which it would have to fit.
            const QString file = QFileInfo(problem.File).fileName();
            if (files.count(file))
                problem.File = source.Folder().FilePath(file);
            result.Problems.push_back(problem);
        }
    }
    // The last gate before the live files change: up to here the named files have only been read
    // and compared in memory.
    if (!result.Problems.empty()) {
        result.Result = Status::Damaged;
        return result;
    }
    if (!current.Commit(files, &error))
        return failed(Status::CopyFailed, live.Path(), error);
    // Missing files were skipped above, so each entry here has bytes and the size of the map is
    // the count.
    result.FilesCopied = static_cast<int>(files.size());
    return result;
}

NamedConfigResult NamedConfigurations::Delete(const QString& name) const
{
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None)
        return refused(problem);
    QString error;
    const HouseFolder configs =
        HouseFolder::Open(m_configDirectory, false, &error).Sub(QString::fromLatin1(kConfigSubfolderName), false, &error);
    const HouseFolder::Kind kind = configs.KindOf(name);
    if (kind == HouseFolder::Kind::Missing) {
        NamedConfigResult result;
        result.Result = Status::NotFound;
        return result;
    }
    // What an earlier delete or save left half done goes first.
    RemoveStagedFolders(configs);
    // A link in the list's place goes as a link; a configuration leaves the list in one step.
    const bool removed = kind == HouseFolder::Kind::Folder ? RemoveSetFolder(configs, name, &error)
                                                           : configs.Remove(name, &error) && configs.Sync(&error);
    // For a link, the removal counts as done only when the Sync after it succeeded too.
    if (!removed)
        return failed(Status::NoFolder, configs.FilePath(name), error);
    return {};
}

NamedConfigResult NamedConfigurations::Export(const QString& chosenFolder, const CopyProgress& progress) const
{
    QString error;
    // An empty choice is not passed to Open. It becomes a folder that is not open, so both cases
    // meet in the check below, with their own texts.
    const HouseFolder chosen = chosenFolder.isEmpty() ? HouseFolder() : HouseFolder::Open(chosenFolder, false, &error);
    if (!chosen.IsOpen())
        return failed(Status::NoFolder, chosenFolder, chosenFolder.isEmpty() ? QStringLiteral("is not a folder") : error);
    const HouseFolder configs =
        HouseFolder::Open(m_configDirectory, false, &error).Sub(QString::fromLatin1(kConfigSubfolderName), false, &error);
    const QStringList entries = configs.Entries();
    // Asked before the backup folder is created, so an export with nothing to copy leaves no empty
    // folder behind.
    if (List().isEmpty()) {
        NamedConfigResult result;
        result.Result = Status::NotFound;
        return result;
    }
    const HouseFolder backup = chosen.Sub(QString::fromLatin1(kBackupFolderName), true, &error);
    if (!backup.IsOpen())
        return failed(Status::NoFolder, chosen.FilePath(QString::fromLatin1(kBackupFolderName)), error);
    RemoveStagedFolders(backup);

    NamedConfigResult result;
    const QStringList names = List();
    const int total = static_cast<int>(names.size() * backupFileOrder().size());
    int done = 0;
    // The first report is 0 of the total, so the receiver knows the length before the first copy
    // starts.
    if (progress)
        progress(done, total);
    for (const QString& entry : entries) {
        // A folder the program would not take as a name is not left out without a word.
        if (!names.contains(entry) && !IsStagingName(entry))
            result.Problems.push_back({configs.FilePath(entry), QStringLiteral("is not a configuration name; not exported"), {}});
    }
    for (const QString& name : names) {
        // Export copies whatever can be read, without checkSet(); a set that would not load is
        // still backed up, and Import is where it gets checked.
        HouseStore source(configs.Sub(name, false, &error));
        HouseFiles files;
        if (!source.Folder().IsOpen())
            result.Problems.push_back({configs.FilePath(name), error, {}});
        else if (filesOf(source.Folder(), source.ReadSet(), files, result.Problems)) {
            QString where;
            if (CommitSetInto(backup, name, files, &error, &where)) {
                for (const auto& [file, bytes] : files)
                    result.FilesCopied += bytes ? 1 : 0;
            } else {
                // A failed commit is noted and the loop goes on, so one bad configuration does not
                // keep the others out of the backup.
                result.Problems.push_back({where, error, {}});
            }
        }
        advance(progress, done, total);
    }
    // CopyFailed can therefore go together with files that were copied; FilesCopied tells how
    // many.
    if (!result.Problems.empty())
        result.Result = Status::CopyFailed;
    return result;
}

NamedConfigResult NamedConfigurations::Import(const QString& backupFolder, const CopyProgress& progress, bool replaceAll) const
{
    // An empty function means that there is nobody to ask: existing names are then kept and
    // reported. The other call answers yes for each name.
    if (!replaceAll)
        return Import(backupFolder, ReplaceExisting(), progress);
    return Import(backupFolder, ReplaceExisting([](const QString&) { return true; }), progress);
}

NamedConfigResult NamedConfigurations::Import(const QString& backupFolder, const ReplaceExisting& replaceExisting,
                                              const CopyProgress& progress) const
{
    QString error;
    const HouseFolder backup = backupFolder.isEmpty() ? HouseFolder() : HouseFolder::Open(backupFolder, false, &error);
    if (!backup.IsOpen())
        return failed(Status::NoFolder, backupFolder, backupFolder.isEmpty() ? QStringLiteral("is not a folder") : error);
    QStringList names;
    NamedConfigResult result;
    for (const QString& entry : backup.Entries()) {
        const HouseFolder::Kind kind = backup.KindOf(entry);
        if (IsStagingName(entry))
            continue; // an export that was cut off
        // Plain files in the backup folder match neither branch and are passed over without a
        // report; only folders with a refused name and links are mentioned.
        if (kind == HouseFolder::Kind::Folder && CheckConfigurationName(entry) == NameProblem::None)
            names << entry;
        else if (kind == HouseFolder::Kind::Folder || kind == HouseFolder::Kind::Link)
            result.Problems.push_back({backup.FilePath(entry),
                                       kind == HouseFolder::Kind::Link ? QStringLiteral("is a link; not imported")
                                                                       : QStringLiteral("is not a configuration name; not imported"),
                                       {}});
    }
    // With no names but some problems the import goes on: the total is 0, the loop below does
    // nothing, and the result is CopyFailed with the reasons.
    if (names.isEmpty() && result.Problems.empty()) {
        result.Result = Status::NotFound;
        return result;
    }
    const HouseFolder configs =
        HouseFolder::Open(m_configDirectory, true, &error).Sub(QString::fromLatin1(kConfigSubfolderName), true, &error);
    if (!configs.IsOpen())
        return failed(Status::NoFolder, ConfigFolder(), error);
    RemoveStagedFolders(configs);

    const int total = static_cast<int>(names.size() * backupFileOrder().size());
    int done = 0;
    if (progress)
        progress(done, total);
    for (const QString& name : names) {
        // Each path through the loop has to call this once, also before a continue, or the
        // progress would stop short of its total.
        const auto next = [&] { advance(progress, done, total); };
        const HouseFolder::Kind existing = configs.KindOf(name);
        if (existing != HouseFolder::Kind::Missing && existing != HouseFolder::Kind::Folder) {
            result.Problems.push_back({configs.FilePath(name), QStringLiteral("is in the way (not a folder); nothing imported"), {}});
            next();
            continue;
        }
        const bool exists = existing == HouseFolder::Kind::Folder;
        // Decided before the backup's files are read, because without a function to ask the answer
        // is already no.
        if (exists && !replaceExisting) {
            result.Problems.push_back({configs.FilePath(name), QStringLiteral("exists; kept as it is (replace it to import this one)"), {}});
            next();
            continue;
        }
        const HouseStore source(backup.Sub(name, false, &error));
        const HouseSetRead set = source.ReadSet();
        HouseFiles files;
        if (!source.Folder().IsOpen()) {
            result.Problems.push_back({backup.FilePath(name), error, {}});
        } else if (presentFiles(set) == 0) {
            result.Problems.push_back({source.Folder().Path(), QStringLiteral("holds none of the configuration files"), {}});
        } else if (filesOf(source.Folder(), set, files, result.Problems)) {
            // A set that would not load as a whole is not taken in, and nobody is asked about it.
            const std::vector<FileProblem> damaged = checkSet(source.Folder(), set, source.Folder().Path());
            // Unlike in Load, the set is judged on its own, with no current files to fill its
            // gaps, because it is stored as a complete configuration. An existing one is replaced
            // only after this check and a yes from replaceExisting.
            if (!damaged.empty()) {
                result.Problems.insert(result.Problems.end(), damaged.begin(), damaged.end());
            } else if (exists && !replaceExisting(name)) {
                // Kept at the user's word.
            } else if (QString where; CommitSetInto(configs, name, files, &error, &where)) {
                for (const auto& [file, bytes] : files)
                    result.FilesCopied += bytes ? 1 : 0;
            } else {
                result.Problems.push_back({where, error, {}});
            }
        }
        next();
    }
    // A declined replacement adds no problem, so an import in which the user kept everything still
    // ends as Done, with 0 files copied.
    if (!result.Problems.empty())
        result.Result = Status::CopyFailed;
    return result;
}
