/*
 * Picks the month of a timer action as a number from 1 to 13, where 13 stands for every month. The
 * constructor builds the buttons and marks the one for the incoming month; a click stores its
 * number in Month and moves the mark. The dialog stays open until OK or back.
 */
#include "ui/timers/ProgSelMonth.h"
#include "ui/common/ArrowGrid.h"

#include "core/Language.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"

namespace {

constexpr const char* kNames[13] = {"ButJan", "ButFeb", "ButMrt", "ButApr", "ButMei", "ButJun", "ButJul",
                                    "ButAug", "ButSep", "ButOkt", "ButNov", "ButDec", "ButElkeMaand"};

} // namespace

TFormMaand::TFormMaand(int month, QWidget* parent)
    : TTimerDialog(parent, 612, 503, 40, 438)
    , Month(month)
{
    setObjectName(QStringLiteral("FormMaand"));
    pnlMaand = makePanel(20, 12, 572, 405, GetLangText(Text::Month));
    for (int m = 1; m <= 13; ++m) {
        const int i = m - 1;
        const bool every = m == 13;
        // Three columns, with every month alone below them: May (i = 4) gets x = 30 + 176 = 206
        // and y = 58 + 66 = 124.
        const int x = every ? 206 : 30 + (i % 3) * 176;
        const int y = every ? 330 : 58 + (i / 3) * 66;
        // The language rows of the months must follow Text::Month in calendar order.
        TGradBtn* button = makeButton(pnlMaand, x, y, 160, 50, GetLangText(every ? Text::EveryMonth : Text::Month + m));
        button->setObjectName(QString::fromLatin1(kNames[i]));
        button->OnClick = [this, m](TGradBtn*) { MonthClick(m); };
        MonthButtons[static_cast<std::size_t>(i)] = button;
    }
    new TArrowGrid(this, QList<QWidget*>(MonthButtons.begin(), MonthButtons.end()));
    finishForm();

    // No month chosen yet (0) marks none.
    const bool known = Month >= 1 && Month <= 13;
    for (TGradBtn* button : MonthButtons)
        choose(nullptr, {button});
    if (known)
        choose(MonthButtons[static_cast<std::size_t>(Month - 1)], {});
}

void TFormMaand::MonthClick(int month)
{
    Month = month;
    TGradBtn* chosen = MonthButtons[static_cast<std::size_t>(month - 1)];
    for (TGradBtn* button : MonthButtons)
        choose(button == chosen ? button : nullptr, {button});
}
