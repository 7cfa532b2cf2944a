// Damaged, odd and special configuration files: every fault is reported with a kept copy,
// what is read is kept, and a folder saved afterwards loads without a problem.
#include "ConfigFixture.h"
#include "Files.h"
#include "HouseBytes.h"

#include "core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include <memory>

using DamagedFiles = ConfigFixture;

// Each case starts from a valid file, damages it and walks the whole cycle: load with one report,
// keep a copy, save, load again without a report.
TEST_F(DamagedFiles, EveryFaultOfTheMainFileIsReportedAndTheSavedFolderLoadsCleanly)
{
    const QByteArray house = houseFile(dir.path());
    // The edits below count on this layout: three sections of 12864, 3584 and 14400 bytes, each
    // behind a two-byte length, make 30848 + 6 = 30854. A house of another size would put the
    // edits in the wrong fields.
    ASSERT_EQ(house.size(), 30854);
    const auto changed = [&](auto&& change) {
        QByteArray bytes = house;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* report; // a part of the report
        int rooms;          // what is still loaded
        // -1 leaves the number of actions unchecked; 2 is what the undamaged house holds, so 1
        // means that one was lost.
        int actions;
    };
    // The counts show how far a fault reaches. A timer record takes 48 bytes, so cutting at
    // kTimer0 + 60 leaves one whole record and 12 bytes of the next: one action is loaded. An
    // out-of-range value in a device still leaves the room and both actions. The lowest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int, so the minus sign would
    // apply to a wider type.
    const Case cases[] = {
        {"rooms length one short", changed([](QByteArray& b) { putLength(b, 0, 12863); }),
         "rooms section states 12863 bytes instead of 12864", 1, -1},
        {"rooms length one long", changed([](QByteArray& b) { putLength(b, 0, 12865); }),
         "rooms section states 12865 bytes", 1, -1},
        {"scenes length one long", changed([](QByteArray& b) { putLength(b, kScenesLength, 3585); }),
         "scenes section states 3585 bytes", 1, -1},
        {"timer length 0", changed([](QByteArray& b) { putLength(b, kTimerLength, 0); }),
         "timer section states 0 bytes instead of 14400", 1, 0},
        {"cut where the timers start", house.left(kTimerLength), "the file ends before the timer section", 1, 0},
        {"cut in the second timer record", house.left(kTimer0 + 60), "the timer section is cut short", 1, 1},
        {"64 KiB appended", house + QByteArray(65536, '\x55'), "65536 bytes follow the timer section", 1, 2},
        {"room picture far out", changed([](QByteArray& b) { putI32(b, kRooms + 32, 2147483647); }),
         "room 1: ImageIndex 2147483647 is not a picture", 1, 2},
        {"device code far out", changed([](QByteArray& b) { putI32(b, kDevice0 + 40, 2147483647); }),
         "room 1 device 1: Code 2147483647 outside -1..255", 1, 2},
        {"dim level far out", changed([](QByteArray& b) { putI32(b, kDevice0 + 44, -2147483647 - 1); }),
         "room 1 device 1: DimLevel -2147483648 outside 1..16", 1, 2},
        {"timer hour far out", changed([](QByteArray& b) { putI32(b, kTimer0 + 16, 2147483647); }),
         "timer action 1: time 2147483647:0 is not a time of day (left out)", 1, 1},
        {"scene command far out", changed([](QByteArray& b) { putI32(b, kScene0 + 32 + 8, 99); }),
         "scene 1 item 1: Command 99 outside 0..17 (left out)", 1, 2},
        {"flag that is no flag", changed([](QByteArray& b) { b[kDevice0 + 37] = 7; }),
         "room 1 device 1: IsDimmable is 7", 1, 2},
        {"name longer than its field", changed([](QByteArray& b) { b[kRooms] = 31; }),
         "room 1: the name is longer than 30 characters", 1, 2},
        {"empty", QByteArray(), "the file is empty", 0, 0},
        {"one byte", QByteArray(1, '\x32'), "rooms section is cut short", 0, 0},
        // What would read as "in order" and then be written back otherwise:
        {"timer RoomIndex -2", changed([](QByteArray& b) { putI32(b, kTimer0, -2); }),
         "timer record 1: RoomIndex -2 is neither a target nor -1", 1, 1},
        {"a timer action in month 14", changed([](QByteArray& b) { putI32(b, kTimer0 + 8, 14); }),
         "timer action 1: Month 14 outside 0..13 (left out)", 1, 1},
        {"a timer action on day 40", changed([](QByteArray& b) { putI32(b, kTimer0 + 12, 40); }),
         "timer action 1: Day 40 is neither a date, week days nor not chosen (left out)", 1, 1},
        {"a scene's action with a device index", changed([](QByteArray& b) { putI32(b, kTimer0, 17); putI32(b, kTimer0 + 4, 3); }),
         "timer action 1: a scene's action carries DeviceIndex 3 instead of 0 (left out)", 1, 1},
        {"a scene item after the end of the list", changed([](QByteArray& b) { putI32(b, kScene0 + 32 + 12, 5); }),
         "scene 1 item 2, RoomIndex", 1, 2},
        {"a named device in an unused room",
         changed([](QByteArray& b) {
             // Slot 2 starts 804 bytes after slot 1, and its first device 36 bytes into it. The
             // name field begins with its length, so 1 and then 'X' give a named device in a room
             // that has no name.
             b[kRooms + 804 + 36] = 1;
             b[kRooms + 804 + 37] = 'X';
         }),
         "room 2 is empty but holds 1 device(s) (left out)", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's files, its kept copy included, so the .damaged file checked
        // below can only come from this case.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        WriteFile(path("omnivel.dat"), c.bytes);
        {
            TLoadSave store(dir.path());
            // One fault has to give one report; a follow-up complaint about the same damage would
            // fail here. The stop also guards the index 0 below.
            ASSERT_EQ(store.LoadProblems.size(), 1u);
            const FileProblem& problem = store.LoadProblems[0];
            EXPECT_EQ(problem.File, path("omnivel.dat"));
            EXPECT_TRUE(problem.Problem.contains(QLatin1String(c.report))) << problem.Problem.toStdString();
            ASSERT_EQ(problem.CopyPath, path("omnivel.dat.damaged"));
            EXPECT_EQ(ExistingFileBytes(problem.CopyPath), c.bytes);
            EXPECT_EQ(store.RoomCount(), c.rooms);
            if (c.actions >= 0) {
                EXPECT_EQ(static_cast<int>(store.TimerActions.All.size()), c.actions);
            }
            ASSERT_TRUE(store.SaveAll().empty());
        }
        TLoadSave again(dir.path());
        EXPECT_TRUE(again.LoadProblems.empty()) << again.LoadProblems[0].Problem.toStdString();
        EXPECT_EQ(ExistingFileBytes(path("omnivel.dat.damaged")), c.bytes);
    }
}

TEST_F(DamagedFiles, AnUndamagedHouseIsInOrder)
{
    WriteFile(path("omnivel.dat"), houseFile(dir.path()));
    TLoadSave store(dir.path());
    EXPECT_TRUE(store.LoadProblems.empty());
    EXPECT_EQ(store.Rooms[0].DeviceCount(), 2);
    EXPECT_EQ(store.TimerActions.All.size(), 2u);
    EXPECT_FALSE(QFile::exists(path("omnivel.dat.damaged")));
}

TEST_F(DamagedFiles, ARoomAfterAnEmptyOneMovesUpWithWhatPointsAtIt)
{
    QByteArray bytes = houseFile(dir.path());
    // Move room 1 to slot 3: slots 1 and 2 stay empty.
    const QByteArray room0 = bytes.mid(kRooms, 804);
    const QByteArray empty = bytes.mid(kRooms + 804, 804);
    bytes.replace(kRooms, 804, empty);
    // Slots count from 0 here, so 2 * 804 = 1608 is the start of the third. Replacing equal
    // lengths keeps all later offsets valid.
    bytes.replace(kRooms + 2 * 804, 804, room0);
    putI32(bytes, kScene0 + 32, 2);      // the scene item follows it
    putI32(bytes, kTimer0, 2);           // and the first timer action
    putI32(bytes, kTimer0 + 48, 2);      // and the second
    WriteFile(path("omnivel.dat"), bytes);

    TLoadSave store(dir.path());
    ASSERT_EQ(store.LoadProblems.size(), 1u);
    // Reports count rooms from 1, the indexes in the file from 0: index 2 is reported as room 3
    // and loads as index 0, room 1.
    EXPECT_TRUE(store.LoadProblems[0].Problem.contains(QLatin1String("room 3 came after an empty room; it is room 1 now")));
    EXPECT_EQ(store.Rooms[0].Name, QStringLiteral("Woonkamer"));
    EXPECT_EQ(store.Scenes[0].Items[0].RoomIndex, 0);
    // Only the room moves; the device keeps its place within it, so RoomIndex goes from 2 to 0 and
    // DeviceIndex stays 1.
    EXPECT_EQ(store.Scenes[0].Items[0].DeviceIndex, 1);
    ASSERT_EQ(store.TimerActions.All.size(), 2u);
    EXPECT_EQ(store.TimerActions.All[0].Aktie->RoomIndex, 0);
}

TEST_F(DamagedFiles, EveryFaultOfTheEnvironmentIsReportedAndOutOfRangePlacesAreNotLoaded)
{
    setLanguage(0);
    QByteArray valid;
    {
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        store.Location = store.GetLocation("Deutschland", "Berlin");
        store.CodeWheels = 1;
        valid = store.EnvironmentFileImage();
    }
    // Offsets count from the start of the file, with the two-byte length in front of the 52 bytes
    // of settings. Offset 5 is the first letter of the country, so 'X' there turns Deutschland
    // into Xeutschland.
    const auto changed = [&](int offset, char value) {
        QByteArray bytes = valid;
        bytes[offset] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* report;
        const char* city; // the place loaded; "default": the language's own (not Berlin)
    };
    // A bad field in the place drops the whole place, while appended bytes or a bad ShowHints
    // leave Berlin loaded. Changing offset 46 replaces only the degrees, so Berlin's 30 minutes
    // remain and the report reads 95°30'. char(200) is negative where char is signed, yet the
    // report must say 200: the byte has to be read as unsigned.
    const Case cases[] = {
        {"length 0", QByteArray::fromHex("0000") + valid.mid(2), "states 0 bytes instead of 52", "default"},
        {"empty", QByteArray(), "the file is empty", "default"},
        {"cut", valid.left(30), "the settings section is cut short", "default"},
        {"bytes appended", valid + "xyz", "3 bytes follow the settings", "Berlin"},
        {"latitude 95", changed(46, char(95)), "latitude 95°30' out of range", "default"},
        {"zone 200", changed(52, char(200)), "time zone 200 hours out of range", "default"},
        {"south is 7", changed(48, 7), "LatSouth is 7", "default"},
        {"hints are 9", changed(3, 9), "ShowHints is 9", "Berlin"},
        {"unknown country", changed(5, 'X'), "country 'Xeutschland' is not in the table", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this copy is removed; the other files saved by the previous case stay and must load
        // without a report, or the count below would exceed 1.
        QFile::remove(path("environment.dat.damaged"));
        WriteFile(path("environment.dat"), c.bytes);
        {
            TLoadSave store(dir.path());
            ASSERT_EQ(store.LoadProblems.size(), 1u);
            // The expected text can hold a degree sign, two bytes in UTF-8, which QLatin1String
            // would turn into two characters.
            EXPECT_TRUE(store.LoadProblems[0].Problem.contains(QString::fromUtf8(c.report)))
                << store.LoadProblems[0].Problem.toStdString();
            EXPECT_EQ(ExistingFileBytes(path("environment.dat.damaged")), c.bytes);
            // Other suites may change the shared language setting meanwhile: only the
            // file's own place counts here.
            if (std::string(c.city) == "default")
                EXPECT_NE(store.Location.City, "Berlin");
            else
                EXPECT_EQ(store.Location.City, c.city);
            EXPECT_LE(store.ShowHints, 1);
            ASSERT_TRUE(store.SaveAll().empty());
        }
        TLoadSave again(dir.path());
        EXPECT_TRUE(again.LoadProblems.empty());
    }
}

TEST_F(DamagedFiles, AfterADamagedPictureListItemsWithoutTheirPictureHaveNone)
{
    {
        TLoadSave store(dir.path());
        QImage image(130, 80, QImage::Format_RGB32);
        image.fill(Qt::red);
        store.Rooms[0].Name = QStringLiteral("Hal");
        store.Rooms[0].ImageIndex = store.CustomRuimteImageList.Add(image);
        store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        store.Rooms[0].Devices[0].ImageIndex = store.CustomAppImageList.Add(image);
        // A device known only by its picture.
        store.Rooms[0].Devices[1].ImageIndex = store.CustomAppImageList.Add(image);
        ASSERT_TRUE(store.SaveAll().empty());
    }
    QByteArray list = ExistingFileBytes(path("CustomAppImageList.dat"));
    // One missing byte makes the list shorter than its header announces, so none of its pictures
    // are loaded and the indexes into it point at nothing.
    list.chop(1);
    WriteFile(path("CustomAppImageList.dat"), list);
    {
        TLoadSave store(dir.path());
        // One damaged list gives two reports: first the list itself, then the main file, whose
        // devices refer to pictures that are gone. Those indexes can only be judged once the lists
        // have been read.
        ASSERT_EQ(store.LoadProblems.size(), 2u);
        EXPECT_EQ(store.LoadProblems[0].File, path("CustomAppImageList.dat"));
        EXPECT_EQ(store.LoadProblems[1].File, path("omnivel.dat"));
        EXPECT_EQ(store.Rooms[0].ImageIndex, 0);
        EXPECT_EQ(store.Rooms[0].Devices[0].ImageIndex, -1);
        EXPECT_EQ(store.Rooms[0].Devices[0].Name, QStringLiteral("Lamp"));
        // The second device had no name, only a picture. Without the picture nothing marks it as a
        // device, so the count falls from 2 to 1.
        EXPECT_EQ(store.Rooms[0].DeviceCount(), 1);
        ASSERT_TRUE(store.SaveAll().empty());
    }
    TLoadSave again(dir.path());
    EXPECT_TRUE(again.LoadProblems.empty());
    EXPECT_EQ(ExistingFileBytes(path("CustomAppImageList.dat.damaged")), list);
}

TEST_F(DamagedFiles, TheFiveUndefinedBytesSurviveALoadAndASave)
{
    // Windows-1252 assigns no character to 81, 8D, 8F, 90 and 9D; 41 is a plain A. A conversion
    // that replaced them by a question mark would change the name on the first save.
    const QByteArray name = QByteArray::fromHex("81 8D 8F 90 9D 41");
    EXPECT_EQ(toWindows1252(fromWindows1252(name)), name);
    QByteArray bytes = houseFile(dir.path());
    bytes.replace(kRooms, 32, QByteArray(32, '\0'));
    bytes[kRooms] = static_cast<char>(name.size());
    bytes.replace(kRooms + 1, name.size(), name);
    WriteFile(path("omnivel.dat"), bytes);
    {
        TLoadSave store(dir.path());
        EXPECT_TRUE(store.LoadProblems.empty());
        ASSERT_TRUE(store.SaveAll().empty());
    }
    EXPECT_EQ(ExistingFileBytes(path("omnivel.dat")).mid(kRooms, 1 + name.size()), bytes.mid(kRooms, 1 + name.size()));
}

#if defined(Q_OS_UNIX) // named pipes and /dev/zero
TEST_F(DamagedFiles, SpecialFilesAreReportedWithoutBeingRead)
{
    // A pipe would block the reader for ever, /dev/zero would never end, and a sparse file of
    // 3 GB must be refused by its size before anything is read.
    ASSERT_EQ(mkfifo(path("omnivel.dat").toLocal8Bit().constData(), 0600), 0);
    // The report is expected to name the link, not the endless device behind it, so the kind of
    // entry has to be checked before anything is read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("AppImageList.dat")));
    {
        QFile sparse(path("RuimteImageList.dat"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // 3 << 30 is 3221225472, too large for a 32-bit int, hence qint64. Growing the file
        // without writing data lets a file system that supports holes store it in almost no space.
        ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    }
    {
        QFile sparse(path("environment.dat"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CustomAppImageList.dat")));

    // LeaveAlone comes first so that the five entries are still in place for the second store
    // below, which loads the same folder in the default mode.
    TLoadSave looked(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
    ASSERT_EQ(looked.LoadProblems.size(), 5u);
    QStringList reports;
    for (const FileProblem& p : looked.LoadProblems)
        reports << QFileInfo(p.File).fileName() + QStringLiteral(": ") + p.Problem;
    const QString all = reports.join(u'\n');
    EXPECT_TRUE(all.contains(QLatin1String("omnivel.dat: is not a regular file"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("AppImageList.dat: is a link; not read through it"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("RuimteImageList.dat: is not a picture list (3221225472 bytes"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("environment.dat: holds 3221225472 bytes"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("CustomAppImageList.dat: is a folder, not a file"))) << all.toStdString();
    EXPECT_EQ(looked.RoomCount(), 0);

    // The program moves them aside, so its save can never replace what it did not read.
    {
        TLoadSave store(dir.path());
        for (const FileProblem& p : store.LoadProblems)
            EXPECT_FALSE(p.CopyPath.isEmpty()) << p.File.toStdString();
        EXPECT_TRUE(store.SaveAll().empty());
    }
    // The sparse file keeps its full size under the new name, and a regular file now stands where
    // the pipe was.
    EXPECT_EQ(QFileInfo(path("environment.dat.damaged")).size(), qint64(3) << 30);
    EXPECT_TRUE(QFileInfo(path("omnivel.dat")).isFile());
    TLoadSave again(dir.path());
    EXPECT_TRUE(again.LoadProblems.empty());
}
#endif

TEST_F(DamagedFiles, PictureListsAreReadNoFurtherThanTheirHeaderSays)
{
    PictureList one;
    one.Add(QImage(130, 80, QImage::Format_RGB32));
    // One picture of 130 by 80 takes 31200 bytes at three per pixel; 24 bytes of header and a
    // four-byte key make 31228, the size the reports quote.
    const QByteArray valid = one.Serialize();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* report;
    };
    QByteArray hugeCount = valid;
    // The count is at offset 12, little-endian. A count this large has to be refused as no picture
    // list at all, not reported as a wrong file size.
    qToLittleEndian<quint32>(0x7FFFFFFF, hugeCount.data() + 12);
    QByteArray badKey = valid;
    // The key follows the 24-byte header; its fourth byte is the highest in little-endian order,
    // which is why the report begins with 0x01.
    badKey[24 + 3] = 1;
    const Case cases[] = {
        {"one byte more", valid + "x", "holds 31229 bytes where its header announces 31228"},
        {"one byte less", valid.left(valid.size() - 1), "holds 31227 bytes where its header announces 31228"},
        {"a count no list holds", hugeCount, "not a picture list"},
        {"a key that is no colour", badKey, "key 0x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path("AppImageList.dat"), c.bytes);
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        ASSERT_EQ(store.LoadProblems.size(), 1u);
        EXPECT_TRUE(store.LoadProblems[0].Problem.contains(QLatin1String(c.report)))
            << store.LoadProblems[0].Problem.toStdString();
        EXPECT_EQ(store.AppImageList.Count(), 0);
    }
}

TEST_F(DamagedFiles, TheFolderFollowsOneRule)
{
    QTemporaryDir program;
    EXPECT_EQ(ConfigDirectoryFor(program.path()), dir.path()); // OMNIVEL_CONFIG_DIR wins
    qunsetenv("OMNIVEL_CONFIG_DIR");
    const QString data = ConfigDirectoryFor(program.path());
    EXPECT_TRUE(data.endsWith(QLatin1String("/Varnholt/Omnivel"))) << data.toStdString();
    EXPECT_FALSE(data.startsWith(program.path()));
    EXPECT_EQ(ConfigDirectoryFor(QString()), data);
    // An empty file is enough: its presence beside the program, not its content, switches the
    // folder.
    WriteFile(program.filePath(QStringLiteral("portable")), QByteArray());
    EXPECT_EQ(ConfigDirectoryFor(program.path()), program.path());
    // Asking creates nothing.
    qputenv("OMNIVEL_CONFIG_DIR", dir.filePath(QStringLiteral("not/yet")).toLocal8Bit());
    EXPECT_EQ(ConfigDirectory(), dir.filePath(QStringLiteral("not/yet")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("not"))));
    {
        // A folder that does not exist yet counts as a fresh start, not a fault, and loading must
        // not create it; SaveAll then makes both levels.
        TLoadSave store(ConfigDirectory());
        EXPECT_TRUE(store.LoadProblems.empty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("not"))));
        EXPECT_TRUE(store.SaveAll().empty());
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("not/yet/omnivel.dat"))));
}
