#include "ui/controls/ClickLabel.h"

#include <QMouseEvent>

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
        m_pressedHere = false;
        m_doublePressed = false;
        if (click && OnClick)
            OnClick(this);
        e->accept();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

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
