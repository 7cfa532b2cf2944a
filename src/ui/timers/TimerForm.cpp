/*
 * Builds the widgets of the timer list and its button column at fixed design-unit positions,
 * without setting captions, line texts or click handlers. TfrmTimer makes three separate panels:
 * the list with its ten rows, scroll pictures and counters, and two target panels.
 * TfrmTimerInterface makes the button container. None of the four gets a parent here, so the user
 * of these classes must put them in a host. The QPointer copies let the destructors cope with a
 * host that has already deleted them.
 */
#include "ui/timers/TimerForm.h"

#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QLabel>

namespace {

// Tops of the ten rows, 43 to 45 units apart. A row is 32 high, so the first ends at 145, before
// the second starts at 156, and the last ends at 542, above LinesDn at 551.
constexpr int kLineY[10] = {113, 156, 201, 245, 289, 332, 377, 421, 465, 510};

QFont arial(int designPx, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(designPx));
    font.setBold(bold);
    return font;
}

TClickLabel* lineLabel(QWidget* line, const QString& name, int x, int width, Qt::Alignment alignment)
{
    auto* label = new TClickLabel(line);
    label->setObjectName(name);
    // 5 units above, 22 of label and 5 below fill the 32 units of a row.
    DesignUnits::Place(label, x, 5, width, 22);
    // Callers pass the horizontal part; the vertical centring is added here for each column.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(arial(20));
    return label;
}

TClickLabel* panelLabel(QWidget* panel, const QString& name, int y, int height, int fontPx)
{
    auto* label = new TClickLabel(panel);
    label->setObjectName(name);
    // 4 + 152 + 4 units make up the 160-unit width of a target panel.
    DesignUnits::Place(label, 4, y, 152, height);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(arial(fontPx));
    return label;
}

TPictureBox* panelPicture(QWidget* panel, const QString& name, int y, int width, int height)
{
    auto* picture = new TPictureBox(panel);
    picture->setObjectName(name);
    DesignUnits::Place(picture, 0, y, width, height);
    picture->SetStretch(true);
    return picture;
}

TGradBtn* columnButton(QWidget* parent, const QString& name, int y)
{
    auto* button = new TGradBtn(parent);
    button->setObjectName(name);
    DesignUnits::Place(button, 15, y, 160, 49);
    button->SetBeginColor(TUtilities::ButtonGray);
    button->SetEndColor(Qt::white);
    button->SetShowFocus(true); // Enter presses the focused button: the user sees which
    button->SetTextStyle(TTextStyle::tsNormal);
    button->setFont(arial(20, true));
    button->SetFontColor(Qt::black);
    return button;
}

} // namespace

TfrmTimer::TfrmTimer()
    : pnlTimer(new TRoundPanel)
{
    pnlTimer->setObjectName(QStringLiteral("pnlTimer"));
    pnlTimer->resize(DesignUnits::Size(739, 620));
    pnlTimer->SetCornerRadius(10);
    pnlTimer->SetFill(QColor(255, 255, 255, 30), QColor(255, 255, 255, 8));
    pnlTimer->SetBorder(QColor(255, 255, 255, 40), 1);
    pnlTimer->SetCaptionFont(arial(24));
    pnlTimer->SetCaptionColor(TimerColors::kCream);
    pnlTimer->SetCaptionHeight(DesignUnits::Px(44));
    lblCaption = new QLabel(pnlTimer);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // As wide as the panel (739), so centring in the label also centres the caption over the
    // panel.
    DesignUnits::Place(lblCaption, 0, 6, 739, 40);
    lblCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCaption->setFont(arial(24));
    lblCaption->setStyleSheet(QStringLiteral("color: rgb(252, 248, 229); background: transparent;"));

    for (int i = 0; i < 10; ++i) {
        const int n = i + 1;
        Line& line = Lines[static_cast<std::size_t>(i)];
        // The row is the parent of its four column labels, so hiding, moving or deleting the row
        // takes them along.
        line.pline = new TClickLabel(pnlTimer);
        line.pline->setObjectName(QStringLiteral("pline%1").arg(n));
        DesignUnits::Place(line.pline, 5, kLineY[i], 726, 32);
        line.pline->setAutoFillBackground(true);
        // The columns run from 5 to 126, 132 to 346, 352 to 603 and 609 to 720: 6 units apart and
        // inside the 726-unit row.
        line.LM = lineLabel(line.pline, QStringLiteral("LM%1").arg(n), 5, 121, Qt::AlignLeft);
        line.LD = lineLabel(line.pline, QStringLiteral("LD%1").arg(n), 132, 214, Qt::AlignHCenter);
        line.LT = lineLabel(line.pline, QStringLiteral("LT%1").arg(n), 352, 251, Qt::AlignLeft);
        line.LA = lineLabel(line.pline, QStringLiteral("LA%1").arg(n), 609, 111, Qt::AlignLeft);
    }

    LinesUp = new TPictureBox(pnlTimer);
    LinesUp->setObjectName(QStringLiteral("LinesUp"));
    DesignUnits::Place(LinesUp, 679, 49, 50, 49);
    LinesUp->SetStretch(true);
    LinesDn = new TPictureBox(pnlTimer);
    LinesDn->setObjectName(QStringLiteral("LinesDn"));
    DesignUnits::Place(LinesDn, 679, 551, 50, 50);
    LinesDn->SetStretch(true);
    // The loop takes the addresses of the two members because it assigns the members themselves.
    // The counters differ in name and place, which are set after it.
    for (QLabel** counter : {&lblUp, &lblDown}) {
        *counter = new QLabel(pnlTimer);
        (*counter)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*counter)->setFont(arial(20, true));
        (*counter)->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    lblUp->setObjectName(QStringLiteral("lblUp"));
    lblDown->setObjectName(QStringLiteral("lblDown"));
    DesignUnits::Place(lblUp, 600, 60, 72, 26);
    DesignUnits::Place(lblDown, 600, 562, 72, 26);

    selectedApp = new QWidget;
    selectedApp->setObjectName(QStringLiteral("selectedApp"));
    selectedApp->resize(DesignUnits::Size(160, 257));
    // Created before its siblings: Qt stacks later children on top, so this full-size picture
    // stays behind the texts and the smaller picture. SelectedScene relies on the same order.
    imgSI3 = panelPicture(selectedApp, QStringLiteral("imgSI3"), 0, 160, 257);
    lblSR3 = panelLabel(selectedApp, QStringLiteral("lblSR3"), 15, 44, 20);
    imgSA3 = panelPicture(selectedApp, QStringLiteral("imgSA3"), 62, 160, 98);
    lblSA3 = panelLabel(selectedApp, QStringLiteral("lblSA3"), 162, 60, 20);

    SelectedScene = new QWidget;
    SelectedScene->setObjectName(QStringLiteral("SelectedScene"));
    SelectedScene->resize(DesignUnits::Size(160, 143));
    imgS1 = panelPicture(SelectedScene, QStringLiteral("imgS1"), 0, 160, 143);
    lblNr1 = panelLabel(SelectedScene, QStringLiteral("lblNr1"), 31, 26, 22);
    lblS1 = panelLabel(SelectedScene, QStringLiteral("lblS1"), 62, 66, 20);
    // The other widgets are children of these three and are deleted with them.
    m_panels = {pnlTimer, selectedApp, SelectedScene};
}

TfrmTimer::~TfrmTimer()
{
    // A QPointer becomes null when its widget is destroyed elsewhere, and deleting null does
    // nothing, so a panel is not deleted twice. One that still sits in a host leaves that host
    // when deleted.
    for (QPointer<QWidget>& panel : m_panels)
        delete panel.data();
}

TfrmTimerInterface::TfrmTimerInterface()
    : MainBtnContainer(new QWidget)
{
    MainBtnContainer->setObjectName(QStringLiteral("MainBtnContainer"));
    MainBtnContainer->resize(DesignUnits::Size(184, 616));
    // The buttons are 49 high. The first two are 9 units apart (49 to 58), then a gap of 20 (107
    // to 127) sets off the three that change the list.
    ButExit = columnButton(MainBtnContainer, QStringLiteral("ButExit"), 0);
    ButOK = columnButton(MainBtnContainer, QStringLiteral("ButOK"), 58);
    butToevoegen = columnButton(MainBtnContainer, QStringLiteral("butToevoegen"), 127);
    ButKopie = columnButton(MainBtnContainer, QStringLiteral("ButKopie"), 186);
    ButWissen = columnButton(MainBtnContainer, QStringLiteral("ButWissen"), 245);
    m_container = MainBtnContainer;
}

TfrmTimerInterface::~TfrmTimerInterface()
{
    delete m_container.data();
}
