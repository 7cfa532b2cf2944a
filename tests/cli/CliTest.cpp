#include "core/LoadSave.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

CliRun cli(const QStringList& arguments, const QString& home = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("OMNIVEL_CONFIG_DIR"));
    if (!home.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMNIVEL_CLI), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QJsonDocument json(const CliRun& run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.Out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.left(200).toStdString();
    return document;
}

} // namespace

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
