// A small house made and sent with the keys alone: Tab and Shift+Tab through the screen on
// top, the arrows, Space and Enter in the tile rows, Enter as a screen's OK and Escape as
// its way back.
#include "ui/ModalHelper.h"
#include "SimulatedProgram.h"
#include "support/LanguageSetting.h"

#include "app/BaseForm.h"
#include "core/BuiltInPictures.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/HouseCheck.h"
#include "device/MyDevFunctions.h"
#include "ui/common/ScreenFocus.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/PickerForm.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/ThumbnailModel.h"
#include "ui/rooms/RuimteAppSel.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/scenes/SceneInhoudHandler.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"
#include "ui/timers/ProgSelAktie.h"
#include "ui/timers/ProgSelDayDate.h"
#include "ui/timers/ProgSelMonth.h"
#include "ui/timers/ProgSetTime.h"
#include "ui/timers/TimerButHandler.h"
#include "ui/timers/TimerForm.h"
#include "ui/timers/TimerHandler.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QtMath>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The focused control; in a dialog its own (the offscreen platform may leave the dialog
// inactive, but its focus moves all the same).
QWidget* focused()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget* widget = QApplication::focusWidget())
        return widget;
    // After a dialog the window may not be active again; its focus stayed where it was.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainForm*>(top); main && main->isVisible())
            return main->focusWidget() ? main->focusWidget() : main;
    return nullptr;
}

// One key to whatever has the focus; a key that starts a transfer returns once it ended.
void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = focused();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
    EXPECT_TRUE(WaitFor([] { return !TransferRunning(); }));
}

// Tab until `target` has the focus, at most twice round any screen.
bool tabTo(const QWidget* target, bool back = false)
{
    for (int i = 0; i < 80 && focused() != target; ++i) {
        key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focused() == target;
}

void retype(const QString& text)
{
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), text);
}

// A timer dialog answered with keys: `use` works in it, then Tab to its OK and Enter.
template <typename Dialog>
void answer(const char* kind, std::function<void(Dialog&)> use)
{
    auto* next = new NextModal(
        [use](QWidget* d) {
            auto& dialog = *static_cast<Dialog*>(d);
            use(dialog);
            EXPECT_TRUE(tabTo(dialog.ButOK));
            key(Qt::Key_Return);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog.reject();
            }
        },
        kEventLimitMs, kind);
    key(Qt::Key_Return); // on the column: its dialog opens
    EXPECT_TRUE(next->Answered()) << kind;
    delete next;
}

} // namespace

class KeyWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UseSimulatedProgram(folder);
        SetLanguageSetting(1);
        ReloadLoadSave();
        window = std::make_unique<TMainForm>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(GetHidLink().DeviceConnected);
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("OMNIVEL_SIMULATOR");
        GetHidLink().Shutdown();
        SetLanguageSetting(-1);
        ReloadLoadSave();
    }

    TRuimteUIHandler& overview() { return *window->Overview(); }
    TLoadSave& store() { return *GetLoadSave(); }

    // The column of the selected timer line that Tab stops at.
    TClickLabel* selectedColumn(TTimerHandler& timers, int column)
    {
        for (const TfrmTimer::Line& line : timers.Form->Lines) {
            TClickLabel* labels[] = {line.LM, line.LD, line.LT, line.LA};
            if (labels[column]->focusPolicy() & Qt::TabFocus)
                return labels[column];
        }
        return nullptr;
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> window;
};

TEST_F(KeyWalk, AHouseIsMadeAndSentWithTheKeysAlone)
{
    // 1. A room: Tab to the empty house's first tile, Enter opens the editor.
    EXPECT_EQ(focused(), window.get()) << "nothing is pressed by a first Enter";
    ASSERT_TRUE(tabTo(overview().Tiles[0]->Background));
    EXPECT_TRUE(FocusMark::Shows(focused()));
    key(Qt::Key_Return);
    TRuimteAppSelHandler& rooms = overview().RoomEditor();
    ASSERT_TRUE(rooms.IsOpen());
    EXPECT_EQ(focused(), rooms.Form().edtOmschrijving);
    QTest::keyClicks(focused(), QStringLiteral("Hall"));
    ASSERT_TRUE(tabTo(rooms.Form().Images[2]));
    key(Qt::Key_Space);
    ASSERT_TRUE(tabTo(rooms.Form().edtOmschrijving, true));
    key(Qt::Key_Return); // the editor's OK
    EXPECT_FALSE(rooms.IsOpen());
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Hall"));
    EXPECT_EQ(focused(), overview().Tiles[0]->Background) << "back where the editor was opened";

    // 2. A device in it, the same way; its OK pressed with Space.
    ASSERT_TRUE(tabTo(overview().DeviceHandler->Tiles[0]->Background));
    key(Qt::Key_Return);
    TRuimteAppSelHandler& devices = overview().DeviceEditor();
    ASSERT_TRUE(devices.IsOpen());
    QTest::keyClicks(focused(), QStringLiteral("Lamp"));
    ASSERT_TRUE(tabTo(devices.Form().Images[1]));
    key(Qt::Key_Space);
    ASSERT_TRUE(tabTo(devices.Buttons().Form().ButOK));
    key(Qt::Key_Space);
    EXPECT_FALSE(devices.IsOpen());
    EXPECT_EQ(store().Rooms[0].Devices[0].Name, QStringLiteral("Lamp"));

    // 3. A scene item: scenes, Enter on the first scene, Enter on its first slot, the
    // chooser's device and "on", OK; Enter is the editor's OK, Escape the overview's terug.
    ASSERT_TRUE(tabTo(overview().ButtonHandler->Form().ButScene));
    key(Qt::Key_Return);
    TScenesOverzichtHandler& scenes = *overview().ScenesOverview;
    ASSERT_TRUE(tabTo(scenes.Tiles[0]->imgS));
    key(Qt::Key_Return);
    TSceneInhoudHandler& editor = *scenes.ContentEditor;
    ASSERT_TRUE(editor.IsShown());
    ASSERT_EQ(focused(), editor.Form.edtOmschrijving);
    QTest::keyClicks(focused(), QStringLiteral("Evening"));
    ASSERT_TRUE(tabTo(editor.Tiles[0]->imgSI));
    key(Qt::Key_Return);
    TSceneRuimteUIHandler& chooser = *editor.Chooser;
    ASSERT_TRUE(chooser.IsShown());
    ASSERT_TRUE(tabTo(chooser.Devices().Tiles[0]->Background));
    key(Qt::Key_Space);
    ASSERT_TRUE(tabTo(chooser.Buttons().Form().ButOn));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo(chooser.Buttons().Form().ButOK));
    key(Qt::Key_Return);
    EXPECT_FALSE(chooser.IsShown());
    EXPECT_EQ(focused(), editor.Form.edtOmschrijving);
    key(Qt::Key_Return);
    EXPECT_FALSE(editor.IsShown());
    EXPECT_EQ(store().Scenes[0].Name, QStringLiteral("Evening"));
    const SceneItem item = store().Scenes[0].Items[0];
    EXPECT_EQ((std::array<int, 3>{item.RoomIndex, item.DeviceIndex, item.Command}), (std::array<int, 3>{0, 0, 17}));
    EXPECT_EQ(focused(), scenes.Tiles[0]->imgS);
    key(Qt::Key_Escape);
    EXPECT_TRUE(scenes.Form.pnl16Scenes->isHidden());

    // 4. A timer action for the lamp: Enter on each column of the new line opens its
    // dialog, answered with keys too; OK sends it.
    ASSERT_TRUE(tabTo(overview().ButtonHandler->Form().ButTimer));
    key(Qt::Key_Return);
    TTimerHandler& timers = overview().TimerList();
    ASSERT_TRUE(timers.IsOpen());
    ASSERT_TRUE(tabTo(selectedColumn(timers, 0)));
    answer<TFormMaand>("TFormMaand", [](TFormMaand& d) {
        ASSERT_TRUE(tabTo(d.MonthButtons[12]));
        key(Qt::Key_Space);
    });
    ASSERT_TRUE(tabTo(selectedColumn(timers, 1)));
    answer<TFormDagDatum>("TFormDagDatum", [](TFormDagDatum& d) {
        ASSERT_TRUE(tabTo(d.ButElkeDag));
        key(Qt::Key_Space);
    });
    ASSERT_TRUE(tabTo(selectedColumn(timers, 2)));
    {
        // The time is typed; Enter in its field is the dialog's OK.
        NextModal time(
            [](QWidget* d) {
                auto& dialog = *static_cast<TFormTijd*>(d);
                EXPECT_TRUE(tabTo(dialog.EdUur));
                retype(QStringLiteral("07"));
                EXPECT_TRUE(tabTo(dialog.EdMinuut));
                retype(QStringLiteral("30"));
                key(Qt::Key_Return);
                if (dialog.isVisible()) {
                    ADD_FAILURE() << "the time dialog is still open";
                    dialog.reject();
                }
            },
            kEventLimitMs, "TFormTijd");
        key(Qt::Key_Return);
        EXPECT_TRUE(time.Answered());
    }
    ASSERT_TRUE(tabTo(selectedColumn(timers, 3)));
    answer<TFormAktie>("TFormAktie", [](TFormAktie& d) {
        ASSERT_TRUE(tabTo(d.ButOn));
        key(Qt::Key_Space);
    });
    const ProgAktie& action = *timers.List->Current;
    EXPECT_TRUE(action.IsValid());
    EXPECT_EQ((std::array<int, 5>{action.Month, action.Day, action.Hour, action.Minute, action.Command}),
              (std::array<int, 5>{13, 255, 7, 30, 17}));
    ASSERT_TRUE(tabTo(timers.Buttons->Form().ButOK));
    QSignalSpy compared(window->HouseCheck(), &THouseCheck::compared);
    key(Qt::Key_Return);
    EXPECT_FALSE(timers.IsOpen());
    ASSERT_EQ(store().TimerActions.All.size(), 1u);

    // 5. Sent: the controller holds the scene table and the timer program of this house
    // (read once the program's own compare after the send has ended).
    ASSERT_TRUE(WaitFor([&] { return compared.count() > 0 && !window->HouseCheck()->IsRunning(); }));
    TCommunicatie communicatie;
    const TCommunicatie::VerifyResult held = communicatie.VerifyEach();
    EXPECT_TRUE(held.Complete);
    EXPECT_TRUE(held.SceneTable);
    EXPECT_TRUE(held.TimerProgram);
}

TEST_F(KeyWalk, TheArrowsMoveTheSelectionOverThePageEdgeAndTabNeverStopsOnACoveredScreen)
{
    for (int r = 0; r < 5; ++r) {
        RoomRecord& room = store().Rooms[static_cast<std::size_t>(r)];
        room.Name = QStringLiteral("Room %1").arg(r);
        room.ImageIndex = 0;
    }
    overview().ReloadImages();
    ASSERT_TRUE(tabTo(overview().Tiles[0]->Background));

    // Right past the fourth room: the next page, its first tile (room 5); Left comes back.
    const struct {
        int key;
        int page, tile;
    } steps[] = {{Qt::Key_Right, 0, 1}, {Qt::Key_Right, 0, 2}, {Qt::Key_Right, 0, 3}, {Qt::Key_Right, 1, 0},
                 {Qt::Key_Right, 1, 1}, // the new-item tile
                 {Qt::Key_Right, 1, 1}, // nothing beyond it
                 {Qt::Key_Left, 1, 0},  {Qt::Key_Left, 0, 3}};
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(overview().PageIndicator->CurrentPage, s.page);
        EXPECT_EQ(overview().SelectedTile, s.tile);
        EXPECT_EQ(focused(), overview().Tiles[static_cast<std::size_t>(s.tile)]->Background);
        EXPECT_EQ(overview().DeviceHandler->CurrentRoom, s.page * 4 + s.tile);
    }

    // Over the scenes overview Tab stays on it: never a control of the overview below.
    ASSERT_TRUE(tabTo(overview().ButtonHandler->Form().ButScene));
    key(Qt::Key_Space);
    TScenesOverzichtHandler& scenes = *overview().ScenesOverview;
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Tab);
        QWidget* at = focused();
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(scenes.Form.pnl16Scenes->isAncestorOf(at) || window->ButtonPanel->isAncestorOf(at))
            << at->objectName().toStdString();
        EXPECT_FALSE(overview().Form->pnlRuimteApparaat->isAncestorOf(at)) << at->objectName().toStdString();
        EXPECT_FALSE(overview().ButtonHandler->Form().MainBtnContainer->isAncestorOf(at)) << at->objectName().toStdString();
        EXPECT_TRUE(at->isEnabled() && at->isVisible()) << at->objectName().toStdString();
    }
    // Down moves a line in the grid of scenes; Escape goes back.
    ASSERT_TRUE(tabTo(scenes.Tiles[0]->imgS));
    key(Qt::Key_Down);
    EXPECT_EQ(scenes.Selected, 4);
    key(Qt::Key_Escape);
    EXPECT_TRUE(scenes.Form.pnl16Scenes->isHidden());
    EXPECT_FALSE(scenes.Form.pnl16Scenes->isAncestorOf(focused()));
    EXPECT_TRUE(focused() && focused()->isVisible());
}

TEST_F(KeyWalk, OnlyTheKeyboardShowsTheFocusMarkAndAClickLeavesNoFrame)
{
    RoomRecord& room = store().Rooms[0];
    room.Name = QStringLiteral("Hall");
    room.ImageIndex = 0;
    room.Devices[0] = DeviceRecord{QStringLiteral("Lamp"), 0, 1, 0, 5, 8};
    overview().ReloadImages();
    TGradBtn* on = overview().ButtonHandler->Form().ButOn;
    TGradBtn* off = overview().ButtonHandler->Form().ButOff;
    // The ring's amber, a few pixels inside the left edge at half height.
    const auto ringShown = [](const TGradBtn* b) {
        const QImage image = b->RenderImage();
        const QColor c = image.pixelColor(qRound(3 * image.devicePixelRatio()), image.height() / 2);
        return c.red() > 200 && c.green() > 140 && c.green() < 200 && c.blue() < 60;
    };

    QTest::mouseClick(on, Qt::LeftButton, {}, on->rect().center());
    EXPECT_TRUE(on->hasFocus());
    EXPECT_FALSE(FocusMark::Shows(on));
    EXPECT_FALSE(ringShown(on)) << "a click leaves no frame";

    ASSERT_TRUE(tabTo(off));
    EXPECT_TRUE(FocusMark::Shows(off));
    EXPECT_TRUE(ringShown(off));
    EXPECT_FALSE(ringShown(on));

    // The mouse again: the mark goes with the press.
    QTest::mouseClick(overview().Tiles[0]->Picture, Qt::LeftButton, {}, overview().Tiles[0]->Picture->rect().center());
    EXPECT_FALSE(ringShown(off));
    EXPECT_FALSE(FocusMark::Shows(QApplication::focusWidget()));
}

// Closing a screen with its way back gives the focus to the button that opened it, so the
// next Enter opens that screen again and never lands on "off" or "exit".
TEST_F(KeyWalk, AScreenClosedGivesTheFocusBackToTheButtonThatOpenedIt)
{
    TfrmRuimteAppButInterface& column = overview().ButtonHandler->Form();
    for (QWidget* opener : {static_cast<QWidget*>(column.ButScene), static_cast<QWidget*>(column.ButExtra)}) {
        SCOPED_TRACE(opener->objectName().toStdString());
        ASSERT_TRUE(tabTo(opener));
        key(Qt::Key_Return);
        EXPECT_NE(focused(), opener) << "the screen is on top";
        key(Qt::Key_Escape);
        DrainEvents(); // the column of the closed screen goes after its panel
        EXPECT_EQ(focused(), opener) << (focused() ? focused()->objectName().toStdString() : "none") << " "
                                     << (focused() ? focused()->metaObject()->className() : "");
    }
}

// A closed drop-down list keeps its value on a bare arrow: the arrow opens it, and the choice
// is taken in the open list (Enter), or left (Escape).
TEST_F(KeyWalk, AnArrowOnAClosedDropDownOpensItAndChangesNothing)
{
    TfrmRuimteAppButInterface& column = overview().ButtonHandler->Form();
    ASSERT_TRUE(tabTo(column.ButExtra));
    key(Qt::Key_Return);
    auto* language = window->findChild<QComboBox*>(QStringLiteral("cmbxTaal"));
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(tabTo(language));
    const int before = language->currentIndex();
    for (int arrow : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End}) {
        SCOPED_TRACE(arrow);
        QTest::keyClick(language, static_cast<Qt::Key>(arrow));
        EXPECT_EQ(language->currentIndex(), before);
        EXPECT_TRUE(language->view()->isVisible()) << "the list is open";
        QTest::keyClick(language->view(), Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([language] { return !language->view()->isVisible(); }));
        EXPECT_EQ(language->currentIndex(), before);
    }
    key(Qt::Key_Escape); // leaves the settings unchanged
}

namespace {

// Pixels of the ring's amber in `area` (window coordinates) of `window` as it is drawn now.
int amberIn(QWidget* window, const QRect& area)
{
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(qFloor(area.left() * ratio), qFloor(area.top() * ratio)),
                       QPoint(qCeil(area.right() * ratio), qCeil(area.bottom() * ratio)));
    int amber = 0;
    for (int y = std::max(0, pixels.top()); y <= std::min(image.height() - 1, pixels.bottom()); ++y)
        for (int x = std::max(0, pixels.left()); x <= std::min(image.width() - 1, pixels.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            amber += c.red() > 220 && c.green() > 150 && c.green() < 205 && c.blue() < 70 ? 1 : 0;
        }
    return amber;
}

// Where a control and a ring around it lie in its window.
QRect ringArea(const QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size()).adjusted(-5, -5, 5, 5);
}

// Tabs once round the controls of the screen or dialog on top: each control the focus
// reaches shows the ring while it has the focus and loses it when the focus goes on.
void expectEveryStopRinged(const char* where, int stops)
{
    SCOPED_TRACE(where);
    QWidget* previous = nullptr;
    int previousAmber = 0;
    for (int i = 0; i <= stops; ++i) {
        key(Qt::Key_Tab);
        QWidget* now = focused();
        ASSERT_NE(now, nullptr);
        QWidget* window = now->window();
        if (previous && previous != now && previous->window() == window) {
            EXPECT_GE(previousAmber - amberIn(window, ringArea(previous)), 40)
                << previous->metaObject()->className() << " " << previous->objectName().toStdString()
                << ": the ring goes with the focus";
        }
        if (i == stops)
            break;
        previousAmber = amberIn(window, ringArea(now));
        EXPECT_GE(previousAmber, 60) << now->metaObject()->className() << " " << now->objectName().toStdString()
                                     << " shows no ring";
        previous = now;
    }
}

} // namespace

// A photo of the household's chosen with the keys alone, and the library picture it replaced
// brought back the same way: the arrows move in the editor's pictures and the thumbnails,
// the drop-down of places opens on an arrow and takes "built-in pictures" with Enter.
TEST_F(KeyWalk, APhotoIsChosenInThePickerAndTheBuiltInPictureBroughtBackByKeys)
{
    QTemporaryDir photos;
    const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200)};
    for (int i = 0; i < 3; ++i) {
        QImage photo(260, 160, QImage::Format_RGB32);
        photo.fill(colours[i]);
        ASSERT_TRUE(photo.save(photos.filePath(QStringLiteral("photo%1.png").arg(i)), "PNG"));
    }
    store().Rooms[0] = RoomRecord{QStringLiteral("Hall"), 0};
    overview().ReloadImages();
    ASSERT_TRUE(tabTo(overview().Tiles[0]->Background));
    key(Qt::Key_Return);
    TRuimteAppSelHandler& rooms = overview().RoomEditor();
    ASSERT_TRUE(rooms.IsOpen());
    rooms.Picker().Form().CurrentFolder = photos.path();

    // The arrows walk the grid of library pictures: Right along the line, Down a line.
    const auto& images = rooms.Form().Images;
    ASSERT_TRUE(tabTo(images[1]));
    const struct {
        int key, to;
    } moves[] = {{Qt::Key_Right, 2}, {Qt::Key_Down, 6}, {Qt::Key_Down, 6}, {Qt::Key_Left, 5}, {Qt::Key_Up, 1},
                 {Qt::Key_Right, 2}};
    for (const auto& m : moves) {
        key(m.key);
        EXPECT_EQ(focused(), images[static_cast<std::size_t>(m.to)]) << m.to;
    }
    EXPECT_TRUE(FocusMark::Shows(images[2]));
    key(Qt::Key_Return); // chooses picture 2 and opens the picker on it
    TImagePickerHandler& picker = rooms.Picker();
    ASSERT_TRUE(picker.IsOpen());
    ASSERT_EQ(rooms.SelectedPicture, 2);
    TThumbnailModel* thumbnails = picker.Form().Thumbnails();
    ASSERT_TRUE(WaitFor([thumbnails] { return thumbnails->IsComplete(); }));
    ASSERT_EQ(thumbnails->rowCount(), 3);

    // Tab reaches the thumbnails; Right moves to the second photo and shows it.
    QListView* list = picker.Form().AdvSmoothImageListBox1;
    ASSERT_TRUE(tabTo(list)) << "the thumbnails are a Tab stop";
    EXPECT_TRUE(FocusMark::Shows(list));
    EXPECT_GE(amberIn(window.get(), ringArea(list)), 200) << "the current thumbnail is ringed";
    key(Qt::Key_Right);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_TRUE(picker.Form().SelectedFile.endsWith(QStringLiteral("photo1.png")));
    key(Qt::Key_Return); // the picker's OK
    ASSERT_TRUE(WaitFor([&picker] { return !picker.IsOpen(); }));
    EXPECT_EQ(store().RuimteImageList.At(2).Image.pixel(65, 40), colours[1]);
    EXPECT_FALSE(BuiltInPictures::HoldsOwn(store().RuimteImageList, PictureLibrary::Rooms, 2));

    // Back: the picker again, the places' drop-down opened with an arrow, Home, Enter.
    ASSERT_TRUE(tabTo(images[2]));
    key(Qt::Key_Return);
    ASSERT_TRUE(picker.IsOpen());
    QComboBox* places = picker.Form().DriveComboBox1;
    ASSERT_TRUE(tabTo(places));
    const int placeBefore = places->currentIndex();
    EXPECT_GE(amberIn(window.get(), ringArea(places)), 200) << "the drop-down shows the ring";
    key(Qt::Key_Up);
    EXPECT_EQ(places->currentIndex(), placeBefore) << "a closed drop-down keeps its value";
    ASSERT_TRUE(places->view()->isVisible());
    QTest::keyClick(places->view(), Qt::Key_Home);
    QTest::keyClick(places->view(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([places] { return !places->view()->isVisible(); }));
    ASSERT_TRUE(picker.Form().ShowsBuiltIn());
    EXPECT_EQ(list->currentIndex().row(), 2) << "the place's own picture";
    EXPECT_EQ(picker.Form().imageSelected->Picture(), BuiltInPictures::Image(PictureLibrary::Rooms, 2));
    ASSERT_TRUE(tabTo(list));
    key(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&picker] { return !picker.IsOpen(); }));
    EXPECT_TRUE(BuiltInPictures::HoldsOwn(store().RuimteImageList, PictureLibrary::Rooms, 2));
    EXPECT_TRUE(rooms.IsOpen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(rooms.IsOpen());
}

// In the month, day and command dialogs the arrows move between the buttons as they stand:
// along a line, to the nearest of the next line, nothing past the edge.
TEST_F(KeyWalk, TheArrowsWalkTheButtonGridsOfTheTimerDialogs)
{
    store().Rooms[0] = RoomRecord{QStringLiteral("Hall"), 0};
    store().Rooms[0].Devices[0] = DeviceRecord{QStringLiteral("Lamp"), 0, 0, 1, 5, 8};
    overview().ReloadImages();
    ASSERT_TRUE(tabTo(overview().DeviceHandler->Tiles[0]->Background));
    ASSERT_TRUE(tabTo(overview().ButtonHandler->Form().ButTimer));
    key(Qt::Key_Return);
    TTimerHandler& timers = overview().TimerList();
    ASSERT_TRUE(timers.IsOpen());

    ASSERT_TRUE(tabTo(selectedColumn(timers, 0)));
    answer<TFormMaand>("TFormMaand", [](TFormMaand& d) {
        ASSERT_TRUE(tabTo(d.MonthButtons[0]));
        // January .. March on the first line, December's line, then "every month" below.
        const struct {
            int key, month;
        } moves[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 3}, {Qt::Key_Down, 6},
                     {Qt::Key_Down, 9},  {Qt::Key_Down, 12}, {Qt::Key_Down, 13}, {Qt::Key_Down, 13},
                     {Qt::Key_Up, 11},   {Qt::Key_Left, 10}, {Qt::Key_Up, 7}};
        for (const auto& m : moves) {
            key(m.key);
            EXPECT_EQ(focused(), d.MonthButtons[static_cast<std::size_t>(m.month - 1)]) << m.month;
        }
        key(Qt::Key_Space);
        EXPECT_EQ(d.Month, 7);
    });
    EXPECT_EQ(timers.List->Current->Month, 7);

    ASSERT_TRUE(tabTo(selectedColumn(timers, 1)));
    answer<TFormDagDatum>("TFormDagDatum", [](TFormDagDatum& d) {
        ASSERT_TRUE(tabTo(d.ButWeekdagen));
        key(Qt::Key_Space);
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), d.ButDatum);
        key(Qt::Key_Up);
        EXPECT_EQ(focused(), d.ButWeekdagen);
        // Monday Tuesday / Wednesday Thursday / Friday Saturday / Sunday "every day".
        ASSERT_TRUE(tabTo(d.DayButtons[0]));
        key(Qt::Key_Right);
        EXPECT_EQ(focused(), d.DayButtons[1]);
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), d.DayButtons[3]);
        key(Qt::Key_Space); // Thursday
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), d.ButElkeDag);
        key(Qt::Key_Left);
        EXPECT_EQ(focused(), d.DayButtons[6]);
        key(Qt::Key_Space); // Sunday
        key(Qt::Key_Left);
        EXPECT_EQ(focused(), d.DayButtons[6]) << "nothing past the edge";
    });
    EXPECT_EQ(timers.List->Current->Day, 128 | 16 | 1);

    ASSERT_TRUE(tabTo(selectedColumn(timers, 3)));
    answer<TFormAktie>("TFormAktie", [](TFormAktie& d) {
        ASSERT_TRUE(tabTo(d.ButOn));
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), d.ButDimmer);
        key(Qt::Key_Right);
        EXPECT_EQ(focused(), d.ButDimDn);
        key(Qt::Key_Right);
        EXPECT_EQ(focused(), d.ButDimUp);
        key(Qt::Key_Space);
        key(Qt::Key_Up);
        EXPECT_EQ(focused(), d.ButOff);
    });
    EXPECT_EQ(timers.List->Current->Command, 9);
    key(Qt::Key_Escape);
}

// Every control the keys reach shows the ring, on the screens and in the dialogs: the
// program's own buttons, pictures, labels and tiles, and the drop-downs, fields and lists.
TEST_F(KeyWalk, EveryControlTheKeysReachShowsTheRing)
{
    store().CodeWheels = 1;
    store().Rooms[0] = RoomRecord{QStringLiteral("Hall"), 0};
    store().Rooms[0].Devices[0] = DeviceRecord{QStringLiteral("Lamp"), 0, 0, 1, 5, 8};
    overview().ReloadImages();
    const auto stops = [this] { return static_cast<int>(ScreenFocus::Stops(window->MainPanel, window->ButtonPanel).size()); };

    ASSERT_TRUE(tabTo(overview().Tiles[0]->Background));
    expectEveryStopRinged("overview", stops());

    ASSERT_TRUE(tabTo(overview().DeviceHandler->Tiles[0]->Background));
    key(Qt::Key_Return);
    TRuimteAppSelHandler& devices = overview().DeviceEditor();
    ASSERT_TRUE(devices.IsOpen());
    ASSERT_TRUE(tabTo(devices.Form().imgCodeSchijfJa));
    key(Qt::Key_Space); // the code wheels: their two drop-downs show
    expectEveryStopRinged("device editor", stops());

    ASSERT_TRUE(tabTo(devices.Form().Images[0]));
    key(Qt::Key_Return);
    ASSERT_TRUE(devices.Picker().IsOpen());
    expectEveryStopRinged("picker", stops());
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    ASSERT_FALSE(devices.IsOpen());

    ASSERT_TRUE(tabTo(overview().ButtonHandler->Form().ButTimer));
    key(Qt::Key_Return);
    TTimerHandler& timers = overview().TimerList();
    ASSERT_TRUE(timers.IsOpen());
    expectEveryStopRinged("timer list", stops());
    const struct {
        int column;
        const char* kind;
    } dialogs[] = {{0, "TFormMaand"}, {1, "TFormDagDatum"}, {2, "TFormTijd"}, {3, "TFormAktie"}};
    for (const auto& d : dialogs) {
        ASSERT_TRUE(tabTo(selectedColumn(timers, d.column)));
        NextModal walk(
            [](QWidget* dialog) {
                // Painted as a person sees it: the dialog is the active window (the
                // offscreen platform may leave the window active behind it).
                QApplication::setActiveWindow(dialog);
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                int count = 0;
                for (QWidget* w : dialog->findChildren<QWidget*>())
                    count += ScreenFocus::IsStop(w) ? 1 : 0;
                expectEveryStopRinged(dialog->metaObject()->className(), count);
                static_cast<QDialog*>(dialog)->reject();
            },
            kEventLimitMs, d.kind);
        key(Qt::Key_Return);
        EXPECT_TRUE(walk.Answered()) << d.kind;
    }
    key(Qt::Key_Escape);

    // The scenes overview, a scene's content and the chooser of one of its items, with the
    // window active again after the dialogs.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(tabTo(overview().ButtonHandler->Form().ButScene));
    key(Qt::Key_Return);
    TScenesOverzichtHandler& scenes = *overview().ScenesOverview;
    expectEveryStopRinged("scenes overview", stops());
    ASSERT_TRUE(tabTo(scenes.Tiles[0]->imgS));
    key(Qt::Key_Return);
    TSceneInhoudHandler& content = *scenes.ContentEditor;
    ASSERT_TRUE(content.IsShown());
    expectEveryStopRinged("scene content", stops());
    ASSERT_TRUE(tabTo(content.Tiles[0]->imgSI));
    key(Qt::Key_Return);
    ASSERT_TRUE(content.Chooser->IsShown());
    expectEveryStopRinged("target chooser", stops());
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Escape);
    EXPECT_TRUE(scenes.Form.pnl16Scenes->isHidden());
}

// A drop-down list changes its value only in its open list, with Enter or Space: here the
// letter of a code wheel in the device editor.
TEST_F(KeyWalk, AnOpenDropDownTakesItsChoiceWithEnterOrSpace)
{
    store().CodeWheels = 1;
    store().Rooms[0] = RoomRecord{QStringLiteral("Hall"), 0};
    store().Rooms[0].Devices[0] = DeviceRecord{QStringLiteral("Lamp"), 0, 1, 0, 0, 8};
    overview().ReloadImages();
    ASSERT_TRUE(tabTo(overview().DeviceHandler->Tiles[0]->Background));
    key(Qt::Key_Return);
    TRuimteAppSelHandler& devices = overview().DeviceEditor();
    ASSERT_TRUE(devices.IsOpen());
    QComboBox* letter = devices.Form().kanaalBox;
    ASSERT_TRUE(tabTo(letter));
    ASSERT_EQ(letter->currentText(), QStringLiteral("A"));
    for (int take : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(take);
        const int before = letter->currentIndex();
        key(Qt::Key_Down);
        EXPECT_EQ(letter->currentIndex(), before) << "a bare arrow only opens the list";
        ASSERT_TRUE(letter->view()->isVisible());
        QTest::keyClick(letter->view(), Qt::Key_Down);
        EXPECT_EQ(letter->currentIndex(), before) << "moving in the open list takes nothing yet";
        QTest::keyClick(letter->view(), static_cast<Qt::Key>(take));
        ASSERT_TRUE(WaitFor([letter] { return !letter->view()->isVisible(); }));
        EXPECT_EQ(letter->currentIndex(), before + 1);
    }
    EXPECT_EQ(devices.Code, 2) << "C1";
    // A typed letter looks in the opened list; the choice is still Enter's.
    QTest::keyClick(letter, Qt::Key_K);
    EXPECT_EQ(letter->currentText(), QStringLiteral("C"));
    ASSERT_TRUE(letter->view()->isVisible());
    EXPECT_EQ(letter->view()->currentIndex().data().toString(), QStringLiteral("K"));
    QTest::keyClick(letter->view(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([letter] { return !letter->view()->isVisible(); }));
    EXPECT_EQ(letter->currentText(), QStringLiteral("K"));
    key(Qt::Key_Escape);
}
