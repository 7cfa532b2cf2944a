#pragma once

class QWidget;

// Whether a control uses a navigation key itself: an edit field moves its cursor, a combo
// box, spin box or slider changes its value, a list moves its selection, a text area takes
// Tab. The keys a control does not use are offered to its window.
bool ControlUsesKey(const QWidget* control, int qtKey);

// A control that moves something of its own with the arrows (a tile of a row).
void MarkUsesArrowKeys(QWidget* control);

// The buttons that Escape and Enter press on a screen: its way back ("annuleren", "terug")
// and its OK. Marked by the button column that owns them.
void MarkCancelButton(QWidget* button);
void MarkOKButton(QWidget* button);
bool IsCancelButton(const QWidget* button);
bool IsOKButton(const QWidget* button);
// Whether Enter belongs to the control itself (a field of several lines).
bool ControlTakesEnter(const QWidget* control);
