// Houses as the screens write them, and as the file format allows them: none is damage. Each
// loads without a report or a kept copy, keeps its values, and is written back as it was
// read (up to the bytes a reader ignores and the empty records' creation moment).
#include "ConfigFixture.h"
#include "Files.h"
#include "HouseBytes.h"

#include "core/Language.h"
#include "core/Win1252.h"
#include "sun/LocationTable.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

// The search includes hidden files, so a copy whose name starts with a dot counts too. The tests
// compare the result with an empty list, which makes a failure print the names found.
QStringList keptCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.damaged*")}, QDir::Files | QDir::Hidden);
}

// Joins each problem as "file: problem", one to a line, for the failure messages below; with no
// problems the text is empty.
QString problemsOf(const TLoadSave& store)
{
    QStringList lines;
    for (const FileProblem& p : store.LoadProblems)
        lines << p.File + QStringLiteral(": ") + p.Problem;
    return lines.join(QLatin1Char('\n'));
}

// "environment.dat" as the format lays it out.
QByteArray environmentBytes(const QByteArray& country, const QByteArray& city, std::array<std::uint8_t, 8> place)
{
    // The first two bytes are a length, high byte first, that doesn't count itself: 0x34 is 52,
    // being 2 bytes that follow, two name fields of 21 and 8 place bytes. The whole file is 54
    // bytes.
    QByteArray bytes = QByteArray::fromHex("0034") + QByteArray::fromHex("0100");
    for (const QByteArray& name : {country, city}) {
        // A name field is one length byte and 20 bytes of text padded with zeros. A name must be
        // at most 20 bytes, or the field grows and everything after it shifts.
        bytes += static_cast<char>(name.size());
        bytes += name;
        bytes += QByteArray(20 - name.size(), '\0');
    }
    for (std::uint8_t b : place)
        bytes += static_cast<char>(b);
    return bytes;
}

// Indexed by language number, so the order must stay that of the languages. The texts are UTF-8
// and are converted before they go into a file.
const char* const kDefaultCountries[kLanguageCount] = {"Nederland", "England", "Deutschland", "France",   "España",
                                                      "Portugal",  "Italiana", "Suomesta", "Magyarország", "Türkiye"};

} // namespace

using HouseFilesAsWritten = ConfigFixture;

TEST_F(HouseFilesAsWritten, IncompleteActionsUnusualCommandsAndIgnoredBytesAreNoDamage)
{
    // Only builds the bytes in memory and saves nothing, so the folder is still empty here. Each
    // case below changes its own copy.
    const QByteArray house = houseFile(dir.path());
    // Timer records are 48 bytes each. The first action is for device 0 at hour 7, the second for
    // device 1 at hour 8.
    constexpr int kAction1 = kTimer0;
    constexpr int kAction2 = kTimer0 + 48;
    constexpr int kDevice1 = kDevice0 + 48;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> change;
        // The change lies only in bytes a reader ignores: what is written back is the house
        // as it was before the change.
        bool ignoredBytes;
        int actions;
    };
    // Within a timer record the month is at +8, the day at +12, the hour at +16 and the command at
    // +32, each low byte first. In the last case 0x7700 | 17 is stored as 11 77 00 00, so the byte
    // at +32 is still 17 and the file is written back with 11 00 00 00.
    const Case cases[] = {
        // What the dialogs leave in an action that was already in the list:
        {"moved to April on the 31st", [](QByteArray& b) { putI32(b, kAction1 + 8, 4); putI32(b, kAction1 + 12, 31); }, false, 2},
        {"29 February", [](QByteArray& b) { putI32(b, kAction1 + 8, 2); putI32(b, kAction1 + 12, 29); }, false, 2},
        {"week days without a day", [](QByteArray& b) { putI32(b, kAction1 + 12, 0); }, false, 2},
        {"week days with an empty mask", [](QByteArray& b) { putI32(b, kAction1 + 12, 128); }, false, 2},
        {"month not chosen", [](QByteArray& b) { putI32(b, kAction1 + 8, 0); }, false, 2},
        {"time not chosen", [](QByteArray& b) { putI32(b, kAction1 + 16, 24); }, false, 2},
        {"before sunset, as the dialog leaves it",
         [](QByteArray& b) { putI32(b, kAction1 + 16, 24); putI32(b, kAction1 + 20, 0); putI32(b, kAction1 + 24, 165); }, false, 2},
        {"after sunrise, as a send leaves it",
         [](QByteArray& b) { putI32(b, kAction1 + 16, 0); putI32(b, kAction1 + 20, 59); putI32(b, kAction1 + 24, 119); }, false, 2},
        {"command not chosen on a device", [](QByteArray& b) { b[kAction1 + 32] = 18; }, false, 2},
        // A device that lost its dimmer flag while a scene and a timer action dim it.
        {"a dim level on a device that cannot dim",
         [](QByteArray& b) {
             // All three changes concern device 1: its dimmer flag goes, while the scene's first
             // item and the second action, which both point at it, get command 5 instead of 17.
             b[kDevice1 + 37] = 0;
             // A scene's items start after its 32 name bytes. An item is room, device and command
             // in four bytes each, so +8 is the command.
             putI32(b, kScene0 + 32 + 8, 5);
             b[kAction2 + 32] = 5;
         },
         false, 2},
        {"150 random actions",
         [](QByteArray& b) {
             // Fills the first 150 timer records from record 0. The first round changes record 0
             // itself, and later rounds copy it in that state.
             for (int i = 0; i < 150; ++i) {
                 b.replace(kTimer0 + i * 48, 48, b.mid(kTimer0, 48));
                 b[kTimer0 + i * 48 + 28] = 1;
                 putI32(b, kTimer0 + i * 48 + 16, i % 24);
                 // Hours repeat after 24 records, so records 0 and 24 would be equal without this
                 // byte. It runs from 0 to 149, which keeps all of them different even where char
                 // is signed and the value wraps.
                 b[kTimer0 + i * 48 + 40] = static_cast<char>(i);
             }
         },
         false, 150},
        // Filler and padding, which a reader ignores:
        {"room name filler", [](QByteArray& b) { b[kRooms + 1 + 9 + 3] = 'x'; }, true, 2},
        {"the name field's last byte", [](QByteArray& b) { b[kRooms + 31] = '\x7f'; }, true, 2},
        {"device name filler and padding", [](QByteArray& b) { b[kDevice0 + 20] = 'q'; b[kDevice0 + 38] = 1; b[kDevice0 + 39] = '\xff'; }, true, 2},
        {"an empty device's filler", [](QByteArray& b) { b[kDevice0 + 5 * 48 + 7] = 'z'; }, true, 2},
        {"scene name filler", [](QByteArray& b) { b[kScene0 + 20] = '!'; }, true, 2},
        {"timer padding", [](QByteArray& b) { b[kAction1 + 29] = 1; b[kAction1 + 31] = 9; b[kAction1 + 36] = 7; b[kAction1 + 39] = '\xee'; }, true, 2},
        {"an empty record's padding", [](QByteArray& b) { b[kTimer0 + 10 * 48 + 30] = 3; }, true, 2},
        {"a command's high bytes (only its low byte is read)", [](QByteArray& b) { putI32(b, kAction1 + 32, 0x7700 | 17); }, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case saved, hidden files included, so that a kept copy or
        // another file of the house can't affect this one.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        QByteArray bytes = house;
        c.change(bytes);
        WriteFile(path("omnivel.dat"), bytes);
        {
            // Opened in the default mode, not with LeaveAlone: the check for kept copies below
            // would prove little in a mode that writes nothing.
            TLoadSave store(dir.path());
            EXPECT_TRUE(store.LoadProblems.empty()) << problemsOf(store).toStdString();
            // Catches an action that was dropped or merged while loading, which the list of
            // problems alone need not show.
            EXPECT_EQ(static_cast<int>(store.TimerActions.All.size()), c.actions);
            EXPECT_EQ(store.Rooms[0].DeviceCount(), 2);
            // A failed save ends the whole test here, not just this case, since the comparisons
            // below would then look at the unsaved input.
            ASSERT_TRUE(store.SaveAll().empty());
        }
        EXPECT_EQ(keptCopies(dir.path()), QStringList());
        // Both sides go through the same filter. A change that carries meaning must come back byte
        // for byte, even an odd one such as day 31 in April.
        EXPECT_EQ(WithoutEmptyRecordMoments(ExistingFileBytes(path("omnivel.dat"))),
                  WithoutEmptyRecordMoments(c.ignoredBytes ? house : bytes));
        // What the save wrote must itself load without a report, not only the bytes made by hand.
        const TLoadSave again(dir.path());
        EXPECT_TRUE(again.LoadProblems.empty()) << problemsOf(again).toStdString();
    }
}

TEST_F(HouseFilesAsWritten, AnOwnLocationInAnyLanguageKeepsItsCoordinatesWhateverTheLanguageIsNow)
{
    struct Place {
        const char* name;
        QByteArray country;
        QByteArray city;
        std::array<std::uint8_t, 8> coordinates; // lat, ', S, lon, ', W, zone, zone west
    };
    std::vector<Place> places;
    for (int language = 0; language < kLanguageCount; ++language) {
        // The file holds one byte per character: "España" is 7 bytes in UTF-8 but 6 in
        // Windows-1252, and the length byte counts the latter.
        const QByteArray country = toWindows1252(QString::fromUtf8(kDefaultCountries[language]));
        // A city name that matches nothing is passed on purpose; of the record that comes back
        // only the time zone is used.
        const LocationRecord own = GetLocation(kDefaultCountries[language], "no such city");
        const auto lang = static_cast<std::uint8_t>(language);
        // The coordinates differ per language, so a mix-up shows: language 2 gets latitude 51 15'
        // and longitude 12 36'.
        places.push_back({kDefaultCountries[language], country, toWindows1252(LanguageText(36, language)),
                          {static_cast<std::uint8_t>(53 - lang), static_cast<std::uint8_t>(13 + lang), 0,
                           static_cast<std::uint8_t>(6 + 3 * lang), static_cast<std::uint8_t>(34 + lang), 0,
                           own.TimeZoneHours, own.TimeZoneWest}});
    }
    places.push_back({"the own location under another country's text", "Nederland", toWindows1252(LanguageText(36, 8)),
                      {12, 0, 1, 77, 3, 1, 1, 0}});
    // Degrees and minutes are each at their highest value here. The pair 90 59' lies past the
    // pole, yet it has to load and be written back unchanged.
    places.push_back({"the pole with minutes", "England", "my location", {90, 59, 1, 180, 59, 1, 0, 0}});
    places.push_back({"a city that the table no longer has", "Deutschland", "Altstadt", {50, 1, 0, 8, 2, 0, 1, 0}});
    // The language in use is four further than the place's index and wraps round: with ten
    // languages, place 0 is read under language 4 and place 7 under 11 % 10 = 1.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        SCOPED_TRACE(p.name);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        const QByteArray bytes = environmentBytes(p.country, p.city, p.coordinates);
        WriteFile(path("environment.dat"), bytes);
        // Another language than the one the place was chosen in.
        setLanguage(static_cast<int>(i + 4) % kLanguageCount);
        {
            TLoadSave store(dir.path());
            EXPECT_TRUE(store.LoadProblems.empty()) << problemsOf(store).toStdString();
            // The city is held as UTF-8 and is converted back for the comparison. It must still be
            // the text from the file, not its translation into the current language.
            EXPECT_EQ(toWindows1252(QString::fromStdString(store.Location.City)), p.city);
            EXPECT_EQ(store.Location.LatDegrees, p.coordinates[0]);
            EXPECT_EQ(store.Location.LonMinutes, p.coordinates[4]);
            ASSERT_TRUE(store.SaveAll().empty());
        }
        EXPECT_EQ(keptCopies(dir.path()), QStringList());
        // Covers the place bytes that aren't compared one by one above, and the text of both
        // names.
        EXPECT_EQ(ExistingFileBytes(path("environment.dat")), bytes);
    }
}

TEST_F(HouseFilesAsWritten, PlaceNameFillerIsIgnoredAndWrittenAsZero)
{
    const QByteArray clean = environmentBytes("Nederland", "Groningen", {53, 13, 0, 6, 34, 0, 1, 0});
    QByteArray bytes = clean;
    // Four bytes precede the country field, then come its length byte and nine letters, so offset
    // 16 is the third filler byte.
    bytes[4 + 1 + 9 + 2] = 'x';  // after "Nederland"
    // The city field starts at 4 + 21 = 25 and ends at 45. "Groningen" leaves eleven filler bytes,
    // of which this is the last.
    bytes[25 + 1 + 9 + 10] = 1; // the city field's last byte
    WriteFile(path("environment.dat"), bytes);
    {
        TLoadSave store(dir.path());
        EXPECT_TRUE(store.LoadProblems.empty()) << problemsOf(store).toStdString();
        EXPECT_EQ(store.Location.City, "Groningen");
        ASSERT_TRUE(store.SaveAll().empty());
    }
    EXPECT_EQ(keptCopies(dir.path()), QStringList());
    EXPECT_EQ(ExistingFileBytes(path("environment.dat")), clean);
}

TEST_F(HouseFilesAsWritten, AHouseWrittenAgainUnchangedIsTheSameBytesAtAnyMoment)
{
    // The empty timer records carry a creation moment. Were it the moment of writing, every
    // save of an unchanged house would differ, and the window would commit after any click.
    TLoadSave house(dir.path());
    house.Rooms[0].Name = QStringLiteral("Keuken");
    ASSERT_TRUE(house.SaveAll().empty());
    // Taken after the save, as the reference for both later comparisons.
    const HouseFiles first = house.FileImages();
    const double then = CurrentDateTimeValue();
    // Waits until the clock value has really moved on. Within the same tick the images would be
    // equal even if the moment of writing were used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentDateTimeValue() != then; }));
    EXPECT_TRUE(house.FileImages() == first);

    // Read again later: the moment the file holds is the one written back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentDateTimeValue() != then; }));
    const TLoadSave again(dir.path());
    ASSERT_TRUE(again.LoadProblems.empty()) << problemsOf(again).toStdString();
    // This store got its moments from the file, while the one above still had them in memory; both
    // must give the same images.
    EXPECT_TRUE(again.FileImages() == first);
    QFile omnivel(dir.filePath(QString::fromLatin1(kConfigFileName)));
    ASSERT_TRUE(omnivel.open(QIODevice::ReadOnly));
    // The images are built in memory, so the file on disk is compared as well. An image without
    // content counts as empty bytes and would not match a file that has any.
    EXPECT_EQ(omnivel.readAll(), first.at(QString::fromLatin1(kConfigFileName)).value_or(QByteArray()));
}
