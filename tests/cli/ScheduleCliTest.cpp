/*
 * Saves a small house to a temporary folder and runs the command line program's schedule command
 * on it in a separate process, judging each run by its exit code and its two output streams. SetUp
 * fills the house through TLoadSave and add(); a test then calls cli(), and firings() turns JSON
 * output into rows. The place of an action in the list that SetUp builds is the number the program
 * reports, so the order of the add() calls is part of the expected results. Expected sunsets are
 * computed from the sun table, not written down.
 */
#include "core/LoadSave.h"
#include "core/Schedule.h"
#include "support/TimerActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two streams stay apart because a run that succeeds may still write a notice to Err, as the
// action that never fires does.
struct CliResult {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// A house in Amsterdam: a lamp at 07:30 and at sunset, a random hour from 23:30, the scene
// "Evening" on 24 December, and an action without a time.
class ScheduleCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(settings.isValid());
        // Points this process at a temporary settings folder while SetUp uses the store; cli()
        // gives the child the same folder, so neither touches the settings of whoever runs the
        // tests.
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        // Emptied first, so that the house holds just what follows and the first add() gets action
        // number 0.
        store.ClearRoomsAndScenes();
        store.TimerActions.All.clear();
        store.LanguageIndex = 1;
        store.Location = GetLocation("Nederland", "Amsterdam");
        store.Rooms[0].Name = QStringLiteral("Hall");
        store.Rooms[0].ImageIndex = -1;
        store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        store.Rooms[0].Devices[0].Code = 4;
        store.Scenes[2].Name = QStringLiteral("Evening");
        add(store, 0, 255, 7, 30, 0, 0);
        // With a sun value the 0:00 is not a clock time: the tests expect this action at the
        // sunset of the table.
        add(store, 0, 255, 0, 0, 180, 0);
        // The random hour runs past midnight, 23:30 to 00:30; its row still belongs to the day on
        // which it starts.
        add(store, 0, 255, 23, 30, 0, 1);
        // Targets from 17 up are scenes here: 17 + 2 is Scenes[2], which the program calls "scene
        // 3" because it counts from one.
        add(store, 17 + 2, 24, 18, 0, 0, 0, 12);
        // Hour 24 is what leaves an action without a time, and it comes last so that the numbers 0
        // to 3 belong to the actions that do fire.
        add(store, 0, 255, 24, 0, 0, 0);
        ASSERT_TRUE(store.SaveAll().empty());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Month 13 with day 255 repeats on whatever day a test asks for, while 24 with month 12 ties
    // the scene to one date. The command follows from the target: 18 shows up as "execute" for a
    // scene, 17 as "on" for a device.
    static void add(TLoadSave& store, int room, int day, int hour, int minute, int sun, int random, int month = 13)
    {
        TimerAction a(room, 0, month, day, hour, minute, IsSceneTarget(room) ? 18 : 17);
        a.Sun(sun);
        if (random)
            a.Random();
        // The key is taken last, from the action with its sun value and random flag already set.
        store.TimerActions.All.push_back({a->SortKey(), a});
    }

    CliResult cli(QStringList arguments, const char* zone = "Europe/Amsterdam", bool withDir = true) const
    {
        // The folder goes after the test's own arguments, so an option left without its value,
        // such as the lone "--from", is followed by "--dir" on the real command line.
        if (withDir)
            arguments << QStringLiteral("--dir") << dir.path();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A folder or time zone set on the machine that runs the tests must not reach the child,
        // or the expected times would depend on that machine.
        env.remove(QStringLiteral("OMNIVEL_CONFIG_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
        env.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(OMNIVEL_CLI), QStringList{QStringLiteral("schedule")} + arguments);
        // EXPECT, not ASSERT: an ASSERT returns without a value and does not compile in a function
        // that returns a result. A timeout is therefore recorded and the run goes on.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    static QJsonArray firings(const CliResult& run)
    {
        // Output that is no JSON gives an empty array after the recorded failure, so callers check
        // the number of rows before they index them.
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.Out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.left(200).toStdString();
        return document.array();
    }

    // Sunset of a day as the sun table for Amsterdam gives it, plus the summer hour.
    static QString tableSunset(const QDate& date, int summerHour)
    {
        tsunrise sun;
        BuildSunTable(sun, GetLocation("Nederland", "Amsterdam"), date.year());
        // summerHour counts minutes, not hours: 60 moves the time one hour later, 0 leaves the
        // table's own time.
        return ClockText(SunTableMinutes(sun.SunTable, kSunSet, date.month(), date.day()) + summerHour);
    }

    QTemporaryDir dir;
    QTemporaryDir settings;
};

} // namespace

// Two days give seven rows: three daily actions on the 23rd, and the same three plus the scene on
// the 24th, where the scene at 18:00 falls between sunset and 23:30. December has no summer hour,
// hence the 0 for both sunsets.
TEST_F(ScheduleCli, JsonListsTheFiringsInTimeOrderWithTheirFields)
{
    const CliResult run = cli({"--from", "2026-12-23", "--days", "2", "--json"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonArray rows = firings(run);
    const QString sunset23 = tableSunset(QDate(2026, 12, 23), 0);
    const QString sunset24 = tableSunset(QDate(2026, 12, 24), 0);
    struct Expected {
        const char* date;
        QString time;
        int action;
        const char* target;
        const char* command;
        const char* windowEnd; // nullptr: no such field
        bool exact;
    };
    const Expected expected[] = {
        {"2026-12-23", "07:30", 0, "Hall / Lamp", "on", nullptr, false},
        {"2026-12-23", sunset23, 1, "Hall / Lamp", "on", nullptr, true},
        {"2026-12-23", "23:30", 2, "Hall / Lamp", "on", "00:30", false},
        {"2026-12-24", "07:30", 0, "Hall / Lamp", "on", nullptr, false},
        {"2026-12-24", sunset24, 1, "Hall / Lamp", "on", nullptr, true},
        {"2026-12-24", "18:00", 3, "scene 3 Evening", "execute", nullptr, false},
        {"2026-12-24", "23:30", 2, "Hall / Lamp", "on", "00:30", false},
    };
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(std::size(expected))) << run.Out.toStdString();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const QJsonObject row = rows[static_cast<qsizetype>(i)].toObject();
        const Expected& e = expected[i];
        EXPECT_EQ(row["date"].toString(), QLatin1String(e.date)) << i;
        EXPECT_EQ(row["time"].toString(), e.time) << i;
        EXPECT_EQ(row["action"].toInt(), e.action) << i;
        EXPECT_EQ(row["target"].toString(), QLatin1String(e.target)) << i;
        EXPECT_EQ(row["command"].toString(), QLatin1String(e.command)) << i;
        // Presence is checked apart from the value, because reading a missing field gives an empty
        // string and no error.
        EXPECT_EQ(row.contains("windowEnd"), e.windowEnd != nullptr) << i;
        if (e.windowEnd) {
            EXPECT_EQ(row["windowEnd"].toString(), QLatin1String(e.windowEnd)) << i;
        }
        // Only the two sunset rows carry this field. Its value is checked to be a clock time, not
        // compared with the table.
        EXPECT_EQ(row.contains("exactTime"), e.exact) << i;
        if (e.exact) {
            EXPECT_TRUE(QTime::fromString(row["exactTime"].toString(), QStringLiteral("HH:mm")).isValid()) << i;
        }
    }
    // The action that has no time is named, not listed.
    EXPECT_TRUE(run.Err.contains("timer action 4 never fires")) << run.Err.toStdString();
}

// The same house is asked twice and only the child's zone differs. The clock action stays at 07:30
// in both runs, while sunset gets 60 minutes more in Amsterdam and none in UTC. Sunset is row 1
// either way, as it stays before the action at 23:30.
TEST_F(ScheduleCli, SunTimesFollowTheSummerTimeOfTheComputersZone)
{
    const QDate july(2026, 7, 1);
    struct Case {
        const char* zone;
        int hourAdded;
    };
    for (const Case& c : {Case{"Europe/Amsterdam", 60}, Case{"UTC", 0}}) {
        const CliResult run = cli({"--from", "2026-07-01", "--days", "1", "--json", "--target", "Hall"}, c.zone);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QJsonArray rows = firings(run);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].toObject()["time"].toString(), QStringLiteral("07:30")) << c.zone;
        EXPECT_EQ(rows[1].toObject()["time"].toString(), tableSunset(july, c.hourAdded)) << c.zone;
    }
    // Without --json the text form must tell the reader which zone and which summer time rule the
    // times follow.
    const CliResult text = cli({"--from", "2026-07-01", "--days", "1"});
    ASSERT_EQ(text.ExitCode, 0);
    EXPECT_TRUE(text.Out.contains("summer time")) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains("Europe/Amsterdam")) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains("Wed 2026-07-01")) << text.Out.toStdString();
}

// The day is 24 December because the scene fires on no other. Lower case "evening" and "lamp" must
// find "Evening" and "Lamp", and a scene may also be given by its number.
TEST_F(ScheduleCli, TargetFilterByRoomDeviceOrScene)
{
    struct Case {
        const char* target;
        std::vector<int> actions;
    };
    const Case cases[] = {
        {"evening", {3}},
        {"Hall", {0, 1, 2}},
        {"lamp", {0, 1, 2}},
        {"Hall / Lamp", {0, 1, 2}},
        {"scene 3", {3}},
    };
    for (const Case& c : cases) {
        const CliResult run = cli({"--from", "2026-12-24", "--days", "1", "--json", "--target", c.target});
        ASSERT_EQ(run.ExitCode, 0) << c.target << run.Err.toStdString();
        std::vector<int> actions;
        for (const QJsonValue& row : firings(run))
            actions.push_back(row.toObject()["action"].toInt());
        // Sorted because this test asks which actions pass the filter; the order of the rows is
        // checked by the JSON test.
        std::sort(actions.begin(), actions.end());
        EXPECT_EQ(actions, c.actions) << c.target;
    }
}

TEST_F(ScheduleCli, BadArgumentsAreRefusedWithExitTwoAndWriteNothing)
{
    const QString chart = QDir(dir.path()).filePath("chart.svg");
    // Dates that do not exist or are written another way, a missing value, numbers out of range,
    // an unknown target or option, and options that do not go together, such as a chart with
    // --days or --year without a chart.
    const QStringList cases[] = {
        {"--from", "2026-02-30"},
        {"--from", "15-12-2026"},
        {"--from", "2026-1-5"},
        {"--from"},
        {"--days", "0"},
        {"--days", "3661"},
        {"--days", "seven"},
        {"--target", "Attic"},
        {"--year", "2026"},
        {"--chart", QDir(dir.path()).filePath("chart.gif")},
        {"--chart", chart, "--days", "3"},
        {"--chart", chart, "--year", "1800"},
        {"--chart", chart, "--json"},
        {"--frobnicate"},
    };
    // Taken after SetUp has saved the house, so a chart file left by a refused run would appear as
    // an extra name.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    for (const QStringList& arguments : cases) {
        const CliResult run = cli(arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.Err.isEmpty()) << arguments.join(' ').toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST_F(ScheduleCli, ChartOfTheYearAsSvgAndPng)
{
    QTemporaryDir out;
    const QString svg = QDir(out.path()).filePath("year.svg");
    // The capitals are deliberate: the kind of picture must be recognised whatever the case of the
    // extension.
    const QString png = QDir(out.path()).filePath("year.PNG");
    const CliResult a = cli({"--chart", svg, "--year", "2026"});
#if defined(Q_OS_WIN)
    // The Windows build has no QtSvg: it says so and writes nothing.
    EXPECT_EQ(a.ExitCode, 2);
    EXPECT_TRUE(a.Err.contains("PNG only")) << a.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(svg));
#else
    ASSERT_EQ(a.ExitCode, 0) << a.Err.toStdString();
#endif
    const CliResult b = cli({"--chart", png, "--year", "2026"});
    ASSERT_EQ(b.ExitCode, 0) << b.Err.toStdString();

#if !defined(Q_OS_WIN)
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // The changes of 2026 fall on the last Sundays of March and October, the 29th and the 25th;
    // another --year needs other dates here.
    for (const char* label : {"sunrise", "sunset", "summer time from 29 Mar", "standard time from 25 Oct", "Hall / Lamp"})
        EXPECT_TRUE(text.contains(label)) << label;
#endif
    const QImage image(png);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), image.height());

    // These arguments are valid and only the writing fails, so the exit code is 1 and not the 2 of
    // a refused command line. Without --year the chart is still accepted.
    const CliResult unwritable = cli({"--chart", QStringLiteral("/no/such/folder/year.png")});
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_TRUE(unwritable.Err.contains("/no/such/folder/year.png")) << unwritable.Err.toStdString();
}

#if !defined(Q_OS_WIN) // reads the legend from the SVG, which the Windows build does not write
TEST_F(ScheduleCli, TheChartOfAPlaceBeyondThePolarCircleSaysWhereTheSunNeitherRisesNorSets)
{
    QTemporaryDir out;
    const QString svg = QDir(out.path()).filePath("year.svg");
    // Draws the chart anew over the same file and returns its text, so the second call shows the
    // house as it has been saved by then.
    const auto legend = [&] {
        const CliResult run = cli({"--chart", svg, "--year", "2026"});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        QFile file(svg);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    EXPECT_FALSE(legend().contains("no sunrise on")) << "Amsterdam has both every day";
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        store.Location.City = "mijn locatie";
        // 69 degrees 54 minutes lies north of the polar circle at about 66.5 degrees. The other
        // fields of the location stay those of Amsterdam, and the block ends the store before the
        // child opens the folder.
        store.Location.LatDegrees = 69;
        store.Location.LatMinutes = 54;
        ASSERT_TRUE(store.SaveAll().empty());
        qunsetenv("XDG_CONFIG_HOME");
    }
    const QByteArray text = legend();
    EXPECT_TRUE(text.contains("no sunrise on")) << "polar night and midnight sun";
    EXPECT_TRUE(text.contains("the curve stops there"));
}
#endif

// The result depends on the clock, so only the fixed words are checked. Without --from, one day
// means the next 24 hours; with it, one calendar day, so the first and last date are the same.
TEST_F(ScheduleCli, WithoutFromTheDaysStartNow)
{
    const CliResult now = cli({"--days", "1"});
    ASSERT_EQ(now.ExitCode, 0) << now.Err.toStdString();
    EXPECT_TRUE(now.Out.contains("from now (")) << now.Out.toStdString();
    EXPECT_TRUE(now.Out.contains("for 24 hours")) << now.Out.toStdString();
    const CliResult day = cli({"--from", "2026-03-10", "--days", "1"});
    EXPECT_TRUE(day.Out.contains("2026-03-10 to 2026-03-10")) << day.Out.toStdString();
}
