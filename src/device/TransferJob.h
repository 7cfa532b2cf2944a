#pragma once

#include "device/ControllerLock.h"
#include "device/TransferSteps.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class THidLink;

// Runs a transfer so the window keeps painting and the screens can show its progress: on the
// link's device thread when it has one (the window only hears progressChanged and finished),
// otherwise from the event loop, a slice of reports at a time. While it runs, the link holds back its
// detection passes (a pass would close the controller in the middle of a table) and the
// controller's lock keeps other programs off it; when another program holds the lock the job
// ends at once with Busy and nothing is sent. The steps and the progress they count must
// outlive the job.
class TTransferJob : public QObject {
    Q_OBJECT

public:
    TTransferJob(THidLink& link, TransferSteps steps, const TransferProgress& progress, QObject* parent = nullptr);
    ~TTransferJob() override;

    // How long one slice may run before the event loop gets its turn again.
    int SliceMs = 8;

    void start();
    bool isRunning() const { return m_running; }
    TransferResult result() const { return m_busy ? TransferResult::Busy : m_steps.result(); }
    const TransferProgress& progress() const { return m_progress; }

signals:
    void progressChanged(int done, int planned);
    void finished(TransferResult result);

private:
    void slice();
    void finish();
    // The whole transfer on the link's thread, one report after the other.
    void runOnLinkThread();

    THidLink& m_link;
    TransferSteps m_steps;
    const TransferProgress& m_progress;
    QTimer m_timer;
    bool m_running = false;
    bool m_inSlice = false; // an error box shown by a step runs the event loop: no second resume
    bool m_busy = false;
    std::unique_ptr<ControllerLock> m_lock;
    std::atomic<bool> m_onLinkThread{false}; // the link's thread is running it now
    std::atomic<bool> m_cancel{false};
};
