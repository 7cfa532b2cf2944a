#include "core/TermSignal.h"

#include "core/Log.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalSockets[2] = {-1, -1};
int g_watchPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kStopWatch = 0;

std::atomic<int> g_signalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");

void onSignal(int number)
{
    const int savedErrno = errno;
    // The first signal ends the program from the event loop. A later one must not end it at
    // once (a logout sends SIGTERM and SIGHUP together, and the save has not even started):
    // it only starts the watch that bounds the end.
    const int fd = g_signalsSeen.fetch_add(1) == 0 ? g_signalSockets[0] : g_watchPipe[1];
    const char byte = static_cast<char>(number);
    // Only async-signal-safe calls here; a full socket drops the byte, which is harmless.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    errno = savedErrno;
}

void writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// Reads one byte; false when the pipe is closed or says stop.
bool readSignalByte(int fd, char* byte)
{
    for (;;) {
        const ssize_t n = ::read(fd, byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1 && *byte != kStopWatch;
    }
}

// Runs on a thread of its own, since the event loop is busy with the save it waits for.
void watchLaterSignals(int fd, int waitMs)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int number : kSignals)
        sigaddset(&blocked, number);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    char byte = 0;
    if (!readSignalByte(fd, &byte))
        return;
    const int later = static_cast<unsigned char>(byte);
    qCInfo(lcConfig).noquote()
        << QStringLiteral("signal %1 while the program ends: it waits for that end, at most %2 ms").arg(later).arg(waitMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            break;
        // Yet another signal changes nothing; the end of the program stops the watch.
        if (ready > 0 && !readSignalByte(fd, &byte))
            return;
    }
    writeAll(STDERR_FILENO, "Omnivel: the program did not end within " + std::to_string(waitMs) + " ms of signal "
                                + std::to_string(later)
                                + "; it ends now (a save still under way is not finished: the folder keeps the last "
                                  "whole save)\n");
    ::_exit(TerminationSignals::kCutShortStatus);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> handler, int endWaitMs, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0)
        return;
    if (::pipe2(g_watchPipe, O_CLOEXEC) == 0)
        m_watch = std::thread(watchLaterSignals, g_watchPipe[0], endWaitMs);
    g_signalsSeen = 0;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalSockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Once a signal has ended the program, a late one must not turn its clean end into a
    // death by signal.
    struct sigaction action {};
    action.sa_handler = g_signalsSeen > 0 ? SIG_IGN : SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    m_notifier.reset();
    if (m_watch.joinable()) {
        [[maybe_unused]] const ssize_t written = ::write(g_watchPipe[1], &kStopWatch, 1);
        m_watch.join();
    }
    for (int* fds : {g_signalSockets, g_watchPipe}) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i] >= 0)
                ::close(fds[i]);
            fds[i] = -1;
        }
    }
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    if (::read(g_signalSockets[1], &byte, 1) == 1)
        deliver(static_cast<unsigned char>(byte));
}

#endif

void TerminationSignals::deliver(int number)
{
    if (!m_handler)
        return;
    qCInfo(lcConfig).noquote() << QStringLiteral("signal %1: the program saves and ends").arg(number);
    m_handler(number);
}

#if !defined(Q_OS_UNIX) && !defined(_WIN32) // Windows has its own (TermSignalWin.cpp); elsewhere no signals.

TerminationSignals::TerminationSignals(std::function<void(int)> handler, int, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readSignal() {}

#endif
