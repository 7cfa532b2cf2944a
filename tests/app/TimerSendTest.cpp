/*
 * Completes one new action in a device's timer list, presses OK and checks what reaches the store
 * and a simulated controller. The fixture seeds three actions, so a merge leaves four. The link is
 * set up, with or without a controller, before the overview opens. With one, OK also starts a
 * transfer that must end before its result is read; the expected bytes come from omnivel-cli, run
 * on the saved folder. The last test sends arrow keys through the main window instead.
 */
#include "OverviewFixture.h"

#include "app/BaseForm.h"

#include "device/SimulatedController.h"
#include "support/TimerActions.h"
#include "ui/common/TransferProgress.h"
#include "ui/timers/ProgSelMonth.h"
#include "ui/timers/TimerHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// What omnivel-cli says the controller should hold for the folder's configuration.
QByteArray cliTimerImage(const QString& folder)
{
    // None of these expectations is fatal: if the process fails or prints no JSON, the result is
    // simply empty, and the caller's size check stops the test.
    QProcess process;
    process.start(QStringLiteral(OMNIVEL_CLI), {QStringLiteral("timer-image"), QStringLiteral("--dir"), folder,
                                                QStringLiteral("--json")});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QByteArray bytes;
    const QJsonArray array = QJsonDocument::fromJson(process.readAllStandardOutput()).object()[QStringLiteral("bytes")].toArray();
    for (const QJsonValue& v : array)
        bytes.append(static_cast<char>(v.toInt()));
    return bytes;
}

} // namespace

class TimerSend : public OverviewFixture {
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        addRooms(2, 2);
        store().Scenes[1].Name = QStringLiteral("Night");
        store().Scenes[1].Items[0] = SceneItem{0, 1, 17};
        store().TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 255, 7, 30, 17));
        store().TimerActions.AddIfAbsent(TimerAction(0, 1, 3, 1, 24, 0, 0).Sun(165));
        // Target 18 is the second scene, the one filled above. Its day value 162 is 128 plus the
        // bits of two working days, 2 and 32.
        store().TimerActions.AddIfAbsent(TimerAction(18, 0, 12, 128 + 2 + 32, 22, 0, 18));
    }

    TTimerHandler& openTimerList()
    {
        clickRoom(1);
        clickDevice(1);
        EXPECT_TRUE(buttons().ButTimer->isEnabled());
        click(buttons().ButTimer);
        TTimerHandler& timers = overview->TimerList();
        EXPECT_TRUE(timers.IsOpen());
        EXPECT_EQ(timers.List->Current->RoomIndex, 1);
        EXPECT_EQ(timers.List->Current->DeviceIndex, 1);
        return timers;
    }

    // Completes the new action of device 1.1: every month, Sunday, 08:15, on.
    static void complete(TTimerHandler& timers)
    {
        // The fields are written straight into the current action, past the dialogs, so the lines
        // and buttons have to be refreshed by hand before OK is pressed.
        ProgAktie& a = *timers.List->Current;
        a.Month = 13;
        a.Day = 129;
        a.Hour = 8;
        a.Minute = 15;
        a.Command = 17;
        timers.ShowLines(-1);
        timers.UpdateButtons();
    }
};

TEST_F(TimerSend, OkSendsTheTimerImageThatTheCommandLineComputesForTheFolder)
{
    SimulatedController* controller = connect();
    ASSERT_NE(controller, nullptr);
    open();
    TTimerHandler& timers = openTimerList();
    complete(timers);
    click(timers.Buttons->Form().ButOK);
    EXPECT_FALSE(timers.IsOpen());
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    ASSERT_EQ(store().TimerActions.All.size(), 4u);

    // omnivel-cli reads the folder and not this process's store, so the merged actions must be on
    // disk before it runs.
    ASSERT_TRUE(store().SaveAll().empty());
    const QByteArray expected = cliTimerImage(folder.path());
    // Four actions of five bytes each and an end marker make 21 bytes; only that much of the
    // controller's memory is compared.
    ASSERT_EQ(expected.size(), 5 * 4 + 1);
    const QByteArray sent(reinterpret_cast<const char*>(controller->TimerMemory.data()), expected.size());
    EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
    // The scene table went along.
    EXPECT_EQ(controller->SceneMemory[32 + 1], 0x80 | (17 << 1) | 1);
}

TEST_F(TimerSend, WithoutAControllerOkOnlyMergesAndSaysNothing)
{
    connect(false);
    open();
    TTimerHandler& timers = openTimerList();
    complete(timers);
    // Should a message appear after all, this closes it, so that the test fails instead of hanging
    // in a modal dialog.
    NextModal message([](QWidget* d) { static_cast<QDialog*>(d)->done(1); }, 500);
    click(timers.Buttons->Form().ButOK);
    EXPECT_FALSE(message.Answered());
    EXPECT_EQ(store().TimerActions.All.size(), 4u);
}

TEST_F(TimerSend, AControllerLostDuringTheSendIsReportedAndTheMergeStays)
{
    SimulatedController* controller = connect();
    ASSERT_NE(controller, nullptr);
    open();
    TTimerHandler& timers = openTimerList();
    complete(timers);
    // Gone after the scene table has been read.
    controller->Faults.UnplugAfterReports = 9;
    QString line2;
    // Set up before the click that leads to the message. The text is copied while the dialog is
    // still open; the assertion leaves only this lambda, so with another dialog line2 stays empty
    // and the comparison below fails.
    NextModal message([&](QWidget* d) {
        auto* meld = qobject_cast<TfrmMeld*>(d);
        ASSERT_NE(meld, nullptr);
        line2 = meld->Label2->text();
        click(meld->btn1);
    }, kEventLimitMs, "TfrmMeld");
    click(timers.Buttons->Form().ButOK);
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    ASSERT_TRUE(message.Answered());
    EXPECT_EQ(line2, GetLangText(TTimerHandler::kNotSentRow));
    EXPECT_EQ(store().TimerActions.All.size(), 4u);
    EXPECT_FALSE(GetHidLink().DeviceConnected);
}

// The arrow keys reach the open list through the main window, and only while it is open.
TEST_F(TimerSend, TheMainWindowPassesTheArrowKeysToTheOpenList)
{
    qputenv("OMNIVEL_SIMULATOR", "1");
    TMainForm window;
    qunsetenv("OMNIVEL_SIMULATOR");
    window.show();
    TRuimteUIHandler& rooms = *window.Overview();
    click(rooms.Tiles[0]->Picture);
    click(rooms.DeviceHandler->Tiles[0]->Picture);
    click(rooms.ButtonHandler->Form().ButTimer);
    TTimerHandler& timers = rooms.TimerList();
    ASSERT_TRUE(timers.IsOpen());
    ASSERT_EQ(timers.List->IndexOfCurrent(), 0);
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(timers.List->IndexOfCurrent(), 1);
    QTest::keyClick(&window, Qt::Key_Up);
    EXPECT_EQ(timers.List->IndexOfCurrent(), 0);
    click(timers.Buttons->Form().ButExit);
    // Leaving the list must also clear the window's handler, or later arrow keys would still go to
    // a closed list.
    EXPECT_FALSE(window.ArrowKeyHandler);
}
