#include "ui/common/Artwork.h"

#include "core/BuiltInPictures.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QResource>

#include <initializer_list>

namespace Artwork {
namespace {

void ensureResources()
{
    BuiltInPictures::EnsureResources();
}

QImage loadFirst(std::initializer_list<QString> names)
{
    ensureResources();
    for (const QString& name : names) {
        if (!QFile::exists(name))
            continue;
        // A file that exists but cannot be decoded counts as missing, and the next name is tried.
        QImage image(name);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

// A picture stored as uncompressed pixels in the resources (see omnivel-artwork-ppm), shown
// from where it lies: no decoding and no copy. Null when the resource is missing, compressed
// or not such a file.
QImage pixelsInPlace(const QString& name)
{
    const QResource resource(name);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QImage();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    int width = 0;
    int height = 0;
    int depth = 0;
    qsizetype header = 0;
    if (bytes.startsWith("P6\n")) {
        // "P6", width, height and 255, each followed by one whitespace character.
        const QList<QByteArray> fields = bytes.left(32).split('\n');
        const QList<QByteArray> size = fields.value(1).split(' ');
        // Four fields prove that the newline after 255 is there. For "P6", "800 600" and "255" the
        // header is 2 + 7 + 3 characters plus 3 newlines, 15 bytes.
        if (fields.size() < 4 || size.size() != 2 || fields[2] != "255")
            return QImage();
        width = size[0].toInt();
        height = size[1].toInt();
        depth = 3;
        header = fields[0].size() + fields[1].size() + fields[2].size() + 3;
    } else if (bytes.startsWith("P7\n")) {
        const qsizetype end = bytes.indexOf("ENDHDR\n");
        if (end < 0 || end > 256)
            return QImage();
        // The part before ENDHDR ends in a newline, so the last piece is empty and must be
        // accepted. A header line outside the known set rejects the file, since its pixels might
        // be laid out differently.
        for (const QByteArray& line : bytes.left(end).split('\n')) {
            if (line.startsWith("WIDTH "))
                width = line.mid(6).toInt();
            else if (line.startsWith("HEIGHT "))
                height = line.mid(7).toInt();
            else if (line == "DEPTH 4")
                depth = 4;
            else if (!line.isEmpty() && line != "P7" && line != "MAXVAL 255" && line != "TUPLTYPE RGB_ALPHA")
                return QImage();
        }
        header = end + 7;
    }
    // A depth of 0 means an unknown file type or a P7 header without its DEPTH line. toInt gives 0
    // for text that is no number, so a bad size ends here too.
    if (depth == 0 || width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return QImage();
    const qsizetype row = qsizetype(width) * depth;
    // The image reads straight from these bytes, so a short file would send it past the end of the
    // resource. Extra bytes are refused as well.
    if (bytes.size() - header != row * height)
        return QImage();
    // The row length is given because QImage otherwise expects rows aligned to 4 bytes; 130 pixels
    // of 3 bytes make 390, which is not. The const data makes QImage copy the pixels before a
    // write, so the resource stays unchanged.
    return QImage(reinterpret_cast<const uchar*>(bytes.constData() + header), width, height, row,
                  depth == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
}

// The stand-in for a missing background.
QImage verticalGradient(const QSize& size, const QGradientStops& stops)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setStops(stops);
    p.fillRect(image.rect(), fill);
    return image;
}

} // namespace

// Callers get a QImage that shares the pixels of the static one; Qt copies them when a caller
// changes its image.
QImage MainBackground()
{
    // Made once: the window and every panel's backdrop share it.
    static const QImage decoded = [] {
        ensureResources();
        QImage image = pixelsInPlace(QStringLiteral(":/artwork/background.pnm"));
        if (!image.isNull())
            return image;
        image = loadFirst({QStringLiteral(":/artwork/main-background.png"), QStringLiteral(":/artwork/background.png"),
                           QStringLiteral(":/artwork/main.png")});
        if (!image.isNull())
            return image;
        return verticalGradient(QSize(800, 600), {{0, QColor(74, 88, 40)}, {1, QColor(26, 32, 11)}});
    }();
    return decoded;
}

QImage DialogBackground()
{
    // Nothing is kept here: each call loads the picture again, unlike MainBackground.
    QImage image = loadFirst({QStringLiteral(":/artwork/dialog-background.png"), QStringLiteral(":/artwork/dialog.png")});
    if (!image.isNull())
        return image;
    return verticalGradient(QSize(480, 360), {{0, QColor(228, 232, 214)}, {0.55, QColor(202, 208, 180)},
                                              {1, QColor(156, 166, 124)}});
}

QImage Logo()
{
    ensureResources();
    QImage image = pixelsInPlace(QStringLiteral(":/artwork/logo.pnm"));
    if (!image.isNull())
        return image;
    image = loadFirst({QStringLiteral(":/artwork/logo.png")});
    if (!image.isNull())
        return image;
    image = QImage(130, 39, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before the text is drawn on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the text in proportion to the fixed 39-pixel height, whatever the
    // screen's resolution.
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(236, 232, 208));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Omnivel"));
    return image;
}

bool HasResources()
{
    return BuiltInPictures::HasResources();
}

} // namespace Artwork
