#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QPainter;

// The one mark of the keyboard focus: a bright ring around the focused control. It shows
// only while the user works with the keys (the focus came by Tab, Shift+Tab or a shortcut,
// or the last input was a key); after a mouse press it goes, so no frame stays behind.
namespace FocusMark {

// Sent to the focused control when the last input changes between keys and mouse.
QEvent::Type ChangedEvent();
// Whether `control` has the focus and shows the mark now.
bool Shows(const QWidget* control);
// Remembers how the focus came, for a control outside the program's windows (no tracker).
void NoteFocusIn(QWidget* control, Qt::FocusReason reason);
// Draws the ring just inside `rect`.
void Paint(QPainter& p, const QRectF& rect, qreal radius);
// A control that draws the mark itself where the standard controls get a ring around them
// (a list that rings its current item).
void MarkPaintsOwnRing(QWidget* control);
// Whether `widget` is the ring laid around a standard control (no screen, no control).
bool IsRingOverlay(const QWidget* widget);

} // namespace FocusMark

class TFocusRing;

// Follows, for the whole program, whether the last input was a key or the mouse, and tells
// the focused control when that changes. The main window owns one. The standard controls
// (drop-down lists, edit fields, lists) paint no mark of ours: the tracker lays a ring
// around the focused one.
class TInputTracker : public QObject {
public:
    TInputTracker();
    ~TInputTracker() override;

    bool KeyboardMode() const { return m_keyboard; }
    // The tracker of the running program, or null.
    static TInputTracker* Current();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setKeyboard(bool keyboard);
    void followFocus();

    bool m_keyboard = false;
    QPointer<QWidget> m_ringTarget;
    QPointer<TFocusRing> m_ring;
};

// A ring over a group of controls (a tile), drawn above them and blind to the mouse.
class TFocusFrame : public QWidget {
public:
    explicit TFocusFrame(QWidget* parent);
    // Lies over `target` (a sibling) while it shows the mark; hidden otherwise.
    void Follow(QWidget* target);

protected:
    void paintEvent(QPaintEvent* e) override;
};
