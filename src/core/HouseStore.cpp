#include "core/HouseStore.h"

#include "core/LoadSave.h"
#include "core/Log.h"
#include "core/NamedConfigs.h"
#include "core/PictureList.h"

#include <QRandomGenerator>

#include <cerrno>
#include <utility>
#include <vector>

namespace {

const QString kJournalTemp = QStringLiteral(".omnivel-commit.new");
const QString kStagedSuffix = QStringLiteral(".omnivel-new");
const QByteArray kJournalHead = QByteArrayLiteral("omnivel-commit 1\n");
const QByteArray kJournalEnd = QByteArrayLiteral("end\n");
// What an earlier version's load left mid-swap.
const QString kOldLoadPrefix = QStringLiteral(".omnivel-load-");

// In a folder of sets: a set being made, and one being deleted, each followed by a token.
// Short whatever the set's name, so any name a folder may have can be staged.
const QString kMakingPrefix = QStringLiteral(".omnivel-new-");
const QString kDeletingPrefix = QStringLiteral(".omnivel-del-");
constexpr int kTokenLength = 8;
// What earlier versions staged a new set as: "." + its name + this.
const QString kOldStagedFolderSuffix = QStringLiteral(".omnivel-new-folder");
// A program makes its staging folder under the parent's shared lock for a few system calls;
// a cleaner that cannot have the parent that long leaves the cleaning to the next time.
constexpr int kCleanerWaitMs = 2000;

// One hook for every store in the process, built on first use; an empty one means that steps run
// unchecked.
HouseStore::StepHook& stepHook()
{
    static HouseStore::StepHook hook;
    return hook;
}

// Runs the seam before a step; false (with the injected error) when it fails the step.
bool stepAllowed(HouseCommitStep::Kind kind, const QString& file, QString* error)
{
    if (!stepHook())
        return true;
    const int number = stepHook()(HouseCommitStep{kind, file});
    if (number == 0)
        return true;
    const QString what = kind == HouseCommitStep::Kind::RemoveEntry ? QStringLiteral("%1 cannot be removed (%2)")
        : kind == HouseCommitStep::Kind::MoveAside                  ? QStringLiteral("%1 cannot be moved (%2)")
                                                                    : QStringLiteral("%1 cannot be written (%2)");
    if (error)
        *error = what.arg(file.isEmpty() ? QStringLiteral("the set") : file, SystemErrorText(number));
    return false;
}

bool isHouseFile(const QString& name)
{
    // The match is exact, including case. Journal lines and staged names pass through here before
    // a file is renamed or deleted on their account, so other files in the folder are left alone.
    return HouseFileNames().contains(name);
}

QString newToken()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < kTokenLength; ++i)
        token += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(36)]);
    return token;
}

bool isToken(QStringView text)
{
    if (text.size() != kTokenLength)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// A lock of HouseFolder::LockFolder, let go when this goes.
struct HeldLock {
    explicit HeldLock(int fd = -1)
        : Fd(fd)
    {
    }
    HeldLock(HeldLock&& other) noexcept
        : Fd(std::exchange(other.Fd, -1))
    {
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    HeldLock& operator=(HeldLock&&) = delete;
    ~HeldLock() { HouseFolder::ReleaseLock(Fd); }
    // Others hold it (kNoLock, a file system without such locks, is no refusal).
    bool Refused() const { return Fd == -1; }

    int Fd;
};

// The staging and deleting folders in `parent` that no running program is at work in, each
// held so that none starts meanwhile. Looked for under the parent's exclusive lock, so a
// folder just made is not taken before its maker holds it.
std::vector<std::pair<QString, HeldLock>> unattendedFolders(const HouseFolder& parent)
{
    std::vector<std::pair<QString, HeldLock>> found;
    const HeldLock guard(parent.LockFolder(true, kCleanerWaitMs));
    if (!parent.IsOpen() || guard.Refused())
        return found;
    for (const QString& entry : parent.Entries()) {
        if (!IsStagingName(entry) || parent.KindOf(entry) != HouseFolder::Kind::Folder)
            continue;
        const HouseFolder folder = parent.Sub(entry, false, nullptr);
        HeldLock lock(folder.IsOpen() ? folder.LockFolder(true, 0) : -1);
        if (!lock.Refused())
            found.emplace_back(entry, std::move(lock));
    }
    return found;
}

// Makes a folder for a new set under a name of the store's own, and holds it as the mark of
// a program at work in it. Made under the parent's shared lock, so no cleaner takes it
// between its making and its lock.
QString makeStagingFolder(const HouseFolder& parent, HeldLock& held, QString* error)
{
    const HeldLock guard(parent.LockFolder(false, HouseLock::WaitMs()));
    if (guard.Refused()) {
        if (error)
            *error = QStringLiteral("%1 is busy: another program is cleaning it up").arg(parent.Path());
        return {};
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = kMakingPrefix + newToken();
        QString why;
        if (!parent.MakeFolder(name, &why)) {
            if (parent.KindOf(name) != HouseFolder::Kind::Missing)
                continue; // the token is taken; another one
            if (error)
                *error = why;
            return {};
        }
        const HouseFolder made = parent.Sub(name, false, error);
        HeldLock lock(made.IsOpen() ? made.LockFolder(true, 0) : -1);
        if (lock.Refused()) {
            parent.Remove(name, nullptr);
            if (error && made.IsOpen())
                *error = QStringLiteral("%1 cannot be locked").arg(parent.FilePath(name));
            return {};
        }
        std::swap(held.Fd, lock.Fd);
        return name;
    }
    if (error)
        *error = QStringLiteral("%1: no free name to stage a set under").arg(parent.Path());
    return {};
}

// The generation an unfinished commit makes current (an earlier version's journal names none).
QString journalGeneration(const QStringList& lines, const QString& otherwise)
{
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('=')))
            return line.mid(1);
    }
    return otherwise;
}

// Gives HouseSetRead::File something that outlives the call to return a reference to when the name
// is not in its map.
const HouseFolder::ReadResult& missingFile()
{
    static const HouseFolder::ReadResult missing;
    return missing;
}

} // namespace

QStringList HouseFileNames()
{
    return {QString::fromLatin1(kRuimteImageListFileName),       QString::fromLatin1(kAppImageListFileName),
            QString::fromLatin1(kCustomRuimteImageListFileName), QString::fromLatin1(kCustomAppImageListFileName),
            QString::fromLatin1(kConfigFileName),                QString::fromLatin1(kEnvironmentFileName)};
}

qint64 HouseFileCap(const QString& name)
{
    if (name == QLatin1String(kConfigFileName))
        return TLoadSave::kMaxConfigFileSize;
    if (name == QLatin1String(kEnvironmentFileName))
        return TLoadSave::kMaxEnvironmentFileSize;
    // Every name other than the two above gets the picture list limit; the name is not checked
    // here.
    return PictureList::kMaxFileSize;
}

HouseFolder::ReadResult ReadHouseFile(const HouseFolder& folder, const QString& source, const QString& name)
{
    // These two are limited by their cap alone; the size rule below applies to the picture lists.
    if (name == QLatin1String(kConfigFileName) || name == QLatin1String(kEnvironmentFileName))
        return folder.Read(source, HouseFileCap(name));
    HouseFolder::SizeRule rule;
    rule.HeadSize = PictureList::kHeaderSize;
    // The check sees the first bytes and the full size, so a wrong file is refused on its header.
    // A returned text is the reason for refusal, an empty one accepts the file.
    rule.Check = [](const QByteArray& head, qint64 size) {
        const qint64 announced = PictureList::FileSizeFromHeader(head);
        // A negative size means that the bytes are not the header of a picture list.
        if (announced < 0)
            return QStringLiteral("is not a picture list (%1 bytes, no header of one in the first %2); not read")
                .arg(size)
                .arg(PictureList::kHeaderSize);
        // The size must match exactly: a file cut short is refused, and so is one with extra bytes
        // after the announced end.
        if (size != announced)
            return QStringLiteral("holds %1 bytes where its header announces %2; not read").arg(size).arg(announced);
        return QString();
    };
    // The rules follow `name` while the bytes come from `source`, so a staged file is judged by
    // the rules of the file it will become.
    return folder.Read(source, HouseFileCap(name), rule);
}

const HouseFolder::ReadResult& HouseSetRead::File(const QString& name) const
{
    // Uses find because the map is const here and a lookup must not add an entry.
    const auto found = Files.find(name);
    return found == Files.end() ? missingFile() : found->second;
}

bool HouseSetRead::HasAny() const
{
    for (const auto& [name, file] : Files) {
        // A file that was refused counts as present too, so a folder with only damaged files is
        // not reported as empty.
        if (file.Result != HouseFolder::ReadResult::Status::Missing)
            return true;
    }
    return false;
}

HouseSetRead SetOf(const HouseFiles& files)
{
    HouseSetRead set;
    for (const auto& [name, bytes] : files) {
        // A removal gets no entry, and File() then answers for it with the missing result.
        if (bytes)
            set.Files[name] = HouseFolder::ReadResult{HouseFolder::ReadResult::Status::Read, *bytes, {}};
    }
    return set;
}

HouseStore::HouseStore(HouseFolder folder)
    : m_folder(std::move(folder))
{
}

void HouseStore::SetStepHook(StepHook hook)
{
    // Applies to stores that already exist as well; an empty hook switches the seam off.
    stepHook() = std::move(hook);
}

QString HouseStore::StagedName(const QString& file)
{
    // "NAME.dat" becomes ".NAME.dat.omnivel-new". removeLeftovers takes the same parts off again,
    // so the two must change together.
    return QLatin1Char('.') + file + kStagedSuffix;
}

const QString& HouseStore::JournalName()
{
    static const QString name = QStringLiteral(".omnivel-commit");
    return name;
}

std::optional<QStringList> HouseStore::journalLines() const
{
    if (m_folder.KindOf(JournalName()) == HouseFolder::Kind::Missing)
        return std::nullopt;
    const HouseFolder::ReadResult journal = m_folder.Read(JournalName(), 4096);
    // Only a whole journal commits; it is renamed into place after it was synced.
    if (journal.Result != HouseFolder::ReadResult::Status::Read || !journal.Bytes.startsWith(kJournalHead)
        || !journal.Bytes.endsWith(kJournalEnd))
        return std::nullopt;
    const QByteArray body = journal.Bytes.mid(kJournalHead.size(), journal.Bytes.size() - kJournalHead.size() - kJournalEnd.size());
    QStringList lines;
    for (const QByteArray& line : body.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString entry = QString::fromUtf8(line);
        if ((entry.startsWith(QLatin1Char('+')) || entry.startsWith(QLatin1Char('-'))) && isHouseFile(entry.mid(1)))
            lines << entry;
        else if (entry.startsWith(QLatin1Char('=')) && entry.size() > 1)
            lines << entry; // the generation the commit makes current
        else
            return std::nullopt;
    }
    return lines;
}

bool HouseStore::rollForward(const QStringList& lines, HouseLock& lock, QString* error)
{
    for (const QString& line : lines) {
        const QString file = line.mid(1);
        if (line.startsWith(QLatin1Char('='))) {
            if (!lock.SetGeneration(file, error))
                return false;
        } else if (line.startsWith(QLatin1Char('+'))) {
            // A staged file that is gone was renamed into place before the cut.
            if (m_folder.KindOf(StagedName(file)) == HouseFolder::Kind::File && !m_folder.Rename(StagedName(file), file, error))
                return false;
        } else if (m_folder.KindOf(file) != HouseFolder::Kind::Missing && !m_folder.Remove(file, error)) {
            return false;
        }
    }
    if (!m_folder.Sync(error))
        return false;
    return m_folder.Remove(JournalName(), error) && m_folder.Sync(error);
}

// What the store itself left in the folder: staged files that no whole journal names, the
// journal's temporary, a journal that was never finished, and an earlier version's load
// folders. Nothing else is the store's: "omnivel.dat.backup" may be the user's own file,
// and so may a name like an earlier version's temporaries ("omnivel.dat.Ab12Cd"), which
// nothing tells apart from the user's; those stay.
QStringList HouseStore::leftoverEntries() const
{
    QStringList entries;
    const std::optional<QStringList> pending = journalLines();
    for (const QString& entry : m_folder.Entries()) {
        if (!entry.startsWith(QLatin1Char('.')))
            continue;
        const HouseFolder::Kind kind = m_folder.KindOf(entry);
        bool ours = false;
        if (entry.endsWith(kStagedSuffix)) {
            const QString file = entry.mid(1, entry.size() - 1 - kStagedSuffix.size());
            ours = kind == HouseFolder::Kind::File && isHouseFile(file) && !(pending && pending->contains(QLatin1Char('+') + file));
        } else if (entry == kJournalTemp) {
            ours = kind == HouseFolder::Kind::File;
        } else if (entry == JournalName()) {
            ours = kind == HouseFolder::Kind::File && !pending;
        } else if (entry.startsWith(kOldLoadPrefix)) {
            ours = kind == HouseFolder::Kind::Folder;
        }
        if (ours)
            entries << entry;
    }
    return entries;
}

bool HouseStore::removeLeftovers(QString* error)
{
    const QStringList entries = leftoverEntries();
    for (const QString& entry : entries) {
        if (entry.startsWith(kOldLoadPrefix)) {
            // A load of an earlier version cut off mid-swap: its "previous" holds the files
            // it had moved aside; those the folder lacks go back.
            const HouseFolder staging = m_folder.Sub(entry, false, nullptr);
            const HouseFolder previous = staging.Sub(QStringLiteral("previous"), false, nullptr);
            for (const QString& file : HouseFileNames()) {
                if (previous.KindOf(file) == HouseFolder::Kind::File && m_folder.KindOf(file) == HouseFolder::Kind::Missing) {
                    qCWarning(lcConfig) << "restored" << file << "from an interrupted load";
                    if (!previous.MoveTo(file, m_folder, file, error))
                        return false;
                }
            }
        }
        if (!m_folder.Remove(entry, error))
            return false;
    }
    if (!entries.isEmpty() && !m_folder.Sync(error))
        return false;
    // And what cut-off saves and deletes left among the named configurations. Never in the
    // way of this commit: what cannot go now goes the next time.
    const QString configs = QString::fromLatin1(kConfigSubfolderName);
    if (m_folder.KindOf(configs) == HouseFolder::Kind::Folder)
        RemoveStagedFolders(m_folder.Sub(configs, false, nullptr));
    return true;
}

QStringList HouseStore::Leftovers() const
{
    QStringList paths;
    if (!m_folder.IsOpen())
        return paths;
    {
        // Under the shared lock a commit at work is not taken for a cut-off one.
        const HouseLock lock(m_folder, HouseLock::Mode::Shared);
        if (lock.IsHeld()) {
            for (const QString& entry : leftoverEntries())
                paths << m_folder.FilePath(entry);
        }
    }
    const QString configs = QString::fromLatin1(kConfigSubfolderName);
    if (m_folder.KindOf(configs) == HouseFolder::Kind::Folder) {
        const HouseFolder folder = m_folder.Sub(configs, false, nullptr);
        for (const auto& [entry, lock] : unattendedFolders(folder))
            paths << folder.FilePath(entry);
    }
    return paths;
}

bool HouseStore::Recover(QString* error)
{
    m_failure = Failure::None;
    if (!m_folder.IsOpen())
        return true;
    HouseLock lock(m_folder, HouseLock::Mode::Exclusive);
    if (!lock.IsHeld()) {
        m_failure = Failure::Busy;
        if (error)
            *error = lock.Problem();
        return false;
    }
    if (!recoverLocked(lock, error)) {
        m_failure = Failure::Other;
        return false;
    }
    return true;
}

bool HouseStore::recoverLocked(HouseLock& lock, QString* error)
{
    if (const std::optional<QStringList> lines = journalLines()) {
        qCWarning(lcConfig) << "finishing an interrupted save in" << m_folder.Path();
        if (!rollForward(*lines, lock, error))
            return false;
    }
    return removeLeftovers(error);
}

HouseSetRead HouseStore::ReadSet() const
{
    for (int attempt = 0;; ++attempt) {
        const HouseLock lock(m_folder, HouseLock::Mode::Shared);
        if (!lock.IsHeld()) {
            HouseSetRead busy;
            busy.Problems << lock.Problem();
            busy.Generation = HouseLock::Unread();
            return busy;
        }
        HouseSetRead set = readSetLocked(lock);
        // Without a lock file no commit has taken the lock yet; one that started meanwhile
        // made it, and then the set is read again under it.
        if (lock.Exists() || attempt > 0 || m_folder.KindOf(HouseLock::FileName()) == HouseFolder::Kind::Missing)
            return set;
    }
}

QString HouseStore::ReadGeneration() const
{
    const HouseLock lock(m_folder, HouseLock::Mode::Shared);
    if (!lock.IsHeld())
        return HouseLock::Unread();
    if (const std::optional<QStringList> pending = journalLines())
        return journalGeneration(*pending, lock.Generation());
    return lock.Generation();
}

HouseSetRead HouseStore::readSetLocked(const HouseLock& lock) const
{
    HouseSetRead set;
    set.Generation = lock.Generation();
    const std::optional<QStringList> pending = journalLines();
    for (const QString& file : HouseFileNames()) {
        QString source = file;
        bool removed = false;
        if (pending) {
            if (pending->contains(QLatin1Char('+') + file) && m_folder.KindOf(StagedName(file)) == HouseFolder::Kind::File)
                source = StagedName(file);
            removed = pending->contains(QLatin1Char('-') + file);
        }
        set.Files[file] = removed ? HouseFolder::ReadResult{} : ReadHouseFile(m_folder, source, file);
    }
    if (pending) {
        set.Problems << QStringLiteral("%1: an interrupted save is not finished yet; read as finished").arg(m_folder.Path());
        set.Generation = journalGeneration(*pending, set.Generation);
    }
    return set;
}

bool HouseStore::Commit(const HouseFiles& files, QString* error, QString* failedFile,
                        const std::optional<QString>& expectedGeneration)
{
    m_failure = Failure::Other;
    m_committed.clear();
    if (failedFile)
        *failedFile = m_folder.Path();
    if (!m_folder.IsOpen()) {
        if (error)
            *error = QStringLiteral("the folder cannot be opened");
        return false;
    }
    // Held to the end: no reader sees half of it, no other commit comes between.
    HouseLock lock(m_folder, HouseLock::Mode::Exclusive);
    if (!lock.IsHeld()) {
        m_failure = Failure::Busy;
        if (error)
            *error = lock.Problem();
        return false;
    }
    if (!recoverLocked(lock, error))
        return false;
    if (expectedGeneration && lock.Generation() != *expectedGeneration) {
        m_failure = Failure::Conflict;
        if (error)
            *error = QStringLiteral("another program has saved a house in %1 since this one was read; nothing was saved")
                         .arg(m_folder.Path());
        return false;
    }
    const QString generation = HouseLock::NewGeneration();
    // What a rename cannot replace is found before anything is written.
    for (const auto& [file, bytes] : files) {
        if (m_folder.KindOf(file) == HouseFolder::Kind::Folder) {
            if (error)
                *error = QStringLiteral("%1 is a folder where the file belongs; nothing was saved").arg(m_folder.FilePath(file));
            if (failedFile)
                *failedFile = m_folder.FilePath(file);
            return false;
        }
    }
    QStringList written;
    const auto undo = [&] {
        for (const QString& file : written)
            m_folder.Remove(StagedName(file), nullptr);
        m_folder.Remove(kJournalTemp, nullptr);
    };
    QByteArray journal = kJournalHead;
    for (const auto& [file, bytes] : files) {
        if (!isHouseFile(file)) {
            if (error)
                *error = QStringLiteral("%1 is not a configuration file").arg(file);
            undo();
            return false;
        }
        if (!bytes) {
            journal += "-" + file.toUtf8() + "\n";
            continue;
        }
        if (m_folder.KindOf(StagedName(file)) != HouseFolder::Kind::Missing)
            m_folder.Remove(StagedName(file), nullptr);
        if (!stepAllowed(HouseCommitStep::Kind::WriteStaged, m_folder.FilePath(file), error)
            || !m_folder.WriteNew(StagedName(file), *bytes, error)) {
            // The user knows the file, not the name it was staged under.
            if (error)
                error->replace(m_folder.FilePath(StagedName(file)), m_folder.FilePath(file));
            if (failedFile)
                *failedFile = m_folder.FilePath(file);
            undo();
            return false;
        }
        written << file;
        journal += "+" + file.toUtf8() + "\n";
    }
    journal += "=" + generation.toLatin1() + "\n";
    journal += kJournalEnd;
    if (!stepAllowed(HouseCommitStep::Kind::WriteJournal, {}, error) || !m_folder.WriteNew(kJournalTemp, journal, error)
        || !stepAllowed(HouseCommitStep::Kind::SyncFolder, {}, error) || !m_folder.Sync(error)) {
        undo();
        return false;
    }
    // The moment of the commit: from here on the new set is the current one.
    if (!stepAllowed(HouseCommitStep::Kind::CommitJournal, {}, error) || !m_folder.Rename(kJournalTemp, JournalName(), error)) {
        undo();
        return false;
    }
    const auto unfinished = [&](const QString& why) {
        // Done all the same: whoever opens the folder next finishes it.
        m_committed = generation;
        if (error)
            *error = why + QStringLiteral("; the save is finished when the folder is next opened");
        return false;
    };
    QString why;
    if (!m_folder.Sync(&why) || !lock.SetGeneration(generation, &why))
        return unfinished(why);
    for (const auto& [file, bytes] : files) {
        if (!stepAllowed(HouseCommitStep::Kind::Replace, file, &why))
            return unfinished(why);
        const bool done = bytes ? m_folder.Rename(StagedName(file), file, &why)
                                : (m_folder.KindOf(file) == HouseFolder::Kind::Missing || m_folder.Remove(file, &why));
        if (!done)
            return unfinished(why);
    }
    if (!m_folder.Sync(&why) || !stepAllowed(HouseCommitStep::Kind::RemoveJournal, {}, &why)
        || !m_folder.Remove(JournalName(), &why) || !m_folder.Sync(&why))
        return unfinished(why);
    m_failure = Failure::None;
    m_committed = generation;
    return true;
}

bool IsStagingName(const QString& entry)
{
    for (const QString& prefix : {kMakingPrefix, kDeletingPrefix}) {
        if (entry.startsWith(prefix) && isToken(QStringView(entry).mid(prefix.size())))
            return true;
    }
    return entry.size() > kOldStagedFolderSuffix.size() + 1 && entry.startsWith(QLatin1Char('.'))
        && entry.endsWith(kOldStagedFolderSuffix);
}

bool CommitSetInto(const HouseFolder& parent, const QString& name, const HouseFiles& files, QString* error,
                   QString* failedFile)
{
    if (failedFile)
        *failedFile = parent.FilePath(name);
    const HouseFolder::Kind kind = parent.KindOf(name);
    if (kind == HouseFolder::Kind::Folder) {
        HouseStore store(parent.Sub(name, false, error));
        if (!store.Folder().IsOpen() || !store.Commit(files, error, failedFile))
            return false;
        // A delete that took it out of the list meanwhile took the set with it.
        if (!parent.Holds(name, store.Folder())) {
            if (error)
                *error = QStringLiteral("%1 was deleted by another program while it was saved; nothing is kept under that name")
                             .arg(parent.FilePath(name));
            return false;
        }
        return true;
    }
    if (kind != HouseFolder::Kind::Missing) {
        if (error)
            *error = kind == HouseFolder::Kind::Link
                ? QStringLiteral("%1 is a link; nothing is written through it").arg(parent.FilePath(name))
                : QStringLiteral("%1 is not a folder").arg(parent.FilePath(name));
        return false;
    }
    HeldLock held;
    if (!stepAllowed(HouseCommitStep::Kind::MakeFolder, parent.FilePath(name), error))
        return false;
    const QString staged = makeStagingFolder(parent, held, error);
    if (staged.isEmpty())
        return false;
    // The user knows the name, not the one it was staged under.
    const auto named = [&](QString text) { return text.replace(parent.FilePath(staged), parent.FilePath(name)); };
    HouseStore store(parent.Sub(staged, false, error));
    QString where;
    bool done = store.Folder().IsOpen() && store.Commit(files, error, &where)
        && stepAllowed(HouseCommitStep::Kind::PlaceFolder, parent.FilePath(name), error);
    // Never over a folder of that name that another program made meanwhile (one that it
    // made and deleted again is no reason to fail).
    if (done && !parent.RenameNew(staged, name, error)
        && (parent.KindOf(name) != HouseFolder::Kind::Missing || !parent.RenameNew(staged, name, error))) {
        done = false;
        if (error && parent.KindOf(name) != HouseFolder::Kind::Missing)
            *error = QStringLiteral("%1 was made by another program meanwhile; nothing was saved over it").arg(parent.FilePath(name));
    }
    if (!done) {
        if (error)
            *error = named(*error);
        if (failedFile && !where.isEmpty())
            *failedFile = named(where);
        parent.Remove(staged, nullptr);
        return false;
    }
    return parent.Sync(error);
}

bool RemoveSetFolder(const HouseFolder& parent, const QString& name, QString* error)
{
    const HouseFolder set = parent.Sub(name, false, error);
    if (!set.IsOpen())
        return false;
    // Nothing is removed from another disk or a folder bound in, and while one is there
    // nothing at all: the set stays whole.
    const QString mountPoint = parent.SameMount(set) ? parent.MountPointIn(name) : parent.FilePath(name);
    if (!mountPoint.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is a mount point (another disk or a folder bound in); nothing was deleted (unmount it first)")
                         .arg(mountPoint);
        return false;
    }
    // No program reads or saves it while it goes, and no cleaner takes it for a leftover. A
    // folder that never had a lock file needs none to go (a full disk may not let one be made).
    std::optional<HouseLock> lock;
    lock.emplace(set, HouseLock::Mode::Exclusive);
    if (!lock->IsHeld() && set.KindOf(HouseLock::FileName()) != HouseFolder::Kind::Missing) {
        if (error)
            *error = lock->Problem();
        return false;
    }
    const HeldLock held(set.LockFolder(true, HouseLock::WaitMs()));
    if (held.Refused() || !parent.Holds(name, set)) {
        if (error)
            *error = QStringLiteral("%1 is being deleted by another program").arg(parent.FilePath(name));
        return false;
    }
    if (!stepAllowed(HouseCommitStep::Kind::MoveAside, parent.FilePath(name), error))
        return false;
    QString aside;
    for (int attempt = 0; attempt < 16 && aside.isEmpty(); ++attempt) {
        const QString candidate = kDeletingPrefix + newToken();
        if (parent.RenameNew(name, candidate, error))
            aside = candidate;
        else if (parent.KindOf(candidate) == HouseFolder::Kind::Missing)
            return false;
    }
    if (aside.isEmpty())
        return false;
    // It is out of the list now; what a cut leaves of it goes at the next start, load or delete.
    QString why;
    const auto step = [](const QString& path, QString* stepError) {
        return stepAllowed(HouseCommitStep::Kind::RemoveEntry, path, stepError);
    };
    // The lock file goes last, once let go: where an open file keeps its name until it is
    // closed (Windows before 10, wine), its folder could not go while it is held.
    bool removed = parent.Sync(&why);
    if (removed) {
        const HouseFolder going = parent.Sub(aside, false, &why);
        for (const QString& entry : going.Entries()) {
            if (entry != HouseLock::FileName() && !going.Remove(entry, &why, step)) {
                removed = false;
                break;
            }
        }
    }
    lock.reset();
    if (!removed || !parent.Remove(aside, &why, step) || !parent.Sync(&why)) {
        if (error)
            *error = QStringLiteral("%1 is no longer listed, but not all of it could be removed (%2); the rest, in %3, "
                                    "goes at the next start")
                         .arg(parent.FilePath(name), why, parent.FilePath(aside));
        return false;
    }
    return true;
}

void RemoveStagedFolders(const HouseFolder& parent)
{
    std::vector<std::pair<QString, HeldLock>> found = unattendedFolders(parent);
    for (const auto& [entry, lock] : found) {
        QString why;
        if (!parent.Remove(entry, &why))
            qCWarning(lcConfig) << "cannot remove what a cut-off save or delete left:" << why;
    }
    if (!found.empty())
        parent.Sync(nullptr);
}
