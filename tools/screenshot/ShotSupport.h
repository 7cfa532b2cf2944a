#pragma once

#include <QString>

class QWidget;

// Helpers every shot file uses: let events, paints and the window manager settle, write a
// picture of the window as the screen shows it (hint windows included), click a control.
void settle(int ms = 300);
bool save(QWidget* window, const QString& folder, const char* name);
void click(QWidget* widget);
