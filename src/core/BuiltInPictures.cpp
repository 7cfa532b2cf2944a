/*
 * Supplies the pictures a library starts with and puts them back into a PictureList on request. A
 * picture is read from the linked resources, or drawn when there is none, brought to one size and
 * format and kept in a cache shared by all callers. Slots are checked before the cache is reached,
 * because the cache itself indexes without a test. Comparing, restoring and filling all go through
 * Picture, so they agree on pixels and key colour.
 */
#include "core/BuiltInPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <array>
#include <mutex>

#ifdef OMNIVEL_HAVE_PICTURES
// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}
#endif

namespace BuiltInPictures {
namespace {

// Draws a shaded tile, warm for rooms and cool for devices, with the place number counted from 1:
// slot 0 shows "1".
QImage standIn(PictureLibrary library, int slot)
{
    const bool rooms = library == PictureLibrary::Rooms;
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, kPictureHeight);
    fill.setColorAt(0, rooms ? QColor(214, 206, 186) : QColor(196, 208, 214));
    fill.setColorAt(1, rooms ? QColor(150, 138, 112) : QColor(112, 128, 140));
    p.fillRect(image.rect(), fill);
    // Text needs the fonts of a GUI application; a command line gets the plain stand-in.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        p.setPen(QColor(60, 60, 60));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(18);
        p.setFont(font);
        p.drawText(image.rect(), Qt::AlignCenter, QString::number(slot + 1));
    }
    return image;
}

QImage decode(PictureLibrary library, int slot)
{
    EnsureResources();
    const QString name = library == PictureLibrary::Rooms ? QStringLiteral(":/pictures/rooms/room%1.png")
                                                          : QStringLiteral(":/pictures/devices/device%1.png");
    // File numbers start at 0 with two digits: slot 5 of the rooms is room05.png.
    const QString path = name.arg(slot, 2, 10, QLatin1Char('0'));
    QImage image;
    if (QFile::exists(path))
        image.load(path);
    // Covers both a missing file and one that cannot be decoded, so the result is never null.
    if (image.isNull())
        return standIn(library, slot);
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(kPictureWidth, kPictureHeight))
        image = image.scaled(kPictureWidth, kPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Decoded once: a comparison of a whole library asks for every one of them.
const QImage& cached(PictureLibrary library, int slot)
{
    static std::mutex mutex;
    // A null image means "not decoded yet". Once filled, an entry is never written again, so the
    // returned reference stays valid after the lock is released.
    static std::array<std::array<QImage, kCount>, 2> images;
    const std::lock_guard<std::mutex> lock(mutex);
    QImage& image = images[library == PictureLibrary::Rooms ? 0 : 1][static_cast<std::size_t>(slot)];
    if (image.isNull())
        image = decode(library, slot);
    return image;
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < kCount;
}

} // namespace

QImage Image(PictureLibrary library, int slot)
{
    return validSlot(slot) ? cached(library, slot) : QImage();
}

TilePicture Picture(PictureLibrary library, int slot)
{
    if (!validSlot(slot))
        return {};
    const QImage& image = cached(library, slot);
    // The key is the bottom-left pixel, with its alpha bits forced to opaque so that keys compare
    // equal by colour alone.
    return {image, image.pixel(0, kPictureHeight - 1) | 0xFF000000u};
}

bool HoldsOwn(const PictureList& list, PictureLibrary library, int slot)
{
    const TilePicture* held = list.Find(slot);
    if (!held || !validSlot(slot))
        return false;
    const TilePicture own = Picture(library, slot);
    // The same pixels drawn the same way: a photo that happens to look alike but keys
    // another colour is the user's.
    return held->Key == own.Key && held->Image == own.Image;
}

bool Restore(PictureList& list, PictureLibrary library, int slot)
{
    return PutBuiltIn(list, library, slot, slot);
}

// Both places are checked before the list is touched. Restore is the case where slot and from are
// the same.
bool PutBuiltIn(PictureList& list, PictureLibrary library, int slot, int from)
{
    if (!list.Find(slot) || !validSlot(from))
        return false;
    const TilePicture picture = Picture(library, from);
    list.Replace(slot, picture.Image, picture.Key);
    return true;
}

// Add runs in slot order on an empty list, so picture n lands at place n, which HoldsOwn and
// Restore depend on.
bool FillEmpty(PictureList& list, PictureLibrary library)
{
    if (!list.IsEmpty())
        return false;
    for (int slot = 0; slot < kCount; ++slot) {
        const TilePicture own = Picture(library, slot);
        list.Add(own.Image, own.Key);
    }
    return true;
}

void EnsureResources()
{
#ifdef OMNIVEL_HAVE_PICTURES
    // decode calls this for every picture, possibly from several threads; call_once registers the
    // resources a single time.
    static std::once_flag done;
    std::call_once(done, [] { initPictureResources(); });
#endif
}

bool HasResources()
{
#ifdef OMNIVEL_HAVE_PICTURES
    return true;
#else
    return false;
#endif
}

} // namespace BuiltInPictures
