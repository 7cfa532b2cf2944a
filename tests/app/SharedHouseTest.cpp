// The window and other programs on one house: the window commits a short time after each
// change, and a house that a script loads meanwhile is never written over without the
// user's word, neither at once nor at the exit.
#include "WalkFixture.h"

#include "core/HouseAutoSave.h"
#include "core/Language.h"
#include "core/LanguageRows.h"

#include <QSignalSpy>

namespace {

using namespace walk;

class SharedHouse : public WalkFixture {
protected:
    // A house of one room named `room`, saved as the named configuration `name`.
    void makeNamedConfiguration(const QString& name, const QString& room)
    {
        const QString folder = NamedConfigurations(configDir()).ConfigFolder() + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        TLoadSave house(folder);
        house.Rooms[0].Name = room;
        ASSERT_TRUE(house.SaveAll().empty());
    }

    // `omnivel-cli config load NAME` from another process, as a script or a cron job runs it.
    void scriptLoads(const QString& name)
    {
        QProcess process;
        process.start(QStringLiteral(OMNIVEL_CLI),
                      {QStringLiteral("config"), QStringLiteral("load"), QStringLiteral("--no-backup"), name,
                       QStringLiteral("--dir"), configDir()});
        ASSERT_TRUE(process.waitForFinished(kEventLimitMs));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    QString roomInFolder() const { return TLoadSave(configDir(), TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name; }

    // Renames room 1 in the room editor, as the user does.
    void renameRoom(const QString& name)
    {
        TRuimteAppSelHandler& editor = editRoom(0);
        pickLibraryPicture(editor, 0, 1);
        confirm(editor, name);
    }

    // Answers the question about the other program's house: "keep this one" is its first
    // button, "take that one" its second (and the note that follows keeping this one).
    std::unique_ptr<NextModal> answer(bool takeTheOther, QStringList* lines)
    {
        return std::make_unique<NextModal>([this, takeTheOther, lines](QWidget* d) {
            auto* meld = qobject_cast<TfrmMeld*>(d);
            ASSERT_NE(meld, nullptr);
            if (lines)
                *lines << meld->Label1->text();
            if (!takeTheOther)
                note = std::make_unique<NextModal>([this, lines](QWidget* n) {
                    auto* kept = qobject_cast<TfrmMeld*>(n);
                    ASSERT_NE(kept, nullptr);
                    if (lines)
                        *lines << kept->Label1->text();
                    // At the exit the offer to send may follow.
                    if (thenSend)
                        sendOffer = std::make_unique<NextModal>([](QWidget* offer) {
                            click(qobject_cast<TfrmMeld*>(offer)->btn2);
                        }, kEventLimitMs, "TfrmMeld");
                    click(kept->btn1);
                }, kEventLimitMs, "TfrmMeld");
            click(takeTheOther ? meld->btn2 : meld->btn1);
        }, kEventLimitMs, "TfrmMeld");
    }

    std::unique_ptr<NextModal> note;
    std::unique_ptr<NextModal> sendOffer;
    bool thenSend = false;
};

} // namespace

TEST_F(SharedHouse, AChangeIsCommittedAShortTimeAfterItWithoutTheExit)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    HouseAutoSave& autoSave = *window->AutoSave();
    autoSave.DelayMs = 0;
    QSignalSpy saved(&autoSave, &HouseAutoSave::Saved);
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Kitchen")));
    ASSERT_TRUE(saved.count() > 0 || saved.wait(kEventLimitMs));
    // A crash now (or a power cut) loses nothing: the folder holds the room already.
    EXPECT_EQ(roomInFolder(), QStringLiteral("Kitchen"));
    EXPECT_TRUE(TLoadSave(configDir(), TLoadSave::DamagedFiles::LeaveAlone).LoadProblems.empty());
}

TEST_F(SharedHouse, TheFirstChangeAfterTheStartIsCommittedAndInputThatChangesNothingIsNot)
{
    // Edited before any event has run: the change is the house's, not what the folder held.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    HouseAutoSave& autoSave = *window->AutoSave();
    autoSave.DelayMs = 0;
    QSignalSpy saved(&autoSave, &HouseAutoSave::Saved);
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Kitchen")));
    ASSERT_TRUE(saved.count() > 0 || saved.wait(kEventLimitMs));
    EXPECT_EQ(roomInFolder(), QStringLiteral("Kitchen"));

    // A later moment changes no byte of an unchanged house, so choosing a room commits nothing
    // (and gives another program on the folder no new house to be asked about).
    const double then = CurrentDateTimeValue();
    ASSERT_TRUE(WaitFor([&] { return CurrentDateTimeValue() != then; }));
    clickRoom(0);
    EXPECT_FALSE(autoSave.HasChanges());
}

TEST_F(SharedHouse, AScriptsLoadIsShownAtOnceAndTheUserTakesItOrKeepsTheirs)
{
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "take that one" : "keep this one");
        ASSERT_NO_FATAL_FAILURE(startProgram());
        window->AutoSave()->DelayMs = 0;
        ASSERT_NO_FATAL_FAILURE(makeNamedConfiguration(QStringLiteral("Holiday"), QStringLiteral("Beach hut")));
        ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Living room")));
        ASSERT_TRUE(WaitFor([this] { return roomInFolder() == QStringLiteral("Living room"); }));

        QStringList asked;
        const std::unique_ptr<NextModal> question = answer(take, &asked);
        ASSERT_NO_FATAL_FAILURE(scriptLoads(QStringLiteral("Holiday")));
        ASSERT_TRUE(WaitFor([&] { return question->Answered() && (take || (note && note->Answered())); }));
        QStringList expected{GetLangText(Text::OtherProgramSaved)};
        if (!take)
            expected << GetLangText(Text::OtherHouseKeptAs);
        EXPECT_EQ(asked, expected);
        if (take) {
            EXPECT_EQ(GetLoadSave()->Rooms[0].Name, QStringLiteral("Beach hut"));
            EXPECT_EQ(overview().Tiles[0]->Caption->text(), QStringLiteral("Beach hut"));
            EXPECT_EQ(roomInFolder(), QStringLiteral("Beach hut"));
        } else {
            // The window's house is the house again, and the script's is kept by name.
            EXPECT_EQ(GetLoadSave()->Rooms[0].Name, QStringLiteral("Living room"));
            EXPECT_EQ(roomInFolder(), QStringLiteral("Living room"));
            QStringList kept = NamedConfigurations(configDir()).List();
            kept.removeAll(QStringLiteral("Holiday"));
            ASSERT_EQ(kept.size(), 1) << kept.join(u',').toStdString();
            EXPECT_TRUE(kept[0].startsWith(QStringLiteral("Omnivel ")));
            EXPECT_EQ(TLoadSave(NamedConfigurations(configDir()).ConfigFolder() + QLatin1Char('/') + kept[0],
                                TLoadSave::DamagedFiles::LeaveAlone)
                          .Rooms[0]
                          .Name,
                      QStringLiteral("Beach hut"));
        }
        window.reset();
        GetHidLink().Shutdown();
        QDir(configDir()).removeRecursively();
    }
}

TEST_F(SharedHouse, TheExitNeverWritesOverAScriptsLoadUnasked)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(makeNamedConfiguration(QStringLiteral("Holiday"), QStringLiteral("Beach hut")));
    // The window's change is not committed yet when the script loads.
    window->AutoSave()->DelayMs = 60 * 60 * 1000;
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Living room")));
    // A screen on top: the question waits for the rooms.
    click(overviewButtons().ButScene);
    ASSERT_NO_FATAL_FAILURE(scriptLoads(QStringLiteral("Holiday")));
    ASSERT_TRUE(WaitFor([this] { return roomInFolder() == QStringLiteral("Beach hut"); }));
    DrainEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Back on the rooms the user is asked, and takes the script's house; the exit then
    // writes nothing of the window's.
    QStringList asked;
    const std::unique_ptr<NextModal> question = answer(true, &asked);
    click(overview().ScenesOverview->ButtonHandler->Form().ButTerug);
    ASSERT_TRUE(WaitFor([&question] { return question->Answered(); }));
    EXPECT_EQ(GetLoadSave()->Rooms[0].Name, QStringLiteral("Beach hut"));
    bool sendAsked = false;
    ASSERT_TRUE(leaveThroughExit(&sendAsked));
    EXPECT_EQ(roomInFolder(), QStringLiteral("Beach hut"));
}

TEST_F(SharedHouse, AtTheExitTheUserMayKeepTheirHouseAndTheScriptsIsKeptByName)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(makeNamedConfiguration(QStringLiteral("Holiday"), QStringLiteral("Beach hut")));
    window->AutoSave()->DelayMs = 60 * 60 * 1000;
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Living room")));
    // The watch has not told yet (as when the exit follows the load at once).
    window->AutoSave()->blockSignals(true);
    ASSERT_NO_FATAL_FAILURE(scriptLoads(QStringLiteral("Holiday")));
    ASSERT_TRUE(WaitFor([this] { return roomInFolder() == QStringLiteral("Beach hut"); }));
    QStringList asked;
    thenSend = true;
    const std::unique_ptr<NextModal> question = answer(false, &asked);
    bool ended = false;
    overview().OnQuit = [&ended] { ended = true; };
    click(overviewButtons().ButExit);
    ASSERT_TRUE(WaitFor([&ended] { return ended; }));
    EXPECT_TRUE(question->Answered());
    EXPECT_EQ(asked, (QStringList{GetLangText(Text::OtherProgramSaved), GetLangText(Text::OtherHouseKeptAs)}));
    EXPECT_EQ(roomInFolder(), QStringLiteral("Living room"));
    QStringList kept = NamedConfigurations(configDir()).List();
    kept.removeAll(QStringLiteral("Holiday"));
    ASSERT_EQ(kept.size(), 1) << kept.join(u',').toStdString();
    EXPECT_EQ(TLoadSave(NamedConfigurations(configDir()).ConfigFolder() + QLatin1Char('/') + kept[0],
                        TLoadSave::DamagedFiles::LeaveAlone)
                  .Rooms[0]
                  .Name,
              QStringLiteral("Beach hut"));
}

TEST_F(SharedHouse, AFailedSaveAfterAChangeIsSaidOnceAndTheHouseStaysInTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    window->AutoSave()->DelayMs = 0;
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Living room")));
    ASSERT_TRUE(WaitFor([this] { return roomInFolder() == QStringLiteral("Living room"); }));
    // Something that no save may go through stands where the lock belongs.
    QFile::remove(configDir() + QStringLiteral("/.omnivel-lock"));
    ASSERT_TRUE(QDir().mkdir(configDir() + QStringLiteral("/.omnivel-lock")));

    QStringList told;
    NextModal said([&told](QWidget* d) {
        auto* meld = qobject_cast<TfrmMeld*>(d);
        ASSERT_NE(meld, nullptr);
        told << meld->Label2->text();
        click(meld->btn1);
    }, kEventLimitMs, "TfrmMeld");
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Kitchen")));
    ASSERT_TRUE(WaitFor([&said] { return said.Answered(); }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QLatin1String("remove it"))) << told[0].toStdString();

    // The same reason again is not said again; the house stays in the window.
    QSignalSpy failed(window->AutoSave(), &HouseAutoSave::SaveFailed);
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Kitchen 2")));
    ASSERT_TRUE(failed.count() > 0 || failed.wait(kEventLimitMs));
    DrainEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(GetLoadSave()->Rooms[0].Name, QStringLiteral("Kitchen 2"));
    EXPECT_EQ(roomInFolder(), QStringLiteral("Living room"));
    QDir(configDir() + QStringLiteral("/.omnivel-lock")).removeRecursively();
}
