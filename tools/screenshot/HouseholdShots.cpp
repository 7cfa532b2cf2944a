// Screenshots of the question before a deletion that takes scene items and timer actions
// along, and of the first start with an empty house.
#include "app/BaseForm.h"
#include "core/BuiltInPictures.h"
#include "core/LoadSave.h"
#include "core/Removal.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/PickerForm.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/rooms/ThumbnailModel.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include "ShotSupport.h"

namespace {

void doubleClick(QWidget* w)
{
    click(w);
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The first device of the demo house that scene items or timer actions name.
bool findDeviceWithCompany(const TLoadSave& store, int& room, int& device)
{
    for (room = 0; room < 4; ++room)
        for (device = 0; device < 4; ++device)
            if (store.Rooms[static_cast<std::size_t>(room)].Devices[static_cast<std::size_t>(device)].IsUsed()
                && !DeviceRemovalCounts(store, room, device).Nothing())
                return true;
    return false;
}

} // namespace

bool DeleteQuestionShot(TMainForm& window, const QString& folder)
{
    TRuimteUIHandler& overview = *window.Overview();
    int room = 0;
    int device = 0;
    if (!findDeviceWithCompany(*GetLoadSave(), room, device)) {
        std::puts("the demo house has no device in a scene or a timer action");
        return false;
    }
    click(overview.Tiles[static_cast<std::size_t>(room)]->Picture);
    doubleClick(overview.DeviceHandler->Tiles[static_cast<std::size_t>(device)]->Picture);
    TRuimteAppSelHandler& editor = overview.DeviceEditor();
    click(editor.Buttons().Form().ButWissen);
    bool ok = false;
    bool asked = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MessageDialog || !MessageDialog->isVisible())
            return;
        poll.stop();
        settle();
        ok = save(&window, folder, "delete-question.png");
        asked = true;
        click(MessageDialog->btn2); // "nee": the demo house stays whole
    });
    poll.start();
    click(editor.Buttons().Form().ButOK);
    poll.stop();
    if (!asked)
        std::puts("the delete question did not appear");
    click(overview.Tiles[0]->Picture);
    settle();
    return ok && asked;
}

// The keyboard alone: Tab to the rooms, Right to the next room, Tab on to its devices and
// Right again; the picture shows the focus mark on the device tile.
bool KeyboardShot(TMainForm& window, const QString& folder)
{
    TRuimteUIHandler& overview = *window.Overview();
    window.activateWindow();
    settle();
    const auto key = [&window](Qt::Key k) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, k);
    };
    const auto tabTo = [&](const QWidget* target) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            key(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    bool ok = tabTo(overview.Tiles[0]->Background);
    key(Qt::Key_Right);
    ok = ok && tabTo(overview.DeviceHandler->Tiles[0]->Background);
    key(Qt::Key_Right);
    settle();
    if (!ok)
        std::puts("the keyboard did not reach the device tiles");
    ok = save(&window, folder, "keyboard-focus.png") && ok;
    // Back as it was, for the shots after this one.
    key(Qt::Key_Left);
    click(overview.Tiles[0]->Picture);
    window.setFocus();
    settle();
    return ok;
}

// The ring the keys leave on a button of the column, on a drop-down list (a code wheel of
// the device editor) and on a thumbnail of the picture picker.
bool FocusRingShots(TMainForm& window, const QString& folder)
{
    TRuimteUIHandler& overview = *window.Overview();
    TLoadSave& store = *GetLoadSave();
    window.activateWindow();
    settle();
    const auto key = [&window](Qt::Key k) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, k);
    };
    const auto tabTo = [&](const QWidget* target) {
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            key(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    bool ok = tabTo(overview.ButtonHandler->Form().ButOn);
    settle();
    ok = save(&window, folder, "keyboard-focus-button.png") && ok;

    const std::uint8_t codeWheels = store.CodeWheels;
    store.CodeWheels = 1;
    ok = tabTo(overview.DeviceHandler->Tiles[0]->Background) && ok;
    key(Qt::Key_Return);
    TRuimteAppSelHandler& devices = overview.DeviceEditor();
    ok = devices.IsOpen() && tabTo(devices.Form().imgCodeSchijfJa) && ok;
    key(Qt::Key_Space);
    ok = tabTo(devices.Form().kanaalBox) && ok;
    settle();
    ok = save(&window, folder, "keyboard-focus-drop-down.png") && ok;

    QTemporaryDir photos;
    for (int i = 0; i < 6; ++i)
        BuiltInPictures::Image(PictureLibrary::Devices, 20 + i)
            .scaled(390, 240)
            .save(photos.filePath(QStringLiteral("photo%1.png").arg(i)), "PNG");
    devices.Picker().Form().CurrentFolder = photos.path();
    ok = tabTo(devices.Form().Images[1]) && ok;
    key(Qt::Key_Return);
    TThumbnailModel* thumbnails = devices.Picker().Form().Thumbnails();
    QTest::qWaitFor([thumbnails] { return thumbnails->IsComplete(); }, 20000);
    ok = devices.Picker().IsOpen() && tabTo(devices.Picker().Form().AdvSmoothImageListBox1) && ok;
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    settle();
    ok = save(&window, folder, "keyboard-focus-thumbnail.png") && ok;
    if (!ok)
        std::puts("the keys did not reach the button, the drop-down or the thumbnails");
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    store.CodeWheels = codeWheels;
    click(overview.Tiles[0]->Picture);
    window.setFocus();
    settle();
    return ok;
}

bool FirstStartShot(const QString& folder)
{
    // A window of its own over an empty configuration folder; the demo house comes back after.
    QTemporaryDir empty;
    const QByteArray before = qgetenv("OMNIVEL_CONFIG_DIR");
    qputenv("OMNIVEL_CONFIG_DIR", empty.path().toLocal8Bit());
    const int language = GetLoadSave()->LanguageIndex;
    ReloadLoadSave();
    GetLoadSave()->LanguageIndex = language;
    bool ok = false;
    {
        TMainForm window;
        window.HideLogoForDutch();
        window.move(40, 40);
        window.show();
        settle(800);
        ok = save(&window, folder, "first-start.png");
        // The first start's two questions, each answered "no" once it is taken; the place is
        // the one of a PC in Amsterdam.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Amsterdam");
        tzset();
        const char* const shots[] = {"first-start-code-wheels.png", "first-start-place.png"};
        int asked = 0;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!MessageDialog || !MessageDialog->isVisible() || MessageDialog->property("shot").toBool() || asked >= 2)
                return;
            MessageDialog->setProperty("shot", true);
            settle();
            ok = save(&window, folder, shots[asked++]) && ok;
            click(MessageDialog->btn2);
        });
        poll.start();
        window.AskFirstStartQuestions();
        poll.stop();
        if (asked != 2) {
            std::printf("the first start asked %d of its 2 questions\n", asked);
            ok = false;
        }
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        window.Overview()->OnQuit = [] {};
        window.hide();
    }
    qputenv("OMNIVEL_CONFIG_DIR", before);
    ReloadLoadSave();
    return ok;
}

// Another program commits the house while the window shows it: the window asks whether to
// take that house or to keep its own. "take that one": it is the same house here.
bool OtherHouseQuestionShot(TMainForm& window, const QString& folder)
{
    {
        TLoadSave other(GetLoadSave()->Folder(), TLoadSave::DamagedFiles::LeaveAlone);
        if (!other.SaveAll(TLoadSave::SaveMode::Replace).empty()) {
            std::puts("the other program's save failed");
            return false;
        }
    }
    bool ok = false;
    bool asked = false;
    QTimer poll;
    poll.setInterval(50);
    QElapsedTimer clock;
    clock.start();
    QEventLoop wait;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (clock.elapsed() > 20000)
            wait.quit();
        if (!MessageDialog || !MessageDialog->isVisible())
            return;
        poll.stop();
        settle();
        ok = save(&window, folder, "other-house-question.png");
        asked = true;
        click(MessageDialog->btn2); // take that one
        wait.quit();
    });
    poll.start();
    wait.exec();
    if (!asked)
        std::puts("the question about the other program's house did not appear");
    settle();
    return ok && asked;
}
