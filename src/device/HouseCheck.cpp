/*
 * Starts a compare of the controller's tables with a snapshot of the house when a controller
 * becomes ready on a new path or Request is called. Both only set m_pending and queue run, which
 * keeps the request pending while a transfer or compare is going on and is queued again when that
 * ends.
 */
#include "device/HouseCheck.h"

#include "core/LoadSave.h"
#include "device/DeviceLog.h"
#include "device/MyDevFunctions.h"

#include <QTimer>

THouseCheck::THouseCheck(THidLink& link, std::function<TLoadSave*()> store, QObject* parent)
    : QObject(parent), m_link(link), m_store(std::move(store))
{
    connect(&m_link, &THidLink::linkStateChanged, this, &THouseCheck::followLink);
    followLink();
}

THouseCheck::~THouseCheck()
{
    m_job.reset(); // before the TCommunicatie its steps work on
}

void THouseCheck::followLink()
{
    const bool ready = m_link.DeviceConnected && !m_link.FirmwareUpdateActive && m_link.CurrentHidDevice;
    if (!ready) {
        // The path is forgotten only once the handle is closed, so a controller that returns on
        // the same path is compared again.
        if (!m_link.CurrentHidDevice)
            m_connectedPath.clear();
        return;
    }
    if (m_link.CurrentDeviceInfo.Path == m_connectedPath)
        return;
    m_connectedPath = m_link.CurrentDeviceInfo.Path;
    Request();
}

void THouseCheck::Request()
{
    m_pending = true;
    // Deferred because the link emits linkStateChanged before its clock and address exchange;
    // several requests collapse into one run.
    QTimer::singleShot(0, this, &THouseCheck::run);
}

void THouseCheck::run()
{
    if (!m_pending || IsRunning())
        return; // a running compare looks again when it ends
    if (m_link.TransferActive()) {
        if (!m_waitingForTransfer) {
            m_waitingForTransfer = true;
            connect(&m_link, &THidLink::transferEnded, this, [this] {
                m_waitingForTransfer = false;
                QTimer::singleShot(0, this, &THouseCheck::run);
            }, Qt::SingleShotConnection);
        }
        return;
    }
    TLoadSave* store = m_store ? m_store() : nullptr;
    if (!store || !m_link.DeviceConnected || m_link.FirmwareUpdateActive) {
        m_pending = false;
        return;
    }
    // Cleared before the start, so a Request made during the compare is still seen when it ends.
    m_pending = false;
    // The snapshot goes last, since m_communicatie was built on it.
    m_job.reset();
    m_communicatie.reset();
    m_snapshot = store->Snapshot();
    m_communicatie = std::make_unique<TCommunicatie>(m_link, *m_snapshot);
    TransferSteps steps = m_communicatie->CompareEachSteps();
    m_job = std::make_unique<TTransferJob>(m_link, std::move(steps), m_communicatie->Progress);
    connect(m_job.get(), &TTransferJob::finished, this, [this](TransferResult result) {
        qCInfo(lcTransfer) << "compared with the house:" << TransferResultText(result);
        if (result == TransferResult::Busy) {
            // Another program has the controller; what it leaves there is compared later.
            QTimer::singleShot(BusyRetryMs, this, &THouseCheck::Request);
        } else if (m_pending) {
            // Queued, because run destroys m_job, which is still emitting finished here.
            QTimer::singleShot(0, this, &THouseCheck::run);
        }
        emit compared(result);
    });
    m_job->start();
}
