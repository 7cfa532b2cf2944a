#pragma once

#include <QImage>
#include <QString>

// The background artwork that ships inside the program (the built-in picture sets are in
// core/BuiltInPictures). A missing resource gives a plain drawn stand-in, never a null image.
namespace Artwork {

QImage MainBackground();   // 800 x 600
QImage DialogBackground(); // 480 x 360, the message and firmware dialogs
QImage Logo();             // 130 x 39, reads "Omnivel"

// Whether the artwork resources are linked into this build.
bool HasResources();

} // namespace Artwork
