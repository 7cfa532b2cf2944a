#include "core/HouseStore.h"

#include "core/LoadSave.h"
#include "core/Log.h"
#include "core/PictureList.h"


#include <cerrno>

namespace {

const QString kJournalTemp = QStringLiteral(".omnivel-commit.new");
const QString kStagedSuffix = QStringLiteral(".omnivel-new");
const QString kStagedFolderSuffix = QStringLiteral(".omnivel-new-folder");
const QByteArray kJournalHead = QByteArrayLiteral("omnivel-commit 1\n");
const QByteArray kJournalEnd = QByteArrayLiteral("end\n");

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
    if (error)
        *error = QStringLiteral("%1 cannot be written (%2)").arg(file.isEmpty() ? QStringLiteral("the set") : file,
                                                                SystemErrorText(number));
    return false;
}

bool isHouseFile(const QString& name)
{
    return HouseFileNames().contains(name);
}

// What earlier versions left: QSaveFile's temporaries "NAME.dat.XXXXXX".
bool isOldTemporary(const QString& entry)
{
    // NAME.dat, a dot and six letters or digits.
    constexpr int kSuffix = 7;
    if (entry.size() <= kSuffix || entry[entry.size() - kSuffix] != QLatin1Char('.'))
        return false;
    for (qsizetype i = entry.size() - kSuffix + 1; i < entry.size(); ++i) {
        const char16_t c = entry[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return isHouseFile(entry.left(entry.size() - kSuffix));
}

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
    return PictureList::kMaxFileSize;
}

HouseFolder::ReadResult ReadHouseFile(const HouseFolder& folder, const QString& source, const QString& name)
{
    if (name == QLatin1String(kConfigFileName) || name == QLatin1String(kEnvironmentFileName))
        return folder.Read(source, HouseFileCap(name));
    HouseFolder::SizeRule rule;
    rule.HeadSize = PictureList::kHeaderSize;
    rule.Check = [](const QByteArray& head, qint64 size) {
        const qint64 announced = PictureList::FileSizeFromHeader(head);
        if (announced < 0)
            return QStringLiteral("is not a picture list (%1 bytes, no header of one in the first %2); not read")
                .arg(size)
                .arg(PictureList::kHeaderSize);
        if (size != announced)
            return QStringLiteral("holds %1 bytes where its header announces %2; not read").arg(size).arg(announced);
        return QString();
    };
    return folder.Read(source, HouseFileCap(name), rule);
}

const HouseFolder::ReadResult& HouseSetRead::File(const QString& name) const
{
    const auto found = Files.find(name);
    return found == Files.end() ? missingFile() : found->second;
}

bool HouseSetRead::HasAny() const
{
    for (const auto& [name, file] : Files) {
        if (file.Result != HouseFolder::ReadResult::Status::Missing)
            return true;
    }
    return false;
}

HouseSetRead SetOf(const HouseFiles& files)
{
    HouseSetRead set;
    for (const auto& [name, bytes] : files) {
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
    stepHook() = std::move(hook);
}

QString HouseStore::StagedName(const QString& file)
{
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

bool HouseStore::removeLeftovers(QString* error)
{
    bool removed = false;
    for (const QString& entry : m_folder.Entries()) {
        const bool staged = entry.startsWith(QLatin1Char('.')) && entry.endsWith(kStagedSuffix)
            && isHouseFile(entry.mid(1, entry.size() - 1 - kStagedSuffix.size()));
        if (staged || entry == kJournalTemp || entry == JournalName() || isOldTemporary(entry)) {
            if (!m_folder.Remove(entry, error))
                return false;
            removed = true;
        } else if (entry.startsWith(QLatin1String(".omnivel-load-")) && m_folder.KindOf(entry) == HouseFolder::Kind::Folder) {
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
            if (!m_folder.Remove(entry, error))
                return false;
            removed = true;
        }
    }
    return !removed || m_folder.Sync(error);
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
        for (const QString& line : *pending) {
            if (line.startsWith(QLatin1Char('=')))
                set.Generation = line.mid(1);
        }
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

bool CommitSetInto(const HouseFolder& parent, const QString& name, const HouseFiles& files, QString* error,
                   QString* failedFile)
{
    if (failedFile)
        *failedFile = parent.FilePath(name);
    const HouseFolder::Kind kind = parent.KindOf(name);
    if (kind == HouseFolder::Kind::Folder) {
        HouseStore store(parent.Sub(name, false, error));
        return store.Folder().IsOpen() && store.Commit(files, error, failedFile);
    }
    if (kind != HouseFolder::Kind::Missing) {
        if (error)
            *error = kind == HouseFolder::Kind::Link
                ? QStringLiteral("%1 is a link; nothing is written through it").arg(parent.FilePath(name))
                : QStringLiteral("%1 is not a folder").arg(parent.FilePath(name));
        return false;
    }
    const QString staged = QLatin1Char('.') + name + kStagedFolderSuffix;
    if (parent.KindOf(staged) != HouseFolder::Kind::Missing && !parent.Remove(staged, error))
        return false;
    HouseStore store(parent.Sub(staged, true, error));
    if (!store.Folder().IsOpen())
        return false;
    // Staged under its own name, so a kill leaves a folder that RemoveStagedFolders knows.
    if (!store.Commit(files, error) || !stepAllowed(HouseCommitStep::Kind::CommitJournal, name, error)
        || !parent.Rename(staged, name, error) || !parent.Sync(error)) {
        parent.Remove(staged, nullptr);
        return false;
    }
    return true;
}

void RemoveStagedFolders(const HouseFolder& parent)
{
    for (const QString& entry : parent.Entries()) {
        if (entry.startsWith(QLatin1Char('.')) && entry.endsWith(kStagedFolderSuffix))
            parent.Remove(entry, nullptr);
    }
}
