#include "ui/ModalHelper.h"

#include "app/BaseForm.h"
#include "app/SingleInstance.h"
#include "app/UpdateFlash.h"
#include "core/Language.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

TEST(SingleInstance, ASecondStartEndsAndBringsTheFirstToTheFront)
{
    const QString key = QStringLiteral("omnivel-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstanceGuard first(key);
    ASSERT_TRUE(first.TryAcquire());
    int activated = 0;
    first.OnActivate = [&] { ++activated; };

    SingleInstanceGuard second(key);
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(WaitFor([&] { return activated == 1; }));

    // A restart after a language change gets in while the old instance is still ending.
    first.Release();
    SingleInstanceGuard restarted(key);
    EXPECT_TRUE(restarted.TryAcquire());
}

class MainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("OMNIVEL_CONFIG_DIR", folder.path().toLocal8Bit());
        qputenv("OMNIVEL_SIMULATOR", "1");
        qunsetenv("OMNIVEL_SIMULATOR_STATE");
    }
    void TearDown() override
    {
        qunsetenv("OMNIVEL_SIMULATOR");
        GetHidLink().Shutdown();
        setLanguage(-1);
    }
    static void setLanguage(int language)
    {
        QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
        if (language < 0)
            settings.remove(QStringLiteral("Language"));
        else
            settings.setValue(QStringLiteral("Language"), language);
        settings.sync();
    }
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
    EXPECT_FALSE(window.imgLogo->isHidden());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("pnlRuimteApparaat"))->parentWidget(), static_cast<QWidget*>(window.MainPanel));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("MainBtnContainer"))->parentWidget(), static_cast<QWidget*>(window.ButtonPanel));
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
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(keys, (std::vector<int>{40, 38, 9}));
    EXPECT_EQ(QApplication::focusWidget(), focused);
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
        ASSERT_TRUE(WaitFor([&] { return update->btnQuit->isEnabled(); }, 20000));
        finalLine = update->Label1->text();
        QTest::mouseClick(update->btnQuit, Qt::LeftButton);
    }, 5000, "TfrmUpdate");
    window.Timer1Timer();
    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(window.Timer1.isActive());
    EXPECT_EQ(finalLine, QStringLiteral("Omnivel") + GetLangText(74));
    EXPECT_TRUE(GetHidLink().DeviceConnected);
    EXPECT_FALSE(GetHidLink().FirmwareUpdateActive);
}

TEST_F(MainForm, ADamagedFileIsReportedOnceTheWindowIsUp)
{
    QFile damaged(QDir(folder.path()).filePath(QStringLiteral("omnivel.dat")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a configuration");
    damaged.close();
    ReloadLoadSave();
    TMainForm window;
    window.show();
    QString line1;
    QString line2;
    NextModal answer([&](QWidget* dialog) {
        auto* meld = qobject_cast<TfrmMeld*>(dialog);
        ASSERT_NE(meld, nullptr);
        line1 = meld->Label1->text();
        line2 = meld->Label2->text();
        QTest::mouseClick(meld->btn1, Qt::LeftButton);
    }, 5000, "TfrmMeld");
    window.ReportLoadProblems();
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(line1, GetLangText(145) + QStringLiteral("omnivel.dat"));
    EXPECT_EQ(line2, GetLangText(146) + QStringLiteral("omnivel.dat.damaged"));
}
