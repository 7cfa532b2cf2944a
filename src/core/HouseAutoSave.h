#pragma once

#include "core/LoadSave.h"
#include "core/NamedConfigs.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <thread>

// A program that holds the house in memory (the window) commits it a short time after each
// change, so a crash or a power cut loses at most that time. The six files are made from the
// store on the event loop and written beside it, so the window never waits for the disk.
// A watch on the folder notices another program's commit (a script's load, say); this
// house is never saved over one without the user's word.
class HouseAutoSave : public QObject {
    Q_OBJECT
public:
    // The time from the last change to the commit.
    static constexpr int kDelayMs = 2000;

    explicit HouseAutoSave(std::function<TLoadSave*()> store, QObject* parent = nullptr);
    ~HouseAutoSave() override; // waits for a commit that runs

    int DelayMs = kDelayMs;

    // Something may have changed: the house is committed once nothing has for DelayMs.
    void Touch();
    // The house is committed a moment from now even where it equals what was read (the
    // first start's answers that kept the defaults: the next start must not ask again).
    void CommitEvenUnchanged();
    // Starts a commit of what changed now (before a send), without waiting for it.
    void CommitSoon();
    // Commits now when the house differs from what was last committed, after a commit that
    // runs has ended; what went wrong (a conflict: the store's LastSaveFailure says so).
    std::vector<FileProblem> SaveNow(TLoadSave::SaveMode mode = TLoadSave::SaveMode::IfUnchanged);
    // The store was replaced or took another program's house: its files are what counts now.
    void Adopt();
    // While the user decides about another program's house nothing is committed.
    void SetHeld(bool held);
    bool IsRunning() const { return m_running; }
    // The house differs from what this program last committed (or that is not known).
    bool HasChanges();

    // The generation the folder holds now (HouseLock); empty for a folder without one.
    static QString FolderGeneration(const QString& folder);

signals:
    void Saved();
    void SaveFailed(const QString& problem);
    // A commit found another program's house in the folder and left it alone.
    void Conflict();
    // The watch saw another program commit a house.
    void OtherProgramSaved();

private:
    void commitInBackground();
    void finished(bool saved, HouseStore::Failure failure, const QString& generation, const HouseFiles& files,
                  const QString& problem);
    void folderChanged();
    void watch();
    void join();
    bool differs(const HouseFiles& files) const;
    // The store now; one that replaced the adopted one (a load) is adopted first.
    TLoadSave* current();

    std::function<TLoadSave*()> m_store;
    QTimer m_timer;
    QFileSystemWatcher m_watcher;
    HouseFiles m_committed; // what the folder holds from this program; empty until known
    bool m_known = false;
    bool m_running = false;
    bool m_recheck = false;
    bool m_held = false;
    bool m_quiet = false; // a conflict found now is SaveNow's to report
    QString m_notified; // the other program's generation already told
    std::uint64_t m_adopted = 0; // the store that m_committed belongs to
    std::thread m_worker;
};

// Commits a house held in memory as a new named configuration (the other program's house
// stays where it is); false, with why, when it cannot.
bool KeepHouseAs(const TLoadSave& store, const NamedConfigurations& configs, const QString& name, QString* error);
