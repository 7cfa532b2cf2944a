/*
 * Drives the settings screen through its own controls and checks what reaches the working values,
 * the store, the disk and the controller. Most of the tests set the connection, open the screen,
 * change controls and press ButOK or ButExit. Edits go to the handler's working values at once,
 * and OK carries them to store(). Each openSettings replaces the handler, so form() and column()
 * have to be asked for again after it. A restart only leaves its steps as words in events, and a
 * send is over when TransferRunning() turns false.
 */
#include "SettingsFixture.h"

#include "core/Version.h"
#include "device/Communicatie.h"
#include "device/SimulatedController.h"
#include "ui/common/TransferProgress.h"
#include "ui/settings/ExtraTexts.h"

#include <QRegularExpression>

using Settings = SettingsFixture;

TEST_F(Settings, ACityFillsAndDisablesTheCoordinatesAndMyLocationEnablesThem)
{
    connect(false);
    openSettings();
    choose(form().cmbxLand, QStringLiteral("Nederland"));
    EXPECT_EQ(form().cmbxPlaats->itemText(0), QStringLiteral("mijn locatie"));
    choose(form().cmbxPlaats, QStringLiteral("Amsterdam"));

    // Amsterdam is 52 22' N, 4 54' E; index 0 of the two direction boxes stands for north and
    // east.
    EXPECT_EQ(form().edLatEB->text(), QStringLiteral("52"));
    EXPECT_EQ(form().edLatEBmin->text(), QStringLiteral("22"));
    EXPECT_EQ(form().edLonEB->text(), QStringLiteral("4"));
    EXPECT_EQ(form().edLonEBmin->text(), QStringLiteral("54"));
    EXPECT_EQ(form().cmbxLatNS->currentIndex(), 0);
    EXPECT_EQ(form().cmbxLonEW->currentIndex(), 0);
    for (QWidget* control : form().coordinateControls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(form().ImgCoords->toolTip().isEmpty());

    // Row 0 of the city list is "my location". The tooltip on ImgCoords is there only while the
    // fields are disabled, so it has to go together with the lock.
    form().cmbxPlaats->setCurrentIndex(0);
    for (QWidget* control : form().coordinateControls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(form().ImgCoords->toolTip().isEmpty());

    // London lies west of Greenwich.
    choose(form().cmbxLand, QStringLiteral("England"));
    choose(form().cmbxPlaats, QStringLiteral("London"));
    // Index 1 is west, and the working location holds the same choice as LonWest 1.
    EXPECT_EQ(form().cmbxLonEW->currentIndex(), 1);
    EXPECT_EQ(settings->WorkLocation.LonWest, 1);
    EXPECT_EQ(settings->WorkLocation.City, "London");
}

// The list says "Italië" and "Finland" in Dutch, in Dutch order; the house keeps "Italiana".
TEST_F(Settings, TheCountryListShowsTheNamesOfTheLanguageAndTheHouseKeepsTheStoredOnes)
{
    openSettings();
    QStringList shown;
    for (int i = 0; i < form().cmbxLand->count(); ++i)
        shown << form().cmbxLand->itemText(i);
    // The order follows the shown names: Finland stands between Engeland and Frankrijk although
    // its stored name begins with another letter.
    EXPECT_EQ(shown, (QStringList{"België", "Duitsland", "Engeland", "Finland", "Frankrijk", "Hongarije", "Italië",
                                  "Luxemburg", "Nederland", "Noorwegen", "Polen", "Portugal", "Spanje", "Turkije",
                                  "Zweden"}));
    EXPECT_EQ(form().cmbxLand->currentText(), QStringLiteral("Nederland")) << "the house's country is chosen";

    // The shown text is matched first. A stored name such as "England", used in other tests, also
    // works, because choose falls back to the item's data when no shown text fits.
    choose(form().cmbxLand, QStringLiteral("Italië"));
    choose(form().cmbxPlaats, QStringLiteral("Rome"));
    EXPECT_EQ(form().edLatEB->text(), QStringLiteral("41"));
    click(column().ButOK);
    EXPECT_EQ(store().Location.Country, "Italiana");
    EXPECT_EQ(store().Location.City, "Rome");

    // Shown again under its name in the language.
    openSettings();
    EXPECT_EQ(form().cmbxLand->currentText(), QStringLiteral("Italië"));
    EXPECT_EQ(form().cmbxPlaats->currentText(), QStringLiteral("Rome"));
}

TEST_F(Settings, HintsNoAndCancelKeepHintsOn)
{
    connect(false);
    // Hints have to be on at the start, otherwise the check after the cancel would prove nothing.
    ASSERT_EQ(store().ShowHints, 1);
    openSettings();
    click(form().imgHintsNee);
    // The click changes the working value alone; the store is compared after the cancel.
    EXPECT_EQ(settings->WorkShowHints, 0);
    click(form().imgOudModelJa);
    EXPECT_EQ(settings->WorkCodeWheels, 1);
    click(column().ButExit);

    EXPECT_EQ(store().ShowHints, 1);
    EXPECT_EQ(store().CodeWheels, 0);
    // The closing callback ran once, with false. OK gives the same false, so this value does not
    // tell a cancel from an OK.
    EXPECT_EQ(closed, std::vector<bool>{false});
    // The form can still be asked after closing, since settings keeps the handler and the panel is
    // only hidden.
    EXPECT_FALSE(form().pnlExtra->isVisible());
    EXPECT_FALSE(column().MainBtnContainer->isVisible());
}

TEST_F(Settings, SunTimesFollowSummerTimeOfTheTimeZone)
{
    connect(false);
    // Amsterdam's sunrise on 15 September 2026 is 06:15 in standard time.
    const struct {
        // Only summer time moves the shown time: Europe/Amsterdam in September gives 06:15 + 1
        // hour = 07:15 and text row 16. The two fixed zones have no summer time and both stay at
        // 06:15 with row 15, although they lie an hour apart.
        const char* Zone;
        const char* Sunrise;
        int DaylightRow;
    } cases[] = {
        {"Europe/Amsterdam", "07:15", 16},
        {"UTC+01:00", "06:15", 15},
        {"UTC", "06:15", 15},
    };
    for (const auto& c : cases) {
        const QTimeZone zone(QByteArray(c.Zone));
        ASSERT_TRUE(zone.isValid()) << c.Zone;
        // Built by hand because openSettings fixes the zone to Europe/Amsterdam. The clock and the
        // zone are set before Show, so the first times shown already use them.
        settings = std::make_unique<TExtraHandler>(&mainPanel, &buttonPanel);
        settings->Now = [zone] { return QDateTime(QDate(2026, 9, 15), QTime(12, 0), zone); };
        settings->TimeZone = zone;
        settings->Show({});
        choose(form().cmbxLand, QStringLiteral("Nederland"));
        choose(form().cmbxPlaats, QStringLiteral("Amsterdam"));
        EXPECT_EQ(form().lblZonOp->text(), QLatin1String(c.Sunrise)) << c.Zone;
        EXPECT_EQ(form().lblDaylight->text(), GetLangText(c.DaylightRow)) << c.Zone;
        // The sunset is checked for its form only, two digits, a colon and two digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(form().lblZonOnder->text()).hasMatch());
    }
}

// 69 54' N has no sunrise in December and no sunset in June: the screen says so instead
// of a time (the hour angle of the computation then stands still at noon or midnight).
TEST_F(Settings, ADayWithoutSunriseOrSunsetSaysSo)
{
    // The expected texts below are English, so the language is set before a screen is built.
    store().LanguageIndex = kEnglish;
    connect(false);
    const struct {
        // The 20th of June and of December lie next to the solstices, where 69 54' N has no
        // sunrise or sunset. The third case keeps December but takes 52 54', where the sun does
        // rise, so the month alone cannot bring up the message.
        int Month;
        int Degrees;
        const char* Sunrise;
        const char* Sunset;
    } cases[] = {
        {12, 69, "no sunrise today", "no sunset today"},
        {6, 69, "no sunrise today", "no sunset today"},
        {12, 52, nullptr, nullptr}, // times
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Month << " " << c.Degrees);
        openSettings(QDateTime(QDate(2026, c.Month, 20), QTime(12, 0)));
        choose(form().cmbxLand, QStringLiteral("Nederland"));
        // The coordinate fields accept typing only with "my location" chosen, so this comes before
        // the retyping.
        form().cmbxPlaats->setCurrentIndex(0);
        retype(form().edLatEB, QString::number(c.Degrees));
        retype(form().edLatEBmin, QStringLiteral("54"));
        const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d$"));
        // A null text marks the case in which ordinary times are expected.
        if (c.Sunrise) {
            // Across the caption and the time, which says nothing.
            EXPECT_EQ(form().lblSunRise->text(), QLatin1String(c.Sunrise));
            EXPECT_EQ(form().lblSunSet->text(), QLatin1String(c.Sunset));
            EXPECT_EQ(form().lblZonOp->text(), QString());
            EXPECT_EQ(form().lblZonOnder->text(), QString());
            // The message is longer than the caption it replaces; the label has to be at least as
            // wide as its text needs, or the end would be cut off.
            EXPECT_GE(form().lblSunRise->width(), form().lblSunRise->sizeHint().width());
        } else {
            EXPECT_EQ(form().lblSunRise->text(), QStringLiteral("sun rise"));
            EXPECT_TRUE(clock.match(form().lblZonOp->text()).hasMatch()) << form().lblZonOp->text().toStdString();
            EXPECT_TRUE(clock.match(form().lblZonOnder->text()).hasMatch());
        }
        // Leaving with a cancel drops the typed latitude, so the next case does not start from it.
        click(column().ButExit);
    }
}

TEST_F(Settings, OwnCoordinatesAreStoredAndShownAgain)
{
    connect(false);
    openSettings();
    choose(form().cmbxLand, QStringLiteral("Nederland"));
    form().cmbxPlaats->setCurrentIndex(0);
    retype(form().edLatEB, QStringLiteral("52"));
    retype(form().edLatEBmin, QStringLiteral("10"));
    retype(form().edLonEB, QStringLiteral("4"));
    retype(form().edLonEBmin, QStringLiteral("30"));
    form().cmbxLatNS->setCurrentIndex(0);
    form().cmbxLonEW->setCurrentIndex(0);
    // Remembered before OK, to compare with the time that the reopened screen works out from the
    // stored coordinates.
    const QString sunriseBefore = form().lblZonOp->text();
    click(column().ButOK);

    const LocationRecord& stored = store().Location;
    EXPECT_EQ(stored.Country, "Nederland");
    EXPECT_EQ(stored.City, "mijn locatie");
    EXPECT_EQ(stored.LatDegrees, 52);
    EXPECT_EQ(stored.LatMinutes, 10);
    EXPECT_EQ(stored.LonDegrees, 4);
    EXPECT_EQ(stored.LonMinutes, 30);
    // No control in this test sets the hours; 1 is Amsterdam's distance from UTC in standard time.
    EXPECT_EQ(stored.TimeZoneHours, 1);
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_TRUE(events.isEmpty());

    openSettings();
    EXPECT_EQ(form().cmbxLand->currentText(), QStringLiteral("Nederland"));
    EXPECT_EQ(form().cmbxPlaats->currentIndex(), 0);
    EXPECT_EQ(form().edLatEB->text(), QStringLiteral("52"));
    EXPECT_EQ(form().edLatEBmin->text(), QStringLiteral("10"));
    EXPECT_EQ(form().edLonEB->text(), QStringLiteral("4"));
    EXPECT_EQ(form().edLonEBmin->text(), QStringLiteral("30"));
    EXPECT_EQ(form().lblZonOp->text(), sunriseBefore);
    // Another city and back: the own location still carries the user's coordinates.
    choose(form().cmbxPlaats, QStringLiteral("Amsterdam"));
    form().cmbxPlaats->setCurrentIndex(0);
    EXPECT_EQ(form().edLatEBmin->text(), QStringLiteral("10"));
}

// Typed coordinates stay with the country's own location for the rest of the run, also
// after another city was taken over and while the store was replaced; what a cancel drops
// never comes back.
TEST_F(Settings, MyLocationKeepsTheTypedCoordinatesWhileAnotherCityIsStored)
{
    connect(false);
    // The order matters: choosing the country brings its own city list, row 0 of that list enables
    // the fields, and only then can the numbers be typed.
    const auto typeOwn = [this](const char* latMinutes) {
        choose(form().cmbxLand, QStringLiteral("Nederland"));
        form().cmbxPlaats->setCurrentIndex(0);
        retype(form().edLatEB, QStringLiteral("52"));
        retype(form().edLatEBmin, QString::fromLatin1(latMinutes));
        retype(form().edLonEB, QStringLiteral("4"));
        retype(form().edLonEBmin, QStringLiteral("30"));
    };
    openSettings();
    typeOwn("10");
    click(column().ButOK);
    // Nothing was saved: the store read anew holds the default city.
    ReloadLoadSave();
    // The store has lost the typed 10 minutes here, so when they show up again below they come
    // from somewhere else than the store.
    ASSERT_EQ(store().Location.City, "Amsterdam");

    openSettings();
    choose(form().cmbxPlaats, QStringLiteral("Roermond"));
    click(column().ButOK);
    ASSERT_EQ(store().Location.City, "Roermond");

    openSettings();
    // These 45 minutes are cancelled. The next screen must show the 10 that an OK accepted
    // earlier, even though Roermond is the stored city by now.
    typeOwn("45");
    click(column().ButExit);

    openSettings();
    form().cmbxPlaats->setCurrentIndex(0);
    EXPECT_EQ(form().edLatEB->text(), QStringLiteral("52"));
    EXPECT_EQ(form().edLatEBmin->text(), QStringLiteral("10"));
    EXPECT_EQ(form().edLonEB->text(), QStringLiteral("4"));
    EXPECT_EQ(form().edLonEBmin->text(), QStringLiteral("30"));
    EXPECT_EQ(settings->WorkLocation.LatMinutes, 10);
    // Another country's own location keeps the table's coordinates.
    choose(form().cmbxLand, QStringLiteral("England"));
    // The remembered coordinates belong to one country: the Netherlands keeps 52 10', while
    // England still shows 51 32'.
    EXPECT_EQ(form().edLatEB->text() + QLatin1Char(' ') + form().edLatEBmin->text(), QStringLiteral("51 32"));
}

TEST_F(Settings, AFieldWithoutAWholeNumberTurnsRedAndKeepsItsLastValue)
{
    connect(false);
    openSettings();
    choose(form().cmbxLand, QStringLiteral("Nederland"));
    form().cmbxPlaats->setCurrentIndex(0);
    retype(form().edLatEB, QStringLiteral("51"));
    ASSERT_EQ(settings->WorkLocation.LatDegrees, 51);

    // A text replaced at once (pasted, or cleared) that is no whole number of the field.
    for (const char* bad : {"", "5x", "-1", "+5", "91", "ab", " 5"}) {
        // Back to a good value first, so that every bad text is a real change and the value to
        // keep is known to be 51.
        form().edLatEB->setText(QStringLiteral("51"));
        form().edLatEB->setText(QString::fromLatin1(bad));
        // "91" is a whole number but lies above the 90 degrees a latitude can have. "+5" and " 5"
        // are refused as well, so only plain digits count.
        EXPECT_TRUE(form().edLatEB->property("invalid").toBool()) << bad;
        EXPECT_EQ(settings->WorkLocation.LatDegrees, 51) << bad;
    }
    // Typed key by key: "6" counts, the "x" after it turns the field red and keeps 6.
    retype(form().edLatEB, QStringLiteral("6x"));
    EXPECT_TRUE(form().edLatEB->property("invalid").toBool());
    EXPECT_EQ(settings->WorkLocation.LatDegrees, 6);
    // The other fields are still taken over meanwhile, and a pasted text is no number either.
    retype(form().edLonEBmin, QStringLiteral("7"));
    EXPECT_EQ(settings->WorkLocation.LonMinutes, 7);
    form().edLonEB->setText(QStringLiteral("abc"));
    EXPECT_TRUE(form().edLonEB->property("invalid").toBool());
    // The mark belongs to one field: wrong degrees leave the minutes beside them unmarked.
    EXPECT_FALSE(form().edLonEBmin->property("invalid").toBool());

    retype(form().edLatEB, QStringLiteral("53"));
    EXPECT_FALSE(form().edLatEB->property("invalid").toBool());
    click(column().ButOK);
    EXPECT_EQ(store().Location.LatDegrees, 53);
    EXPECT_EQ(store().Location.LonMinutes, 7);
    // edLonEB still holds "abc" when OK is pressed. That does not stop the OK; the last good
    // value, 4, is stored.
    EXPECT_EQ(store().Location.LonDegrees, 4);
}

TEST_F(Settings, TheVersionLabelShowsTheShortVersionAndItsHintTheFullOne)
{
    connect(false);
    openSettings();
    // Text row 0 is the caption before the number. The "2" is written out here, so a new main
    // version needs this test changed too.
    EXPECT_EQ(form().lblVersie->text(), GetLangText(0) + QStringLiteral("2"));
    EXPECT_EQ(form().lblVersie->toolTip(), GetLangText(0) + ProgramVersion());
    EXPECT_TRUE(ProgramVersion().startsWith(QStringLiteral("2."))) << "the short version is the full one's first part";
}

TEST_F(Settings, OkWithTheSameLanguageNeitherSavesNorRestarts)
{
    connect(false);
    openSettings();
    click(column().ButOK);
    EXPECT_TRUE(events.isEmpty());
    // The folder starts out fresh, so a missing file proves that OK changed the store in memory
    // without saving it.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("omnivel.dat"))));
    EXPECT_EQ(closed, std::vector<bool>{false});
}

TEST_F(Settings, OkWithAnotherLanguageSavesWritesTheSettingAndStartsANewInstance)
{
    connect(false);
    openSettings();
    click(form().imgHintsNee);
    // The fixture starts with language 0, so any other index counts as a change of language.
    form().cmbxTaal->setCurrentIndex(2);
    click(column().ButOK);

    // The guard lets the new instance in before it starts; then this one ends.
    EXPECT_EQ(events, (QStringList{"release", "start", "end"}));
    EXPECT_EQ(TLoadSave::ReadLanguageSetting(), 2);
    // A second store reads the folder: the hints choice is in the file, so the screen's values
    // were taken over before the save.
    const TLoadSave saved(folder.path(), TLoadSave::DamagedFiles::LeaveAlone);
    EXPECT_EQ(saved.ShowHints, 0);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("omnivel.dat"))));
}

// The controller gets its tables before the program ends for the new language.
TEST_F(Settings, WithAControllerAnotherLanguageRestartsOnlyOnceTheSendHasEnded)
{
    SimulatedController* controller = connect(true);
    ASSERT_NE(controller, nullptr);
    // Changed after connecting, so the send has something new to bring to the controller.
    store().Scenes[0].Name = QStringLiteral("Avond");
    openSettings();
    form().cmbxTaal->setCurrentIndex(2);
    click(column().ButOK);
    EXPECT_TRUE(events.isEmpty()) << "not while the send runs";
    // The click returned with the send still running; waiting here lets it finish, and the restart
    // has followed by the time the wait ends.
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    EXPECT_EQ(events, (QStringList{"release", "start", "end"}));
    TCommunicatie check;
    EXPECT_TRUE(check.VerifyEach().allEqual());
}

TEST_F(Settings, ARestartThatDoesNotStartIsToldAndTheProgramStays)
{
    connect(false);
    // The start hook returns this value, so "start" is still noted in events but counts as failed.
    startSucceeds = false;
    openSettings();
    form().cmbxTaal->setCurrentIndex(3);
    ModalSequence answers({ModalSequence::Meld(1)});
    click(column().ButOK);
    ASSERT_TRUE(answers.AllAnswered());
    // The guard was released before the attempt, so a failed start has to take it back, and "end"
    // must not follow.
    EXPECT_EQ(events, (QStringList{"release", "start", "reacquire"}));
    // One line holds both labels of the message, joined by " | ": what went wrong and what to do.
    EXPECT_EQ(answers.Lines, QStringList{GetLangText(Text::RestartFailed) + " | " + GetLangText(Text::StartAgain)});
}

TEST_F(Settings, OkSendsTheConfigurationToAConnectedController)
{
    // The strip has to exist before the send begins, so that it can follow it from the start.
    TTransferProgress strip({}, nullptr);
    // One day is 86,400,000 ms, which still fits a 32-bit int. The message therefore cannot vanish
    // while the test waits and verifies.
    strip.SayMs = 24 * 3600 * 1000; // gone only when the test says so
    store().LanguageIndex = kEnglish;
    SimulatedController* controller = connect(true);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(GetHidLink().DeviceConnected);
    store().Scenes[0].Name = QStringLiteral("Avond");
    openSettings();
    choose(form().cmbxLand, QStringLiteral("Nederland"));
    choose(form().cmbxPlaats, QStringLiteral("Amsterdam"));
    click(column().ButOK);
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));

    TCommunicatie check;
    // The message alone would not prove the send, so the controller's content is verified as well.
    EXPECT_TRUE(check.VerifyEach().allEqual());
    EXPECT_EQ(strip.Said(), QStringLiteral("Sent to the Omnivel"));
}

TEST_F(Settings, ASendCutShortIsNotSaidToHaveGone)
{
    TTransferProgress strip({}, nullptr);
    strip.SayMs = 24 * 3600 * 1000;
    store().LanguageIndex = kEnglish;
    SimulatedController* controller = connect(true);
    ASSERT_NE(controller, nullptr);
    store().Scenes[0].Name = QStringLiteral("Avond");
    openSettings();
    // Set only after the screen is open, so that the connection breaks during the send that OK
    // starts.
    controller->Faults.UnplugAfterReports = 3;
    // The broken send opens a message dialog; without an answer ready it would stay open and hold
    // up the test.
    ModalSequence answers({ModalSequence::Meld(1)});
    click(column().ButOK);
    ASSERT_TRUE(WaitFor([] { return !TransferRunning(); }));
    ASSERT_TRUE(answers.AllAnswered());
    // The strip stays silent, so the user gets the dialog and no word of success beside it.
    EXPECT_EQ(strip.Said(), QString());
}

TEST_F(Settings, TheExtraButtonOpensTheScreenAndClosingRefreshesTheOverview)
{
    connect(false);
    // Here the overview makes its own handler and settings stays null, so form() and column()
    // cannot be used; the controls are looked up by object name.
    open();
    click(buttons().ButExtra);
    auto* panel = mainPanel.findChild<QWidget*>(QStringLiteral("pnlExtra"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto* ok = buttonPanel.findChild<TGradBtn*>(QStringLiteral("ButOK"), Qt::FindChildrenRecursively);
    ASSERT_NE(ok, nullptr);

    // Hints off with OK: the overview drops its hint.
    click(mainPanel.findChild<TPictureBox*>(QStringLiteral("imgHintsNee")));
    // The button panel may hold more than one ButOK, so only a visible one is pressed.
    for (TGradBtn* button : buttonPanel.findChildren<TGradBtn*>(QStringLiteral("ButOK"))) {
        if (button->isVisible())
            click(button);
    }
    // Closing hides the panel without deleting it, so the pointer found earlier still holds here.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(store().ShowHints, 0);
    EXPECT_TRUE(mainPanel.findChild<QWidget*>(QStringLiteral("pnlRuimteApparaat"))->toolTip().isEmpty());

    // Each press builds a new screen.
    click(buttons().ButExtra);
    // Only one panel is left, so the earlier screen is gone from mainPanel and its pointer must
    // not be used after this press.
    EXPECT_EQ(mainPanel.findChildren<QWidget*>(QStringLiteral("pnlExtra")).size(), 1);
}
