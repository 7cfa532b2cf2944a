#include "core/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

#include <array>

namespace PictureFile {

namespace {

void setAllocationLimitOnce()
{
    // The limit is process-wide in Qt; set it once, before any thread reads.
    static const bool done = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMB);
        return true;
    }();
    (void)done;
}

bool tooLarge(QSize size)
{
    return static_cast<qint64>(size.width()) * size.height() > kMaxPixels;
}

bool fits(QSize size, QSize within)
{
    return size.width() <= within.width() && size.height() <= within.height();
}

QSize fitted(QSize size, QSize within)
{
    return size.scaled(within, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

QByteArray FormatOf(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("BMP"))
        return "bmp";
    if (extension == QLatin1String("JPG"))
        return "jpg";
    if (extension == QLatin1String("GIF"))
        return "gif";
    if (extension == QLatin1String("PNG"))
        return "png";
    // WebP only where this Qt has a reader for it (the image formats plugins).
    if (extension == QLatin1String("WEBP") && QImageReader::supportedImageFormats().contains("webp"))
        return "webp";
    return {};
}

QImage Read(const QString& path, const QSize& fitWithin, QString* error, QSize* originalSize)
{
    setAllocationLimitOnce();
    const QByteArray format = FormatOf(path);
    if (format.isEmpty())
        return fail(error, QStringLiteral("not a .bmp, .jpg, .gif or .png file"));
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, QStringLiteral("the file does not exist"));
    if (info.size() == 0)
        return fail(error, QStringLiteral("the file is empty"));

    QImageReader reader(path, format);
    // Only the extension's own decoder: a PNG named .jpg is not a JPEG.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return fail(error, QStringLiteral("not a readable %1 file").arg(QString::fromLatin1(format).toUpper()));
    // The size a header declares only screens out bombs before decoding: it can lie about
    // what follows (a GIF screen of 1 x 1 around a frame of 14689 x 1). What is used is the
    // size of the decoded picture, and the allocation limit bounds the decoding itself.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return fail(error, QStringLiteral("the picture has no size"));
    if (tooLarge(declared))
        return fail(error, QStringLiteral("the picture is too large (%1 x %2)").arg(declared.width()).arg(declared.height()));
    const bool fit = fitWithin.isValid() && !fitWithin.isEmpty();
    // Only a decoder that shrinks while it decodes (JPEG) is asked to: it works from the size
    // it read itself. Any other is read whole and shrunk here from what it gave.
    const bool decoderScales = fit && !fits(declared, fitWithin) && reader.supportsOption(QImageIOHandler::ScaledSize);
    if (decoderScales)
        reader.setScaledSize(fitted(declared, fitWithin));

    QImage image = reader.read(); // a GIF gives its first frame
    if (image.isNull())
        return fail(error, reader.errorString());
    if (!decoderScales) {
        if (tooLarge(image.size()))
            return fail(error, QStringLiteral("the picture is too large (%1 x %2)").arg(image.width()).arg(image.height()));
        if (originalSize)
            *originalSize = image.size();
    } else if (originalSize) {
        *originalSize = declared;
    }
    if (fit && !fits(image.size(), fitWithin))
        image = image.scaled(fitted(image.size(), fitWithin), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (error)
        error->clear();
    return image;
}

QStringList ListFolder(const QString& folder)
{
    static const std::array<QLatin1String, 5> kOrder = {QLatin1String("BMP"), QLatin1String("JPG"),
                                                          QLatin1String("GIF"), QLatin1String("PNG"),
                                                          QLatin1String("WEBP")};
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList result;
    for (QLatin1String extension : kOrder) {
        for (const QFileInfo& entry : entries) {
            if (entry.suffix().toUpper() == extension && !FormatOf(entry.fileName()).isEmpty())
                result << entry.absoluteFilePath();
        }
    }
    return result;
}

} // namespace PictureFile
