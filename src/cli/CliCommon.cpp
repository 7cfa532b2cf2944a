/*
 * Gives the subcommands their common ground: one spelling for options, and one way to find, judge
 * and open a configuration folder. TakeConfigFolder turns --dir, or the program's own place when
 * it is absent, into a path; OpenConfigFolder goes straight on to load that path.
 * MissingConfiguration is a separate question, which a caller asks before loading if an empty
 * folder must not pass for a house. A bad --dir is thrown as a UsageError.
 */
#include "cli/CliCommon.h"

#include "core/LoadSave.h"
#include "sun/LocationTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

QStringList SplitOptionValues(const QStringList& arguments)
{
    QStringList words;
    for (const QString& word : arguments) {
        // Only the first "=" splits, so "--dir=/a=b" becomes "--dir" and "/a=b". With at > 2 there
        // must be a name after the dashes; "--=x" stays one word.
        const qsizetype at = word.indexOf(QLatin1Char('='));
        if (word.startsWith(QLatin1String("--")) && at > 2)
            words << word.left(at) << word.mid(at + 1);
        else
            words << word;
    }
    return words;
}

QJsonObject locationJson(const LocationRecord& r)
{
    return QJsonObject{
        {QStringLiteral("Country"), QString::fromStdString(r.Country)},
        {QStringLiteral("City"), QString::fromStdString(r.City)},
        {QStringLiteral("LatDegrees"), r.LatDegrees},
        {QStringLiteral("LatMinutes"), r.LatMinutes},
        {QStringLiteral("LatSouth"), r.LatSouth},
        {QStringLiteral("LonDegrees"), r.LonDegrees},
        {QStringLiteral("LonMinutes"), r.LonMinutes},
        {QStringLiteral("LonWest"), r.LonWest},
        {QStringLiteral("TimeZoneHours"), r.TimeZoneHours},
        {QStringLiteral("TimeZoneWest"), r.TimeZoneWest},
    };
}

QString ProgramConfigDirectory()
{
    const QDir here(QCoreApplication::applicationDirPath());
    // The tool's own folder is tried first, then ../app; the first that holds an executable
    // omnivel wins. With neither, ConfigDirectoryFor gets an empty folder.
    for (const QString& candidate : {QStringLiteral("."), QStringLiteral("../app")}) {
        const QString folder = QDir::cleanPath(here.filePath(candidate));
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("omnivel"))).isExecutable()
            || QFileInfo(QDir(folder).filePath(QStringLiteral("omnivel.exe"))).isExecutable())
            return ConfigDirectoryFor(folder);
    }
    return ConfigDirectoryFor(QString());
}

QString TakeConfigFolder(CliArguments& args)
{
    const QString folder = args.takeOption(QStringLiteral("--dir")).value_or(QString());
    // "--dir=" with nothing after it counts as not given.
    if (folder.isEmpty())
        return ProgramConfigDirectory();
    if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("'%1' is not a folder").arg(folder)};
    return QDir(folder).absolutePath();
}

QString MissingConfiguration(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("%1: there is no configuration folder").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1: is not a folder").arg(folder);
    // A folder that cannot be listed cannot be judged either.
    const QDir dir(folder);
    // On Unix a folder needs the execute right too, or the files in it cannot be looked up.
    if (!info.isReadable() || !info.isExecutable() || !dir.isReadable())
        return QStringLiteral("%1: the folder cannot be listed").arg(folder);
    for (const char* name : {kConfigFileName, kEnvironmentFileName, kRuimteImageListFileName, kAppImageListFileName,
                             kCustomRuimteImageListFileName, kCustomAppImageListFileName}) {
        const QFileInfo file(dir.filePath(QString::fromLatin1(name)));
        // exists() follows links and is false for one whose target is gone; isSymLink() lets such
        // a link still count as a configuration file.
        if (file.exists() || file.isSymLink())
            return {};
    }
    return QStringLiteral("%1: the folder holds no configuration file").arg(folder);
}

std::unique_ptr<TLoadSave> OpenConfigFolder(CliArguments& args)
{
    return std::make_unique<TLoadSave>(TakeConfigFolder(args), TLoadSave::DamagedFiles::LeaveAlone);
}
