#pragma once

#include "core/HouseFolder.h"
#include "core/HouseLock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// The six files of a configuration folder, in the order they are loaded: the picture
// lists first, since the main file points into them.
QStringList HouseFileNames();
// The largest file of that name the loader reads.
qint64 HouseFileCap(const QString& name);
// Reads one house file (from `source` in the folder) with its cap and, for a picture list,
// no further than its header says.
HouseFolder::ReadResult ReadHouseFile(const HouseFolder& folder, const QString& source, const QString& name);

// What a commit writes: the new bytes of a file, or nullopt to remove it.
using HouseFiles = std::map<QString, std::optional<QByteArray>>;

// The six files of a folder as read: each missing, read, or refused with a reason.
struct HouseSetRead {
    std::map<QString, HouseFolder::ReadResult> Files;
    // What an interrupted save left that could not be settled (the folder is read as it
    // will be once it is), or why nothing was read (a folder busy all the wait).
    QStringList Problems;
    // The commit this set is (HouseLock); HouseLock::Unread() when nothing was read.
    QString Generation;

    const HouseFolder::ReadResult& File(const QString& name) const;
    bool HasAny() const;
};

// The files of a commit as a set read back (what is not named is missing): a store built
// from it is an independent copy of the store that wrote them.
HouseSetRead SetOf(const HouseFiles& files);

// One step of a commit, shown to the test seam before it runs. The last four are the steps
// around a set's folder: made for staging, renamed into place, moved out of the list by a
// delete, and each entry of it removed.
struct HouseCommitStep {
    enum class Kind {
        WriteStaged, WriteJournal, SyncFolder, CommitJournal, Replace, RemoveJournal,
        MakeFolder, PlaceFolder, MoveAside, RemoveEntry
    };
    Kind Step = Kind::WriteStaged;
    QString File; // the house file (or folder) the step is about; empty for the journal
};

// Reads and writes the six files of one configuration folder as a set. A commit makes the
// whole set current at once: the new files are staged beside the old ones and synced, a
// journal naming them is written (the moment the commit happens), then they replace the
// old ones and the journal goes. Opening the folder settles a commit that a kill or a power
// cut interrupted: with its journal it is finished, without it the staged files are removed.
// So every reader finds the old set or the new one, never a mix, and nothing left over.
class HouseStore {
public:
    explicit HouseStore(HouseFolder folder);

    const HouseFolder& Folder() const { return m_folder; }

    // Settles an interrupted commit and removes what earlier saves left behind. False
    // (and why) when the folder cannot be changed; then the set still reads as it will be.
    bool Recover(QString* error);
    // Reads the six files as the set they are, under the folder's shared lock: a commit
    // whose journal was written counts as done, also where it cannot be finished here (a
    // read-only folder).
    HouseSetRead ReadSet() const;
    // The generation ReadSet would report, without reading the six files.
    QString ReadGeneration() const;
    // Commits the files as one set; those not named stay as they are. On failure (the
    // system's error named) the folder holds the old set. With expectedGeneration, the
    // commit happens only while the folder still holds that generation (no other program
    // committed since it was read); else it fails as a conflict and changes nothing.
    // failedFile: the path of the file the failure is about (the folder's when none).
    bool Commit(const HouseFiles& files, QString* error, QString* failedFile = nullptr,
                const std::optional<QString>& expectedGeneration = std::nullopt);

    // What cut-off saves left in the folder and in its "config" folder, for a report; nothing
    // is removed (Recover does that). A save whose journal is whole is not among them: it
    // counts as done.
    QStringList Leftovers() const;

    enum class Failure { None, Busy, Conflict, Other };
    // Why the last Commit or Recover failed.
    Failure LastFailure() const { return m_failure; }
    // The generation the last successful Commit left.
    const QString& CommittedGeneration() const { return m_committed; }

    // Test seam: called before every step of a commit. A non-zero return fails the step with
    // that system error (a full disk is ENOSPC); a test may also end the process there.
    using StepHook = std::function<int(const HouseCommitStep&)>;
    static void SetStepHook(StepHook hook);

    static QString StagedName(const QString& file);
    static const QString& JournalName();

private:
    std::optional<QStringList> journalLines() const;
    bool rollForward(const QStringList& lines, HouseLock& lock, QString* error);
    QStringList leftoverEntries() const;
    bool removeLeftovers(QString* error);
    bool recoverLocked(HouseLock& lock, QString* error);
    HouseSetRead readSetLocked(const HouseLock& lock) const;

    HouseFolder m_folder;
    Failure m_failure = Failure::None;
    QString m_committed;
};

// In a folder of sets (the "config" folder, a backup folder): whether an entry is one of
// the store's own, a set being made (".omnivel-new-" and a token) or being deleted
// (".omnivel-del-" and a token), or one an earlier version staged. No list, backup or import
// takes one, and no user names a configuration so (hidden names are refused).
bool IsStagingName(const QString& entry);

// Commits a set into the folder `name` inside `parent`: a new folder is filled under a short
// hidden name of the store's own (whatever the length of `name`) and renamed into place, so a
// kill leaves no half folder; an existing one takes the set by a commit of its own. The
// folder is never reached through a link.
// failedFile: the path the failure is about (a file in the way, or the folder).
bool CommitSetInto(const HouseFolder& parent, const QString& name, const HouseFiles& files, QString* error,
                   QString* failedFile = nullptr);
// Deletes the set folder `name` in `parent`: first moved out of the list in one rename (so a
// cut-off delete never leaves half a set under its name), then removed. Refused, with nothing
// changed, when a mount point is at or below it; a link is never followed.
bool RemoveSetFolder(const HouseFolder& parent, const QString& name, QString* error);
// Removes what cut-off saves and deletes left in `parent`, never a folder that a running
// program is still at work in.
void RemoveStagedFolders(const HouseFolder& parent);
