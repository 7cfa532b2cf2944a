/*
 * Drives the four timer dialogs with simulated mouse and key events and checks the values they
 * leave in their public fields. A test builds a dialog from a stored value, acts on its buttons
 * and fields, and then compares members such as Day, SunOffset or Command. Where OK matters the
 * dialog is shown first, because accepted() tells success partly by the dialog having closed
 * again. The texts come from the language index in the shared store, which the fixture sets before
 * and after a test.
 */
#include "core/Language.h"
#include "core/LoadSave.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/RoundPanel.h"
#include "ui/timers/ProgSelAktie.h"
#include "ui/timers/ProgSelDayDate.h"
#include "ui/timers/ProgSelMonth.h"
#include "ui/timers/ProgSetTime.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Qt drops mouse events for a disabled widget, so a click on a disabled button leaves the dialog
// as it was; the tests of refused input rely on that.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Replaces the whole text by key events, as a user would. An empty string leaves the field empty,
// which is how the empty-input cases are made.
void type(QLineEdit* edit, const char* text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Both halves matter: a dialog that was never shown is also invisible, but its result starts as
// Rejected.
bool accepted(const QDialog& dialog)
{
    return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
}

// Every test starts in English with a fresh store.
class TimerDialogs : public ::testing::Test {
protected:
    void SetUp() override { GetLoadSave()->LanguageIndex = kEnglish; }
    // The store outlives a single test, and the text-fit test walks through the languages, so the
    // index is put back here.
    void TearDown() override { GetLoadSave()->LanguageIndex = kEnglish; }
};

} // namespace

TEST_F(TimerDialogs, DayButtonsToggleWeekDaysAndOkTurnsAnEmptyWeekIntoNoDay)
{
    using Step = std::function<void(TFormDagDatum&)>;
    const Step monday = [](TFormDagDatum& d) { click(d.DayButtons[0]); };
    const Step friday = [](TFormDagDatum& d) { click(d.DayButtons[4]); };
    const Step sunday = [](TFormDagDatum& d) { click(d.DayButtons[6]); };
    const Step weekDays = [](TFormDagDatum& d) { click(d.ButWeekdagen); };
    const Step everyDay = [](TFormDagDatum& d) { click(d.ButElkeDag); };
    const Step date7 = [](TFormDagDatum& d) {
        click(d.ButDatum);
        type(d.EdDatum, "7");
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Step> steps;
        int day;
    };
    // A week-day choice is 128 plus one bit per day: Sunday 1, Monday 2, up to Friday 32. Monday
    // and Friday give 128 + 2 + 32 = 162, and pressing Monday again takes 2 off, leaving 160. A
    // week without a day becomes 0 instead of a bare 128, all seven days give 255, and a date is
    // stored as its own number.
    const Case cases[] = {
        {"Monday and Friday", 0, {monday, friday}, 162},
        {"Monday pressed again", 0, {monday, friday, monday}, 160},
        {"week days without a day", 0, {weekDays}, 0},
        {"week days replace a date", 12, {weekDays, sunday}, 129},
        {"every day", 130, {everyDay}, 255},
        {"a typed date", 0, {date7}, 7},
        {"a date replaces week days", 255, {date7}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormDagDatum dialog(c.start);
        dialog.show();
        for (const Step& step : c.steps)
            step(dialog);
        click(dialog.ButOK);
        ASSERT_TRUE(accepted(dialog));
        EXPECT_EQ(dialog.Day, c.day);
    }
}

TEST_F(TimerDialogs, DayDialogShowsTheStoredDay)
{
    TFormDagDatum none(0);
    EXPECT_FALSE(none.pnlDagen->isHidden());
    EXPECT_FALSE(TTimerDialog::IsChosen(none.ButWeekdagen));
    EXPECT_FALSE(TTimerDialog::IsChosen(none.ButDatum));

    TFormDagDatum days(128 + 2 + 32);
    EXPECT_TRUE(TTimerDialog::IsChosen(days.ButWeekdagen));
    std::vector<bool> chosen;
    for (TGradBtn* b : days.DayButtons)
        chosen.push_back(TTimerDialog::IsChosen(b));
    // The buttons run from Monday to Sunday while Sunday owns the lowest bit, so Monday and Friday
    // (2 and 32) are positions 0 and 4.
    EXPECT_EQ(chosen, (std::vector<bool>{true, false, false, false, true, false, false}));

    // Without the 128 flag the number is a day of the month, so 17 fills the date field and hides
    // the week days.
    TFormDagDatum date(17);
    EXPECT_TRUE(date.pnlDagen->isHidden());
    EXPECT_TRUE(TTimerDialog::IsChosen(date.ButDatum));
    EXPECT_EQ(date.EdDatum->text(), QStringLiteral("17"));
}

TEST_F(TimerDialogs, ADateOutOfRangeIsRedAndOkStaysRefused)
{
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case& c : {Case{"32", false}, Case{"0", false}, Case{"x", false}, Case{"", false}, Case{"31", true},
                          Case{"7", true}}) {
        SCOPED_TRACE(c.text);
        TFormDagDatum dialog(5);
        dialog.show();
        type(dialog.EdDatum, c.text);
        EXPECT_EQ(TTimerDialog::IsMarkedInvalid(dialog.EdDatum), !c.valid);
        EXPECT_EQ(dialog.ButOK->isEnabled(), c.valid);
        // For bad text OK is disabled, so this click does nothing and Day keeps the 5 it started
        // with.
        click(dialog.ButOK);
        EXPECT_EQ(accepted(dialog), c.valid);
        EXPECT_EQ(dialog.Day, c.valid ? TimerInput::Number(QString::fromLatin1(c.text), 0) : 5);
    }
}

TEST_F(TimerDialogs, EnterInTheDateFieldStoresOnlyAValidDate)
{
    TFormDagDatum dialog(5);
    dialog.show();
    type(dialog.EdDatum, "40");
    QTest::keyClick(dialog.EdDatum, Qt::Key_Return);
    EXPECT_EQ(dialog.Day, 5);
    EXPECT_TRUE(dialog.isVisible());
    // A valid entry is in Day right after Enter, before OK is pressed.
    type(dialog.EdDatum, "9");
    QTest::keyClick(dialog.EdDatum, Qt::Key_Return);
    EXPECT_EQ(dialog.Day, 9);
    EXPECT_TRUE(dialog.isVisible()); // Enter is swallowed, it does not close
}

TEST_F(TimerDialogs, TimeDialogCodesSunOffsets)
{
    using Step = std::function<void(TFormTijd&)>;
    // Builds the steps for one sun time. The captures are copies because the step runs later, in
    // the case loop, after this call has returned. Daylight is pressed first so that the offset
    // field is in use when the text arrives.
    const auto daylight = [](const char* minutes, TGradBtn* TFormTijd::*direction, TGradBtn* TFormTijd::*event) {
        return Step([=](TFormTijd& d) {
            click(d.ButDaglicht);
            type(d.EdZonOffset, minutes);
            click(d.*direction);
            click(d.*event);
        });
    };
    struct Case {
        const char* name;
        int hour, minute, sunOffset;
        Step step;
        int expectedOffset;
    };
    // Sunrise is coded around 60 and sunset around 180, with the minutes subtracted for before and
    // added for after: 180 - 15 = 165, 180 + 20 = 200, 60 - 59 = 1. Minutes up to 59 keep the two
    // ranges apart and the result above 0, which stands for no sun offset.
    const Case cases[] = {
        {"15 before sunset", 24, 0, 0, daylight("15", &TFormTijd::ButVoor, &TFormTijd::ButZonOnder), 165},
        {"0 after sunrise", 24, 0, 0, daylight("0", &TFormTijd::ButNa, &TFormTijd::ButZonOp), 60},
        {"0 after sunset", 24, 0, 0, daylight("0", &TFormTijd::ButNa, &TFormTijd::ButZonOnder), 180},
        {"59 before sunrise", 7, 30, 0, daylight("59", &TFormTijd::ButVoor, &TFormTijd::ButZonOp), 1},
        {"20 after sunset from 15 before sunrise", 24, 0, 45,
         daylight("20", &TFormTijd::ButNa, &TFormTijd::ButZonOnder), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormTijd dialog(c.hour, c.minute, c.sunOffset, 0, nullptr);
        dialog.show();
        c.step(dialog);
        click(dialog.ButOK);
        ASSERT_TRUE(accepted(dialog));
        EXPECT_EQ(dialog.SunOffset, c.expectedOffset);
        // Hour 24 with minute 0 means no clock time; the sun time replaces the 07:30 of the fourth
        // case too.
        EXPECT_EQ(dialog.Hour, 24);
        EXPECT_EQ(dialog.Minute, 0);
    }
}

TEST_F(TimerDialogs, TimeDialogOpensOnTheStoredKindOfTime)
{
    // Hour 24 without a sun offset is a time not set yet; the dialog then shows 12 as the hour but
    // keeps the stored minute.
    TFormTijd unset(24, 30, 0, 0, nullptr);
    EXPECT_FALSE(unset.pnlTijd->isHidden());
    EXPECT_TRUE(unset.pnlDaglicht->isHidden());
    EXPECT_EQ(unset.EdUur->text(), QStringLiteral("12"));
    EXPECT_EQ(unset.EdMinuut->text(), QStringLiteral("30"));
    EXPECT_TRUE(TTimerDialog::IsChosen(unset.ButVasteTijd));

    // 165 is 180 - 15, so the dialog must decode it into 15, before and sunset.
    TFormTijd sun(24, 0, 165, 0, nullptr);
    EXPECT_TRUE(sun.pnlTijd->isHidden());
    EXPECT_EQ(sun.EdZonOffset->text(), QStringLiteral("15"));
    EXPECT_TRUE(TTimerDialog::IsChosen(sun.ButVoor));
    EXPECT_TRUE(TTimerDialog::IsChosen(sun.ButZonOnder));
    EXPECT_EQ(sun.Loffset->text(), LanguageText(111, kEnglish));

    TFormTijd random(22, 5, 0, 1, [] { return true; });
    EXPECT_TRUE(TTimerDialog::IsChosen(random.ButRandom));
    EXPECT_EQ(random.LRandom->text(), LanguageText(110, kEnglish));
}

TEST_F(TimerDialogs, AClockTimeTakesTheTypedTimeAndClearsTheSunOffset)
{
    // 75 is 60 + 15, a quarter of an hour after sunrise, so the dialog has to be switched to a
    // clock time before the hour and minute are typed.
    TFormTijd dialog(24, 0, 75, 0, nullptr);
    dialog.show();
    click(dialog.ButTijdstip);
    type(dialog.EdUur, "6");
    type(dialog.EdMinuut, "45");
    click(dialog.ButRandom);
    click(dialog.ButOK);
    ASSERT_TRUE(accepted(dialog));
    EXPECT_EQ(dialog.Hour, 6);
    EXPECT_EQ(dialog.Minute, 45);
    EXPECT_EQ(dialog.SunOffset, 0);
    EXPECT_EQ(dialog.IsRandom, 1);
}

TEST_F(TimerDialogs, AWrongTimeOrOffsetIsRedSaysInvalidTimeAndOkDoesNothing)
{
    struct Case {
        const char* name;
        bool daylight;
        const char* hour;
        const char* minute;
        const char* offset;
    };
    const Case cases[] = {
        {"hour 24", false, "24", "00", nullptr},
        {"hour no number", false, "h", "00", nullptr},
        {"minute 60", false, "08", "60", nullptr},
        {"empty minute", false, "08", "", nullptr},
        {"offset 60", true, nullptr, nullptr, "60"},
        {"empty offset", true, nullptr, nullptr, ""},
    };
    const QString invalid = LanguageText(109, kEnglish);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormTijd dialog(8, 0, 0, 0, nullptr);
        dialog.show();
        QLineEdit* wrong = nullptr;
        QLabel* note = nullptr;
        if (c.daylight) {
            click(dialog.ButDaglicht);
            type(dialog.EdZonOffset, c.offset);
            wrong = dialog.EdZonOffset;
            note = dialog.Loffset;
            // The sun buttons change nothing until the offset is mended.
            click(dialog.ButNa);
            EXPECT_TRUE(TTimerDialog::IsChosen(dialog.ButVoor));
        } else {
            // The hour goes in last, so in the minute cases a valid 08 follows the wrong minute
            // and must not wipe its red mark or the note.
            type(dialog.EdMinuut, c.minute);
            type(dialog.EdUur, c.hour);
            wrong = QString::fromLatin1(c.hour) == QLatin1String("08") ? dialog.EdMinuut : dialog.EdUur;
            note = dialog.LRandom;
        }
        EXPECT_TRUE(TTimerDialog::IsMarkedInvalid(wrong));
        EXPECT_EQ(note->text(), invalid);
        click(dialog.ButOK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

TEST_F(TimerDialogs, AtTheRandomLimitTheRandomChoiceIsOffAndTheHintSaysWhy)
{
    // The stored random flag is 1 while the callback refuses random times, so the dialog must drop
    // the flag to 0 and fall back to the fixed time.
    TFormTijd dialog(21, 0, 0, 1, [] { return false; });
    EXPECT_FALSE(dialog.ButRandom->isEnabled());
    EXPECT_EQ(dialog.IsRandom, 0);
    EXPECT_TRUE(TTimerDialog::IsChosen(dialog.ButVasteTijd));
    EXPECT_EQ(dialog.toolTip(), LanguageText(102, kEnglish));

    TFormTijd allowed(21, 0, 0, 0, [] { return true; });
    EXPECT_TRUE(allowed.ButRandom->isEnabled());
    EXPECT_TRUE(allowed.toolTip().isEmpty());
}

TEST_F(TimerDialogs, CommandDialogForANonDimmableDeviceOffersOnlyOnAndOff)
{
    TFormAktie dialog(18, false);
    dialog.show();
    EXPECT_FALSE(dialog.ButDimmer->isEnabled());
    EXPECT_FALSE(dialog.ButDimUp->isEnabled());
    EXPECT_FALSE(dialog.ButDimDn->isEnabled());
    EXPECT_TRUE(dialog.LDimmer->isHidden());
    EXPECT_TRUE(dialog.ButOn->isEnabled());
    EXPECT_TRUE(dialog.ButOff->isEnabled());
    // The dimmer button is disabled, so the command stays 18, the value for not chosen yet.
    click(dialog.ButDimmer);
    EXPECT_EQ(dialog.Command, 18);
    click(dialog.ButOff);
    click(dialog.ButOK);
    ASSERT_TRUE(accepted(dialog));
    EXPECT_EQ(dialog.Command, 0);
}

TEST_F(TimerDialogs, DimLevelStopsAtOneAndSixteenAndEitherPressChoosesDimming)
{
    struct Case {
        int start;
        TGradBtn* TFormAktie::*button;
        int command;
    };
    // Commands 1 to 16 are dim levels, 17 is on and 0 is off. Stepping stops at 16 and at 1. From
    // off, the dimmer button sets level 8; from on, which has no level either, up gives 9, one
    // above that.
    for (const Case& c : {Case{16, &TFormAktie::ButDimUp, 16}, Case{1, &TFormAktie::ButDimDn, 1},
                          Case{17, &TFormAktie::ButDimUp, 9}, Case{5, &TFormAktie::ButDimDn, 4},
                          Case{0, &TFormAktie::ButDimmer, 8}}) {
        SCOPED_TRACE(c.start);
        TFormAktie dialog(c.start, true);
        dialog.show();
        click(dialog.*c.button);
        EXPECT_EQ(dialog.Command, c.command);
        EXPECT_TRUE(TTimerDialog::IsChosen(dialog.ButDimmer));
        EXPECT_FALSE(TTimerDialog::IsChosen(dialog.ButOn));
        EXPECT_EQ(dialog.LDimmer->text(), QString::number(c.command));
    }
}

TEST_F(TimerDialogs, CommandNeverChosenStaysUnchosenAfterOk)
{
    TFormAktie dialog(18, true);
    dialog.show();
    click(dialog.ButOK);
    ASSERT_TRUE(accepted(dialog));
    EXPECT_EQ(dialog.Command, 18);
}

TEST_F(TimerDialogs, MonthDialogMarksOnlyTheChosenMonth)
{
    TFormMaand dialog(0);
    dialog.show();
    for (TGradBtn* b : dialog.MonthButtons)
        EXPECT_FALSE(TTimerDialog::IsChosen(b));
    click(dialog.MonthButtons[2]);
    // Buttons sit at month - 1, so index 12 is month value 13, every month, and March below is
    // index 2.
    click(dialog.MonthButtons[12]);
    int chosen = 0;
    for (TGradBtn* b : dialog.MonthButtons)
        chosen += TTimerDialog::IsChosen(b) ? 1 : 0;
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(TTimerDialog::IsChosen(dialog.MonthButtons[12]));
    click(dialog.ButTerug);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    TFormMaand march(3);
    march.show();
    EXPECT_TRUE(TTimerDialog::IsChosen(march.MonthButtons[2]));
    click(march.ButOK);
    ASSERT_TRUE(accepted(march));
    EXPECT_EQ(march.Month, 3);
}

// Translations differ a lot in length: every caption and label must show whole.
TEST_F(TimerDialogs, EveryTextFitsInEveryLanguage)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        GetLoadSave()->LanguageIndex = language;
        TFormMaand month(1);
        TFormDagDatum day(0);
        TFormTijd time(24, 0, 0, 1, [] { return true; });
        TFormAktie command(17, true);
        TFormTijd sun(24, 0, 100, 0, nullptr);
        type(time.EdUur, "25"); // the longest note: invalid time
        for (QDialog* dialog : std::initializer_list<QDialog*>{&month, &day, &time, &command, &sun}) {
            for (TGradBtn* b : dialog->findChildren<TGradBtn*>()) {
                // Accelerator marks are not drawn, so they must not count in the width; the 4
                // pixels leave a small margin.
                const QString caption = TGradBtn::StripAccelerators(b->Caption());
                EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(caption), b->width() - 4)
                    << qPrintable(caption);
            }
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                const QFontMetrics metrics(label->font());
                // The text is wrapped at the label's own width, so a long translation shows up as
                // too much height, and a single word that is too wide as too much width.
                const QRect needed =
                    metrics.boundingRect(label->rect(), Qt::TextWordWrap | int(label->alignment()), label->text());
                EXPECT_LE(needed.width(), label->width()) << qPrintable(label->text());
                EXPECT_LE(needed.height(), label->height()) << qPrintable(label->text());
            }
        }
    }
}
