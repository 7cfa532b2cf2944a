/*
 * Fills a store with flat-coloured pictures and one room whose lamp uses the last of them.
 */
#include "PictureHouse.h"

#include "core/LoadSave.h"

#include <QImage>

void MakePictureHouse(TLoadSave& store, int pictures, const QString& roomName)
{
    store.CustomAppImageList.Clear();
    for (int i = 0; i < pictures; ++i) {
        QImage image(130, 80, QImage::Format_RGB32);
        image.fill(qRgb(i * 7, pictures % 256, 90));
        store.CustomAppImageList.Add(image);
    }
    store.Rooms[0].Name = roomName;
    store.Rooms[0].ImageIndex = -1;
    store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
    // With 3 pictures this is index 2, which a shorter list does not have.
    store.Rooms[0].Devices[0].ImageIndex = pictures - 1;
    store.Rooms[0].Devices[0].Code = 4;
}
