// The room/device editor driven from the overview with clicks, as a user does.
#include "app/OverviewFixture.h"
#include "core/BuiltInPictures.h"

#include "device/Communicatie.h"
#include "support/TimerActions.h"
#include "ui/common/Melding.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Utilities.h"
#include "ui/controls/RoundPanel.h"
#include "core/LanguageRows.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/PickerForm.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/rooms/ThumbnailModel.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QTimer>

#include <functional>

namespace {

// Works the editors through mouse and key events on the fixture's overview. A test fills the
// store, connects (or passes false to go without a controller), opens the overview and then edits.
// The handlers belong to the overview, so a reference from one edit is still good in the next;
// what an edit starts from is read from the store when the editor opens.
class Editor : public OverviewFixture {
protected:
    static void doubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center()); }

    TRuimteAppSelHandler& roomEditor() { return overview->RoomEditor(); }
    TRuimteAppSelHandler& deviceEditor() { return overview->DeviceEditor(); }

    // Double-clicks room tile `tile` (after the click that selects it) and answers the editor.
    TRuimteAppSelHandler& editRoom(int tile)
    {
        clickRoom(tile);
        doubleClick(overview->Tiles[static_cast<std::size_t>(tile)]->Picture);
        EXPECT_TRUE(roomEditor().IsOpen());
        return roomEditor();
    }
    TRuimteAppSelHandler& editDevice(int tile)
    {
        // Tiles count from 0 within the room that is selected, and the tile after the last device
        // is the new-item one: with three devices, tile 3 makes the fourth.
        clickDevice(tile);
        doubleClick(overview->DeviceHandler->Tiles[static_cast<std::size_t>(tile)]->Picture);
        EXPECT_TRUE(deviceEditor().IsOpen());
        // Ticks come only when a test gives them.
        deviceEditor().Form().timerLeren->setInterval(24 * 3600 * 1000);
        return deviceEditor();
    }

    static TfrmRuimteAppSelButInterface& column(TRuimteAppSelHandler& e) { return e.Buttons().Form(); }
    static void typeDescription(TRuimteAppSelHandler& e, const QString& text)
    {
        // The old text is selected and deleted first, so the new one replaces it; an empty text
        // just clears the field. Keys are sent instead of calling setText, so that the field
        // reacts as it does to a user, with its length limit and the clearing of its red mark.
        QLineEdit* field = e.Form().edtOmschrijving;
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    static void choosePicture(TRuimteAppSelHandler& e, int page, int image)
    {
        // Both numbers count from 0 and a page shows 8 pictures, so the library index is page * 8
        // + image: page 1, image 2 is picture 10. The page has to be turned first, as the same
        // eight boxes serve every page.
        click(e.Form().Indicators[static_cast<std::size_t>(page)]);
        click(e.Form().Images[static_cast<std::size_t>(image)]);
    }
    // Reads a yes/no choice from what its box shows, by comparing it with the picture for the
    // selected state, so a test sees what the user sees and not a field of the handler.
    static bool chosen(TPictureBox* choice) { return choice->Picture() == GetImageFetcher()->imgPIsel(); }
    static QColor fieldColor(TRuimteAppSelHandler& e)
    {
        // Base is the background of a line edit; this is where the red mark for a missing
        // description appears.
        return e.Form().edtOmschrijving->palette().color(QPalette::Base);
    }

    // The 'Z' reports the controller received since `from`.
    static std::vector<QByteArray> directReports(const SimulatedController& c, std::size_t from)
    {
        std::vector<QByteArray> reports;
        // `from` is the number of reports noted before the action, which leaves out earlier
        // traffic. The letter stands at index 1, after the leading 00, and the first five bytes
        // are kept, as in 00 5A 09 11 05; a report must be at least that long.
        for (std::size_t i = from; i < c.Received.size(); ++i) {
            if (c.Received[i][1] == 'Z')
                reports.emplace_back(reinterpret_cast<const char*>(c.Received[i].data()), 5);
        }
        return reports;
    }
};

TEST_F(Editor, FirstRunFillsBothLibrariesAndWritesThemAtExit)
{
    // Nothing is put in the libraries here, so opening the overview finds both empty and fills
    // them.
    connect(false);
    open();
    EXPECT_EQ(store().RuimteImageList.Count(), 32);
    EXPECT_EQ(store().AppImageList.Count(), 32);
    // One place from each library, among them the last one (31), compared with its own set: a
    // mix-up of room and device pictures would show here.
    EXPECT_EQ(store().RuimteImageList.At(5).Image, BuiltInPictures::Image(PictureLibrary::Rooms, 5));
    EXPECT_EQ(store().AppImageList.At(31).Image, BuiltInPictures::Image(PictureLibrary::Devices, 31));

    overview->ExitClick();
    EXPECT_EQ(quits, 1);
    for (const char* name : {kRuimteImageListFileName, kAppImageListFileName}) {
        SCOPED_TRACE(name);
        // The files are read into a fresh list, so the lists still in memory cannot stand in for
        // what was written. A failed assertion here ends the whole test, not just the round for
        // this name.
        PictureList read;
        QFile file(store().FilePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(read.Deserialize(file.readAll(), nullptr));
        EXPECT_EQ(read.Count(), 32);
    }
}

TEST_F(Editor, ALibraryReadFromItsFileIsLeftAlone)
{
    QImage own(130, 80, QImage::Format_RGB32);
    own.fill(Qt::magenta);
    // The picture has to be in the list before open(), which is when empty libraries are filled. A
    // single picture is enough to count as not empty: the list stays at 1 and is not topped up to
    // 32.
    store().RuimteImageList.Add(own);
    connect(false);
    open();
    EXPECT_EQ(store().RuimteImageList.Count(), 1);
    EXPECT_EQ(store().AppImageList.Count(), 32) << "the empty one is still filled";
}

TEST_F(Editor, ANewRoomGetsItsNameAndItsOwnCopyOfTheLibraryPicture)
{
    connect(false);
    open();
    // The house has no rooms yet, so tile 0 is the new-item tile.
    TRuimteAppSelHandler& e = editRoom(0);
    EXPECT_TRUE(column(e).butLeren->isHidden()) << "rooms learn no code";
    EXPECT_TRUE(e.Form().pnlHeeftCodeSchijf->isHidden());
    EXPECT_TRUE(e.Form().pnlDimBaar->isHidden());
    EXPECT_EQ(e.Form().pnlAfbeeldingen->Caption(), GetLangText(118));

    choosePicture(e, 1, 2); // library picture 10
    typeDescription(e, QStringLiteral("Kitchen"));
    EXPECT_EQ(e.Form().LR1->text(), QStringLiteral("Kitchen"));
    click(column(e).ButOK);

    EXPECT_FALSE(e.IsOpen());
    EXPECT_TRUE(column(e).MainBtnContainer->isHidden());
    const RoomRecord& room = store().Rooms[0];
    EXPECT_EQ(room.Name, QStringLiteral("Kitchen"));
    // The index points into the custom list and not into the library: library picture 10 is copied
    // to entry 0, the first there. The assertion guards the At(0) below.
    ASSERT_EQ(room.ImageIndex, 0);
    EXPECT_EQ(store().CustomRuimteImageList.At(0).Image, store().RuimteImageList.At(10).Image);
    EXPECT_EQ(overview->Tiles[0]->Caption->text(), QStringLiteral("Kitchen"));
    EXPECT_EQ(overview->Tiles[0]->Picture->Picture(), store().RuimteImageList.At(10).Image);
    EXPECT_EQ(store().RoomCount(), 1);
}

TEST_F(Editor, CodeFromLetterAndNumber)
{
    struct Case {
        const char* letter;
        const char* number;
        int code;
    };
    // The letter counts the units and the number the sixteens: code = (number - 1) * 16 + letter,
    // with A as 0. C3 is 2 * 16 + 2 = 34, P16 is 15 * 16 + 15 = 255, the highest, and A1 is 0.
    const Case cases[] = {{"C", "3", 34}, {"P", "16", 255}, {"A", "1", 0}};
    store().CodeWheels = 1;
    addRooms(1, 1);
    connect(false);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TRuimteAppSelHandler& e = editDevice(0);
        // From the second round on the device already is a code-wheel one, so this clicks a choice
        // that is already made; the code must still follow the two boxes afterwards.
        click(e.Form().imgCodeSchijfJa);
        e.Form().kanaalBox->setCurrentText(QString::fromLatin1(c.letter));
        e.Form().nummerBox->setCurrentText(QString::fromLatin1(c.number));
        // The editor's own code follows the boxes at once; the record gets it with the OK below.
        EXPECT_EQ(e.Code, c.code);
        click(column(e).ButOK);
        EXPECT_EQ(store().Rooms[0].Devices[0].Code, c.code);
        EXPECT_EQ(store().Rooms[0].Devices[0].IsCodeWheel, 1);
    }
}

TEST_F(Editor, LetterAndNumberFromCode)
{
    struct Case {
        int code;
        const char* letter;
        const char* number;
    };
    // The reverse split: the letter is the remainder by 16 and the number the quotient plus 1. 37
    // is 2 * 16 + 5, so F3; 16 is A2, the first code of the second number. A code of -1, none yet,
    // shows A1 just as 0 does.
    const Case cases[] = {{37, "F", "3"}, {-1, "A", "1"}, {0, "A", "1"}, {255, "P", "16"}, {16, "A", "2"}};
    store().CodeWheels = 1;
    addRooms(1, 1);
    connect(false);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Changing the record while the overview is open is enough, because the next double-click
        // reads it anew. The round ends with cancel, so the editor writes nothing back.
        store().Rooms[0].Devices[0].Code = c.code;
        store().Rooms[0].Devices[0].IsCodeWheel = 1;
        TRuimteAppSelHandler& e = editDevice(0);
        EXPECT_EQ(e.Form().kanaalBox->currentText(), QString::fromLatin1(c.letter));
        EXPECT_EQ(e.Form().nummerBox->currentText(), QString::fromLatin1(c.number));
        click(column(e).ButExit);
    }
}

TEST_F(Editor, CodeWheelPanelFollowsTheSettingAndTheDevice)
{
    struct Case {
        bool setting;
        bool isCodeWheel;
        bool panelShown;
        bool codeShown;
        bool learnEnabled;
    };
    // The panel with the question shows when the setting is on or the device already has code
    // wheels. The letter and number, and the learn button, depend on the device alone: wheels
    // shown means learning disabled.
    const Case cases[] = {
        {true, false, true, false, true},
        {true, true, true, true, false},
        {false, false, false, false, true},
        {false, true, true, true, false}, // a code-wheel device still shows its wheels
    };
    addRooms(1, 1);
    connect(false);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", code wheel " << c.isCodeWheel);
        store().CodeWheels = c.setting ? 1 : 0;
        store().Rooms[0].Devices[0].IsCodeWheel = c.isCodeWheel ? 1 : 0;
        TRuimteAppSelHandler& e = editDevice(0);
        // isHidden asks whether the widget itself was hidden, whatever its parents do, so these
        // checks do not need the form to be on screen.
        EXPECT_EQ(!e.Form().pnlHeeftCodeSchijf->isHidden(), c.panelShown);
        EXPECT_EQ(!e.Form().pnlCode->isHidden(), c.codeShown);
        EXPECT_EQ(e.Form().pnlDimBaar->isHidden(), c.codeShown) << "the code takes the dimmer's place";
        EXPECT_EQ(chosen(e.Form().imgCodeSchijfJa), c.isCodeWheel);
        EXPECT_FALSE(column(e).butLeren->isHidden());
        EXPECT_EQ(column(e).butLeren->isEnabled(), c.learnEnabled);
        click(column(e).ButExit);
    }
}

TEST_F(Editor, CodeWheelYesClearsTheDimmerFlagAndNoLeavesItCleared)
{
    store().CodeWheels = 1;
    addRooms(1, 1);
    // The device starts as dimmable without code wheels, the one state in which choosing code
    // wheels has a flag to clear.
    store().Rooms[0].Devices[0].IsDimmable = 1;
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(0);
    EXPECT_TRUE(e.IsDimmable);
    EXPECT_TRUE(chosen(e.Form().imgDimJa));

    // Choosing code wheels drops the dimmer flag inside the editor and does not remember it: after
    // going back to no, the dimmer choice returns standing at no, and it takes a click on its own
    // yes to set it again.
    click(e.Form().imgCodeSchijfJa);
    EXPECT_FALSE(e.IsDimmable);
    EXPECT_FALSE(e.Form().pnlCode->isHidden());
    click(e.Form().imgCodeSchijfNee);
    EXPECT_TRUE(e.Form().pnlCode->isHidden()) << "the dimmer choice shows again";
    EXPECT_FALSE(e.IsDimmable);
    EXPECT_TRUE(chosen(e.Form().imgDimNee));

    click(e.Form().imgDimJa);
    EXPECT_TRUE(e.IsDimmable);
    // The record takes the state the choices ended in, not the steps between: dimmable, without
    // code wheels.
    click(column(e).ButOK);
    EXPECT_EQ(store().Rooms[0].Devices[0].IsDimmable, 1);
    EXPECT_EQ(store().Rooms[0].Devices[0].IsCodeWheel, 0);
}

TEST_F(Editor, ANewDeviceGetsTheLowestFreeCode)
{
    addRooms(1, 3); // codes 0, 1, 2
    // Codes 0, 5 and 2 are now in use, so the lowest free one is the gap at 1, not 3 and not the
    // one after the highest.
    store().Rooms[0].Devices[1].Code = 5;
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(3);
    // A new device has no code while it is being edited; the free one is looked up at OK, so a
    // cancelled edit uses none.
    EXPECT_EQ(e.Code, -1);
    choosePicture(e, 0, 4);
    typeDescription(e, QStringLiteral("Lamp"));
    click(column(e).ButOK);
    const DeviceRecord& device = store().Rooms[0].Devices[3];
    EXPECT_EQ(device.Name, QStringLiteral("Lamp"));
    EXPECT_EQ(device.Code, 1);
    EXPECT_EQ(store().Rooms[0].DeviceCount(), 4);
    EXPECT_EQ(overview->DeviceHandler->Tiles[3]->Caption->text(), QStringLiteral("Lamp"));
}

TEST_F(Editor, LearningSendsTheCodeOnEverySecondTickAndStopsAfter400)
{
    struct Case {
        bool dimmable;
        const char* bytes;
    };
    // The third byte is the device's code, 9; the fourth is 11 for a dimmable device and 23 for
    // another. All are hexadecimal, as toHex writes them.
    const Case cases[] = {{true, "00 5A 09 11 05"}, {false, "00 5A 09 23 05"}};
    addRooms(1, 1);
    store().Rooms[0].Devices[0].Code = 9;
    SimulatedController* controller = connect();
    // Learning is refused without a controller, so the rest of the test has no meaning unless the
    // link is up.
    ASSERT_TRUE(GetHidLink().DeviceConnected);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The flag is set before the editor opens, since the editor takes its values from the
        // record then.
        store().Rooms[0].Devices[0].IsDimmable = c.dimmable ? 1 : 0;
        TRuimteAppSelHandler& e = editDevice(0);
        TGradBtn* leren = column(e).butLeren;
        click(leren);
        ASSERT_TRUE(e.IsLearning());
        EXPECT_EQ(leren->Caption(), GetLangText(113));
        EXPECT_EQ(leren->BeginColor(), QColor(Qt::red));

        // Counted after the click that starts the learning, so a report sent by the click itself
        // would not be taken for one of the ticks.
        const std::size_t from = controller->Received.size();
        const bool blinkAtStart = e.LearnBlink;
        // Two ticks are checked as a pair: one report comes out and the blink is back where it
        // was. Which of the two sends is left open.
        e.LearnTimerTick();
        e.LearnTimerTick();
        std::vector<QByteArray> sent = directReports(*controller, from);
        ASSERT_EQ(sent.size(), 1u) << "one send in two ticks";
        EXPECT_EQ(sent.front().toHex(' ').toUpper(), QByteArray(c.bytes));
        EXPECT_EQ(e.LearnBlink, blinkAtStart);

        // Ticks 3 to 400 are 398 more, so 199 more reports: 200 with the one above. Learning is
        // still on after the 400th, and the next tick is the one that ends it.
        for (int tick = 3; tick <= 400; ++tick)
            e.LearnTimerTick();
        EXPECT_EQ(directReports(*controller, from).size(), 200u);
        EXPECT_TRUE(e.IsLearning());
        e.LearnTimerTick(); // the 401st
        EXPECT_FALSE(e.IsLearning());
        EXPECT_EQ(directReports(*controller, from).size(), 200u) << "the 401st tick sends nothing";
        EXPECT_EQ(leren->Caption(), GetLangText(112));
        EXPECT_EQ(leren->BeginColor(), TUtilities::ButtonGray);
        click(column(e).ButExit);
    }
}

TEST_F(Editor, LearningStopsOnTheSecondClickCancelWissenAndAValidOK)
{
    addRooms(1, 1);
    store().CodeWheels = 1;
    connect();
    open();
    struct Case {
        const char* name;
        std::function<void(TRuimteAppSelHandler&)> action;
    };
    // The actions differ in what they leave behind: cancel and a valid OK close the editor, the
    // others leave it open. None of them removes the device, so each round can open tile 0 again.
    const Case cases[] = {
        {"second click", [](TRuimteAppSelHandler& e) { click(column(e).butLeren); }},
        {"annuleren", [](TRuimteAppSelHandler& e) { click(column(e).ButExit); }},
        {"wissen", [](TRuimteAppSelHandler& e) { click(column(e).ButWissen); }},
        {"valid OK", [](TRuimteAppSelHandler& e) { click(column(e).ButOK); }},
        // A code-wheel receiver is not taught: choosing one ends the teaching.
        {"code wheels ja", [](TRuimteAppSelHandler& e) { click(e.Form().imgCodeSchijfJa); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRuimteAppSelHandler& e = editDevice(0);
        click(column(e).butLeren);
        ASSERT_TRUE(e.IsLearning());
        c.action(e);
        EXPECT_FALSE(e.IsLearning());
        EXPECT_EQ(column(e).butLeren->Caption(), GetLangText(112));
        // Cancel also throws away what wissen cleared or the code-wheel choice, so the next round
        // starts with a device that can be taught.
        if (e.IsOpen())
            click(column(e).ButExit);
    }

    // An OK that is refused keeps learning.
    TRuimteAppSelHandler& e = editDevice(0);
    click(column(e).butLeren);
    // Only the description is emptied and the picture stays. OK takes that for an unfinished edit
    // and refuses it; a delete needs both to be gone, as after wissen.
    typeDescription(e, QString());
    click(column(e).ButOK);
    EXPECT_TRUE(e.IsOpen());
    EXPECT_TRUE(e.IsLearning());
    click(column(e).ButExit);
}

TEST_F(Editor, LearningIsRefusedWithoutController)
{
    addRooms(1, 1);
    // Starting without a code makes it visible whether the refused start has already handed out a
    // free one.
    store().Rooms[0].Devices[0].Code = -1;
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(0);
    {
        // The answer is prepared before the click, because the message comes up during it and must
        // be answered by the time the next line looks. The block ends the answer's life before the
        // editor is checked.
        MeldAnswer answer(1);
        click(column(e).butLeren);
        EXPECT_TRUE(answer.modal.Answered());
        EXPECT_EQ(answer.line2, GetLangText(31));
    }
    EXPECT_FALSE(e.IsLearning());
    EXPECT_EQ(e.Code, -1) << "no code is taken for a refused start";
    EXPECT_EQ(column(e).butLeren->Caption(), GetLangText(112));
}

TEST_F(Editor, WissenThenOKDeletesAndWissenThenCancelKeeps)
{
    addRooms(1, 3);
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(1);
    // Wissen empties the form and leaves the record alone, which is why cancel brings everything
    // back. Deleting happens at OK, when description and picture are both empty.
    click(column(e).ButWissen);
    EXPECT_TRUE(e.Form().edtOmschrijving->text().isEmpty());
    EXPECT_FALSE(e.Form().imageSelected->HasPicture());
    click(column(e).ButExit);
    EXPECT_EQ(store().Rooms[0].DeviceCount(), 3);
    EXPECT_EQ(store().Rooms[0].Devices[1].Name, QStringLiteral("Device 0.1"));

    editDevice(1);
    click(column(e).ButWissen);
    // No scene item or timer action was set up for this device, so no question is expected and
    // none is answered here.
    click(column(e).ButOK);
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(store().Rooms[0].DeviceCount(), 2);
    // The devices after the deleted one move up a place: 'Device 0.2' is now at index 1.
    EXPECT_EQ(store().Rooms[0].Devices[1].Name, QStringLiteral("Device 0.2"));
}

TEST_F(Editor, DeletingADeviceNamesItsSceneItemsAndTimerActionsAndNeeKeepsEverything)
{
    addRooms(1, 3);
    // The texts are compared word for word below, so the language is fixed.
    store().LanguageIndex = kEnglish;
    // Two scene items, for devices 1 and 2 of room 0. Only the first belongs to the device that is
    // deleted; the other one has to survive, so the count goes from 2 to 1.
    store().Scenes[0].Items[0] = {0, 1, 17};
    store().Scenes[0].Items[1] = {0, 2, 17};
    // Three actions for room 0, device 1, that differ in the hour, so that AddIfAbsent takes each
    // of them as a new one.
    for (int hour : {6, 7, 8})
        store().TimerActions.AddIfAbsent(TimerAction(0, 1, 1, 1, hour, 0));
    connect(false);
    open();

    struct Case {
        bool yes;
        int devicesAfter, sceneItemsAfter;
        std::size_t actionsAfter;
    };
    // The refusal comes first: it must leave 3 devices, 2 scene items and 3 actions, and so the
    // second round finds everything there to delete.
    for (const Case& c : {Case{false, 3, 2, 3}, Case{true, 2, 1, 0}}) {
        TRuimteAppSelHandler& e = editDevice(1);
        click(column(e).ButWissen);
        QString line1, line2;
        // Set up before OK is clicked, as the question comes up during that click. The texts are
        // copied out while the dialog is open, and checked after it has been answered. The cast
        // relies on the next modal window being the question.
        NextModal answer([&](QWidget* dialog) {
            auto* meld = static_cast<TfrmMeld*>(dialog);
            line1 = meld->Label1->text();
            line2 = meld->Label2->text();
            QTest::mouseClick(c.yes ? meld->btn1 : meld->btn2, Qt::LeftButton, {}, QPoint(60, 20));
        });
        click(column(e).ButOK);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(line1, QStringLiteral("Delete: 'Device 0.1'?"));
        EXPECT_EQ(line2, QStringLiteral("Also removed: 1 scene item, 3 timer actions"));
        EXPECT_EQ(store().Rooms[0].DeviceCount(), c.devicesAfter);
        EXPECT_EQ(store().Scenes[0].ItemCount(), c.sceneItemsAfter);
        EXPECT_EQ(store().TimerActions.All.size(), c.actionsAfter);
        // After yes the tile shows the device that moved up from index 2, so the overview was
        // refreshed along with the store.
        EXPECT_EQ(overview->DeviceHandler->Tiles[1]->Caption->text(),
                  c.yes ? QStringLiteral("Device 0.2") : QStringLiteral("Device 0.1"));
    }
}

TEST_F(Editor, ACodeWheelDeviceRestoredAfterWissenKeepsItsWheelsCode)
{
    addRooms(1, 1);
    DeviceRecord& device = store().Rooms[0].Devices[0];
    device.IsCodeWheel = 1;
    device.Code = 34; // C3
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(0);
    // Wissen followed by a new picture and name is a change of the same device, not a new one.
    // Code 0 is free here and is what a new device would get, so a lookup of a free code would
    // show as 0 instead of 34.
    click(column(e).ButWissen);
    choosePicture(e, 0, 1);
    typeDescription(e, QStringLiteral("Lamp"));
    click(column(e).ButOK);
    EXPECT_EQ(store().Rooms[0].Devices[0].Code, 34) << "not a free code the wheels are not set to";
}

TEST_F(Editor, ARoomWithDevicesOffersNoWissen)
{
    addRooms(2, 0);
    // Given by hand to room 0 alone, so the two rooms differ in nothing but having a device.
    // Wissen is offered for the empty room and disabled for the other.
    store().Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
    store().Rooms[0].Devices[0].ImageIndex = 0;
    connect(false);
    open();
    EXPECT_FALSE(column(editRoom(0)).ButWissen->isEnabled());
    click(column(roomEditor()).ButExit);
    EXPECT_TRUE(column(editRoom(1)).ButWissen->isEnabled());
    click(column(roomEditor()).ButExit);
}

TEST_F(Editor, OKWithoutPictureOrDescriptionMarksRed)
{
    addRooms(1, 1);
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(1); // the new-item tile
    // The normal colours are noted before the first OK, while nothing is marked, so the test does
    // not depend on what they are.
    const QColor normalField = fieldColor(e);
    const QColor normalMirror = e.Form().pnlSelected->ColorMirror();

    // Half an item is refused, and just the missing half is marked: here the picture panel turns
    // red and the text field keeps its colour.
    typeDescription(e, QStringLiteral("Fan"));
    click(column(e).ButOK);
    EXPECT_TRUE(e.IsOpen()) << "a description without a picture";
    EXPECT_EQ(e.Form().pnlSelected->ColorMirror(), QColor(0xFF, 0, 0));
    EXPECT_EQ(fieldColor(e), normalField);

    typeDescription(e, QString());
    choosePicture(e, 0, 0);
    EXPECT_EQ(e.Form().pnlSelected->ColorMirror(), normalMirror) << "a picture clears the mark";
    click(column(e).ButOK);
    EXPECT_TRUE(e.IsOpen()) << "a picture without a description";
    EXPECT_EQ(fieldColor(e), QColor(0xFF, 0, 0));
    // OK puts the cursor in the empty field, but a widget has focus only in an active window, and
    // a test window may not be active. The second half of the condition lets that case pass.
    EXPECT_TRUE(e.Form().edtOmschrijving->hasFocus() || !e.Form().edtOmschrijving->isActiveWindow());

    QTest::keyClicks(e.Form().edtOmschrijving, QStringLiteral("F"));
    EXPECT_EQ(fieldColor(e), normalField) << "typing clears the mark";
    click(column(e).ButExit);
    EXPECT_EQ(store().Rooms[0].DeviceCount(), 1);
}

TEST_F(Editor, OKOnTheNewItemTileWithNothingChangesNothing)
{
    addRooms(2, 1);
    connect(false);
    open();
    // With two rooms, tile 2 is the new-item tile. Nothing filled in on a new item closes the
    // editor like a cancel, without red marks, and deletes no room either.
    TRuimteAppSelHandler& e = editRoom(2);
    click(column(e).ButOK);
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(store().RoomCount(), 2);
    EXPECT_EQ(store().Rooms[1].Name, QStringLiteral("Room 1"));
}

TEST_F(Editor, ALongerNameFromAFileIsKeptAndOnlyTypingIsLimited)
{
    addRooms(1, 1);
    const QString longRoom = QStringLiteral("Living room downstairs 28"); // 25, above the 20 typed
    const QString longDevice = QStringLiteral("Floor lamp by the window 30ch");
    // The names go straight into the records, as a file would bring them, past the limit of the
    // text field. Opening and confirming without typing must not cut them.
    store().Rooms[0].Name = longRoom;
    store().Rooms[0].Devices[0].Name = longDevice;
    connect(false);
    open();
    TRuimteAppSelHandler& room = editRoom(0);
    EXPECT_EQ(room.Form().edtOmschrijving->text(), longRoom);
    click(column(room).ButOK);
    EXPECT_EQ(store().Rooms[0].Name, longRoom);

    TRuimteAppSelHandler& device = editDevice(0);
    EXPECT_EQ(device.Form().edtOmschrijving->text(), longDevice);
    click(column(device).ButOK);
    EXPECT_EQ(store().Rooms[0].Devices[0].Name, longDevice);

    // What the user types is still held to 20 characters.
    editDevice(0);
    typeDescription(device, QStringLiteral("A name of more than twenty characters"));
    click(column(device).ButOK);
    // Exactly 20 characters are left, and the 20th is the space after "than": the name is cut
    // there and not trimmed.
    EXPECT_EQ(store().Rooms[0].Devices[0].Name, QStringLiteral("A name of more than "));
}

TEST_F(Editor, ConfirmingWithoutAPictureClickKeepsTheItemsOwnPicture)
{
    addRooms(1, 0);
    QImage own(130, 80, QImage::Format_RGB32);
    own.fill(Qt::cyan);
    // The room's own picture, entry 0 of the custom list. Its colour is how the checks below
    // recognise it.
    store().Rooms[0].ImageIndex = store().CustomRuimteImageList.Add(own);
    connect(false);
    open();
    TRuimteAppSelHandler& e = editRoom(0);
    EXPECT_EQ(e.Form().imageSelected->Picture(), store().CustomRuimteImageList.At(0).Image);
    typeDescription(e, QStringLiteral("Hall"));
    click(column(e).ButOK);
    // With no library picture clicked, OK leaves the index as it is and adds no copy: still entry
    // 0, still one picture in the list, although the name has changed.
    EXPECT_EQ(store().Rooms[0].ImageIndex, 0);
    EXPECT_EQ(store().CustomRuimteImageList.Count(), 1);
    EXPECT_EQ(store().CustomRuimteImageList.At(0).Image.pixel(5, 5), QColor(Qt::cyan).rgb());
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Hall"));
}

TEST_F(Editor, ACustomPictureReplacesTheLibraryPictureAndCancelKeepsTheItemsOwn)
{
    addRooms(1, 0);
    QImage own(130, 80, QImage::Format_RGB32);
    own.fill(Qt::cyan);
    store().Rooms[0].ImageIndex = store().CustomRuimteImageList.Add(own);
    QTemporaryDir pictures;
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(qRgb(200, 120, 40));
    const QString file = pictures.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(file, "JPG"));
    connect(false);
    open();

    TRuimteAppSelHandler& e = editRoom(0);
    // The folder is set before the picker opens, so it lists the temporary folder with the one
    // photo, whatever folder it would have started in.
    e.Picker().Form().CurrentFolder = pictures.path();
    click(e.Form().Indicators[1]);
    click(e.Form().Images[1]);
    // Page 1, image 1 is picture 1 * 8 + 1 = 9, the library place the picker will replace.
    EXPECT_EQ(e.SelectedPicture, 9);
    doubleClick(e.Form().Images[1]);
    TImagePickerHandler& picker = e.Picker();
    ASSERT_TRUE(picker.IsOpen());
    ASSERT_EQ(picker.Form().Thumbnails()->rowCount(), 1);
    // OK without a file chosen closes the picker, and place 9 still equals the built-in picture.
    click(picker.Buttons().Form().ButOK); // nothing previewed yet: nothing changes
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(store().RuimteImageList.At(9).Image, BuiltInPictures::Image(PictureLibrary::Rooms, 9));

    doubleClick(e.Form().Images[1]);
    QListView* list = picker.Form().AdvSmoothImageListBox1;
    // The list draws its items itself, so an item is clicked by asking where it is drawn and
    // sending the click to the viewport, whose coordinates visualRect uses.
    const QRect item = list->visualRect(picker.Form().Thumbnails()->index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(picker.Form().SelectedFile, file);
    click(picker.Buttons().Form().ButOK);

    const TilePicture& replaced = store().RuimteImageList.At(9);
    const QColor middle = replaced.Image.pixelColor(40, 40); // JPEG: close, not exact
    // The photo is one flat colour, so scaling does not matter; 6 steps either way allow for what
    // JPEG changes.
    EXPECT_NEAR(middle.red(), 200, 6);
    EXPECT_NEAR(middle.green(), 120, 6);
    EXPECT_NEAR(middle.blue(), 40, 6);
    // The rows of a tile 80 high run from 0 to 79, so this is the bottom left corner, which must
    // hold the picture's key colour.
    EXPECT_EQ(replaced.Image.pixel(0, 79), replaced.Key);
    EXPECT_EQ(e.Form().Images[1]->Picture(), replaced.Image);
    EXPECT_EQ(e.Form().imageSelected->Picture(), replaced.Image);
    EXPECT_EQ(store().RuimteImageList.Count(), 32);

    click(column(e).ButExit);
    EXPECT_EQ(store().RuimteImageList.At(9).Image, replaced.Image) << "the library keeps the new picture";
    EXPECT_EQ(store().CustomRuimteImageList.At(0).Image.pixel(5, 5), QColor(Qt::cyan).rgb())
        << "the item keeps its own";

    // Picking again, for another picture, opens in the same folder with the same file; OK
    // before anything is chosen keeps the picture the preview shows.
    editRoom(0);
    // Picture 2 on the first page, a place that has not been touched yet, so that a leftover
    // choice from the pick for place 9 would show in it.
    click(e.Form().Images[2]);
    doubleClick(e.Form().Images[2]);
    EXPECT_EQ(picker.Form().CurrentFolder, pictures.path());
    EXPECT_EQ(picker.Form().SelectedFile, file);
    click(picker.Buttons().Form().ButOK);
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(e.SelectedPicture, 2) << "the editor opens on its first page";
    EXPECT_TRUE(BuiltInPictures::HoldsOwn(store().RuimteImageList, PictureLibrary::Rooms, 2))
        << "not the photo of the earlier pick";
    click(column(e).ButExit);
}

} // namespace

// Two receivers on one code switch together: the editor says so, and OK keeps the choice.
TEST_F(Editor, ACodeWheelSettingThatAnotherDeviceUsesIsNamedButNotRefused)
{
    struct Case {
        const char* letter;
        const char* number;
        const char* said; // empty: nothing said
    };
    // A1 is code 0 and A2 is code 16, the learned codes of the two named lamps; B1 is code 1. The
    // warning covers learned devices too, and devices in other rooms.
    const Case cases[] = {
        {"A", "1", "A1 is also the code of 'Ceiling lamp' (Living room): both switch together"},
        {"B", "1", ""}, // code 1 is nobody else's
        {"A", "2", "A2 is also the code of 'Desk lamp' (Study): both switch together"},
    };
    store().LanguageIndex = kEnglish;
    store().CodeWheels = 1;
    addRooms(2, 2);
    store().Rooms[0].Name = QStringLiteral("Living room");
    store().Rooms[0].Devices[0].Name = QStringLiteral("Ceiling lamp"); // learned code 0
    store().Rooms[1].Name = QStringLiteral("Study");
    store().Rooms[1].Devices[0].Name = QStringLiteral("Desk lamp"); // learned code 16
    connect(false);
    open();
    // There are two rooms, and editDevice works on the device tiles of the selected one.
    clickRoom(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TRuimteAppSelHandler& e = editDevice(1);
        click(e.Form().imgCodeSchijfJa);
        e.Form().kanaalBox->setCurrentText(QString::fromLatin1(c.letter));
        e.Form().nummerBox->setCurrentText(QString::fromLatin1(c.number));
        EXPECT_EQ(e.Form().lblCodeInfo->text(), QString::fromUtf8(c.said));
        // The label is hidden whenever there is nothing to say, which the case table gives as an
        // empty text.
        EXPECT_EQ(e.Form().lblCodeInfo->isHidden(), *c.said == '\0');
        // OK stores the shared code, so the next round starts from a device that already shares
        // one and must drop that warning when the boxes move on.
        click(column(e).ButOK);
        EXPECT_FALSE(e.IsOpen()) << "a shared code is a warning, never a refusal";
        EXPECT_EQ(store().Rooms[0].Devices[1].Code, e.Code);
    }
}

TEST_F(Editor, ANewCodeWheelDeviceStartsAtTheFirstFreeLetterAndNumber)
{
    store().CodeWheels = 1;
    addRooms(1, 3); // codes 0, 1, 2: A1, B1, C1
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(3);
    // Choosing code wheels gives the new device a code at once, since the boxes have to show
    // something: codes 0 to 2 are taken, so 3, which is D1. A device without wheels would stay at
    // -1 until OK.
    click(e.Form().imgCodeSchijfJa);
    EXPECT_EQ(e.Form().kanaalBox->currentText(), QStringLiteral("D"));
    EXPECT_EQ(e.Form().nummerBox->currentText(), QStringLiteral("1"));
    EXPECT_EQ(e.Code, 3);
    EXPECT_TRUE(e.Form().lblCodeInfo->isHidden());
}

TEST_F(Editor, ALearnedDeviceShowsItsCodeWithItsLetterAndNumber)
{
    struct Case {
        int code;
        bool isCodeWheel;
        const char* said;
    };
    // The text gives the plain code and the same code as wheels: 37 is 2 * 16 + 5, so F3, and 255
    // is P16. It is left empty for a code-wheel device and for a device without a code.
    const Case cases[] = {
        {37, false, "Learned code: 37 (F3)"},
        {255, false, "Learned code: 255 (P16)"},
        {37, true, ""}, // the wheels show it
        {-1, false, ""}, // nothing learned yet
    };
    store().LanguageIndex = kEnglish;
    store().CodeWheels = 1;
    addRooms(1, 1);
    connect(false);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        store().Rooms[0].Devices[0].Code = c.code;
        store().Rooms[0].Devices[0].IsCodeWheel = c.isCodeWheel ? 1 : 0;
        TRuimteAppSelHandler& e = editDevice(0);
        EXPECT_EQ(e.Form().lblCodeInfo->text(), QString::fromUtf8(c.said));
        click(column(e).ButExit);
    }
}

// A delete that takes scene items and timer actions opens with the way back focused: Enter
// keeps everything. The same holds for deleting a named configuration.
TEST_F(Editor, EnterOnTheDeleteQuestionKeepsTheDevice)
{
    addRooms(1, 2);
    // One scene item on device 1 is enough to make OK ask before it deletes.
    store().Scenes[0].Items[0] = {0, 1, 17};
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(1);
    click(column(e).ButWissen);
    bool backFocused = false;
    NextModal answer([&](QWidget* dialog) {
        auto* meld = static_cast<TfrmMeld*>(dialog);
        // The focus is read while the question is open and before the key is sent, as Enter closes
        // it. btn2 is the button that keeps the device.
        backFocused = meld->focusWidget() == meld->btn2;
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    click(column(e).ButOK);
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(backFocused);
    EXPECT_EQ(store().Rooms[0].DeviceCount(), 2);
    EXPECT_EQ(store().Scenes[0].ItemCount(), 1);
}

// The library picture an edit will take is marked, on its page only; before a click, and
// after wissen, none is.
TEST_F(Editor, TheChosenLibraryPictureIsMarked)
{
    addRooms(1, 1);
    connect(false);
    open();
    TRuimteAppSelHandler& e = editDevice(0);
    // Collects the positions on the page that is showing, 0 to 7, of all marked pictures. A list
    // instead of one number also catches an old mark that was not taken away.
    const auto marked = [&e] {
        std::vector<int> at;
        for (int i = 0; i < 8; ++i)
            if (e.Form().Images[static_cast<std::size_t>(i)]->Marked())
                at.push_back(i);
        return at;
    };
    EXPECT_EQ(marked(), std::vector<int>{}) << "the item's own picture is no library one";
    choosePicture(e, 0, 3);
    EXPECT_EQ(marked(), std::vector<int>{3});
    choosePicture(e, 1, 5);
    EXPECT_EQ(marked(), std::vector<int>{5});
    // The same eight boxes show every page, so the mark has to go when the page is turned and come
    // back with its own page. Otherwise box 5 would mark picture 5 on the first page.
    click(e.Form().Indicators[0]);
    EXPECT_EQ(marked(), std::vector<int>{}) << "picture 13 is on the second page";
    click(e.Form().Indicators[1]);
    EXPECT_EQ(marked(), std::vector<int>{5});
    click(column(e).ButWissen);
    EXPECT_EQ(marked(), std::vector<int>{});
    click(column(e).ButExit);
    // The handler is the same one as before, so a choice kept from the last edit would turn up
    // here.
    editDevice(0);
    EXPECT_EQ(marked(), std::vector<int>{}) << "a new edit starts unmarked";
}

namespace {

// A photo over a device library picture, and the picture as shipped chosen again from the
// picker's "built-in pictures": the library place is as it was, the device's own picture
// stays until the edit takes one.
TEST_F(Editor, TheBuiltInPicturesOfThePickerBringAReplacedLibraryPictureBack)
{
    addRooms(1, 1);
    QImage own(130, 80, QImage::Format_RGB32);
    own.fill(Qt::cyan);
    const int ownBefore = store().CustomAppImageList.Add(own);
    store().Rooms[0].Devices[0].ImageIndex = ownBefore;
    QTemporaryDir pictures;
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(qRgb(200, 120, 40));
    ASSERT_TRUE(photo.save(pictures.filePath(QStringLiteral("photo.png")), "PNG"));
    connect(false);
    open();
    const TilePicture replaced{photo.scaled(130, 80), qRgb(1, 2, 3)};
    // This has to come after open(): the library is filled there, and place 10 does not exist
    // before. It puts the photo in directly, without the picker.
    store().AppImageList.Replace(10, replaced.Image, replaced.Key);

    TRuimteAppSelHandler& e = editDevice(0);
    e.Picker().Form().CurrentFolder = pictures.path();
    click(e.Form().Indicators[1]);
    // Page 1, image 2 is picture 1 * 8 + 2 = 10, the place that now holds the photo.
    click(e.Form().Images[2]);
    ASSERT_EQ(e.SelectedPicture, 10);
    doubleClick(e.Form().Images[2]);
    TImagePickerHandler& picker = e.Picker();
    ASSERT_TRUE(picker.IsOpen());
    QComboBox* places = picker.Form().DriveComboBox1;
    EXPECT_EQ(places->itemText(TPickerForm::kBuiltInEntry), GetLangText(Text::BuiltInPictures));
    EXPECT_NE(places->currentIndex(), TPickerForm::kBuiltInEntry) << "the pick opens in its folder";
    // A photo looked at first: it stays the picker's file, but is not what the built-in
    // pictures' OK takes.
    TThumbnailModel* thumbnails = picker.Form().Thumbnails();
    // The thumbnails are completed while the event loop runs, so it is kept going until they are
    // ready; the test stops here if they are not by the limit.
    ASSERT_TRUE(QTest::qWaitFor([thumbnails] { return thumbnails->IsComplete(); }, kEventLimitMs));
    QListView* files = picker.Form().AdvSmoothImageListBox1;
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(thumbnails->index(0)).center());
    ASSERT_TRUE(picker.Form().SelectedFile.endsWith(QStringLiteral("photo.png")));

    places->setCurrentIndex(TPickerForm::kBuiltInEntry); // as the open list's Enter does
    ASSERT_TRUE(picker.Form().ShowsBuiltIn());
    EXPECT_TRUE(picker.Form().DirectoryListBox1->isHidden());
    ASSERT_EQ(picker.Form().Thumbnails()->rowCount(), BuiltInPictures::kCount);
    // Changing to the built-in pictures selects the one with the same number as the library place
    // and previews it, so OK would take it without another click. Cancel comes next, to show that
    // the preview alone changes nothing.
    EXPECT_EQ(picker.Form().AdvSmoothImageListBox1->currentIndex().row(), 10) << "the place's own one";
    const TilePicture shipped = BuiltInPictures::Picture(PictureLibrary::Devices, 10);
    EXPECT_EQ(picker.Form().imageSelected->Picture(), shipped.Image) << "and shown as the choice";

    // Cancel keeps the photo; OK brings the shipped picture back.
    click(picker.Buttons().Form().ButExit);
    EXPECT_EQ(store().AppImageList.At(10).Image, replaced.Image);
    doubleClick(e.Form().Images[2]);
    ASSERT_TRUE(picker.Form().ShowsBuiltIn()) << "opens where the last pick was";
    // Reopening differs from changing over by hand: the built-in pictures are listed at once, but
    // none is chosen and the preview shows what the place holds now. OK therefore keeps the photo
    // until a picture is clicked.
    EXPECT_EQ(picker.Form().imageSelected->Picture(), replaced.Image) << "the preview shows the current picture";
    EXPECT_EQ(picker.Form().SelectedBuiltIn, -1) << "nothing chosen in this pick yet";
    click(picker.Buttons().Form().ButOK);
    EXPECT_EQ(store().AppImageList.At(10).Image, replaced.Image) << "OK with nothing chosen changes nothing";
    doubleClick(e.Form().Images[2]);
    QListView* list = picker.Form().AdvSmoothImageListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(picker.Form().Thumbnails()->index(10)).center());
    click(picker.Buttons().Form().ButOK);
    EXPECT_FALSE(picker.IsOpen());
    // The picker's OK writes to the library at once, and both the page and the large preview of
    // the editor behind it are refreshed with the shipped picture.
    EXPECT_TRUE(BuiltInPictures::HoldsOwn(store().AppImageList, PictureLibrary::Devices, 10));
    EXPECT_EQ(e.Form().Images[2]->Picture(), shipped.Image);
    EXPECT_EQ(e.Form().imageSelected->Picture(), shipped.Image);

    // Back on a drive the folder tree shows again.
    doubleClick(e.Form().Images[2]);
    places->setCurrentIndex(TPickerForm::kBuiltInEntry + 1);
    EXPECT_FALSE(picker.Form().ShowsBuiltIn());
    EXPECT_FALSE(picker.Form().DirectoryListBox1->isHidden());
    click(picker.Buttons().Form().ButExit);

    click(column(e).ButExit);
    // The editor is left by cancel, which does not undo the change in the library but does keep
    // the device on its own entry of the custom list.
    EXPECT_EQ(store().Rooms[0].Devices[0].ImageIndex, ownBefore);
    EXPECT_EQ(store().CustomAppImageList.At(ownBefore).Image, own) << "the device keeps its own";
}

} // namespace
