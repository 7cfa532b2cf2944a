// The console's events on Windows, delivered to the event loop as the POSIX signals are.
#if defined(_WIN32)

#include "core/TermSignal.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include <windows.h>

namespace {

constexpr int kHangUp = 1; // what closing the console stands for, as SIGHUP does elsewhere

std::atomic<TerminationSignals*> g_receiver{nullptr};
std::atomic<int> g_eventsSeen{0};
std::atomic<int> g_endWaitMs{TerminationSignals::kEndWaitMs};
HANDLE g_ended = nullptr; // set once the program has ended its work

int signalOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return SIGINT;
    case CTRL_CLOSE_EVENT:
        return kHangUp;
    default:
        return SIGTERM;
    }
}

// Runs on a thread the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    const int number = signalOf(event);
    const bool first = g_eventsSeen.fetch_add(1) == 0;
    if (first) {
        if (TerminationSignals* receiver = g_receiver.load())
            QMetaObject::invokeMethod(receiver, [receiver, number] { receiver->deliver(number); }, Qt::QueuedConnection);
        // Ctrl+C leaves the process running: the event loop ends it.
        if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
            return TRUE;
    }
    // The system ends the process as soon as this returns (after a close, a logoff or a
    // shutdown): wait here for the program's own end, bounded as after a later signal.
    const int waitMs = g_endWaitMs.load();
    if (g_ended && ::WaitForSingleObject(g_ended, static_cast<DWORD>(waitMs)) == WAIT_OBJECT_0)
        return TRUE;
    if (first && event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return TRUE; // the system cuts it off now in any case
    const std::string line = "Omnivel: the program did not end within " + std::to_string(waitMs) + " ms of signal "
        + std::to_string(number)
        + "; it ends now (a save still under way is not finished: the folder keeps the last whole save)\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    ::ExitProcess(TerminationSignals::kCutShortStatus);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> handler, int endWaitMs, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    if (!g_ended)
        g_ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(g_ended);
    g_eventsSeen = 0;
    g_endWaitMs = endWaitMs;
    g_receiver = this;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

TerminationSignals::~TerminationSignals()
{
    g_receiver = nullptr;
    // A handler waiting for the end may return now; a later event finds the program done.
    ::SetEvent(g_ended);
    if (g_eventsSeen == 0)
        ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

void TerminationSignals::readSignal() {}

#endif
