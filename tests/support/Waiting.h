#pragma once

#include <functional>

// How long a test waits for an event before it gives up. Only a broken test comes near it;
// it is long so that a loaded machine never fails a working one.
inline constexpr int kEventLimitMs = 30000;

// Runs the event loop until `done` holds; false when it never did.
bool WaitFor(const std::function<bool()>& done, int limitMs = kEventLimitMs);

// Lets everything already queued happen (posted events, zero-time timers and what they
// queue in turn) without waiting for any time to pass. A test then asserts that nothing
// more came of it.
void DrainEvents();
