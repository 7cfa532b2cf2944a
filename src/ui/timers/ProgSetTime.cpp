/*
 * Sets when a timer action runs: at a clock time, fixed or random, or some minutes before or after
 * sunrise or sunset. Two panels share one place, and the visible one decides what OKClick hands
 * back. Each edit is checked as it is typed, and a valid value goes straight into Hour, Minute or
 * SunOffset, so these hold the last good input. For the sun, m_choice holds the offset in its
 * parts, and SunOffset is rebuilt from it after each valid check.
 */
#include "ui/timers/ProgSetTime.h"

#include "core/Language.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Pads with a leading zero: 7 becomes 07.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TFormTijd::TFormTijd(int hour, int minute, int sunOffset, int isRandom, std::function<bool()> randomAllowed,
                     QWidget* parent)
    : TTimerDialog(parent, 497, 272, 25, 222)
    , Hour(hour)
    , Minute(minute)
    , SunOffset(sunOffset)
    , IsRandom(isRandom)
{
    setObjectName(QStringLiteral("FormTijd"));
    ButTijdstip = makeButton(this, 12, 18, 140, 48, GetLangText(Text::TimeOfDay));
    ButTijdstip->setObjectName(QStringLiteral("ButTijdstip"));
    ButDaglicht = makeButton(this, 12, 78, 140, 48, GetLangText(Text::DayLight));
    ButDaglicht->setObjectName(QStringLiteral("ButDaglicht"));
    ButTijdstip->OnClick = [this](TGradBtn*) { TijdstipClick(); };
    ButDaglicht->OnClick = [this](TGradBtn*) { DaglichtClick(); };

    pnlTijd = makePanel(162, 8, 325, 205, GetLangText(Text::TimeOfDay));
    pnlTijd->setObjectName(QStringLiteral("pnlTijd"));
    EdUur = makeEdit(pnlTijd, 16, 50, 56, 44);
    EdUur->setObjectName(QStringLiteral("EdUur"));
    QLabel* colon = makeLabel(pnlTijd, 72, 50, 18, 44, Qt::AlignCenter);
    colon->setText(QStringLiteral(":"));
    EdMinuut = makeEdit(pnlTijd, 90, 50, 56, 44);
    EdMinuut->setObjectName(QStringLiteral("EdMinuut"));
    LRandom = makeLabel(pnlTijd, 154, 44, 165, 56, Qt::AlignLeft | Qt::AlignVCenter);
    LRandom->setObjectName(QStringLiteral("LRandom"));
    ButVasteTijd = makeButton(pnlTijd, 12, 132, 146, 48, GetLangText(Text::FixedTime));
    ButVasteTijd->setObjectName(QStringLiteral("ButVasteTijd"));
    ButRandom = makeButton(pnlTijd, 167, 132, 146, 48, GetLangText(Text::Random));
    ButRandom->setObjectName(QStringLiteral("ButRandom"));
    ButVasteTijd->OnClick = [this](TGradBtn*) { VasteTijdClick(); };
    ButRandom->OnClick = [this](TGradBtn*) { RandomClick(); };
    connect(EdUur, &QLineEdit::textChanged, this, [this] { validateTime(); });
    connect(EdMinuut, &QLineEdit::textChanged, this, [this] { validateTime(); });

    pnlDaglicht = makePanel(162, 8, 325, 205, GetLangText(Text::DayLight));
    pnlDaglicht->setObjectName(QStringLiteral("pnlDaglicht"));
    EdZonOffset = makeEdit(pnlDaglicht, 16, 42, 56, 42);
    EdZonOffset->setObjectName(QStringLiteral("EdZonOffset"));
    Loffset = makeLabel(pnlDaglicht, 82, 42, 236, 42, Qt::AlignLeft | Qt::AlignVCenter);
    Loffset->setObjectName(QStringLiteral("Loffset"));
    ButVoor = makeButton(pnlDaglicht, 12, 95, 146, 46, GetLangText(Text::Before));
    ButVoor->setObjectName(QStringLiteral("ButVoor"));
    ButNa = makeButton(pnlDaglicht, 167, 95, 146, 46, GetLangText(Text::After));
    ButNa->setObjectName(QStringLiteral("ButNa"));
    ButZonOp = makeButton(pnlDaglicht, 12, 149, 146, 46, GetLangText(Text::SunRise));
    ButZonOp->setObjectName(QStringLiteral("ButZonOp"));
    ButZonOnder = makeButton(pnlDaglicht, 167, 149, 146, 46, GetLangText(Text::SunSet));
    ButZonOnder->setObjectName(QStringLiteral("ButZonOnder"));
    // Each of these four buttons changes one half of the choice and passes the other on as it is.
    ButVoor->OnClick = [this](TGradBtn*) { DaylightChoice(m_choice.Sunset, true); };
    ButNa->OnClick = [this](TGradBtn*) { DaylightChoice(m_choice.Sunset, false); };
    ButZonOp->OnClick = [this](TGradBtn*) { DaylightChoice(false, m_choice.Before); };
    ButZonOnder->OnClick = [this](TGradBtn*) { DaylightChoice(true, m_choice.Before); };
    connect(EdZonOffset, &QLineEdit::textChanged, this, [this] { validateOffset(); });
    finishForm();

    // A time not chosen yet starts at noon.
    if (Hour == 24)
        Hour = 12;
    if (IsSunRelative(SunOffset))
        DaglichtClick();
    else
        TijdstipClick();
    // An empty function counts as permission. This comes after the panel is chosen because
    // TijdstipClick marks random when IsRandom is 1; VasteTijdClick then puts it back to 0.
    if (randomAllowed && !randomAllowed()) {
        ButRandom->setEnabled(false);
        setToolTip(GetLangText(Text::RandomLimitReached));
        ButRandom->setToolTip(GetLangText(Text::RandomLimitReached));
        VasteTijdClick();
    }
}

void TFormTijd::TijdstipClick()
{
    choose(ButTijdstip, {ButDaglicht});
    pnlDaglicht->hide();
    pnlTijd->show();
    // Copied first because setting EdUur runs validateTime, which can write the minute still
    // standing in EdMinuut into Minute.
    const int hour = Hour;
    const int minute = Minute;
    EdUur->setText(twoDigits(hour));
    EdMinuut->setText(twoDigits(minute));
    // setText sends no signal for an unchanged text, so the check is run here as well.
    validateTime();
    EdUur->setFocus();
    if (IsRandom == 1)
        RandomClick();
    else
        VasteTijdClick();
}

void TFormTijd::DaglichtClick()
{
    choose(ButDaglicht, {ButTijdstip});
    pnlTijd->hide();
    pnlDaglicht->show();
    showOffset();
    validateOffset();
    EdZonOffset->setFocus();
}

void TFormTijd::VasteTijdClick()
{
    IsRandom = 0;
    choose(ButVasteTijd, {ButRandom});
    // Brings the text in LRandom in line with the new IsRandom.
    validateTime();
    // The constructor can come here with the daylight panel shown, where the focus belongs to
    // EdZonOffset.
    if (pnlTijd->isVisibleTo(this))
        EdUur->setFocus();
}

void TFormTijd::RandomClick()
{
    IsRandom = 1;
    choose(ButRandom, {ButVasteTijd});
    validateTime();
    if (pnlTijd->isVisibleTo(this))
        EdUur->setFocus();
}

bool TFormTijd::validateHour()
{
    const int hour = TimerInput::Number(EdUur->text(), 24);
    const bool valid = TimerInput::IsHour(hour);
    markValid(EdUur, valid);
    if (!valid) {
        setFittedText(LRandom, GetLangText(Text::InvalidTime));
        return false;
    }
    Hour = hour;
    // Fixed time gets its text in validateMinute, which validateTime runs after a valid hour.
    if (IsRandom == 1)
        setFittedText(LRandom, GetLangText(Text::UpToOneHourLater));
    return true;
}

bool TFormTijd::validateMinute()
{
    const int minute = TimerInput::Number(EdMinuut->text(), 60);
    const bool valid = TimerInput::IsMinute(minute);
    markValid(EdMinuut, valid);
    if (!valid) {
        setFittedText(LRandom, GetLangText(Text::InvalidTime));
        return false;
    }
    Minute = minute;
    setFittedText(LRandom, GetLangText(IsRandom == 1 ? Text::UpToOneHourLater : Text::FixedTime));
    return true;
}

bool TFormTijd::validateTime()
{
    // The minute is looked at only once the hour is right.
    return validateHour() && validateMinute();
}

bool TFormTijd::validateOffset()
{
    const int minutes = TimerInput::Number(EdZonOffset->text(), 60);
    const bool valid = TimerInput::IsSunMinutes(minutes);
    markValid(EdZonOffset, valid);
    setFittedText(Loffset, GetLangText(valid ? Text::Minutes : Text::InvalidTime));
    if (valid) {
        m_choice.Minutes = minutes;
        SunOffset = JoinSunOffset(m_choice);
    }
    return valid;
}

void TFormTijd::showOffset()
{
    // The parts must be loaded before the text is set: a changed text runs validateOffset, which
    // joins m_choice into SunOffset and would otherwise use the old side and sun event.
    m_choice = SplitSunOffset(SunOffset);
    EdZonOffset->setText(QString::number(m_choice.Minutes));
    showChoice();
}

void TFormTijd::showChoice()
{
    choose(m_choice.Before ? ButVoor : ButNa, {ButVoor, ButNa});
    choose(m_choice.Sunset ? ButZonOnder : ButZonOp, {ButZonOp, ButZonOnder});
}

void TFormTijd::DaylightChoice(bool sunset, bool before)
{
    // A wrong offset first has to be mended.
    if (!validateOffset())
        return;
    m_choice.Sunset = sunset;
    m_choice.Before = before;
    showChoice();
    // Runs again to put the new parts into SunOffset. With 30 minutes before sunset, a click on
    // ButNa passes (true, false) and leaves 30 minutes after sunset.
    validateOffset();
}

void TFormTijd::OKClick()
{
    if (pnlTijd->isVisibleTo(this)) {
        if (!validateTime())
            return;
        // A visit to the daylight panel may have filled SunOffset, and the constructor opens that
        // panel for a sun-relative value, so a clock time clears it.
        SunOffset = 0;
    } else {
        if (!validateOffset())
            return;
        // 24 marks that there is no clock time; when the dialog is opened again, the constructor
        // turns it into 12 in case the user goes over to the clock.
        Hour = 24;
        Minute = 0;
    }
    accept();
}
