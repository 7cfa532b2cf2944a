#pragma once

#include <QLabel>

#include <functional>

// A label that answers clicks and double clicks and carries a Tag, as the tile captions do.
// Transparent unless autoFillBackground is set.
class TClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget* parent = nullptr);
    explicit TClickLabel(const QString& text, QWidget* parent = nullptr);

    int Tag() const;
    void SetTag(int tag);

    std::function<void(QWidget*)> OnClick;
    std::function<void(QWidget*)> OnDblClick;

    // A label that acts from the keyboard while it is a stop for Tab: Space clicks it,
    // Enter double-clicks it; it shows the focus mark.
    void SetKeyboardClickable(bool clickable);
    bool KeyboardClickable() const { return m_keyboardClickable; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool m_pressedHere = false;
    bool m_doublePressed = false; // the second press of a double click is down
    bool m_keyboardClickable = false;
};
