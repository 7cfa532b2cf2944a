#pragma once

#include <QString>

#include <functional>

class QWidget;
class TRuimteUIHandler;

// The timer list and its four dialogs on the demo house: writes timer-*.png.
// `save` grabs the window under the given file name; `settle` lets it paint.
bool TimerShots(QWidget* window, TRuimteUIHandler* overview, const std::function<bool(const char*)>& save,
                const std::function<void()>& settle);
