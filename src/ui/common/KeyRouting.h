#pragma once

class QWidget;

// Whether a control uses a navigation key itself: an edit field moves its cursor, a combo
// box, spin box or slider changes its value, a list moves its selection, a text area takes
// Tab. The keys a control does not use are offered to its window.
bool ControlUsesKey(const QWidget* control, int qtKey);
