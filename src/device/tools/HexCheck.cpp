// Build-time check of the firmware image to embed: it must parse without a message.
#include "device/FirmwareUpdate.h"

#include <QFile>
#include <QString>

#include <cstdio>

// Exit codes: 0 when the image parses, 1 when the file cannot be read or is rejected, 2 for a
// wrong argument count.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: omnivel_hexcheck FILE.hex\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "omnivel_hexcheck: cannot read %s\n", argv[1]);
        return 1;
    }
    // Latin-1 gives one character per byte, so decoding cannot fail. A CRLF file keeps its
    // carriage returns, and a final newline adds an empty last line.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    std::vector<std::uint8_t> image;
    const HexParseResult result = readbuf(image, kFlashLimit, lines);
    if (!result.Ok) {
        std::fprintf(stderr, "%s:%d: %s; this image cannot be embedded\n", argv[1], result.LineNumber,
                     qPrintable(result.Detail));
        return 1;
    }
    return 0;
}
