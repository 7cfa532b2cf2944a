#pragma once

#include <functional>

// Runs work in a child process that dies at the store's commit step `stop` (counted from
// 0 by the step seam), as a kill or a power cut would, or ends after it; the child's wait
// status.
int KilledAtStep(int stop, const std::function<void()>& work);
