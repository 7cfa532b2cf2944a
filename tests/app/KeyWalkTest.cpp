// A small house made and sent with the keys alone: Tab and Shift+Tab through the screen on
// top, the arrows, Space and Enter in the tile rows, Enter as a screen's OK and Escape as
// its way back.
#include "ui/ModalHelper.h"
#include "SimulatedProgram.h"
#include "support/LanguageSetting.h"

#include "app/BaseForm.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/HouseCheck.h"
#include "device/MyDevFunctions.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppButHandler.h"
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
