/*
 * Decides when the keyboard focus ring shows, and draws it. TInputTracker watches the
 * application's events and switches between key and mouse mode; a switch sends ChangedEvent to the
 * focused widget and schedules its repaint. FocusMark::Shows reads the tracker's mode or, when no
 * tracker exists, the property left by NoteFocusIn. TFocusFrame draws the same ring as an overlay
 * on a sibling widget.
 */
#include "ui/controls/FocusMark.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr const char* kByKey = "focusByKey";
TInputTracker* s_tracker = nullptr;

bool isKeyReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

void tellFocused()
{
    if (QWidget* focused = QApplication::focusWidget()) {
        QEvent changed(FocusMark::ChangedEvent());
        QCoreApplication::sendEvent(focused, &changed);
        focused->update();
    }
}

} // namespace

QEvent::Type FocusMark::ChangedEvent()
{
    // Registered once, on first use, so sender and receivers compare the same number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool FocusMark::Shows(const QWidget* control)
{
    if (!control || !control->hasFocus())
        return false;
    if (const TInputTracker* tracker = TInputTracker::Current())
        return tracker->KeyboardMode();
    return control->property(kByKey).toBool();
}

void FocusMark::NoteFocusIn(QWidget* control, Qt::FocusReason reason)
{
    control->setProperty(kByKey, isKeyReason(reason));
}

void FocusMark::Paint(QPainter& p, const QRectF& rect, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A wide amber ring with a dark line inside: seen on the light and on the dark looks.
    p.setPen(QPen(QColor(0xFF, 0xB3, 0x00), 4));
    // The 4-wide pen centred 2 inside covers 0 to 4 from the edge; the 1.5-wide dark line centred
    // at 4.75 covers 4 to 5.5, so the two touch without overlapping.
    p.drawRoundedRect(rect.adjusted(2, 2, -2, -2), radius, radius);
    p.setPen(QPen(QColor(0x1A, 0x20, 0x0B), 1.5));
    p.drawRoundedRect(rect.adjusted(4.75, 4.75, -4.75, -4.75), std::max<qreal>(0, radius - 3), std::max<qreal>(0, radius - 3));
    p.restore();
}

TInputTracker::TInputTracker()
{
    s_tracker = this;
    qApp->installEventFilter(this);
}

TInputTracker::~TInputTracker()
{
    qApp->removeEventFilter(this);
    // If a tracker created later has taken over the pointer, it keeps it.
    if (s_tracker == this)
        s_tracker = nullptr;
}

TInputTracker* TInputTracker::Current()
{
    return s_tracker;
}

void TInputTracker::setKeyboard(bool keyboard)
{
    if (keyboard == m_keyboard)
        return;
    m_keyboard = keyboard;
    tellFocused();
}

bool TInputTracker::eventFilter(QObject*, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // A modifier alone may belong to a mouse action such as Ctrl+click, so it leaves the mode
        // unchanged.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            setKeyboard(true);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setKeyboard(false);
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (isKeyReason(reason))
            setKeyboard(true);
        break;
    }
    default:
        break;
    }
    // False lets the event go on to its receiver, which then already sees the new mode.
    return false;
}

TFocusFrame::TFocusFrame(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TFocusFrame::Follow(QWidget* target)
{
    // geometry() is in the parent's coordinates, so it fits the frame only when both share one
    // parent.
    if (!target || !FocusMark::Shows(target) || target->parentWidget() != parentWidget()) {
        hide();
        return;
    }
    setGeometry(target->geometry());
    raise();
    show();
    update();
}

void TFocusFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FocusMark::Paint(p, QRectF(rect()), 12);
}
