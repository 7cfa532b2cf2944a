#pragma once

#include <QImage>
#include <QString>

// The pictures that ship inside the program: the two built-in picture sets and the
// background artwork. A missing resource gives a plain drawn stand-in, never a null image.
namespace Artwork {

inline constexpr int kBuiltInPictureCount = 32;

// Picture `index` (0..31) of the built-in room or device set, 130 x 80, without a mask.
QImage BuiltInRoomPicture(int index);
QImage BuiltInDevicePicture(int index);

QImage MainBackground();   // 800 x 600
QImage DialogBackground(); // 480 x 360, the message and firmware dialogs
QImage Logo();             // 130 x 39, reads "Omnivel"

// Whether the artwork resources are linked into this build.
bool HasResources();

} // namespace Artwork
