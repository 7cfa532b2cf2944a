#include "device/TransferJob.h"

#include "device/DeviceLog.h"
#include "device/MyDevFunctions.h"

#include <QCoreApplication>
#include <QThread>

TTransferJob::TTransferJob(THidLink& link, TransferSteps steps, const TransferProgress& progress, QObject* parent)
    : QObject(parent), m_link(link), m_steps(std::move(steps)), m_progress(progress)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TTransferJob::slice);
}

TTransferJob::~TTransferJob()
{
    if (m_onLinkThread) {
        // Its steps work on objects that go with this job: the link's thread stops after the
        // report it is at (a hook it waits for still runs here meanwhile).
        m_cancel = true;
        while (m_onLinkThread) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::yieldCurrentThread();
        }
        return;
    }
    if (m_running)
        m_link.EndTransfer();
}

void TTransferJob::start()
{
    if (m_running || m_steps.done())
        return;
    m_running = true;
    if (m_link.CallerIsElsewhere()) {
        m_onLinkThread = true;
        m_link.Post([this] { runOnLinkThread(); });
        return;
    }
    m_link.BeginTransfer();
    // The window must not wait for another program: one try, and the screen says so.
    if (!m_link.LockController(m_lock, 0)) {
        m_busy = true;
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

void TTransferJob::runOnLinkThread()
{
    m_link.BeginTransfer();
    const bool busy = !m_link.LockController(m_lock, 0);
    if (!busy) {
        emit progressChanged(m_progress.Done, m_progress.Planned);
        // No slices: nothing here waits for this thread but the window's progress, which
        // hears of it every SliceMs.
        QElapsedTimer clock;
        clock.start();
        while (!m_cancel && m_steps.step()) {
            if (clock.elapsed() >= SliceMs) {
                emit progressChanged(m_progress.Done, m_progress.Planned);
                clock.restart();
            }
        }
    }
    m_lock.reset();
    m_link.EndTransfer();
    // Told on the job's own thread; dropped with the job if it is gone by then.
    QMetaObject::invokeMethod(this, [this, busy] {
        m_busy = busy;
        m_running = false;
        qCInfo(lcTransfer) << "transfer:" << TransferResultText(result()) << m_progress.Done << "of"
                           << m_progress.Planned << "reports";
        emit progressChanged(m_progress.Done, m_progress.Planned);
        emit finished(result());
    }, Qt::QueuedConnection);
    m_onLinkThread = false;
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
