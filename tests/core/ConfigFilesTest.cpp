/*
 * Pins the stored files of a house byte by byte and checks that what TLoadSave writes comes back
 * when a new TLoadSave opens the same folder. The tests save in an inner scope or to a named file,
 * look at the raw bytes, then load again. Picture lists are also tested in memory, through
 * Serialize and Deserialize. The last part feeds in cut, oversized and meaningless files and
 * checks what is kept, what is reported in LoadProblems and where the copy of the damaged file
 * goes. Many offsets follow from the section sizes of the main file, so a change of layout touches
 * several tests at once.
 */
#include "ConfigFixture.h"
#include "Files.h"
#include "support/TimerActions.h"

#include <QFile>
#include <QImage>

#include <functional>
#include <memory>
#include <span>

using ConfigFiles = ConfigFixture;

// The main file is three sections, each led by its size in two bytes, high byte first: 0x3240 is
// 12864 for the rooms, 0x0E00 is 3584 for the scenes, 0x3840 is 14400 for the timers. So the
// scenes' size stands at 2 + 12864 = 12866, the timers' at 12868 + 3584 = 16452, and the file ends
// at 16454 + 14400 = 30854. The numbers inside the records have their low byte first: 18000000 is
// 24.
TEST_F(ConfigFiles, FirstRunFileStartsWithTheEmptyRoomAndItsFirstDevice)
{
    TLoadSave store(dir.path());
    ASSERT_TRUE(store.SaveConfigFile(path("omnivel.dat")));
    const QByteArray bytes = ExistingFileBytes(path("omnivel.dat"));
    ASSERT_EQ(bytes.size(), 30854);

    QByteArray expected = QByteArray::fromHex("3240");
    expected += QByteArray(32, '\0');
    expected += QByteArray::fromHex("FFFFFFFF");
    expected += QByteArray(32, '\0');
    expected += QByteArray::fromHex("FFFFFFFF 00000000 FFFFFFFF 08000000");
    EXPECT_EQ(bytes.left(expected.size()).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(bytes.mid(12866, 2).toHex(), "0e00");
    EXPECT_EQ(bytes.mid(16452, 2).toHex(), "3840");
    // Unused timer records: room -1, device -1, month 0, day 0, hour 24, command 18.
    EXPECT_EQ(bytes.mid(16454, 36).toHex(' '),
              QByteArray::fromHex("FFFFFFFF FFFFFFFF 00000000 00000000 18000000 00000000 00000000 00000000 12000000")
                  .toHex(' '));
}

// The timer section has a fixed size, so an empty list still fills it with unused records; loading
// must drop these again without calling them damage.
TEST_F(ConfigFiles, NoActionsWriteDefaultRecordsThatReadBackAsNone)
{
    {
        TLoadSave store(dir.path());
        ASSERT_TRUE(store.SaveAll().empty());
    }
    TLoadSave again(dir.path());
    EXPECT_TRUE(again.TimerActions.All.empty());
    EXPECT_TRUE(again.LoadProblems.empty());
}

TEST_F(ConfigFiles, ActionsRoundTripWithTheirOrderAndCreationTime)
{
    // The third time is earlier than the other two, so a load that sorted by creation would fail,
    // and the many decimals of the second show that no precision is lost.
    const double created[] = {46000.25, 46001.123456789012, 45999.5};
    {
        TLoadSave store(dir.path());
        // Actions only load for devices that exist: rooms 1..4 with three devices each.
        for (RoomRecord& room : std::span(store.Rooms).first(4)) {
            room.Name = QStringLiteral("Kamer");
            for (int d = 0; d < 3; ++d)
                room.Devices[static_cast<std::size_t>(d)].Name = QStringLiteral("Lamp");
        }
        // Exactly 30 characters, the longest name that is stored uncut.
        store.Rooms[0].Name = QStringLiteral("Woonkamer met een naam van 30!");
        // The keys are left empty: saving does not need them, and the loop at the end checks that
        // loading sets each one from SortKey().
        store.TimerActions.All.push_back({{}, TimerAction(3, 2, 13, 255, 7, 30).Created(created[0])});
        store.TimerActions.All.push_back({{}, TimerAction(0, 0, 4, 30, 23, 15).Created(created[1])});
        // Room number 20 is a scene target, so it needs no named device. It carries the sun and
        // random values that the other two leave at zero.
        ProgAktiePtr scene = TimerAction(20, 0, 3, 1, 5, 0).Created(created[2]);
        scene->SunOffset = 165;
        scene->IsRandom = 1;
        scene->Command = 18;
        store.TimerActions.All.push_back({{}, scene});
        ASSERT_TRUE(store.SaveConfigFile(path("omnivel.dat")));
    }
    // A timer record is 48 bytes: ten numbers of four bytes and the creation time as a double of
    // eight. The second one therefore starts at 16454 + 48.
    const QByteArray bytes = ExistingFileBytes(path("omnivel.dat"));
    // Second record, hand-written: room 0, device 0, April, 30th, 23:15, fixed, not random, on.
    EXPECT_EQ(bytes.mid(16454 + 48, 48).toHex(' '),
              (QByteArray::fromHex("00000000 00000000 04000000 1E000000 17000000 0F000000 00000000 00000000 "
                                   "11000000 00000000")
               + QByteArray(reinterpret_cast<const char*>(&created[1]), 8))
                  .toHex(' '));

    TLoadSave store(dir.path());
    ASSERT_EQ(store.TimerActions.All.size(), 3u);
    EXPECT_EQ(store.Rooms[0].Name.size(), 30);
    for (int i = 0; i < 3; ++i) {
        const ProgAktie& a = *store.TimerActions.All[static_cast<std::size_t>(i)].Aktie;
        EXPECT_EQ(a.Created, created[i]);
        EXPECT_EQ(store.TimerActions.All[static_cast<std::size_t>(i)].Key, a.SortKey());
    }
    const ProgAktie& scene = *store.TimerActions.All[2].Aktie;
    EXPECT_EQ(scene.RoomIndex, 20);
    EXPECT_EQ(scene.SunOffset, 165);
    EXPECT_EQ(scene.IsRandom, 1);
    EXPECT_EQ(scene.Command, 18);
}

// A name is stored as a length byte followed by one byte per character. The first name has 11
// characters, hence 0B; the euro sign becomes 80 and the dash 96. The Chinese character has no
// place in the code page and is written as 3F, a question mark, so it is lost for good and reads
// back as one.
TEST_F(ConfigFiles, NamesAreStoredAsWindows1252AndCutTo30)
{
    {
        TLoadSave store(dir.path());
        store.Rooms[0].Name = QStringLiteral("Küche € – 和");
        store.Rooms[0].Devices[0].Name = QString(40, u'x');
        store.Rooms[0].Devices[0].ImageIndex = 0;
        ASSERT_TRUE(store.SaveConfigFile(path("omnivel.dat")));
    }
    const QByteArray bytes = ExistingFileBytes(path("omnivel.dat"));
    EXPECT_EQ(bytes.mid(2, 12).toHex(' '), QByteArray::fromHex("0B 4B FC 63 68 65 20 80 20 96 20 3F").toHex(' '));
    TLoadSave store(dir.path());
    EXPECT_EQ(store.Rooms[0].Name, QStringLiteral("Küche € – ?"));
    EXPECT_EQ(store.Rooms[0].Devices[0].Name, QString(30, u'x'));
}

// The size 0x0034 is 52, and with its own two bytes the file is 54 long. After two flags come
// country and city, each a length byte and 20 bytes of text filled up with zeros: 7 + 13 for
// England, 6 + 14 for London. The last eight bytes start at offset 46.
TEST_F(ConfigFiles, EnvironmentForLondon)
{
    setLanguage(1);
    TLoadSave store(dir.path());
    ASSERT_TRUE(store.SaveEnvironmentFile(path("environment.dat")));
    const QByteArray bytes = ExistingFileBytes(path("environment.dat"));
    ASSERT_EQ(bytes.size(), 54);
    QByteArray expected = QByteArray::fromHex("0034 00 01 07") + "England" + QByteArray(13, '\0');
    expected += QByteArray::fromHex("06") + "London" + QByteArray(14, '\0');
    expected += QByteArray::fromHex("33 20 00 00 05 01 00 00");
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(static_cast<unsigned char>(bytes[51]), 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[52]), 0);
}

TEST_F(ConfigFiles, EnvironmentRoundTripsNonAsciiPlaceNames)
{
    {
        TLoadSave store(dir.path());
        // Both flags are the opposite of what an untouched store writes in the London test, so
        // defaults cannot pass for values that were read.
        store.CodeWheels = 1;
        store.ShowHints = 0;
        store.Location = store.GetLocation("Türkiye", "Ankara");
        ASSERT_TRUE(store.SaveEnvironmentFile(path("environment.dat")));
    }
    // Offset 4 skips the two size bytes and the two flags; the length byte 07 and the seven
    // letters follow, with the ü as the single byte FC.
    EXPECT_EQ(ExistingFileBytes(path("environment.dat")).mid(4, 8).toHex(' '),
              QByteArray::fromHex("07 54 FC 72 6B 69 79 65").toHex(' '));
    TLoadSave store(dir.path());
    EXPECT_EQ(store.CodeWheels, 1);
    EXPECT_EQ(store.ShowHints, 0);
    EXPECT_EQ(store.Location, store.GetLocation("Türkiye", "Ankara"));
}

TEST_F(ConfigFiles, PictureListsKeepOrderAndKeys)
{
    {
        TLoadSave store(dir.path());
        for (int i = 0; i < 3; ++i) {
            QImage image(130, 80, QImage::Format_RGB32);
            image.fill(qRgb(10 * i, 20, 30));
            // Each picture gets its own colour and its own key, blue 3, 4 and 5, so a swapped
            // order or a key saved with the wrong picture shows.
            store.CustomAppImageList.Add(image, qRgb(1, 2, 3 + i));
        }
        ASSERT_TRUE(store.SaveAll().empty());
    }
    TLoadSave store(dir.path());
    ASSERT_EQ(store.CustomAppImageList.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.CustomAppImageList.At(i).Image.pixel(5, 5), qRgb(10 * i, 20, 30));
        EXPECT_EQ(store.CustomAppImageList.At(i).Key, qRgb(1, 2, 3 + i));
    }
    // The other library was empty when saved and must stay so: loading does not fill it.
    EXPECT_EQ(store.RuimteImageList.Count(), 0);
}

// A list read from a file decodes a picture when it is first asked for; what is written back
// mixes pictures never looked at, looked at and replaced, and a copy taken before a change
// keeps the pictures it had.
TEST_F(ConfigFiles, APartlyLookedAtListIsWrittenBackWithItsChangesOnly)
{
    // The single pixel at 7, 3 carries the shade, so a test can tell from one pixel which picture
    // it was given.
    const auto picture = [](int shade) {
        QImage image(130, 80, QImage::Format_RGB32);
        image.fill(qRgb(shade, 100, 200 - shade));
        image.setPixel(7, 3, qRgb(1, 2, shade));
        return image;
    };
    PictureList written;
    for (int i = 0; i < 4; ++i)
        written.Add(picture(10 * i), qRgb(9, 8, i));
    const QByteArray file = written.Serialize();

    PictureList read;
    ASSERT_TRUE(read.Deserialize(file, nullptr));
    // Serialized before any picture has been asked for, and again below after two have been, since
    // looking must not change the bytes.
    EXPECT_EQ(read.Serialize(), file);
    EXPECT_EQ(read.At(1).Image.pixel(7, 3), qRgb(1, 2, 10));
    EXPECT_EQ(read.Find(3)->Key, qRgb(9, 8, 3));
    // Positions run from 0 to 3 here; Find answers a position past the end with a null pointer.
    EXPECT_EQ(read.Find(4), nullptr);
    EXPECT_EQ(read.Serialize(), file);

    // The copy is taken after pictures 1 and 3 were looked at and before picture 2 is replaced, so
    // it must go on showing shade 20 there and not 99.
    const PictureList before = read;
    read.Replace(2, picture(99), qRgb(5, 5, 5));
    read.Add(picture(77));
    PictureList expected;
    for (int i = 0; i < 4; ++i) {
        if (i == 2)
            expected.Add(picture(99), qRgb(5, 5, 5));
        else
            expected.Add(picture(10 * i), qRgb(9, 8, i));
    }
    expected.Add(picture(77));
    EXPECT_EQ(read.Serialize(), expected.Serialize());
    EXPECT_EQ(before.Serialize(), file);
    EXPECT_EQ(before.At(2).Image.pixel(7, 3), qRgb(1, 2, 20));

    // A list that is no picture list leaves the one read before as it was.
    EXPECT_FALSE(read.Deserialize(file.left(file.size() - 1), nullptr));
    // Five is the four that were read plus the one added. The refused file holds four, so the
    // count shows that the list was neither replaced nor emptied.
    EXPECT_EQ(read.Count(), 5);
    read.Clear();
    EXPECT_EQ(read.Serialize(), PictureList().Serialize());
}

// An unchanged list hands back the file's own bytes (the window keeps what it would write
// beside what it read); a single replace or add, even of a picture the file already holds,
// is written as changed.
TEST_F(ConfigFiles, AListReadFromAFileIsItsBytesUntilOneChangeOfAnyKind)
{
    // All three places hold the same image and differ only in their key, which lets the second
    // case replace a picture by itself and change nothing but the key.
    QImage image(130, 80, QImage::Format_RGB32);
    image.fill(qRgb(40, 100, 160));
    PictureList written;
    for (int i = 0; i < 3; ++i)
        written.Add(image, qRgb(9, 8, i));
    const QByteArray file = written.Serialize();

    PictureList read;
    ASSERT_TRUE(read.Deserialize(file, nullptr));
    read.At(0);
    // Compares the addresses, not the contents: the list must share the buffer it was read from
    // instead of building an equal one. constData() is used because data() on a shared array would
    // make a copy.
    EXPECT_EQ(read.Serialize().constData(), file.constData());

    QImage other = image;
    other.setPixel(3, 3, qRgb(1, 2, 3));
    // Each change is made twice: on a list read from the file, and on a copy of the list built in
    // memory, which was never read from bytes. Both must serialize alike.
    const struct {
        const char* name;
        std::function<void(PictureList&)> change;
        std::function<void(PictureList&)> expected; // applied to a copy of the written list
    } cases[] = {
        {"replace", [&](PictureList& l) { l.Replace(1, other, qRgb(9, 8, 1)); },
         [&](PictureList& l) { l.Replace(1, other, qRgb(9, 8, 1)); }},
        {"replace by the same picture, another key", [&](PictureList& l) { l.Replace(2, image, qRgb(7, 7, 7)); },
         [&](PictureList& l) { l.Replace(2, image, qRgb(7, 7, 7)); }},
        {"add", [&](PictureList& l) { l.Add(other); }, [&](PictureList& l) { l.Add(other); }},
    };
    for (const auto& c : cases) {
        PictureList changed;
        ASSERT_TRUE(changed.Deserialize(file, nullptr)) << c.name;
        c.change(changed);
        PictureList expected = written;
        c.expected(expected);
        EXPECT_EQ(changed.Serialize(), expected.Serialize()) << c.name;
        // Without this check a change that was lost in both lists would go unnoticed.
        EXPECT_NE(changed.Serialize(), file) << c.name;
        // A copy made before the change still is the file.
        PictureList again;
        ASSERT_TRUE(again.Deserialize(file, nullptr));
        const PictureList before = again;
        c.change(again);
        EXPECT_EQ(before.Serialize(), file) << c.name;
    }
}

// --- damaged files ----------------------------------------------------------

namespace {

// Returns the bytes of a good main file with one room, one device, one scene and one action, the
// least with which a damage case can show which sections survived. The scene item and the action
// both point at room 0, device 0, which exists.
QByteArray validMainFile(const QString& folder)
{
    TLoadSave store(folder);
    store.Rooms[0].Name = QStringLiteral("Hal");
    store.Rooms[0].ImageIndex = -1;
    store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
    store.Rooms[0].Devices[0].Code = 5;
    store.Scenes[0].Name = QStringLiteral("Avond");
    store.Scenes[0].Items[0] = {0, 0, 17};
    store.TimerActions.All.push_back({{}, TimerAction(0, 0, 13, 255, 7, 0).Created(46000)});
    const QString file = folder + QStringLiteral("/scratch.dat");
    store.SaveConfigFile(file);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    // Removed again, so that the folder holds no trace of it when the caller writes its own
    // omnivel.dat there.
    QFile::remove(file);
    return bytes;
}

} // namespace

TEST_F(ConfigFiles, DamagedMainFilesAreReportedKeptAndReadAsFarAsTheyGo)
{
    const QByteArray valid = validMainFile(dir.path());
    // The cuts below are counted from the start of this layout; with another size they would fall
    // in other sections.
    ASSERT_EQ(valid.size(), 30854);

    QByteArray oversized = valid;
    oversized[0] = char(0x33); // rooms claim 13120 bytes: 256 more than the block
    // The extra bytes go right behind the real rooms, where the raised size says they are: 0x3340
    // is 13120, or 12864 + 256. A reader that believes the size finds the scenes after them; one
    // that skips only 12864 would take the filler for a section size.
    oversized.insert(2 + 12864, QByteArray(256, 'x'));

    struct Case {
        const char* name;
        QByteArray bytes;
        bool roomKept;
        bool sceneKept;
        int actions;
        bool fromValidFile; // garbage may read as garbage rooms; a cut valid file may not
    };
    // Where the cuts fall: 900 is past the first room, 12866 is the exact end of the rooms, 13200
    // is 332 bytes into the scenes, and 17000 is 546 bytes into the timers, which makes 11 whole
    // records and 18 bytes of a twelfth. Only the first of those records is in use, hence one
    // action.
    const Case cases[] = {
        {"cut in the rooms", valid.left(900), true, false, 0, true},
        {"cut before the scenes", valid.left(12866), true, false, 0, true},
        {"cut in the scenes", valid.left(13200), true, true, 0, true},
        {"cut in the timers", valid.left(17000), true, true, 1, true}, // the whole records read are kept
        {"room section longer than its block", oversized, true, true, 1, true},
        {"empty", QByteArray(), false, false, 0, true},
        {"garbage", QByteArray(20000, char(0xA7)), false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy left by the previous case must go first: an existing one is not overwritten,
        // and the new copy would get another name than the one expected below.
        QFile::remove(path("omnivel.dat.damaged"));
        WriteFile(path("omnivel.dat"), c.bytes);

        std::vector<FileProblem> problems;
        {
            TLoadSave store(dir.path());
            problems = store.LoadProblems;
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].File, path("omnivel.dat"));
            EXPECT_FALSE(problems[0].Problem.isEmpty());
            EXPECT_EQ(problems[0].CopyPath, path("omnivel.dat.damaged"));
            // Compared as yes or no in both directions, so a section that should be lost fails the
            // test when it turns up after all.
            EXPECT_EQ(store.Rooms[0].Name == QStringLiteral("Hal"), c.roomKept);
            EXPECT_EQ(store.Scenes[0].Name == QStringLiteral("Avond"), c.sceneKept);
            EXPECT_EQ(static_cast<int>(store.TimerActions.All.size()), c.actions);
            // Nothing that was not read may pose as a room or a scene item.
            for (int r = 1; c.fromValidFile && r < kRoomCount; ++r)
                EXPECT_FALSE(store.Rooms[static_cast<std::size_t>(r)].IsUsed()) << r;
            // This holds for the garbage case as well: whatever was read as a scene item must
            // point at a room inside the table, since the number is used as an index.
            for (const SceneRecord& scene : store.Scenes) {
                for (int i = 0; i < scene.ItemCount(); ++i) {
                    EXPECT_GE(scene.Items[static_cast<std::size_t>(i)].RoomIndex, 0);
                    EXPECT_LT(scene.Items[static_cast<std::size_t>(i)].RoomIndex, kRoomCount);
                }
            }
            // Saving at exit replaces the file but the copy keeps the original.
            EXPECT_TRUE(store.SaveAll().empty());
        }
        EXPECT_EQ(ExistingFileBytes(path("omnivel.dat.damaged")), c.bytes);
    }
}

// Two loads of two different damaged files: the first takes the plain ".damaged" name, the second
// has to find a free one, and both contents stay readable.
TEST_F(ConfigFiles, ASecondDamageDoesNotOverwriteTheFirstCopy)
{
    WriteFile(path("omnivel.dat"), "first");
    { TLoadSave store(dir.path()); }
    WriteFile(path("omnivel.dat"), "second");
    TLoadSave store(dir.path());
    ASSERT_EQ(store.LoadProblems.size(), 1u);
    EXPECT_NE(store.LoadProblems[0].CopyPath, path("omnivel.dat.damaged"));
    EXPECT_EQ(ExistingFileBytes(path("omnivel.dat.damaged")), "first");
    EXPECT_EQ(ExistingFileBytes(store.LoadProblems[0].CopyPath), "second");
}

TEST_F(ConfigFiles, DamagedEnvironmentKeepsWhatWasReadAndDefaultsTheRest)
{
    setLanguage(0);
    // Twelve bytes of the 54: the size, the flags 01 and 00, and the country without its filling.
    // The city and the coordinates are absent altogether.
    WriteFile(path("environment.dat"), QByteArray::fromHex("0034 01 00 07") + "Deutsch");
    TLoadSave store(dir.path());
    ASSERT_EQ(store.LoadProblems.size(), 1u);
    EXPECT_EQ(store.LoadProblems[0].File, path("environment.dat"));
    EXPECT_EQ(store.CodeWheels, 1);
    EXPECT_EQ(store.ShowHints, 0);
    // Coordinates come from the language's default city, not zeros.
    EXPECT_EQ(store.Location.LatDegrees, 52);
    EXPECT_EQ(store.Location.LonMinutes, 54);
}

// Unlike the main file, a picture list is taken whole or not at all, so the result is an empty
// list and not a part of one.
TEST_F(ConfigFiles, DamagedPictureListIsEmptyReportedAndKept)
{
    WriteFile(path("AppImageList.dat"), "OMNVPICS but not really");
    TLoadSave store(dir.path());
    EXPECT_EQ(store.AppImageList.Count(), 0);
    ASSERT_EQ(store.LoadProblems.size(), 1u);
    EXPECT_EQ(store.LoadProblems[0].File, path("AppImageList.dat"));
    EXPECT_EQ(ExistingFileBytes(path("AppImageList.dat.damaged")), "OMNVPICS but not really");
}

// LeaveAlone still reports the problem, but makes no copy and so has no path to give.
TEST_F(ConfigFiles, ReadOnlyLoadLeavesTheFolderAlone)
{
    WriteFile(path("omnivel.dat"), "xx");
    TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
    ASSERT_EQ(store.LoadProblems.size(), 1u);
    EXPECT_TRUE(store.LoadProblems[0].CopyPath.isEmpty());
    EXPECT_FALSE(QFile::exists(path("omnivel.dat.damaged")));
}

TEST_F(ConfigFiles, FailedWritesAreReportedWithTheirFileNames)
{
    // The store is opened before the folder is put in the way, so the load does not meet it and
    // only the save fails.
    TLoadSave store(dir.path());
    // A folder where the file should be makes every write of that file fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("environment.dat")));
    const std::vector<FileProblem> failed = store.SaveAll();
    // One entry for the one file that could not be written; the others, held back with it, are not
    // reported as failures of their own.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].File, path("environment.dat"));
    EXPECT_TRUE(failed[0].Problem.contains(QStringLiteral("environment.dat"))) << failed[0].Problem.toStdString();
    // The six files are one set: none of it is written when one cannot be.
    EXPECT_FALSE(QFile::exists(path("omnivel.dat")));
    EXPECT_FALSE(QFile::exists(path("CustomAppImageList.dat")));
}
