// What a household does to its house over time, with the screens alone: actions edited in
// each of the four dialogs (until some are incomplete again), a receiver that loses its
// dimmer while a scene and a timer action dim it, its own coordinates typed in each of the
// ten languages with a language change in between, a named configuration saved, loaded and
// exported. Whatever the screens wrote, the next start reports nothing and reads it back.
#include "WalkFixture.h"

#include "Files.h"

#include "core/Language.h"
#include "ui/settings/ExtraHandler.h"
#include "ui/settings/Migratie.h"

#include <QDirIterator>

namespace {

using namespace walk;

const char* const kCountries[kLanguageCount] = {"Nederland", "England",  "Deutschland", "France",       "España",
                                               "Portugal",  "Italiana", "Suomesta",    "Magyarország", "Türkiye"};

std::function<void(TFormTijd&)> afterSunrise(int minutes)
{
    return [minutes](TFormTijd& d) {
        click(d.ButDaglicht);
        retype(d.EdZonOffset, QString::number(minutes));
        click(d.ButNa);
        click(d.ButZonOp);
    };
}

// On an action of every day, each week day pressed once: no day is left.
std::function<void(TFormDagDatum&)> noDayLeft()
{
    return [](TFormDagDatum& d) {
        for (TGradBtn* day : d.DayButtons)
            click(day);
    };
}

// The six files of a folder, the empty timer records' creation moment (the moment of
// writing) left out.
std::map<QString, QByteArray> houseFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : ConfigurationFileNames()) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        files[name] = name == QLatin1String("omnivel.dat") ? WithoutEmptyRecordMoments(bytes) : bytes;
    }
    return files;
}

QStringList keptCopies(const QString& folder)
{
    QStringList copies;
    QDirIterator it(folder, {QStringLiteral("*.damaged*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        copies << it.next();
    return copies;
}

class HouseholdWalk : public WalkFixture {
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        hooks = GetRestartHooks();
        GetRestartHooks() = RestartHooks{[] { return true; }, [] {}, [] {}, [this] { ended = true; }};
    }
    void TearDown() override
    {
        GetRestartHooks() = hooks;
        WalkFixture::TearDown();
    }

    // The program ended itself for a language change; it comes up again on the same folder.
    void restartAfterLanguageChange()
    {
        ASSERT_TRUE(ended);
        ended = false;
        window.reset();
        GetHidLink().Shutdown();
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }

    // The first action of the open list that `is` picks, selected by clicking its line.
    static void selectLine(TTimerHandler& timers, const std::function<bool(const ProgAktie&)>& is)
    {
        int index = 0;
        while (index < static_cast<int>(timers.List->Items.size()) && !is(*timers.List->Items[static_cast<std::size_t>(index)].Aktie))
            ++index;
        ASSERT_LT(index, static_cast<int>(timers.List->Items.size()));
        const int line = index - timers.TopIndex();
        ASSERT_GE(line, 0);
        ASSERT_LT(line, TTimerHandler::kLineCount);
        click(timers.Form->Lines[static_cast<std::size_t>(line)].LM);
        ASSERT_EQ(timers.List->IndexOfCurrent(), index);
    }

    static ProgAktie& selected(TTimerHandler& timers) { return *timers.List->Current; }

    RestartHooks hooks;
    bool ended = false;
};

} // namespace

TEST_F(HouseholdWalk, WhatTheScreensWroteIsReadBackWithoutAReport)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(makeTheHouse());
    ASSERT_NO_FATAL_FAILURE(composeTheScene());
    ASSERT_NO_FATAL_FAILURE(programTheTimers());

    // The standard lamp's morning action moves to ten minutes after sunrise and switches
    // off; its evening action is every month still, now in November only.
    {
        TTimerHandler& timers = openTimerFor(0, 0);
        setColumn<TFormTijd>(timers, &TfrmTimer::Line::LT, afterSunrise(10));
        setColumn<TFormAktie>(timers, &TfrmTimer::Line::LA, [](TFormAktie& d) { click(d.ButOff); });
        EXPECT_EQ(selected(timers).SunOffset, 70);
        ASSERT_NO_FATAL_FAILURE(selectLine(timers, [](const ProgAktie& a) { return a.Hour == 22; }));
        setColumn<TFormMaand>(timers, &TfrmTimer::Line::LM, inMonth(11));
        click(timers.Buttons->Form().ButOK);
        EXPECT_FALSE(timers.IsOpen());
    }
    // A copy of the reading lamp's dim action, in June.
    {
        TTimerHandler& timers = openTimerFor(0, 1);
        click(timers.Buttons->Form().ButKopie);
        setColumn<TFormMaand>(timers, &TfrmTimer::Line::LM, inMonth(6));
        click(timers.Buttons->Form().ButOK);
    }
    // The reading lamp is no dimmer after all: the scene and two timer actions still dim it.
    {
        clickRoom(0);
        TRuimteAppSelHandler& reading = editDevice(1);
        click(reading.Form().imgDimNee);
        confirm(reading, QStringLiteral("Reading lamp"));
        ASSERT_EQ(GetLoadSave()->Rooms[0].Devices[1].IsDimmable, 0);
    }
    // The fan's Christmas action on the 31st, then in April: incomplete, and "back".
    {
        TTimerHandler& timers = openTimerFor(1, 0);
        setColumn<TFormDagDatum>(timers, &TfrmTimer::Line::LD, onDate(31));
        setColumn<TFormMaand>(timers, &TfrmTimer::Line::LM, inMonth(4));
        EXPECT_FALSE(selected(timers).IsValid());
        click(timers.Buttons->Form().ButExit);
    }
    // The June copy goes to the fan, which cannot dim: its command is to be chosen again.
    {
        TTimerHandler& timers = openTimerFor(0, 1);
        ASSERT_EQ(selected(timers).Month, 6);
        doubleClick(timers.Form->imgSA3);
        TSceneRuimteUIHandler* chooser = timers.DeviceChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->IsShown());
        click(chooser->Tiles[1]->Picture);
        click(chooser->Devices().Tiles[0]->Caption);
        click(chooser->Buttons().Form().ButOK);
        EXPECT_EQ(selected(timers).RoomIndex, 1);
        EXPECT_EQ(selected(timers).Command, kCommandNotChosen);
        click(timers.Buttons->Form().ButExit);
    }
    // The standard lamp's sunrise action loses its last week day.
    {
        TTimerHandler& timers = openTimerFor(0, 0);
        ASSERT_NO_FATAL_FAILURE(selectLine(timers, [](const ProgAktie& a) { return a.SunOffset == 70; }));
        setColumn<TFormDagDatum>(timers, &TfrmTimer::Line::LD, noDayLeft());
        EXPECT_EQ(selected(timers).Day, 0);
        click(timers.Buttons->Form().ButExit);
    }

    // Own coordinates chosen in each language, the next language chosen with them.
    ASSERT_EQ(GetLoadSave()->LanguageIndex, kEnglish);
    for (int step = 0; step < kLanguageCount; ++step) {
        const int language = (kEnglish + step) % kLanguageCount;
        SCOPED_TRACE(language);
        const int next = (language + 1) % kLanguageCount;
        const auto lat = static_cast<std::uint8_t>(40 + language);
        const auto lon = static_cast<std::uint8_t>(5 + 17 * language);
        inSettings([&](QWidget* screen, QWidget* column) {
            choose(screen->findChild<QComboBox*>(QStringLiteral("cmbxLand")), QString::fromUtf8(kCountries[language]));
            auto* city = screen->findChild<QComboBox*>(QStringLiteral("cmbxPlaats"));
            city->setCurrentIndex(0);
            EXPECT_EQ(city->currentText(), LanguageText(36, language));
            retype(screen->findChild<QLineEdit*>(QStringLiteral("edLatEB")), QString::number(lat));
            retype(screen->findChild<QLineEdit*>(QStringLiteral("edLatEBmin")), QString::number(language * 5));
            retype(screen->findChild<QLineEdit*>(QStringLiteral("edLonEB")), QString::number(lon));
            retype(screen->findChild<QLineEdit*>(QStringLiteral("edLonEBmin")), QString::number(59 - language));
            screen->findChild<QComboBox*>(QStringLiteral("cmbxLatNS"))->setCurrentIndex(language % 2);
            screen->findChild<QComboBox*>(QStringLiteral("cmbxLonEW"))->setCurrentIndex((language / 2) % 2);
            screen->findChild<QComboBox*>(QStringLiteral("cmbxTaal"))->setCurrentIndex(next);
            click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
        });
        ASSERT_NO_FATAL_FAILURE(restartAfterLanguageChange());
        const TLoadSave& store = *GetLoadSave();
        EXPECT_TRUE(store.LoadProblems.empty()) << store.LoadProblems[0].Problem.toStdString();
        EXPECT_EQ(store.LanguageIndex, next);
        EXPECT_EQ(QString::fromStdString(store.Location.City), LanguageText(36, language));
        EXPECT_EQ(store.Location.LatDegrees, lat);
        EXPECT_EQ(store.Location.LatMinutes, language * 5);
        EXPECT_EQ(store.Location.LonDegrees, lon);
        EXPECT_EQ(store.Location.LatSouth, language % 2);
    }

    // A named configuration saved, loaded (no copy of the current one first) and exported.
    QTemporaryDir stick;
    inSettings([&](QWidget* screen, QWidget* column) {
        auto* names = screen->findChild<QComboBox*>(QStringLiteral("cmbxLaden"));
        names->setEditText(QStringLiteral("Household"));
        click(screen->findChild<TGradBtn*>(QStringLiteral("ButOpslaan")));
        NextModal noCopy([](QWidget* d) { click(qobject_cast<TfrmMeld*>(d)->btn2); }, kEventLimitMs, "TfrmMeld");
        names->setEditText(QStringLiteral("Household"));
        click(screen->findChild<TGradBtn*>(QStringLiteral("ButLaden")));
        EXPECT_TRUE(noCopy.Answered());
        // No copy of the current house first, then the folder for the backup.
        std::unique_ptr<NextModal> chooseFolder;
        NextModal noCopyFirst([&](QWidget* d) {
            chooseFolder = std::make_unique<NextModal>([&stick](QWidget* dialog) {
                auto* where = qobject_cast<TFormMigratie*>(dialog);
                ASSERT_NE(where, nullptr);
                where->SelectFolder(stick.path());
                click(where->butExport);
            }, kEventLimitMs, "TFormMigratie");
            click(qobject_cast<TfrmMeld*>(d)->btn2);
        }, kEventLimitMs, "TfrmMeld");
        click(screen->findChild<TGradBtn*>(QStringLiteral("butExport")));
        EXPECT_TRUE(noCopyFirst.Answered());
        ASSERT_NE(chooseFolder, nullptr);
        EXPECT_TRUE(chooseFolder->Answered());
        click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
    });
    EXPECT_TRUE(QFileInfo::exists(stick.filePath(QStringLiteral("Omnivel back up/Household/omnivel.dat"))));

    const std::vector<std::string> before = house(*GetLoadSave());
    bool asked = false;
    ASSERT_TRUE(leaveThroughExit(&asked));
    const std::map<QString, QByteArray> written = houseFiles(configDir());
    ASSERT_EQ(written.size(), 6u);

    // The next start: nothing reported, nothing kept aside, the same house and files.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    {
        const TLoadSave& store = *GetLoadSave();
        EXPECT_TRUE(store.LoadProblems.empty()) << store.LoadProblems[0].Problem.toStdString();
        EXPECT_EQ(house(store), before);
        EXPECT_EQ(store.TimerActions.All.size(), 6u);
        const int incomplete = static_cast<int>(std::count_if(store.TimerActions.All.begin(), store.TimerActions.All.end(),
                                                              [](const AktieEntry& e) { return !e.Aktie->IsValid(); }));
        EXPECT_EQ(incomplete, 3);
        EXPECT_EQ(store.Scenes[0].Items[1].Command, 12); // dims the reading lamp, which cannot dim
    }
    const NamedConfigurations named(configDir());
    EXPECT_TRUE(TLoadSave(named.ConfigFolder() + QStringLiteral("/Household"), TLoadSave::DamagedFiles::LeaveAlone)
                    .LoadProblems.empty());
    EXPECT_EQ(keptCopies(home.path()), QStringList());
    ASSERT_TRUE(leaveThroughExit(&asked));
    EXPECT_EQ(houseFiles(configDir()), written);
}
