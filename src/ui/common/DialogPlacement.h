#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The window a dialog belongs to: the active one, or else the program's visible main
// window (without a window manager nothing is ever active). Null when there is none.
QWidget* ProgramWindow();

// Centres a dialog over its parent's window, or over the screen when it has no parent.
void CentreOverParent(QWidget* dialog);

// The screen that holds the mouse pointer, else the primary one (null without any).
QScreen* PointerScreen();
// Centres a window in the available area of that screen; where the window is larger than the
// area, its top left corner stays inside, so the part it is dragged by can be reached.
// Returns the screen, or null when there is none (the window is left where it is).
QScreen* CentreOnPointerScreen(QWidget* window);
// The top left corner of a window of `size` centred in `area`, as above.
QPoint CentredIn(const QRect& area, const QSize& size);
