// Renders the program's icon from its one source, packaging/omnivel.svg, into the hicolor
// sizes: omnivel-icons SVG OUT_DIR   (writes OUT_DIR/NxN/apps/omnivel.png)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the Qt options it knows, so only the
    // program's own arguments are counted here.
    if (argc != 3) {
        std::fputs("usage: omnivel-icons SVG OUT_DIR\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "omnivel-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory; without this fill the icon's see-through parts
        // would show garbage.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(0, 0, size, size));
        // Painting must be finished before the image is saved below.
        painter.end();
        // Both %1 marks take the same number: 48 gives 48x48/apps.
        const QString folder = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("omnivel.png"));
        // mkpath also succeeds on an existing folder, so a rerun overwrites the icons.
        if (!QDir().mkpath(folder) || !image.save(file)) {
            std::fprintf(stderr, "omnivel-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
