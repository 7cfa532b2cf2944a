// The settings' "take a house": a folder chosen, checked whole, the current house offered to
// be kept under the automatic name, and the house taken; a damaged or empty folder says why
// and changes nothing.
#include "SettingsFixture.h"

#include "Files.h"
#include "core/LanguageRows.h"

#include <QDir>
#include <QFile>

namespace {

// Sets up two houses that differ in the name of their first room: "Keuken" is the current house in
// folder, "Zolder" the one to take in earlier. That one name then tells which house a store or a
// folder holds.
class SettingsTakeHouse : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        connect(false);
        store().Rooms[0].Name = QStringLiteral("Keuken");
        store().Rooms[0].ImageIndex = -1;
        // Both houses must be on disk before a test starts, since the dialog is given a path and
        // currentRoom reads the folder back.
        ASSERT_TRUE(store().SaveAll().empty());
        TLoadSave other(earlier.path());
        other.Rooms[0].Name = QStringLiteral("Zolder");
        other.Rooms[0].ImageIndex = -1;
        ASSERT_TRUE(other.SaveAll().empty());
    }

    // Chooses the folder in the dialog and presses its "take".
    static ModalSequence::Answer takeFrom(const QString& path)
    {
        // The path is captured by value because the answer runs from the timer, long after
        // takeFrom has returned.
        return [path](QWidget* dialog) {
            auto* chooser = qobject_cast<TFormMigratie*>(dialog);
            ASSERT_NE(chooser, nullptr) << dialog->metaObject()->className();
            ASSERT_TRUE(chooser->butTakeHouse->isVisible());
            EXPECT_FALSE(chooser->butImport->isVisible());
            chooser->SelectFolder(path);
            // The button is enabled for a damaged or empty folder too; the refusal comes after the
            // press, as a message.
            ASSERT_TRUE(chooser->butTakeHouse->isEnabled());
            QTest::mouseClick(chooser->butTakeHouse, Qt::LeftButton);
        };
    }

    // Reads the folder through a new store, so it shows what was written and not what store()
    // holds in memory.
    QString currentRoom() const { return TLoadSave(folder.path(), TLoadSave::DamagedFiles::LeaveAlone).Rooms[0].Name; }

    QTemporaryDir earlier;
};

} // namespace

TEST_F(SettingsTakeHouse, ASoundHouseIsTakenAndTheCurrentOneKeptWhenTheUserSaysSo)
{
    openSettings();
    // The answers must be in place before the click, which returns only after both dialogs are
    // done.
    ModalSequence answers({takeFrom(earlier.path()), ModalSequence::Meld(1)});
    click(column().butHuisOvernemen);
    ASSERT_TRUE(answers.AllAnswered());
    EXPECT_EQ(store().Rooms[0].Name, QStringLiteral("Zolder"));
    EXPECT_EQ(currentRoom(), QStringLiteral("Zolder"));
    const QStringList kept = configs().List();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(TLoadSave(configs().ConfigFolder() + QLatin1Char('/') + kept.first(), TLoadSave::DamagedFiles::LeaveAlone)
                  .Rooms[0]
                  .Name,
              QStringLiteral("Keuken"));
    EXPECT_EQ(settings->ConfigurationLoaded, 1);
}

TEST_F(SettingsTakeHouse, ADamagedOrEmptyFolderSaysWhyAndChangesNothing)
{
    WriteFile(earlier.filePath(QStringLiteral("omnivel.dat")), "garbage");
    QTemporaryDir empty;
    const struct {
        QString Folder;
        int Row;
    } cases[] = {
        {earlier.path(), Text::HouseNotTaken},
        {empty.path(), Text::NoHouseInFolder},
        {folder.path(), Text::HouseNotTaken},
    };
    openSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder.toStdString());
        ModalSequence answers({takeFrom(c.Folder), ModalSequence::Meld(1)});
        click(column().butHuisOvernemen);
        ASSERT_TRUE(answers.AllAnswered());
        // Two dialogs are answered but only message dialogs add a line, so the folder dialog
        // leaves none.
        ASSERT_EQ(answers.Lines.size(), 1);
        EXPECT_TRUE(answers.Lines.first().startsWith(GetLangText(c.Row) + QDir::toNativeSeparators(c.Folder)))
            << answers.Lines.first().toStdString();
        EXPECT_EQ(currentRoom(), QStringLiteral("Keuken"));
        EXPECT_TRUE(configs().List().isEmpty());
    }
    EXPECT_EQ(settings->ConfigurationLoaded, 0);
}
