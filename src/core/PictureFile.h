#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The users' own picture files: bitmaps, JPEGs, GIFs and PNGs (and WebP where Qt reads it),
// told apart by the upper-cased
// extension only. Reading is safe for any file: a wrong, damaged, empty or absurdly large
// file gives a null picture and the reason, never a crash or an exhausted memory.
namespace PictureFile {

// Pictures above this many pixels are refused before decoding (decompression bombs).
inline constexpr qint64 kMaxPixels = 120'000'000;
// No single decoded picture may take more memory than this.
inline constexpr int kAllocationLimitMB = 256;

// "bmp", "jpg", "gif", "png" (or "webp" where Qt reads it) for a path with that extension
// in any case; empty otherwise.
QByteArray FormatOf(const QString& path);

// The first frame of the file, decoded with the format its extension names. With a valid
// fitWithin the picture comes scaled to fit inside it (never enlarged); a JPEG is decoded
// already shrunk, so a large photo costs no full-size copy. *originalSize gets the picture's
// full size: the decoded one, never merely the one a header declares (a JPEG decoded shrunk
// has its own header's, which its decoder follows).
QImage Read(const QString& path, const QSize& fitWithin = QSize(), QString* error = nullptr,
            QSize* originalSize = nullptr);

// The picture files of one folder (not its subfolders): the bitmaps, then the JPEGs, then
// the GIFs, the PNGs and the WebPs, each by name. An unreadable or vanished folder lists nothing.
QStringList ListFolder(const QString& folder);

} // namespace PictureFile
