#include "CliRun.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Cli, SunTableForAPlaceOfTheTableAndForCoordinates)
{
    const CliRun byName = cli({"sun-table", "--country", "Nederland", "--city", "Amsterdam", "--year", "2026", "--json"});
    ASSERT_EQ(byName.ExitCode, 0) << byName.Err.toStdString();
    const QJsonObject table = json(byName).object();
    EXPECT_EQ(table["year"].toInt(), 2026);
    const QJsonArray bytes = table["bytes"].toArray();
    ASSERT_EQ(bytes.size(), 144);
    const int january[] = {136, 50, 30, 136, 42, 75};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[i].toInt(), january[i]) << i;

    const CliRun byCoordinates =
        cli({"sun-table", "--lat", QString::number(52 + 22 / 60.0, 'g', 17), "--lon", QString::number(4.9, 'g', 17),
             "--zone", "1", "--year", "2026", "--json"});
    ASSERT_EQ(byCoordinates.ExitCode, 0);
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
    ASSERT_EQ(rows.size(), 1035);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first["Country"].toString(), QStringLiteral("België"));
    EXPECT_EQ(first["City"].toString(), QStringLiteral("eigen locatie"));
    EXPECT_EQ(first.keys().size(), 10);
}

TEST(Cli, BadArgumentsExitWithTwo)
{
    for (const QStringList& arguments :
         {QStringList{"sun-table", "--lat", "91", "--lon", "0", "--zone", "0"}, QStringList{"sun-times", "--date", "2026-13-01", "--lat", "1", "--lon", "1", "--zone", "1"},
          QStringList{"locations", "Atlantis"}, QStringList{"frobnicate"}, QStringList{"config", "show", "--dir"},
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
        a->Month = 13;
        a->Day = 255;
        a->Hour = 7;
        a->Command = 17;
        a->Created = 46000.25;
        store.TimerActions.AddIfAbsent(a);
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const CliRun show = cli({"config", "show", "--dir", dir.path(), "--json"}, settings.path());
    ASSERT_EQ(show.ExitCode, 0) << show.Err.toStdString();
    const QJsonObject config = json(show).object();
    const QJsonArray rooms = config["Rooms"].toArray();
    ASSERT_EQ(rooms.size(), 16);
    EXPECT_EQ(rooms[0].toObject()["Name"].toString(), QStringLiteral("Kök"));
    EXPECT_EQ(rooms[0].toObject()["Devices"].toArray().size(), 16);
    EXPECT_EQ(rooms[0].toObject()["Devices"].toArray()[0].toObject()["Code"].toInt(), 4);
    EXPECT_EQ(config["Scenes"].toArray().size(), 16);
    ASSERT_EQ(config["TimerActions"].toArray().size(), 1);
    EXPECT_EQ(config["TimerActions"].toArray()[0].toObject()["Created"].toDouble(), 46000.25);
    EXPECT_EQ(config["Location"].toObject()["City"].toString(), QStringLiteral("London"));
    EXPECT_EQ(config["PictureCounts"].toObject().keys().size(), 4);

    const CliRun clean = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(clean.ExitCode, 0) << clean.Out.toStdString();

    // A device code out of range and a damaged picture list: one line each, nothing written.
    {
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        store.Rooms[0].Devices[0].Code = 300;
        ASSERT_TRUE(store.SaveConfigFile(QDir(dir.path()).filePath("omnivel.dat")));
    }
    QFile pictures(QDir(dir.path()).filePath("AppImageList.dat"));
    ASSERT_TRUE(pictures.open(QIODevice::WriteOnly));
    pictures.write("garbage");
    pictures.close();
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const CliRun damaged = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(damaged.ExitCode, 1);
    EXPECT_TRUE(damaged.Out.contains("omnivel.dat: room 1 device 1: Code 300")) << damaged.Out.toStdString();
    EXPECT_TRUE(damaged.Out.contains("AppImageList.dat:")) << damaged.Out.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Cli, VersionIsOneLineWithTheNameAndTheVersion)
{
    const CliRun run = cli({"--version"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^omnivel-cli \\d+\\.\\d+\\.\\d+\n$"))
                    .match(QString::fromUtf8(run.Out))
                    .hasMatch())
        << run.Out.toStdString();
}

TEST(Cli, AnOptionWithItsValueAfterAnEqualsSignMeansTheSame)
{
    const QStringList spaced = {"sun-times", "--country", "Nederland", "--city", "Amsterdam", "--date", "2026-06-21", "--json"};
    const QStringList joined = {"sun-times", "--country=Nederland", "--city=Amsterdam", "--date=2026-06-21", "--json"};
    const QStringList mixed = {"sun-times", "--lat=52.3667", "--lon", "4.9", "--zone=1", "--date", "2026-06-21", "--json"};
    const CliRun a = cli(spaced);
    ASSERT_EQ(a.ExitCode, 0) << a.Err.toStdString();
    const CliRun b = cli(joined);
    ASSERT_EQ(b.ExitCode, 0) << b.Err.toStdString();
    EXPECT_EQ(a.Out, b.Out);
    const CliRun c = cli(mixed);
    EXPECT_EQ(c.ExitCode, 0) << c.Err.toStdString();

    const CliRun empty = cli({"sun-times", "--country=", "--city=Amsterdam"});
    EXPECT_EQ(empty.ExitCode, 2);
}

TEST(Cli, APlaceThatIsNotInTheTableIsNotedInEnglish)
{
    const CliRun run = cli({"sun-times", "--country", "Nederland", "--city", "Atlantis", "--date", "2026-01-01"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Err.contains("no place 'Atlantis' in Nederland: using the country's own location"))
        << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("eigen")) << run.Err.toStdString();
}

TEST(Cli, AComposedSceneRoundTripsThroughConfigShowAndSceneImage)
{
    QTemporaryDir dir;
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    {
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Living room");
        store.Rooms[0].ImageIndex = 0;
        DeviceRecord& wheel = store.Rooms[0].Devices[0];
        wheel.Name = QStringLiteral("Lamp");
        wheel.ImageIndex = 0;
        wheel.IsCodeWheel = 1;
        wheel.Code = 0x25;
        DeviceRecord& dimmer = store.Rooms[0].Devices[1];
        dimmer.Name = QStringLiteral("Dimmer");
        dimmer.ImageIndex = 1;
        dimmer.IsDimmable = 1;
        dimmer.Code = 0x07;
        // Composed as the content editor does: items set one after another, one deleted.
        SceneRecord& scene = store.Scenes[2];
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
    ASSERT_EQ(bytes.size(), 512);
    // Dimmer to 12: code 07, 0x80 + 2 x 12 + 1; the lamp on: code 25, 0x80 + 34.
    const int scene2[] = {0x07, 0x99, 0x25, 0xA2, 0x00, 0x00};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[64 + i].toInt(), scene2[i]) << i;
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i].toInt(), 0) << i;

    const CliRun check = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString();

    // The dimmer gone from a file written elsewhere: reported, and no longer in the table.
    {
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        store.Rooms[0].Devices[1] = DeviceRecord::Cleared();
        ASSERT_TRUE(store.SaveConfigFile(QDir(dir.path()).filePath("omnivel.dat")));
    }
    const CliRun gone = cli({"scene-image", "--dir", dir.path(), "--json"}, settings.path());
    const QJsonArray after = json(gone)["bytes"].toArray();
    EXPECT_EQ(after[64].toInt(), 0x25);
    EXPECT_EQ(after[65].toInt(), 0xA2);
    EXPECT_EQ(after[66].toInt(), 0);
    const CliRun reported = cli({"config", "check", "--dir", dir.path()}, settings.path());
    EXPECT_EQ(reported.ExitCode, 1);
    EXPECT_TRUE(reported.Out.contains("scene 3 item 1: room 1 device 2 does not exist")) << reported.Out.toStdString();
    qunsetenv("XDG_CONFIG_HOME");
}
