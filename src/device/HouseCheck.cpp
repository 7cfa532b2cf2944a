#include "device/HouseCheck.h"

#include "core/LoadSave.h"
#include "device/DeviceLog.h"
#include "device/MyDevFunctions.h"

THouseCheck::THouseCheck(THidLink& link, std::function<TLoadSave*()> store, QObject* parent)
    : QObject(parent), m_link(link), m_store(std::move(store))
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &THouseCheck::Recheck);
    connect(&m_link, &THidLink::linkStateChanged, this, &THouseCheck::followLink);
    followLink();
}

THouseCheck::~THouseCheck()
{
    m_job.reset(); // before the TCommunicatie its steps work on
}

bool THouseCheck::ready() const
{
    const LinkView link = m_link.Shown();
    return link.DeviceConnected && !link.FirmwareUpdateActive && link.HasDevice;
}

void THouseCheck::followLink()
{
    const LinkView link = m_link.Shown();
    if (!ready()) {
        m_held.reset();
        if (!link.HasDevice)
            m_connectedPath.clear();
        return;
    }
    if (link.Device.Path != m_connectedPath) {
        m_connectedPath = link.Device.Path;
        Request();
        return;
    }
    // A detection pass opened the controller again: what it holds is known after a read.
    if (link.House.State == ControllerHouse::Match::Unknown && !ReadDue())
        Request();
}

void THouseCheck::Request()
{
    // The controller may hold something else now (a send wrote to it, another came).
    m_held.reset();
    m_pending = true;
    QTimer::singleShot(0, this, &THouseCheck::run);
}

void THouseCheck::RecheckSoon()
{
    m_settle.start(SettleMs);
}

void THouseCheck::Recheck()
{
    m_settle.stop();
    if (!m_held || ReadDue() || !ready())
        return; // the read that is due compares as it ends
    if (m_link.Shown().TransferActive) {
        // A send may be changing the controller; one that wrote has it read again.
        if (!m_recheckAfterTransfer) {
            m_recheckAfterTransfer = true;
            connect(&m_link, &THidLink::transferEnded, this, [this] {
                m_recheckAfterTransfer = false;
                RecheckSoon();
            }, Qt::SingleShotConnection);
        }
        return;
    }
    TLoadSave* store = m_store ? m_store() : nullptr;
    if (!store)
        return;
    // Encoding sorts the timer actions and sets the sun actions' fields: not the store the
    // screens are working on.
    const std::unique_ptr<TLoadSave> now = store->Snapshot();
    TCommunicatie images(m_link, *now);
    const TCommunicatie::VerifyResult found = images.CompareWith(*m_held);
    m_link.Post([link = &m_link, found] { link->NoteCompared(found.SceneTable, found.SunTable, found.TimerProgram); });
    emit rechecked();
    if (store->Instance != m_comparedStore)
        Request(); // another configuration was loaded: read the controller afresh too
}

void THouseCheck::run()
{
    if (!m_pending || IsRunning())
        return; // a running compare looks again when it ends
    if (m_link.Shown().TransferActive) {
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
    if (!store || !ready()) {
        m_pending = false;
        return;
    }
    m_pending = false;
    m_job.reset();
    m_communicatie.reset();
    m_snapshot = store->Snapshot();
    m_comparedStore = store->Instance;
    m_communicatie = std::make_unique<TCommunicatie>(m_link, *m_snapshot);
    TransferSteps steps = m_communicatie->CompareEachSteps();
    m_job = std::make_unique<TTransferJob>(m_link, std::move(steps), m_communicatie->Progress);
    connect(m_job.get(), &TTransferJob::finished, this, [this](TransferResult result) {
        qCInfo(lcTransfer) << "compared with the house:" << TransferResultText(result);
        if (m_communicatie->LastCompare.Complete && ready())
            m_held = m_communicatie->LastRead;
        if (result == TransferResult::Busy) {
            // Another program has the controller; what it leaves there is compared later.
            QTimer::singleShot(BusyRetryMs, this, &THouseCheck::Request);
        } else if (m_pending) {
            QTimer::singleShot(0, this, &THouseCheck::run);
        } else if (m_held) {
            // The read compared the house as it was when it began; the user may have changed
            // it meanwhile.
            Recheck();
        }
        emit compared(result);
    });
    m_job->start();
}
