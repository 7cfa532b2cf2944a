#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

// The rounded panel of the screens: rounded corners, a fill that is transparent, a vertical
// gradient (optionally with a second "mirror" gradient in its lower half) or a picture,
// an optional border and a caption. Edges are drawn anti-aliased; children are not clipped.
class TRoundPanel : public QWidget {
    Q_OBJECT

public:
    explicit TRoundPanel(QWidget* parent = nullptr);

    int CornerRadius() const { return m_radius; }
    void SetCornerRadius(int radius);

    // Fill colours; an invalid Color means no fill. ColorTo defaults to Color.
    // A valid ColorMirror fills the lower half from ColorMirror to ColorMirrorTo.
    void SetFill(const QColor& color, const QColor& colorTo = QColor());
    void SetMirrorFill(const QColor& colorMirror, const QColor& colorMirrorTo = QColor());
    QColor Color() const { return m_color; }
    QColor ColorTo() const { return m_colorTo; }
    QColor ColorMirror() const { return m_colorMirror; }
    QColor ColorMirrorTo() const { return m_colorMirrorTo; }
    void SetTransparentFill();

    // A picture stretched over the panel, drawn over the fill.
    void SetFillPicture(const QImage& picture);
    const QImage& FillPicture() const { return m_picture; }

    void SetBorder(const QColor& color, int width = 1);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // Caption look: font, colour, alignment inside the caption strip at the top.
    void SetCaptionFont(const QFont& font);
    QFont CaptionFont() const { return m_captionFont; }
    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const { return m_captionColor; }
    void SetCaptionAlignment(Qt::Alignment alignment);
    // Height of the strip the caption is centred in (0: the font's line height plus 8).
    void SetCaptionHeight(int height);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_radius = 10;
    QColor m_color;
    QColor m_colorTo;
    QColor m_colorMirror;
    QColor m_colorMirrorTo;
    QImage m_picture;
    QColor m_borderColor;
    int m_borderWidth = 0;
    QString m_caption;
    QFont m_captionFont;
    QColor m_captionColor = Qt::white;
    Qt::Alignment m_captionAlignment = Qt::AlignHCenter;
    int m_captionHeight = 0;
};
