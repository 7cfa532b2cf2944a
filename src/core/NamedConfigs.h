#pragma once

#include "core/LoadSave.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Named configurations: folders in the "config" folder of the configuration folder, each
// holding a copy of the six configuration files; and backups of all of them in a folder
// "Omnivel back up". Only files are copied here: the caller saves the store first and
// reloads it after a load.

inline const char* const kConfigSubfolderName = "config";
inline const char* const kBackupFolderName = "Omnivel back up";

// Why a text is not a configuration name.
enum class NameProblem {
    None,
    Empty,     // empty or only blanks
    Separator, // holds "/", "\" or a control character
    DotName,   // starts with "." (so also "." and "..")
};
NameProblem CheckConfigurationName(const QString& name);
// A sentence for the user (English; the screens use their language rows).
QString NameProblemText(NameProblem problem);

// "Omnivel yyyy-mm-dd hhmm" for the given moment.
QString AutomaticConfigurationName(const QDateTime& now);

// The six files in the order a configuration is saved and loaded.
QStringList ConfigurationFileNames();

struct NamedConfigResult {
    enum class Status {
        Done,
        RefusedName, // see NameRefusal
        NotFound,    // no configuration of that name
        Damaged,     // a file of it does not read; nothing was changed
        CopyFailed,  // Problems lists the files that did not go; the others did
        NoFolder,    // a folder could not be made or read (Problems says which)
    };
    Status Result = Status::Done;
    NameProblem NameRefusal = NameProblem::None;
    // File (full path) and what went wrong, one entry per file.
    std::vector<FileProblem> Problems;
    int FilesCopied = 0;

    bool Ok() const { return Result == Status::Done; }
};

// Progress of a backup copy: attempts done of the total (6 per configuration).
using CopyProgress = std::function<void(int done, int total)>;

class NamedConfigurations {
public:
    // configDirectory: where the six files of the current configuration live.
    explicit NamedConfigurations(QString configDirectory);

    const QString& ConfigDirectory() const { return m_configDirectory; }
    QString ConfigFolder() const;
    // Creates the config folder (and missing parents); false when it cannot be made.
    bool EnsureConfigFolder() const;

    // The names of the named configurations (subfolders with an allowed name), sorted.
    QStringList List() const;
    bool Exists(const QString& name) const;
    // The automatic name of the moment, with " (2)", " (3)" ... when it is taken, so a
    // second save in the same minute never replaces the first.
    QString FreeAutomaticName(const QDateTime& now) const;

    // Saves the current configuration's files as config/name, one set (replacing one of
    // that name only when the new set is whole).
    NamedConfigResult SaveAs(const QString& name) const;
    // Makes config/name the current configuration in one step. The set is checked first as
    // the house it would make (a file it lacks leaves the current one in place, and the
    // references between the files must hold); a damaged or partial one changes nothing.
    NamedConfigResult Load(const QString& name) const;
    // Removes config/name; links inside it are removed as links, nothing outside is touched.
    NamedConfigResult Delete(const QString& name) const;
    // Copies every named configuration to chosenFolder/"Omnivel back up"/name.
    NamedConfigResult Export(const QString& chosenFolder, const CopyProgress& progress = {}) const;
    // Whether an import replaces the named configuration `name`, which exists already.
    using ReplaceExisting = std::function<bool(const QString& name)>;
    // Copies every configuration of the backup folder itself into the config folder. Each
    // is checked first: a damaged one is reported and replaces nothing. For a sound one whose
    // name exists, replaceExisting is asked; "no" keeps the existing one, which is no failure.
    NamedConfigResult Import(const QString& backupFolder, const ReplaceExisting& replaceExisting,
                             const CopyProgress& progress = {}) const;
    // Without anyone to ask: replaceAll replaces every name that exists; otherwise each is
    // kept and reported.
    NamedConfigResult Import(const QString& backupFolder, const CopyProgress& progress = {}, bool replaceAll = false) const;

private:
    QString m_configDirectory;
};
