/*
 * Paints a rounded panel in a fixed order of layers: gradient fill, picture, border, caption, each
 * left out when its setting is empty. The setters store their values, with negative sizes raised
 * to 0, and request a repaint; paintEvent works out all geometry from the current size, so a
 * resize needs no extra step.
 */
#include "ui/controls/RoundPanel.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TRoundPanel::TRoundPanel(QWidget* parent)
    : QWidget(parent)
{
    m_captionFont = QFont(QStringLiteral("Arial"));
    m_captionFont.setPixelSize(20);
}

void TRoundPanel::SetCornerRadius(int radius)
{
    m_radius = std::max(0, radius);
    update();
}

void TRoundPanel::SetFill(const QColor& color, const QColor& colorTo)
{
    m_color = color;
    // Without a valid second colour both gradient stops are equal, which gives a flat fill.
    m_colorTo = colorTo.isValid() ? colorTo : color;
    update();
}

void TRoundPanel::SetMirrorFill(const QColor& colorMirror, const QColor& colorMirrorTo)
{
    m_colorMirror = colorMirror;
    m_colorMirrorTo = colorMirrorTo.isValid() ? colorMirrorTo : colorMirror;
    update();
}

void TRoundPanel::SetTransparentFill()
{
    // Border and caption are kept; only the fill colours and the picture go.
    m_color = m_colorTo = m_colorMirror = m_colorMirrorTo = QColor();
    m_picture = QImage();
    update();
}

void TRoundPanel::SetFillPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TRoundPanel::SetBorder(const QColor& color, int width)
{
    m_borderColor = color;
    m_borderWidth = std::max(0, width);
    update();
}

void TRoundPanel::SetCaption(const QString& caption)
{
    if (m_caption != caption) {
        m_caption = caption;
        update();
    }
}

void TRoundPanel::SetCaptionFont(const QFont& font)
{
    m_captionFont = font;
    update();
}

void TRoundPanel::SetCaptionColor(const QColor& color)
{
    m_captionColor = color;
    update();
}

void TRoundPanel::SetCaptionAlignment(Qt::Alignment alignment)
{
    m_captionAlignment = alignment;
    update();
}

void TRoundPanel::SetCaptionHeight(int height)
{
    m_captionHeight = std::max(0, height);
    update();
}

void TRoundPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(area, m_radius, m_radius);

    if (m_color.isValid()) {
        // With a mirror the first gradient ends halfway: at 84 on a panel 168 high. The fill still
        // covers the whole path, its lower half in the end colour, and the mirror is then drawn
        // over that. Without a valid m_color the mirror is not drawn either.
        QLinearGradient upper(0, 0, 0, m_colorMirror.isValid() ? area.height() / 2 : area.height());
        upper.setColorAt(0, m_color);
        upper.setColorAt(1, m_colorTo);
        p.fillPath(path, upper);
        if (m_colorMirror.isValid()) {
            QPainterPath lower;
            lower.addRect(QRectF(0, area.height() / 2, area.width(), area.height() / 2));
            QLinearGradient mirror(0, area.height() / 2, 0, area.height());
            mirror.setColorAt(0, m_colorMirror);
            mirror.setColorAt(1, m_colorMirrorTo);
            // Intersecting with the path keeps the bottom corners round; the plain lower rectangle
            // would fill them.
            p.fillPath(path.intersected(lower), mirror);
        }
    }
    if (!m_picture.isNull()) {
        // Soft rounded edges: draw the picture through an anti-aliased mask.
        const qreal dpr = devicePixelRatioF();
        // Sized in device pixels to stay sharp: 130 logical pixels at a ratio of 1.5 become 195.
        // Setting the ratio on the layer lets the painting below keep logical coordinates.
        QImage layer((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the layer is drawn on the panel.
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.setRenderHint(QPainter::SmoothPixmapTransform);
            lp.fillPath(path, Qt::black);
            // SourceIn keeps the picture only as far as the mask is opaque, so a half-covered edge
            // pixel stays half transparent. The mask's black never shows.
            lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            lp.drawImage(area, m_picture);
        }
        p.drawImage(0, 0, layer);
    }
    if (m_borderColor.isValid() && m_borderWidth > 0) {
        // A pen is centred on its path, so half its width would fall outside the panel and be cut
        // off. A border of 3 is moved in by 1.5.
        const qreal inset = m_borderWidth / 2.0;
        QPainterPath border;
        border.addRoundedRect(area.adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(border);
    }
    if (!m_caption.isEmpty()) {
        const QFontMetrics fm(m_captionFont);
        const int strip = m_captionHeight > 0 ? m_captionHeight : fm.height() + 8;
        p.setFont(m_captionFont);
        p.setPen(m_captionColor);
        // The text keeps clear of the corners by the radius on each side: 598 wide with radius 10
        // leaves 578, starting at 10.
        p.drawText(QRect(m_radius, 0, width() - 2 * m_radius, strip),
                   m_captionAlignment | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
    }
}
