/*
 * Drives a TransferSteps coroutine from a zero-interval timer. start() takes the link and the
 * lock, slice() resumes the steps for a few milliseconds per tick, and finish() releases both and
 * reports the result.
 */
#include "device/TransferJob.h"

#include "device/DeviceLog.h"
#include "device/MyDevFunctions.h"

TTransferJob::TTransferJob(THidLink& link, TransferSteps steps, const TransferProgress& progress, QObject* parent)
    : QObject(parent), m_link(link), m_steps(std::move(steps)), m_progress(progress)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TTransferJob::slice);
}

TTransferJob::~TTransferJob()
{
    // Balances BeginTransfer when the job is destroyed midway; finished is not emitted then.
    if (m_running)
        m_link.EndTransfer();
}

void TTransferJob::start()
{
    if (m_running || m_steps.done())
        return;
    m_running = true;
    m_link.BeginTransfer();
    // The window must not wait for another program: one try, and the screen says so.
    if (!m_link.LockController(m_lock, 0)) {
        m_busy = true;
        // Deferred, so that finished is emitted after start() has returned.
        QTimer::singleShot(0, this, &TTransferJob::finish);
        return;
    }
    emit progressChanged(m_progress.Done, m_progress.Planned);
    m_timer.start();
}

void TTransferJob::slice()
{
    if (m_inSlice || !m_running)
        return;
    m_inSlice = true;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // The clock is checked after a step, so even a slow report advances the transfer by one step
    // per slice.
    while ((more = m_steps.step()) && clock.elapsed() < SliceMs) {
    }
    m_inSlice = false;
    emit progressChanged(m_progress.Done, m_progress.Planned);
    if (!more)
        finish();
}

void TTransferJob::finish()
{
    m_timer.stop();
    m_running = false;
    m_lock.reset();
    m_link.EndTransfer();
    qCInfo(lcTransfer) << "transfer:" << TransferResultText(result()) << m_progress.Done << "of" << m_progress.Planned
                       << "reports";
    emit finished(result());
}
