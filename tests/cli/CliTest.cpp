/*
 * Runs the omnivel command line with given arguments and holds its exit code, standard output and
 * error output against what is expected. Tests that need a house write one with TLoadSave into a
 * temporary folder first, then hand that folder to the program with --dir, and some damage the
 * files in between. A second temporary folder takes the place of the user's settings:
 * XDG_CONFIG_HOME names it for the store inside the test, and cli() is given the same path for the
 * run. The exit codes seen here are 0 for success, 1 for a problem found in what was read, 2 for
 * arguments that cannot be used and 3 for a controller or simulator that fails.
 */
#include "CliRun.h"
#include "Files.h"
#include "HexRecords.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

TEST(Cli, SunTableForAPlaceOfTheTableAndForCoordinates)
{
    const CliRun byName = cli({"sun-table", "--country", "Nederland", "--city", "Amsterdam", "--year", "2026", "--json"});
    ASSERT_EQ(byName.ExitCode, 0) << byName.Err.toStdString();
    const QJsonObject table = json(byName).object();
    EXPECT_EQ(table["year"].toInt(), 2026);
    const QJsonArray bytes = table["bytes"].toArray();
    // An ASSERT, since the loop below indexes the array and would compare values that are not
    // there if the table were short.
    ASSERT_EQ(bytes.size(), 144);
    const int january[] = {136, 50, 30, 136, 42, 75};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[i].toInt(), january[i]) << i;

    // The same place given as numbers: 52 + 22/60 is 52.3666... degrees. QString::number keeps 6
    // significant digits by default and would pass 52.3667; 17 digits are enough for the program
    // to read back exactly the same double.
    const CliRun byCoordinates =
        cli({"sun-table", "--lat", QString::number(52 + 22 / 60.0, 'g', 17), "--lon", QString::number(4.9, 'g', 17),
             "--zone", "1", "--year", "2026", "--json"});
    ASSERT_EQ(byCoordinates.ExitCode, 0);
    // Compares all 144 bytes with the table found by name, so the months after the six values
    // spelled out above are covered as well.
    EXPECT_EQ(json(byCoordinates)["bytes"].toArray(), bytes);
}

TEST(Cli, SunTimesAndLocations)
{
    const CliRun times = cli({"sun-times", "--country", "Nederland", "--city", "Amsterdam", "--date", "2026-01-01", "--json"});
    ASSERT_EQ(times.ExitCode, 0);
    const QJsonObject t = json(times).object();
    EXPECT_EQ(t["date"].toString(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(t["sunrise"].toString(), QStringLiteral("08:50"));
    EXPECT_EQ(t["sunset"].toString(), QStringLiteral("16:38"));

    const CliRun places = cli({"locations", "--json"});
    ASSERT_EQ(places.ExitCode, 0);
    const QJsonArray rows = json(places).array();
    // The number of places in the built-in table; adding or removing a place changes it, and the
    // first row is read only once the count is right.
    ASSERT_EQ(rows.size(), 1035);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first["Country"].toString(), QStringLiteral("België"));
    // The stored name of a country's own location stays Dutch in the JSON, while notes meant for
    // people must not show it (see APlaceThatIsNotInTheTableIsNotedInEnglish).
    EXPECT_EQ(first["City"].toString(), QStringLiteral("eigen locatie"));
    EXPECT_EQ(first.keys().size(), 10);
}

// People read "Finland"; scripts and files keep "Suomesta", and either name is taken.
TEST(Cli, LocationsNameCountriesAsPeopleDoAndJsonKeepsTheStoredNames)
{
    // The stored name, the English name and a third name in lower case must all lead to the same
    // country and the same list.
    for (const char* asked : {"Suomesta", "Finland", "suomi"}) {
        const CliRun places = cli({"locations", asked});
        ASSERT_EQ(places.ExitCode, 0) << asked << places.Err.toStdString();
        // trimmed() drops the final newline; split would otherwise return an empty element after
        // it and the count of 11 would be off by one.
        const QList<QByteArray> lines = places.Out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 11) << asked;
        EXPECT_TRUE(lines[1].startsWith("Finland (Suomesta)  Espoo")) << lines[1].toStdString();
    }
    // This variable hides the helper json() for the rest of the test, which is why the output is
    // parsed with QJsonDocument directly.
    const CliRun json = cli({"locations", "Finland", "--json"});
    ASSERT_EQ(json.ExitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(json.Out).array()[0].toObject()["Country"].toString(), QStringLiteral("Suomesta"));
    // A name that is the stored one too is printed once.
    EXPECT_TRUE(cli({"locations", "Portugal"}).Out.startsWith("Portugal  ")) << "no '(Portugal)'";

    // A city the country does not have is no error: the run goes on and ends with 0, and the note
    // on the error output names the country as people read it.
    const CliRun times = cli({"sun-times", "--country", "Italy", "--city", "Roma", "--date", "2026-01-01"});
    ASSERT_EQ(times.ExitCode, 0) << times.Err.toStdString();
    EXPECT_TRUE(times.Err.contains("no place 'Roma' in Italy")) << times.Err.toStdString();
}

TEST(Cli, SunTimesSayWhenTheSunNeitherRisesNorSets)
{
    // Far enough north that the sun stays below the horizon on 20 December and rises again by the
    // equinox in March.
    const QStringList place{"--lat", "69.9", "--lon", "23.3", "--zone", "1"};
    const CliRun night = cli(QStringList{"sun-times", "--date", "2026-12-20"} + place);
    ASSERT_EQ(night.ExitCode, 0) << night.Err.toStdString();
    EXPECT_EQ(night.Out.trimmed(), QByteArray("2026-12-20  no sunrise  no sunset"));

    const CliRun json = cli(QStringList{"sun-times", "--date", "2026-12-20", "--json"} + place);
    const QJsonObject t = QJsonDocument::fromJson(json.Out).object();
    // A missing key would give an undefined value, for which isNull() is false, so both keys have
    // to be present and hold null.
    EXPECT_TRUE(t["sunrise"].isNull());
    EXPECT_TRUE(t["sunset"].isNull());

    const CliRun spring = cli(QStringList{"sun-times", "--date", "2026-03-20"} + place);
    // Matches a sunrise in any hour from 00 to 09. The text for a day without one, "no sunrise  no
    // sunset", has no digit there and fails.
    EXPECT_TRUE(spring.Out.contains("sunrise 0")) << spring.Out.toStdString();
}

TEST(Cli, BadArgumentsExitWithTwo)
{
    // Besides values just past their range (latitude 91, month 13), the list has an unknown
    // country, an unknown command and an option whose value is missing. The nan cases matter
    // because NaN compares false with everything: a test such as "below the least or above the
    // most" lets it through, so it has to be refused by itself.
    for (const QStringList& arguments :
         {QStringList{"sun-table", "--lat", "91", "--lon", "0", "--zone", "0"}, QStringList{"sun-times", "--date", "2026-13-01", "--lat", "1", "--lon", "1", "--zone", "1"},
          QStringList{"locations", "Atlantis"}, QStringList{"frobnicate"}, QStringList{"config", "show", "--dir"},
          // Numbers that are no numbers of a place, a zone or a year.
          QStringList{"sun-times", "--lat", "52", "--lon", "nan", "--zone", "1"},
          QStringList{"sun-table", "--lat", "52", "--lon", "4", "--zone", "nan"},
          QStringList{"sun-table", "--lat", "inf", "--lon", "4", "--zone", "1"},
          QStringList{"sun-table", "--lat", "52", "--lon", "-Infinity", "--zone", "1"},
          QStringList{"sun-table", "--lat", "52", "--lon", "4", "--zone", "1", "--year", "nan"},
          QStringList{"config", "show", "--dir", "/no/such/folder"}}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.Err.isEmpty());
    }
}

TEST(Cli, ConfigShowAndCheckReadAFolderWithoutWritingIt)
{
    QTemporaryDir dir;
    QTemporaryDir settings;
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Kök");
        store.Rooms[0].ImageIndex = -1;
        store.Rooms[0].Devices[0].Name = QStringLiteral("Lampa");
        store.Rooms[0].Devices[0].Code = 4;
        auto a = std::make_shared<ProgAktie>();
        a->RoomIndex = 0;
        a->DeviceIndex = 0;
        // Month 13 and day 255 are outside the calendar, yet the check of this folder further down
        // has to end with 0: these values belong to a valid timer action.
        a->Month = 13;
        a->Day = 255;
        a->Hour = 7;
        a->Command = 17;
        // A quarter has an exact binary form, so the value can be compared for equality after its
        // way through the file and the JSON.
        a->Created = 46000.25;
        store.TimerActions.AddIfAbsent(a);
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const CliRun show = cli({"config", "show", "--dir", dir.path(), "--json"}, settings.path());
    ASSERT_EQ(show.ExitCode, 0) << show.Err.toStdString();
    const QJsonObject config = json(show).object();
    const QJsonArray rooms = config["Rooms"].toArray();
    // Rooms, devices and scenes are listed at their full 16, whether or not they were filled in;
    // this house has one room and one device.
    ASSERT_EQ(rooms.size(), 16);
    EXPECT_EQ(rooms[0].toObject()["Name"].toString(), QStringLiteral("Kök"));
    EXPECT_EQ(rooms[0].toObject()["Devices"].toArray().size(), 16);
    EXPECT_EQ(rooms[0].toObject()["Devices"].toArray()[0].toObject()["Code"].toInt(), 4);
    EXPECT_EQ(config["Scenes"].toArray().size(), 16);
    ASSERT_EQ(config["TimerActions"].toArray().size(), 1);
    EXPECT_EQ(config["TimerActions"].toArray()[0].toObject()["Created"].toDouble(), 46000.25);
    // The test sets no location, so this is the default one. The test for folders without a house
    // relies on that: "London" in its output would mean that defaults were shown.
    EXPECT_EQ(config["Location"].toObject()["City"].toString(), QStringLiteral("London"));
    EXPECT_EQ(config["PictureCounts"].toObject().keys().size(), 4);

    // The same folder must pass before it is damaged, so that the exit code 1 further down can be
    // put down to the damage.
    const CliRun clean = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(clean.ExitCode, 0) << clean.Out.toStdString();

    // A device code out of range and a damaged picture list: one line each, nothing written.
    {
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        // 300 is more than one byte can hold. The report below has to quote 300, so the value must
        // pass through saving and loading without being cut down.
        store.Rooms[0].Devices[0].Code = 300;
        // Read as stored, but a dim level on a receiver that cannot dim does nothing.
        store.Scenes[2].Items[0] = SceneItem{0, 0, 5};
        ASSERT_TRUE(store.SaveConfigFile(QDir(dir.path()).filePath("omnivel.dat")));
    }
    QFile pictures(QDir(dir.path()).filePath("AppImageList.dat"));
    ASSERT_TRUE(pictures.open(QIODevice::WriteOnly));
    pictures.write("garbage");
    pictures.close();
    // Taken after the damage was done, so a difference at the end can come only from the check
    // itself, such as a copy of a damaged file put beside it. The names are compared, not the
    // contents.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const CliRun damaged = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(damaged.ExitCode, 1);
    // Reports count from 1 where the store counts from 0: Rooms[0].Devices[0] is "room 1 device
    // 1", and Scenes[2].Items[0] below is "scene 3 item 1".
    EXPECT_TRUE(damaged.Out.contains("omnivel.dat: room 1 device 1: Code 300")) << damaged.Out.toStdString();
    EXPECT_TRUE(damaged.Out.contains("AppImageList.dat:")) << damaged.Out.toStdString();
    EXPECT_TRUE(damaged.Out.contains("omnivel.dat: scene 3 item 1: dim 5 on room 1 device 1 ('Lampa'), which cannot dim"))
        << damaged.Out.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    // The variable is set for the whole test process, so it is taken away before the next test
    // starts.
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Cli, VersionIsOneLineWithTheNameAndTheVersion)
{
    const CliRun run = cli({"--version"});
    EXPECT_EQ(run.ExitCode, 0);
    // Wants exactly three numbers, as in 1.20.3, followed at once by the line end: a version of
    // two parts fails, and so does one with a suffix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^omnivel-cli \\d+\\.\\d+\\.\\d+\n$"))
                    .match(QString::fromUtf8(run.Out))
                    .hasMatch())
        << run.Out.toStdString();
}

TEST(Cli, AnOptionWithItsValueAfterAnEqualsSignMeansTheSame)
{
    const QStringList spaced = {"sun-times", "--country", "Nederland", "--city", "Amsterdam", "--date", "2026-06-21", "--json"};
    const QStringList joined = {"sun-times", "--country=Nederland", "--city=Amsterdam", "--date=2026-06-21", "--json"};
    // Both ways of writing a value in one command, to show that they can be mixed. It names the
    // place by coordinates, so its output is not compared with the other two, only its exit code.
    const QStringList mixed = {"sun-times", "--lat=52.3667", "--lon", "4.9", "--zone=1", "--date", "2026-06-21", "--json"};
    const CliRun a = cli(spaced);
    ASSERT_EQ(a.ExitCode, 0) << a.Err.toStdString();
    const CliRun b = cli(joined);
    ASSERT_EQ(b.ExitCode, 0) << b.Err.toStdString();
    EXPECT_EQ(a.Out, b.Out);
    const CliRun c = cli(mixed);
    EXPECT_EQ(c.ExitCode, 0) << c.Err.toStdString();

    // An empty value is a bad argument and ends with 2, unlike a city that is unknown in a known
    // country, which gives a note and ends with 0.
    const CliRun empty = cli({"sun-times", "--country=", "--city=Amsterdam"});
    EXPECT_EQ(empty.ExitCode, 2);
}

TEST(Cli, APlaceThatIsNotInTheTableIsNotedInEnglish)
{
    const CliRun run = cli({"sun-times", "--country", "Nederland", "--city", "Atlantis", "--date", "2026-01-01"});
    EXPECT_EQ(run.ExitCode, 0);
    // Asked for as "Nederland", the country is still called Netherlands in the note.
    EXPECT_TRUE(run.Err.contains("no place 'Atlantis' in Netherlands: using the country's own location"))
        << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("eigen")) << run.Err.toStdString();
}

TEST(Cli, ConfigCheckAndShowSayWhenAFolderHoldsNoHouse)
{
    QTemporaryDir root;
    QTemporaryDir settings;
    // Two levels deep with neither made, so the check further down for "never" notices a program
    // that creates even the parent folder.
    const QString missing = root.filePath(QStringLiteral("never/made"));
    const QString empty = root.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    // The missing folder is named through the environment because --dir with a folder that does
    // not exist is a bad argument and would end with 2 instead of 1.
    const QList<QPair<QString, QString>> missingFolder = {{QStringLiteral("OMNIVEL_CONFIG_DIR"), missing}};
    struct Case {
        QStringList arguments;
        QList<QPair<QString, QString>> env;
        const char* says;
    };
    const Case cases[] = {
        {{"config", "check"}, missingFolder, "there is no configuration folder"},
        {{"config", "show"}, missingFolder, "there is no configuration folder"},
        {{"config", "check", "--dir", empty}, {}, "holds no configuration file"},
        {{"config", "show", "--dir", empty}, {}, "holds no configuration file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = cli(c.arguments, settings.path(), c.env);
        EXPECT_EQ(run.ExitCode, 1);
        // Both outputs are searched together, so the test does not fix which of the two a command
        // uses for this message.
        EXPECT_TRUE((run.Out + run.Err).contains(c.says)) << (run.Out + run.Err).toStdString();
        EXPECT_FALSE(run.Out.contains("in order"));
        EXPECT_FALSE(run.Out.contains("London")); // no defaults shown as a house
    }
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("never"))));
    // Has to come before the block below, which puts a file into this folder.
    EXPECT_TRUE(QDir(empty).isEmpty());

    const CliRun json = cli({"config", "show", "--dir", empty, "--json"}, settings.path());
    EXPECT_EQ(json.ExitCode, 1);
    // Even when it ends with 1, the command has to print valid JSON, with the missing house as its
    // single problem.
    EXPECT_EQ(QJsonDocument::fromJson(json.Out)["problems"].toArray().size(), 1);

    // A folder that cannot be listed (root lists every folder, so only for other users).
#if defined(Q_OS_UNIX)
    if (geteuid() != 0) {
        // With a file inside, "holds no configuration file" would be a false answer; the program
        // has to say that it could not look.
        WriteFile(QDir(empty).filePath("omnivel.dat"), "x");
        ASSERT_EQ(chmod(empty.toLocal8Bit().constData(), 0), 0);
        const CliRun closed = cli({"config", "check", "--dir", empty}, settings.path());
        // The rights are given back before anything is checked, or the temporary folder could not
        // be listed and removed at the end.
        chmod(empty.toLocal8Bit().constData(), 0700);
        EXPECT_EQ(closed.ExitCode, 1);
        EXPECT_TRUE(closed.Out.contains("cannot be listed")) << closed.Out.toStdString();
    }
#endif
}

TEST(Cli, ConfigShowCarriesTheLoadProblemsAndCheckNeverSaysInOrderForThem)
{
    QTemporaryDir dir;
    QTemporaryDir settings;
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Hal");
        ASSERT_TRUE(store.SaveAll().empty());
        qunsetenv("XDG_CONFIG_HOME");
    }
    // A timer section that states 0 bytes: the file used to pass as in order.
    const QString main = QDir(dir.path()).filePath("omnivel.dat");
    // Changed as raw bytes, because the store would write a section length that fits its contents.
    // The two offsets lie in the length the timer section states, as the expected message shows; a
    // change to the file layout ahead of that section would move them.
    QByteArray bytes = ExistingFileBytes(main);
    bytes[16452] = 0;
    bytes[16453] = 0;
    WriteFile(main, bytes);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    const CliRun show = cli({"config", "show", "--dir", dir.path(), "--json"}, settings.path());
    EXPECT_EQ(show.ExitCode, 1);
    const QJsonArray problems = QJsonDocument::fromJson(show.Out)["problems"].toArray();
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems[0].toString().startsWith("omnivel.dat: the timer section states 0 bytes"));
    // A broken timer section must not cost the rest of the house: the room read from the same file
    // is still shown.
    EXPECT_EQ(QJsonDocument::fromJson(show.Out)["Rooms"].toArray()[0].toObject()["Name"].toString(), "Hal");

    const CliRun check = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(check.ExitCode, 1);
    EXPECT_TRUE(check.Out.contains("omnivel.dat: the timer section states 0 bytes")) << check.Out.toStdString();
    // A file with a load problem must not be called in order as well, even if what could be read
    // of it has no fault.
    EXPECT_FALSE(check.Out.contains("in order"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST(Cli, AHouseAsTheScreensLeftItIsInOrderAndItsOddsAreNotes)
{
    QTemporaryDir dir;
    QTemporaryDir settings;
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Keuken");
        store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        store.Rooms[0].Devices[0].Code = 2;
        store.Location = store.GetLocation("Nederland", "Amsterdam");
        // Starts from a place of the table and then gives it a name and coordinates of its own.
        // They must come back unchanged below, not be replaced by the table's entry.
        store.Location.City = "mi ubicación";
        store.Location.LatDegrees = 53;
        store.Location.LatMinutes = 13;
        store.Location.LonDegrees = 6;
        store.Location.LonMinutes = 34;
        for (int i = 0; i < 120; ++i) {
            auto a = std::make_shared<ProgAktie>();
            a->RoomIndex = 0;
            a->DeviceIndex = 0;
            // The first action falls on 31 April, a date that no year has; the other 119 use 13
            // and 255. Neither may count as a problem, since the check has to end with 0.
            a->Month = i == 0 ? 4 : 13;
            a->Day = i == 0 ? 31 : 255;
            a->Hour = i % 24;
            // True for i = 0 to 109, which gives the 110 random actions named in the note below;
            // the last ten are not random.
            a->IsRandom = i < 110 ? 1 : 0;
            // i = 1 is the second action, so the note speaks of "timer action 2".
            a->Command = i == 1 ? 5 : 17; // a dim level on a lamp that cannot dim
            // Hours repeat after 24 actions, so i = 2 and i = 26 would be alike in all the fields
            // set here but for this one. All 120 have to be found again below.
            a->Created = 46000 + i;
            store.TimerActions.AddIfAbsent(a);
        }
        ASSERT_TRUE(store.SaveAll().empty());
        qunsetenv("XDG_CONFIG_HOME");
    }
    const CliRun check = cli({"config", "check", "--dir", dir.path()}, settings.path());
    // Notes leave the exit code at 0; they point out oddities in a house that is otherwise in
    // order.
    EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString();
    EXPECT_TRUE(check.Out.contains("the configuration is in order")) << check.Out.toStdString();
    EXPECT_TRUE(check.Out.contains("note: omnivel.dat: timer action 2: dim 5 on room 1 device 1 ('Lamp'), which cannot dim"))
        << check.Out.toStdString();
    EXPECT_TRUE(check.Out.contains("note: omnivel.dat: 110 random timer actions")) << check.Out.toStdString();

    const CliRun show = cli({"config", "show", "--dir", dir.path(), "--json"}, settings.path());
    EXPECT_EQ(show.ExitCode, 0) << show.Err.toStdString();
    const QJsonObject house = QJsonDocument::fromJson(show.Out).object();
    EXPECT_EQ(house["TimerActions"].toArray().size(), 120);
    EXPECT_EQ(house["Location"].toObject()["City"].toString(), QStringLiteral("mi ubicación"));
    EXPECT_EQ(house["Location"].toObject()["LatDegrees"].toInt(), 53);
    // A store that met a damaged file may leave a copy with this ending; a house in order must not
    // cause one.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.damaged*"}, QDir::Files), QStringList());
}

TEST(Cli, FirmwareCheckAcceptsOnlyAWholeImage)
{
    QTemporaryDir dir;
    QFile demoFile(QStringLiteral(OMNIVEL_SOURCE_DIR "/resources/firmware/omnivel-demo.hex"));
    ASSERT_TRUE(demoFile.open(QIODevice::ReadOnly));
    const QByteArray demo = demoFile.readAll();
    // The end record of an Intel HEX file. Cutting the text here gives an image without an end,
    // and extra records are inserted here because whatever follows the end record is no longer
    // part of the image.
    const qsizetype lastLine = demo.lastIndexOf(":00000001FF");
    ASSERT_GT(lastLine, 0);
    struct Case {
        const char* name;
        QByteArray text;
        int exitCode;
        const char* says = ""; // a part of what the check prints
    };
    // Configuration words above the flash: 2 + 14 bytes that the update does not write.
    const QByteArray aboveTheFlash = HexRecord(0x7000, 0, QByteArray::fromHex("0102")).toLatin1() + "\n"
        + HexRecord(0x7400, 0, QByteArray(14, '\x33')).toLatin1() + "\n";
    QByteArray crOnly = demo;
    crOnly.replace('\n', '\r');
    // A record starts with its length, address and type, so ":10004000" is 0x10 data bytes at
    // address 0x0040, type 00. It fills 0x0040 to 0x004F, which is why two more bytes at 0x0040
    // overlap it in the last case. Replacing its colon or putting a blank before its line end
    // damages one record in an otherwise whole image. A byte-order mark and other line ends change
    // no record and must pass.
    const Case cases[] = {
        {"demo", demo, 0},
        {"empty", QByteArray(), 1},
        {"passwd", "root:x:0:0:root:/root:/bin/bash\n", 1},
        {"only the end", ":00000001FF\n", 1},
        {"cut before the end", demo.left(lastLine), 1},
        {"a lost colon", QByteArray(demo).replace("\n:10004000", "\n10004000"), 1},
        {"data above the flash", QByteArray(demo).insert(lastLine, aboveTheFlash), 0,
         "16 bytes at 0x7000 and above are not written"},
        {"with a byte-order mark", "\xEF\xBB\xBF" + demo, 0},
        {"with CR line ends", crOnly, 0},
        {"a blank after a checksum", QByteArray(demo).replace("\n:10004000", " \n:10004000"), 1},
        {"an odd address", QByteArray(demo).insert(lastLine, HexRecord(0x6001, 0, "ab").toLatin1() + "\n"), 1,
         "odd address 0x6001"},
        {"overlapping records", QByteArray(demo).insert(lastLine, HexRecord(0x0040, 0, "ab").toLatin1() + "\n"), 1,
         "two records write 0x0040"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are named after their cases, without a .hex ending, so the verdict has to come
        // from the contents.
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(path, c.text);
        const CliRun run = cli({"firmware", "check", path});
        EXPECT_EQ(run.ExitCode, c.exitCode) << run.Out.toStdString();
        EXPECT_EQ(run.Out.startsWith("ok:"), c.exitCode == 0) << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains(c.says)) << run.Out.toStdString();
        // Checked in both directions: the remark has to appear for data above the flash and must
        // be absent in all the other cases.
        EXPECT_EQ(run.Out.contains("are not written"), QByteArray(c.says).contains("are not written"));
    }
#if defined(Q_OS_UNIX)
    // A pipe would never end: refused without being read.
    const QString fifo = dir.filePath(QStringLiteral("fifo.hex"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Opening a pipe that has no writer can block for good, so a program that simply opened it
    // would hang the test. The answer is 2, a file that cannot be used, and not 1, an image that
    // was read and found faulty.
    EXPECT_EQ(cli({"firmware", "check", fifo}).ExitCode, 2);
#endif
}

TEST(Cli, AControllerLostDuringStatusIsReportedAsLost)
{
    // Two different points of loss, so that more than one step of the status exchange has to cope
    // with a controller that goes away.
    for (const char* faults : {"unplug-after=2", "unplug-after=3"}) {
        SCOPED_TRACE(faults);
        const CliRun run = cli({"controller", "status", "--simulator"}, QString(),
                               {{QStringLiteral("OMNIVEL_SIMULATOR_FAULTS"), QString::fromLatin1(faults)}});
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_TRUE(run.Err.contains("stopped answering")) << run.Err.toStdString();
        // A controller that fell silent must not be met with talk of a firmware update.
        EXPECT_FALSE(run.Out.contains("firmware update"));
    }
    // The same command without a fault has to succeed, which ties the exit code 3 above to the
    // lost controller.
    const CliRun fine = cli({"controller", "status", "--simulator"});
    EXPECT_EQ(fine.ExitCode, 0) << fine.Err.toStdString();
}

TEST(Cli, TheSimulatorKeepsItsStateOnlyInAFileOfItsOwn)
{
    QTemporaryDir dir;
    const QString house = dir.filePath(QStringLiteral("omnivel.dat"));
    WriteFile(house, QByteArray(30854, '\x11'));
    // Runs "controller send" with the simulator's state kept at the given path. It needs --force
    // because the house file in this folder is junk.
    const auto status = [&](const QString& state) {
        // The house is junk: sent as far as it could be read.
        return cli({"controller", "send", "--force", "--simulator", "--dir", dir.path()}, QString(),
                   {{QStringLiteral("OMNIVEL_SIMULATOR_STATE"), state}});
    };
    // A configuration file and a folder are refused and left alone.
    for (const QString& state : {house, dir.path()}) {
        SCOPED_TRACE(state.toStdString());
        const CliRun run = status(state);
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_TRUE(run.Err.contains("left alone")) << run.Err.toStdString();
        EXPECT_FALSE(run.Out.contains("sent"));
    }
    // Compared byte for byte: a refused file must be neither overwritten nor, as the next line
    // checks, moved aside like a damaged state.
    EXPECT_EQ(ExistingFileBytes(house), QByteArray(30854, '\x11'));
    EXPECT_FALSE(QFileInfo::exists(house + ".damaged"));
    // A state that cannot be written is an error, not "sent".
    const CliRun unwritable = status(dir.filePath(QStringLiteral("no/such/folder/state")));
    EXPECT_EQ(unwritable.ExitCode, 3);
    EXPECT_FALSE(unwritable.Out.contains("sent"));
    // A damaged state of its own is moved aside without replacing an older copy.
    const QString state = dir.filePath(QStringLiteral("controller.state"));
    // The four bytes at the front are what sets this file apart from the refused house file, which
    // is 0x11 throughout: here the simulator may treat the file as its own, although the rest
    // cannot be read.
    WriteFile(state, QByteArray("OMS1") + "damaged");
    WriteFile(state + ".damaged", "older copy");
    const CliRun moved = status(state);
    EXPECT_EQ(moved.ExitCode, 0) << moved.Err.toStdString();
    EXPECT_EQ(ExistingFileBytes(state + ".damaged"), "older copy");
    // The name ending in ".damaged" is taken, so the copy gets "-2". After that a new state is
    // written under the first name and the run succeeds.
    EXPECT_EQ(ExistingFileBytes(state + ".damaged-2"), QByteArray("OMS1") + "damaged");
    EXPECT_TRUE(QFileInfo(state).size() > 0);
}

TEST(Cli, AComposedSceneRoundTripsThroughConfigShowAndSceneImage)
{
    QTemporaryDir dir;
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    {
        TLoadSave store(dir.path());
        // No pictures: a picture index would point at nothing and be reported.
        store.Rooms[0].Name = QStringLiteral("Living room");
        store.Rooms[0].ImageIndex = -1;
        DeviceRecord& wheel = store.Rooms[0].Devices[0];
        wheel.Name = QStringLiteral("Lamp");
        wheel.ImageIndex = -1;
        wheel.IsCodeWheel = 1;
        wheel.Code = 0x25;
        DeviceRecord& dimmer = store.Rooms[0].Devices[1];
        dimmer.Name = QStringLiteral("Dimmer");
        dimmer.ImageIndex = -1;
        dimmer.IsDimmable = 1;
        dimmer.Code = 0x07;
        // Composed as the content editor does: items set one after another, one deleted.
        SceneRecord& scene = store.Scenes[2];
        // An item is room, device and command, counted from 0: the dimmer to level 12. The items
        // are set in the order 0, 1, 2, and the middle one is then deleted.
        ASSERT_TRUE(SetSceneItem(store, scene, 0, {0, 1, 12}));
        ASSERT_TRUE(SetSceneItem(store, scene, 1, {0, 0, 0}));
        ASSERT_TRUE(SetSceneItem(store, scene, 2, {0, 0, 17}));
        DeleteSceneItem(scene, 1);
        scene.Name = StoredSceneName(QStringLiteral("Evening"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const CliRun show = cli({"config", "show", "--dir", dir.path(), "--json"}, settings.path());
    ASSERT_EQ(show.ExitCode, 0) << show.Err.toStdString();
    const QJsonObject scene = json(show)["Scenes"].toArray()[2].toObject();
    EXPECT_EQ(scene["Name"].toString(), QStringLiteral("Evening"));
    const QJsonArray items = scene["Items"].toArray();
    ASSERT_EQ(items.size(), 16);
    // Deleting item 1 closes the gap: the lamp's item moves from place 2 to place 1, and the place
    // it left is empty, with -1 for room and device.
    const int expected[][3] = {{0, 1, 12}, {0, 0, 17}, {-1, -1, 0}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject item = items[i].toObject();
        EXPECT_EQ(item["RoomIndex"].toInt(), expected[i][0]) << i;
        EXPECT_EQ(item["DeviceIndex"].toInt(), expected[i][1]) << i;
        EXPECT_EQ(item["Command"].toInt(), expected[i][2]) << i;
    }

    const CliRun image = cli({"scene-image", "--dir", dir.path(), "--json"}, settings.path());
    ASSERT_EQ(image.ExitCode, 0) << image.Err.toStdString();
    const QJsonArray bytes = json(image)["bytes"].toArray();
    // 16 scenes of 16 items with 2 bytes for each item: 16 x 16 x 2 = 512.
    ASSERT_EQ(bytes.size(), 512);
    // Dimmer to 12: code 07, 0x80 + 2 x 12 + 1; the lamp on: code 25, 0x80 + 34.
    const int scene2[] = {0x07, 0x99, 0x25, 0xA2, 0x00, 0x00};
    // A scene takes 32 bytes, so Scenes[2] starts at 2 x 32 = 64. The two zeros after its items
    // show that the deleted one left nothing behind.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[64 + i].toInt(), scene2[i]) << i;
    // The first 64 bytes belong to Scenes[0] and Scenes[1], which the test never filled.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i].toInt(), 0) << i;

    const CliRun check = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString();

    // The dimmer gone from a file written elsewhere: reported, and no longer in the table.
    {
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        // Cleared in the store directly, so the scene keeps its item for a device that is no
        // longer there.
        store.Rooms[0].Devices[1] = DeviceRecord::Cleared();
        ASSERT_TRUE(store.SaveConfigFile(QDir(dir.path()).filePath("omnivel.dat")));
    }
    const CliRun gone = cli({"scene-image", "--dir", dir.path(), "--json"}, settings.path());
    const QJsonArray after = json(gone)["bytes"].toArray();
    // The lamp's pair moves up from bytes 66 and 67 to 64 and 65: an item without a device is left
    // out and leaves no hole in the table.
    EXPECT_EQ(after[64].toInt(), 0x25);
    EXPECT_EQ(after[65].toInt(), 0xA2);
    EXPECT_EQ(after[66].toInt(), 0);
    const CliRun reported = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(reported.ExitCode, 1);
    // The item is named by the place it has in the file, Scenes[2].Items[0] with
    // Rooms[0].Devices[1], not by its place in the table sent to the controller.
    EXPECT_TRUE(reported.Out.contains("scene 3 item 1: room 1 device 2 does not exist")) << reported.Out.toStdString();
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Cli, ConfigCheckNamesSharedCodesAndShowGivesLetterAndNumber)
{
    QTemporaryDir dir;
    QTemporaryDir settings;
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Living room");
        store.Rooms[0].ImageIndex = -1;
        const struct {
            const char* name;
            int code;
            // One of the two receivers on code 34 has code wheels and the other has none, so
            // sharing has to be found across both kinds. The radio has a code to itself.
            int wheel;
        } devices[] = {{"Ceiling lamp", 34, 0}, {"Floor lamp", 34, 1}, {"Radio", 2, 0}};
        for (std::size_t d = 0; d < std::size(devices); ++d) {
            DeviceRecord& device = store.Rooms[0].Devices[d];
            device.Name = QString::fromLatin1(devices[d].name);
            device.ImageIndex = -1;
            device.Code = devices[d].code;
            device.IsCodeWheel = static_cast<std::uint8_t>(devices[d].wheel);
        }
        ASSERT_TRUE(store.SaveAll().empty());
        qunsetenv("XDG_CONFIG_HOME");
    }
    const CliRun check = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(check.ExitCode, 0) << "two receivers on one code can be meant";
    EXPECT_TRUE(check.Out.contains("note: omnivel.dat: code 34 (C3) is shared by 'Ceiling lamp' (Living room), "
                                   "'Floor lamp' (Living room): they switch together"))
        << check.Out.toStdString();
    // The blank after the 2 keeps longer numbers, such as code 21, from matching.
    EXPECT_FALSE(check.Out.contains("code 2 ")) << check.Out.toStdString();

    const CliRun show = cli({"config", "show", "--dir", dir.path()}, settings.path());
    // The expected names fit code = 16 x (number - 1) + letter, with A as 0. 34 is 2 x 16 + 2,
    // which gives C and 3; the radio's 2 is 0 x 16 + 2, which gives C and 1.
    EXPECT_TRUE(show.Out.contains("device 1: Ceiling lamp (code 34, C3)")) << show.Out.toStdString();
    EXPECT_TRUE(show.Out.contains("device 2: Floor lamp (code 34, C3, code wheels)")) << show.Out.toStdString();
    EXPECT_TRUE(show.Out.contains("device 3: Radio (code 2, C1)")) << show.Out.toStdString();
}
