#pragma once

#include <QList>

class QWidget;

// The keyboard's way through the screen on top of the main window. Screens lie on top of
// each other in the two host areas; the ones below stay visible to the toolkit, so the
// focus is kept to the screen on top: its panel in the main host and its button column
// (with what was placed over it) in the button host.
namespace ScreenFocus {

// Controls that carry the same value of this property are one column: Tab goes down it
// before it goes to what stands beside it.
inline constexpr const char* kColumnProperty = "focusColumn";

// The screen panel on top of the main host, or null.
QWidget* TopScreen(QWidget* mainHost);
// The button column on top of the button host and what lies over it.
QList<QWidget*> TopColumns(QWidget* buttonHost);
// Whether `control` belongs to the screen on top.
bool OnTop(const QWidget* control, QWidget* mainHost, QWidget* buttonHost);
// The controls Tab stops at, in reading order: the screen's panel, then its button column.
QList<QWidget*> Stops(QWidget* mainHost, QWidget* buttonHost);
// Whether Tab may stop at `control` (shown, enabled, taking the focus by Tab).
bool IsStop(const QWidget* control);
// The top screen's way back (`cancel`) or its OK, when shown and enabled; null otherwise.
QWidget* ScreenButton(QWidget* buttonHost, bool cancel);

} // namespace ScreenFocus
