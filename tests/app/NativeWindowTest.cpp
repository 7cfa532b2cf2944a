/*
 * Runs the main window against a simulated controller, with a temporary folder set up for the
 * program. Each test loads the store with ReloadLoadSave before it builds TMainForm, then changes
 * the store or the link or starts a transfer, and reads the outcome from the window's widgets. The
 * link behind GetHidLink() outlives a test's window, so TearDown shuts it down.
 */
#include "OverviewFixture.h"
#include "SimulatedProgram.h"
#include "ui/ModalHelper.h"

#include "app/BaseForm.h"
#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/common/LinkStatusMark.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QAccessible>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

class NativeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UseSimulatedProgram(folder);
        GetHidLink().ChangeCoalesceMs = 0;
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process, so one left set would carry over into
        // later tests.
        qunsetenv("OMNIVEL_SIMULATOR");
        GetHidLink().Shutdown();
    }
    // Null when the backend is of another type or has no controllers, so a test asserts on it
    // before use. The backend keeps ownership of the object.
    SimulatedController* controller()
    {
        auto* backend = qobject_cast<SimulatedHidBackend*>(GetHidLink().Backend());
        return backend && !backend->controllers().empty() ? backend->controllers().front().get() : nullptr;
    }
    QTemporaryDir folder;
};

TEST_F(NativeWindow, TheStatusMarkBesideTheLogoFollowsTheController)
{
    ReloadLoadSave();
    TMainForm window;
    window.show();
    EXPECT_EQ(window.imgLinkStatus->Shown(), LinkStatus::Connected);
    EXPECT_EQ(window.imgLinkStatus->geometry().top(), 35);
    EXPECT_GT(window.imgLinkStatus->geometry().left(), window.imgLogo->geometry().right());
    QAccessibleInterface* mark = QAccessible::queryAccessibleInterface(window.imgLinkStatus);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(QAccessible::Name), GetLangText(165));

    ASSERT_NE(controller(), nullptr);
    // Unplugged: the not-connected message comes (and is answered); the mark says so at once.
    MeldAnswer answer(1);
    // The answer object has to exist before the unplugging, because the message can open as soon
    // as events run.
    controller()->unplug();
    ASSERT_TRUE(WaitFor([&] { return window.imgLinkStatus->Shown() == LinkStatus::NotConnected; }));
    EXPECT_TRUE(window.imgLinkStatus->toolTip().contains(GetLangText(167)));
    ASSERT_TRUE(WaitFor([&] { return answer.modal.Answered(); }));
    // The two lines are joined so that the check does not depend on which of them carries the
    // text.
    EXPECT_TRUE((answer.line1 + answer.line2).contains(GetLangText(31)));
    controller()->plugIn();
    EXPECT_TRUE(WaitFor([&] { return window.imgLinkStatus->Shown() == LinkStatus::Connected; }));
}

TEST_F(NativeWindow, TheOverviewsTilesAndButtonsAreNamedForAssistiveTechnology)
{
    TLoadSave& store = *ReloadLoadSave();
    store.Rooms[0].Name = QStringLiteral("Kitchen");
    // Add returns the picture's index in the custom list, and the room refers to its picture by
    // that index.
    store.Rooms[0].ImageIndex = store.CustomRuimteImageList.Add(QImage(130, 80, QImage::Format_RGB32));
    TMainForm window;
    window.show();
    auto* tile = window.findChild<TPictureBox*>(QStringLiteral("imgR1"));
    ASSERT_NE(tile, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Kitchen"));

    // Every visible clickable control of the window has a role of a control and a name.
    int buttons = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
        if (!control || control->role() != QAccessible::Button)
            continue;
        ++buttons;
        EXPECT_FALSE(control->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
    // Without a lower bound the loop would also pass if it found no buttons at all.
    EXPECT_GE(buttons, 5);
}

TEST_F(NativeWindow, ATransferShowsItsProgressInTheWindowWithTheScreensDisabled)
{
    ReloadLoadSave();
    TMainForm window;
    window.show();
    ASSERT_TRUE(GetHidLink().DeviceConnected);
    std::optional<TransferResult> result;
    // RunTransfer returns before the transfer has ended, so the checks below see the window in
    // mid-transfer. The callback writes to result by reference, so result must live until the wait
    // is over.
    RunTransfer([](TCommunicatie& c) { return c.SendConfigurationSteps(); }, [&](TransferResult r) { result = r; });
    EXPECT_TRUE(window.TransferProgress->isVisible());
    EXPECT_FALSE(window.MainPanel->isEnabled());
    EXPECT_FALSE(window.ButtonPanel->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, TransferResult::Done);
    EXPECT_FALSE(window.TransferProgress->isVisible());
    EXPECT_TRUE(window.MainPanel->isEnabled());
}

} // namespace
