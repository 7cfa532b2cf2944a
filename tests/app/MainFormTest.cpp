/*
 * Runs the application's main window and its one-instance guard against a simulated controller and
 * a temporary data folder. The guard tests use plain TEST and a key or lock of their own, while
 * the window tests share a fixture that sets up the simulated program and afterwards resets what
 * is process-wide. A window test first puts the environment, language or data file in place, then
 * calls ReloadLoadSave, and only then builds TMainForm, because the window takes its starting
 * state from them. A modal dialog blocks the code that opens it, so its NextModal answer is
 * registered before the step that can bring the dialog up.
 */
#include "ui/ModalHelper.h"
#include "SimulatedProgram.h"
#include "support/LanguageSetting.h"

#include "app/BaseForm.h"
#include "app/SingleInstance.h"
#include "app/UpdateFlash.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "ui/common/LinkStatusMark.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "support/Waiting.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

TEST(SingleInstance, ASecondStartEndsAndBringsTheFirstToTheFront)
{
    // A fresh random key for every run keeps the lock apart from that of an installed program or
    // of another test run at the same moment.
    const QString key = QStringLiteral("omnivel-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstanceGuard first(key);
    ASSERT_EQ(first.TryAcquire(), SingleInstanceGuard::Start::First);
    int activated = 0;
    // The handler is set before the second guard starts, so the activation that start sends is
    // counted.
    first.OnActivate = [&] { ++activated; };

    SingleInstanceGuard second(key);
    EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Start::OtherActivated);
    // The count is waited for, because the message reaches the first guard through the event loop
    // and TryAcquire may return before it has been handled.
    EXPECT_TRUE(WaitFor([&] { return activated == 1; }));

    // A restart after a language change gets in while the old instance is still ending.
    first.Release();
    SingleInstanceGuard restarted(key);
    EXPECT_EQ(restarted.TryAcquire(), SingleInstanceGuard::Start::First);
}

#if defined(Q_OS_UNIX) // the numeric user id
TEST(SingleInstance, IsKeyedOnTheNumericUserIdInTheUsersRuntimeFolder)
{
    const QByteArray user = qgetenv("USER");
    qunsetenv("USER");
    // The key is taken once without USER and once with a foreign name. Equal results show that the
    // variable plays no part in it.
    const QString withoutUser = SingleInstanceGuard::DefaultKey();
    qputenv("USER", "someone-else");
    const QString otherUser = SingleInstanceGuard::DefaultKey();
    // The old value goes back before the checks, so a failing one cannot leave the changed name
    // behind for later tests.
    qputenv("USER", user);
    // For user id 1000 the expected key is omnivel-1000. The cast gives arg() one fixed integer
    // type, whatever the width of uid_t.
    EXPECT_EQ(withoutUser, QStringLiteral("omnivel-%1").arg(static_cast<qulonglong>(::getuid())));
    EXPECT_EQ(otherUser, withoutUser) << "the environment does not choose the key";

    // This guard never acquires anything; it is only asked for the paths it would use.
    SingleInstanceGuard guard;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    // absolutePath() drops the file name, so a lock at /run/user/1000/x.lock compares as
    // /run/user/1000.
    EXPECT_EQ(QFileInfo(guard.LockPath()).absolutePath(), QDir(runtime).absolutePath());
    EXPECT_EQ(QFileInfo(guard.ServerName()).absolutePath(), QDir(runtime).absolutePath());
    EXPECT_FALSE(guard.LockPath().startsWith(QDir::tempPath() + QStringLiteral("/omnivel")));
}
#endif

TEST(SingleInstance, AStartThatCannotReachTheRunningInstanceSaysSo)
{
    // An instance that holds the lock but never answers (hung, or its socket removed).
    const QString key = QStringLiteral("omnivel-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // The probe only tells where the lock file lies. The lock itself is taken by a bare QLockFile,
    // so nothing listens under the server name.
    SingleInstanceGuard probe(key);
    QLockFile held(probe.LockPath());
    ASSERT_TRUE(held.tryLock(0));

    SingleInstanceGuard second(key);
    // One attempt is enough, since no answer can come, and it keeps the test short.
    second.ConnectAttempts = 1;
    EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Start::OtherUnreachable);
}

// Googletest makes a new fixture object for each test, so each gets its own empty folder. The
// environment variables, the UseDeviceThread flag, the link and the language setting outlive that
// object, and TearDown has to reset them or the next test would inherit them.
class MainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, though TearDown still runs.
        ASSERT_TRUE(folder.isValid());
        UseSimulatedProgram(folder);
    }
    void TearDown() override
    {
        qunsetenv("OMNIVEL_SIMULATOR");
        qunsetenv("OMNIVEL_SIMULATOR_FAULTS");
        TMainForm::UseDeviceThread = false;
        // The link is shut down while the folder still exists: the folder member is only destroyed
        // with the fixture, after TearDown.
        GetHidLink().Shutdown();
        setLanguage(-1);
    }
    static void setLanguage(int language) { SetLanguageSetting(language); }
    // QTemporaryDir removes the directory and its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(MainForm, StartsWithTheOverviewAndAConnectedController)
{
    setLanguage(1);
    ReloadLoadSave();
    TMainForm window;
    window.HideLogoForDutch();
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(GetHidLink().DeviceConnected);
    EXPECT_FALSE(window.Timer1.isActive());
    // The same call hides the logo under language 0, as DutchHidesTheLogo checks; under language 1
    // it has to stay.
    EXPECT_FALSE(window.imgLogo->isHidden());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("pnlRuimteApparaat"))->parentWidget(), static_cast<QWidget*>(window.MainPanel));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("MainBtnContainer"))->parentWidget(), static_cast<QWidget*>(window.ButtonPanel));
}

// The window as the program makes it, with the link on its device thread: a controller that
// blocks every write holds neither the window nor the link in a loop, and the window says so.
TEST_F(MainForm, OnTheDeviceThreadAHungControllerIsNamedWhileTheWindowRuns)
{
    qputenv("OMNIVEL_SIMULATOR_FAULTS", "hang-writes=300");
    ReloadLoadSave();
    // The flag is static and has to be set before the window is constructed. TearDown sets it back
    // to false.
    TMainForm::UseDeviceThread = true;
    QStringList told;
    // The dialog comes up from the event loop during one of the waits below, so its answer stands
    // ready before the window exists.
    NextModal answer([&](QWidget* dialog) {
        auto* meld = qobject_cast<TfrmMeld*>(dialog);
        // An ASSERT in a lambda returns from the lambda only. The test goes on, and the comparison
        // of the texts further down then fails as well.
        ASSERT_NE(meld, nullptr);
        told << meld->Label1->text() + QStringLiteral(" | ") + meld->Label2->text();
        QTest::mouseClick(meld->btn1, Qt::LeftButton);
    });
    {
        TMainForm window;
        window.show();
        // The clock write hangs over there; here a zero-time timer still fires.
        bool fired = false;
        QTimer::singleShot(0, &window, [&fired] { fired = true; });
        EXPECT_TRUE(WaitFor([&fired] { return fired; }));
        ASSERT_TRUE(WaitFor([&] { return window.imgLinkStatus->Shown() == LinkStatus::NotAnswering; }));
        ASSERT_TRUE(WaitFor([&] { return answer.Answered(); }));
        // The list must hold exactly one entry, the two labels joined by a bar, so a missing or a
        // repeated message fails here.
        EXPECT_EQ(told, QStringList{GetLangText(Text::Attention) + " | " + GetLangText(Text::ConnectedButNotAnswering)});
        EXPECT_TRUE(window.imgLinkStatus->toolTip().contains(GetLangText(Text::ConnectedButNotAnswering)));
        // With the link on its own thread the state is read through Shown(), not from the
        // DeviceConnected field that the single-threaded tests read directly.
        EXPECT_FALSE(GetHidLink().Shown().DeviceConnected);
        // From here on a quit request does nothing, so closing down the window at the end of the
        // block cannot set off the real quit action.
        window.Overview()->OnQuit = [] {};
    }
    // The window's block has ended, so its destructor has run by now; that is what must have
    // stopped the thread.
    EXPECT_FALSE(GetHidLink().HasDeviceThread()) << "the window stopped it";
}

TEST_F(MainForm, DutchHidesTheLogo)
{
    setLanguage(0);
    ReloadLoadSave();
    TMainForm window;
    window.HideLogoForDutch();
    EXPECT_TRUE(window.imgLogo->isHidden());
}

TEST_F(MainForm, AControllerWithOldFirmwareStartsTheUpdateTimer)
{
    // The variable is set before the reload and the window, so the controller already reports old
    // firmware when the window first looks. With the default simulator Timer1 stays inactive, as
    // the first window test checks.
    qputenv("OMNIVEL_SIMULATOR", "old");
    ReloadLoadSave();
    TMainForm window;
    EXPECT_TRUE(window.Timer1.isActive());
    EXPECT_EQ(window.Timer1.interval(), 500);
}

TEST_F(MainForm, NavigationKeysGoToTheHandlerAndNeverMoveTheFocus)
{
    ReloadLoadSave();
    TMainForm window;
    window.show();
    std::vector<int> keys;
    window.ArrowKeyHandler = [&](int key) { keys.push_back(key); };
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Up);
    // Qt would normally use Tab to move the focus on, so this key shows best that the window keeps
    // it for the handler.
    QTest::keyClick(&window, Qt::Key_Tab);
    // The handler gets 40 for Down, 38 for Up and 9 for Tab, in the order pressed, and not the
    // Qt::Key values that were sent.
    EXPECT_EQ(keys, (std::vector<int>{40, 38, 9}));
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

TEST_F(MainForm, AnEditFieldAndAComboBoxInTheMainPanelKeepTheKeysTheyUse)
{
    ReloadLoadSave();
    TMainForm window;
    // Both controls are children of the main panel, which deletes them with the window. The combo
    // box is moved down so that it does not cover the edit field.
    auto* edit = new QLineEdit(QStringLiteral("abcd"), window.MainPanel);
    auto* combo = new QComboBox(window.MainPanel);
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    combo->move(0, 40);
    window.show();
    window.activateWindow();
    // Keyboard focus only takes effect in an active window, so the setFocus calls below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<int> keys;
    window.ArrowKeyHandler = [&](int key) { keys.push_back(key); };

    edit->setFocus();
    // The cursor goes from 4 to 3 to 2 and back to 3. A key taken by the window would leave it at
    // another position.
    edit->setCursorPosition(4);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 3);

    // A closed drop-down opens on an arrow; the choice is made in the open list.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    // The first arrow only opens the list, and the index stays 0. The two arrows in the list then
    // go to 1 and 2, and Return makes 2 the choice.
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([combo] { return !combo->view()->isVisible(); }));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(keys.empty()) << "the handler saw keys the controls used";

    // Tab is no key of theirs: it moves the focus on (the handler hears it too) and types
    // nothing.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(keys, (std::vector<int>{9}));
    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
}

TEST_F(MainForm, TheFocusStartsWhereEnterPressesNothingAndAClickedButtonShowsIt)
{
    ReloadLoadSave();
    // The reference points into the loaded data itself, so the room and its lamp are there when
    // the window is built afterwards. The lamp gives ButOn something to switch; the test needs
    // that button enabled.
    RoomRecord& room = GetLoadSave()->Rooms[0];
    room.Name = QStringLiteral("Hall");
    room.ImageIndex = 0;
    room.Devices[0] = DeviceRecord{QStringLiteral("Lamp"), 0, 1, 0, 5, 8};
    TMainForm window;
    int quits = 0;
    window.Overview()->OnQuit = [&] { ++quits; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The window itself holds the focus, not a button, so Enter has nothing to press.
    EXPECT_EQ(QApplication::focusWidget(), &window);

    // Any dialog would be modal: the key presses could only return once it was answered.
    NextModal anyDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->done(1); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // An unanswered NextModal means that no dialog was opened by either key press.
    EXPECT_FALSE(anyDialog.Answered());
    EXPECT_EQ(quits, 0);

    auto* on = window.findChild<TGradBtn*>(QStringLiteral("ButOn"));
    ASSERT_NE(on, nullptr);
    ASSERT_TRUE(on->isEnabled());
    QTest::mouseClick(on, Qt::LeftButton, {}, on->rect().center());
    EXPECT_TRUE(on->hasFocus());
    EXPECT_TRUE(on->ShowFocus()) << "Enter would press it again: the user sees which";
    for (TGradBtn* button : window.findChildren<TGradBtn*>())
        EXPECT_TRUE(button->ShowFocus()) << button->objectName().toStdString();

    // A click on the background takes the focus back.
    QTest::mouseClick(window.Image1, Qt::LeftButton, {}, QPoint(400, 40));
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

TEST_F(MainForm, TheWindowFollowsThePointerOnlyBetweenAPressOnItsBackgroundAndTheRelease)
{
    ReloadLoadSave();
    TMainForm window;
    window.show();
    // The events are built by hand because a move must say which buttons are held, apart from the
    // button that caused the event. sendEvent delivers at once, so the window position can be
    // checked on the next line.
    const auto send = [](QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    const auto press = [&](QWidget* w, QPoint at) { send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); };
    const auto release = [&](QWidget* w, QPoint at) { send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); };
    const auto moveHeld = [&](QWidget* w, QPoint at) { send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); };
    const auto moveFree = [&](QWidget* w, QPoint at) { send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); };

    // A drag moves the window with the pointer.
    const QPoint start = window.pos();
    press(window.Image1, {400, 40});
    moveHeld(window.Image1, {430, 60});
    // The pointer went from (400, 40) to (430, 60), so the window must have moved by (30, 20).
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    // The window has moved along, so (400, 40) in the image is now the same point on the screen as
    // (430, 60) was before the drag.
    release(window.Image1, {400, 40});

    // Each case brings the mouse into a state in which no drag may be going on. In the third the
    // release is lost, and the move without a held button has to end the drag instead.
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"a tap (press and release at once)", [&] { press(window.Image1, {400, 40}); release(window.Image1, {400, 40}); }},
        {"a tap on the logo", [&] { press(window.imgLogo, {10, 10}); release(window.imgLogo, {10, 10}); }},
        {"a release that never came", [&] { press(window.Image1, {400, 40}); moveFree(window.Image1, {401, 41}); }},
        {"a press on a screen, not the background", [&] { press(window.MainPanel, {10, 10}); }},
    };
    for (const Case& c : cases) {
        c.before();
        // The position is read after the preparation, so only the two moves that follow are
        // judged.
        const QPoint before = window.pos();
        // The button counts as held here, so a drag left over from the preparation would carry the
        // window along.
        moveHeld(window.Image1, {600, 300});
        moveFree(window.Image1, {200, 100});
        EXPECT_EQ(window.pos(), before) << c.what;
        // All cases share one window. The release stops a press that was left open, as in the last
        // two cases, from reaching the next one.
        release(window.Image1, {200, 100});
    }
}

TEST_F(MainForm, Timer1OpensTheUpdateAndTheControllerComesBackUpdated)
{
    qputenv("OMNIVEL_SIMULATOR", "old");
    ReloadLoadSave();
    TMainForm window;
    window.show();
    ASSERT_TRUE(window.Timer1.isActive());
    QString finalLine;
    NextModal answer([&](QWidget* dialog) {
        auto* update = qobject_cast<TfrmUpdate*>(dialog);
        ASSERT_NE(update, nullptr);
        // The update runs on from the event loop: wait for its greeting, not only for the button.
        const QString greeting = QStringLiteral("Omnivel") + GetLangText(74);
        // The text must match as well as the button being enabled, since the button alone does not
        // prove that the update has reached its last line.
        WaitFor([&] { return update->btnQuit->isEnabled() && update->Label1->text() == greeting; });
        // The line is copied while the dialog still exists, for the check after it has closed.
        finalLine = update->Label1->text();
        QTest::mouseClick(update->btnQuit, Qt::LeftButton);
    }, kEventLimitMs, "TfrmUpdate");
    // The tick is called directly instead of waiting out the 500 ms interval. It returns once the
    // dialog has been answered and closed.
    window.Timer1Timer();
    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(window.Timer1.isActive());
    EXPECT_EQ(finalLine, QStringLiteral("Omnivel") + GetLangText(74));
    EXPECT_TRUE(GetHidLink().DeviceConnected);
    EXPECT_FALSE(GetHidLink().FirmwareUpdateActive);
}

TEST_F(MainForm, OnTheDeviceThreadTimer1OpensTheUpdateAndTheControllerComesBackUpdated)
{
    qputenv("OMNIVEL_SIMULATOR", "old");
    ReloadLoadSave();
    TMainForm::UseDeviceThread = true;
    QString finalLine;
    // Here nothing calls Timer1Timer: the dialog opens from the event loop, so the answer is
    // registered before the window is made.
    NextModal answer([&](QWidget* dialog) {
        auto* update = qobject_cast<TfrmUpdate*>(dialog);
        ASSERT_NE(update, nullptr);
        const QString greeting = QStringLiteral("Omnivel") + GetLangText(Text::HasBeenUpdated);
        WaitFor([&] { return update->btnQuit->isEnabled() && update->Label1->text() == greeting; });
        finalLine = update->Label1->text();
        QTest::mouseClick(update->btnQuit, Qt::LeftButton);
    }, kEventLimitMs, "TfrmUpdate");
    {
        TMainForm window;
        window.show();
        // The link's first pass starts Timer1 from its thread; its tick asks the link and opens
        // the dialog here.
        ASSERT_TRUE(WaitFor([&] { return answer.Answered(); }));
        EXPECT_FALSE(window.Timer1.isActive());
        EXPECT_EQ(finalLine, QStringLiteral("Omnivel") + GetLangText(Text::HasBeenUpdated));
        EXPECT_TRUE(WaitFor([] {
            // Both flags come from one copy of the link's state, so they belong to the same moment
            // while the device thread goes on working.
            const LinkView link = GetHidLink().Shown();
            return link.DeviceConnected && !link.FirmwareUpdateActive;
        }));
        window.Overview()->OnQuit = [] {};
    }
}

TEST_F(MainForm, ADamagedFileIsReportedOnceTheWindowIsUp)
{
    QFile damaged(QDir(folder.path()).filePath(QStringLiteral("omnivel.dat")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a configuration");
    // Closing writes the buffered text to disk, which has to happen before the reload reads the
    // file.
    damaged.close();
    ReloadLoadSave();
    TMainForm window;
    window.show();
    QString line1;
    QString line2;
    // The answer is registered only after show(), because the message is expected from
    // ReportLoadProblems and that call blocks until the dialog is closed.
    NextModal answer([&](QWidget* dialog) {
        auto* meld = qobject_cast<TfrmMeld*>(dialog);
        ASSERT_NE(meld, nullptr);
        line1 = meld->Label1->text();
        line2 = meld->Label2->text();
        QTest::mouseClick(meld->btn1, Qt::LeftButton);
    }, kEventLimitMs, "TfrmMeld");
    window.ReportLoadProblems();
    EXPECT_TRUE(answer.Answered());
    // The first line ends in the full path with the platform's own separators, while the second
    // names only the file that gets .damaged added.
    EXPECT_EQ(line1, GetLangText(145) + QDir::toNativeSeparators(QDir(folder.path()).absoluteFilePath(QStringLiteral("omnivel.dat"))));
    EXPECT_EQ(line2, GetLangText(146) + QStringLiteral("omnivel.dat.damaged"));
}

// A start in any language (a language change restarts the program) shows the button column
// of the device that is selected: here one that cannot dim, before a dimmer at level 11.
TEST_F(MainForm, EveryStartShowsTheColumnOfTheSelectedDevice)
{
    {
        TLoadSave& s = *ReloadLoadSave();
        s.Rooms[0].Name = QStringLiteral("Kamer");
        s.Rooms[0].ImageIndex = -1;
        for (int d = 0; d < 2; ++d) {
            DeviceRecord& device = s.Rooms[0].Devices[static_cast<std::size_t>(d)];
            device.Name = QStringLiteral("Apparaat %1").arg(d);
            device.ImageIndex = -1;
            device.Code = d;
            // Device 0 cannot be dimmed and has level 8; device 1 can and has level 11. The
            // different levels make it visible whose values the column shows.
            device.IsDimmable = d == 1 ? 1 : 0;
            device.DimLevel = d == 1 ? 11 : 8;
        }
        // SaveAll returns an empty result on success. The records must reach the disk, because
        // every pass of the loop below loads them again.
        ASSERT_TRUE(s.SaveAll().empty());
    }
    for (int language : {1, 0, 2, 9}) {
        // The language number is added to any failure message of this pass.
        SCOPED_TRACE(language);
        setLanguage(language);
        ReloadLoadSave();
        TMainForm window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Events still queued by the start are handled first, so the checks see the column as it
        // finally stands.
        DrainEvents();
        TfrmRuimteAppButInterface& column = window.Overview()->ButtonHandler->Form();
        EXPECT_EQ(window.Overview()->DeviceHandler->SelectedIndex(), 0);
        EXPECT_FALSE(column.ButDimmer->isEnabled());
        EXPECT_FALSE(column.ButDimUp->isEnabled());
        EXPECT_FALSE(column.ButDimDn->isEnabled());
        // Level 8 is that of the selected device 0; 11 would mean that the column had kept the
        // dimmer's values.
        EXPECT_EQ(window.Overview()->ButtonHandler->GetDimLevel(), 8);
        window.Overview()->OnQuit = [] {};
    }
}

// Without a title bar the window is put away by a key (and by its taskbar entry).
TEST_F(MainForm, CtrlMMinimisesTheWindowAndBringToFrontShowsItAgain)
{
    ReloadLoadSave();
    TMainForm window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A frameless window has no minimise button to show, but the flag still tells the window
    // system that it may be minimised.
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    window.BringToFront();
    // Only the minimised flag is tested, as the other state flags do not matter here.
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    window.Overview()->OnQuit = [] {};
}
