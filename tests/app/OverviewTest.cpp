/*
 * Drives the overview screen with clicks and direct handler calls, then checks its tiles, buttons,
 * stored records and the reports reaching a simulated controller. A typical test fills store(),
 * calls connect() or connect(false) for a run without controller, and then open(), because the
 * screen draws what the store holds at that moment. Rooms and devices are shown four to a page,
 * with the selected room deciding which devices appear and the selected device deciding which
 * buttons work. Store changes made behind an open screen need an explicit refresh before its tiles
 * can be checked. Leaving with a controller attached finishes in the event loop, so those tests
 * wait for the quit count.
 */
#include "OverviewFixture.h"
#include "ui/ModalHelper.h"
#include "ui/common/Melding.h"

#include "ui/common/TransferProgress.h"
#include "ui/scenes/ScenesOverzichtHandler.h"

#include "core/Language.h"
#include "device/Communicatie.h"
#include "ui/controls/DesignUnits.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

// Plain int copies of the indicator states, so that expected pages can be written as
// std::vector<int> and compared directly with the result of indicatorStates().
constexpr int kSelected = TIndicatorHandler::Selected;
constexpr int kFree = TIndicatorHandler::NotSelected;
constexpr int kOff = TIndicatorHandler::Disabled;

// Copies the leading bytes of the newest report the controller received. At least one report must
// have arrived, since back() on an empty container is undefined, and bytes must not exceed the
// report's size.
QByteArray lastReport(const SimulatedController& c, int bytes = 5)
{
    const HidReport& r = c.Received.back();
    return QByteArray(reinterpret_cast<const char*>(r.data()), bytes);
}

// The brightest channel of a label's text drawn on the column's dark background.
int brightestText(QLabel* label)
{
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Passing DrawChildren alone leaves out the window background that render() draws by default,
    // so the black fill stays behind the text.
    label->render(&image, {}, {}, QWidget::DrawChildren);
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The maximum is taken instead of an average because background pixels would swamp the
            // thin strokes of the text. A label of zero size skips the loops and gives 0.
            brightest = std::max({brightest, c.red(), c.green(), c.blue()});
        }
    return brightest;
}

} // namespace

using Overview = OverviewFixture;

TEST_F(Overview, EmptyConfigurationOffersOnlyTheNewRoomTile)
{
    connect(false);
    open();
    EXPECT_EQ(indicatorStates(*overview), (std::vector<int>{kSelected, kOff, kOff, kOff}));
    EXPECT_EQ(overview->SelectedIndex(), 0);
    // With no rooms the new-room tile is tile 0, so tile 2 lies beyond it and the click must leave
    // the selection alone.
    clickRoom(2);
    EXPECT_EQ(overview->SelectedTile, 0);

    // The room does not exist yet: no device can be selected, and nothing can be switched.
    TAppUIHandler& devices = *overview->DeviceHandler;
    EXPECT_FALSE(devices.CanSelect(devices.Tiles[0]->Picture));
    EXPECT_FALSE(buttons().ButOn->isEnabled());
    EXPECT_FALSE(buttons().ButOff->isEnabled());
    EXPECT_FALSE(buttons().ButDimmer->isEnabled());
    // Unbound screens keep their buttons hidden; OK is never shown here.
    EXPECT_TRUE(buttons().ButOK->isHidden());
    EXPECT_FALSE(buttons().ButExit->isHidden());
}

TEST_F(Overview, AnEmptyHouseSaysWhereToBeginAndEmptyTilesOfferToAdd)
{
    // The language must be set before open(), because the captions below are compared with literal
    // English text.
    store().LanguageIndex = kEnglish;
    store().ShowHints = 1;
    connect(false);
    open();
    EXPECT_EQ(overview->Tiles[0]->Caption->text(), QStringLiteral("Double-click to add a room"));
    EXPECT_EQ(overview->Tiles[0]->Picture->toolTip(), QStringLiteral("Double click to add"));
    EXPECT_TRUE(overview->Tiles[1]->Picture->toolTip().isEmpty()) << "beyond the new-item tile nothing is added";

    // With a room the first free tile only hints; the rooms show the panel's "edit".
    addRooms(1, 1);
    // addRooms() changes the store behind the open screen, so the page is chosen and its tiles are
    // filled again before they are read.
    overview->GoToPage(0);
    overview->FillTiles(0);
    EXPECT_EQ(overview->Tiles[0]->Caption->text(), QStringLiteral("Room 0"));
    EXPECT_TRUE(overview->Tiles[0]->Picture->toolTip().isEmpty());
    EXPECT_TRUE(overview->Tiles[1]->Caption->text().isEmpty());
    // The add hint has moved: in the empty house it was read from the picture of tile 0, while
    // next to an existing room it is read from the caption of tile 1.
    EXPECT_EQ(overview->Tiles[1]->Caption->toolTip(), QStringLiteral("Double click to add"));
    clickRoom(0);
    TAppUIHandler& devices = *overview->DeviceHandler;
    EXPECT_TRUE(devices.Tiles[0]->Picture->toolTip().isEmpty());
    EXPECT_EQ(devices.Tiles[1]->Background->toolTip(), QStringLiteral("Double click to add"));

    // Without hints no tile hints either.
    store().ShowHints = 0;
    // Passing false refreshes the open screen against the same store. The hints of the room tiles
    // and of the device tiles must both follow.
    overview->SettingsClosed(false);
    EXPECT_TRUE(overview->Tiles[1]->Caption->toolTip().isEmpty());
    EXPECT_TRUE(devices.Tiles[1]->Background->toolTip().isEmpty());
}

TEST_F(Overview, PageIndicatorsFollowTheRoomCount)
{
    // The new-room tile takes a place too, which decides when a page opens. Three rooms plus that
    // tile fill page 0, while with four rooms the tile has index 4 and opens page 1. Eight rooms
    // open page 2 in the same way, and sixteen rooms fill all four pages.
    struct Case {
        int rooms;
        std::vector<int> states;
    };
    const Case cases[] = {
        {3, {kSelected, kOff, kOff, kOff}},
        {4, {kSelected, kFree, kOff, kOff}},
        {8, {kSelected, kFree, kFree, kOff}},
        {16, {kSelected, kFree, kFree, kFree}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rooms);
        // Every case starts from a reloaded store, so rooms from the previous count do not add up.
        ReloadLoadSave();
        addRooms(c.rooms);
        connect(false);
        open();
        EXPECT_EQ(indicatorStates(*overview), c.states);
        // The screen goes before the next pass reloads the store, because it keeps pointers to
        // picture lists inside that store.
        overview.reset();
    }
}

TEST_F(Overview, FourRoomsPageTwoHoldsOnlyTheNewRoomTile)
{
    addRooms(4, 2);
    connect(false);
    open();
    clickRoomPage(1);
    // Page 1, tile 0 is index 1 * 4 + 0 = 4, one past the last room (3), which makes it the
    // new-room tile.
    EXPECT_EQ(overview->SelectedIndex(), 4);
    EXPECT_TRUE(overview->Tiles[0]->Caption->text().isEmpty());
    clickRoom(1); // beyond the new-item tile
    EXPECT_EQ(overview->SelectedIndex(), 4);
}

TEST_F(Overview, AnotherPageSelectsItsFirstRoomAndThatRoomsFirstDevices)
{
    addRooms(16, 6);
    connect(false);
    open();
    // Device 2 is selected first so that the later check for device 0 proves a reset; without this
    // click index 0 could simply be the starting value.
    clickDevice(2);
    clickRoom(3);
    EXPECT_EQ(overview->DeviceHandler->CurrentRoom, 3);
    EXPECT_EQ(overview->DeviceHandler->SelectedIndex(), 0);

    clickRoomPage(2);
    // Page 2 starts at index 2 * 4 = 8. The device row has to follow to room 8 and return to its
    // own first page.
    EXPECT_EQ(overview->SelectedIndex(), 8);
    EXPECT_EQ(overview->Tiles[0]->Caption->text(), QStringLiteral("Room 8"));
    EXPECT_EQ(overview->DeviceHandler->CurrentRoom, 8);
    EXPECT_EQ(overview->DeviceHandler->PageIndicator->CurrentPage, 0);
    EXPECT_EQ(overview->DeviceHandler->Tiles[0]->Caption->text(), QStringLiteral("Device 8.0"));
    // Six devices plus the new-device tile reach index 6, which lies on the second page, so two
    // pages are open and two are off.
    EXPECT_EQ(indicatorStates(*overview->DeviceHandler), (std::vector<int>{kSelected, kFree, kOff, kOff}));

    // The page already shown keeps its selection.
    clickRoom(2);
    clickRoomPage(2);
    EXPECT_EQ(overview->SelectedIndex(), 10);
    EXPECT_EQ(overview->DeviceHandler->CurrentRoom, 10);
}

TEST_F(Overview, DeviceButtonsFollowTheSelectedDevice)
{
    addRooms(1, 3);
    DeviceRecord& dimmer = store().Rooms[0].Devices[1];
    dimmer.IsDimmable = 1;
    dimmer.DimLevel = 11;
    connect(false);
    open();

    clickDevice(0);
    EXPECT_TRUE(buttons().ButOn->isEnabled());
    EXPECT_TRUE(buttons().ButOff->isEnabled());
    EXPECT_FALSE(buttons().ButDimmer->isEnabled());
    EXPECT_FALSE(buttons().ButDimDn->isEnabled());
    EXPECT_FALSE(buttons().ButDimUp->isEnabled());
    // The number between them greys with them, as their captions do.
    const int dimmed = brightestText(buttons().LDimmer);

    clickDevice(1);
    EXPECT_TRUE(buttons().ButDimmer->isEnabled());
    EXPECT_TRUE(buttons().ButDimUp->isEnabled());
    EXPECT_EQ(overview->ButtonHandler->GetDimLevel(), 11);
    const int lit = brightestText(buttons().LDimmer);
    // The two limits leave a wide gap, so the test tells grey text from lit text without depending
    // on exact colours or on how the font is smoothed.
    EXPECT_GE(lit, 240);
    EXPECT_LE(dimmed, 160) << "lit " << lit;

    clickDevice(3); // the new-item tile
    EXPECT_EQ(overview->DeviceHandler->SelectedIndex(), 3);
    EXPECT_FALSE(buttons().ButOn->isEnabled());
    EXPECT_FALSE(buttons().ButOff->isEnabled());
}

TEST_F(Overview, DirectSwitchingSendsTheReceiversCommand)
{
    addRooms(1, 2);
    DeviceRecord& wheel = store().Rooms[0].Devices[0];
    wheel.IsCodeWheel = 1;
    wheel.Code = 0; // letter A, number 1
    DeviceRecord& learned = store().Rooms[0].Devices[1];
    learned.Code = 7;
    learned.IsDimmable = 1;
    SimulatedController* controller = connect();
    ASSERT_TRUE(GetHidLink().DeviceConnected);
    open();

    // In these rows the fourth byte is twice the level, plus 1 for the learned code and plus 0 for
    // the code wheel, where off counts as 0 and on as 17. Level 5 on the learned device gives 2 *
    // 5 + 1 = 11, or 0B; on gives 2 * 17 + 1 = 35, or 23; on for the code wheel gives 34, or 22.
    // The third byte is the device's code.
    struct Case {
        int tile;
        int dimLevel;
        QWidget* button;
        const char* bytes;
        // The expected level of device 1, whichever tile the row presses. Dimming stops at 1 and
        // 16 but the command is still sent, whereas from 9 a step up stores 10 and sends that new
        // level (15).
        int levelAfter;
    };
    const Case cases[] = {
        {0, 8, buttons().ButOn, "00 5A 00 22 05", 8},
        {0, 8, buttons().ButOff, "00 5A 00 00 05", 8},
        {1, 8, buttons().ButOff, "00 5A 07 01 05", 8},
        {1, 8, buttons().ButOn, "00 5A 07 23 05", 8},
        {1, 5, buttons().ButDimmer, "00 5A 07 0B 05", 5},
        {1, 1, buttons().ButDimDn, "00 5A 07 03 05", 1},
        {1, 16, buttons().ButDimUp, "00 5A 07 21 05", 16},
        {1, 9, buttons().ButDimUp, "00 5A 07 15 05", 10},
        {1, 9, buttons().ButDimDn, "00 5A 07 11 05", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The level is set again for every row because the dim buttons change it in the store, and
        // a row must not depend on the one before it.
        store().Rooms[0].Devices[1].DimLevel = c.dimLevel;
        clickDevice(c.tile);
        click(c.button);
        EXPECT_EQ(lastReport(*controller).toHex(' ').toUpper(), QByteArray(c.bytes));
        EXPECT_EQ(store().Rooms[0].Devices[1].DimLevel, c.levelAfter);
    }
    EXPECT_EQ(overview->ButtonHandler->GetDimLevel(), 8);
}

TEST_F(Overview, SwitchingWithoutControllerOrCodeOnlyTellsTheUser)
{
    addRooms(1, 1);
    store().Rooms[0].Devices[0].IsDimmable = 1;
    store().Rooms[0].Devices[0].DimLevel = 4;
    connect(false);
    open();
    {
        // The answer has to be in place before the click: the message is modal, so click() does
        // not return until something closes it.
        MeldAnswer answer(1);
        click(buttons().ButDimUp);
        EXPECT_TRUE(answer.modal.Answered());
        EXPECT_EQ(answer.line2, GetLangText(31));
    }
    EXPECT_EQ(store().Rooms[0].Devices[0].DimLevel, 4); // not connected: the level stays

    // The screen is closed and opened again so that the second half starts with a controller
    // attached and with a device that has no code (-1).
    overview.reset();
    SimulatedController* controller = connect();
    store().Rooms[0].Devices[0].Code = -1;
    open();
    // Connecting and opening may already have produced reports, so the count is compared with this
    // starting point instead of with zero.
    const std::size_t before = controller->Received.size();
    {
        MeldAnswer answer(1);
        click(buttons().ButDimUp);
        EXPECT_EQ(answer.line1, GetLangText(29));
        EXPECT_EQ(answer.line2, GetLangText(32));
    }
    EXPECT_EQ(store().Rooms[0].Devices[0].DimLevel, 5); // stored and shown before the check
    EXPECT_EQ(controller->Received.size(), before);
}

TEST_F(Overview, DeletingADeviceRenumbersScenesAndTimerActions)
{
    addRooms(2, 6);
    // Each item holds a room, a device and a level. Items 1 and 4 name device 2 of room 0, which
    // is deleted below, so six items shrink to four and the later ones close the gaps.
    SceneRecord& scene = store().Scenes[0];
    scene.Items[0] = {0, 1, 17};
    scene.Items[1] = {0, 2, 0};
    scene.Items[2] = {0, 3, 5};
    scene.Items[3] = {1, 4, 17};
    scene.Items[4] = {0, 2, 9};
    scene.Items[5] = {0, 5, 17};
    // Adds an action to the store and also hands back the shared pointer, so the test can see
    // renumbering in the very object the store holds.
    const auto timer = [&](int room, int device) {
        auto a = std::make_shared<ProgAktie>();
        a->RoomIndex = room;
        a->DeviceIndex = device;
        store().TimerActions.AddIfAbsent(a);
        return a;
    };
    const ProgAktiePtr gone = timer(0, 2);
    const ProgAktiePtr moved = timer(0, 4);
    const ProgAktiePtr otherRoom = timer(1, 4);
    connect(false);
    open();

    clickDevice(2);
    // The question names what goes along; "ja" goes on.
    NextModal yes([](QWidget* dialog) { static_cast<TfrmMeld*>(dialog)->btn1->click(); });
    // The second argument, -1, is what asks for deletion. The room test below also deletes with -1
    // while passing a name that is not empty.
    overview->DeviceHandler->ApplyEdit(QString(), -1, false, false, false, -1);
    EXPECT_TRUE(yes.Answered());

    const RoomRecord& room = store().Rooms[0];
    EXPECT_EQ(room.DeviceCount(), 5);
    EXPECT_EQ(room.Devices[2].Name, QStringLiteral("Device 0.3"));
    // Devices after the deleted one move down a place, and the last slot, 15, must end up empty
    // instead of keeping a copy.
    EXPECT_EQ(room.Devices[15].Code, -1);
    EXPECT_EQ(scene.ItemCount(), 4);
    EXPECT_EQ(scene.Items[0].DeviceIndex, 1);
    EXPECT_EQ(scene.Items[1].DeviceIndex, 2); // was device 3
    EXPECT_EQ(scene.Items[2].RoomIndex, 1);
    EXPECT_EQ(scene.Items[2].DeviceIndex, 4); // another room: untouched
    EXPECT_EQ(scene.Items[3].DeviceIndex, 4); // was device 5
    EXPECT_EQ(scene.Items[4].DeviceIndex, -1);
    // The action for device 2 is gone from the list, which leaves two of the three. The one for
    // device 4 now names device 3.
    EXPECT_EQ(store().TimerActions.All.size(), 2u);
    EXPECT_EQ(moved->DeviceIndex, 3);
    EXPECT_EQ(otherRoom->DeviceIndex, 4);
    EXPECT_EQ(overview->DeviceHandler->Tiles[2]->Caption->text(), QStringLiteral("Device 0.3"));
}

TEST_F(Overview, DeletingARoomMovesTheLaterRoomsDown)
{
    addRooms(4, 0);
    store().Rooms[0].Devices[0] = DeviceRecord{QStringLiteral("Lamp"), 0, 0, 0, 3, 8};
    store().Rooms[2].Devices[0] = DeviceRecord{QStringLiteral("Fan"), 1, 0, 0, 4, 8};
    // One item points past the deleted room and one before it: room 2 must become 1, while room 0
    // must stay as it is.
    store().Scenes[1].Items[0] = {2, 0, 17};
    store().Scenes[1].Items[1] = {0, 0, 0};
    auto roomAction = std::make_shared<ProgAktie>();
    roomAction->RoomIndex = 2;
    roomAction->DeviceIndex = 0;
    auto sceneAction = std::make_shared<ProgAktie>();
    // Room indexes run from 0 to 15, so 17 does not name a room and must not be lowered when rooms
    // move down.
    sceneAction->RoomIndex = 17;
    sceneAction->DeviceIndex = 0;
    store().TimerActions.AddIfAbsent(roomAction);
    store().TimerActions.AddIfAbsent(sceneAction);
    connect(false);
    open();

    clickRoom(1);
    // No answer is prepared here, because room 1 has no devices and no scene item or timer action
    // refers to it. A modal question at this point would block the test.
    overview->ApplyEdit(QStringLiteral("Room 1"), -1, false, false, false, -1);

    EXPECT_EQ(store().RoomCount(), 3);
    EXPECT_EQ(store().Rooms[1].Name, QStringLiteral("Room 2")); // keeps its own name
    EXPECT_EQ(store().Rooms[1].Devices[0].Name, QStringLiteral("Fan"));
    // The slot freed at the end must hold the values of an empty room, including the dim level 8
    // and the code -1 of its devices.
    const RoomRecord& last = store().Rooms[15];
    EXPECT_EQ(last.ImageIndex, -1);
    EXPECT_EQ(last.Devices[0].DimLevel, 8);
    EXPECT_EQ(last.Devices[0].Code, -1);
    EXPECT_EQ(store().Scenes[1].Items[0].RoomIndex, 1);
    EXPECT_EQ(store().Scenes[1].Items[1].RoomIndex, 0);
    EXPECT_EQ(roomAction->RoomIndex, 1);
    EXPECT_EQ(sceneAction->RoomIndex, 17);
    // The selection stays on index 1, which now holds the former room 2, so the device row must be
    // filled again with that room's devices.
    EXPECT_EQ(overview->DeviceHandler->CurrentRoom, 1);
    EXPECT_EQ(overview->DeviceHandler->Tiles[0]->Caption->text(), QStringLiteral("Fan"));
}

TEST_F(Overview, ApplyingAnEditCopiesTheLibraryPictureIntoTheItemsOwnEntry)
{
    QImage red(130, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(130, 80, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Red becomes library entry 0 and blue entry 1. The edits below name pictures by these
    // indexes, while a room's ImageIndex refers to the custom list.
    store().RuimteImageList.Add(red);
    store().RuimteImageList.Add(blue);
    connect(false);
    open();

    // The third argument says whether a picture was chosen. Here it is true, so the picture is
    // copied and the custom list grows from 0 to 1; with false the next edit changes just the
    // name.
    overview->ApplyEdit(QStringLiteral("Attic"), 0, true, false, false, -1); // the new-item tile
    ASSERT_EQ(store().RoomCount(), 1);
    EXPECT_EQ(store().Rooms[0].ImageIndex, 0);
    EXPECT_EQ(store().CustomRuimteImageList.Count(), 1);

    overview->ApplyEdit(QStringLiteral("Loft"), 0, false, false, false, -1); // no new picture
    EXPECT_EQ(store().CustomRuimteImageList.Count(), 1);
    overview->ApplyEdit(QStringLiteral("Loft"), 1, true, false, false, -1);
    EXPECT_EQ(store().CustomRuimteImageList.Count(), 1); // replaced in place
    // Entry 0 turned blue while library entry 0 is still red, which shows that the room owns a
    // copy and that replacing it does not reach back into the library.
    EXPECT_EQ(store().CustomRuimteImageList.At(0).Image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(store().RuimteImageList.At(0).Image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Loft"));
    EXPECT_EQ(overview->Tiles[0]->Caption->text(), QStringLiteral("Loft"));
    EXPECT_EQ(indicatorStates(*overview), (std::vector<int>{kSelected, kOff, kOff, kOff}));
}

// --- leaving the program --------------------------------------------------------

TEST_F(Overview, ExitWithoutControllerSavesAndEnds)
{
    addRooms(1);
    connect(false);
    open();
    overview->ExitClick();
    // Without a controller there is no read-back to wait for, so the program has already ended
    // when ExitClick() returns.
    EXPECT_EQ(quits, 1); // nothing to ask a controller that is not there
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("omnivel.dat"))));
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("CustomAppImageList.dat"))));
}

TEST_F(Overview, ExitWithAControllerThatHoldsTheConfigurationAsksNothing)
{
    addRooms(1, 1);
    store().Scenes[0].Items[0] = {0, 0, 17};
    connect();
    // Sending first makes the controller's tables equal to the store. Without this step the exit
    // would find a difference and ask.
    ASSERT_EQ(TCommunicatie().SendConfiguration(), TransferResult::Done);
    open();
    overview->ExitClick(); // a question would block here
    EXPECT_TRUE(WaitFor([&] { return quits == 1; }));
}

TEST_F(Overview, ExitWithDifferentTablesOffersToSend)
{
    // Both answers are played against the same difference: button 1 leaves without sending and
    // button 2 sends first. The program must end exactly once either way.
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        ReloadLoadSave();
        addRooms(1, 1);
        store().Scenes[0].Items[0] = {0, 0, 17};
        SimulatedController* controller = connect();
        open();
        quits = 0;
        {
            MeldAnswer answer(button);
            overview->ExitClick();
            // The question comes up from the event loop after the read-back, so the prepared
            // answer has to stay alive until the program has ended.
            ASSERT_TRUE(WaitFor([&] { return quits == 1; }));
            EXPECT_TRUE(answer.modal.Answered());
            EXPECT_EQ(answer.line1, GetLangText(141));
            EXPECT_EQ(answer.line2, GetLangText(142) + QStringLiteral(" '") + GetLangText(140) + QStringLiteral("'"));
        }
        EXPECT_EQ(quits, 1);
        // Scene memory at this position is still zero unless the tables were sent, so it shows
        // which way the answer went. The verification below confirms it through the protocol as
        // well.
        EXPECT_EQ(controller->SceneMemory[1] != 0, button == 2);
        EXPECT_EQ(TCommunicatie().VerifyController(), button == 2 ? TransferResult::Done : TransferResult::Differs);
        overview.reset();
    }
}

TEST_F(Overview, AFailedSaveAtExitIsShownAndTheUserMayStay)
{
    connect(false);
    open();
    // A directory with the name of the data file makes the save fail, because a directory cannot
    // be opened for writing as a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("omnivel.dat")));
    {
        // Button 2 keeps the program running and button 1 ends it in spite of the failed save. The
        // same screen must allow a second attempt after the first was turned down.
        MeldAnswer answer(2);
        overview->ExitClick();
        EXPECT_TRUE(answer.modal.Answered());
        EXPECT_TRUE(answer.line1.contains(QStringLiteral("omnivel.dat")));
    }
    EXPECT_EQ(quits, 0);
    {
        MeldAnswer answer(1);
        overview->ExitClick();
    }
    EXPECT_EQ(quits, 1);
}

TEST_F(Overview, ExitKeepsTheWindowLivingWhileTheControllerIsReadBack)
{
    addRooms(1, 1);
    connect();
    ASSERT_EQ(TCommunicatie().SendConfiguration(), TransferResult::Done);
    open();
    // The progress strip is created before the exit starts, so that it sees the transfer from its
    // first step. Its Done and Planned counts must be equal at the end, and the check for more
    // than zero keeps 0 == 0 from passing.
    TTransferProgress strip({&mainPanel, &buttonPanel}, nullptr);
    overview->ExitClick();
    // ExitClick has returned before the read-back: the event loop runs it.
    EXPECT_TRUE(TransferRunning());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(buttonPanel.isEnabled());
    ASSERT_TRUE(WaitFor([&] { return quits == 1; }));
    EXPECT_EQ(strip.Done(), strip.Planned());
    EXPECT_GT(strip.Planned(), 0);
}

TEST_F(Overview, AControllerLostDuringTheExitReadBackEndsTheProgramWithoutAQuestion)
{
    addRooms(1, 1);
    store().Scenes[0].Items[0] = {0, 0, 17}; // it would differ
    SimulatedController* controller = connect();
    open();
    // Set after open(), so that connecting and drawing the screen take place with a working
    // controller.
    controller->Faults.UnplugAfterReports = 6;
    overview->ExitClick(); // a question would block here
    EXPECT_TRUE(WaitFor([&] { return quits == 1; }));
    EXPECT_EQ(controller->SceneMemory[1], 0) << "nothing was sent";
}

TEST_F(Overview, SettingsClosedAfterTheStoreWasReplacedShowsTheNewConfiguration)
{
    addRooms(2, 1);
    store().CustomRuimteImageList.Add(QImage(130, 80, QImage::Format_RGB32));
    store().CustomRuimteImageList.Add(QImage(130, 80, QImage::Format_RGB32));
    connect(false);
    open();
    // Room 1 is selected because the new configuration has just one room. The old selection would
    // then point at an empty tile, so it has to return to 0.
    clickRoom(1);

    // A named configuration was loaded: other files, a new store.
    {
        // A second store on the same folder writes the files that the reload then reads. It lives
        // in its own block and is gone before ReloadLoadSave() runs.
        TLoadSave other(folder.path());
        other.ClearRoomsAndScenes();
        other.Rooms[0].Name = QStringLiteral("Veranda");
        QImage green(130, 80, QImage::Format_RGB32);
        green.fill(Qt::green);
        other.Rooms[0].ImageIndex = other.CustomRuimteImageList.Add(green);
        other.ShowHints = 0;
        ASSERT_TRUE(other.SaveAll().empty());
    }
    ReloadLoadSave();
    // Passing true tells the screen that the store object itself was replaced. Its picture list
    // pointers must move to the new store, which the address comparisons below check.
    overview->SettingsClosed(true);

    EXPECT_EQ(overview->SelectedIndex(), 0);
    EXPECT_EQ(overview->Tiles[0]->Caption->text(), QStringLiteral("Veranda"));
    EXPECT_EQ(overview->Tiles[0]->Picture->Picture().pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_TRUE(overview->Tiles[1]->Caption->text().isEmpty());
    EXPECT_EQ(overview->UsedPictures, &store().CustomRuimteImageList);
    EXPECT_EQ(overview->DeviceHandler->UsedPictures, &store().CustomAppImageList);
    EXPECT_TRUE(mainPanel.findChild<QWidget*>(QStringLiteral("pnlRuimteApparaat"))->toolTip().isEmpty());
}

TEST_F(Overview, TheButtonColumnUsesTheCommonGrayAndTheDeviceRowTitleSitsWithItsIndicators)
{
    connect(false);
    open();
    const auto all = buttons().MainBtnContainer->findChildren<TGradBtn*>();
    // Without this check an empty list would let the colour loop pass without testing a single
    // button.
    ASSERT_FALSE(all.isEmpty());
    for (TGradBtn* button : all)
        EXPECT_EQ(button->BeginColor(), QColor(128, 128, 128)) << button->objectName().toStdString();

    QWidget* panel = mainPanel.findChild<QWidget*>(QStringLiteral("pnlRuimteApparaat"));
    ASSERT_NE(panel, nullptr);
    struct Row {
        const char* title;
        const char* indicatorPrefix;
        int designY;
    };
    // Design positions go through DesignUnits::Px() before the comparison, so the test holds at
    // other scales too. Titles and indicators 1 to 4 of a row must share one y.
    for (const Row& row : {Row{"lblRuimtes", "imgPIR", 4}, Row{"lblApparaten", "imgPIA", 316}}) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(panel->findChild<QWidget*>(QLatin1String(row.title))->y(), DesignUnits::Px(row.designY));
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(panel->findChild<QWidget*>(QLatin1String(row.indicatorPrefix) + QString::number(i))->y(),
                      DesignUnits::Px(row.designY));
    }
}

// A tile shows what the program last sent its receiver; a receiver code shared by two
// devices marks both, and nothing is marked before anything was sent.
TEST_F(Overview, ADeviceTileShowsTheLastCommandSentToItsReceiver)
{
    store().LanguageIndex = kEnglish;
    addRooms(1, 3);
    DeviceRecord& dimmer = store().Rooms[0].Devices[1];
    dimmer.Code = 7;
    dimmer.IsDimmable = 1;
    store().Rooms[0].Devices[2].Code = 7; // listens to the dimmer's code
    connect();
    open();
    // Reads the four marks as one list with "-" for a hidden label, so each expected row covers
    // the tiles that must not change as well.
    const auto marks = [this] {
        QStringList shown;
        for (QLabel* mark : overview->Form->lblLastCommand)
            shown << (mark->isHidden() ? QStringLiteral("-") : mark->text());
        return shown;
    };
    EXPECT_EQ(marks(), (QStringList{"-", "-", "-", "-"}));

    struct Case {
        int tile;
        QWidget* button;
        QStringList shown;
    };
    // The rows build on each other and must stay in this order. The dimmer sends its level 8, one
    // step up makes it 9, and off sent through tile 2 also changes tile 1, since both use code 7.
    // Tile 0 keeps "on" until its own off command in the last row.
    const Case cases[] = {
        {0, buttons().ButOn, {"on", "-", "-", "-"}},
        {1, buttons().ButDimmer, {"on", "dim value 8", "dim value 8", "-"}},
        {1, buttons().ButDimUp, {"on", "dim value 9", "dim value 9", "-"}},
        {2, buttons().ButOff, {"on", "off", "off", "-"}},
        {0, buttons().ButOff, {"off", "off", "off", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(QLatin1Char(',')).toStdString());
        clickDevice(c.tile);
        click(c.button);
        EXPECT_EQ(marks(), c.shown);
    }
}

TEST_F(Overview, NothingIsMarkedWhenTheCommandDidNotGo)
{
    addRooms(1, 1);
    connect(false);
    open();
    {
        MeldAnswer answer(1);
        click(buttons().ButOn);
        EXPECT_TRUE(answer.modal.Answered());
    }
    // The message was answered but no command left the program, so the tile must not claim a state
    // that the receiver was not sent.
    EXPECT_TRUE(overview->Form->lblLastCommand[0]->isHidden());
}

TEST_F(Overview, ARunSceneMarksItsDevices)
{
    store().LanguageIndex = kEnglish;
    addRooms(1, 3);
    store().Rooms[0].Devices[1].IsDimmable = 1;
    store().Scenes[0].Name = QStringLiteral("Evening");
    // Level 17 must be shown as "on" and level 4 as a dim value. The third item has no room or
    // device, so device 2 stays unmarked.
    store().Scenes[0].Items[0] = {0, 0, 17};
    store().Scenes[0].Items[1] = {0, 1, 4};
    store().Scenes[0].Items[2] = {-1, -1, 0};
    connect();
    open();
    overview->ScenesClick();
    overview->ScenesOverview->ExecuteClick();
    // The scene is sent from the event loop. Going back before the transfer has ended would read
    // the marks too early.
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    overview->ScenesOverview->BackClick();
    EXPECT_EQ(overview->Form->lblLastCommand[0]->text(), QStringLiteral("on"));
    EXPECT_EQ(overview->Form->lblLastCommand[1]->text(), QStringLiteral("dim value 4"));
    EXPECT_TRUE(overview->Form->lblLastCommand[2]->isHidden());
}
