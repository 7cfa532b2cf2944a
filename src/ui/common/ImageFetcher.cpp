/*
 * Draws the interface pictures with QPainter and hands them out by reference. Get has the static
 * Render paint a picture on its first request and keeps the result for later calls. Render sizes
 * the image by the device pixel ratio and passes a painter to the routine for that kind of
 * picture; those routines work in logical units throughout. GetImageFetcher keeps one instance for
 * the whole program, and its ratio is fixed when it is made, so a later change of screens does not
 * redraw anything.
 */
#include "ui/common/ImageFetcher.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {

using Picture = TImageFetcher::Picture;

const QColor kDarkOlive(26, 32, 11);     // #1A200B, the program's dark green
const QColor kGreenLight(150, 196, 62);
const QColor kGreenDark(78, 120, 24);

// A tile: rounded body with a vertical gradient, a thin rim, and a green bar at the bottom.
// rx/ry differ for pictures that are stretched to another aspect ratio on screen.
void paintTile(QPainter& p, const QSizeF& size, bool selected, qreal rx, qreal ry, qreal barHeight)
{
    // Inset by half a unit because a pen is centred on its path: at ratio 1 a 130 wide tile has
    // its path from 0.5 to 129.5, and the one-unit rim fills whole pixels instead of blurring over
    // two.
    const QRectF body(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(body, rx, ry);

    QLinearGradient fill(0, 0, 0, size.height());
    if (selected) {
        fill.setColorAt(0.0, QColor(70, 84, 38));
        fill.setColorAt(0.35, QColor(38, 47, 17));
        fill.setColorAt(1.0, QColor(16, 20, 6));
    } else {
        fill.setColorAt(0.0, QColor(255, 255, 255));
        fill.setColorAt(0.55, QColor(236, 236, 232));
        fill.setColorAt(1.0, QColor(196, 198, 190));
    }
    p.fillPath(shape, fill);

    // A soft gloss over the upper part.
    QPainterPath gloss;
    // At a height of 198 the gloss shape ends at 2 + 83.16 = 85.16, while its gradient has already
    // faded to alpha 0 at 83.16, so no lower edge shows.
    gloss.addRoundedRect(QRectF(2, 2, size.width() - 4, size.height() * 0.42), rx - 1, ry - 1);
    QLinearGradient glossFill(0, 2, 0, size.height() * 0.42);
    glossFill.setColorAt(0, QColor(255, 255, 255, selected ? 46 : 120));
    glossFill.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(gloss.intersected(shape), glossFill);

    QPainterPath bar;
    bar.addRect(QRectF(0, size.height() - barHeight, size.width(), barHeight));
    // Cutting the bar to the body gives it the rounded bottom corners and keeps the area outside
    // them transparent.
    bar = bar.intersected(shape);
    QLinearGradient barFill(0, size.height() - barHeight, 0, size.height());
    barFill.setColorAt(0, selected ? QColor(164, 214, 70) : kGreenLight);
    barFill.setColorAt(1, selected ? QColor(92, 140, 28) : kGreenDark);
    p.fillPath(bar, barFill);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawLine(QPointF(rx * 0.6, size.height() - barHeight + 0.5),
               QPointF(size.width() - rx * 0.6, size.height() - barHeight + 0.5));

    // The rim comes last: the fills reach the same path and would cover its inner half.
    p.setPen(QPen(selected ? QColor(6, 8, 2) : QColor(150, 152, 142), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void paintIndicator(QPainter& p, Picture which)
{
    // Spans 1 to 24 of the 25 units, which leaves room for the outer half of the rim.
    const QRectF box(1, 1, 23, 23);
    QPainterPath shape;
    shape.addRoundedRect(box, 5, 5);
    QLinearGradient fill(0, 1, 0, 24);
    // PIsel and PINotSel share the dark body; only the check mark tells them apart.
    if (which == Picture::PIDisabled) {
        fill.setColorAt(0, QColor(196, 204, 150));
        fill.setColorAt(1, QColor(160, 170, 112));
    } else {
        fill.setColorAt(0, QColor(64, 76, 36));
        fill.setColorAt(1, kDarkOlive);
    }
    p.fillPath(shape, fill);
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(2.5, 2.5, 20, 9), 4, 4);
    p.fillPath(gloss, QColor(255, 255, 255, which == Picture::PIDisabled ? 70 : 38));
    p.setPen(QPen(which == Picture::PIDisabled ? QColor(132, 142, 92) : QColor(8, 10, 3), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    if (which == Picture::PIsel) {
        QPainterPath check;
        check.moveTo(6.5, 12.8);
        check.lineTo(10.6, 17.0);
        check.lineTo(18.6, 7.4);
        // The brush is still off from the rim, so the open check path is stroked and not filled as
        // a triangle.
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
    }
}

void paintLeds(QPainter& p, Picture which)
{
    struct Lamp {
        qreal x;
        QColor lit;
        bool on;
    };
    // Each lamp tests for its own picture, so at most one is lit, and LedsNone lights none.
    const Lamp lamps[] = {
        {10.5, QColor(235, 40, 30), which == Picture::LedsRed},
        {32.0, QColor(60, 220, 50), which == Picture::LedsGreen},
        {53.5, QColor(255, 214, 30), which == Picture::LedsYellow},
    };
    const qreal cy = 8.0;
    const qreal r = 6.2;
    for (const Lamp& lamp : lamps) {
        const QPointF c(lamp.x, cy);
        if (lamp.on) {
            // The glow has a radius of 6.2 + 2 = 8.2 and starts to fade at 0.6 of it, 4.92. The
            // lamp body, drawn afterwards, covers the inside, so only the outer part of the fade
            // remains visible.
            QRadialGradient glow(c, r + 2);
            QColor halo = lamp.lit;
            halo.setAlpha(110);
            glow.setColorAt(0.6, halo);
            glow.setColorAt(1, QColor(lamp.lit.red(), lamp.lit.green(), lamp.lit.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, r + 2, r + 2);
        }
        // The gradient's centre lies up and to the left of the lamp's, which makes the lamp look
        // round and lit from that side.
        QRadialGradient body(c + QPointF(-1.8, -2.0), r * 1.3);
        if (lamp.on) {
            body.setColorAt(0, lamp.lit.lighter(170));
            body.setColorAt(0.45, lamp.lit);
            body.setColorAt(1, lamp.lit.darker(150));
        } else {
            body.setColorAt(0, QColor(150, 160, 104));
            body.setColorAt(0.5, QColor(104, 114, 64));
            body.setColorAt(1, QColor(62, 70, 32));
        }
        p.setBrush(body);
        p.setPen(QPen(QColor(30, 36, 14), 0.8));
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, lamp.on ? 170 : 70));
        p.drawEllipse(c + QPointF(-1.9, -2.3), 1.9, 1.3);
    }
}

void paintPline(QPainter& p, Picture which)
{
    // The four pictures reduce to two switches, direction and pressed state; PlineDnU is the one
    // with both false.
    const bool up = which == Picture::PlineUpU || which == Picture::PlineUpD;
    const bool pressed = which == Picture::PlineUpD || which == Picture::PlineDnD;
    const QRectF box(1, 1, 38, 38);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    // Brushed metal: light at the top, a darker band below the middle, lighter again.
    QLinearGradient metal(0, 1, 0, 39);
    // Pressed, the metal runs from dark to light instead, so the button looks sunken.
    if (pressed) {
        metal.setColorAt(0, QColor(128, 132, 136));
        metal.setColorAt(0.5, QColor(168, 172, 176));
        metal.setColorAt(1, QColor(204, 207, 210));
    } else {
        metal.setColorAt(0, QColor(250, 251, 252));
        // The stops at 0.48 and 0.52 squeeze this change into 0.04 x 38, about 1.5 units, so it
        // reads as an edge and not as a slow fade.
        metal.setColorAt(0.48, QColor(206, 209, 213));
        metal.setColorAt(0.52, QColor(182, 186, 191));
        metal.setColorAt(1, QColor(226, 228, 231));
    }
    p.fillPath(shape, metal);
    p.setPen(QPen(pressed ? QColor(70, 74, 78) : QColor(120, 124, 130), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    QPainterPath inner;
    // Moving in by 1.5 and cutting the radius from 8 to 6.5 keeps the inner corners parallel to
    // the outer ones.
    inner.addRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 6.5, 6.5);
    p.setPen(QPen(QColor(255, 255, 255, pressed ? 40 : 150), 1));
    p.drawPath(inner);

    // A pressed arrow moves one unit right and down: the tip of the up arrow goes from (20, 11) to
    // (21, 12).
    const qreal shift = pressed ? 1.0 : 0.0;
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(20 + shift, 11 + shift);
        arrow.lineTo(30 + shift, 25 + shift);
        arrow.lineTo(10 + shift, 25 + shift);
    } else {
        arrow.moveTo(20 + shift, 29 + shift);
        arrow.lineTo(30 + shift, 15 + shift);
        arrow.lineTo(10 + shift, 15 + shift);
    }
    arrow.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.0));
    p.setBrush(Qt::NoBrush);
    // A light copy one unit lower goes first; the arrow then covers all but its lower edge, which
    // makes it look engraved.
    p.drawPath(arrow.translated(0, 1));
    // Covers the reach of both released arrows, 11 to 25 for up and 15 to 29 for down.
    QLinearGradient arrowFill(0, 11, 0, 29);
    arrowFill.setColorAt(0, QColor(56, 68, 28));
    arrowFill.setColorAt(1, kDarkOlive);
    p.setPen(QPen(QColor(12, 15, 5), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(arrowFill);
    p.drawPath(arrow);
}

qreal screensDevicePixelRatio()
{
    // Stays 1.0 without an application object. Taking the highest ratio means pictures are scaled
    // down on the other screens, never up.
    qreal dpr = 1.0;
    if (qGuiApp) {
        const auto screens = QGuiApplication::screens();
        for (const QScreen* screen : screens)
            dpr = std::max(dpr, screen->devicePixelRatio());
    }
    return dpr;
}

} // namespace

// Without a default case, a compiler that checks switches can report a new picture that has no
// size here. A value outside the enum ends in an invalid QSize.
QSize TImageFetcher::LogicalSize(Picture which)
{
    switch (which) {
    case Picture::Selected:
    case Picture::NotSelected:
    case Picture::SceneNotSelected:
    case Picture::SceneSelected:
        return QSize(130, 198);
    case Picture::PIsel:
    case Picture::PINotSel:
    case Picture::PIDisabled:
        return QSize(25, 25);
    case Picture::LedsNone:
    case Picture::LedsRed:
    case Picture::LedsGreen:
    case Picture::LedsYellow:
        return QSize(64, 16);
    case Picture::PlineUpU:
    case Picture::PlineUpD:
    case Picture::PlineDnU:
    case Picture::PlineDnD:
        return QSize(40, 40);
    }
    return QSize();
}

// Returns string literals, so the pointer stays valid for the whole run; a value outside the enum
// gives an empty string, not null.
const char* TImageFetcher::Name(Picture which)
{
    switch (which) {
    case Picture::Selected: return "imgSelected";
    case Picture::NotSelected: return "imgNotSelected";
    case Picture::PIsel: return "imgPIsel";
    case Picture::PINotSel: return "imgPINotSel";
    case Picture::PIDisabled: return "imgPIDisabled";
    case Picture::LedsNone: return "imgLedsNone";
    case Picture::LedsRed: return "imgLedsRed";
    case Picture::LedsGreen: return "imgLedsGreen";
    case Picture::LedsYellow: return "imgLedsYellow";
    case Picture::SceneNotSelected: return "imgSceneNotSelected";
    case Picture::SceneSelected: return "imgSceneSelected";
    case Picture::PlineUpU: return "imgPlineUpU";
    case Picture::PlineUpD: return "imgPlineUpD";
    case Picture::PlineDnU: return "imgPlineDnU";
    case Picture::PlineDnD: return "imgPlineDnD";
    }
    return "";
}

QImage TImageFetcher::Render(Picture which, qreal dpr)
{
    dpr = std::max<qreal>(1.0, dpr);
    const QSize logical = LogicalSize(which);
    // Fractional ratios round to whole pixels: a 25 unit indicator at 1.25 gives 31.25, so 31
    // pixels.
    QImage image(QSize(qRound(logical.width() * dpr), qRound(logical.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter is opened, which then maps logical units to pixels by itself.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case Picture::Selected:
    case Picture::NotSelected:
        paintTile(p, logical, which == Picture::Selected, 9, 9, 15);
        break;
    // Shrinking the height from 198 to 116 turns a vertical radius of 9 x 198 / 116 = 15.36 back
    // into 9, and a bar of 20.48 back into 12. The width stays 130, so the horizontal radius needs
    // no correction.
    case Picture::SceneNotSelected:
    case Picture::SceneSelected:
        // Shown stretched to 160x143 design units (130x116 pixels): pre-stretch the
        // corners and the bar so they look round and even there.
        paintTile(p, logical, which == Picture::SceneSelected, 9, 9 * 198.0 / 116.0, 12 * 198.0 / 116.0);
        break;
    case Picture::PIsel:
    case Picture::PINotSel:
    case Picture::PIDisabled:
        paintIndicator(p, which);
        break;
    case Picture::LedsNone:
    case Picture::LedsRed:
    case Picture::LedsGreen:
    case Picture::LedsYellow:
        paintLeds(p, which);
        break;
    case Picture::PlineUpU:
    case Picture::PlineUpD:
    case Picture::PlineDnU:
    case Picture::PlineDnD:
        paintPline(p, which);
        break;
    }
    return image;
}

TImageFetcher::TImageFetcher(qreal dpr)
    : m_dpr(dpr > 0 ? dpr : screensDevicePixelRatio())
{
}

// Fills the mutable cache without a lock, so calls belong on one thread. The returned reference
// stays valid as long as the fetcher, because the array never moves its elements.
const QImage& TImageFetcher::Get(Picture which) const
{
    const auto index = static_cast<std::size_t>(which);
    // Selected has index 0, so this call cannot recurse again. The array size must grow with the
    // enum: a sixteenth picture would have index 15 and come out as Selected.
    if (index >= m_pictures.size())
        return Get(Picture::Selected);
    QImage& picture = m_pictures[index];
    if (picture.isNull())
        picture = Render(which, m_dpr);
    return picture;
}

TImageFetcher* GetImageFetcher()
{
    // Lives until the program ends, like the form that held the pictures.
    static std::unique_ptr<TImageFetcher> fetcher;
    // Created on the first call and not at program start, because the constructor asks the screens
    // for their ratio and would settle for 1.0 before the application object exists.
    if (!fetcher)
        fetcher = std::make_unique<TImageFetcher>();
    return fetcher.get();
}
