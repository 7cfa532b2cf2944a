/*
 * Decides when the keyboard focus is marked and draws that mark as a ring. An event filter on the
 * whole application switches between key mode and mouse mode; a switch first tells the focused
 * control, then moves or hides one shared ring laid around the standard Qt controls. Controls that
 * draw the ring themselves ask Shows() and call Paint(). Without a tracker, Shows() relies on the
 * focus reason that NoteFocusIn() stored.
 */
#include "ui/controls/FocusMark.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr const char* kByKey = "focusByKey";
constexpr const char* kOwnRing = "paintsOwnFocusRing";
constexpr const char* kOverlay = "focusRingOverlay";
constexpr int kRingWidth = 4;
TInputTracker* s_tracker = nullptr;

// The standard control that stands for `focused` (an edit field inside a drop-down list is
// the list), when it is one that gets the ring around it.
QWidget* ringedControl(QWidget* focused)
{
    // The open list of a drop-down shows its own highlight.
    if (!focused || focused->window()->windowType() == Qt::Popup)
        return nullptr;
    // The parents are searched before the focused widget itself: the line edit inside a spin box
    // would otherwise get a ring of its own. A list that paints its own ring also rules out the
    // editors within it.
    for (QWidget* up = focused->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up))
            return up;
        if (qobject_cast<QAbstractItemView*>(up))
            return up->property(kOwnRing).toBool() ? nullptr : up;
    }
    if (focused->property(kOwnRing).toBool() || focused->isWindow())
        return nullptr;
    if (qobject_cast<QComboBox*>(focused) || qobject_cast<QAbstractSpinBox*>(focused)
        || qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractItemView*>(focused)
        || qobject_cast<QAbstractButton*>(focused))
        return focused;
    return nullptr;
}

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
    // registerEventType() hands out a new number on each call, so the first one is kept.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool FocusMark::Shows(const QWidget* control)
{
    if (!control || !control->hasFocus())
        return false;
    // The tracker overrules the stored reason: after a Tab and then a mouse press, the property
    // can still be true while the mark is gone.
    if (const TInputTracker* tracker = TInputTracker::Current())
        return tracker->KeyboardMode();
    return control->property(kByKey).toBool();
}

void FocusMark::MarkPaintsOwnRing(QWidget* control)
{
    control->setProperty(kOwnRing, true);
}

bool FocusMark::IsRingOverlay(const QWidget* widget)
{
    return widget && widget->property(kOverlay).toBool();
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
    // The pen is centred on its path: 4 wide at an inset of 2 it covers 0 to 4, and 1.5 wide at
    // 4.75 it covers 4 to 5.5, so the two lines meet without overlapping.
    p.drawRoundedRect(rect.adjusted(2, 2, -2, -2), radius, radius);
    p.setPen(QPen(QColor(0x1A, 0x20, 0x0B), 1.5));
    p.drawRoundedRect(rect.adjusted(4.75, 4.75, -4.75, -4.75), std::max<qreal>(0, radius - 3), std::max<qreal>(0, radius - 3));
    p.restore();
}

// The ring around a standard control: a sibling just larger than the control, above it
// and blind to the mouse.
class TFocusRing : public QWidget {
public:
    TFocusRing()
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setProperty(kOverlay, true);
        setObjectName(QStringLiteral("focusRing"));
    }

    void Around(QWidget* control)
    {
        QWidget* parent = control->parentWidget();
        if (parentWidget() != parent)
            setParent(parent);
        // A control of 100 by 30 gets a ring of 108 by 38: the amber lies outside it, the dark
        // line on its edge.
        setGeometry(control->geometry().adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth));
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FocusMark::Paint(p, QRectF(rect()), 6);
    }
};

TInputTracker::TInputTracker()
{
    s_tracker = this;
    qApp->installEventFilter(this);
}

TInputTracker::~TInputTracker()
{
    qApp->removeEventFilter(this);
    delete m_ring.data();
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
    // Set before the control is told, because Shows() reads the mode while the event is handled.
    m_keyboard = keyboard;
    tellFocused();
    followFocus();
}

void TInputTracker::followFocus()
{
    QWidget* control = m_keyboard ? ringedControl(QApplication::focusWidget()) : nullptr;
    // Kept even when the ring can't be shown yet, so that a later Show event of this control
    // brings it up.
    m_ringTarget = control;
    if (!control || !control->isVisible() || !control->parentWidget()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring)
        m_ring = new TFocusRing;
    m_ring->Around(control);
}

bool TInputTracker::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusOut:
        followFocus();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::EnabledChange:
        // The ring's own move, resize and show events pass through here too; without this test
        // they would call followFocus() from within itself.
        if (watched == m_ringTarget.data())
            followFocus();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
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
        // setKeyboard() returns early when the mode is unchanged, as on a second Tab, so the ring
        // is moved here as well.
        followFocus();
        break;
    }
    default:
        break;
    }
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
    // geometry() is in the parent's coordinates, so only a sibling can be covered. Nothing here
    // watches the target: call again after it moves or its mark changes.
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
