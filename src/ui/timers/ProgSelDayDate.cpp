/*
 * Picks the day of a timer action, either as a set of week days or as a date in the month, and
 * keeps both in the single number Day. From 128 up, the lower seven bits are the week days; from 1
 * to 127 the number is read as a date. Two panels share the same place and one is shown at a time;
 * OKClick and eventFilter look at which one that is. The week-day buttons write Day at once, while
 * a typed date goes in through storeDate, on Enter, on losing the focus or on OK.
 */
#include "ui/timers/ProgSelDayDate.h"
#include "ui/common/ArrowGrid.h"

#include "core/Language.h"
#include "core/ProgAktie.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kWeekDays = 128;
constexpr int kEveryDay = 255;

struct DayButton {
    const char* Name;
    int Row; // language row
    int Tag; // week-day bit
};
// Monday comes first on the screen, but Sunday has the lowest bit. The seven bits add up to 127,
// which with 128 makes kEveryDay.
constexpr DayButton kDays[7] = {
    {"ButMaandag", Text::Monday, 2}, {"ButDinsdag", Text::Tuesday, 4}, {"ButWoensdag", Text::Wednesday, 8},
    {"ButDonderdag", Text::Thursday, 16},
    {"ButVrijdag", Text::Friday, 32}, {"ButZaterdag", Text::Saturday, 64}, {"ButZondag", Text::Sunday, 1},
};

} // namespace

TFormDagDatum::TFormDagDatum(int day, QWidget* parent)
    : TTimerDialog(parent, 612, 335, 25, 278)
    , Day(day)
{
    setObjectName(QStringLiteral("FormDagDatum"));
    ButWeekdagen = makeButton(this, 20, 22, 180, 50, GetLangText(Text::WeekDays));
    ButWeekdagen->setObjectName(QStringLiteral("ButWeekdagen"));
    ButDatum = makeButton(this, 20, 84, 180, 50, GetLangText(Text::Date));
    ButDatum->setObjectName(QStringLiteral("ButDatum"));
    ButWeekdagen->OnClick = [this](TGradBtn*) { WeekdagenClick(); };
    ButDatum->OnClick = [this](TGradBtn*) { DatumClick(); };

    pnlDagen = makePanel(215, 10, 380, 257, GetLangText(Text::WeekDays));
    pnlDagen->setObjectName(QStringLiteral("pnlDagen"));
    for (int i = 0; i < 8; ++i) {
        // Two columns, filled row by row: i = 3 (Thursday) gives x = 14 + 182 = 196 and y = 42 +
        // 53 = 95.
        const int x = 14 + (i % 2) * 182;
        const int y = 42 + (i / 2) * 53;
        if (i == 7) {
            ButElkeDag = makeButton(pnlDagen, x, y, 170, 46, GetLangText(Text::EveryDay));
            ButElkeDag->setObjectName(QStringLiteral("ButElkeDag"));
            ButElkeDag->OnClick = [this](TGradBtn*) { ElkeDagClick(); };
            break;
        }
        const DayButton& d = kDays[i];
        TGradBtn* button = makeButton(pnlDagen, x, y, 170, 46, GetLangText(d.Row));
        button->setObjectName(QString::fromLatin1(d.Name));
        const int tag = d.Tag;
        button->OnClick = [this, tag](TGradBtn*) { DayClick(tag); };
        DayButtons[static_cast<std::size_t>(i)] = button;
        DayTags[static_cast<std::size_t>(i)] = tag;
    }

    QList<QWidget*> days(DayButtons.begin(), DayButtons.end());
    new TArrowGrid(this, days << ButElkeDag);
    new TArrowGrid(this, {ButWeekdagen, ButDatum});

    pnlDatum = makePanel(215, 10, 380, 257, GetLangText(Text::Date));
    pnlDatum->setObjectName(QStringLiteral("pnlDatum"));
    EdDatum = makeEdit(pnlDatum, 150, 105, 80, 52);
    EdDatum->setObjectName(QStringLiteral("EdDatum"));
    EdDatum->installEventFilter(this);
    connect(EdDatum, &QLineEdit::textChanged, this, [this] { dateChanged(); });
    finishForm();

    if (Day >= 1 && Day < kWeekDays) {
        choose(ButDatum, {ButWeekdagen});
        pnlDagen->hide();
        // A damaged value shows whole (and red), not cut to two digits.
        const QString text = QString::number(Day);
        // The limit goes up before the text is set, since QLineEdit cuts a text to its maximum
        // length: 100 needs 3.
        EdDatum->setMaxLength(std::max(2, static_cast<int>(text.size())));
        EdDatum->setText(text);
        EdDatum->setFocus();
    } else {
        choose(Day >= kWeekDays ? ButWeekdagen : nullptr, {ButWeekdagen, ButDatum});
        pnlDatum->hide();
        showDays();
    }
}

void TFormDagDatum::WeekdagenClick()
{
    choose(ButWeekdagen, {ButDatum});
    pnlDatum->hide();
    pnlDagen->show();
    Day = kWeekDays;
    showDays();
    ButOK->setEnabled(true);
}

void TFormDagDatum::DatumClick()
{
    choose(ButDatum, {ButWeekdagen});
    pnlDagen->hide();
    pnlDatum->show();
    Day = 1;
    EdDatum->setText(QStringLiteral("1"));
    // Called directly because setText sends no textChanged when the field already reads 1.
    dateChanged();
    EdDatum->setFocus();
}

void TFormDagDatum::DayClick(int tag)
{
    // Flips one day and keeps the week-day mark: 0 with Monday (2) gives 130, a second click gives
    // 128, and Monday clicked at 255 leaves 253.
    Day = (Day ^ tag) | kWeekDays;
    choose(ButWeekdagen, {ButDatum});
    showDays();
}

void TFormDagDatum::ElkeDagClick()
{
    Day = kEveryDay;
    choose(ButWeekdagen, {ButDatum});
    showDays();
}

void TFormDagDatum::showDays()
{
    const int mask = Day >= kWeekDays ? Day - kWeekDays : 0;
    // Each button is marked on its own, because several days can be chosen together: 130 has mask
    // 2 and marks just Monday.
    for (std::size_t i = 0; i < DayButtons.size(); ++i)
        choose((mask & DayTags[i]) ? DayButtons[i] : nullptr, {DayButtons[i]});
    choose(Day == kEveryDay ? ButElkeDag : nullptr, {ButElkeDag});
}

bool TFormDagDatum::dateValid() const
{
    return TimerInput::IsDate(TimerInput::Number(EdDatum->text(), 0));
}

void TFormDagDatum::dateChanged()
{
    const bool valid = dateValid();
    markValid(EdDatum, valid);
    ButOK->setEnabled(valid);
}

void TFormDagDatum::storeDate()
{
    if (dateValid())
        Day = TimerInput::Number(EdDatum->text(), 0);
}

bool TFormDagDatum::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == EdDatum && pnlDatum->isVisibleTo(this)) {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                storeDate();
                // Enter is used up here; passed on, it would reach the dialog's keyPressEvent and
                // press OK.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            if (dateValid())
                storeDate();
            else
                QTimer::singleShot(0, EdDatum, [edit = EdDatum] { edit->setFocus(); });
        }
    }
    return TTimerDialog::eventFilter(watched, e);
}

void TFormDagDatum::OKClick()
{
    if (pnlDatum->isVisibleTo(this)) {
        // What the field shows is what is taken, even when it still has the focus.
        if (!dateValid())
            return;
        storeDate();
    }
    // Week-day mode with no day marked is handed back as 0, not chosen.
    if (Day == kWeekDays)
        Day = 0;
    accept();
}
