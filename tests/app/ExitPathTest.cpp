// Every way of ending the program keeps the user's changes.
#include "ui/ModalHelper.h"
#include "SimulatedProgram.h"

#include "app/BaseForm.h"
#include "core/TermSignal.h"
#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ExitPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // A connected controller that holds nothing: the exit path offers to send.
        UseSimulatedProgram(folder);
        ReloadLoadSave();
        window = std::make_unique<TMainForm>();
        window->Overview()->OnQuit = [this] { ++quits; };
        window->Overview()->ExitSendPauseMs = 0;
        window->show();
        // The change the user made: a lamp dimmed twice.
        TLoadSave& store = *GetLoadSave();
        store.Rooms[0].Name = QStringLiteral("Hal");
        store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
        store.Rooms[0].Devices[0].IsDimmable = 1;
        store.Rooms[0].Devices[0].DimLevel = 6;
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("OMNIVEL_SIMULATOR");
        GetHidLink().Shutdown();
    }

    // The dim level as the files hold it now.
    int savedDimLevel() const
    {
        TLoadSave saved(folder.path(), TLoadSave::DamagedFiles::LeaveAlone);
        return saved.Rooms[0].Devices[0].DimLevel;
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> window;
    int quits = 0;
};

TEST_F(ExitPath, ClosingTheWindowSavesAndOffersToSendLikeTheExitButton)
{
    ASSERT_TRUE(GetHidLink().DeviceConnected);
    QString question;
    NextModal answer([&](QWidget* dialog) {
        auto* meld = qobject_cast<TfrmMeld*>(dialog);
        ASSERT_NE(meld, nullptr);
        question = meld->Label1->text();
        QTest::mouseClick(meld->btn1, Qt::LeftButton); // "exit": send nothing
    }, kEventLimitMs, "TfrmMeld");
    window->close(); // what Alt+F4 and the window manager's close do
    // With a controller the exit path reads it back from the event loop before it asks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, kEventLimitMs));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(question, GetLangText(141));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(savedDimLevel(), 6);
}

TEST_F(ExitPath, AFailedSaveOnCloseLetsTheUserStay)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("environment.dat")));
    NextModal stay([](QWidget* dialog) {
        auto* meld = qobject_cast<TfrmMeld*>(dialog);
        ASSERT_NE(meld, nullptr);
        QTest::mouseClick(meld->btn2, Qt::LeftButton);
    }, kEventLimitMs, "TfrmMeld");
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(stay.Answered());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(quits, 0);
}

#if defined(Q_OS_UNIX) // POSIX signals
TEST_F(ExitPath, ATerminationSignalSavesWithoutAQuestion)
{
    TerminationSignals onSignal([this](int) { window->EndWithoutQuestions(); });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return quits == 1; }));
    EXPECT_EQ(savedDimLevel(), 6);
    // The close that ends the program then asks nothing either.
    bool asked = false;
    NextModal none([&](QWidget* dialog) {
        asked = true;
        dialog->close();
    }, 200);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(asked);
}
#endif

TEST_F(ExitPath, ALogoutSavesAndTheProgramGoesOn)
{
    EXPECT_TRUE(window->SaveNow());
    EXPECT_EQ(savedDimLevel(), 6);
    EXPECT_EQ(quits, 0);
}

} // namespace
