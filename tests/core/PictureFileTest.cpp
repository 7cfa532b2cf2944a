/*
 * Checks how PictureFile treats picture files on disk: which names count as pictures, how large
 * the image it hands back may be, what it refuses and in what order it lists a folder. Each test
 * gets a fresh temporary folder, fills it through the two fixture helpers and passes the resulting
 * paths to PictureFile. Files must be complete before they are read, so the helpers return a path
 * only once the file is written.
 */
#include "core/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QImageReader>

#include <gtest/gtest.h>

namespace {

class PictureFileTest : public ::testing::Test {
protected:
    // The local QFile closes as it goes out of scope, which flushes the bytes to disk before the
    // caller can read the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString save(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(PictureFileTest, FormatComesFromTheExtensionInAnyCase)
{
    struct Case {
        const char* path;
        QByteArray format;
    };
    // Qt reads WebP only where the plugin for it is installed, so the expected answer for a.webp
    // is taken from the running Qt.
    const bool webp = QImageReader::supportedImageFormats().contains("webp");
    const Case cases[] = {{"a.bmp", "bmp"}, {"a.JPG", "jpg"}, {"x/y.Gif", "gif"}, {"a.jpeg", ""},
                          {"a.png", "png"}, {"b.PNG", "png"}, {"a.webp", webp ? "webp" : ""},
                          {"jpg", ""},      {"a.jpg.txt", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(PictureFile::FormatOf(QString::fromLatin1(c.path)), c.format) << c.path;
}

TEST_F(PictureFileTest, ReadsScaledDownButNeverUp)
{
    struct Case {
        QSize file;
        QSize fit;
        QSize result;
    };
    // The fit keeps the proportions and drops fractions: 1600 x 1200 into 130 x 80 is divided by
    // 15, and 106.67 becomes 106. A default QSize is invalid and stands for no limit. In the last
    // case the width decides: 2600 / 20 = 130, so 400 becomes 20.
    const Case cases[] = {
        {{1600, 1200}, {130, 80}, {106, 80}},
        {{1600, 1200}, {}, {1600, 1200}},
        {{60, 40}, {130, 80}, {60, 40}},
        {{2600, 400}, {130, 80}, {130, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file.width() << "x" << c.file.height());
        const QString path = save(QStringLiteral("p%1.jpg").arg(c.file.width()), c.file, "JPG");
        QString error;
        QSize original;
        const QImage image = PictureFile::Read(path, c.fit, &error, &original);
        EXPECT_EQ(image.size(), c.result) << error.toStdString();
        // The original size is that of the file, whether or not the image was scaled.
        EXPECT_EQ(original, c.file);
    }
}

TEST_F(PictureFileTest, TheDecodedSizeCountsNotTheDeclaredOne)
{
    // A GIF screen of 32769 x 1 that the size scan takes as 1 x 1, while the decoder makes a
    // picture thousands of pixels wide of it: the fit must come from what was decoded.
    const QString path = write(QStringLiteral("wide.gif"),
                               QByteArray::fromBase64("R0lGODlhAYABAIAAAP//ZQAQACwAAP9bAQCAR0kASzgCOWU="));
    for (const QSize fit : {QSize(130, 80), QSize(4 * 130, 4 * 80)}) {
        QString error;
        QSize original;
        const QImage image = PictureFile::Read(path, fit, &error, &original);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_LE(image.width(), fit.width());
        EXPECT_LE(image.height(), fit.height());
        // Shows that the decoded picture really was wider than the fit; otherwise the two limits
        // above would prove nothing about scaling.
        EXPECT_GT(original.width(), fit.width());
        EXPECT_EQ(original.height(), 1);
    }
}

TEST_F(PictureFileTest, RefusesWhatItCannotSafelyRead)
{
    QByteArray bomb(54, '\0'); // a bitmap header for 30000 x 30000 pixels, without them
    bomb[0] = 'B';
    bomb[1] = 'M';
    bomb[10] = 54;
    bomb[14] = 40;
    // BMP numbers are stored low byte first: 30000 is 117 * 256 + 48, so 48 goes into byte 18 and
    // 117 into byte 19. The height follows in the same way at 22.
    bomb[18] = static_cast<char>(30000 & 0xFF);
    bomb[19] = static_cast<char>(30000 >> 8);
    bomb[22] = static_cast<char>(30000 & 0xFF);
    bomb[23] = static_cast<char>(30000 >> 8);
    bomb[26] = 1;
    bomb[28] = 24;
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    // PNG content under a .jpg name: the extension and the content disagree, and Read must refuse
    // it.
    png.save(dir.filePath(QStringLiteral("png.jpg")), "PNG");
    const QString cases[] = {
        write(QStringLiteral("bomb.bmp"), bomb),
        write(QStringLiteral("empty.gif"), QByteArray()),
        write(QStringLiteral("cut.jpg"), QByteArray::fromHex("FFD8FFE000104A464946")),
        dir.filePath(QStringLiteral("png.jpg")),
        dir.filePath(QStringLiteral("missing.bmp")),
        write(QStringLiteral("text.txt"), "hello"),
    };
    for (const QString& path : cases) {
        QString error;
        EXPECT_TRUE(PictureFile::Read(path, QSize(130, 80), &error).isNull()) << path.toStdString();
        // A null image has to come with a reason, since the caller has nothing else to show.
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
}

TEST_F(PictureFileTest, ListsOnlyTheFolderItself)
{
    write(QStringLiteral("z.GIF"), "GIF89a"); // listing reads no content
    save(QStringLiteral("m.jpg"), {4, 4}, "JPG");
    save(QStringLiteral("p.png"), {4, 4}, "PNG");
    save(QStringLiteral("B.bmp"), {4, 4}, "BMP");
    save(QStringLiteral("a.BMP"), {4, 4}, "BMP");
    // A folder with a picture's extension must not be listed as a picture.
    QDir(dir.path()).mkdir(QStringLiteral("folder.jpg"));
    QStringList names;
    for (const QString& path : PictureFile::ListFolder(dir.path()))
        names << QFileInfo(path).fileName();
    // Letter case does not count, or B.bmp would precede a.BMP. Nor is it one plain sort by name,
    // as p.png comes after z.GIF.
    EXPECT_EQ(names, QStringList({"a.BMP", "B.bmp", "m.jpg", "z.GIF", "p.png"}));
    EXPECT_TRUE(PictureFile::ListFolder(dir.filePath(QStringLiteral("gone"))).isEmpty());
}

} // namespace
