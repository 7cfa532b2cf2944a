#pragma once

#include "device/Communicatie.h"
#include "device/TransferJob.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class THidLink;
class TLoadSave;

// Compares what the controller holds with the house, and tells the link, whose status then
// says whether the controller holds this house.
//
// The controller's three tables are read only when they may have changed or the house was
// replaced: a controller connects, a send has written to it, a configuration is loaded
// (Request). Reading runs from the event loop as the transfer jobs do (some 80 ms at the
// link's speed) and never beside another transfer. Every other change of the house is
// some screen's edit, so a short time after the user's last input the house as it is now is
// compared with the tables last read (Recheck): its images are built from the store in
// memory, and nothing goes to the controller.
class THouseCheck : public QObject {
    Q_OBJECT

public:
    THouseCheck(THidLink& link, std::function<TLoadSave*()> store, QObject* parent = nullptr);
    ~THouseCheck() override;

    // Reads the controller's tables and compares soon (after the transfer that runs now, if
    // one does).
    void Request();
    // Compares the house as it is now with the tables last read: at once, or once the
    // user has been quiet for SettleMs. Without tables read since the connection, or while a
    // read is due, it waits for the read, which compares anyway.
    void Recheck();
    // The window calls it after each of the user's inputs.
    void RecheckSoon();
    bool IsRunning() const { return m_job && m_job->isRunning(); }
    // A read has been asked for and has not ended yet.
    bool ReadDue() const { return m_pending || IsRunning(); }
    // How long to wait before trying again when another program has the controller.
    int BusyRetryMs = 2000;
    // The quiet time after the user's last input before the house is compared again.
    int SettleMs = 250;

signals:
    // A read and compare has ended (the link's House() says what it found).
    void compared(TransferResult result);
    // The house was compared with the tables last read.
    void rechecked();

private:
    void followLink();
    void run();
    bool ready() const;

    THidLink& m_link;
    std::function<TLoadSave*()> m_store;
    // The house as it was when the read began: loading another configuration replaces
    // the store while the read still runs.
    std::unique_ptr<TLoadSave> m_snapshot;
    std::unique_ptr<TCommunicatie> m_communicatie;
    std::unique_ptr<TTransferJob> m_job;
    // What the controller held at the last whole read; none while it may hold something else.
    std::optional<ControllerTables> m_held;
    // The store the last read compared (another one means a configuration was loaded).
    std::uint64_t m_comparedStore = 0;
    QTimer m_settle;
    QString m_connectedPath; // the controller last compared after its connection
    bool m_pending = false;
    bool m_waitingForTransfer = false;
    bool m_recheckAfterTransfer = false;
};
