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
    for (const QString& candidate : {QStringLiteral("."), QStringLiteral("../app")}) {
        const QString folder = QDir::cleanPath(here.filePath(candidate));
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("omnivel"))).isExecutable()
            || QFileInfo(QDir(folder).filePath(QStringLiteral("omnivel.exe"))).isExecutable())
            return ConfigDirectoryFor(folder);
    }
    return ConfigDirectoryFor(QString());
}

std::unique_ptr<TLoadSave> OpenConfigFolder(CliArguments& args)
{
    QString folder = args.takeOption(QStringLiteral("--dir")).value_or(QString());
    if (folder.isEmpty())
        folder = ProgramConfigDirectory();
    else if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("'%1' is not a folder").arg(folder)};
    return std::make_unique<TLoadSave>(QDir(folder).absolutePath(), TLoadSave::DamagedFiles::LeaveAlone);
}
