#include "core/HouseAutoSave.h"

#include "core/HouseLock.h"
#include "core/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

HouseAutoSave::HouseAutoSave(std::function<TLoadSave*()> store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HouseAutoSave::commitInBackground);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &HouseAutoSave::folderChanged);
    // What a save would write now is known once the window stands, off the start's path.
    QTimer::singleShot(0, this, [this] {
        if (TLoadSave* store = m_store(); store && store->Instance != m_adopted)
            Adopt();
    });
}

HouseAutoSave::~HouseAutoSave()
{
    join();
}

void HouseAutoSave::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

QString HouseAutoSave::FolderGeneration(const QString& folder)
{
    const HouseFolder opened = HouseFolder::Open(folder, false, nullptr);
    if (!opened.IsOpen())
        return {};
    return HouseStore(opened).ReadGeneration();
}

TLoadSave* HouseAutoSave::current()
{
    TLoadSave* store = m_store();
    if (store && store->Instance != m_adopted) {
        // First seen now, perhaps after an edit: what it held before that is not known, so
        // the next check commits it rather than taking the edit for what is in the folder.
        Adopt();
        m_known = false;
    }
    return store;
}

bool HouseAutoSave::HasChanges()
{
    TLoadSave* store = current();
    return store && differs(store->FileImages());
}

void HouseAutoSave::CommitEvenUnchanged()
{
    current(); // a store not adopted yet would forget this at its adoption
    m_known = false;
    Touch();
}

void HouseAutoSave::CommitSoon()
{
    m_timer.stop();
    commitInBackground();
}

void HouseAutoSave::Adopt()
{
    TLoadSave* store = m_store();
    if (!store)
        return;
    m_adopted = store->Instance;
    m_committed = store->FileImages();
    // A house repaired on loading differs from its files: the first save writes it.
    m_known = store->LoadProblems.empty();
    m_notified.clear();
    watch();
}

void HouseAutoSave::watch()
{
    const TLoadSave* store = m_store();
    if (!store)
        return;
    const QString folder = QDir(store->Folder()).absolutePath();
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir()) {
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        m_watcher.addPath(folder);
        // The folder may have come with another program's house before it was watched.
        QTimer::singleShot(0, this, &HouseAutoSave::folderChanged);
    }
}

void HouseAutoSave::SetHeld(bool held)
{
    m_held = held;
    TLoadSave* store = current();
    if (!held && store && !m_timer.isActive() && differs(store->FileImages()))
        m_timer.start(DelayMs);
}

void HouseAutoSave::Touch()
{
    // The house as it stands before the first input is the one in the folder.
    if (TLoadSave* store = m_store(); store && store->Instance != m_adopted)
        Adopt();
    m_timer.start(DelayMs);
    watch(); // a folder made since the start is watched from now on
}

bool HouseAutoSave::differs(const HouseFiles& files) const
{
    return !m_known || files != m_committed;
}

void HouseAutoSave::commitInBackground()
{
    TLoadSave* store = current();
    if (!store || m_held)
        return;
    if (m_running) { // one at a time; this change follows it
        m_timer.start(DelayMs);
        return;
    }
    HouseFiles files = store->FileImages();
    if (!differs(files))
        return;
    join();
    m_running = true;
    const QString folder = store->Folder();
    const QString expected = store->Generation;
    const std::uint64_t instance = store->Instance;
    m_worker = std::thread([this, folder, expected, instance, files = std::move(files)] {
        QString error;
        QString file = folder;
        HouseStore target(HouseFolder::Open(folder, true, &error));
        const bool saved = target.Folder().IsOpen() && target.Commit(files, &error, &file, expected);
        const HouseStore::Failure failure = target.Folder().IsOpen() ? target.LastFailure() : HouseStore::Failure::Other;
        const QString generation = target.CommittedGeneration();
        // Delivered on the event loop; the destructor joins this thread first.
        QMetaObject::invokeMethod(
            this,
            [this, saved, failure, generation, files, error, instance] {
                // A store loaded meanwhile is not the house that was written.
                const TLoadSave* now = m_store();
                finished(saved, failure, now && now->Instance == instance ? generation : QString(), files, error);
            },
            Qt::QueuedConnection);
    });
}

void HouseAutoSave::finished(bool saved, HouseStore::Failure failure, const QString& generation, const HouseFiles& files,
                             const QString& problem)
{
    join();
    m_running = false;
    TLoadSave* store = m_store();
    if (store && !generation.isEmpty()) {
        store->Generation = generation;
        m_committed = files;
        m_known = true;
    }
    watch();
    if (saved) {
        qCDebug(lcConfig) << "saved after a change:" << (store ? store->Folder() : QString());
        emit Saved();
    } else if (failure == HouseStore::Failure::Conflict) {
        if (!m_quiet)
            emit Conflict();
    } else {
        qCWarning(lcConfig) << "cannot save after a change:" << problem;
        emit SaveFailed(problem);
    }
    if (m_recheck) {
        m_recheck = false;
        folderChanged();
    }
}

std::vector<FileProblem> HouseAutoSave::SaveNow(TLoadSave::SaveMode mode)
{
    m_timer.stop();
    if (m_running) {
        // The commit that runs is done before this one is judged; what it found is this
        // save's to answer.
        join();
        m_quiet = true;
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_quiet = false;
    }
    TLoadSave* store = current();
    if (!store)
        return {};
    HouseFiles files = store->FileImages();
    // Nothing new to write: a house another program committed meanwhile stays as it is.
    if (mode == TLoadSave::SaveMode::IfUnchanged && !differs(files) && FolderGeneration(store->Folder()) != store->Generation)
        return {};
    std::vector<FileProblem> failed = store->SaveAll(mode);
    if (failed.empty()) {
        m_committed = std::move(files);
        m_known = true;
        m_notified.clear();
    }
    watch();
    return failed;
}

void HouseAutoSave::folderChanged()
{
    if (m_running) {
        m_recheck = true;
        return;
    }
    const TLoadSave* store = current();
    if (!store)
        return;
    watch();
    const QString now = FolderGeneration(store->Folder());
    // A folder without a generation holds no commit of a program that leaves one.
    if (now.isEmpty() || now == store->Generation || now == m_notified || now == HouseLock::Unread())
        return;
    m_notified = now;
    emit OtherProgramSaved();
}

bool KeepHouseAs(const TLoadSave& store, const NamedConfigurations& configs, const QString& name, QString* error)
{
    if (!configs.EnsureConfigFolder()) {
        if (error)
            *error = QStringLiteral("%1 cannot be made").arg(configs.ConfigFolder());
        return false;
    }
    const HouseFolder parent = HouseFolder::Open(configs.ConfigFolder(), false, error);
    return parent.IsOpen() && CommitSetInto(parent, name, store.FileImages(), error);
}
