#pragma once

#include "device/Communicatie.h"
#include "device/TransferJob.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class THidLink;
class TLoadSave;

// Compares what the controller holds with the house: when a controller connects and when a
// send has written to it (Request). It reads the three tables from the event loop as the
// transfer jobs do (some 80 ms at the link's speed) and tells the link, whose status then
// says whether the controller holds this house. It never runs beside another transfer.
class THouseCheck : public QObject {
    Q_OBJECT

public:
    THouseCheck(THidLink& link, std::function<TLoadSave*()> store, QObject* parent = nullptr);
    ~THouseCheck() override;

    // Compares soon (after the transfer that runs now, if one does).
    void Request();
    bool IsRunning() const { return m_job && m_job->isRunning(); }
    // How long to wait before trying again when another program has the controller.
    int BusyRetryMs = 2000;

signals:
    // A compare has ended (the link's House() says what it found).
    void compared(TransferResult result);

private:
    void followLink();
    void run();

    THidLink& m_link;
    std::function<TLoadSave*()> m_store;
    // The house as it was when the compare began: loading another configuration replaces
    // the store while the compare still runs.
    std::unique_ptr<TLoadSave> m_snapshot;
    std::unique_ptr<TCommunicatie> m_communicatie;
    std::unique_ptr<TTransferJob> m_job;
    QString m_connectedPath; // the controller last compared after its connection
    bool m_pending = false;
    bool m_waitingForTransfer = false;
};
