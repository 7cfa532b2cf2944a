// Screenshots of the settings screen and the backup location dialog.
#include "ShotSupport.h"
#include "ui/controls/GradBtn.h"
#include "ui/settings/Migratie.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Searches the whole widget tree under the window by object name and type, and gives null when
// nothing matches both.
template <typename T>
T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Clears and fills the field through key events, so it reacts as to a user's typing; setText would
// not emit textEdited.
void retype(QLineEdit* edit, const char* text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

} // namespace

// Opens the settings from the overview's "extra" button of the shown main window.
bool SettingsShots(QWidget* window, const QString& folder)
{
    auto* extra = child<TGradBtn>(window, "ButExtra");
    if (!extra)
        return false;
    click(extra);
    settle(300);
    auto* country = child<QComboBox>(window, "cmbxLand");
    auto* city = child<QComboBox>(window, "cmbxPlaats");
    if (!country || !city)
        return false;
    // The country is looked up by its item data, the city by its visible text; a failed lookup
    // gives -1, which clears the selection.
    country->setCurrentIndex(country->findData(QStringLiteral("Nederland")));
    city->setCurrentIndex(city->findText(QStringLiteral("Amsterdam")));
    settle(300);
    bool ok = save(window, folder, "9-settings-city.png");

    city->setCurrentIndex(0);
    retype(child<QLineEdit>(window, "edLatEB"), "52");
    retype(child<QLineEdit>(window, "edLatEBmin"), "10");
    retype(child<QLineEdit>(window, "edLonEB"), "4");
    retype(child<QLineEdit>(window, "edLonEBmin"), "30");
    settle(300);
    ok &= save(window, folder, "10-settings-own-location.png");

    // The import dialog with a backup folder chosen.
    QTemporaryDir stick;
    QDir().mkpath(stick.filePath(QStringLiteral("Omnivel back up/zomer")));
    bool shown = false;
    QTimer poll;
    poll.setInterval(100);
    // Connected and started before the import button is clicked, since the dialog is handled from
    // the event loop that runs while it is open.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFormMigratie*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first because settle runs events: during its 500 ms a 100 ms poll would enter
        // this handler again.
        poll.stop();
        dialog->SelectFolder(stick.filePath(QStringLiteral("Omnivel back up")));
        settle(500);
        ok &= save(window, folder, "11-backup-import.png");
        shown = true;
        click(dialog->ButExit);
    });
    poll.start();
    click(child<TGradBtn>(window, "butImport"));
    // Ends the polling when no dialog came up; shown is then still false and the result is false.
    poll.stop();
    // The settings' column is the one with a visible OK (the overview's OK stays hidden).
    for (TGradBtn* okButton : window->findChildren<TGradBtn*>(QStringLiteral("ButOK"))) {
        if (okButton->isVisible()) {
            // The exit button is taken from the visible OK's own parent, as the name alone could
            // match one elsewhere in the window.
            click(okButton->parentWidget()->findChild<TGradBtn*>(QStringLiteral("ButExit")));
            break;
        }
    }
    return ok && shown;
}
