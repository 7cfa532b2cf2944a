/*
 * Picks one command number for a timer action: 0 for off, 17 for on, or a dim level from 1 to 16.
 * Each button writes Command at once, and showLooks then marks the button that matches it. The dim
 * level is kept as the text of LDimmer, which dimLevel reads back, so the label must hold a plain
 * number. Command changes before OK is pressed, so a caller has to look at the dialog's result to
 * tell a cancelled choice.
 */
#include "ui/timers/ProgSelAktie.h"
#include "ui/common/ArrowGrid.h"

#include "core/Language.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"

#include <QLabel>

namespace {

constexpr int kOff = 0;
constexpr int kOn = 17;
// Stands in the label when the command carries no level: opened with 17, it shows 8, and a click
// on ButDimmer makes Command 8.
constexpr int kDefaultLevel = 8;

} // namespace

TFormAktie::TFormAktie(int command, bool isDimmable, QWidget* parent)
    : TTimerDialog(parent, 433, 335, 25, 276)
    , Command(command)
{
    setObjectName(QStringLiteral("FormAktie"));
    pnlAktie = makePanel(15, 10, 403, 245, GetLangText(Text::Command));
    pnlAktie->setObjectName(QStringLiteral("pnlAktie"));
    ButOn = makeButton(pnlAktie, 20, 62, 175, 52, GetLangText(Text::On));
    ButOn->setObjectName(QStringLiteral("ButOn"));
    ButOff = makeButton(pnlAktie, 208, 62, 175, 52, GetLangText(Text::Off));
    ButOff->setObjectName(QStringLiteral("ButOff"));
    ButDimmer = makeButton(pnlAktie, 20, 150, 175, 52, GetLangText(Text::DimValue));
    ButDimmer->setObjectName(QStringLiteral("ButDimmer"));
    ButDimDn = makeButton(pnlAktie, 208, 150, 52, 52, QStringLiteral("-"));
    ButDimDn->setObjectName(QStringLiteral("ButDimDn"));
    LDimmer = makeLabel(pnlAktie, 264, 150, 66, 52, Qt::AlignCenter);
    LDimmer->setObjectName(QStringLiteral("LDimmer"));
    QFont levelFont = LDimmer->font();
    levelFont.setPixelSize(DesignUnits::FontPx(26));
    levelFont.setBold(true);
    LDimmer->setFont(levelFont);
    LDimmer->setText(QString::number(kDefaultLevel));
    ButDimUp = makeButton(pnlAktie, 331, 150, 52, 52, QStringLiteral("+"));
    ButDimUp->setObjectName(QStringLiteral("ButDimUp"));

    new TArrowGrid(this, {ButOn, ButOff, ButDimmer, ButDimDn, ButDimUp});

    ButOn->OnClick = [this](TGradBtn*) { OnClick(); };
    ButOff->OnClick = [this](TGradBtn*) { OffClick(); };
    ButDimmer->OnClick = [this](TGradBtn*) { DimmerClick(); };
    ButDimDn->OnClick = [this](TGradBtn*) { DimDnClick(); };
    ButDimUp->OnClick = [this](TGradBtn*) { DimUpClick(); };
    finishForm();

    if (isDimmable) {
        LDimmer->setText(QString::number(Command >= 1 && Command <= 16 ? Command : kDefaultLevel));
    } else {
        for (TGradBtn* button : {ButDimmer, ButDimDn, ButDimUp})
            button->setEnabled(false);
        LDimmer->hide();
    }
    showLooks();
}

int TFormAktie::dimLevel() const
{
    return LDimmer->text().toInt();
}

void TFormAktie::OnClick()
{
    Command = kOn;
    showLooks();
}

void TFormAktie::OffClick()
{
    Command = kOff;
    showLooks();
}

void TFormAktie::DimmerClick()
{
    Command = dimLevel();
    showLooks();
}

void TFormAktie::DimDnClick()
{
    // Stops at 1 because 0 is the off command. The level is chosen even when it can't go lower, so
    // one click here turns an on command into a dim level: with 8 shown, 17 becomes 7.
    if (dimLevel() > 1)
        LDimmer->setText(QString::number(dimLevel() - 1));
    DimmerClick();
}

void TFormAktie::DimUpClick()
{
    // Stops at 16 because 17 is the on command.
    if (dimLevel() < 16)
        LDimmer->setText(QString::number(dimLevel() + 1));
    DimmerClick();
}

void TFormAktie::showLooks()
{
    // Stays null for a number outside 0..17, and choose then leaves all five buttons unmarked.
    TGradBtn* chosen = nullptr;
    if (Command == kOff)
        chosen = ButOff;
    else if (Command == kOn)
        chosen = ButOn;
    else if (Command >= 1 && Command <= 16)
        chosen = ButDimmer;
    choose(chosen, {ButOn, ButOff, ButDimmer, ButDimDn, ButDimUp});
}
