#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

enum class TGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum class TTextStyle { tsNormal, tsRaised, tsInset };
enum class TShadeType { stLight, stHeavy };
enum class TPreset { None, GoldCoast, LimeBox, Aluminum, SunRise, BrassedOff };
enum class TJustification { jLeft, jCenter, jRight };

// A colour written as the 0xBBGGRR value of the original forms.
QColor ColorFromValue(unsigned value);

// The push button of every screen: a gradient, a 3D frame and a caption, painted into an
// off-screen image. Forms may round its corners (SetCornerSize); it then clips itself to
// an anti-aliased rounded rectangle from (1,1) to (width,height).
class TGradBtn : public QWidget {
    Q_OBJECT

public:
    explicit TGradBtn(QWidget* parent = nullptr);
    ~TGradBtn() override;

    // The system colours of the original platform, fixed so every machine looks the same.
    static const QColor kGrayText;      // DisabledColor default
    static const QColor kBtnHighlight;  // BtnHiliteClr and TxtHiliteClr default
    static const QColor kBtnShadow;     // BtnShadowClr and TxtShadowClr default

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    QColor DisabledColor() const { return m_disabledColor; }
    void SetDisabledColor(const QColor& c);
    QColor BtnHiliteClr() const { return m_btnHilite; }
    void SetBtnHiliteClr(const QColor& c);
    QColor BtnShadowClr() const { return m_btnShadow; }
    void SetBtnShadowClr(const QColor& c);
    int BtnFrameSize() const { return m_frameSize; }
    void SetBtnFrameSize(int size);
    QColor TxtHiliteClr() const { return m_txtHilite; }
    void SetTxtHiliteClr(const QColor& c);
    QColor TxtShadowClr() const { return m_txtShadow; }
    void SetTxtShadowClr(const QColor& c);
    QColor BeginColor() const { return m_beginColor; }
    void SetBeginColor(const QColor& c);
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor& c);
    bool SwapColors() const { return m_swapColors; }
    void SetSwapColors(bool swap);
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool show);
    TGradientStyle GradientStyle() const { return m_gradientStyle; }
    void SetGradientStyle(TGradientStyle style);
    TTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(TTextStyle style);
    TShadeType TextShadeType() const { return m_shadeType; }
    void SetTextShadeType(TShadeType type);
    // Preset schemes only act in a form designer; at run time the value is only kept.
    TPreset Presets() const { return m_preset; }
    void SetPresets(TPreset preset) { m_preset = preset; }
    TJustification Justification() const { return m_justification; }
    void SetJustification(TJustification justification);
    // The caption colour (the font colour of the original).
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c);
    bool TabStop() const;
    void SetTabStop(bool tabStop);

    // 0: square corners; otherwise the width of the corner ellipse in pixels.
    int CornerSize() const { return m_cornerSize; }
    void SetCornerSize(int size);

    bool IsPressed() const { return m_pressed; }

    // The caption without its "&" markers ("&&" stands for one "&").
    static QString StripAccelerators(const QString& caption);
    // The letter after the single "&", or a null character.
    static QChar AcceleratorChar(const QString& caption);

    // Paints the button as it looks now into an image of its size (what the screen shows,
    // before the rounded clip).
    QImage RenderImage() const;

    // Handlers in the style of the original events; they receive the button.
    std::function<void(TGradBtn*)> OnClick;
    std::function<void(TGradBtn*)> OnMouseEnter;
    std::function<void(TGradBtn*)> OnMouseLeave;

    QSize sizeHint() const override { return QSize(75, 25); }

    // Fires OnClick and clicked() as a mouse click does (assistive technology's press).
    void click();
    // The mouse is over the button: it shows a lighter gradient.
    bool IsHovered() const { return m_hovered; }

signals:
    // Emitted together with OnClick.
    void clicked();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void paintGradient(QImage& image) const;
    void paintFrame(QImage& image) const;
    void paintCaption(QImage& image) const;
    void paintFocus(QImage& image) const;
    void press();
    void release();
    void exchangeColors();
    void updateShortcut();
    template <typename T> void setAndRepaint(T& field, const T& value);

    QString m_caption;
    QColor m_disabledColor = kGrayText;
    QColor m_btnHilite = kBtnHighlight;
    QColor m_btnShadow = kBtnShadow;
    int m_frameSize = 1;
    QColor m_txtHilite = kBtnHighlight;
    QColor m_txtShadow = kBtnShadow;
    QColor m_beginColor = ColorFromValue(0x800000);
    QColor m_endColor = ColorFromValue(0xFFFF00);
    bool m_hovered = false;
    bool m_swapColors = true;
    bool m_showFocus = true;
    TGradientStyle m_gradientStyle = TGradientStyle::gsVertCenter;
    TTextStyle m_textStyle = TTextStyle::tsRaised;
    TShadeType m_shadeType = TShadeType::stLight;
    TPreset m_preset = TPreset::None;
    TJustification m_justification = TJustification::jCenter;
    QColor m_fontColor = Qt::black;
    int m_cornerSize = 0;

    bool m_pressed = false;
    bool m_clicked = false;    // the release of this press has already clicked
    bool m_leftHeld = false;   // the left button went down on this control
    bool m_inside = false;     // where the held mouse was last seen
    int m_shortcutId = 0;
};
