#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

class QSocketNotifier;

// Delivers SIGTERM, SIGINT and SIGHUP to the event loop, where saving is safe: the signal
// handler only writes a byte that a socket notifier reads. Only the first signal reaches the
// handler. A later one (a logout sends SIGTERM and SIGHUP at once) never cuts that end short
// nor starts a second: the program goes on ending, and when it has not ended endWaitMs after
// the later signal, it ends without waiting more, with a line on stderr and exit status
// kCutShortStatus.
// On Windows the console's events take the signals' place: Ctrl+C and Ctrl+Break come as
// SIGINT, closing the console as SIGHUP (1), a logoff or a shutdown as SIGTERM. The system ends
// a process once its handler returns from the last three, so the handler waits there for the
// program's end, as long as a later signal would.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kEndWaitMs = 10000;
    static constexpr int kCutShortStatus = 1;

    explicit TerminationSignals(std::function<void(int signal)> handler, int endWaitMs = kEndWaitMs,
                                QObject* parent = nullptr);
    ~TerminationSignals() override;

    // The end path of one signal on the event loop (the platform's handler hands it over).
    void deliver(int signal);

private:
    void readSignal();

    std::function<void(int)> m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::thread m_watch;
};
