#include "core/PictureFile.h"

#include <QDir>
#include <QFileInfo>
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
    return {};
}

QImage Read(const QString& path, const QSize& fitWithin, QString* error, QSize* originalSize)
{
    setAllocationLimitOnce();
    const QByteArray format = FormatOf(path);
    if (format.isEmpty())
        return fail(error, QStringLiteral("not a .bmp, .jpg or .gif file"));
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
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fail(error, QStringLiteral("the picture has no size"));
    if (originalSize)
        *originalSize = size;
    if (static_cast<qint64>(size.width()) * size.height() > kMaxPixels)
        return fail(error, QStringLiteral("the picture is too large (%1 x %2)").arg(size.width()).arg(size.height()));
    if (fitWithin.isValid() && !fitWithin.isEmpty()
        && (size.width() > fitWithin.width() || size.height() > fitWithin.height()))
        reader.setScaledSize(size.scaled(fitWithin, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));

    const QImage image = reader.read(); // a GIF gives its first frame
    if (image.isNull())
        return fail(error, reader.errorString());
    if (error)
        error->clear();
    return image;
}

QStringList ListFolder(const QString& folder)
{
    static const std::array<QLatin1String, 3> kOrder = {QLatin1String("BMP"), QLatin1String("JPG"),
                                                          QLatin1String("GIF")};
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList result;
    for (QLatin1String extension : kOrder) {
        for (const QFileInfo& entry : entries) {
            if (entry.suffix().toUpper() == extension)
                result << entry.absoluteFilePath();
        }
    }
    return result;
}

} // namespace PictureFile
