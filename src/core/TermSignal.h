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
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kEndWaitMs = 10000;
    static constexpr int kCutShortStatus = 1;

    explicit TerminationSignals(std::function<void(int signal)> handler, int endWaitMs = kEndWaitMs,
                                QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignal();

    std::function<void(int)> m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::thread m_watch;
};
