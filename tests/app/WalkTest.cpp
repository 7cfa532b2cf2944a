// One walk through the whole program as a new user takes it: a house made in the editors, a
// scene, timer actions of every kind, another place, a named configuration and the tables
// sent; then the program started again on the same folders, and omnivel-cli asked whether
// the controller holds what the folder says.
#include "WalkFixture.h"

namespace {

using namespace walk;
using Walk = WalkFixture;

// What the walk makes: rooms 0 and 1, devices with code-wheel code C3 (34), the free codes
// 0 and 1, scene 1 (target 17), and München.
const std::vector<std::string> kHouse = {
    "Living room | Standard lamp code 34 wheels | Reading lamp code 0 dimmer",
    "Bedroom | Fan code 1",
    "scene Evening | 0.0 17 | 0.1 12 | 1.0 0",
    "timer 0.0 month 13 day 255 hour 7 minute 30 sun 0 random 0 command 17",
    "timer 0.0 month 13 day 255 hour 22 minute 15 sun 0 random 1 command 0",
    // Monday to Friday, 15 minutes before sunset; once sent it holds the sun code 3 (before
    // sunset) and the 15 minutes in its hour and minute.
    "timer 0.1 month 13 day 190 hour 3 minute 15 sun 165 random 0 command 10",
    "timer 1.0 month 12 day 24 hour 18 minute 0 sun 0 random 0 command 17",
    "timer 17.0 month 13 day 255 hour 19 minute 45 sun 0 random 0",
    "place Deutschland / München",
};

TEST_F(Walk, ANewUsersHouseSurvivesARestartAndTheControllerHoldsIt)
{
    // 1. A new user: no configuration folder yet, a controller that holds nothing.
    ASSERT_FALSE(QFileInfo::exists(configDir()));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_EQ(GetLoadSave()->RoomCount(), 0);

    // 2.-4.
    ASSERT_NO_FATAL_FAILURE(makeTheHouse());
    ASSERT_NO_FATAL_FAILURE(composeTheScene());
    ASSERT_NO_FATAL_FAILURE(programTheTimers());

    // 5. Another place.
    inSettings([](QWidget* screen, QWidget* column) {
        choose(screen->findChild<QComboBox*>(QStringLiteral("cmbxLand")), QStringLiteral("Deutschland"));
        choose(screen->findChild<QComboBox*>(QStringLiteral("cmbxPlaats")), QStringLiteral("München"));
        click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
    });

    // 6. and 7. A named configuration, then everything sent to the controller.
    inSettings([](QWidget* screen, QWidget* column) {
        screen->findChild<QComboBox*>(QStringLiteral("cmbxLaden"))->setEditText(QStringLiteral("Our house"));
        click(screen->findChild<TGradBtn*>(QStringLiteral("ButOpslaan")));
        click(column->findChild<TGradBtn*>(QStringLiteral("butNaarOmnivel")));
        ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
        click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
    });
    EXPECT_EQ(house(*GetLoadSave()), kHouse);

    // 8. The exit button. Everything was sent: the controller is read back and nothing is offered.
    bool asked = false;
    ASSERT_TRUE(leaveThroughExit(&asked));
    EXPECT_FALSE(asked);

    // 9. Started again on the same folders: the house as it was, on the screens as well.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const TLoadSave& store = *GetLoadSave();
    EXPECT_TRUE(store.LoadProblems.empty());
    EXPECT_EQ(house(store), kHouse);
    EXPECT_EQ(overview().Tiles[0]->Caption->text(), QStringLiteral("Living room"));
    EXPECT_EQ(overview().Tiles[1]->Caption->text(), QStringLiteral("Bedroom"));
    clickRoom(0);
    const TPictureBox* readingLamp = overview().DeviceHandler->Tiles[1]->Picture;
    EXPECT_EQ(overview().DeviceHandler->Tiles[1]->Caption->text(), QStringLiteral("Reading lamp"));
    EXPECT_EQ(readingLamp->Picture().pixelColor(65, 40), kLampColour);
    for (std::size_t room : {0u, 1u})
        EXPECT_TRUE(overview().Tiles[room]->Picture->HasPicture()) << "room " << room;
    const NamedConfigurations named(configDir());
    ASSERT_EQ(named.List(), QStringList{QStringLiteral("Our house")});
    EXPECT_EQ(house(TLoadSave(named.ConfigFolder() + QStringLiteral("/Our house"), TLoadSave::DamagedFiles::LeaveAlone)),
              kHouse);
    window.reset();
    GetHidLink().Shutdown();

    // 10. omnivel-cli: the controller holds what the folder computes, byte for byte.
    const CliAnswer verified = cli({QStringLiteral("controller"), QStringLiteral("verify")});
    EXPECT_EQ(verified.ExitCode, 0) << verified.Errors.toStdString();
    EXPECT_EQ(verified.Json, (QJsonObject{{QStringLiteral("equal"), true},
                                          {QStringLiteral("sceneTable"), true},
                                          {QStringLiteral("sunTable"), true},
                                          {QStringLiteral("timerProgram"), true}}));

    const CliAnswer timerImage = cli({QStringLiteral("timer-image")});
    const CliAnswer sceneImage = cli({QStringLiteral("scene-image")});
    ASSERT_EQ(timerImage.ExitCode, 0) << timerImage.Errors.toStdString();
    ASSERT_EQ(sceneImage.ExitCode, 0) << sceneImage.Errors.toStdString();
    const QByteArray timerBytes = bytesOf(timerImage.Json);
    const QByteArray sceneBytes = bytesOf(sceneImage.Json);
    ASSERT_EQ(timerBytes.size(), 5 * 5 + 1) << "five actions and the end marker";
    ASSERT_EQ(sceneBytes.size(), kSceneImageSize);
    SimulatedController held;
    held.StatePath = statePath();
    QString why;
    ASSERT_TRUE(held.loadState(&why)) << why.toStdString();
    const auto memory = [](const std::vector<std::uint8_t>& m, qsizetype size) {
        return QByteArray(reinterpret_cast<const char*>(m.data()), size).toHex(' ');
    };
    EXPECT_EQ(memory(held.TimerMemory, timerBytes.size()), timerBytes.toHex(' '));
    EXPECT_EQ(memory(held.SceneMemory, sceneBytes.size()), sceneBytes.toHex(' '));
}

} // namespace
