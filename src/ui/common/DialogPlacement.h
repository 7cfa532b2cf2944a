#pragma once

class QWidget;

// The window a dialog belongs to: the active one, or else the program's visible main
// window (without a window manager nothing is ever active). Null when there is none.
QWidget* ProgramWindow();

// Centres a dialog over its parent's window, or over the screen when it has no parent.
void CentreOverParent(QWidget* dialog);
