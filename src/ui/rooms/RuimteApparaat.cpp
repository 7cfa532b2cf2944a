/*
 * Builds the controls of a form with two rows of four tiles on one 736 by 620 panel, and leaves
 * pictures and caption texts empty for other code to fill. The constructor makes the panel, has
 * makeRow build the upper and the lower row, then adds the LED pictures and command marks of the
 * lower row. All controls are direct children of the panel, so creation order is also stacking
 * order: what is made later lies on top. Tags count from 0 and object names from 1.
 */
#include "ui/rooms/RuimteApparaat.h"

#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QLabel>

namespace {

// Tiles are 160 wide with a gap of 20: 18 + 160 + 20 = 198. The last one ends at 718, which leaves
// the same margin of 18 on the right.
constexpr int kTileX[4] = {18, 198, 378, 558};
constexpr int kIndicatorX[4] = {18, 62, 105, 148};

// The kind comes first in the result although it is the second argument: ("R", "imgPI", 1) gives
// "imgPIR1".
QString name(const char* prefix, const char* kind, int n)
{
    return QStringLiteral("%1%2%3").arg(QLatin1String(kind), QLatin1String(prefix)).arg(n);
}

} // namespace

TRuimteApparaat::TRuimteApparaat()
    : pnlRuimteApparaat(new TRoundPanel)
{
    pnlRuimteApparaat->setObjectName(QStringLiteral("pnlRuimteApparaat"));
    pnlRuimteApparaat->resize(DesignUnits::Size(736, 620));
    pnlRuimteApparaat->SetCornerRadius(10);
    pnlRuimteApparaat->SetTransparentFill();

    // The upper row covers 0 to 308 and the lower one 313 to 620, the panel's full height.
    Ruimtes = makeRow(0, 308, 4, 52, 197, "R");
    Apparaten = makeRow(313, 307, 316, 364, 510, "A");
    Ruimtes.Background->setObjectName(QStringLiteral("imgRuimtes"));
    Apparaten.Background->setObjectName(QStringLiteral("imgApparaten"));
    Ruimtes.Title->setObjectName(QStringLiteral("lblRuimtes"));
    Apparaten.Title->setObjectName(QStringLiteral("lblApparaten"));

    // An LED picture is 79 wide, so an offset of 40 or 41 from the tile's left edge centres it in
    // the 160.
    constexpr int ledX[4] = {59, 239, 418, 598};
    for (int i = 0; i < 4; ++i) {
        auto* leds = new TPictureBox(pnlRuimteApparaat);
        DesignUnits::Place(leds, ledX[i], 585, 79, 19);
        leds->setObjectName(QStringLiteral("imgLeds%1").arg(i + 1));
        leds->SetStretch(true);
        // The same position the tile's other controls carry, so a lookup by tag treats the LEDs as
        // part of the tile.
        TUtilities::SetControlTag(leds, i);
        leds->hide();
        imgLeds[static_cast<std::size_t>(i)] = leds;
    }

    QFont markFont(QStringLiteral("Arial"));
    markFont.setPixelSize(DesignUnits::FontPx(16));
    markFont.setBold(true);
    for (int i = 0; i < 4; ++i) {
        // In the tile's frame above its picture; clicks go through to the tile.
        auto* mark = new QLabel(pnlRuimteApparaat);
        mark->setObjectName(QStringLiteral("lblLastA%1").arg(i + 1));
        // Inset by 8 on both sides (8 + 144 + 8 = 160). It ends at 397, just above the picture,
        // which starts at 364 + 37 = 401.
        DesignUnits::Place(mark, kTileX[i] + 8, 369, 144, 28);
        mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mark->setFont(markFont);
        // A dark pill: readable on the selected tile's dark frame and on the light one.
        mark->setStyleSheet(QStringLiteral("color: white; background: rgba(26, 32, 11, 215); border-radius: 6px;"
                                           " padding: 0px 6px;"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
        lblLastCommand[static_cast<std::size_t>(i)] = mark;
    }
}

TRuimteApparaat::~TRuimteApparaat()
{
    // Once the panel has a parent, that parent deletes it. A panel without one is deleted here,
    // and its child controls go with it.
    if (!pnlRuimteApparaat->parent())
        delete pnlRuimteApparaat;
}

// Every top is measured from the panel, not from the row, so moving a row means changing all of
// them together.
TRuimteApparaat::Row TRuimteApparaat::makeRow(int top, int height, int titleTop, int tileTop, int captionTop,
                                              const char* prefix)
{
    Row row{};
    row.Background = new TRoundPanel(pnlRuimteApparaat);
    DesignUnits::Place(row.Background, 0, top, 736, height);
    row.Background->SetCornerRadius(10);
    row.Background->SetFill(QColor(255, 255, 255, 30), QColor(255, 255, 255, 8));
    row.Background->SetBorder(QColor(255, 255, 255, 40), 1);

    row.Title = new QLabel(pnlRuimteApparaat);
    DesignUnits::Place(row.Title, 0, titleTop, 736, 40);
    row.Title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(DesignUnits::FontPx(26));
    row.Title->setFont(titleFont);
    TUtilities::SetPaletteColour(row.Title, QPalette::WindowText, Qt::white);

    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(DesignUnits::FontPx(20));
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* indicator = new TPictureBox(pnlRuimteApparaat);
        // The title spans the full width at this same height. The indicators are made after it, so
        // they lie above it and receive the clicks.
        DesignUnits::Place(indicator, kIndicatorX[i], titleTop, 30, 30);
        indicator->SetStretch(true);
        indicator->setObjectName(name(prefix, "imgPI", i + 1));
        indicator->setCursor(Qt::PointingHandCursor);
        row.Indicators[at] = indicator;

        auto* background = new TPictureBox(pnlRuimteApparaat);
        DesignUnits::Place(background, kTileX[i], tileTop, 160, 243);
        background->SetStretch(true);
        background->setObjectName(name(prefix, "imgBG", i + 1));
        row.TileBackgrounds[at] = background;

        auto* picture = new TPictureBox(pnlRuimteApparaat);
        DesignUnits::Place(picture, kTileX[i], tileTop + 37, 160, 98);
        picture->SetStretch(true);
        picture->setObjectName(name(prefix, "img", i + 1));
        row.Pictures[at] = picture;

        auto* caption = new TClickLabel(pnlRuimteApparaat);
        DesignUnits::Place(caption, kTileX[i], captionTop, 160, 44);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        caption->setFont(captionFont);
        caption->setObjectName(name(prefix, "lbl", i + 1));
        row.Captions[at] = caption;

        // The tag maps a click on any control of the tile to its position.
        for (QObject* control : {static_cast<QObject*>(background), static_cast<QObject*>(picture),
                                 static_cast<QObject*>(caption)})
            TUtilities::SetControlTag(control, i);
    }
    return row;
}
