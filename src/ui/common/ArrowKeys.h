#pragma once

#include <functional>

class QWidget;

// A window that hands the navigation keys it sees to one receiver (38 up, 40 down, as
// virtual key codes). The main window is one; the timer list installs itself there.
class TArrowKeyHost {
public:
    virtual ~TArrowKeyHost() = default;

    std::function<void(int virtualKey)> ArrowKeyHandler;
};

// The host that owns the window of `widget`, or null.
TArrowKeyHost* ArrowKeyHostOf(QWidget* widget);
