/*
 * Shows one picture and turns mouse and keys into handler calls. A new picture or transparency
 * setting runs prepare(), which picks one of three ways to draw: the picture as it is, a copy with
 * its key colour cleared, or the picture clipped to a region of its other pixels. paintPicture()
 * uses the region only where pixels land exactly, and otherwise has keyed() build the copy on
 * first need. Press, release and double click share two flags that decide whether a release is a
 * click.
 */
#include "ui/controls/PictureBox.h"

#include "ui/controls/FocusMark.h"
#include "ui/controls/KeyboardClick.h"

#include "core/PictureList.h"

#include <QKeyEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <utility>

TPictureBox::TPictureBox(QWidget* parent)
    : QWidget(parent)
{
    setProperty("Tag", 0);
}

void TPictureBox::SetPicture(const QImage& image)
{
    // pixel() needs a position inside the image, so a null image gets key 0.
    const QRgb key = image.isNull() ? 0 : image.pixel(0, image.height() - 1);
    SetPicture(image, key);
}

void TPictureBox::SetPicture(const QImage& image, QRgb key)
{
    m_picture = image;
    m_key = key;
    prepare();
    update();
}

void TPictureBox::SetPicture(const TilePicture& picture) { SetPicture(picture.Image, picture.Key); }

void TPictureBox::Clear()
{
    m_picture = QImage();
    prepare();
    update();
}

void TPictureBox::SetStretch(bool stretch)
{
    if (m_stretch != stretch) {
        m_stretch = stretch;
        update();
    }
}

void TPictureBox::SetCenter(bool center)
{
    if (m_center != center) {
        m_center = center;
        update();
    }
}

void TPictureBox::SetTransparent(bool transparent)
{
    if (m_transparent != transparent) {
        m_transparent = transparent;
        prepare();
        update();
    }
}

int TPictureBox::Tag() const { return property("Tag").toInt(); }

void TPictureBox::SetTag(int tag) { setProperty("Tag", tag); }

void TPictureBox::prepare()
{
    // Emptied first: keyed() returns whatever it finds here, so an old copy would be drawn for the
    // new picture.
    m_prepared = QImage();
    m_opaque = QRegion();
    m_byRegion = false;
    if (m_picture.isNull())
        return;
    if (m_picture.hasAlphaChannel() || !m_transparent) {
        m_prepared = m_picture;
        return;
    }
    // The scan below reads each pixel as a 32-bit QRgb and maps it to one unit of the region, so
    // other formats and pixel ratios get the copy straight away.
    if (m_picture.format() != QImage::Format_RGB32 || m_picture.devicePixelRatio() != 1.0) {
        keyed();
        return;
    }
    // The runs of each line that are not the key.
    const QRgb key = m_key & 0x00FFFFFF;
    QList<QRect> runs;
    for (int y = 0; y < m_picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
        for (int x = 0; x < m_picture.width();) {
            if ((line[x] & 0x00FFFFFF) == key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_picture.width() && (line[x] & 0x00FFFFFF) != key)
                ++x;
            // Pixels key, key, red, red, key give start 2 and x 4: a run at 2, two wide. The runs
            // come out top to bottom and left to right, with a gap between neighbours, as
            // setRects() demands.
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    m_opaque.setRects(runs.constData(), static_cast<int>(runs.size()));
    m_byRegion = true;
}

const QImage& TPictureBox::keyed() const
{
    if (!m_prepared.isNull() || m_picture.isNull())
        return m_prepared;
    // Key out before any scaling, so the border fades smoothly when stretched. The picture is
    // opaque, so its premultiplied pixels are its own colours and a keyed one becomes 0.
    QImage keyed = m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The alpha byte is left out of the comparison, so a key of 0x00FF00FF also matches the opaque
    // pixel 0xFFFF00FF.
    const QRgb key = m_key & 0x00FFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == key)
                line[x] = 0;
        }
    }
    m_prepared = std::move(keyed);
    return m_prepared;
}

void TPictureBox::paintPicture(QPainter& p) const
{
    if (m_picture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = m_picture.deviceIndependentSize();
    // Stretched to its own size (the tiles) it lands as it is.
    if (m_stretch && QSizeF(size) != QSizeF(rect().size())) {
        p.drawImage(QRectF(rect()), keyed());
        return;
    }
    QPointF at(0, 0);
    // A picture larger than the control is cropped on both sides: 60 wide in 40 starts at -10. An
    // odd difference gives a half pixel, which rules out the region below.
    if (m_center && !m_stretch)
        at = QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0);
    // Through the region only where each pixel lands on one pixel of the device: the same
    // pixels as the keyed copy gives there.
    const QTransform device = p.deviceTransform();
    const QPoint whole = at.toPoint();
    if (m_byRegion && device.type() <= QTransform::TxTranslate && QPointF(whole) == at
        && device.dx() == qRound(device.dx()) && device.dy() == qRound(device.dy())) {
        // Without the save and restore, the region would still clip the frame and the focus ring
        // that paintEvent() draws next.
        p.save();
        p.setClipRegion(m_opaque.translated(whole), Qt::IntersectClip);
        p.drawImage(whole, m_picture);
        p.restore();
        return;
    }
    p.drawImage(at, keyed());
}

QImage TPictureBox::RenderImage() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Gives the picture alone: the green frame and the focus ring are drawn by paintEvent().
    paintPicture(p);
    return image;
}

void TPictureBox::SetMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

void TPictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPicture(p);
    if (m_marked) {
        // The green of the selected tiles, inside the edge so nothing clips it.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x86, 0xb8, 0x32), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
    if (m_keyboardClickable && FocusMark::Shows(this))
        FocusMark::Paint(p, QRectF(rect()), 5);
}

void TPictureBox::SetKeyboardClickable(bool clickable)
{
    m_keyboardClickable = clickable;
    // TabFocus alone, so a mouse click doesn't take the focus.
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

bool TPictureBox::AcceptsKeyboardFocus() const
{
    if (!(focusPolicy() & Qt::TabFocus))
        return false;
    return !m_keyboardClickable || OnClick || OnDblClick;
}

void TPictureBox::keyPressEvent(QKeyEvent* e)
{
    if (m_keyboardClickable && KeyboardClick(this, e, OnClick, OnDblClick))
        return;
    QWidget::keyPressEvent(e);
}

void TPictureBox::focusInEvent(QFocusEvent* e)
{
    FocusMark::NoteFocusIn(this, e->reason());
    QWidget::focusInEvent(e);
    update();
}

void TPictureBox::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

bool TPictureBox::event(QEvent* e)
{
    if (e->type() == FocusMark::ChangedEvent()) {
        // The mark can come or go while the focus stays where it is; this event is then the cue to
        // repaint.
        update();
        return true;
    }
    return QWidget::event(e);
}

void TPictureBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressedHere = true;
        if (OnMouseDown)
            OnMouseDown(this);
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void TPictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && (m_pressedHere || m_doublePressed)) {
        // The release that ends a double click is no click of its own.
        const bool click = m_pressedHere && rect().contains(e->position().toPoint());
        // Both flags are cleared before the handlers run, so a handler that starts a nested event
        // loop finds them reset. A release outside the control still calls OnMouseUp, but not
        // OnClick.
        m_pressedHere = false;
        m_doublePressed = false;
        if (OnMouseUp)
            OnMouseUp(this);
        if (click && OnClick)
            OnClick(this);
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void TPictureBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // A full double click calls OnMouseDown, OnMouseUp and OnClick, then OnMouseDown,
        // OnDblClick and OnMouseUp; clearing this flag is what prevents a second OnClick.
        m_pressedHere = false;
        m_doublePressed = true;
        if (OnMouseDown)
            OnMouseDown(this);
        if (OnDblClick)
            OnDblClick(this);
        e->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}
