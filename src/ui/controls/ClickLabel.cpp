/*
 * Turns a label into something to click: left button events become OnClick and OnDblClick, and
 * once SetKeyboardClickable is on, keys can call the same two handlers. Two flags carry the state
 * from a press to its release. A focus mark is painted over the label's own content, so each
 * change of focus asks for a repaint.
 */
#include "ui/controls/ClickLabel.h"

#include "ui/controls/FocusMark.h"
#include "ui/controls/KeyboardClick.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TClickLabel::TClickLabel(QWidget* parent)
    : QLabel(parent)
{
    setProperty("Tag", 0);
}

TClickLabel::TClickLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setProperty("Tag", 0);
}

int TClickLabel::Tag() const { return property("Tag").toInt(); }

void TClickLabel::SetTag(int tag) { setProperty("Tag", tag); }

void TClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressedHere = true;
        e->accept();
        return;
    }
    QLabel::mousePressEvent(e);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && (m_pressedHere || m_doublePressed)) {
        // The release that ends a double click is no click of its own.
        const bool click = m_pressedHere && rect().contains(e->position().toPoint());
        // Both flags are reset before the handler runs, so a handler that opens a dialog leaves no
        // press pending.
        m_pressedHere = false;
        m_doublePressed = false;
        if (click && OnClick)
            OnClick(this);
        e->accept();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

// A double click arrives as press, release, double click, release. OnClick has therefore already
// run once when OnDblClick is called, here on the second press.
void TClickLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressedHere = false;
        m_doublePressed = true;
        if (OnDblClick)
            OnDblClick(this);
        e->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(e);
}

void TClickLabel::SetKeyboardClickable(bool clickable)
{
    m_keyboardClickable = clickable;
    // Tab reaches the label, but a mouse click does not move the focus to it.
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void TClickLabel::keyPressEvent(QKeyEvent* e)
{
    // Keys that KeyboardClick does not take go on to QLabel.
    if (m_keyboardClickable && KeyboardClick(this, e, OnClick, OnDblClick))
        return;
    QLabel::keyPressEvent(e);
}

void TClickLabel::focusInEvent(QFocusEvent* e)
{
    FocusMark::NoteFocusIn(this, e->reason());
    QLabel::focusInEvent(e);
    update();
}

void TClickLabel::focusOutEvent(QFocusEvent* e)
{
    QLabel::focusOutEvent(e);
    update();
}

void TClickLabel::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    if (m_keyboardClickable && FocusMark::Shows(this)) {
        QPainter p(this);
        FocusMark::Paint(p, QRectF(rect()).adjusted(-1, -1, 1, 1), 4);
    }
}

bool TClickLabel::event(QEvent* e)
{
    // Repaints when the mark's visibility may have changed while the focus itself stayed where it
    // was.
    if (e->type() == FocusMark::ChangedEvent()) {
        update();
        return true;
    }
    return QLabel::event(e);
}
