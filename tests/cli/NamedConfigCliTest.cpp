/*
 * Runs the command-line program's config commands as a user would and checks exit codes, printed
 * text and what is then on disk. The fixture gives each test its own house folder and settings
 * folder, and writes the house directly through TLoadSave, so a test can tell what a command
 * changed. Commands go through run(), which points them at that house; results are read back by
 * opening the folder again or by asking for the JSON list. Steps within a test build on each
 * other: the expected names, counts and rooms depend on the saves, loads and deletes before them.
 */
#include "CliRun.h"
#include "core/LoadSave.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A configuration folder with one named room, written by the program's own store.
class NamedConfigCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set for the whole test process, because the stores opened here run inside it. TearDown
        // has to unset it, or a later test would inherit the path of a temporary folder that is
        // already deleted.
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        writeCurrent(QStringLiteral("Keuken"));
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Opens whatever house is there and changes room 0, so a second call renames the room.
    // ASSERT_TRUE returns from this helper alone: after a failed save the calling test is marked
    // failed but carries on.
    void writeCurrent(const QString& room)
    {
        TLoadSave store(home.path());
        store.Rooms[0].Name = room;
        store.Rooms[0].ImageIndex = -1;
        ASSERT_TRUE(store.SaveAll().empty());
    }
    // Reads the house from disk on each call, so it sees what the command's own process wrote.
    QString currentRoom() const { return TLoadSave(home.path(), TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name; }

    // Adds the fixture's house as the last arguments. A command meant for another house has to
    // call cli directly.
    CliRun run(QStringList arguments) const
    {
        arguments << QStringLiteral("--dir") << home.path();
        return cli(arguments, settings.path());
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The order of
    // the listing is kept, and callers rely on it.
    QStringList names() const
    {
        const CliRun listed = run({"config", "list", "--json"});
        EXPECT_EQ(listed.ExitCode, 0) << listed.Err.toStdString();
        QStringList result;
        for (const QJsonValue& v : json(listed).array())
            result << v.toString();
        return result;
    }

    QTemporaryDir home;
    QTemporaryDir settings;
};

} // namespace

TEST_F(NamedConfigCli, SaveLoadWithBackupDeleteExportAndImport)
{
    ASSERT_EQ(run({"config", "save-as", "keuken"}).ExitCode, 0);
    // The current house now differs from the saved 'keuken', so each later load shows in the room
    // name.
    writeCurrent(QStringLiteral("Zolder"));
    ASSERT_EQ(run({"config", "save-as", "zolder"}).ExitCode, 0);
    EXPECT_EQ(names(), (QStringList{"keuken", "zolder"}));

    // Loading keeps the current configuration under the automatic name first.
    const CliRun loaded = run({"config", "load", "keuken"});
    ASSERT_EQ(loaded.ExitCode, 0) << loaded.Err.toStdString();
    EXPECT_EQ(currentRoom(), QStringLiteral("Keuken"));
    QStringList all = names();
    ASSERT_EQ(all.size(), 3);
    // The listing is expected to put capitals first: the 'O' of the automatic name comes before
    // 'k'. Sorted without regard to case, it would stand between 'keuken' and 'zolder'.
    const QString automatic = all.first();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Omnivel \\d{4}-\\d\\d-\\d\\d \\d{4}$")).match(automatic).hasMatch())
        << automatic.toStdString();
    // A named configuration is opened as a house of its own. Finding Zolder in it shows the backup
    // was taken before the load replaced the current house.
    EXPECT_EQ(TLoadSave(QDir(home.path()).filePath("config/" + automatic), TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name,
              QStringLiteral("Zolder"));

    ASSERT_EQ(run({"config", "load", "zolder", "--no-backup"}).ExitCode, 0);
    EXPECT_EQ(currentRoom(), QStringLiteral("Zolder"));
    EXPECT_EQ(names().size(), 3);

    // Must go before the export, which would otherwise copy three configurations instead of two.
    ASSERT_EQ(run({"config", "delete", automatic}).ExitCode, 0);
    EXPECT_EQ(names(), (QStringList{"keuken", "zolder"}));

    QTemporaryDir stick;
    const CliRun exported = run({"config", "export", stick.path()});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    // Two configurations of six files each: 2 x 6 = 12.
    EXPECT_TRUE(exported.Out.contains("12 files copied"));
    const QString backup = QDir(stick.path()).filePath("Omnivel back up");
    EXPECT_EQ(QDir(backup + "/keuken").entryList(QDir::Files).size(), 6);

    QTemporaryDir otherHome;
    const CliRun imported = cli({"config", "import", backup, "--dir", otherHome.path()}, settings.path());
    ASSERT_EQ(imported.ExitCode, 0) << imported.Err.toStdString();
    EXPECT_EQ(QDir(QDir(otherHome.path()).filePath("config")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"keuken", "zolder"}));
}

TEST_F(NamedConfigCli, RefusedNamesExitWithTwoAndChangeNothing)
{
    // Gives load and delete a real 'x' in the list, so '../x' must be refused as a path and not
    // resolved to something nearby. Exit code 2 marks a name that is not acceptable; an acceptable
    // name that does not exist gives 1.
    ASSERT_EQ(run({"config", "save-as", "x"}).ExitCode, 0);
    for (const char* command : {"save-as", "load", "delete"}) {
        for (const char* name : {"../x", "a/b", "..", ".", ""}) {
            const CliRun refused = run({"config", command, name});
            EXPECT_EQ(refused.ExitCode, 2) << command << " '" << name << "'";
            EXPECT_FALSE(refused.Err.isEmpty());
        }
    }
    EXPECT_EQ(names(), QStringList{"x"});
    EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath("x")));
    EXPECT_EQ(currentRoom(), QStringLiteral("Keuken"));
}

TEST_F(NamedConfigCli, WhatDidNotGoExitsWithOne)
{
    ASSERT_EQ(run({"config", "save-as", "a"}).ExitCode, 0);
    EXPECT_EQ(run({"config", "load", "bestaat-niet"}).ExitCode, 1);
    EXPECT_EQ(run({"config", "delete", "bestaat-niet"}).ExitCode, 1);

    // A damaged named configuration is refused and the current one stays.
    QFile damaged(QDir(home.path()).filePath("config/a/AppImageList.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("garbage");
    damaged.close();
    // 'a' was saved with Keuken, so if the refused load replaced the house after all, the room
    // would read Keuken again.
    writeCurrent(QStringLiteral("Zolder"));
    const CliRun load = run({"config", "load", "a", "--no-backup"});
    EXPECT_EQ(load.ExitCode, 1);
    EXPECT_TRUE(load.Err.contains("AppImageList.dat")) << load.Err.toStdString();
    EXPECT_EQ(currentRoom(), QStringLiteral("Zolder"));

    // A configuration that cannot be written whole is named and left as it was.
    ASSERT_EQ(run({"config", "save-as", "a"}).ExitCode, 0);
    QTemporaryDir stick;
    // A folder stands where the export has to write environment.dat, so that copy cannot succeed.
    // The absent omnivel.dat below shows that no half configuration stays on the stick.
    ASSERT_TRUE(QDir().mkpath(QDir(stick.path()).filePath("Omnivel back up/a/environment.dat")));
    const CliRun exported = run({"config", "export", stick.path()});
    EXPECT_EQ(exported.ExitCode, 1);
    EXPECT_TRUE(exported.Err.contains("Omnivel back up/a/environment.dat")) << exported.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(stick.path()).filePath("Omnivel back up/a/omnivel.dat")));

    EXPECT_EQ(run({"config", "export", QDir(home.path()).filePath("omnivel.dat")}).ExitCode, 2);
}

TEST_F(NamedConfigCli, TakeHouseTakesAnotherFolderKeepingTheCurrentOneAndRefusesADamagedOne)
{
    QTemporaryDir earlier;
    {
        TLoadSave store(earlier.path());
        store.Rooms[0].Name = QStringLiteral("Zolder");
        store.Rooms[0].ImageIndex = -1;
        ASSERT_TRUE(store.SaveAll().empty());
    }

    // Damaged: refused with the file named, and neither the house nor the list changes.
    const QString environment = QDir(earlier.path()).filePath("environment.dat");
    // The intact bytes are kept so the same folder can be repaired further down and taken
    // successfully.
    const QByteArray sound = [&] {
        QFile file(environment);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    {
        QFile file(environment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file, so ten bytes are all that is left. The block
        // closes the file, which puts the bytes on disk before the command reads them.
        file.write(sound.left(10));
    }
    const CliRun damaged = run({"config", "take-house", earlier.path()});
    EXPECT_EQ(damaged.ExitCode, 1);
    EXPECT_TRUE(damaged.Err.contains("damaged")) << damaged.Err.toStdString();
    EXPECT_TRUE(damaged.Err.contains(QDir::toNativeSeparators(environment).toUtf8())) << damaged.Err.toStdString();
    EXPECT_EQ(currentRoom(), QStringLiteral("Keuken"));
    // A refused house must not leave a backup of the current one behind either.
    EXPECT_TRUE(names().isEmpty());
    {
        QFile file(environment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sound);
    }

    const CliRun taken = run({"config", "take-house", earlier.path()});
    ASSERT_EQ(taken.ExitCode, 0) << taken.Err.toStdString();
    EXPECT_TRUE(taken.Out.contains("current configuration saved as 'Omnivel ")) << taken.Out.toStdString();
    EXPECT_EQ(currentRoom(), QStringLiteral("Zolder"));
    const QStringList kept = names();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(TLoadSave(QDir(home.path()).filePath("config/" + kept.first()), TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name,
              QStringLiteral("Keuken"));

    // Zolder was already taken, so the current house needs another room name for the second take
    // to be visible.
    writeCurrent(QStringLiteral("Kelder"));
    ASSERT_EQ(run({"config", "take-house", earlier.path(), "--no-backup"}).ExitCode, 0);
    EXPECT_EQ(currentRoom(), QStringLiteral("Zolder"));
    EXPECT_EQ(names().size(), 1);

    // No house there, the house itself, no folder: nothing changes.
    QTemporaryDir empty;
    // An existing folder that cannot be taken gives 1; a path that does not exist, or no path at
    // all, gives 2.
    EXPECT_EQ(run({"config", "take-house", empty.path()}).ExitCode, 1);
    EXPECT_EQ(run({"config", "take-house", home.path()}).ExitCode, 1);
    EXPECT_EQ(run({"config", "take-house", QDir(empty.path()).filePath("nothing")}).ExitCode, 2);
    EXPECT_EQ(run({"config", "take-house"}).ExitCode, 2);
    EXPECT_EQ(currentRoom(), QStringLiteral("Zolder"));
    EXPECT_EQ(names().size(), 1);
}

// The target folder is empty, so there is no current house to keep: no backup is announced and not
// even the config folder is created, though --no-backup is not given.
TEST(TakeHouseCli, AFirstStartKeepsNoEmptyHouse)
{
    QTemporaryDir settings;
    QTemporaryDir home;
    QTemporaryDir earlier;
    {
        TLoadSave store(earlier.path());
        store.Rooms[0].Name = QStringLiteral("Zolder");
        store.Rooms[0].ImageIndex = -1;
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const CliRun taken = cli({"config", "take-house", earlier.path(), "--dir", home.path()}, settings.path());
    ASSERT_EQ(taken.ExitCode, 0) << taken.Err.toStdString();
    EXPECT_FALSE(taken.Out.contains("saved as")) << taken.Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath("config")));
    EXPECT_EQ(TLoadSave(home.path(), TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name, QStringLiteral("Zolder"));
}
