#pragma once

#include <QImage>
#include <QString>

#include <stdexcept>
#include <vector>

inline constexpr int kPictureWidth = 130;
inline constexpr int kPictureHeight = 80;

// A 130 x 80 picture with the colour that is drawn transparent.
struct TilePicture {
    QImage Image;   // Format_RGB32
    QRgb Key = 0;   // transparent colour; by default the bottom-left pixel
};

// A list of tile pictures with stable indexes (pictures are appended or replaced, never removed).
// A list read from a file keeps the file's bytes and decodes each picture when it is first
// asked for: a start shows a few of them, and a file already holds what Serialize writes.
// Not for use from two threads at once.
class PictureList {
public:
    int Count() const { return static_cast<int>(m_pictures.size()); }
    bool IsEmpty() const { return m_pictures.empty(); }
    const TilePicture& At(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range("PictureList::At");
        return decoded(static_cast<std::size_t>(index));
    }
    // The picture at index, or nullptr when the index does not name one (a stored index may
    // point past a list whose file was lost).
    const TilePicture* Find(int index) const
    {
        return index >= 0 && index < Count() ? &decoded(static_cast<std::size_t>(index)) : nullptr;
    }
    // Both take any image and bring it to 130 x 80 RGB; the key defaults to its bottom-left pixel.
    int Add(const QImage& image);
    int Add(const QImage& image, QRgb key);
    void Replace(int index, const QImage& image);
    void Replace(int index, const QImage& image, QRgb key);
    void Clear()
    {
        m_pictures.clear();
        m_file.clear();
        m_asFile = false;
    }

    static constexpr int kHeaderSize = 8 + 4 * 4;
    // Far above any real list (64 library plus 256 custom pictures), low enough to refuse garbage.
    static constexpr int kMaxPictures = 4096;
    static constexpr qint64 kMaxFileSize = kHeaderSize + qint64(kMaxPictures) * (4 + kPictureWidth * kPictureHeight * 3);
    // The size of the file a header announces, or -1 when the bytes are no header of ours.
    static qint64 FileSizeFromHeader(const QByteArray& header);

    QByteArray Serialize() const;
    // Returns false and leaves the list unchanged when the bytes are not a valid picture list.
    bool Deserialize(const QByteArray& bytes, QString* error);

private:
    const TilePicture& decoded(std::size_t index) const;

    // A picture still in m_file has a null image until it is decoded.
    mutable std::vector<TilePicture> m_pictures;
    QByteArray m_file;
    // Nothing added or replaced since the file was read: Serialize hands out m_file itself,
    // so an unchanged house costs no second copy of its pictures.
    bool m_asFile = false;
};
