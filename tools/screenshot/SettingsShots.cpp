// Screenshots of the settings screen and the backup location dialog.
#include "ui/controls/GradBtn.h"
#include "ui/settings/Migratie.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
    }
}

bool shoot(QWidget* window, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QScreen* screen = window->screen();
    const QPixmap shot = screen ? screen->grabWindow(0, window->x(), window->y(), window->width(), window->height())
                                : window->grab();
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

template <typename T>
T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

void press(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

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
    press(extra);
    pause(300);
    auto* country = child<QComboBox>(window, "cmbxLand");
    auto* city = child<QComboBox>(window, "cmbxPlaats");
    if (!country || !city)
        return false;
    country->setCurrentIndex(country->findText(QStringLiteral("Nederland")));
    city->setCurrentIndex(city->findText(QStringLiteral("Amsterdam")));
    pause(300);
    bool ok = shoot(window, folder, "9-settings-city.png");

    city->setCurrentIndex(0);
    retype(child<QLineEdit>(window, "edLatEB"), "52");
    retype(child<QLineEdit>(window, "edLatEBmin"), "10");
    retype(child<QLineEdit>(window, "edLonEB"), "4");
    retype(child<QLineEdit>(window, "edLonEBmin"), "30");
    pause(300);
    ok &= shoot(window, folder, "10-settings-own-location.png");

    // The import dialog with a backup folder chosen.
    QTemporaryDir stick;
    QDir().mkpath(stick.filePath(QStringLiteral("Omnivel back up/zomer")));
    bool shown = false;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFormMigratie*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        dialog->SelectFolder(stick.filePath(QStringLiteral("Omnivel back up")));
        pause(500);
        ok &= shoot(window, folder, "11-backup-import.png");
        shown = true;
        press(dialog->ButExit);
    });
    poll.start();
    press(child<TGradBtn>(window, "butImport"));
    poll.stop();
    // The settings' column is the one with a visible OK (the overview's OK stays hidden).
    for (TGradBtn* okButton : window->findChildren<TGradBtn*>(QStringLiteral("ButOK"))) {
        if (okButton->isVisible()) {
            press(okButton->parentWidget()->findChild<TGradBtn*>(QStringLiteral("ButExit")));
            break;
        }
    }
    return ok && shown;
}
