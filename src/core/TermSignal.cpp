/*
 * Carries a termination signal out of the signal handler and into the event loop. onSignal writes
 * the signal number to one end of a socket pair, and the notifier on the other end calls
 * readSignal, which runs the handler given at construction. The sockets and the count are global,
 * so only one object may exist at a time. Outside Unix the handler is stored but not called.
 */
#include "core/TermSignal.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalSockets[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_signalsSeen = 0;

void onSignal(int number)
{
    // A second signal ends at once: the first one's save may be what hangs.
    g_signalsSeen = g_signalsSeen + 1;
    // _exit runs no destructors and flushes no stdio buffers; 128 plus the number follows the
    // shell's exit codes, so SIGTERM (15) gives 143.
    if (g_signalsSeen > 1)
        ::_exit(128 + number);
    const char byte = static_cast<char>(number);
    // Only async-signal-safe calls here; a full socket drops the byte, which is harmless.
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) != 0)
        return;
    g_signalsSeen = 0;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalSockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    // Installed last, once the sockets and the notifier that onSignal's byte needs are in place.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Default actions come back before the sockets close, so a late signal does not write to a
    // closed descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    m_notifier.reset();
    ::close(g_signalSockets[0]);
    ::close(g_signalSockets[1]);
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    if (::read(g_signalSockets[1], &byte, 1) == 1 && m_handler)
        m_handler(static_cast<unsigned char>(byte));
}

#else

TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readSignal() {}

#endif
