// The settings screen walked with the keys alone: Tab through it in reading order with the
// country above its city, Space on the yes/no choices, a country and a city chosen in their
// drop-down lists, own coordinates typed, and OK.
#include "SimulatedProgram.h"
#include "Waiting.h"
#include "support/LanguageSetting.h"

#include "app/BaseForm.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/settings/Migratie.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// After a send the offscreen window may not be active again; its focus stays where it was.
QWidget* focused()
{
    if (QWidget* widget = QApplication::focusWidget())
        return widget;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainForm*>(top); main && main->isVisible())
            return main->focusWidget() ? main->focusWidget() : main;
    return nullptr;
}

std::string nameOf(const QWidget* w)
{
    return w ? w->objectName().toStdString() : std::string("none");
}

} // namespace

class SettingsKeyWalk : public ::testing::Test {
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
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("OMNIVEL_SIMULATOR");
        GetHidLink().Shutdown();
        SetLanguageSetting(-1);
        ReloadLoadSave();
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused() ? focused() : window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
        EXPECT_TRUE(WaitFor([] { return !TransferRunning(); }));
    }

    bool tabTo(const QWidget* target)
    {
        for (int i = 0; i < 60 && focused() != target; ++i)
            key(Qt::Key_Tab);
        if (focused() != target)
            ADD_FAILURE() << "the focus stays on " << nameOf(focused()) << " ("
                          << (focused() ? focused()->metaObject()->className() : "") << ")"
                          << (QApplication::activeModalWidget() ? ", a dialog is open" : "");
        return focused() == target;
    }

    // The shown one: each opening of the settings builds its screen anew.
    template <typename T>
    T* control(const char* name)
    {
        const QList<T*> found = window->findChildren<T*>(QString::fromLatin1(name));
        for (T* each : found)
            if (each->isVisible())
                return each;
        EXPECT_FALSE(found.isEmpty()) << name;
        return found.isEmpty() ? nullptr : found.last();
    }

    void openSettings()
    {
        // The offscreen platform may leave the window inactive after a send; a desktop keeps it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(tabTo(window->Overview()->ButtonHandler->Form().ButExtra));
        key(Qt::Key_Return);
        ASSERT_TRUE(WaitFor([this] {
        const QList<QComboBox*> lists = window->findChildren<QComboBox*>(QStringLiteral("cmbxLand"));
        return std::any_of(lists.cbegin(), lists.cend(), [](const QComboBox* b) { return b->isVisible(); });
    }));
    }

    // Down opens the list, the first letters find the item, Enter takes it.
    void pick(QComboBox* box, const QString& item)
    {
        ASSERT_EQ(focused(), box);
        key(Qt::Key_Down);
        ASSERT_TRUE(WaitFor([box] { return box->view()->isVisible(); }));
        QTest::keyClicks(box->view(), item);
        QTest::keyClick(box->view(), Qt::Key_Return);
        ASSERT_TRUE(WaitFor([box] { return !box->view()->isVisible(); }));
        EXPECT_EQ(box->currentText(), item);
        // The closed list gives the focus back to its box.
        EXPECT_TRUE(WaitFor([box] { return focused() == box; })) << nameOf(focused());
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> window;
};

TEST_F(SettingsKeyWalk, TabGoesFromTheCountryToItsCityAndThenToTheCoordinates)
{
    openSettings();
    auto* country = control<QComboBox>("cmbxLand");
    ASSERT_TRUE(tabTo(country));
    pick(country, QStringLiteral("Netherlands")); // its city list starts at "my location"
    ASSERT_EQ(control<QComboBox>("cmbxPlaats")->currentIndex(), 0);

    // From the country on, once round: the city comes right after it, every time.
    const std::vector<std::string> expected = {"cmbxLand",  "cmbxPlaats", "edLonEB",  "edLonEBmin",
                                               "cmbxLonEW", "edLatEB",    "edLatEBmin", "cmbxLatNS"};
    std::vector<std::string> walked;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        walked.push_back(nameOf(focused()));
        key(Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);

    // Typing after one Tab from the country lands in the city, not in the longitude.
    ASSERT_TRUE(tabTo(country));
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), control<QComboBox>("cmbxPlaats"));
    key(Qt::Key_Escape); // cancel: nothing taken
    EXPECT_EQ(GetLoadSave()->Location.Country, "England");
}

TEST_F(SettingsKeyWalk, TheWholeScreenIsSetWithTheKeysAlone)
{
    openSettings();
    // Hints off and code wheels on, with Space on the pictures.
    ASSERT_TRUE(tabTo(control<TPictureBox>("imgHintsNee")));
    key(Qt::Key_Space);
    ASSERT_TRUE(tabTo(control<TPictureBox>("imgOudModelJa")));
    key(Qt::Key_Space);

    // A country and one of its cities, each from its list.
    auto* country = control<QComboBox>("cmbxLand");
    auto* city = control<QComboBox>("cmbxPlaats");
    ASSERT_TRUE(tabTo(country));
    pick(country, QStringLiteral("Germany"));
    key(Qt::Key_Tab);
    pick(city, QStringLiteral("Berlin"));
    EXPECT_FALSE(control<QLineEdit>("edLonEB")->isEnabled()) << "a city of the table has its coordinates";

    // OK from the button column.
    ASSERT_TRUE(tabTo(control<TGradBtn>("ButOK")));
    key(Qt::Key_Return);
    EXPECT_FALSE(country->isVisible());
    const TLoadSave& store = *GetLoadSave();
    EXPECT_EQ(store.ShowHints, 0);
    EXPECT_EQ(store.CodeWheels, 1);
    EXPECT_EQ(store.Location.Country, "Deutschland") << "the stored name, whatever the list shows";
    EXPECT_EQ(store.Location.City, "Berlin");
    EXPECT_EQ(store.Location.LatDegrees, 52);

    // Again: own coordinates in another country, typed after the Tabs from its city.
    openSettings();
    country = control<QComboBox>("cmbxLand");
    city = control<QComboBox>("cmbxPlaats");
    ASSERT_TRUE(tabTo(country));
    pick(country, QStringLiteral("Finland"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), city) << nameOf(focused()) << " " << (focused() ? focused()->metaObject()->className() : "");
    EXPECT_EQ(city->currentIndex(), 0) << "my location";
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), control<QLineEdit>("edLonEB"));
    key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("25"));
    ASSERT_TRUE(tabTo(control<QLineEdit>("edLatEB")));
    key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("62"));
    ASSERT_TRUE(tabTo(control<TGradBtn>("ButOK")));
    key(Qt::Key_Space);
    EXPECT_EQ(store.Location.Country, "Suomesta");
    EXPECT_EQ(store.Location.City, "my location");
    EXPECT_EQ(store.Location.LonDegrees, 25);
    EXPECT_EQ(store.Location.LatDegrees, 62);
}

TEST_F(SettingsKeyWalk, TheTakeHouseButtonIsReachedByTabAndEnterOpensItsFolderDialog)
{
    openSettings();
    ASSERT_TRUE(tabTo(control<TGradBtn>("butHuisOvernemen")));
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* chooser = qobject_cast<TFormMigratie*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        opened = chooser->butTakeHouse->isVisible();
        chooser->reject();
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(opened);
}
