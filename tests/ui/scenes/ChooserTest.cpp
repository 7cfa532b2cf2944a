/*
 * Drives the column chooser for a room, a device and a command the way a user would. A test fills
 * the store with house(), builds the chooser with open(), passes a starting selection to choose()
 * and then clicks tiles, page indicators and buttons. The room column gives access to the device
 * column and the buttons, so a click on a room must show its effect in both. The answer comes back
 * through a callback into an optional, which stays empty until OK is clicked.
 */
#include "ScenesFixture.h"

#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteApparaat.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"

#include <QLabel>

#include <memory>
#include <optional>

namespace {

// One answer of the chooser. The defaulted comparison lets a test check all three numbers at once,
// and an optional without an answer is unequal to any of them.
struct Chosen {
    int room;
    int device;
    int command;
    bool operator==(const Chosen&) const = default;
};

class Chooser : public ScenesFixture {
protected:
    void open(bool timerMode = false)
    {
        // When a chooser already exists, the new one is built on the same panels first, and only
        // then is the old one destroyed.
        chooser = std::make_unique<TSceneRuimteUIHandler>(&mainPanel, timerMode, &buttonPanel);
    }

    void choose(SceneItem selection)
    {
        // Clearing the previous answer first lets a test tell a missing answer from one left by an
        // earlier round.
        chosen.reset();
        chooser->Choose(selection, [this](int r, int d, int c) { chosen = Chosen{r, d, c}; });
    }

    // This and the next helper return references into the current chooser. They become invalid at
    // the next open(), so call the helpers again and do not keep the result.
    TSceneAppUIHandler& devices() { return chooser->Devices(); }
    TfrmRuimteAppButInterface& buttons() { return chooser->Buttons().Form(); }
    // Here and in the helpers below, the tile number is the position on the page in view, from 0
    // to 3, and not the index of the room or device.
    void clickRoom(int tile) { click(chooser->Tiles[static_cast<std::size_t>(tile)]->Picture); }
    void clickDevice(int tile) { click(devices().Tiles[static_cast<std::size_t>(tile)]->Caption); }
    QString deviceLeds(int tile) { return leds(devices().Tiles[static_cast<std::size_t>(tile)]->Leds); }

    std::unique_ptr<TSceneRuimteUIHandler> chooser;
    std::optional<Chosen> chosen;
};

TEST_F(Chooser, ChooseOpensTheRoomAndDevicePagesOfTheSelection)
{
    house(8, 12);
    open();
    // With four tiles a page, room 6 is tile 2 of page 1 (4 + 2) and device 9 is tile 1 of page 2
    // (8 + 1). Pages count from 0.
    choose({6, 9, 17});
    EXPECT_TRUE(chooser->IsShown());
    EXPECT_EQ(chooser->PageIndicator->CurrentPage, 1);
    EXPECT_EQ(chooser->HighlightedTile, 2);
    EXPECT_EQ(devices().Room, 6);
    EXPECT_EQ(devices().PageIndicator->CurrentPage, 2);
    EXPECT_EQ(devices().HighlightedTile, 1);
    EXPECT_EQ(deviceLeds(1), QStringLiteral("green"));
    EXPECT_EQ(devices().Tiles[1]->Caption->text(), QStringLiteral("Device 6.9"));

    click(buttons().ButOK);
    EXPECT_FALSE(chooser->IsShown());
    // isHidden() looks at the widget's own state and not at its parents, so it does not depend on
    // whether the window is on screen.
    EXPECT_TRUE(buttons().MainBtnContainer->isHidden());
    EXPECT_EQ(chosen, (Chosen{6, 9, 17}));
}

TEST_F(Chooser, AnEmptyItemStartsAtTheFirstDeviceAndKeepsItsCommandWithoutALed)
{
    house(2, 3);
    open();
    // The -1 indices fall back to 0 but the command does not: 5 is handed back with OK although no
    // led shows it.
    choose({-1, -1, 5});
    EXPECT_EQ(chooser->CurrentIndex(), 0);
    EXPECT_EQ(devices().CurrentIndex(), 0);
    EXPECT_EQ(deviceLeds(0), QStringLiteral("none"));
    click(buttons().ButOK);
    EXPECT_EQ(chosen, (Chosen{0, 0, 5}));
}

TEST_F(Chooser, AnItemWhoseDeviceIsGoneStartsLikeAnEmptyOne)
{
    house(2, 3);
    open();
    // The valid devices are 0 to 2. The room is dropped along with the device, so the chooser
    // starts at room 0 even though room 1 exists.
    choose({1, 7, 17}); // room 1 has three devices
    EXPECT_EQ(chooser->CurrentIndex(), 0);
    EXPECT_EQ(devices().CurrentIndex(), 0);
    EXPECT_EQ(deviceLeds(0), QStringLiteral("none"));
}

TEST_F(Chooser, TheInitialCommandComesBackOnTheInitialDevice)
{
    house(2, 4);
    open();
    choose({0, 1, 12});
    EXPECT_EQ(deviceLeds(1), QStringLiteral("yellow"));
    EXPECT_EQ(buttons().LDimmer->text(), QStringLiteral("12"));

    clickDevice(2);
    // The 12 is not carried over to another device: device 2 starts at command 0 with its red led.
    EXPECT_EQ(devices().Command, 0);
    EXPECT_EQ(deviceLeds(2), QStringLiteral("red"));
    EXPECT_EQ(deviceLeds(1), QStringLiteral("none"));

    clickDevice(1);
    EXPECT_EQ(devices().Command, 12);
    EXPECT_EQ(deviceLeds(1), QStringLiteral("yellow"));

    // The device number decides, in any room.
    clickRoom(1);
    clickDevice(1);
    click(buttons().ButOK);
    EXPECT_EQ(chosen, (Chosen{1, 1, 12}));
}

TEST_F(Chooser, CommandButtonsSetTheCommandOfTheHighlightedDevice)
{
    struct Case {
        const char* name;
        int startCommand;
        // A pointer to a member and not to a button, because each round builds a new form; the
        // button is looked up in the current one at the click.
        TGradBtn* TfrmRuimteAppButInterface::*button;
        int command;
        const char* leds;
        const char* level;
    };
    // Command 0 is off with a red led, 1 to 16 are dim levels with a yellow one, and 17 is on with
    // a green one. Stepping stops at 1 and at 16, so the dim buttons do not run over into off or
    // on. The label follows dim levels only, which is why on and off still show 16.
    const Case cases[] = {
        {"aan", 0, &TfrmRuimteAppButInterface::ButOn, 17, "green", "16"},
        {"uit", 17, &TfrmRuimteAppButInterface::ButOff, 0, "red", "16"},
        {"dimstand", 0, &TfrmRuimteAppButInterface::ButDimmer, 16, "yellow", "16"},
        {"-- at 1 stays at 1", 1, &TfrmRuimteAppButInterface::ButDimDn, 1, "yellow", "1"},
        {"-- at 5", 5, &TfrmRuimteAppButInterface::ButDimDn, 4, "yellow", "4"},
        {"+ at 16 stays at 16", 16, &TfrmRuimteAppButInterface::ButDimUp, 16, "yellow", "16"},
        {"+ at 15", 15, &TfrmRuimteAppButInterface::ButDimUp, 16, "yellow", "16"},
    };
    house(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(); // a fresh column shows level 16 until a command sets it
        choose({0, 1, c.startCommand});
        click(buttons().*(c.button));
        EXPECT_EQ(devices().Command, c.command);
        EXPECT_EQ(deviceLeds(1), QString::fromLatin1(c.leds));
        EXPECT_EQ(buttons().LDimmer->text(), QString::fromLatin1(c.level));
        click(buttons().ButOK);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->command, c.command);
    }
}

TEST_F(Chooser, ButtonsFollowTheHighlightedDevice)
{
    house(1, 2);
    // The house has devices 0 and 1, so this adds a third one that has a name but no picture.
    store().Rooms[0].Devices[2].Name = QStringLiteral("No picture yet");
    store().Rooms[0].Devices[2].ImageIndex = -1;
    open();
    choose({0, 0, 0});
    // Device 0 can be chosen but not dimmed, while device 1 can be dimmed too. For the device
    // without a picture even OK is disabled.
    EXPECT_FALSE(buttons().ButDimmer->isEnabled());
    EXPECT_FALSE(buttons().ButDimUp->isEnabled());
    EXPECT_TRUE(buttons().ButOK->isEnabled());
    clickDevice(1);
    EXPECT_TRUE(buttons().ButDimmer->isEnabled());
    EXPECT_TRUE(buttons().ButDimDn->isEnabled());
    EXPECT_TRUE(buttons().ButOn->isEnabled());
    clickDevice(2);
    EXPECT_FALSE(buttons().ButOK->isEnabled());
    EXPECT_FALSE(buttons().ButOn->isEnabled());
    EXPECT_FALSE(buttons().ButOff->isEnabled());
}

TEST_F(Chooser, ARoomWithoutDevicesOffersNothingToChoose)
{
    house(2, 0);
    // Only room 0 gets a device. OK is therefore enabled at first, and it is the click on the
    // empty room 1 that disables it.
    store().Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
    store().Rooms[0].Devices[0].ImageIndex = 0;
    open();
    choose({0, 0, 17});
    EXPECT_TRUE(buttons().ButOK->isEnabled());
    clickRoom(1);
    EXPECT_EQ(devices().Room, 1);
    EXPECT_FALSE(buttons().ButOK->isEnabled());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(devices().PageIndicator->IndicatorState(i), TIndicatorHandler::Disabled) << i;
        EXPECT_TRUE(devices().Tiles[static_cast<std::size_t>(i)]->Caption->text().isEmpty());
        EXPECT_TRUE(devices().Tiles[static_cast<std::size_t>(i)]->Leds->isHidden());
    }
    click(buttons().ButOK); // disabled: nothing comes back
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(chooser->IsShown());
}

TEST_F(Chooser, ClicksOnEmptyTilesChangeNothing)
{
    house(2, 2);
    open();
    choose({1, 1, 17});
    // With two rooms of two devices, tile 3 is empty in both columns.
    clickRoom(3);
    EXPECT_EQ(chooser->CurrentIndex(), 1);
    EXPECT_EQ(devices().Room, 1);
    EXPECT_EQ(devices().CurrentIndex(), 1);
    clickDevice(3);
    EXPECT_EQ(devices().CurrentIndex(), 1);
    EXPECT_EQ(devices().Command, 17);
    EXPECT_EQ(deviceLeds(1), QStringLiteral("green"));
    // The page indicators of pages beyond the rooms do not react.
    click(chooser->PageIndicator->Indicator(2));
    EXPECT_EQ(chooser->PageIndicator->CurrentPage, 0);
}

TEST_F(Chooser, PagesOfFourAndTheirIndicators)
{
    struct Case {
        int rooms;
        std::vector<int> states;
    };
    // The number of pages is the number of rooms divided by four, rounded up: 4 rooms need one
    // page, 5 need two, and 16 use all four indicators.
    constexpr int sel = TIndicatorHandler::Selected;
    constexpr int free = TIndicatorHandler::NotSelected;
    constexpr int off = TIndicatorHandler::Disabled;
    // A full page has no empty page after it: the chooser offers only what exists.
    const Case cases[] = {{1, {sel, off, off, off}}, {4, {sel, off, off, off}}, {5, {sel, free, off, off}},
                          {16, {sel, free, free, free}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rooms);
        ReloadLoadSave();
        house(c.rooms, 1);
        open();
        choose({-1, -1, 0});
        std::vector<int> states;
        for (int i = 0; i < 4; ++i)
            states.push_back(chooser->PageIndicator->IndicatorState(i));
        EXPECT_EQ(states, c.states);
    }
}

TEST_F(Chooser, AnotherRoomPageHighlightsItsFirstRoomAndShowsItsDevices)
{
    house(6, 2);
    open();
    choose({0, 1, 0});
    // Page 1 starts at room 4. Six rooms leave it with rooms 4 and 5, so tile 1 is filled and tile
    // 2 is empty. The device goes back to 0 although the selection began at device 1.
    click(chooser->PageIndicator->Indicator(1));
    EXPECT_EQ(chooser->CurrentIndex(), 4);
    EXPECT_EQ(devices().Room, 4);
    EXPECT_EQ(devices().CurrentIndex(), 0);
    EXPECT_EQ(chooser->Tiles[1]->Caption->text(), QStringLiteral("Room 5"));
    EXPECT_TRUE(chooser->Tiles[2]->Caption->text().isEmpty());
}

TEST_F(Chooser, TerugHandsNothingBack)
{
    house(1, 1);
    open();
    choose({0, 0, 17});
    click(buttons().ButExit);
    EXPECT_FALSE(chooser->IsShown());
    EXPECT_FALSE(chosen);
    EXPECT_EQ(buttons().ButExit->Caption(), GetLangText(76));
}

TEST_F(Chooser, TimerModeShowsNeitherLedsNorCommandButtons)
{
    house(2, 3);
    open(true);
    choose({1, 2, 18});
    // Of the form's buttons checked in this test, only OK and the exit button stay available.
    for (TGradBtn* b : {buttons().ButOn, buttons().ButOff, buttons().ButDimmer, buttons().ButDimDn,
                        buttons().ButDimUp, buttons().ButScene, buttons().ButTimer, buttons().ButExtra})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_TRUE(buttons().LDimmer->isHidden());
    EXPECT_FALSE(buttons().ButOK->isHidden());
    EXPECT_FALSE(buttons().ButExit->isHidden());
    for (QWidget* strip : chooser->ChooserForm().imgLeds)
        EXPECT_TRUE(strip->isHidden());
    clickDevice(1);
    click(buttons().ButOK);
    ASSERT_TRUE(chosen);
    // Only the room and device are compared; this test leaves the returned command open.
    EXPECT_EQ(chosen->room, 1);
    EXPECT_EQ(chosen->device, 1);
}

TEST_F(Chooser, ChoosingChangesNothingInTheStore)
{
    house(3, 3);
    // The stored item equals the starting selection. If the chooser wrote its answer into the
    // scene, DeviceIndex would turn from 1 into 2. It only reports the choice, and storing it is
    // up to the caller.
    store().Scenes[0].Items[0] = {1, 1, 17};
    open();
    choose({1, 1, 17});
    clickRoom(2);
    clickDevice(2);
    click(buttons().ButOn);
    click(buttons().ButOK);
    EXPECT_EQ(store().Scenes[0].Items[0].DeviceIndex, 1);
    EXPECT_EQ(store().Rooms[2].Devices[2].Name, QStringLiteral("Device 2.2"));
    EXPECT_EQ(store().RoomCount(), 3);
}

} // namespace
