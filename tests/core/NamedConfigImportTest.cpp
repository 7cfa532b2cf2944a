// Import into a config folder that already holds some of the backup's names: the caller
// decides for each of them, and a damaged backup entry never takes a sound one's place.
#include "core/NamedConfigs.h"
#include "Files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// A home whose named configurations each hold a house with room 0 named.
class Home {
public:
    Home()
        : configs(dir.path())
    {
    }

    void Add(const QString& name, const QString& room) const
    {
        TLoadSave store(dir.path());
        store.Rooms[0].Name = room;
        ASSERT_TRUE(store.SaveAll().empty());
        ASSERT_TRUE(configs.SaveAs(name).Ok());
    }

    QString RoomOf(const QString& name) const
    {
        const TLoadSave named(QDir(configs.ConfigFolder()).filePath(name), TLoadSave::DamagedFiles::LeaveAlone);
        return named.LoadProblems.empty() ? named.Rooms[0].Name : QStringLiteral("(damaged)");
    }

    QTemporaryDir dir;
    NamedConfigurations configs;
};

class NamedConfigImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backup: other houses under the names of fillHere's, and "lente".
        Home other;
        other.Add(QStringLiteral("lente"), QStringLiteral("Serre"));
        other.Add(QStringLiteral("winter"), QStringLiteral("Haard"));
        other.Add(QStringLiteral("zomer"), QStringLiteral("Terras"));
        ASSERT_TRUE(other.configs.Export(stick.path()).Ok());
        backup = stick.filePath(QString::fromLatin1(kBackupFolderName));
    }

    static void fillHere(const Home& home)
    {
        home.Add(QStringLiteral("winter"), QStringLiteral("Kelder"));
        home.Add(QStringLiteral("zomer"), QStringLiteral("Tuin"));
    }

    QTemporaryDir stick;
    QString backup;
};

TEST_F(NamedConfigImport, EachNameThatExistsIsAskedForAndOnlyYesReplacesIt)
{
    const struct {
        const char* Name;
        bool Winter;
        bool Zomer;
    } cases[] = {
        {"yes to both", true, true},
        {"no to both", false, false},
        {"yes to winter, no to zomer", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Home here;
        fillHere(here);
        QStringList asked;
        const NamedConfigResult result = here.configs.Import(backup, [&](const QString& name) {
            asked << name;
            return name == QLatin1String("winter") ? c.Winter : c.Zomer;
        });
        // "no" keeps a configuration at the user's word: nothing failed.
        EXPECT_TRUE(result.Ok()) << (result.Problems.empty() ? "" : result.Problems[0].Problem.toStdString());
        EXPECT_EQ(asked, (QStringList{"winter", "zomer"}));
        EXPECT_EQ(result.FilesCopied, 6 * (1 + int(c.Winter) + int(c.Zomer)));
        EXPECT_EQ(here.configs.List(), (QStringList{"lente", "winter", "zomer"}));
        EXPECT_EQ(here.RoomOf(QStringLiteral("lente")), QStringLiteral("Serre"));
        EXPECT_EQ(here.RoomOf(QStringLiteral("winter")), c.Winter ? QStringLiteral("Haard") : QStringLiteral("Kelder"));
        EXPECT_EQ(here.RoomOf(QStringLiteral("zomer")), c.Zomer ? QStringLiteral("Terras") : QStringLiteral("Tuin"));
    }
}

TEST_F(NamedConfigImport, ADamagedEntryIsReportedAndNeverReplacesASoundOne)
{
    Home here;
    fillHere(here);
    // The backup's winter and zomer each with a file cut short.
    const QString winterMain = backup + QStringLiteral("/winter/") + QString::fromLatin1(kConfigFileName);
    WriteFile(winterMain, FileBytes(winterMain).left(1000));
    const QString zomerEnvironment = backup + QStringLiteral("/zomer/") + QString::fromLatin1(kEnvironmentFileName);
    WriteFile(zomerEnvironment, FileBytes(zomerEnvironment).left(20));
    const QString kept = QDir(here.configs.ConfigFolder()).filePath(QStringLiteral("winter/"))
                         + QString::fromLatin1(kConfigFileName);
    const QByteArray keptBytes = FileBytes(kept);

    QStringList asked;
    const NamedConfigResult result = here.configs.Import(backup, [&](const QString& name) {
        asked << name;
        return true;
    });
    EXPECT_EQ(result.Result, NamedConfigResult::Status::CopyFailed);
    QStringList reported;
    for (const FileProblem& problem : result.Problems)
        reported << QDir(backup).relativeFilePath(problem.File);
    reported.removeDuplicates();
    reported.sort();
    EXPECT_EQ(reported, (QStringList{"winter/omnivel.dat", "zomer/environment.dat"}));
    // Nobody is asked to replace a house with one that would not load.
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(here.RoomOf(QStringLiteral("winter")), QStringLiteral("Kelder"));
    EXPECT_EQ(here.RoomOf(QStringLiteral("zomer")), QStringLiteral("Tuin"));
    EXPECT_EQ(FileBytes(kept), keptBytes);
    // The sound one beside them goes.
    EXPECT_EQ(here.RoomOf(QStringLiteral("lente")), QStringLiteral("Serre"));
    EXPECT_EQ(result.FilesCopied, 6);
}

} // namespace
