/*
 * Builds the settings screen as one 598 by 504 panel and fills it with widgets at fixed pixel
 * places. Small builders make a labelled, styled child of a given parent, and the constructor
 * calls them from top to bottom, keeping the results in the form's public pointers. No clicks are
 * connected and no texts are filled in here, so the form is inert until other code drives it. The
 * panel owns its children, and the form holds the panel through a guarded pointer, since a host
 * may delete it first.
 */
#include "ui/settings/Extra.h"

#include "ui/common/Backdrop.h"
#include "ui/common/ScreenFocus.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {

// The dark green of the settings' fields (colour value 729114).
const char* const kFieldStyle = "background: #1A200B; color: white; border: 1px solid #3c4a22; padding-left: 3px;";
// Border width and padding are the same as in the normal style, so the text does not shift when a
// field changes between the two.
const char* const kInvalidFieldStyle = "background: #b00000; color: white; border: 1px solid #ff6060; padding-left: 3px;";

// A pixel size, not a point size, keeps the text in proportion to the fixed pixel geometry
// whatever the screen's DPI.
QFont arialPx(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

// The parent owns the label, so nobody deletes it separately. The text is left empty for the code
// that uses the form.
QLabel* whiteLabel(QWidget* parent, int x, int y, int w, int h, int fontPx, const char* name)
{
    auto* label = new QLabel(parent);
    label->setGeometry(x, y, w, h);
    label->setFont(arialPx(fontPx));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setObjectName(QLatin1String(name));
    return label;
}

// A header: white text on a bar.
QLabel* header(QWidget* parent, int x, int y, int w, const char* name)
{
    // The bar and the label are siblings. The bar has to be made first, because Qt stacks later
    // children higher and the text must lie over the bar.
    auto* bar = new TRoundPanel(parent);
    bar->setGeometry(x, y, w, 30);
    bar->SetCornerRadius(6);
    bar->SetFill(QColor(255, 255, 255, 46), QColor(255, 255, 255, 14));
    bar->SetBorder(QColor(255, 255, 255, 50), 1);
    // The text is inset by 10 pixels on both sides: a header at x 7 with width 200 gets a label at
    // x 17 with width 180.
    QLabel* label = whiteLabel(parent, x + 10, y, w - 20, 30, 17, name);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

QComboBox* combo(QWidget* parent, int x, int y, int w, bool editable, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setGeometry(x, y, w, 26);
    box->setEditable(editable);
    box->setFont(arialPx(15));
    // The field style fills %1 for the box itself. The drop-down list is a separate view, so it
    // needs its own colours in the same sheet.
    box->setStyleSheet(QStringLiteral("QComboBox { %1 } QComboBox QAbstractItemView { background: #1A200B; color: white; "
                                      "selection-background-color: #4d6b1f; }")
                           .arg(QLatin1String(kFieldStyle)));
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit* edit(QWidget* parent, int x, int y, int maxLength, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setGeometry(x, y, 33, 24);
    // This limits the number of characters, not the value: with three places 999 can still be
    // typed, so the range has to be checked elsewhere.
    field->setMaxLength(maxLength);
    field->setFont(arialPx(15));
    field->setFrame(false);
    field->setStyleSheet(QLatin1String(kFieldStyle));
    field->setObjectName(QLatin1String(name));
    return field;
}

TGradBtn* button(QWidget* parent, int x, int y, const char* name)
{
    auto* b = new TGradBtn(parent);
    b->setGeometry(x, y, 130, 40);
    b->SetBeginColor(TUtilities::ButtonGray);
    b->SetEndColor(Qt::white);
    b->SetShowFocus(true); // Enter presses the focused button: the user sees which
    b->SetTextStyle(TTextStyle::tsNormal);
    b->SetFontColor(Qt::black);
    b->setFont(arialPx(19));
    b->setObjectName(QLatin1String(name));
    return b;
}

// Makes one clickable half of a yes/no pair. No image is set here, so the picture stays blank
// until the form's user gives it one.
TPictureBox* choice(QWidget* parent, int x, int y, const char* name)
{
    auto* picture = new TPictureBox(parent);
    picture->setGeometry(x, y, 25, 25);
    picture->SetStretch(true);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setObjectName(QLatin1String(name));
    return picture;
}

// The clickable text beside a choice picture. Its width of 55 lets two pairs fit on a line: the
// first label runs from x 63 to 118 and the second picture starts at 121.
TClickLabel* choiceLabel(QWidget* parent, int x, int y, const char* name)
{
    auto* label = new TClickLabel(parent);
    label->setGeometry(x, y, 55, 22);
    label->setFont(arialPx(16));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setCursor(Qt::PointingHandCursor);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TfrmExtra::TfrmExtra()
    : pnlExtra(new TRoundPanel)
{
    // The guarded pointer turns null when a host deletes the panel, while the plain pnlExtra
    // pointer would keep its old address.
    m_owned = pnlExtra;
    QWidget* p = pnlExtra;
    pnlExtra->setObjectName(QStringLiteral("pnlExtra"));
    pnlExtra->resize(598, 504);
    pnlExtra->SetCornerRadius(10);
    pnlExtra->SetTransparentFill();
    // The window's artwork under the screen, so the overview below does not shine through,
    // and the screen's own frame with its caption over it.
    pnlFrame = new TRoundPanel(p);
    pnlFrame->setGeometry(0, 0, 598, 504);
    pnlFrame->SetCornerRadius(10);
    pnlFrame->SetFill(QColor(255, 255, 255, 34), QColor(255, 255, 255, 10));
    pnlFrame->SetBorder(QColor(255, 255, 255, 40), 1);
    pnlFrame->SetCaptionFont(arialPx(24));
    pnlFrame->SetCaptionColor(Qt::white);
    pnlFrame->SetCaptionHeight(40);
    pnlFrame->setObjectName(QStringLiteral("pnlExtraFrame"));
    TBackdrop::AddTo(p);

    lblVersie = whiteLabel(p, 388, 8, 150, 20, 12, "lblVersie");
    lblVersie->setAlignment(Qt::AlignRight | Qt::AlignTop);

    lblLanguage = header(p, 7, 45, 200, "lblLanguage");
    cmbxTaal = combo(p, 7, 94, 200, false, "cmbxTaal");

    lblHints = header(p, 7, 133, 200, "lblHints");
    imgHintsJa = choice(p, 33, 171, "imgHintsJa");
    lblHintsJa = choiceLabel(p, 63, 174, "lblHintsJa");
    imgHintsNee = choice(p, 121, 171, "imgHintsNee");
    lblHintsNee = choiceLabel(p, 151, 174, "lblHintsNee");

    lblOudModel = header(p, 7, 205, 200, "lblOudModel");
    imgOudModelJa = choice(p, 33, 244, "imgOudModelJa");
    lblOudModelJa = choiceLabel(p, 63, 247, "lblOudModelJa");
    imgOudModelNee = choice(p, 121, 244, "imgOudModelNee");
    lbllblOudModelNee = choiceLabel(p, 151, 247, "lbllblOudModelNee");

    lblBestand = header(p, 224, 45, 367, "lblBestand");
    // The one editable list on the form: besides picking an existing configuration the user can
    // type a new name, and the handlers read whatever text stands in it.
    cmbxLaden = combo(p, 231, 95, 200, true, "cmbxLaden");
    ButLaden = button(p, 455, 88, "ButLaden");
    ButOpslaan = button(p, 455, 144, "ButOpslaan");
    butVerwijderen = button(p, 455, 200, "butVerwijderen");
    butImport = button(p, 263, 144, "butImport");
    butExport = button(p, 263, 200, "butExport");
    Gauge1 = new QProgressBar(p);
    Gauge1->setGeometry(263, 259, 322, 17);
    Gauge1->setTextVisible(false);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar { background: #1A200B; border: 1px solid #3c4a22; }"
                                         "QProgressBar::chunk { background: #8dbb3c; }"));
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // Stays hidden until an export or import reports its first step.
    Gauge1->hide();

    lblLocatie = header(p, 7, 286, 584, "lblLocatie");
    lblLand = whiteLabel(p, 33, 317, 210, 22, 16, "lblLand");
    cmbxLand = combo(p, 33, 342, 210, false, "cmbxLand");
    lblPlaats = whiteLabel(p, 33, 373, 210, 22, 16, "lblPlaats");
    cmbxPlaats = combo(p, 33, 396, 210, false, "cmbxPlaats");
    // Country, then its city, then the coordinates beside them.
    for (QWidget* place : {static_cast<QWidget*>(cmbxLand), static_cast<QWidget*>(cmbxPlaats)})
        place->setProperty(ScreenFocus::kColumnProperty, QStringLiteral("place"));

    // Under the edits, so that its hint shows where the disabled controls take no mouse.
    ImgCoords = new QWidget(p);
    // Covers x 312 to 577 and y 328 to 433, which encloses the six coordinate controls (x 324 to
    // 565, y 342 to 422). Keep this area in step when they move, and keep it created before them,
    // or it would lie on top and take their mouse.
    ImgCoords->setGeometry(312, 328, 265, 105);
    ImgCoords->setObjectName(QStringLiteral("ImgCoords"));

    edLonEB = edit(p, 324, 343, 3, "edLonEB");
    edLonEBmin = edit(p, 364, 343, 2, "edLonEBmin");
    cmbxLonEW = combo(p, 404, 342, 161, false, "cmbxLonEW");
    edLatEB = edit(p, 324, 397, 2, "edLatEB");
    edLatEBmin = edit(p, 364, 397, 2, "edLatEBmin");
    cmbxLatNS = combo(p, 404, 396, 161, false, "cmbxLatNS");
    // Longitude row first, then latitude, each from left to right. The copy below has no bounds
    // check, so this list and coordinateControls must keep the same length.
    QWidget* controls[6] = {edLonEB, edLonEBmin, cmbxLonEW, edLatEB, edLatEBmin, cmbxLatNS};
    std::copy(std::begin(controls), std::end(controls), std::begin(coordinateControls));

    lblDaylight = whiteLabel(p, 33, 443, 260, 22, 16, "lblDaylight");
    lblSunRise = whiteLabel(p, 324, 443, 150, 22, 16, "lblSunRise");
    lblZonOp = whiteLabel(p, 481, 443, 80, 22, 16, "lblZonOp");
    lblSunSet = whiteLabel(p, 324, 468, 150, 22, 16, "lblSunSet");
    lblZonOnder = whiteLabel(p, 481, 468, 80, 22, 16, "lblZonOnder");
}

TfrmExtra::~TfrmExtra()
{
    // Takes all the child widgets along. If the host has already destroyed the panel the pointer
    // is null and the delete does nothing.
    delete m_owned.data();
}

// Swaps the whole style sheet, so any other styling set on the edit is lost. The caller must call
// it again with false to get the normal look back.
void TfrmExtra::MarkInvalid(QLineEdit* edit, bool invalid)
{
    edit->setStyleSheet(QLatin1String(invalid ? kInvalidFieldStyle : kFieldStyle));
    // Keeps the state readable on the widget itself. The colour does not depend on it, as neither
    // style sheet selects on this property.
    edit->setProperty("invalid", invalid);
}
