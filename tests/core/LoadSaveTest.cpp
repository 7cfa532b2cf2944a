/*
 * Checks the store of rooms, devices, scenes and location against a temporary configuration
 * folder, from the defaults of an empty folder to what survives a save and a reload. Some tests go
 * through ReloadLoadSave, which renews the shared store that GetLoadSave returns, while others
 * build a TLoadSave of their own on the same folder. The language does not come from that folder
 * but from QSettings, so it has to be set before a store is built. SaveAll returns a list of
 * problems, and an empty list means success.
 */
#include "ConfigFixture.h"
#include "core/Language.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using LoadSave = ConfigFixture;

TEST_F(LoadSave, FirstStartInEnglishWithoutALanguageValue)
{
    TLoadSave* store = ReloadLoadSave();
    EXPECT_EQ(store->Folder(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(store->LanguageIndex, 1);
    EXPECT_EQ(store->RoomCount(), 0);
    // Unused slots are marked with -1, not 0, because 0 is a valid picture index and a valid
    // device code.
    for (const RoomRecord& room : store->Rooms) {
        EXPECT_EQ(room.ImageIndex, -1);
        for (const DeviceRecord& device : room.Devices) {
            EXPECT_EQ(device.Code, -1);
            EXPECT_EQ(device.DimLevel, 8);
        }
    }
    for (const SceneRecord& scene : store->Scenes)
        EXPECT_EQ(scene.ItemCount(), 0);
    EXPECT_TRUE(store->TimerActions.All.empty());
    EXPECT_EQ(store->CodeWheels, 0);
    EXPECT_EQ(store->ShowHints, 1);
    EXPECT_EQ(store->Location.Country, "England");
    EXPECT_EQ(store->Location.City, "London");
    EXPECT_EQ(store->Location.LatDegrees, 51);
    EXPECT_EQ(store->Location.LatMinutes, 32);
    EXPECT_EQ(store->Location.LonMinutes, 5);
    // The degrees and minutes carry no sign; the side of the meridian is a separate flag. London
    // is 5 minutes west.
    EXPECT_EQ(store->Location.LonWest, 1);
    EXPECT_EQ(store->Location.TimeZoneHours, 0);
    EXPECT_TRUE(store->LoadProblems.empty());
    // The text lookup without a language argument has to follow the store's language, here
    // English.
    EXPECT_EQ(GetLangText(41), QStringLiteral("OK"));
    EXPECT_EQ(GetLangText(40), QStringLiteral("exit"));
}

// The first start's questions come only with an empty house whose switches were never saved.
TEST_F(LoadSave, OnlyAnEmptyHouseWithoutSavedSwitchesIsAFirstStart)
{
    // Nothing has been saved yet: no named room and no environment file.
    TLoadSave* store = ReloadLoadSave();
    EXPECT_TRUE(store->IsFirstStart());

    ASSERT_TRUE(store->SaveAll().empty());
    EXPECT_FALSE(ReloadLoadSave()->IsFirstStart()) << "the defaults were saved: chosen once";

    // Rooms but no environment file (an early house, a file removed by hand): no question.
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(QString::fromLatin1(kEnvironmentFileName))));
    // The house is still empty, so losing the environment file makes it a first start again. With
    // a room named and saved, the same loss no longer does.
    store = ReloadLoadSave();
    EXPECT_TRUE(store->IsFirstStart());
    store->Rooms[0].Name = QStringLiteral("Hall");
    ASSERT_TRUE(store->SaveAll().empty());
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(QString::fromLatin1(kEnvironmentFileName))));
    EXPECT_FALSE(ReloadLoadSave()->IsFirstStart());
}

TEST_F(LoadSave, DefaultCityFollowsTheLanguage)
{
    // The pairs stand in the order of the language index, from 0 for Dutch to 9 for Turkish.
    const char* expected[kLanguageCount][2] = {
        {"Nederland", "Amsterdam"}, {"England", "London"},   {"Deutschland", "Berlin"}, {"France", "Paris"},
        {"España", "Madrid"},       {"Portugal", "Lisboa"},  {"Italiana", "Rome"},      {"Suomesta", "Helsinki"},
        {"Magyarország", "Budapest"}, {"Türkiye", "Ankara"},
    };
    for (int language = 0; language < kLanguageCount; ++language) {
        // The setting comes before the constructor, which takes both the language and the default
        // location from it.
        setLanguage(language);
        TLoadSave store(dir.path());
        EXPECT_EQ(store.LanguageIndex, language);
        EXPECT_EQ(store.Location.Country, expected[language][0]);
        EXPECT_EQ(store.Location.City, expected[language][1]);
    }
    setLanguage(0);
    TLoadSave dutch(dir.path());
    EXPECT_EQ(dutch.Location.LatDegrees, 52);
    EXPECT_EQ(dutch.Location.LatMinutes, 22);
    EXPECT_EQ(dutch.Location.LonMinutes, 54);
    EXPECT_EQ(dutch.Location.TimeZoneHours, 1);
}

TEST_F(LoadSave, LanguageValuesOutsideTheTableReadAsEnglish)
{
    // The table has ten languages, 0 to 9, so 10 is the first value past its end.
    for (int value : {10, 99, -5}) {
        QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
        settings.setValue(QStringLiteral("Language"), value);
        settings.sync();
        EXPECT_EQ(TLoadSave::ReadLanguageSetting(), 1) << value;
    }
    {
        QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
        // A plain conversion of this text to a number gives 0, which is the valid index of Dutch.
        // The expected 1 shows that a failed conversion is told apart from a stored 0. The block
        // ends the QSettings object, which writes the value out before it is read.
        settings.setValue(QStringLiteral("Language"), QStringLiteral("Dutch"));
    }
    EXPECT_EQ(TLoadSave::ReadLanguageSetting(), 1);

    TLoadSave store(dir.path());
    store.LanguageIndex = 6;
    EXPECT_TRUE(store.WriteLanguageSetting());
    EXPECT_EQ(TLoadSave::ReadLanguageSetting(), 6);
}

TEST_F(LoadSave, RoomCountStopsAtTheFirstUnusedRoom)
{
    TLoadSave store(dir.path());
    // Slot 3 is left empty, so the count is 3 and room 5 is not reached. Once slot 3 is used the
    // count becomes 4, because slot 4 is empty.
    for (int i : {0, 1, 2, 5})
        store.Rooms[static_cast<std::size_t>(i)].Name = QStringLiteral("room");
    EXPECT_EQ(store.RoomCount(), 3);
    store.Rooms[3].ImageIndex = 0; // a picture without a name is a used slot too
    EXPECT_EQ(store.RoomCount(), 4);
}

TEST_F(LoadSave, FindFreeCodeTakesTheLowestUnusedCode)
{
    TLoadSave store(dir.path());
    EXPECT_EQ(store.FindFreeCode(), 0);
    store.Rooms[0].Devices[0].Code = 0;
    store.Rooms[0].Devices[1].Code = 1;
    store.Rooms[2].Devices[15].Code = 3; // slots count whether used or not
    // Codes 0, 1 and 3 are taken, in two different rooms, which leaves 2 as the lowest gap.
    EXPECT_EQ(store.FindFreeCode(), 2);
    EXPECT_TRUE(store.IsCodeUsed(3));
    EXPECT_FALSE(store.IsCodeUsed(2));

    int code = 0;
    for (RoomRecord& room : store.Rooms) {
        for (DeviceRecord& device : room.Devices)
            device.Code = code++;
    }
    // With a code of its own in every device slot the answer is 0, the same as for an empty house.
    // The result alone does not tell a caller which of the two it is; IsCodeUsed does.
    EXPECT_EQ(store.FindFreeCode(), 0);
}

TEST_F(LoadSave, LocationQueries)
{
    TLoadSave store(dir.path());
    const std::vector<std::string> countries = store.GetCountries();
    // Each country appears once, in alphabetical order.
    const std::vector<std::string> expected = {"België",   "Deutschland", "England",   "España",  "France",
                                               "Italiana", "Luxembourg",  "Magyarország", "Nederland", "Norge",
                                               "Polska",   "Portugal",    "Suomesta",  "Sverige", "Türkiye"};
    EXPECT_EQ(countries, expected);
    const std::vector<std::string> dutch = store.GetCities("Nederland");
    EXPECT_EQ(dutch.size(), 117u);
    EXPECT_EQ(dutch.front(), "eigen locatie");

    // The own-location entry is the fallback within a known country: an unknown or misspelt city
    // gives its index. Only an unknown country gives -1.
    const int own = store.FindLocationIndex("Nederland", "eigen locatie");
    EXPECT_GE(own, 0);
    EXPECT_EQ(store.FindLocationIndex("Nederland", "mijn locatie"), own);
    EXPECT_EQ(store.FindLocationIndex("Nederland", "Amsterdm"), own);
    EXPECT_GT(store.FindLocationIndex("Nederland", "Amsterdam"), own);
    EXPECT_EQ(store.FindLocationIndex("Atlantis", "Amsterdam"), -1);
    EXPECT_EQ(store.GetLocation("Nederland", "Amsterdm").City, "eigen locatie");
}

TEST_F(LoadSave, ReloadReadsTheFilesAgain)
{
    TLoadSave* store = ReloadLoadSave();
    store->Rooms[0].Name = QStringLiteral("Zolder");
    ASSERT_TRUE(store->SaveAll().empty());
    store->Rooms[0].Name = QStringLiteral("changed in memory");
    // The pointer is taken anew from the reload. The name changed after the save is gone, since
    // only what was written comes back.
    store = ReloadLoadSave();
    EXPECT_EQ(store->Rooms[0].Name, QStringLiteral("Zolder"));
    EXPECT_EQ(GetLoadSave(), store);
}
