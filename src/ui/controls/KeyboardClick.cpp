/*
 * Maps one key press to a control's click and double-click handlers and reports whether the key
 * was used, so the caller can pass on the rest.
 */
#include "ui/controls/KeyboardClick.h"

#include <QKeyEvent>

bool KeyboardClick(QWidget* control, QKeyEvent* e, const ClickHandler& onClick, const ClickHandler& onDblClick)
{
    // Keypad Enter carries KeypadModifier, so it is masked out; Shift or Ctrl still refuses the
    // key.
    if ((e->modifiers() & ~Qt::KeypadModifier) != 0)
        return false;
    if (e->key() == Qt::Key_Space && onClick) {
        onClick(control);
        e->accept();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (onClick || onDblClick)) {
        const ClickHandler doubleClick = onDblClick; // the click may change the handlers
        if (onClick)
            onClick(control);
        if (doubleClick)
            doubleClick(control);
        e->accept();
        return true;
    }
    return false;
}
