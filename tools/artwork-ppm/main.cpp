// Build step: writes a picture as uncompressed pixels, which the program can show straight
// from its resources without decoding them at start: a binary PPM (P6) for an opaque
// picture, a PAM with RGB_ALPHA tuples (P7) for one with transparency.
//   omnivel-artwork-ppm IN.png OUT
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: omnivel-artwork-ppm IN OUT\n", stderr);
        return 2;
    }
    const QImage read(QFile::decodeName(argv[1]));
    if (read.isNull()) {
        std::fprintf(stderr, "omnivel-artwork-ppm: cannot read %s\n", argv[1]);
        return 1;
    }
    const bool alpha = read.hasAlphaChannel();
    const QImage image = read.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QByteArray width = QByteArray::number(image.width());
    const QByteArray height = QByteArray::number(image.height());
    const QByteArray header = alpha ? "P7\nWIDTH " + width + "\nHEIGHT " + height
                                          + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                                    : "P6\n" + width + ' ' + height + "\n255\n";
    QSaveFile file(QFile::decodeName(argv[2]));
    bool ok = file.open(QIODevice::WriteOnly) && file.write(header) == header.size();
    const qsizetype row = qsizetype(image.width()) * (alpha ? 4 : 3);
    for (int y = 0; ok && y < image.height(); ++y)
        ok = file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) == row;
    if (!ok || !file.commit()) {
        std::fprintf(stderr, "omnivel-artwork-ppm: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
