#pragma once

#include "device/TransferSteps.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class THidLink;

// Runs a transfer from the event loop, a slice of reports at a time, so the window keeps
// painting and the screens can show its progress. While it runs, the link holds back its
// detection passes (a pass would close the controller in the middle of a table). The steps
// and the progress they count must outlive the job.
class TTransferJob : public QObject {
    Q_OBJECT

public:
    TTransferJob(THidLink& link, TransferSteps steps, const TransferProgress& progress, QObject* parent = nullptr);
    ~TTransferJob() override;

    // How long one slice may run before the event loop gets its turn again.
    int SliceMs = 8;

    void start();
    bool isRunning() const { return m_running; }
    TransferResult result() const { return m_steps.result(); }
    const TransferProgress& progress() const { return m_progress; }

signals:
    void progressChanged(int done, int planned);
    void finished(TransferResult result);

private:
    void slice();
    void finish();

    THidLink& m_link;
    TransferSteps m_steps;
    const TransferProgress& m_progress;
    QTimer m_timer;
    bool m_running = false;
    bool m_inSlice = false; // an error box shown by a step runs the event loop: no second resume
};
