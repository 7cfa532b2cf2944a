// Screenshots of the room/device editor and the picture picker, over the demo house.
#include "app/BaseForm.h"
#include "core/BuiltInPictures.h"
#include "core/LoadSave.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/PickerForm.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/rooms/ThumbnailModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include "ShotSupport.h"

namespace {

// Drives the live main window with synthetic mouse clicks and saves what it shows at each stage:
// the room editor, the device editor with code wheels and while learning, and the picture picker.
// The stages run in a fixed order over one shared house. An editor is entered by a double click on
// a tile and left with ButExit, so the next stage finds the overview again. What a stage changes
// in the store is kept aside and put back.
void doubleClick(QWidget* w)
{
    click(w);
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
}

QWidget* tile(TRuimteAppUIHandler& row, int index)
{
    return row.Tiles[static_cast<std::size_t>(index)]->Picture;
}

} // namespace

// Failures are gathered in ok instead of ending the run, so one failed picture does not cost the
// later ones.
bool EditorShots(TMainForm& window, const QString& folder)
{
    TRuimteUIHandler& overview = *window.Overview();
    TLoadSave& store = *GetLoadSave();
    bool ok = true;
    // Selects the first room. The steps below pair the device tiles with store.Rooms[0], so they
    // depend on it.
    click(tile(overview, 0));

    doubleClick(tile(overview, 0));
    TRuimteAppSelHandler& rooms = overview.RoomEditor();
    click(rooms.Form().Images[2]);
    settle();
    ok &= save(&window, folder, "5-room-editor.png");
    click(rooms.Buttons().Form().ButExit);

    // A device on code wheels, set to C3.
    const std::uint8_t codeWheels = store.CodeWheels;
    store.CodeWheels = 1;
    TRuimteAppSelHandler& devices = overview.DeviceEditor();
    doubleClick(tile(*overview.DeviceHandler, 0));
    click(devices.Form().imgCodeSchijfJa);
    // By the split used below, index 2 on both wheels stands for code 2 + 2 * 16 = 34.
    devices.Form().kanaalBox->setCurrentIndex(2);
    devices.Form().nummerBox->setCurrentIndex(2);
    settle();
    ok &= save(&window, folder, "6-device-editor-code-wheels.png");
    // The same wheels on another device's code: the editor names it before OK.
    const int otherCode = std::max(0, store.Rooms[0].Devices[1].Code);
    // The remainder goes to one wheel and the quotient to the other: code 20 gives 4 and 1. A
    // negative code was raised to 0 first, as it would give negative indices.
    devices.Form().kanaalBox->setCurrentIndex(otherCode % 16);
    devices.Form().nummerBox->setCurrentIndex(otherCode / 16);
    settle();
    ok &= save(&window, folder, "6-device-editor-shared-code.png");
    click(devices.Buttons().Form().ButExit);
    store.CodeWheels = codeWheels;

    // A self-learning device while its code is taught (the red half of the blink).
    const DeviceRecord before = store.Rooms[0].Devices[1];
    doubleClick(tile(*overview.DeviceHandler, 1));
    click(devices.Buttons().Form().butLeren);
    if (devices.IsLearning()) {
        settle(100); // well within the first 750 ms tick
        ok &= save(&window, folder, "7-device-editor-learning.png");
    } else {
        std::puts("learning did not start (no controller)");
        ok = false;
    }
    click(devices.Buttons().Form().ButExit);
    // Puts the whole record back, whatever the learning has changed in it.
    store.Rooms[0].Devices[1] = before;

    // The picker on a folder of photos.
    QTemporaryDir photos;
    for (int i = 0; i < 14; ++i) {
        const QImage picture = (i % 2 ? BuiltInPictures::Image(PictureLibrary::Devices, i) : BuiltInPictures::Image(PictureLibrary::Rooms, i))
                                   .scaled(520, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Two digits with a leading zero make the order of the names the order of the numbers,
        // photo02 before photo10.
        picture.save(photos.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "JPG", 90);
    }
    doubleClick(tile(overview, 0));
    TImagePickerHandler& picker = rooms.Picker();
    // Set before the double click below opens the picker.
    picker.Form().CurrentFolder = photos.path();
    doubleClick(rooms.Form().Images[3]);
    if (!QTest::qWaitFor([&picker] { return picker.Form().Thumbnails()->IsComplete(); }, 20000))
        std::puts("the thumbnails did not all come");
    QListView* list = picker.Form().AdvSmoothImageListBox1;
    const QRect third = list->visualRect(picker.Form().Thumbnails()->index(2));
    // visualRect counts in the viewport's coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    settle();
    ok &= save(&window, folder, "8-picture-picker.png");
    // The first place of the list: the library's built-in pictures, the place's own marked.
    picker.Form().DriveComboBox1->setCurrentIndex(TPickerForm::kBuiltInEntry);
    settle();
    ok &= save(&window, folder, "8-picture-picker-built-in.png");
    // The picker was opened from the room editor, so it is closed first.
    click(picker.Buttons().Form().ButExit);
    click(rooms.Buttons().Form().ButExit);
    settle();
    return ok;
}
