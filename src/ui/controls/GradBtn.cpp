/*
 * Implements a push button that paints itself in layers into an image and turns mouse, Enter and
 * mnemonic input into clicks. Setters store a value and schedule a repaint; paintEvent then has
 * RenderImage stack gradient, frame, caption and focus mark, and clips the result if the corners
 * are round. Mouse handlers drive press() and release(), which own the pressed look, while click()
 * is the one place where the handler and the signal fire. The held and inside flags are shared by
 * the press, move, release, enter and leave handlers, so that each crossing of the edge is
 * reported once.
 */
#include "ui/controls/GradBtn.h"

#include "ui/controls/FocusMark.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcutEvent>

#include <algorithm>
#include <cmath>

// The lowest byte is red and the third is blue: 0x800000 gives (0, 0, 128), a dark blue, and
// 0xFFFF00 gives (0, 255, 255), cyan.
QColor ColorFromValue(unsigned value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

const QColor TGradBtn::kGrayText = QColor(109, 109, 109);
const QColor TGradBtn::kBtnHighlight = QColor(255, 255, 255);
const QColor TGradBtn::kBtnShadow = QColor(160, 160, 160);

namespace {

// Step i of n from begin to end, per channel, multiplying before dividing.
QColor gradientStep(const QColor& begin, const QColor& end, int i, int n)
{
    // The centred styles pass half the size as n, which is 0 for a button one pixel high or wide;
    // this avoids dividing by zero.
    if (n <= 0)
        return begin;
    // With integers, i / n taken first would be 0 until the last step. From 0 to 128, step 127 of
    // 255 gives 127 * 128 / 255 = 63.
    auto channel = [i, n](int b, int e) { return b + i * (e - b) / n; };
    return QColor(channel(begin.red(), end.red()), channel(begin.green(), end.green()),
                  channel(begin.blue(), end.blue()));
}

} // namespace

TGradBtn::TGradBtn(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background first, so paintEvent has to cover every pixel. That holds
    // for the square default; SetCornerSize adjusts the flag for round corners.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    resize(75, 25);
}

TGradBtn::~TGradBtn() = default;

// Equal values cost no repaint. update() only schedules one, so a form that sets many properties
// in a row gets them merged into a single paint.
template <typename T>
void TGradBtn::setAndRepaint(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TGradBtn::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // Must follow the assignment, because the mnemonic is read from m_caption.
    updateShortcut();
    update();
}

void TGradBtn::SetDisabledColor(const QColor& c) { setAndRepaint(m_disabledColor, c); }
void TGradBtn::SetBtnHiliteClr(const QColor& c) { setAndRepaint(m_btnHilite, c); }
void TGradBtn::SetBtnShadowClr(const QColor& c) { setAndRepaint(m_btnShadow, c); }
void TGradBtn::SetBtnFrameSize(int size) { setAndRepaint(m_frameSize, std::max(0, size)); }
void TGradBtn::SetTxtHiliteClr(const QColor& c) { setAndRepaint(m_txtHilite, c); }
void TGradBtn::SetTxtShadowClr(const QColor& c) { setAndRepaint(m_txtShadow, c); }
void TGradBtn::SetBeginColor(const QColor& c) { setAndRepaint(m_beginColor, c); }
void TGradBtn::SetEndColor(const QColor& c) { setAndRepaint(m_endColor, c); }
void TGradBtn::SetSwapColors(bool swap) { setAndRepaint(m_swapColors, swap); }
void TGradBtn::SetShowFocus(bool show) { setAndRepaint(m_showFocus, show); }
void TGradBtn::SetGradientStyle(TGradientStyle style) { setAndRepaint(m_gradientStyle, style); }
void TGradBtn::SetTextStyle(TTextStyle style) { setAndRepaint(m_textStyle, style); }
void TGradBtn::SetTextShadeType(TShadeType type) { setAndRepaint(m_shadeType, type); }
void TGradBtn::SetJustification(TJustification justification) { setAndRepaint(m_justification, justification); }
void TGradBtn::SetFontColor(const QColor& c) { setAndRepaint(m_fontColor, c); }

bool TGradBtn::TabStop() const { return focusPolicy() == Qt::StrongFocus; }

// ClickFocus takes the button out of the Tab order but still lets a mouse press focus it.
void TGradBtn::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void TGradBtn::SetCornerSize(int size)
{
    size = std::max(0, size);
    if (m_cornerSize == size)
        return;
    m_cornerSize = size;
    // Square buttons cover every pixel; rounded ones let the parent show in the corners.
    setAttribute(Qt::WA_OpaquePaintEvent, m_cornerSize == 0);
    update();
}

QString TGradBtn::StripAccelerators(const QString& caption)
{
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A pair is consumed together and leaves one "&"; a single marker, even at the very
            // end, is dropped. "Save && &Exit" becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                result += u'&';
                ++i;
            }
            continue;
        }
        result += caption[i];
    }
    return result;
}

QChar TGradBtn::AcceleratorChar(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" with no letter after it yields the null
    // character.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return QChar();
}

void TGradBtn::updateShortcut()
{
    // The old grab is released first, otherwise the previous caption's letter would keep
    // triggering the button. Id 0 means that nothing is grabbed.
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    const QKeySequence sequence = QKeySequence::mnemonic(m_caption);
    if (!sequence.isEmpty())
        m_shortcutId = grabShortcut(sequence);
}

// ---- painting ----

namespace {

// A fifth of the way to white.
QColor hoverColor(const QColor& c)
{
    // Channel by channel, 0 becomes 51, 100 becomes 131 and 255 stays 255, so the result cannot
    // overflow.
    return QColor(c.red() + (255 - c.red()) / 5, c.green() + (255 - c.green()) / 5, c.blue() + (255 - c.blue()) / 5);
}

} // namespace

void TGradBtn::paintGradient(QImage& image) const
{
    const int w = width();
    const int h = height();
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    // Under the mouse the button lights up a little, as desktop buttons do.
    const bool lit = m_hovered && isEnabled() && !m_pressed;
    const QColor b = lit ? hoverColor(m_beginColor) : m_beginColor;
    const QColor e = lit ? hoverColor(m_endColor) : m_endColor;
    switch (m_gradientStyle) {
    case TGradientStyle::gsHorizontal:
        for (int i = 0; i < 256; ++i) {
            // Each band ends where the next begins, so rounding leaves no gaps. At width 75, bands
            // 0 to 2 are empty and band 3 fills column 0; at width 512 each band is 2 pixels wide.
            const int x0 = i * w / 256;
            const int x1 = (i + 1) * w / 256;
            if (x1 > x0)
                p.fillRect(x0, 0, x1 - x0, h, gradientStep(b, e, i, 255));
        }
        break;
    case TGradientStyle::gsVertical:
        for (int i = 0; i < 256; ++i) {
            const int y0 = i * h / 256;
            const int y1 = (i + 1) * h / 256;
            if (y1 > y0)
                p.fillRect(0, y0, w, y1 - y0, gradientStep(b, e, i, 255));
        }
        break;
    case TGradientStyle::gsElliptic: {
        // The first ellipse circumscribes the button, the last one shrinks to its centre.
        p.fillRect(0, 0, w, h, b);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(w / 2.0, h / 2.0);
        // The factor of root two puts the button's corners exactly on the first ellipse: at (w/2,
        // h/2) the two terms are 1/2 + 1/2 = 1.
        const double rx = w / 2.0 * std::sqrt(2.0);
        const double ry = h / 2.0 * std::sqrt(2.0);
        for (int i = 0; i <= 50; ++i) {
            const double f = (50 - i) / 50.0;
            p.setBrush(gradientStep(b, e, i, 50));
            // The last step has f = 0; the minimum radius keeps the end colour visible as a dot in
            // the centre.
            p.drawEllipse(centre, std::max(0.5, rx * f), std::max(0.5, ry * f));
        }
        break;
    }
    case TGradientStyle::gsRectangle:
        for (int i = 0; i < 256; ++i) {
            // Each rectangle covers the middle of the one before, so the order must run from
            // outside to inside. At 75 x 25 the last inset is 37 and 12, leaving one pixel; with
            // an even side nothing is left and the fill is skipped.
            const int dx = i * (w / 2) / 255;
            const int dy = i * (h / 2) / 255;
            if (w - 2 * dx > 0 && h - 2 * dy > 0)
                p.fillRect(dx, dy, w - 2 * dx, h - 2 * dy, gradientStep(b, e, i, 255));
        }
        break;
    case TGradientStyle::gsVertCenter: {
        const int half = h / 2;
        // The rows meet in the middle: for height 25 step 12 paints row 12 twice, and for height
        // 24 it repaints rows 11 and 12, so both end in the full end colour.
        for (int i = 0; i <= half; ++i) {
            const QColor c = gradientStep(b, e, i, half);
            p.fillRect(0, i, w, 1, c);
            p.fillRect(0, h - 1 - i, w, 1, c);
        }
        break;
    }
    case TGradientStyle::gsHorizCenter: {
        const int half = w / 2;
        for (int i = 0; i <= half; ++i) {
            const QColor c = gradientStep(b, e, i, half);
            p.fillRect(i, 0, 1, h, c);
            p.fillRect(w - 1 - i, 0, 1, h, c);
        }
        break;
    }
    }
}

void TGradBtn::paintFrame(QImage& image) const
{
    // The light colour takes the left column and the top row up to the last-but-one
    // pixel; the dark colour the right column and the whole bottom row.
    const QColor topLeft = m_pressed ? m_btnShadow : m_btnHilite;
    // Pressing exchanges the light and dark sides, which makes the frame look sunken.
    const QColor bottomRight = m_pressed ? m_btnHilite : m_btnShadow;
    QPainter p(&image);
    int left = 0;
    int top = 0;
    int right = width() - 1;
    int bottom = height() - 1;
    // Stops when the rings meet, so a frame size larger than the button can hold is harmless: at
    // height 4 only two rings are drawn.
    for (int n = 0; n < m_frameSize && right >= left && bottom >= top; ++n) {
        p.fillRect(QRect(QPoint(left, top), QPoint(left, bottom)), topLeft);
        if (right > left)
            p.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top)), topLeft);
        p.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), bottomRight);
        // Drawn last, so the bottom left corner, already filled by the left column, ends in the
        // bottom row's colour.
        p.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), bottomRight);
        ++left;
        ++top;
        --right;
        --bottom;
    }
}

void TGradBtn::paintCaption(QImage& image) const
{
    if (m_caption.isEmpty())
        return;
    QPainter p(&image);
    p.setFont(font());
    const QFontMetrics fm(font());
    // Measured without the markers, since drawText turns them into an underline; counting them
    // would push centred and right-aligned text to the left.
    const int textWidth = fm.horizontalAdvance(StripAccelerators(m_caption));
    const int textHeight = fm.height();
    const int shift = m_pressed ? 1 : 0;
    int x = 0;
    switch (m_justification) {
    case TJustification::jLeft: x = 2 + shift; break;
    // With width 75 and a 40-pixel text, x is 17, or 18 while pressed. A text wider than the
    // button gets a negative x and is cut on both sides.
    case TJustification::jCenter: x = (width() - textWidth) / 2 + shift; break;
    case TJustification::jRight: x = width() - textWidth - 2 + shift; break;
    }
    const int y = (height() - textHeight) / 2 + shift;

    auto draw = [&](int dx, int dy, const QColor& color) {
        p.setPen(color);
        p.drawText(QRect(x + dx, y + dy, textWidth + 4, textHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, m_caption);
    };

    const bool enabled = isEnabled();
    // A disabled button ignores its own text style and is always drawn engraved: a highlight copy
    // one pixel down and right, beneath the disabled colour.
    const TTextStyle style = enabled ? m_textStyle : TTextStyle::tsInset;
    const QColor textColor = enabled ? m_fontColor : m_disabledColor;
    switch (style) {
    case TTextStyle::tsNormal:
        break;
    case TTextStyle::tsRaised:
        draw(-1, -1, m_txtHilite);
        if (m_shadeType == TShadeType::stHeavy)
            draw(1, 1, m_txtShadow);
        break;
    case TTextStyle::tsInset:
        if (m_shadeType == TShadeType::stHeavy)
            draw(-1, -1, m_txtShadow);
        draw(1, 1, m_txtHilite);
        break;
    }
    // Last, so the text itself lies over its highlight and shadow copies.
    draw(0, 0, textColor);
}

void TGradBtn::paintFocus(QImage& image) const
{
    if (FocusMark::Shows(this)) {
        // The program's one keyboard mark, whatever ShowFocus says.
        QPainter p(&image);
        const qreal radius = m_cornerSize > 0 ? m_cornerSize / 2.0 : 3.0;
        FocusMark::Paint(p, QRectF(0, 0, width(), height()), radius);
        return;
    }
    // Inside the program only the keyboard mark shows: a frame left by a click would stay.
    if (!m_showFocus || !hasFocus() || TInputTracker::Current())
        return;
    // A dotted rectangle 2 pixels inside the edge, inverting every other pixel.
    const qreal dpr = image.devicePixelRatio();
    // scanLine works in device pixels, unlike QPainter, so the inset is scaled here: at a ratio of
    // 1.5 it is 3 pixels.
    const int x0 = static_cast<int>(2 * dpr);
    const int y0 = static_cast<int>(2 * dpr);
    const int x1 = image.width() - 1 - static_cast<int>(2 * dpr);
    const int y1 = image.height() - 1 - static_cast<int>(2 * dpr);
    if (x1 < x0 || y1 < y0)
        return;
    auto invert = [&image](int x, int y) {
        if ((x + y) % 2 == 0) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Flips red, green and blue and leaves the top byte alone. Inverting a pixel twice
            // would restore it, hence the checks for coinciding edges and the vertical loop that
            // skips the corners.
            line[x] ^= 0x00FFFFFF;
        }
    };
    for (int x = x0; x <= x1; ++x) {
        invert(x, y0);
        if (y1 != y0)
            invert(x, y1);
    }
    for (int y = y0 + 1; y < y1; ++y) {
        invert(x0, y);
        if (x1 != x0)
            invert(x1, y);
    }
}

// Later layers paint over earlier ones, so the order matters: the caption would vanish under the
// gradient. With the pixel ratio set, QPainter takes widget coordinates while the image keeps the
// full screen resolution.
QImage TGradBtn::RenderImage() const
{
    const qreal dpr = devicePixelRatioF();
    // An image of size zero would be null and could not be painted on, so each side is at least 1.
    QImage image(QSize(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr))),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels; this gives each one a value before the layers go on.
    image.fill(m_beginColor);
    paintGradient(image);
    paintFrame(image);
    paintCaption(image);
    paintFocus(image);
    return image;
}

void TGradBtn::paintEvent(QPaintEvent*)
{
    const QImage image = RenderImage();
    QPainter p(this);
    if (m_cornerSize <= 0) {
        p.drawImage(0, 0, image);
        return;
    }
    // Cut the image to the rounded rectangle with soft edges, then draw it in one step.
    QImage clipped(image.size(), QImage::Format_ARGB32_Premultiplied);
    clipped.setDevicePixelRatio(image.devicePixelRatio());
    clipped.fill(Qt::transparent);
    {
        QPainter cp(&clipped);
        cp.setRenderHint(QPainter::Antialiasing);
        // The corner size is the full width of the ellipse, so a size of 10 gives a radius of 5.
        const qreal r = m_cornerSize / 2.0;
        QPainterPath path;
        path.addRoundedRect(QRectF(1, 1, width() - 1, height() - 1), r, r);
        cp.fillPath(path, Qt::black);
        // SourceIn keeps the button's colours but takes the coverage from the black shape, so the
        // half-covered edge pixels blend with whatever the parent has drawn.
        cp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        cp.drawImage(0, 0, image);
    }
    p.drawImage(0, 0, clipped);
}

// ---- pressing and clicking ----

void TGradBtn::exchangeColors()
{
    // Swaps the stored fields themselves, so BeginColor() and EndColor() return each other's value
    // while the button is held down. The m_pressed checks in press() and release() keep one call
    // from swapping twice.
    std::swap(m_beginColor, m_endColor);
}

void TGradBtn::press()
{
    if (m_pressed)
        return;
    m_pressed = true;
    if (m_swapColors)
        exchangeColors();
    // Paints at once instead of waiting for the event loop, so the change is seen even if a click
    // handler then runs for long.
    repaint();
}

void TGradBtn::release()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_swapColors)
        exchangeColors();
    repaint();
}

// The handler runs before the signal. It must leave the button alive, since this method and
// mouseReleaseEvent go on using it afterwards; deleteLater() is suitable for closing a form from
// here.
void TGradBtn::click()
{
    if (OnClick)
        OnClick(this);
    emit clicked();
}

void TGradBtn::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // Takes the focus explicitly, so a press does so whatever the focus policy.
    setFocus(Qt::MouseFocusReason);
    m_leftHeld = true;
    m_inside = true;
    m_clicked = false;
    press();
}

void TGradBtn::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(e);
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_leftHeld) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    m_leftHeld = false;
    // Qt sends the release to the widget that got the press, even when the mouse has left it. Only
    // a release inside counts as a click, so dragging off cancels it.
    if (rect().contains(e->position().toPoint())) {
        m_clicked = true;
        // Before click(), so the button is already drawn raised, with its colours swapped back,
        // when the handler runs.
        release();
        click();
    }
    if (m_clicked) {
        m_clicked = false;
    } else {
        // Outside the button the last move has usually raised it already, and then this does
        // nothing.
        release();
    }
}

void TGradBtn::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_leftHeld) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    const bool inside = rect().contains(e->position().toPoint());
    // Acts only on crossing the edge: leaving raises the button, coming back presses it again, and
    // the hover handlers fire once per crossing.
    if (inside == m_inside)
        return;
    m_inside = inside;
    if (inside) {
        press();
        if (OnMouseEnter)
            OnMouseEnter(this);
    } else {
        release();
        if (OnMouseLeave)
            OnMouseLeave(this);
    }
}

void TGradBtn::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    m_hovered = true;
    update();
    // While the button is held, mouseMoveEvent tracks the crossings instead, and m_inside prevents
    // a second report of the same one. The hover light above is updated in either case.
    if (m_leftHeld || m_inside)
        return;
    m_inside = true;
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TGradBtn::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    m_hovered = false;
    update();
    // After a drag that ended outside, m_inside is already false, so a late leave event does not
    // call OnMouseLeave again.
    if (m_leftHeld || !m_inside)
        return;
    m_inside = false;
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TGradBtn::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // Clicks directly, without the pressed look; other keys go to the base class, which passes
        // them on to the parent.
        click();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TGradBtn::event(QEvent* e)
{
    if (e->type() == FocusMark::ChangedEvent()) {
        update();
        return true;
    }
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // Checks the id so that only this button's current mnemonic clicks it. The event counts as
        // handled even when the button is disabled or hidden.
        if (se->shortcutId() == m_shortcutId && m_shortcutId != 0) {
            if (isEnabled() && isVisible())
                click();
            return true;
        }
    }
    return QWidget::event(e);
}

void TGradBtn::focusInEvent(QFocusEvent* e)
{
    // Records the focus reason, which FocusMark::Shows falls back on when no tracker is running.
    FocusMark::NoteFocusIn(this, e->reason());
    QWidget::focusInEvent(e);
    update();
}

void TGradBtn::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TGradBtn::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        m_hovered = underMouse(); // no enter or leave reaches a disabled button
    // A repaint is enough for a new font, because the caption is measured afresh on each paint.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
}
