/*
 * Checks the tooltip in which a timer line names the next firings of its action, with the clock
 * fixed at 17:00 on 15 December 2026 so that the expected dates are constant.
 */
#include "TimerListFixture.h"

using TimerHint = TimerListFixture;

TEST_F(TimerHint, ALineNamesTheNextThreeFiringsOfItsAction)
{
    const QTimeZone zone("Europe/Amsterdam");
    add(0, 0, 13, 255, 16, 21);                  // every day at 16:21
    // The offset is set on the returned object, which is the one in the store. 128 + 2 means
    // Mondays, and 180 is sunset itself.
    add(0, 0, 13, 128 + 2, 0, 0)->SunOffset = 180; // Mondays at sunset
    add(1, 0, 13, 255, 24, 0);                   // no time: never fires
    struct Case {
        const char* name;
        int showHints;
        bool hinted;
    };
    for (const Case& c : {Case{"hints on", 1, true}, Case{"hints off", 0, false}}) {
        SCOPED_TRACE(c.name);
        store().ShowHints = static_cast<std::uint8_t>(c.showHints);
        // The handler is made here rather than in open(), so that clock and zone are set before
        // the lines are drawn. At 17:00 today's 16:21 has passed, so the first firing is on the
        // 16th.
        timers = std::make_unique<TTimerHandler>(window.mainPanel, window.buttonPanel);
        timers->Now = [&] { return QDateTime(QDate(2026, 12, 15), QTime(17, 0), zone); };
        timers->Zone = zone;
        open(0, 0);
        ASSERT_EQ(timers->TopIndex(), 0);
        const QString everyDay = line(0).pline->toolTip();
        const QString mondays = line(1).pline->toolTip();
        if (c.hinted) {
            EXPECT_EQ(everyDay, LanguageText(71, kEnglish)
                                    + QStringLiteral("\nnext: Wed 16 Dec 16:21, Thu 17 Dec 16:21, Fri 18 Dec 16:21"));
            // The sunset time is calculated, so just the dates are compared; the third Monday
            // falls in the next year.
            EXPECT_TRUE(mondays.contains(QStringLiteral("next: Mon 21 Dec "))) << mondays.toStdString();
            EXPECT_TRUE(mondays.contains(QStringLiteral(", Mon 28 Dec "))) << mondays.toStdString();
            EXPECT_TRUE(mondays.contains(QStringLiteral(", Mon 4 Jan "))) << mondays.toStdString();
        } else {
            EXPECT_TRUE(everyDay.isEmpty());
            EXPECT_TRUE(mondays.isEmpty());
        }
        // Nothing to say for an action that never fires or an empty line: the list's hint shows.
        EXPECT_TRUE(line(2).pline->toolTip().isEmpty());
        EXPECT_TRUE(line(3).pline->toolTip().isEmpty());
        click(buttons().ButExit);
    }
}
