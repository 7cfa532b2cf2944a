#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

using ClickHandler = std::function<void(QWidget*)>;

// The keys of a control that is clicked like a button: Space is a click; Enter a double click
// (its click first), or a click where a double click does nothing. True, and the event
// accepted, when the key was one of them.
bool KeyboardClick(QWidget* control, QKeyEvent* e, const ClickHandler& onClick, const ClickHandler& onDblClick);
