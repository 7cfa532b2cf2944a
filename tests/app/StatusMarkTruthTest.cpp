// The status mark beside the logo says whether the controller holds the house as it is now:
// after an edit on any screen, after a load and after a send, the tables it names as
// different are the ones omnivel-cli's verify finds for the same folder and controller.
#include "WalkFixture.h"

#include "core/HouseAutoSave.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "device/ControllerLock.h"
#include "device/HouseCheck.h"
#include "support/TimerActions.h"
#include "ui/common/LinkStatusMark.h"

#include <QSignalSpy>

namespace {

using namespace walk;

const char* const kCountry = "Deutschland";
const char* const kHomeCity = "München";
const char* const kOtherCity = "Hamburg";
const char* const kNamedCity = "Berlin";

QString tableNames(const QList<ControllerTable>& tables)
{
    QStringList names;
    for (ControllerTable table : tables) {
        switch (table) {
        case ControllerTable::SceneTable:
            names << GetLangText(Text::SceneTableName);
            break;
        case ControllerTable::SunTable:
            names << GetLangText(Text::SunTableName);
            break;
        case ControllerTable::TimerProgram:
            names << GetLangText(Text::TimerProgramName);
            break;
        }
    }
    return names.join(QStringLiteral(", "));
}

// A house the program starts on, sent whole: a code-wheel lamp (C3) and a dimmer in the
// living room, both in scene 1, the lamp with a timer action, in München; a named
// configuration "Berlin" is the same house in Berlin.
class StatusMarkTruth : public WalkFixture {
public:
    void renameRoom()
    {
        TRuimteAppSelHandler& editor = editRoom(0);
        confirm(editor, QStringLiteral("Kitchen"));
    }

    void setLampWheelsToD3()
    {
        clickRoom(0);
        TRuimteAppSelHandler& editor = editDevice(0);
        editor.Form().kanaalBox->setCurrentText(QStringLiteral("D"));
        confirm(editor, QStringLiteral("Standard lamp"));
    }

    // The lamp's action in May instead of every month; the list is left with "back",
    // which keeps an edit of an existing action.
    void moveTimerActionToMayAndGoBack()
    {
        TTimerHandler& timers = openTimerFor(0, 0);
        ASSERT_EQ(timers.List->Current->Month, 13);
        setColumn<TFormMaand>(timers, &TfrmTimer::Line::LM, inMonth(5));
        click(timers.Buttons->Form().ButExit);
        EXPECT_FALSE(timers.IsOpen());
        ASSERT_EQ(GetLoadSave()->TimerActions.All.front().Aktie->Month, 5);
    }

    // Another city and OK while another program has the controller: the user gives up
    // waiting, the place is taken over and nothing is sent.
    void moveToHamburgWhileTheControllerIsBusy()
    {
        ControllerLock other(GetHidLink().ControllerIdentity());
        ASSERT_TRUE(other.tryAcquire(0));
        NextModal giveUp([](QWidget* dialog) { QTest::mouseClick(qobject_cast<TfrmMeld*>(dialog)->btn2, Qt::LeftButton); },
                         kEventLimitMs, "TfrmMeld");
        inSettings([](QWidget* screen, QWidget* column) {
            choose(screen->findChild<QComboBox*>(QStringLiteral("cmbxPlaats")), QString::fromUtf8(kOtherCity));
            click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
        });
        EXPECT_TRUE(giveUp.Answered());
        ASSERT_EQ(GetLoadSave()->Location.City, kOtherCity);
    }

    // The named configuration "Berlin" loaded (no copy of the current one), the screen left
    // with cancel.
    void loadBerlin()
    {
        NextModal noCopy([](QWidget* dialog) { QTest::mouseClick(qobject_cast<TfrmMeld*>(dialog)->btn2, Qt::LeftButton); },
                         kEventLimitMs, "TfrmMeld");
        inSettings([](QWidget* screen, QWidget* column) {
            screen->findChild<QComboBox*>(QStringLiteral("cmbxLaden"))->setEditText(QString::fromUtf8(kNamedCity));
            click(screen->findChild<TGradBtn*>(QStringLiteral("ButLaden")));
            click(column->findChild<TGradBtn*>(QStringLiteral("ButExit")));
        });
        EXPECT_TRUE(noCopy.Answered());
        ASSERT_EQ(GetLoadSave()->Location.City, kNamedCity);
    }

protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        TLoadSave& s = *ReloadLoadSave();
        ASSERT_GE(s.FindLocationIndex(kCountry, kOtherCity), 0);
        ASSERT_GE(s.FindLocationIndex(kCountry, kNamedCity), 0);
        s.CodeWheels = 1;
        const QImage picture(130, 80, QImage::Format_RGB32);
        RoomRecord& living = s.Rooms[0];
        living.Name = QStringLiteral("Living room");
        living.ImageIndex = s.CustomRuimteImageList.Add(picture);
        DeviceRecord& lamp = living.Devices[0];
        lamp.Name = QStringLiteral("Standard lamp");
        lamp.ImageIndex = s.CustomAppImageList.Add(picture);
        lamp.IsCodeWheel = 1;
        lamp.Code = 34;
        DeviceRecord& dimmer = living.Devices[1];
        dimmer.Name = QStringLiteral("Reading lamp");
        dimmer.ImageIndex = lamp.ImageIndex;
        dimmer.IsDimmable = 1;
        dimmer.Code = 0;
        s.Scenes[0].Name = QStringLiteral("Evening");
        s.Scenes[0].Items[0] = SceneItem{0, 0, 17};
        s.Scenes[0].Items[1] = SceneItem{0, 1, 12};
        s.TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 255, 7, 30, 17));
        s.Location = s.GetLocation(kCountry, kNamedCity);
        ASSERT_TRUE(s.SaveAll().empty());
        ASSERT_TRUE(NamedConfigurations(configDir()).SaveAs(QString::fromUtf8(kNamedCity)).Ok());
        s.Location = s.GetLocation(kCountry, kHomeCity);
        ASSERT_TRUE(s.SaveAll().empty());

        ASSERT_NO_FATAL_FAILURE(startProgram());
        // A new controller holds nothing of it; sent whole, it holds all of it.
        ASSERT_TRUE(shows(LinkStatus::HoldsAnotherHouse));
        ASSERT_NO_FATAL_FAILURE(sendFromSettings());
        ASSERT_TRUE(shows(LinkStatus::Connected));
    }

    THouseCheck& check() { return *window->HouseCheck(); }
    TLinkStatusMark& mark() { return *window->imgLinkStatus; }
    static const ControllerHouse& held() { return GetHidLink().House(); }

    // The mark shows `status` and no read of the controller is due.
    bool shows(LinkStatus status)
    {
        return WaitFor([&] { return mark().Shown() == status && !check().ReadDue(); });
    }

    // "Send to Omnivel" on the settings screen, left with cancel.
    void sendFromSettings()
    {
        inSettings([](QWidget*, QWidget* column) {
            click(column->findChild<TGradBtn*>(QStringLiteral("butNaarOmnivel")));
            click(column->findChild<TGradBtn*>(QStringLiteral("ButExit")));
        });
    }

    // The tables omnivel-cli finds different for the house the window holds (committed now).
    QList<ControllerTable> cliDiffering()
    {
        EXPECT_TRUE(window->AutoSave()->SaveNow().empty());
        const CliAnswer verified = cli({QStringLiteral("controller"), QStringLiteral("verify")});
        EXPECT_TRUE(verified.ExitCode == 0 || verified.ExitCode == 1) << verified.Errors.toStdString();
        QList<ControllerTable> differing;
        if (!verified.Json[QStringLiteral("sceneTable")].toBool())
            differing << ControllerTable::SceneTable;
        if (!verified.Json[QStringLiteral("sunTable")].toBool())
            differing << ControllerTable::SunTable;
        if (!verified.Json[QStringLiteral("timerProgram")].toBool())
            differing << ControllerTable::TimerProgram;
        return differing;
    }
};

// One edit of the house, made on the real screens.
struct EditCase {
    const char* name;
    void (StatusMarkTruth::*edit)();
    QList<ControllerTable> differing;
    bool readsController; // only a load reads the controller again; an edit is compared in memory
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusMarkAfter : public StatusMarkTruth, public ::testing::WithParamInterface<EditCase> {};

TEST_P(StatusMarkAfter, NamesTheTablesTheControllerLacksUntilASendMakesItGreen)
{
    const EditCase& c = GetParam();
    QSignalSpy rechecked(&check(), &THouseCheck::rechecked);
    const std::uint64_t reportsBefore = GetHidLink().ReportCount;
    ASSERT_NO_FATAL_FAILURE((this->*c.edit)());

    const LinkStatus expected = c.differing.isEmpty() ? LinkStatus::Connected : LinkStatus::HoldsAnotherHouse;
    if (c.differing.isEmpty())
        ASSERT_TRUE(WaitFor([&] { return rechecked.count() > 0; })) << "compared after the edit";
    ASSERT_TRUE(shows(expected)) << "shows state " << int(mark().Shown()) << ": " << mark().toolTip().toStdString();
    EXPECT_EQ(held().Differing, c.differing);
    if (!c.readsController)
        EXPECT_EQ(GetHidLink().ReportCount, reportsBefore) << "compared without a word to the controller";
    const QStringList hint = mark().toolTip().split(QLatin1Char('\n'));
    if (c.differing.isEmpty()) {
        EXPECT_EQ(hint.front(), GetLangText(Text::SentAt).arg(held().LastWholeSend.toString(QStringLiteral("HH:mm"))));
    } else {
        ASSERT_GE(hint.size(), 3) << mark().toolTip().toStdString();
        EXPECT_EQ(hint[0], GetLangText(Text::HoldsAnotherHouse));
        EXPECT_EQ(hint[1], GetLangText(Text::DifferingTables) + tableNames(c.differing));
        EXPECT_EQ(hint[2], GetLangText(Text::LastSentWhole).arg(held().LastWholeSend.toString(QStringLiteral("HH:mm"))));
    }
    EXPECT_EQ(cliDiffering(), c.differing) << "what omnivel-cli finds";

    ASSERT_NO_FATAL_FAILURE(sendFromSettings());
    EXPECT_TRUE(shows(LinkStatus::Connected));
    EXPECT_EQ(held().State, ControllerHouse::Match::ThisHouse);
    EXPECT_EQ(cliDiffering(), QList<ControllerTable>{});
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StatusMarkAfter,
    ::testing::Values(
        EditCase{"RoomRenamed", &StatusMarkTruth::renameRoom, {}, false},
        EditCase{"LampCodeChanged", &StatusMarkTruth::setLampWheelsToD3,
                 {ControllerTable::SceneTable, ControllerTable::TimerProgram}, false},
        EditCase{"TimerActionEditedThenBack", &StatusMarkTruth::moveTimerActionToMayAndGoBack,
                 {ControllerTable::TimerProgram}, false},
        EditCase{"PlaceChangedButNotSent", &StatusMarkTruth::moveToHamburgWhileTheControllerIsBusy,
                 {ControllerTable::SunTable}, false},
        EditCase{"ConfigurationWithAnotherPlaceLoaded", &StatusMarkTruth::loadBerlin, {ControllerTable::SunTable}, true}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

} // namespace
