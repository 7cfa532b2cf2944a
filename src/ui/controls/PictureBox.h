#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <QWidget>

#include <functional>

struct TilePicture;

// The picture control of the screens. A picture without an alpha channel is drawn with one
// colour transparent: by default its bottom-left pixel, the rule for every tile picture.
// A picture with an alpha channel (the interface pictures) is drawn as it is.
class TPictureBox : public QWidget {
    Q_OBJECT

public:
    explicit TPictureBox(QWidget* parent = nullptr);

    void SetPicture(const QImage& image);            // key: the bottom-left pixel
    void SetPicture(const QImage& image, QRgb key);
    void SetPicture(const TilePicture& picture);
    void Clear();
    const QImage& Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }
    QRgb Key() const { return m_key; }

    // Scale the picture to the control (otherwise drawn at its own size).
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    // Centre an unstretched picture.
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    // Draw the key colour transparent; off draws every pixel.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    int Tag() const;
    void SetTag(int tag);

    // A picture that acts as a button (a page indicator, a ja/nee choice, a library
    // picture): a stop for Tab, Space and Enter click it, and it shows the focus mark.
    void SetKeyboardClickable(bool clickable);
    bool KeyboardClickable() const { return m_keyboardClickable; }
    // Whether Tab may stop here now: a tile's background or a clickable picture that answers.
    bool AcceptsKeyboardFocus() const;

    // A chosen picture among others (the library picture an edit takes) wears a frame.
    bool Marked() const { return m_marked; }
    void SetMarked(bool marked);

    // What the control shows over a transparent background, at the control's size.
    QImage RenderImage() const;

    // Handlers in the style of the original events; they receive the control.
    std::function<void(QWidget*)> OnClick;
    std::function<void(QWidget*)> OnDblClick;
    std::function<void(QWidget*)> OnMouseDown;
    std::function<void(QWidget*)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    void prepare();
    const QImage& keyed() const;
    void paintPicture(QPainter& p) const;

    QImage m_picture;
    QRgb m_key = 0;
    // The picture as drawn: key colour made transparent. A tile picture drawn at its own
    // pixels is drawn through m_opaque instead, its pixels other than the key, and keyed
    // only when it is scaled: a keyed copy of every tile shown doubled their memory.
    mutable QImage m_prepared;
    QRegion m_opaque;
    bool m_byRegion = false;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = true;
    bool m_pressedHere = false;
    bool m_doublePressed = false; // the second press of a double click is down
    bool m_keyboardClickable = false;
    bool m_marked = false;
};
