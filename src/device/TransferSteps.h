#pragma once

#include "device/TransferResult.h"

#include <coroutine>
#include <exception>
#include <utility>

// How far a transfer has come: reports exchanged of the reports it plans. A part that is
// skipped (a scene table the controller already holds) counts as done.
struct TransferProgress {
    int Done = 0;
    int Planned = 0;
};

// A transfer written as a coroutine that pauses after every report, so that the event loop
// can run it a few reports at a time (TTransferJob) while the window keeps painting; run()
// takes it to its end at once for the command line and simple callers.
class TransferSteps {
public:
    struct promise_type {
        TransferResult Result = TransferResult::Done;

        TransferSteps get_return_object() { return TransferSteps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_value(TransferResult result) noexcept { Result = result; }
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TransferSteps(TransferSteps&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    TransferSteps& operator=(TransferSteps&& other) noexcept
    {
        if (this != &other) {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    TransferSteps(const TransferSteps&) = delete;
    TransferSteps& operator=(const TransferSteps&) = delete;
    ~TransferSteps()
    {
        if (m_handle)
            m_handle.destroy();
    }

    // Runs up to the next report; false once the transfer has ended.
    bool step()
    {
        if (done())
            return false;
        m_handle.resume();
        return !m_handle.done();
    }
    bool done() const { return !m_handle || m_handle.done(); }
    // What it came to; meaningful once done().
    TransferResult result() const { return m_handle ? m_handle.promise().Result : TransferResult::NotConnected; }

    TransferResult run()
    {
        while (step()) {
        }
        return result();
    }

private:
    explicit TransferSteps(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};
