/*
 * Clicks through the settings screen's controls for named configurations (save as, load, delete,
 * export, import) and checks the files, the store in memory, the shown list and the messages. A
 * test first writes a current house and any named copies, opens the screen, types a name and
 * clicks a button. The dialogs that a click raises are answered by a ModalSequence, which has to
 * exist before the click, with its answers in the order the dialogs come. The fixtures share the
 * store and the temporary configuration folder, so the order of saves decides which house is
 * current and which is only a named copy.
 */
#include "SettingsFixture.h"

#include "ui/common/TransferProgress.h"
#include "ui/settings/ExtraTexts.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Chooses a folder in the backup location dialog and presses export or import.
ModalSequence::Answer chooseFolder(const QString& path, bool* importEnabledBefore = nullptr)
{
    // The answer runs later, when the dialog appears, so the path is captured by copy. The flag is
    // captured as a pointer and has to outlive the click that raises the dialog.
    return [path, importEnabledBefore](QWidget* dialog) {
        auto* migratie = qobject_cast<TFormMigratie*>(dialog);
        ASSERT_NE(migratie, nullptr) << dialog->metaObject()->className();
        // Read before the folder is selected, because the selection itself can change whether
        // import is enabled.
        if (importEnabledBefore)
            *importEnabledBefore = migratie->butImport->isEnabled();
        migratie->SelectFolder(path);
        // One dialog serves both directions: if its export button is visible it was opened for
        // export, otherwise import is pressed.
        TGradBtn* go = migratie->butExport->isVisible() ? migratie->butExport : migratie->butImport;
        // A click on a disabled button would do nothing, so the cause is told here rather than by
        // a later check.
        ASSERT_TRUE(go->isEnabled());
        QTest::mouseClick(go, Qt::LeftButton);
    };
}

// Base for the tests of named configurations. Its helpers prepare houses that differ only in the
// name of room 0, so that one name tells which house was saved, loaded or kept.
class SettingsBackup : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        connect(false);
    }

    // The current configuration with room 0 named, written to the files.
    void saveCurrent(const QString& roomName)
    {
        // Changes the store in memory and then writes it. A configs().SaveAs that follows takes
        // the written files, so a test calls this first for each house it wants under a name.
        store().Rooms[0].Name = roomName;
        store().Rooms[0].ImageIndex = -1;
        ASSERT_TRUE(store().SaveAll().empty());
    }

    // A backup made on another PC: each named configuration with room 0 named.
    void makeBackup(const QTemporaryDir& stick, const std::vector<std::pair<QString, QString>>& roomByName)
    {
        // Plays the other PC in a subfolder of the stick. Each pass writes that PC's one current
        // configuration again and saves it under the next name, so earlier names keep their own
        // room.
        const NamedConfigurations elsewhere(stick.filePath(QStringLiteral("pc2")));
        // The new temporary folder has no configuration directory yet, and SaveAll needs one to
        // write in.
        ASSERT_TRUE(QDir().mkpath(elsewhere.ConfigDirectory()));
        for (const auto& [name, room] : roomByName) {
            TLoadSave other(elsewhere.ConfigDirectory());
            other.Rooms[0].Name = room;
            ASSERT_TRUE(other.SaveAll().empty());
            ASSERT_TRUE(elsewhere.SaveAs(name).Ok());
        }
        // One export after the loop carries all the names; it puts them in the folder "Omnivel
        // back up" on the stick.
        ASSERT_TRUE(elsewhere.Export(stick.path()).Ok());
    }

    QString roomOf(const QString& name) const
    {
        // Opens the named folder as a store of its own, so the answer comes from the files and not
        // from the screen or the current house.
        const TLoadSave named(configs().ConfigFolder() + QLatin1Char('/') + name, TLoadSave::DamagedFiles::LeaveAlone);
        return named.Rooms[0].Name;
    }

    // Sets the text of the combo box instead of choosing an entry, so a name that is not in the
    // list, or is not allowed, can be given too.
    void typeName(const QString& name) { form().cmbxLaden->setEditText(name); }
    QStringList listed() const
    {
        // The names as the screen shows them, in its order; configs().List() is asked apart from
        // this where the folders themselves matter.
        QStringList names;
        for (int i = 0; i < settings->Form().cmbxLaden->count(); ++i)
            names << settings->Form().cmbxLaden->itemText(i);
        return names;
    }
};

} // namespace

TEST_F(SettingsBackup, SaveAsOverAnExistingNameReplacesItsFiles)
{
    saveCurrent(QStringLiteral("Keuken"));
    openSettings();
    typeName(QStringLiteral("huis"));
    click(form().ButOpslaan);
    EXPECT_EQ(listed(), QStringList{"huis"});

    store().Rooms[0].Name = QStringLiteral("Zolder"); // not yet saved: save as saves first
    typeName(QStringLiteral("huis"));
    click(form().ButOpslaan);
    // Read back from the files: "Zolder" was only in memory before the click, so finding it here
    // shows that the store was written before the copy was made.
    const TLoadSave copy(configs().ConfigFolder() + QStringLiteral("/huis"), TLoadSave::DamagedFiles::LeaveAlone);
    EXPECT_EQ(copy.Rooms[0].Name, QStringLiteral("Zolder"));
    // Still one entry: saving over a name must not list it twice.
    EXPECT_EQ(listed(), QStringList{"huis"});
}

TEST_F(SettingsBackup, LoadWithNoAndWithYes)
{
    // The named copy holds "Keuken" and the current house becomes "Zolder", so a load shows as a
    // change back to "Keuken".
    saveCurrent(QStringLiteral("Keuken"));
    ASSERT_TRUE(configs().SaveAs(QStringLiteral("keuken")).Ok());
    saveCurrent(QStringLiteral("Zolder"));
    // The clock is fixed because the offered name is built from it: 08:15:40 becomes 0815, without
    // colon or seconds.
    openSettings(QDateTime(QDate(2026, 12, 14), QTime(8, 15, 40)));

    // "nee": the current files are replaced without a copy.
    {
        // Meld(2) presses the second button, here "nee"; Meld(1) presses the first.
        ModalSequence answers({ModalSequence::Meld(2)});
        typeName(QStringLiteral("keuken"));
        click(form().ButLaden);
        ASSERT_TRUE(answers.AllAnswered());
        ASSERT_EQ(answers.Lines.size(), 1);
        // A line holds the two texts of a message with " | " between them, here the question and
        // the name offered for the copy.
        EXPECT_EQ(answers.Lines[0], GetLangText(22) + QStringLiteral(" | Omnivel 2026-12-14 0815?"));
    }
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Keuken"));
    EXPECT_EQ(settings->ConfigurationLoaded, 1);
    // Had "nee" made a copy after all, a second name would be listed here.
    EXPECT_EQ(configs().List(), QStringList{"keuken"});

    // "ja": the current one is kept under the name of that minute first.
    store().Rooms[0].Name = QStringLiteral("Kelder");
    {
        ModalSequence answers({ModalSequence::Meld(1)});
        typeName(QStringLiteral("keuken"));
        click(form().ButLaden);
        ASSERT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(listed(), (QStringList{"Omnivel 2026-12-14 0815", "keuken"}));
    const TLoadSave kept(configs().ConfigFolder() + QStringLiteral("/Omnivel 2026-12-14 0815"),
                         TLoadSave::DamagedFiles::LeaveAlone);
    // "Kelder" was set in memory and never saved by the test, so the load must write the current
    // house before it keeps a copy.
    EXPECT_EQ(kept.Rooms[0].Name, QStringLiteral("Kelder"));
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Keuken"));

    // Cancel still tells the overview that the configuration was replaced.
    click(column().ButExit);
    EXPECT_EQ(closed, std::vector<bool>{true});
}

namespace {

// The values are placed by position, so a member added to or moved in LocationRecord shifts what
// the arguments mean.
LocationRecord ownLocation(const char* city, std::uint8_t latDegrees, std::uint8_t latMinutes, std::uint8_t lonDegrees,
                           std::uint8_t lonMinutes)
{
    return LocationRecord{"Nederland", city, latDegrees, latMinutes, 0, lonDegrees, lonMinutes, 0, 1, 0};
}

// Saved as "ander": hints off, code wheels on, own coordinates 53° 0' N 6° 0' E, chosen
// while the program spoke English.
const LocationRecord kLoadedPlace = ownLocation("my location", 53, 0, 6, 0);

} // namespace

// Starts each test with two houses that differ in every value checked: "ander" as a named copy and
// another one as the current house. A value on the screen or in the store then shows which of the
// two it came from.
class SettingsAfterLoad : public SettingsBackup {
protected:
    void SetUp() override
    {
        SettingsBackup::SetUp();
        // Set before saveCurrent, which writes the whole store, so these values go into the copy
        // named "ander" as well.
        store().ShowHints = 0;
        store().CodeWheels = 1;
        store().Location = kLoadedPlace;
        saveCurrent(QStringLiteral("Ander"));
        ASSERT_TRUE(configs().SaveAs(QStringLiteral("ander")).Ok());
        // Comes last: the named copy is finished, and from here on the store and the current files
        // hold the other house.
        makeCurrent();
    }

    // The house before the load: hints on, code wheels off, other own coordinates.
    void makeCurrent()
    {
        // Opposite to "ander" in each value: hints 1 against 0, code wheels 0 against 1, latitude
        // 52° 10' against 53° 0'.
        store().ShowHints = 1;
        store().CodeWheels = 0;
        store().Location = ownLocation("mijn locatie", 52, 10, 4, 30);
        saveCurrent(QStringLiteral("Keuken"));
    }

    void load()
    {
        // Needs an open settings screen. "nee" skips the copy of the current house, so no extra
        // configuration is made from case to case.
        ModalSequence answers({ModalSequence::Meld(2)});
        typeName(QStringLiteral("ander"));
        click(form().ButLaden);
        ASSERT_TRUE(answers.AllAnswered());
        // Also holds when a test loads several times, since each load there follows a newly opened
        // screen.
        ASSERT_EQ(settings->ConfigurationLoaded, 1);
    }
};

TEST_F(SettingsAfterLoad, TheScreenShowsTheLoadedHouseAndKeepsTheChosenLanguage)
{
    openSettings();
    // Shows where the screen started, so that the 53 further on can only come from the load.
    ASSERT_EQ(form().edLatEB->text(), QStringLiteral("52"));
    // Chosen but not confirmed with OK; the load has to leave this choice alone while it replaces
    // the other values.
    form().cmbxTaal->setCurrentIndex(2);
    load();

    // The screen's own working values have to follow the load too, not only the store.
    EXPECT_EQ(settings->WorkShowHints, 0);
    EXPECT_EQ(settings->WorkCodeWheels, 1);
    EXPECT_EQ(form().cmbxLand->currentText(), QStringLiteral("Nederland"));
    EXPECT_EQ(form().cmbxPlaats->currentIndex(), 0);
    EXPECT_EQ(form().edLatEB->text(), QStringLiteral("53"));
    EXPECT_EQ(form().edLatEBmin->text(), QStringLiteral("0"));
    EXPECT_EQ(form().edLonEB->text(), QStringLiteral("6"));
    EXPECT_EQ(form().edLonEBmin->text(), QStringLiteral("0"));
    EXPECT_EQ(form().cmbxTaal->currentIndex(), 2);
    // No times are written out in this test: the texts after the load are kept and compared with
    // those of a newly opened screen, which has to calculate the same for the same place.
    const QString sunrise = form().lblZonOp->text();
    const QString sunset = form().lblZonOnder->text();

    // A screen opened afresh on the loaded house shows the same.
    click(column().ButExit);
    openSettings();
    EXPECT_EQ(form().lblZonOp->text(), sunrise);
    EXPECT_EQ(form().lblZonOnder->text(), sunset);
    EXPECT_EQ(form().edLatEB->text(), QStringLiteral("53"));
}

// OK after a load takes over only what was changed after it; cancel takes over nothing.
TEST_F(SettingsAfterLoad, OkTakesOverOnlyWhatChangedAfterTheLoad)
{
    // A change takes over the place as the screen shows it, named in the language of now.
    LocationRecord movedPlace = kLoadedPlace;
    // Retyping one minute takes over the whole place, so 53° 0' "my location" becomes 53° 20'
    // "mijn locatie". In the cases that leave the place alone the saved English name stays.
    movedPlace.City = "mijn locatie";
    movedPlace.LatMinutes = 20;
    // Each case gives the change made after the load, whether OK or cancel ends the screen, and
    // what the store must hold then. For "hints on" the load brings hints 0 and code wheels 1, and
    // OK changes only the hints to 1.
    const struct {
        const char* Name;
        std::function<void(TfrmExtra&)> Change;
        bool Ok;
        std::uint8_t ShowHints;
        std::uint8_t CodeWheels;
        LocationRecord Location;
    } cases[] = {
        {"nothing changed", [](TfrmExtra&) {}, true, 0, 1, kLoadedPlace},
        {"hints on", [](TfrmExtra& f) { click(f.imgHintsJa); }, true, 1, 1, kLoadedPlace},
        {"code wheels off", [](TfrmExtra& f) { click(f.imgOudModelNee); }, true, 0, 0, kLoadedPlace},
        {"a minute retyped", [](TfrmExtra& f) { retype(f.edLatEBmin, QStringLiteral("20")); }, true, 0, 1,
         movedPlace},
        {"hints on, then cancel", [](TfrmExtra& f) { click(f.imgHintsJa); }, false, 0, 1, kLoadedPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before left the loaded house in the store and perhaps a change on top of it;
        // without this the next case would not start from different values.
        makeCurrent();
        openSettings();
        load();
        c.Change(form());
        click(c.Ok ? column().ButOK : column().ButExit);
        // Holds for cancel as well: the load has already replaced the house, and cancel only drops
        // what was changed after it.
        EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Ander"));
        EXPECT_EQ(store().ShowHints, c.ShowHints);
        EXPECT_EQ(store().CodeWheels, c.CodeWheels);
        EXPECT_TRUE(store().Location == c.Location)
            << store().Location.City << " " << int(store().Location.LatDegrees) << "° " << int(store().Location.LatMinutes);
    }
}

TEST_F(SettingsBackup, ADamagedNamedConfigurationIsRefusedAndTheCurrentOneStays)
{
    saveCurrent(QStringLiteral("Keuken"));
    ASSERT_TRUE(configs().SaveAs(QStringLiteral("kapot")).Ok());
    // Only one file of the copy is spoiled, by text in place of its pictures; the rest stays as
    // saved, so the refusal must come from this file.
    QFile damaged(configs().ConfigFolder() + QStringLiteral("/kapot/CustomAppImageList.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("no pictures here");
    damaged.close();
    saveCurrent(QStringLiteral("Zolder"));
    // The bytes of the current file as they are before the screen opens, to be compared with those
    // after the refused load.
    const QByteArray before = [&] {
        QFile f(folder.filePath(QStringLiteral("omnivel.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Kept to see that the refused load does not put another store object in place of the current
    // one.
    TLoadSave* storeBefore = GetLoadSave();

    openSettings();
    // The second answer closes the message that tells of the damage.
    ModalSequence answers({ModalSequence::Meld(2), ModalSequence::Meld(1)});
    typeName(QStringLiteral("kapot"));
    click(form().ButLaden);
    ASSERT_TRUE(answers.AllAnswered());
    ASSERT_EQ(answers.Lines.size(), 2);
    // The message names the configuration and then the damaged file, with its path starting at the
    // configuration's folder.
    EXPECT_EQ(answers.Lines[1], GetLangText(Text::DamagedNotLoaded) + QStringLiteral("kapot | ") + GetLangText(145)
                                    + QStringLiteral("kapot/CustomAppImageList.dat"));
    EXPECT_EQ(GetLoadSave(), storeBefore);
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Zolder"));
    EXPECT_EQ(settings->ConfigurationLoaded, 0);
    QFile after(folder.filePath(QStringLiteral("omnivel.dat")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(SettingsBackup, DeleteAsksFirst)
{
    saveCurrent(QStringLiteral("Keuken"));
    ASSERT_TRUE(configs().SaveAs(QStringLiteral("oud")).Ok());
    QTemporaryDir outside;
    QFile target(outside.filePath(QStringLiteral("doel.txt")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("blijft");
    target.close();
    // Puts a link to a file outside into the configuration. Deleting must remove the link and
    // leave the file it points to.
    ASSERT_TRUE(QFile::link(target.fileName(), configs().ConfigFolder() + QStringLiteral("/oud/link")));
    openSettings();

    {
        ModalSequence answers({ModalSequence::Meld(2)});
        typeName(QStringLiteral("oud"));
        click(form().butVerwijderen);
        ASSERT_TRUE(answers.AllAnswered());
        EXPECT_EQ(answers.Lines, QStringList{GetLangText(30) + QStringLiteral(" | 'oud'")});
    }
    // After "nee" the configuration is still there, so the same name can be used for "ja" below.
    EXPECT_EQ(configs().List(), QStringList{"oud"});

    {
        ModalSequence answers({ModalSequence::Meld(1)});
        typeName(QStringLiteral("oud"));
        click(form().butVerwijderen);
        ASSERT_TRUE(answers.AllAnswered());
    }
    EXPECT_TRUE(configs().List().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // The content is compared too, since a file that was emptied through the link would still
    // exist.
    EXPECT_EQ(target.readAll(), QByteArray("blijft"));
}

TEST_F(SettingsBackup, NamesThatAreNoPlainFolderNameDoNothingAndSayWhy)
{
    saveCurrent(QStringLiteral("Keuken"));
    // A configuration "x" really exists, so a "../x" cut down to its last part would find
    // something to load, overwrite or delete.
    ASSERT_TRUE(configs().SaveAs(QStringLiteral("x")).Ok());
    openSettings();
    const struct {
        const char* Name;
        int WhyRow;
    } cases[] = {
        {"../x", Text::OneFolderName},
        {"a/b", Text::OneFolderName},
        {"..", Text::DotsAreNoNames},
        {"", Text::NameFirst},
    };
    for (const auto& c : cases) {
        // Each name is tried on all three buttons, which makes twelve refusals with the same first
        // text; only the reason differs by name.
        for (TGradBtn* button : {form().ButLaden, form().ButOpslaan, form().butVerwijderen}) {
            ModalSequence answers({ModalSequence::Meld(1)});
            typeName(QString::fromLatin1(c.Name));
            click(button);
            ASSERT_TRUE(answers.AllAnswered()) << c.Name;
            // Exactly one line: the refusal comes before any question about copying or deleting.
            EXPECT_EQ(answers.Lines, QStringList{GetLangText(Text::NameNotAllowed) + " | " + GetLangText(c.WhyRow)})
                << c.Name;
        }
    }
    EXPECT_EQ(configs().List(), QStringList{"x"});
    // Where the names would have led: inside the configuration folder's own parent, which is
    // this test's folder (a place outside it may hold an "x" of someone else's).
    const QDir named(configs().ConfigFolder());
    // Saving as "a/b" would have left a folder "a" here.
    EXPECT_FALSE(QFileInfo::exists(named.filePath(QStringLiteral("a"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("x"))));
    EXPECT_EQ(settings->ConfigurationLoaded, 0);
}

TEST_F(SettingsBackup, ExportOfThreeConfigurationsFillsTheBarExactly)
{
    saveCurrent(QStringLiteral("Keuken"));
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        ASSERT_TRUE(configs().SaveAs(name).Ok());
    QTemporaryDir stick;
    openSettings();
    int maximum = -1;
    int highest = -1;
    // Connected before the click and read while the export runs, because the bar is hidden again
    // by the time the click returns. Both values start at -1, so a bar that never moved fails the
    // checks.
    QObject::connect(form().Gauge1, &QProgressBar::valueChanged, [&](int value) {
        maximum = form().Gauge1->maximum();
        highest = std::max(highest, value);
    });
    // The first answer declines the offer that comes before the folder dialog.
    ModalSequence answers({ModalSequence::Meld(2), chooseFolder(stick.path())});
    click(form().butExport);
    ASSERT_TRUE(answers.AllAnswered());

    // Three configurations of six files each make 18 steps. The files counted on the stick below
    // must come to the same number.
    EXPECT_EQ(maximum, 18);
    EXPECT_EQ(highest, 18);
    EXPECT_FALSE(form().Gauge1->isVisible());
    int files = 0;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        files += QDir(stick.filePath(QStringLiteral("Omnivel back up/") + name)).entryList(QDir::Files).size();
    EXPECT_EQ(files, 18);
    EXPECT_EQ(answers.Lines.size(), 1); // only the offer; no failure to tell
}

TEST_F(SettingsBackup, ImportIsEnabledOnlyForTheBackupFolder)
{
    saveCurrent(QStringLiteral("Keuken"));
    QTemporaryDir stick;
    {
        // This folder is used twice: as the source of the backup, and as a wrong choice that holds
        // configurations but is not the backup folder.
        const NamedConfigurations elsewhere(stick.filePath(QStringLiteral("pc2")));
        ASSERT_TRUE(QDir().mkpath(elsewhere.ConfigDirectory()));
        TLoadSave other(elsewhere.ConfigDirectory());
        other.Rooms[0].Name = QStringLiteral("Garage");
        ASSERT_TRUE(other.SaveAll().empty());
        ASSERT_TRUE(elsewhere.SaveAs(QStringLiteral("garage")).Ok());
        ASSERT_TRUE(elsewhere.Export(stick.path()).Ok());
    }
    openSettings();

    // Both start as true, so a dialog that never came to set them fails the checks for false.
    bool enabledAtFirst = true;
    bool enabledElsewhere = true;
    ModalSequence answers({[&](QWidget* dialog) {
        auto* migratie = qobject_cast<TFormMigratie*>(dialog);
        ASSERT_NE(migratie, nullptr);
        enabledAtFirst = migratie->butImport->isEnabled();
        EXPECT_FALSE(migratie->butExport->isVisible());
        migratie->SelectFolder(stick.filePath(QStringLiteral("pc2")));
        enabledElsewhere = migratie->butImport->isEnabled();
        // Calls the prepared answer at once on the same dialog; it selects the right folder and
        // presses import.
        chooseFolder(stick.filePath(QStringLiteral("Omnivel back up")))(dialog);
    }});
    click(form().butImport);
    ASSERT_TRUE(answers.AllAnswered());
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_FALSE(enabledElsewhere);
    EXPECT_EQ(listed(), QStringList{"garage"});
    // Import only adds: nothing is loaded.
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Keuken"));
    EXPECT_EQ(settings->ConfigurationLoaded, 0);
}

TEST_F(SettingsBackup, AFailedCopyIsReportedByName)
{
    saveCurrent(QStringLiteral("Keuken"));
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")})
        ASSERT_TRUE(configs().SaveAs(name).Ok());
    QTemporaryDir stick;
    // A folder where the file "omnivel.dat" of "b" should go makes that copy fail, while "a" has
    // nothing in its way.
    ASSERT_TRUE(QDir().mkpath(stick.filePath(QStringLiteral("Omnivel back up/b/omnivel.dat"))));
    openSettings();
    ModalSequence answers({ModalSequence::Meld(2), chooseFolder(stick.path()), ModalSequence::Meld(1)});
    click(form().butExport);
    ASSERT_TRUE(answers.AllAnswered());
    // Three answers but two lines: the folder dialog gives none, only the offer and the failure
    // do.
    ASSERT_EQ(answers.Lines.size(), 2);
    EXPECT_TRUE(answers.Lines[1].startsWith(GetLangText(Text::CopyFailed) + QStringLiteral("b/omnivel.dat |")))
        << answers.Lines[1].toStdString();
    // A configuration goes whole or not at all; the others go.
    EXPECT_FALSE(QFileInfo::exists(stick.filePath(QStringLiteral("Omnivel back up/b/environment.dat"))));
    EXPECT_TRUE(QFileInfo::exists(stick.filePath(QStringLiteral("Omnivel back up/a/omnivel.dat"))));
}

TEST_F(SettingsBackup, ImportAsksOnceForEachNameThatExistsAndReplacesOnlyOnYes)
{
    QTemporaryDir stick;
    // "nieuw" exists only in the backup; "winter" and "zomer" also exist here, both with "Keuken",
    // so each of the three outcomes has its own room name.
    makeBackup(stick, {{QStringLiteral("nieuw"), QStringLiteral("Zolder")},
                       {QStringLiteral("winter"), QStringLiteral("Kelder")},
                       {QStringLiteral("zomer"), QStringLiteral("Tuin")}});
    saveCurrent(QStringLiteral("Keuken"));
    for (const QString& name : {QStringLiteral("winter"), QStringLiteral("zomer")})
        ASSERT_TRUE(configs().SaveAs(name).Ok());
    openSettings();

    // "ja" for winter, "nee" for zomer; a spare answer would catch any further message.
    ModalSequence answers({chooseFolder(stick.filePath(QStringLiteral("Omnivel back up"))), ModalSequence::Meld(1),
                           ModalSequence::Meld(2), ModalSequence::Meld(1)});
    click(form().butImport);
    const QString question = GetLangText(Text::ReplaceFromBackup) + QStringLiteral(" | ");
    EXPECT_EQ(answers.Lines, (QStringList{question + "'winter'", question + "'zomer'"}));
    // Four answers were ready and three were used, so one must be left over.
    EXPECT_FALSE(answers.AllAnswered()) << "no failure is told for a name kept at the user's word";

    EXPECT_EQ(listed(), (QStringList{"nieuw", "winter", "zomer"}));
    EXPECT_EQ(roomOf(QStringLiteral("nieuw")), QStringLiteral("Zolder"));
    EXPECT_EQ(roomOf(QStringLiteral("winter")), QStringLiteral("Kelder"));
    // Kept on "nee": the backup's "Tuin" did not replace it.
    EXPECT_EQ(roomOf(QStringLiteral("zomer")), QStringLiteral("Keuken"));
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Keuken"));
    // No waiting cursor may stay behind after the import.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each step that ends well says so in the status line; one that is refused says nothing there.
TEST_F(SettingsBackup, EachFinishedStepIsSaidInTheStatusLine)
{
    // Made before the screen opens; the steps are not handed this strip, yet their texts are read
    // from it.
    TTransferProgress strip({}, nullptr);
    strip.SayMs = 24 * 3600 * 1000; // gone only when the test says so
    // The expected texts below are written out in English, so the language has to be set before
    // the screen opens.
    store().LanguageIndex = kEnglish;
    saveCurrent(QStringLiteral("Keuken"));
    QTemporaryDir stick;
    const QString backup = stick.filePath(QStringLiteral("Omnivel back up"));
    openSettings();
    struct Step {
        const char* what;
        std::function<void()> act;
        QString said;
    };
    // The order matters: export needs the "huis" that save as made, and import follows the delete
    // so that no name exists already. Otherwise a question to replace it would need a second
    // answer.
    const Step steps[] = {
        {"save as",
         [&] {
             typeName(QStringLiteral("huis"));
             click(form().ButOpslaan);
         },
         QStringLiteral("Saved as: huis")},
        {"a refused name",
         [&] {
             ModalSequence answers({ModalSequence::Meld(1)});
             typeName(QStringLiteral("a/b"));
             click(form().ButOpslaan);
         },
         QString()},
        {"export",
         [&] {
             ModalSequence answers({ModalSequence::Meld(2), chooseFolder(stick.path())});
             click(form().butExport);
         },
         QStringLiteral("Exported to: ") + QDir::toNativeSeparators(stick.path())},
        {"delete",
         [&] {
             ModalSequence answers({ModalSequence::Meld(1)});
             typeName(QStringLiteral("huis"));
             click(form().butVerwijderen);
         },
         QStringLiteral("Deleted: huis")},
        {"import",
         [&] {
             ModalSequence answers({chooseFolder(backup)});
             click(form().butImport);
         },
         QStringLiteral("Imported from: ") + QDir::toNativeSeparators(backup)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clearing it gives the empty text of the refused name a meaning: without this it would
        // still show "Saved as: huis".
        strip.Say(QString()); // what an earlier step said is gone
        step.act();
        EXPECT_EQ(strip.Said(), step.said);
    }
    EXPECT_EQ(listed(), QStringList{"huis"}) << "the import brought it back";
}

TEST_F(SettingsBackup, EnterOnTheDeleteQuestionKeepsTheConfiguration)
{
    saveCurrent(QStringLiteral("Keuken"));
    ASSERT_TRUE(configs().SaveAs(QStringLiteral("oud")).Ok());
    openSettings();
    bool backFocused = false;
    NextModal answer([&](QWidget* dialog) {
        auto* meld = static_cast<TfrmMeld*>(dialog);
        // Looked up before the key is pressed, while the dialog is still open. The second button
        // is the one that refuses, so Enter must land on it.
        backFocused = meld->focusWidget() == meld->btn2;
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    typeName(QStringLiteral("oud"));
    click(form().butVerwijderen);
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(backFocused);
    // Enter counted as "nee", so nothing was deleted.
    EXPECT_EQ(configs().List(), QStringList{"oud"});
}
