// config list, save-as, load, delete, export, import, take-house: the named configurations
// and a house brought along, for scripts.
// Nothing asks; exit 2 for a refused name or bad arguments, 1 when something did not go.
#include "cli/CliCommon.h"
#include "core/NamedConfigs.h"
#include "core/TakeHouse.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// The folder a command works on: the one given with --dir, or ProgramConfigDirectory() when the
// option is absent or its value is empty. Each command calls this before takeWord or expectNoMore,
// because those treat whatever is still in the arguments as words of the command.
QString configDirectory(CliArguments& args)
{
    const QString folder = args.takeOption(QStringLiteral("--dir")).value_or(QString());
    if (folder.isEmpty())
        return ProgramConfigDirectory();
    // A mistyped folder ends here as a usage error, before a command has read or written any
    // configuration.
    if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("'%1' is not a folder").arg(folder)};
    return QDir(folder).absolutePath();
}

// Expects exactly one word to be left and returns it; the second parameter names the word in the
// message when there is none. Flags and options have to be taken from args first. Whatever follows
// the first word goes to expectNoMore: with "a b" left, the list it gets holds just "b".
QString takeWord(CliArguments& args, const char* what)
{
    const QStringList words = args.rest();
    if (words.isEmpty())
        throw UsageError{QStringLiteral("%1 is missing").arg(QLatin1String(what))};
    CliArguments rest(words.mid(1));
    rest.expectNoMore();
    return words.first();
}

void printError(const QString& text)
{
    std::fprintf(stderr, "omnivel-cli: %s\n", text.toUtf8().constData());
}

// Prints what went wrong and gives the exit code.
int report(const NamedConfigResult& result, const QString& name)
{
    using Status = NamedConfigResult::Status;
    switch (result.Result) {
    case Status::Done:
        return 0;
    case Status::RefusedName:
        // Both texts go into one arg call, so a "%2" typed inside the name is printed as it stands
        // and not taken for the second placeholder.
        printError(QStringLiteral("'%1' is refused: %2").arg(name, NameProblemText(result.NameRefusal)));
        return 2;
    case Status::NotFound:
        // An empty name comes from exportAll and importAll, which work on the whole set and have
        // no single name to show.
        printError(name.isEmpty() ? QStringLiteral("there are no configurations to copy")
                                  : QStringLiteral("there is no configuration named '%1'").arg(name));
        return 1;
    case Status::Damaged:
        printError(QStringLiteral("'%1' is damaged; the current configuration stays").arg(name));
        break;
    case Status::CopyFailed:
    case Status::NoFolder:
        break;
    }
    // Damaged, CopyFailed and NoFolder get here. For the last two these lines are the whole
    // message, so the text depends on Problems being filled.
    for (const FileProblem& problem : result.Problems)
        printError(QStringLiteral("%1: %2").arg(problem.File, problem.Problem));
    return 1;
}

void printCopied(const NamedConfigResult& result)
{
    printLine(QStringLiteral("%1 files copied").arg(result.FilesCopied));
}

int list(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const NamedConfigurations configs(configDirectory(args));
    // Runs after --json and --dir have been taken, so what is left is a word that list has no use
    // for.
    args.expectNoMore();
    const QStringList names = configs.List();
    if (json) {
        printJson(QJsonDocument(QJsonArray::fromStringList(names)));
        return 0;
    }
    for (const QString& name : names)
        printLine(name);
    return 0;
}

int saveAs(CliArguments& args)
{
    const NamedConfigurations configs(configDirectory(args));
    const QString name = takeWord(args, "NAME");
    // The success line waits for report: on a failure the reason has already gone to stderr and
    // stdout stays empty.
    const int code = report(configs.SaveAs(name), name);
    if (code == 0)
        printLine(QStringLiteral("saved as '%1'").arg(name));
    return code;
}

// Works in a fixed order: name check, existence check, backup, load. The backup is the first step
// that writes, so a wrong name leaves no automatic copy behind. With --no-backup the current
// configuration is replaced without being kept.
int load(CliArguments& args)
{
    const bool noBackup = args.takeFlag(QStringLiteral("--no-backup"));
    const NamedConfigurations configs(configDirectory(args));
    const QString name = takeWord(args, "NAME");
    // SaveAs and Delete report a refused name through their own result; here the name is checked
    // by hand because the backup would otherwise be written before Load could refuse it. The
    // result is filled in so that report gives the same text and exit code 2.
    if (const NameProblem problem = CheckConfigurationName(name); problem != NameProblem::None) {
        NamedConfigResult refused;
        refused.Result = NamedConfigResult::Status::RefusedName;
        refused.NameRefusal = problem;
        return report(refused, name);
    }
    if (!configs.Exists(name))
        return report(NamedConfigResult{NamedConfigResult::Status::NotFound, {}, {}, 0}, name);
    if (!noBackup) {
        const QString backup = configs.FreeAutomaticName(QDateTime::currentDateTime());
        // A backup that fails ends the command with its own exit code, since loading now would
        // overwrite a configuration that exists nowhere else.
        if (const int code = report(configs.SaveAs(backup), backup); code != 0) {
            printError(QStringLiteral("the current configuration could not be kept; nothing was loaded"));
            return code;
        }
        printLine(QStringLiteral("current configuration saved as '%1'").arg(backup));
    }
    const int code = report(configs.Load(name), name);
    if (code == 0)
        printLine(QStringLiteral("loaded '%1'").arg(name));
    return code;
}

// Deletes at once, with neither a question nor a backup. The function cannot carry the command's
// name, as delete is a C++ keyword.
int remove(CliArguments& args)
{
    const NamedConfigurations configs(configDirectory(args));
    const QString name = takeWord(args, "NAME");
    const int code = report(configs.Delete(name), name);
    if (code == 0)
        printLine(QStringLiteral("deleted '%1'").arg(name));
    return code;
}

// The folder for export, import and take-house has to exist already; it is not created here. A
// relative path is returned as typed, unlike in configDirectory, which makes it absolute.
QString existingFolder(CliArguments& args)
{
    const QString folder = takeWord(args, "DIR");
    if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("'%1' is not a folder").arg(folder)};
    return folder;
}

int exportAll(CliArguments& args)
{
    const NamedConfigurations configs(configDirectory(args));
    const QString folder = existingFolder(args);
    const NamedConfigResult result = configs.Export(folder);
    // The count is printed before the result is judged, so a copy that stopped halfway still tells
    // how many files went over.
    printCopied(result);
    return report(result, QString());
}

int importAll(CliArguments& args)
{
    const bool replace = args.takeFlag(QStringLiteral("--replace"));
    const NamedConfigurations configs(configDirectory(args));
    const QString folder = existingFolder(args);
    const NamedConfigResult result = configs.Import(folder, {}, replace);
    printCopied(result);
    return report(result, QString());
}

// What a house that was not taken says; 0 when it was.
int reportTake(const NamedConfigResult& result, const QString& folder)
{
    using Status = NamedConfigResult::Status;
    // Used for the messages alone; the checks and the copying work with the folder as it was
    // given.
    const QString shown = QDir::toNativeSeparators(folder);
    switch (result.Result) {
    case Status::Done:
        return 0;
    case Status::NotFound:
        printError(QStringLiteral("'%1' holds none of the configuration files; nothing was taken").arg(shown));
        return 1;
    case Status::Damaged:
        printError(QStringLiteral("the house in '%1' is damaged; nothing was taken, the current configuration stays")
                       .arg(shown));
        break;
    case Status::RefusedName:
    case Status::CopyFailed:
    case Status::NoFolder:
        printError(QStringLiteral("the house in '%1' was not taken").arg(shown));
        break;
    }
    for (const FileProblem& problem : result.Problems) {
        // A problem with details prints one line for each of them, all under the same file;
        // without details its short text takes their place. Two details give two lines, none gives
        // one.
        for (const QString& detail : problem.Details.isEmpty() ? QStringList{problem.Problem} : problem.Details)
            printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(problem.File), detail));
    }
    return 1;
}

// The house of another folder (an earlier installation's) taken whole: checked first, the
// current house kept under an automatic name as before a load.
int takeHouse(CliArguments& args)
{
    const bool noBackup = args.takeFlag(QStringLiteral("--no-backup"));
    const QString directory = configDirectory(args);
    const QString folder = existingFolder(args);
    const NamedConfigurations configs(directory);
    // The check comes before the backup, so a folder that cannot be taken does not leave an
    // automatic copy of the current house behind.
    if (const int code = reportTake(CheckHouseFolder(directory, folder), folder); code != 0)
        return code;
    // An empty house has nothing worth keeping, so a first take-house into a new folder goes ahead
    // without a backup.
    if (!noBackup && !HouseIsEmpty(directory)) {
        const QString backup = configs.FreeAutomaticName(QDateTime::currentDateTime());
        if (const int code = report(configs.SaveAs(backup), backup); code != 0) {
            printError(QStringLiteral("the current configuration could not be kept; nothing was taken"));
            return code;
        }
        printLine(QStringLiteral("current configuration saved as '%1'").arg(backup));
    }
    const NamedConfigResult result = TakeHouse(directory, folder);
    // Judged again although the check passed, because the copying itself can still fail.
    if (const int code = reportTake(result, folder); code != 0)
        return code;
    printLine(QStringLiteral("took the house in '%1' (%2 files)").arg(QDir::toNativeSeparators(folder)).arg(result.FilesCopied));
    return 0;
}

} // namespace

// This list and the tests in RunNamedConfigCommand have to stay in step: a name added here alone
// would run as an import.
bool IsNamedConfigCommand(const QString& sub)
{
    return sub == QLatin1String("list") || sub == QLatin1String("save-as") || sub == QLatin1String("load")
        || sub == QLatin1String("delete") || sub == QLatin1String("export") || sub == QLatin1String("import")
        || sub == QLatin1String("take-house");
}

// Expects a name that IsNamedConfigCommand accepts. Import has no test of its own and is what
// remains at the end, so any other word would start it too. A UsageError from a command is not
// caught here but passes on to the caller.
int RunNamedConfigCommand(const QString& sub, const QStringList& arguments)
{
    CliArguments args(arguments);
    if (sub == QLatin1String("list"))
        return list(args);
    if (sub == QLatin1String("save-as"))
        return saveAs(args);
    if (sub == QLatin1String("load"))
        return load(args);
    if (sub == QLatin1String("delete"))
        return remove(args);
    if (sub == QLatin1String("export"))
        return exportAll(args);
    if (sub == QLatin1String("take-house"))
        return takeHouse(args);
    return importAll(args);
}
