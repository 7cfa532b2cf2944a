#include "core/NamedConfigs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// The order backups are copied in.
QStringList backupFileOrder()
{
    return {QString::fromLatin1(kAppImageListFileName),        QString::fromLatin1(kRuimteImageListFileName),
            QString::fromLatin1(kCustomAppImageListFileName),  QString::fromLatin1(kCustomRuimteImageListFileName),
            QString::fromLatin1(kEnvironmentFileName),         QString::fromLatin1(kConfigFileName)};
}

// Exists, or is a link (a dangling link is still an entry).
bool isEntry(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Written through a temporary and renamed, so a failed copy never leaves half a file.
bool copyFile(const QString& source, const QString& destination, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read (%1)").arg(in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot be read (%1)").arg(in.errorString());
        return false;
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = QStringLiteral("cannot be written to %1 (%2)").arg(destination, out.errorString());
        return false;
    }
    return true;
}

// Whether path, with every link resolved, lies inside root (also resolved).
bool staysInside(const QString& path, const QString& root)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(root).canonicalFilePath();
    if (target.isEmpty() || base.isEmpty())
        return false;
    return target.startsWith(base + QLatin1Char('/')) || target == base;
}

// Removes a file, a link (only the link) or a folder with everything in it.
void removeEntry(const QString& path, std::vector<FileProblem>& problems)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        QFile file(path);
        if (!file.remove())
            problems.push_back({path, QStringLiteral("cannot be removed (%1)").arg(file.errorString()), {}});
        return;
    }
    QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        removeEntry(entry.filePath(), problems);
    if (!QDir().rmdir(path))
        problems.push_back({path, QStringLiteral("the folder cannot be removed"), {}});
}

NamedConfigResult refused(NameProblem problem)
{
    NamedConfigResult result;
    result.Result = NamedConfigResult::Status::RefusedName;
    result.NameRefusal = problem;
    return result;
}

NamedConfigResult failedFolder(const QString& path, const QString& problem)
{
    NamedConfigResult result;
    result.Result = NamedConfigResult::Status::NoFolder;
    result.Problems.push_back({path, problem, {}});
    return result;
}

} // namespace

NameProblem CheckConfigurationName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return NameProblem::Separator;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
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
        return QStringLiteral("a name is one folder name, without / or \\");
    case NameProblem::DotName:
        return QStringLiteral("\".\" and \"..\" are not names");
    }
    return {};
}

QString AutomaticConfigurationName(const QDateTime& now)
{
    return QStringLiteral("Omnivel ") + now.toString(QStringLiteral("yyyy-MM-dd HHmm"));
}

QStringList ConfigurationFileNames()
{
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
    return QDir().mkpath(ConfigFolder());
}

QStringList NamedConfigurations::List() const
{
    return QDir(ConfigFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool NamedConfigurations::Exists(const QString& name) const
{
    return CheckConfigurationName(name) == NameProblem::None && QFileInfo(QDir(ConfigFolder()).filePath(name)).isDir();
}

NamedConfigResult NamedConfigurations::SaveAs(const QString& name) const
{
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None)
        return refused(problem);
    const QString target = QDir(ConfigFolder()).filePath(name);
    if (!QDir().mkpath(target))
        return failedFolder(target, QStringLiteral("the folder cannot be made"));

    NamedConfigResult result;
    const QDir live(m_configDirectory);
    for (const QString& file : ConfigurationFileNames()) {
        const QString from = live.filePath(file);
        const QString to = QDir(target).filePath(file);
        if (!QFileInfo::exists(from)) {
            // The copy holds what the configuration holds, not a file of an older save.
            if (isEntry(to) && !QFile::remove(to))
                result.Problems.push_back({to, QStringLiteral("an older copy cannot be removed"), {}});
            continue;
        }
        QString error;
        if (copyFile(from, to, &error))
            ++result.FilesCopied;
        else
            result.Problems.push_back({from, error, {}});
    }
    if (!result.Problems.empty())
        result.Result = NamedConfigResult::Status::CopyFailed;
    return result;
}

NamedConfigResult NamedConfigurations::Load(const QString& name) const
{
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None)
        return refused(problem);
    NamedConfigResult result;
    const QDir source(QDir(ConfigFolder()).filePath(name));
    if (!QFileInfo(source.path()).isDir()) {
        result.Result = NamedConfigResult::Status::NotFound;
        return result;
    }

    // Beside the configuration, so that the files are swapped in by renaming.
    QTemporaryDir staging(QDir(m_configDirectory).filePath(QStringLiteral(".omnivel-load-XXXXXX")));
    if (!staging.isValid())
        return failedFolder(m_configDirectory, QStringLiteral("no temporary folder can be made here (%1)").arg(staging.errorString()));

    QStringList staged;
    for (const QString& file : ConfigurationFileNames()) {
        const QString from = source.filePath(file);
        if (!QFileInfo::exists(from))
            continue;
        QString error;
        if (copyFile(from, staging.filePath(file), &error))
            staged << file;
        else
            result.Problems.push_back({from, error, {}});
    }
    if (!result.Problems.empty()) {
        // Half a configuration is worse than none: the current one stays.
        result.Result = NamedConfigResult::Status::CopyFailed;
        return result;
    }
    if (staged.isEmpty()) {
        result.Result = NamedConfigResult::Status::Damaged;
        result.Problems.push_back({source.path(), QStringLiteral("holds none of the configuration files"), {}});
        return result;
    }

    {
        const TLoadSave check(staging.path(), TLoadSave::DamagedFiles::LeaveAlone);
        for (const FileProblem& problem : check.LoadProblems)
            result.Problems.push_back({source.filePath(QFileInfo(problem.File).fileName()), problem.Problem, {}});
    }
    if (!result.Problems.empty()) {
        result.Result = NamedConfigResult::Status::Damaged;
        return result;
    }

    // Swap in: each current file moves aside, the checked one takes its place; on a
    // failure every file swapped so far goes back.
    const QDir live(m_configDirectory);
    const QDir previous(staging.filePath(QStringLiteral("previous")));
    QDir().mkpath(previous.path());
    QStringList swapped;
    QStringList movedAside;
    const auto rollBack = [&] {
        for (const QString& file : swapped)
            QFile::remove(live.filePath(file));
        for (const QString& file : movedAside)
            QFile::rename(previous.filePath(file), live.filePath(file));
    };
    for (const QString& file : staged) {
        const QString current = live.filePath(file);
        if (isEntry(current)) {
            if (!QFile::rename(current, previous.filePath(file))) {
                result.Problems.push_back({current, QStringLiteral("cannot be replaced"), {}});
                break;
            }
            movedAside << file;
        }
        if (!QFile::rename(staging.filePath(file), current)) {
            result.Problems.push_back({current, QStringLiteral("cannot be replaced"), {}});
            break;
        }
        swapped << file;
    }
    if (!result.Problems.empty()) {
        rollBack();
        result.Result = NamedConfigResult::Status::CopyFailed;
        return result;
    }
    result.FilesCopied = static_cast<int>(staged.size());
    return result;
}

NamedConfigResult NamedConfigurations::Delete(const QString& name) const
{
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None)
        return refused(problem);
    NamedConfigResult result;
    const QString target = QDir(ConfigFolder()).filePath(name);
    if (!isEntry(target)) {
        result.Result = NamedConfigResult::Status::NotFound;
        return result;
    }
    removeEntry(target, result.Problems);
    if (!result.Problems.empty())
        result.Result = NamedConfigResult::Status::NoFolder;
    return result;
}

NamedConfigResult NamedConfigurations::Export(const QString& chosenFolder, const CopyProgress& progress) const
{
    if (chosenFolder.isEmpty() || !QFileInfo(chosenFolder).isDir())
        return failedFolder(chosenFolder, QStringLiteral("is not a folder"));
    return CopyConfigurations(ConfigFolder(), QDir(chosenFolder).filePath(QString::fromLatin1(kBackupFolderName)),
                              progress);
}

NamedConfigResult NamedConfigurations::Import(const QString& backupFolder, const CopyProgress& progress) const
{
    if (backupFolder.isEmpty() || !QFileInfo(backupFolder).isDir())
        return failedFolder(backupFolder, QStringLiteral("is not a folder"));
    if (!EnsureConfigFolder())
        return failedFolder(ConfigFolder(), QStringLiteral("the folder cannot be made"));
    return CopyConfigurations(backupFolder, ConfigFolder(), progress);
}

NamedConfigResult NamedConfigurations::CopyConfigurations(const QString& source, const QString& destination,
                                                          const CopyProgress& progress)
{
    NamedConfigResult result;
    const QStringList names = QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (names.isEmpty()) {
        result.Result = NamedConfigResult::Status::NotFound;
        return result;
    }
    if (!QDir().mkpath(destination))
        return failedFolder(destination, QStringLiteral("the folder cannot be made"));

    const QStringList files = backupFileOrder();
    const int total = static_cast<int>(files.size() * names.size());
    int done = 0;
    if (progress)
        progress(done, total);
    for (const QString& name : names) {
        const QDir from(QDir(source).filePath(name));
        const QDir to(QDir(destination).filePath(name));
        QString folderProblem;
        if (!staysInside(from.path(), source))
            folderProblem = QStringLiteral("is a link out of %1").arg(source);
        else if (QFileInfo(to.path()).isSymLink())
            folderProblem = QStringLiteral("%1 is a link; nothing is written through it").arg(to.path());
        else if (!QDir().mkpath(to.path()))
            folderProblem = QStringLiteral("%1 cannot be made").arg(to.path());
        for (const QString& file : files) {
            const QString fromFile = from.filePath(file);
            if (!folderProblem.isEmpty()) {
                if (isEntry(fromFile))
                    result.Problems.push_back({fromFile, folderProblem, {}});
            } else if (!isEntry(fromFile)) {
                // A configuration without this file: nothing to copy.
            } else if (!staysInside(fromFile, source)) {
                result.Problems.push_back({fromFile, QStringLiteral("is a link out of %1").arg(source), {}});
            } else {
                QString error;
                if (copyFile(fromFile, to.filePath(file), &error))
                    ++result.FilesCopied;
                else
                    result.Problems.push_back({fromFile, error, {}});
            }
            ++done;
            if (progress)
                progress(done, total);
        }
    }
    if (!result.Problems.empty())
        result.Result = NamedConfigResult::Status::CopyFailed;
    return result;
}
