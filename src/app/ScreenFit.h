#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QScreen;

// The window keeps its fixed geometry; on a screen too small for it (a large scale factor on
// a small display) the whole screen's scale is lowered, so every window of the program keeps
// its proportions and fits.
namespace ScreenFit {

// The window's size in the program's own pixels.
inline constexpr QSize kWindowSize{800, 600};

// How much the screen's scale must shrink for `window` to fit `available` (both in the
// screen's current logical pixels): 1 when it fits already.
double FitFactor(const QRect& available, const QSize& window);

struct Result {
    QString Screen;   // its name
    double Before = 1; // device pixels per logical pixel
    double After = 1;
};

// Lowers the scale of `screen` so a window of `window` fits its available area. Must run
// before the first window is made; returns what was done (Before == After when nothing).
Result FitScreen(QScreen* screen, const QSize& window = kWindowSize);

} // namespace ScreenFit
