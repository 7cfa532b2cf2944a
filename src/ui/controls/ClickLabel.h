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

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool m_pressedHere = false;
    bool m_doublePressed = false; // the second press of a double click is down
};
