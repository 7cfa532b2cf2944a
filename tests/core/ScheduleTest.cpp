/*
 * Checks how timer actions become dated firings. Each test puts actions into a store, builds a
 * Schedule from that store and a time zone, and compares the firings for a range of days or from a
 * given moment. Times are minutes from midnight, and the tests mostly compare them as short texts.
 * The location and the actions to expand are set before the Schedule is built, and actions are
 * known by their position in the store, so the order in which a test adds them matters.
 */
#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/Schedule.h"
#include "support/TimerActions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A house in Amsterdam with one lamp and one scene; clock without summer time unless a
// test gives a zone that has it.
class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<TLoadSave>(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        // Starts from an empty house, so that the only names are those set below and the first
        // action a test adds gets index 0.
        store->ClearRoomsAndScenes();
        store->TimerActions.All.clear();
        store->Location = GetLocation("Nederland", "Amsterdam");
        store->Rooms[0].Name = QStringLiteral("Hall");
        store->Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        store->Rooms[0].Devices[0].ImageIndex = 0;
        store->Scenes[2].Name = QStringLiteral("Evening");
    }

    // Month 13 means every month. The day is a day of the month, or 128 plus weekday bits. A
    // sunOffset of 1 to 119 counts from sunrise with 60 as sunrise itself, and 121 to 239 from
    // sunset with 180 as sunset itself; 0 and 120 leave a clock time.
    ProgAktiePtr add(int month, int day, int hour, int minute, int sunOffset = 0, int random = 0)
    {
        TimerAction a(0, 0, month, day, hour, minute);
        a.Sun(sunOffset);
        if (random)
            a.Random();
        store->TimerActions.AddIfAbsent(a);
        return a;
    }

    // "YYYY-MM-DD HH:MM" or "... HH:MM-HH:MM" for a random window.
    static std::vector<std::string> texts(const std::vector<Firing>& firings)
    {
        std::vector<std::string> out;
        for (const Firing& f : firings) {
            // WindowEnd is negative for a firing without a random window, and then only the start
            // is written.
            QString t = f.Date.toString(Qt::ISODate) + u' ' + ClockText(f.Minute);
            if (f.WindowEnd >= 0)
                t += u'-' + ClockText(f.WindowEnd);
            out.push_back(t.toStdString());
        }
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<TLoadSave> store;
    // A fixed offset of 3600 seconds, one hour ahead of UTC all year, so no summer hour can enter
    // the expected times.
    const QTimeZone winterOnly{3600};
};

// 128 marks a set of weekdays; the lower bits are the days, with Sunday 1, Monday 2 and Friday 32.
// All seven add up to 127, which gives 255.
constexpr int kEveryDay = 255;
constexpr int kSunday = 128 + 1;
constexpr int kMondayFriday = 128 + 2 + 32;

} // namespace

TEST_F(ScheduleTest, MonthAndDayRulesOverTheirDays)
{
    struct Case {
        const char* name;
        int month, day, hour, minute, random;
        const char* from;
        int days;
        std::vector<std::string> expected;
    };
    // Each range is chosen to reach past the rule. 91 days from 1 April end on 30 June, so only
    // May has a 31st; 731 days from 1 January 2027 cover all of 2028; the Sunday range also holds
    // 22 February and 5 April, which the month must keep out. A window that crosses midnight
    // belongs to the day on which it starts.
    const Case cases[] = {
        {"the 31st of every month skips the months without one", 13, 31, 7, 0, 0, "2026-04-01", 91,
         {"2026-05-31 07:00"}},
        {"the 30th of every month skips February", 13, 30, 7, 0, 0, "2026-01-29", 35, {"2026-01-30 07:00"}},
        {"29 February fires in the leap year only", 2, 29, 8, 15, 0, "2027-01-01", 731, {"2028-02-29 08:15"}},
        {"every day runs on across the month boundary", 13, kEveryDay, 6, 45, 0, "2026-01-30", 4,
         {"2026-01-30 06:45", "2026-01-31 06:45", "2026-02-01 06:45", "2026-02-02 06:45"}},
        {"Monday and Friday across the month boundary", 13, kMondayFriday, 7, 30, 0, "2026-01-28", 10,
         {"2026-01-30 07:30", "2026-02-02 07:30", "2026-02-06 07:30"}},
        {"Sundays of March only", 3, kSunday, 9, 0, 0, "2026-02-20", 45,
         {"2026-03-01 09:00", "2026-03-08 09:00", "2026-03-15 09:00", "2026-03-22 09:00", "2026-03-29 09:00"}},
        {"one date in one month", 12, 24, 18, 0, 0, "2026-01-01", 365, {"2026-12-24 18:00"}},
        {"a random window crossing midnight", 13, kEveryDay, 23, 30, 1, "2026-01-01", 2,
         {"2026-01-01 23:30-00:30", "2026-01-02 23:30-00:30"}},
    };
    for (const Case& c : cases) {
        // Leaves one action per case, so the expected list holds nothing from the case before.
        store->TimerActions.All.clear();
        add(c.month, c.day, c.hour, c.minute, 0, c.random);
        const Schedule schedule(*store, winterOnly);
        EXPECT_EQ(texts(schedule.Expand(QDate::fromString(QString::fromLatin1(c.from), Qt::ISODate), c.days)),
                  c.expected)
            << c.name;
    }
}

TEST_F(ScheduleTest, SunTimesComeFromTheTableAsSentWithTheExactTimeBeside)
{
    // Amsterdam 2026, January: sunrise 136, 50, 30, 136, 42, 75 (08:50 getting earlier by 30 s
    // a day, then 08:42 getting earlier by 71 s); sunset starts 16:38.
    struct Case {
        const char* name;
        int sunOffset;
        const char* date;
        const char* expected;
    };
    // Offset 1 is 1 - 60 = -59 minutes from sunrise, so 08:50 becomes 07:51; offset 239 is 239 -
    // 180 = 59 minutes after sunset, so 16:38 becomes 17:37. Between anchors the daily step adds
    // up: by 20 January 4 * 71 = 284 seconds have gone from 08:42, which leaves 08:37:16 and is
    // cut to 08:37.
    const Case cases[] = {
        {"59 minutes before sunrise, on the anchor day", 1, "2026-01-01", "07:51"},
        {"59 minutes after sunrise", 119, "2026-01-01", "09:49"},
        {"59 minutes before sunset", 121, "2026-01-01", "15:39"},
        {"59 minutes after sunset", 239, "2026-01-01", "17:37"},
        {"at sunrise four steps of 30 s after the anchor", 60, "2026-01-05", "08:48"},
        {"at sunrise four steps of 71 s after the 16th, seconds dropped", 60, "2026-01-20", "08:37"},
        {"at sunrise on the second anchor", 60, "2026-01-16", "08:42"},
    };
    for (const Case& c : cases) {
        store->TimerActions.All.clear();
        // Hour 24 holds no clock time; the action can fire only because its offset ties it to the
        // sun.
        add(13, kEveryDay, 24, 0, c.sunOffset);
        const Schedule schedule(*store, winterOnly);
        const QDate date = QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate);
        const std::vector<Firing> firings = schedule.Expand(date, 1);
        ASSERT_EQ(firings.size(), 1u) << c.name;
        EXPECT_EQ(ClockText(firings[0].Minute).toStdString(), c.expected) << c.name;
        EXPECT_TRUE(firings[0].SunRelative);
        EXPECT_FALSE(firings[0].SummerHour);
        // The exact time differs from the table by the table's rounding only.
        EXPECT_LE(std::abs(firings[0].ExactMinute - firings[0].Minute), 2) << c.name;
    }
    // On an anchor day the table holds the exact time itself.
    const Schedule schedule(*store, winterOnly);
    const SunDay first = schedule.SunTimes(QDate(2026, 1, 1));
    EXPECT_EQ(first.TableRise, first.ExactRise);
    EXPECT_EQ(first.TableSet, 16 * 60 + 38);
}

TEST_F(ScheduleTest, SunTimesGetTheSummerHourClockTimesDoNot)
{
    add(13, kEveryDay, 0, 0, 180);   // at sunset
    add(13, kEveryDay, 7, 30);       // a clock time
    // The same actions are expanded in two zones that differ only in summer time, so the
    // difference between them is the summer hour itself and no sunset needs to be written out
    // here.
    const Schedule summer(*store, QTimeZone("Europe/Amsterdam"));
    const Schedule winter(*store, winterOnly);
    struct Case {
        const char* date;
        int hourAdded;
    };
    // Summer time in 2026 starts on Sunday 29 March.
    for (const Case& c : {Case{"2026-03-28", 0}, Case{"2026-03-29", 60}, Case{"2026-07-01", 60}, Case{"2026-11-01", 0}}) {
        const QDate date = QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate);
        const std::vector<Firing> s = summer.Expand(date, 1);
        const std::vector<Firing> w = winter.Expand(date, 1);
        ASSERT_EQ(s.size(), 2u);
        ASSERT_EQ(w.size(), 2u);
        // In time order: the clock time first.
        EXPECT_EQ(s[0].Minute, 7 * 60 + 30) << c.date;
        // Only the sun firing moves. The clock time, checked above, stays at 07:30 on all four
        // dates.
        EXPECT_EQ(s[1].Minute - w[1].Minute, c.hourAdded) << c.date;
        EXPECT_EQ(s[1].ExactMinute - w[1].ExactMinute, c.hourAdded) << c.date;
        EXPECT_EQ(s[1].SummerHour, c.hourAdded != 0) << c.date;
    }
}

TEST_F(ScheduleTest, ASunTimePastMidnightFiresEarlyTheNextDay)
{
    // Far north in a zone an hour ahead of the sun: sunset late in June.
    store->Location.LatDegrees = 64;
    store->Location.LatMinutes = 0;
    store->Location.LonDegrees = 0;
    store->Location.LonMinutes = 0;
    store->Location.TimeZoneHours = 1;
    add(6, 21, 0, 0, 239);   // 59 minutes after sunset on 21 June
    const Schedule schedule(*store, winterOnly);
    const int sunset = schedule.SunTimes(QDate(2026, 6, 21)).TableSet;
    // 1440 is midnight at the end of the day. A sunset at 23:01 is minute 1381, and 1381 + 59 =
    // 1440 is the first to cross it; an earlier sunset would leave this test without its subject.
    ASSERT_GE(sunset + 59, 1440) << "the place must have its sunset after 23:01";
    const std::vector<Firing> firings = schedule.Expand(QDate(2026, 6, 1), 30);
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_EQ(firings[0].Date, QDate(2026, 6, 22));
    // The minute starts again at the new day: a sunset at 23:20 would be 1400 + 59 = 1459, which
    // is 00:19 on 22 June.
    EXPECT_EQ(firings[0].Minute, sunset + 59 - 1440);
    // The range ends where the firing falls, not where its rule day does.
    EXPECT_TRUE(schedule.Expand(QDate(2026, 6, 21), 1).empty());
    // The rule day, 21 June, lies before this range, so Expand must also consider the day before
    // its first one.
    EXPECT_EQ(schedule.Expand(QDate(2026, 6, 22), 1).size(), 1u);
}

TEST_F(ScheduleTest, ActionsThatNeverFireAreLeftOutAndNamed)
{
    add(13, kEveryDay, 7, 0);
    const ProgAktiePtr incomplete = add(13, kEveryDay, 24, 0);
    const ProgAktiePtr noTime = add(13, kEveryDay, 25, 0);
    // Copied out of the store's list for the check below. It counts as complete, as its hour and
    // minute are a real time.
    ProgAktie clockSun = *add(13, kEveryDay, 8, 0, 120); // 120 is a clock time
    const ProgAktiePtr negativeDay = add(13, -3, 9, 0);  // passes the completeness rule
    const Schedule schedule(*store, winterOnly);
    EXPECT_EQ(texts(schedule.Expand(QDate(2026, 1, 1), 1)),
              (std::vector<std::string>{"2026-01-01 07:00", "2026-01-01 08:00"}));
    // These are positions in the order of adding: 0 and 3 fire, while 1 and 2 have no usable hour
    // and 4 has no usable day.
    EXPECT_EQ(schedule.Skipped(), (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(ScheduleProblem(*incomplete).isEmpty());
    EXPECT_FALSE(ScheduleProblem(*noTime).isEmpty());
    EXPECT_TRUE(ScheduleProblem(clockSun).isEmpty());
}

TEST_F(ScheduleTest, TheNextFiringsOfOneActionAndTheirText)
{
    const ProgAktiePtr a = add(13, kEveryDay, 16, 21);
    const QTimeZone zone("Europe/Amsterdam");
    const Schedule schedule(*store, zone);
    struct Case {
        const char* name;
        QTime now;
        const char* expected;
    };
    // The minute that is now still counts as ahead; only after it does the list start with
    // tomorrow.
    const Case cases[] = {
        {"later today", QTime(16, 0), "next: Tue 15 Dec 16:21, Wed 16 Dec 16:21, Thu 17 Dec 16:21"},
        {"at the minute itself", QTime(16, 21), "next: Tue 15 Dec 16:21, Wed 16 Dec 16:21, Thu 17 Dec 16:21"},
        {"already past today", QTime(17, 0), "next: Wed 16 Dec 16:21, Thu 17 Dec 16:21, Fri 18 Dec 16:21"},
    };
    for (const Case& c : cases) {
        const std::vector<Firing> next = schedule.NextFirings(*a, 0, QDateTime(QDate(2026, 12, 15), c.now, zone), 3);
        EXPECT_EQ(NextFiringsText(next, kEnglish).toStdString(), c.expected) << c.name;
    }
    // A date that comes once in four years is still found; the look-ahead ends before the next one.
    const ProgAktiePtr leap = add(2, 29, 12, 0);
    // Two firings are asked for and one comes back: 29 February 2028 is within reach, the one of
    // 2032 is not. A caller must therefore accept fewer than it asked for.
    const std::vector<Firing> once = schedule.NextFirings(*leap, 1, QDateTime(QDate(2026, 12, 15), QTime(0, 0), zone), 2);
    EXPECT_EQ(texts(once), (std::vector<std::string>{"2028-02-29 12:00"}));
    // NextFiringsHint is given no language and takes it from the store, whereas NextFiringsText
    // gets it as an argument.
    store->LanguageIndex = kEnglish;
    EXPECT_EQ(NextFiringsHint(*store, *a, QDateTime(QDate(2026, 12, 15), QTime(17, 0), zone), zone),
              QStringLiteral("next: Wed 16 Dec 16:21, Thu 17 Dec 16:21, Fri 18 Dec 16:21"));
    // Without firings there is no text at all, not a bare "next:".
    EXPECT_TRUE(NextFiringsText({}, kEnglish).isEmpty());
    EXPECT_TRUE(NextFiringsText(schedule.NextFirings(*a, 0, QDateTime(QDate(2026, 12, 15), QTime(17, 0), zone), 1), 0)
                    .startsWith(LanguageText(162, 0)));
}

TEST_F(ScheduleTest, TargetTexts)
{
    ProgAktie device;
    device.RoomIndex = 0;
    device.DeviceIndex = 0;
    ProgAktie scene;
    // Room indexes from 17 on point at scenes: 17 + 2 is Scenes[2], shown as scene 3 because
    // people count from 1. A scene without a name, such as 17 + 5, is shown by its number only.
    scene.RoomIndex = 17 + 2;
    scene.DeviceIndex = 0;
    ProgAktie unnamedScene;
    unnamedScene.RoomIndex = 17 + 5;
    EXPECT_EQ(TargetText(*store, device), QStringLiteral("Hall / Lamp"));
    EXPECT_EQ(TargetText(*store, scene), QStringLiteral("scene 3 Evening"));
    EXPECT_EQ(TargetText(*store, unnamedScene), QStringLiteral("scene 6"));
}

// From a moment on: what will still switch in the next 24 hours (a day from now), with a
// random hour that has begun counted, and nothing from before that moment.
TEST_F(ScheduleTest, FromAMomentOnGivesTheNextHoursOnly)
{
    add(13, kEveryDay, 7, 30);
    add(13, kEveryDay, 11, 30, 0, 1); // random 11:30-12:30
    add(13, kEveryDay, 23, 15);
    const Schedule schedule(*store, winterOnly);
    struct Case {
        const char* name;
        QTime at;
        int days;
        std::vector<std::string> expected;
    };
    // The span includes its first minute and leaves out its last: at 07:30 today's 07:30 is listed
    // and tomorrow's is not. A random window is kept while it runs, so 11:30-12:30 is there at
    // 12:00 and gone at 12:30. At the far end its start decides: from noon, tomorrow's window is
    // included because 11:30 comes before 12:00, although it ends after it.
    const Case cases[] = {
        {"at noon: the random hour still runs, tonight, tomorrow morning", QTime(12, 0), 1,
         {"2026-03-10 11:30-12:30", "2026-03-10 23:15", "2026-03-11 07:30", "2026-03-11 11:30-12:30"}},
        {"just after the random hour", QTime(12, 30), 1, {"2026-03-10 23:15", "2026-03-11 07:30", "2026-03-11 11:30-12:30"}},
        {"at 07:30 itself", QTime(7, 30), 1, {"2026-03-10 07:30", "2026-03-10 11:30-12:30", "2026-03-10 23:15"}},
        {"late in the evening", QTime(23, 16), 1, {"2026-03-11 07:30", "2026-03-11 11:30-12:30", "2026-03-11 23:15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(schedule.ExpandFrom(QDateTime(QDate(2026, 3, 10), c.at, winterOnly), c.days)), c.expected);
    }
}
