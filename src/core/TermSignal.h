#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Delivers SIGTERM, SIGINT and SIGHUP to the event loop, where saving is safe: the signal
// handler only writes a byte that a socket notifier reads.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void(int signal)> handler, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignal();

    std::function<void(int)> m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
