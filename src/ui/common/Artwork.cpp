#include "ui/common/Artwork.h"

#include "core/PictureList.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include <initializer_list>

#ifdef OMNIVEL_HAVE_PICTURES
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}
#endif

namespace Artwork {
namespace {

void ensureResources()
{
#ifdef OMNIVEL_HAVE_PICTURES
    static const bool done = [] {
        initPictureResources();
        return true;
    }();
    (void)done;
#endif
}

QImage loadFirst(std::initializer_list<QString> names)
{
    ensureResources();
    for (const QString& name : names) {
        if (!QFile::exists(name))
            continue;
        QImage image(name);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

QImage standInPicture(bool room, int index)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, kPictureHeight);
    fill.setColorAt(0, room ? QColor(214, 206, 186) : QColor(196, 208, 214));
    fill.setColorAt(1, room ? QColor(150, 138, 112) : QColor(112, 128, 140));
    p.fillRect(image.rect(), fill);
    p.setPen(QColor(60, 60, 60));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(index + 1));
    return image;
}

} // namespace

QImage BuiltInRoomPicture(int index)
{
    const QString n = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    QImage image = loadFirst({QStringLiteral(":/pictures/rooms/room%1.png").arg(n)});
    if (image.isNull())
        return standInPicture(true, index);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage BuiltInDevicePicture(int index)
{
    const QString n = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    QImage image = loadFirst({QStringLiteral(":/pictures/devices/device%1.png").arg(n)});
    if (image.isNull())
        return standInPicture(false, index);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage MainBackground()
{
    QImage image = loadFirst({QStringLiteral(":/artwork/main-background.png"), QStringLiteral(":/artwork/background.png"),
                              QStringLiteral(":/artwork/main.png")});
    if (!image.isNull())
        return image;
    image = QImage(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 600);
    fill.setColorAt(0, QColor(74, 88, 40));
    fill.setColorAt(1, QColor(26, 32, 11));
    p.fillRect(image.rect(), fill);
    return image;
}

QImage DialogBackground()
{
    QImage image = loadFirst({QStringLiteral(":/artwork/dialog-background.png"), QStringLiteral(":/artwork/dialog.png")});
    if (!image.isNull())
        return image;
    image = QImage(480, 360, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 360);
    fill.setColorAt(0, QColor(228, 232, 214));
    fill.setColorAt(0.55, QColor(202, 208, 180));
    fill.setColorAt(1, QColor(156, 166, 124));
    p.fillRect(image.rect(), fill);
    return image;
}

QImage Logo()
{
    QImage image = loadFirst({QStringLiteral(":/artwork/logo.png")});
    if (!image.isNull())
        return image;
    image = QImage(130, 39, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(236, 232, 208));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Omnivel"));
    return image;
}

bool HasResources()
{
#ifdef OMNIVEL_HAVE_PICTURES
    return true;
#else
    return false;
#endif
}

} // namespace Artwork
