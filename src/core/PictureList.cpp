/*
 * Keeps tile pictures in memory and turns the list into one block of bytes and back. Images given
 * to Add and Replace are first brought to a fixed size and format, while those taken in by
 * Deserialize stay raw records in m_file until decoded builds them. A null Image marks such a
 * picture, and its index gives the place of its record, so m_file must stay unchanged while one is
 * left. m_asFile tells Serialize whether it may hand out those bytes as they are or has to build
 * new ones.
 */
#include "core/PictureList.h"

#include <QtEndian>

#include <cstring>

namespace {

// File layout: magic, format version, picture count, width, height (little-endian
// 32-bit each), then per picture its key (0xRRGGBB) and width x height RGB bytes, row by row.
constexpr char kMagic[8] = {'O', 'M', 'N', 'V', 'P', 'I', 'C', 'S'};
constexpr quint32 kVersion = 1;
constexpr int kPixelBytes = kPictureWidth * kPictureHeight * 3;
// A record takes 4 + 130 x 80 x 3 = 31204 bytes, so record 1 starts at 24 + 31204 = 31228.
constexpr int kRecordSize = 4 + kPixelBytes;

// A null image stays null through conversion and scaling, so it is tested for last and becomes a
// black picture. That keeps a null Image free to mean "not decoded yet" in the list.
QImage normalized(const QImage& image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.width() != kPictureWidth || rgb.height() != kPictureHeight)
        rgb = rgb.scaled(kPictureWidth, kPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (rgb.isNull()) {
        rgb = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        rgb.fill(Qt::black);
    }
    return rgb;
}

quint32 readU32(const char* data)
{
    return qFromLittleEndian<quint32>(data);
}

} // namespace

int PictureList::Add(const QImage& image)
{
    // Normalized before the key is read, because row 79 exists only in the scaled picture; the
    // source may be smaller or null.
    const QImage rgb = normalized(image);
    return Add(rgb, rgb.pixel(0, kPictureHeight - 1));
}

int PictureList::Add(const QImage& image, QRgb key)
{
    // The alpha byte is forced to 0xFF because pixels of an RGB32 image read as 0xFFRRGGBB, and
    // the key has to compare equal to them.
    m_pictures.push_back({normalized(image), key | 0xFF000000u});
    m_asFile = false;
    return Count() - 1;
}

void PictureList::Replace(int index, const QImage& image)
{
    const QImage rgb = normalized(image);
    Replace(index, rgb, rgb.pixel(0, kPictureHeight - 1));
}

void PictureList::Replace(int index, const QImage& image, QRgb key)
{
    // A bad index makes at() throw std::out_of_range; a negative one turns into a huge number in
    // the cast and is caught as well. The other pictures keep their indexes, so their offsets into
    // m_file still hold.
    m_pictures.at(static_cast<std::size_t>(index)) = {normalized(image), key | 0xFF000000u};
    m_asFile = false;
}

// Needs no more than the first 24 bytes, so a caller can learn the full size before it has the
// rest. A count of 2 gives 24 + 2 x 31204 = 62432.
qint64 PictureList::FileSizeFromHeader(const QByteArray& header)
{
    if (header.size() < kHeaderSize || !header.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return -1;
    const char* data = header.constData();
    if (readU32(data + 8) != kVersion || readU32(data + 16) != kPictureWidth || readU32(data + 20) != kPictureHeight)
        return -1;
    const quint32 count = readU32(data + 12);
    if (count > kMaxPictures)
        return -1;
    return kHeaderSize + static_cast<qint64>(count) * kRecordSize;
}

QByteArray PictureList::Serialize() const
{
    // Deserialize took only bytes that are exactly what this would write for them.
    if (m_asFile)
        return m_file;
    QByteArray out(kHeaderSize + qsizetype(Count()) * kRecordSize, Qt::Uninitialized);
    char* p = out.data();
    const auto putU32 = [&p](quint32 value) {
        qToLittleEndian(value, p);
        p += 4;
    };
    std::memcpy(p, kMagic, sizeof kMagic);
    p += sizeof kMagic;
    putU32(kVersion);
    putU32(static_cast<quint32>(Count()));
    putU32(kPictureWidth);
    putU32(kPictureHeight);
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        const TilePicture& picture = m_pictures[i];
        if (picture.Image.isNull()) {
            // An undecoded picture is copied over as its whole record, key included, without
            // building an image for it.
            std::memcpy(p, m_file.constData() + kHeaderSize + qsizetype(i) * kRecordSize, kRecordSize);
            p += kRecordSize;
            continue;
        }
        putU32(picture.Key & 0x00FFFFFFu);
        for (int y = 0; y < kPictureHeight; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.Image.constScanLine(y));
            for (int x = 0; x < kPictureWidth; ++x) {
                *p++ = static_cast<char>(qRed(line[x]));
                *p++ = static_cast<char>(qGreen(line[x]));
                *p++ = static_cast<char>(qBlue(line[x]));
            }
        }
    }
    return out;
}

bool PictureList::Deserialize(const QByteArray& bytes, QString* error)
{
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return fail(QStringLiteral("not a picture list"));
    const char* data = bytes.constData();
    const quint32 version = readU32(data + 8);
    const quint32 count = readU32(data + 12);
    const quint32 width = readU32(data + 16);
    const quint32 height = readU32(data + 20);
    if (version != kVersion)
        return fail(QStringLiteral("unknown picture list version %1").arg(version));
    if (width != kPictureWidth || height != kPictureHeight)
        return fail(QStringLiteral("pictures of %1 x %2 instead of 130 x 80").arg(width).arg(height));
    if (count > kMaxPictures)
        return fail(QStringLiteral("implausible picture count %1").arg(count));
    const qint64 expected = kHeaderSize + static_cast<qint64>(count) * kRecordSize;
    // An exact match rules out cut-off and surplus bytes alike, so decoded can later compute
    // offsets without checking them again.
    if (bytes.size() != expected)
        return fail(QStringLiteral("%1 bytes where %2 were expected").arg(bytes.size()).arg(expected));

    // Filled aside and moved in after the last key has passed, so a failure halfway leaves the
    // list as it was. The images stay null here.
    std::vector<TilePicture> pictures(count);
    for (quint32 i = 0; i < count; ++i) {
        const quint32 key = readU32(data + kHeaderSize + qsizetype(i) * kRecordSize);
        // Serialize writes keys with a zero top byte, so any other value would break the rule that
        // m_file equals its output.
        if (key > 0x00FFFFFFu)
            return fail(QStringLiteral("picture %1: key 0x%2 is no colour").arg(i).arg(key, 8, 16, QLatin1Char('0')));
        pictures[i].Key = key | 0xFF000000u;
    }
    m_pictures = std::move(pictures);
    m_file = bytes;
    m_asFile = true;
    return true;
}

// Builds the image on first use and stores it in the mutable vector, so later calls return at
// once. The reference points into that vector; an Add, Clear or Deserialize can make it invalid.
const TilePicture& PictureList::decoded(std::size_t index) const
{
    TilePicture& picture = m_pictures[index];
    if (picture.Image.isNull()) {
        // Only pictures from the file are ever null; Add and Replace store real images.
        const auto* p = reinterpret_cast<const unsigned char*>(m_file.constData() + kHeaderSize
                                                                + qsizetype(index) * kRecordSize + 4);
        QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        for (int y = 0; y < kPictureHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kPictureWidth; ++x, p += 3)
                line[x] = qRgb(p[0], p[1], p[2]);
        }
        picture.Image = std::move(image);
    }
    return picture;
}
