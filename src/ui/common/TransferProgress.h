#pragma once

#include "device/TransferResult.h"
#include "device/TransferSteps.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class TCommunicatie;

// The strip in the main window that shows a running transfer: what it does and how far it
// has come (reports done of reports to do). While it shows, the screens it was given are
// disabled, so no second transfer can start and nothing changes under the running one.
class TTransferProgress : public QWidget {
    Q_OBJECT

public:
    TTransferProgress(QList<QWidget*> screens, QWidget* parent);
    ~TTransferProgress() override;

    // The one in the program's window, or null (command line, tests without a window).
    static TTransferProgress* Current();

    void Begin();
    void Show(int done, int planned);
    void End();
    // Says that something finished (a save, an export, a send) for a moment, in the same
    // place; a transfer that begins meanwhile takes the place over.
    void Say(const QString& text);
    QString Said() const { return m_said; }
    // How long a Say stays.
    int SayMs = 5000;

    int Done() const { return m_done; }
    int Planned() const { return m_planned; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QList<QPointer<QWidget>> m_screens;
    int m_done = 0;
    int m_planned = 0;
    bool m_running = false;
    QString m_said;
    QTimer* m_sayTimer = nullptr;
};

// Say on the program's window, when there is one.
void SayDone(const QString& text);

// Runs a transfer on a fresh TCommunicatie from the event loop: `make` builds its steps
// (for example [](TCommunicatie& c) { return c.SendConfigurationSteps(); }), the window shows
// the progress and keeps painting, and `done` gets what it came to once it has ended. Only
// one transfer runs at a time: a second request while one runs answers Refused at once.
void RunTransfer(const std::function<TransferSteps(TCommunicatie&)>& make,
                 const std::function<void(TransferResult)>& done);
// Whether a transfer started by RunTransfer is still running.
bool TransferRunning();
// A controller busy with another program is answered in RunTransfer itself: the user may try
// again; `done` gets Busy only when the user gave up.

// What to tell the user when a transfer did not come to Done: which table the controller now
// holds part of when one was cut off, the busy text, or the text of `fallbackRow`.
QString TransferFailureText(TransferResult result, int fallbackRow);
// Called after every transfer that wrote to the controller (the main window compares the
// controller's tables with the house then).
void SetAfterWriteHook(std::function<void()> hook);
// Called when a transfer starts (the main window commits the house it is about to send).
void SetBeforeTransferHook(std::function<void()> hook);
