/*
 * Builds the editor panel for one room or device: eight pictures to choose from with four
 * indicators above them, yes/no choices, a code made of a letter and a number, a description and a
 * preview tile. Small helpers make each kind of control so that the sections look alike, and the
 * constructor places them in design units. Nothing here reacts to a click or starts the timer; the
 * controls are public members for other code to fill and connect. Everything hangs under
 * AdvSmoothPanel1, so deleting that panel removes it all.
 */
#include "ui/rooms/RuimteAppSel.h"

#include "ui/common/Backdrop.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Columns are 180 apart: a picture of 160 and a gap of 20. The last one ends at 558 + 160 = 718,
// which leaves the same 18 at the right of the 736 wide panel as at the left.
constexpr int kPictureX[4] = {18, 198, 378, 558};
constexpr int kIndicatorX[4] = {18, 62, 105, 148};

QFont arial(int designPx, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(designPx));
    font.setBold(bold);
    return font;
}

// A titled section on the dark background, as the overview's rows look.
TRoundPanel* section(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    // The section is owned by its parent. Its caption strip takes the top 44 units, so the
    // controls of the lower sections start at 48 or below.
    auto* panel = new TRoundPanel(parent);
    panel->setObjectName(QLatin1String(name));
    DesignUnits::Place(panel, x, y, w, h);
    panel->SetCornerRadius(10);
    panel->SetFill(QColor(255, 255, 255, 30), QColor(255, 255, 255, 8));
    panel->SetBorder(QColor(255, 255, 255, 40), 1);
    panel->SetCaptionFont(arial(24));
    panel->SetCaptionColor(Qt::white);
    panel->SetCaptionHeight(DesignUnits::Px(44));
    return panel;
}

TPictureBox* picture(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* box = new TPictureBox(parent);
    box->setObjectName(name);
    DesignUnits::Place(box, x, y, w, h);
    box->SetStretch(true);
    return box;
}

// One ja/nee option: the choice picture with its caption beside it.
void choice(QWidget* panel, int x, const QString& imageName, const QString& labelName, TPictureBox*& image,
            TClickLabel*& label)
{
    // Picture and label share a middle line: 52 + 15 and 48 + 19 are both 67. The label starts 10
    // after the 30 wide picture and ends at x + 150, so a choice at 40 ends at 190, clear of the
    // next at 210.
    image = picture(panel, imageName, x, 52, 30, 30);
    image->setCursor(Qt::PointingHandCursor);
    label = new TClickLabel(panel);
    label->setObjectName(labelName);
    DesignUnits::Place(label, x + 40, 48, 110, 38);
    label->setFont(arial(22));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setCursor(Qt::PointingHandCursor);
}

QComboBox* dropDown(QWidget* parent, const char* name, int x, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    DesignUnits::Place(box, x, 48, 130, 38);
    box->addItems(items);
    box->setFont(arial(22));
    // Both lists hold 16 entries, so they open in full without scrolling.
    box->setMaxVisibleItems(16);
    // Colour #1A200B with white text, also in the open list.
    box->setStyleSheet(QStringLiteral(
        "QComboBox { color: white; background: #1A200B; border: 1px solid #5d6b3a; border-radius: 4px; padding-left: 8px; }"
        "QComboBox QAbstractItemView { color: white; background: #1A200B; selection-background-color: #5d6b3a; }"));
    return box;
}

} // namespace

QColor TfrmRuimteAppSel::DefaultMirrorColor()
{
    return QColor(192, 192, 192); // silver
}

TfrmRuimteAppSel::TfrmRuimteAppSel()
    : AdvSmoothPanel1(new TRoundPanel)
{
    AdvSmoothPanel1->setObjectName(QStringLiteral("AdvSmoothPanel1"));
    AdvSmoothPanel1->resize(DesignUnits::Size(736, 620));
    AdvSmoothPanel1->SetCornerRadius(10);
    AdvSmoothPanel1->SetTransparentFill();
    TBackdrop::AddTo(AdvSmoothPanel1);
    QWidget* root = AdvSmoothPanel1;

    pnlAfbeeldingen = section(root, "pnlAfbeeldingen", 0, 0, 736, 308);
    for (int i = 0; i < 8; ++i) {
        // The remainder gives the column and i < 4 the row: i = 5 lands at x 198, y 177. Object
        // names count from 1 but tags and the array from 0, so that picture is Image6 with tag 5.
        TPictureBox* image = picture(pnlAfbeeldingen, QStringLiteral("Image%1").arg(i + 1), kPictureX[i % 4],
                                     i < 4 ? 59 : 177, 160, 99);
        image->setCursor(Qt::PointingHandCursor);
        TUtilities::SetControlTag(image, i);
        Images[static_cast<std::size_t>(i)] = image;
    }
    for (int i = 0; i < 4; ++i) {
        // The indicators end at 4 + 30 = 34, inside the caption strip and above the first row of
        // pictures at 59.
        TPictureBox* indicator = picture(pnlAfbeeldingen, QStringLiteral("imgPIR%1").arg(i + 1), kIndicatorX[i], 4, 30, 30);
        indicator->setCursor(Qt::PointingHandCursor);
        Indicators[static_cast<std::size_t>(i)] = indicator;
    }

    // The lower sections keep their design tops; their heights leave a small gap instead of
    // overlapping, since see-through fills would show the overlap.
    pnlHeeftCodeSchijf = section(root, "pnlHeeftCodeSchijf", 0, 320, 384, 88);
    choice(pnlHeeftCodeSchijf, 40, QStringLiteral("imgCodeSchijfJa"), QStringLiteral("Label1"), imgCodeSchijfJa, Label1);
    choice(pnlHeeftCodeSchijf, 210, QStringLiteral("imgCodeSchijfNee"), QStringLiteral("Label2"), imgCodeSchijfNee, Label2);

    // The section above ends at 320 + 88 = 408, so a gap of 4 is left; this one ends at 501 and
    // the description starts at 505.
    pnlDimBaar = section(root, "pnlDimBaar", 0, 412, 384, 89);
    choice(pnlDimBaar, 40, QStringLiteral("imgDimJa"), QStringLiteral("dimbaarJa"), imgDimJa, dimbaarJa);
    choice(pnlDimBaar, 210, QStringLiteral("imgDimNee"), QStringLiteral("dimbaarNee"), imgDimNee, dimbaarNee);

    // This is exactly the rectangle of pnlDimBaar, and both have see-through fills, so only one of
    // the two can be shown at a time. Neither is hidden here.
    pnlCode = section(root, "pnlCode", 0, 412, 384, 89);
    QStringList letters;
    // A to P are 16 letters, so entry 0 is A and entry 15 is P; in the number list below, entry n
    // stands for n + 1.
    for (char c = 'A'; c <= 'P'; ++c)
        letters << QString(QLatin1Char(c));
    QStringList numbers;
    for (int n = 1; n <= 16; ++n)
        numbers << QString::number(n);
    kanaalBox = dropDown(pnlCode, "kanaalBox", 40, letters);
    nummerBox = dropDown(pnlCode, "nummerBox", 210, numbers);

    pnlOmschrijving = section(root, "pnlOmschrijving", 0, 505, 384, 102);
    edtOmschrijving = new QLineEdit(pnlOmschrijving);
    edtOmschrijving->setObjectName(QStringLiteral("edtOmschrijving"));
    DesignUnits::Place(edtOmschrijving, 20, 48, 344, 40);
    // The limit also holds for text set by the program: QLineEdit cuts off what is longer.
    edtOmschrijving->setMaxLength(kMaxDescriptionLength);
    edtOmschrijving->setFont(arial(22));
    edtOmschrijving->setFrame(false);
    QPalette editPalette = edtOmschrijving->palette();
    editPalette.setColor(QPalette::Base, Qt::white);
    editPalette.setColor(QPalette::Text, Qt::black);
    edtOmschrijving->setPalette(editPalette);
    edtOmschrijving->setAutoFillBackground(true);

    // The preview looks like a tile of the overview.
    pnlSelected = new TRoundPanel(root);
    pnlSelected->setObjectName(QStringLiteral("pnlSelected"));
    DesignUnits::Place(pnlSelected, 511, 395, 160, 207);
    pnlSelected->SetCornerRadius(10);
    pnlSelected->SetFill(Qt::white);
    pnlSelected->SetMirrorFill(DefaultMirrorColor(), Qt::white);
    // The picture takes the tile from 30 to 128, and the name below it starts at 136.
    imageSelected = picture(pnlSelected, QStringLiteral("imageSelected"), 0, 30, 160, 98);
    LR1 = new QLabel(pnlSelected);
    LR1->setObjectName(QStringLiteral("LR1"));
    DesignUnits::Place(LR1, 4, 136, 152, 62);
    LR1->setAlignment(Qt::AlignCenter);
    LR1->setWordWrap(true);
    LR1->setFont(arial(20));
    LR1->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    // Beside the receiver choices, where the picture area ends.
    lblCodeInfo = new QLabel(root);
    lblCodeInfo->setObjectName(QStringLiteral("lblCodeInfo"));
    DesignUnits::Place(lblCodeInfo, 396, 314, 336, 78);
    lblCodeInfo->setWordWrap(true);
    lblCodeInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCodeInfo->setFont(arial(17));
    lblCodeInfo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    m_panel = AdvSmoothPanel1;
    // As a child of the panel the timer stops and goes with it. Only its interval of 750 ms is set
    // here; it runs once something starts it.
    timerLeren = new QTimer(AdvSmoothPanel1);
    timerLeren->setObjectName(QStringLiteral("timerLeren"));
    timerLeren->setInterval(750);
}

TfrmRuimteAppSel::~TfrmRuimteAppSel()
{
    // Ours, hosted or not: a closed program leaves no stale controls in the host.
    delete m_panel.data();
}
