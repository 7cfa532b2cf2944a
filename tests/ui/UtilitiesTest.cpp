/*
 * Tests the TUtilities helpers: control tags, button looks, the search for a free colour, the
 * loading of tile pictures and the two checks that warn the user. The picture tests build on each
 * other: FindUnusedColor supplies a key colour, FitTile the place in a 130 by 80 tile,
 * LoadTilePicture joins them, and TPictureBox draws the key as transparent. Image files are
 * written to a temporary directory by the tests themselves. The checks open a modal dialog, so a
 * NextModal has to be in place before the call, and they read the connection flag of the shared
 * HID link, which each test sets first.
 */
#include "ModalHelper.h"

#include "core/Language.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Melding.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// ---- ControlTag ----

TEST(ControlTag, OnlyLabelsAndPicturesHaveATag)
{
    QLabel label;
    TUtilities::SetControlTag(&label, 3);
    TClickLabel clickLabel;
    clickLabel.SetTag(2);
    TPictureBox picture;
    picture.SetTag(1);
    TGradBtn button;
    // Setting a tag on a button or a plain widget has no visible effect: both still read back as
    // -1, which keeps "cannot have a tag" apart from the 0 of an untagged label.
    TUtilities::SetControlTag(&button, 5);
    QWidget plain;
    TUtilities::SetControlTag(&plain, 6);

    EXPECT_EQ(TUtilities::ControlTag(&label), 3);
    EXPECT_EQ(TUtilities::ControlTag(&clickLabel), 2);
    EXPECT_EQ(TUtilities::ControlTag(&picture), 1);
    EXPECT_EQ(TUtilities::ControlTag(&button), -1);
    EXPECT_EQ(TUtilities::ControlTag(&plain), -1);
    EXPECT_EQ(TUtilities::ControlTag(nullptr), -1);
    QLabel untagged;
    EXPECT_EQ(TUtilities::ControlTag(&untagged), 0) << "an untagged label has tag 0";
}

// ---- button looks ----

TEST(ButtonLooks, HighlightAndNormal)
{
    TGradBtn button;
    TUtilities::HighlightButton(&button);
    EXPECT_EQ(button.FontColor(), QColor(Qt::white));
    // Begin and end are the same, so a highlighted button is one flat colour, while a normal one
    // runs from grey to white.
    EXPECT_EQ(button.BeginColor(), QColor(0x1A, 0x20, 0x0B));
    EXPECT_EQ(button.EndColor(), QColor(0x1A, 0x20, 0x0B));
    TUtilities::NormalButton(&button);
    EXPECT_EQ(button.FontColor(), QColor(Qt::black));
    EXPECT_EQ(button.BeginColor(), QColor(128, 128, 128));
    EXPECT_EQ(button.EndColor(), QColor(Qt::white));
}

TEST(ButtonLooks, RoundButtonsRoundsEveryGradientButtonOfTheForm)
{
    QWidget form;
    auto* direct = new TGradBtn(&form);
    auto* panel = new QWidget(&form);
    // Its parent is the panel, not the form, so a search of the direct children alone would miss
    // it.
    auto* nested = new TGradBtn(panel);
    TUtilities::RoundButtons(&form);
    EXPECT_EQ(direct->CornerSize(), 20);
    EXPECT_EQ(nested->CornerSize(), 20);
}

// ---- FindUnusedColor ----

QImage Rgb888(int w, int h, QRgb fill)
{
    // Three bytes a pixel, as the search requires; the 32-bit format is refused further down.
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(fill);
    return image;
}

TEST(FindUnusedColor, SearchesBlueThenGreenThenRed)
{
    // Expected colours are packed as red << 16 | green << 8 | blue. Red changes fastest in the
    // search, then green, then blue: with (0,0,0) and (1,0,0) taken, the answer is (2,0,0), or
    // 0x020000.
    struct Case {
        const char* name;
        QImage image;
        std::int32_t expected;
    };
    QImage blackAndRed1 = Rgb888(4, 4, qRgb(9, 9, 9));
    blackAndRed1.setPixel(0, 0, qRgb(0, 0, 0));
    blackAndRed1.setPixel(1, 0, qRgb(1, 0, 0));
    // Column is red and row is green, so the 65536 pixels use up every colour with blue 0 and the
    // search must go on to (0,0,1).
    QImage everyRedGreenAtBlue0(256, 256, QImage::Format_RGB888);
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 256; ++r)
            everyRedGreenAtBlue0.setPixel(r, g, qRgb(r, g, 0));
    // Still 65536 pixels but one colour fewer, so counting pixels instead of distinct colours
    // would give a wrong answer.
    QImage allButOne = everyRedGreenAtBlue0.copy();
    allButOne.setPixel(77, 3, qRgb(0, 0, 0)); // (77, 3, 0) missing, black twice
    QImage firstRowFull(256, 1, QImage::Format_RGB888);
    // Uses up the reds at green 0 only, so the next candidate is (0,1,0), or 0x000100.
    for (int r = 0; r < 256; ++r)
        firstRowFull.setPixel(r, 0, qRgb(r, 0, 0));

    const Case cases[] = {
        {"black and (1,0,0) present", blackAndRed1, 0x020000},
        {"no pure black", Rgb888(3, 3, qRgb(255, 255, 255)), 0x000000},
        {"every red and green at blue 0", everyRedGreenAtBlue0, 0x000001},
        {"one pair missing at blue 0", allButOne, (77 << 16) | (3 << 8)},
        {"every red at green 0", firstRowFull, 0x000100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUtilities::FindUnusedColor(c.image), c.expected) << c.name;
}

TEST(FindUnusedColor, WalksRowsByTheirStride)
{
    // One pixel a row: three bytes of pixel and one byte of padding. A walk that ignores
    // the stride would read black out of the padding.
    QImage image(1, 4, QImage::Format_RGB888);
    // QImage aligns rows to four bytes. Without that spare byte the test would prove nothing.
    ASSERT_EQ(image.bytesPerLine(), 4);
    for (int y = 0; y < 4; ++y) {
        uchar* line = image.scanLine(y);
        line[0] = 1;
        line[1] = 0;
        line[2] = 0;
        line[3] = 0;
    }
    // Black is free, as the only colour is (1,0,0). Read without the stride, the bytes 1 0 0 0 1 0
    // 0 0 1 0 0 0 would split into (1,0,0), (0,1,0), (0,0,1) and (0,0,0), and black would seem
    // taken.
    EXPECT_EQ(TUtilities::FindUnusedColor(image), 0);
}

TEST(FindUnusedColor, RefusesAnythingButTwentyFourBits)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    try {
        TUtilities::FindUnusedColor(image);
        // Reached only when the call returns instead of throwing.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The text is compared letter by letter, so a change to the message has to be made here
        // too.
        EXPECT_STREQ(e.what(), "Intented only for 24bit bitmaps");
    }
}

// ---- LoadTilePicture ----

TEST(FitTile, KeepsTheAspectRatioAndRoundsHalvesToEven)
{
    struct Case {
        int w, h;
        TUtilities::Fit expected;
    };
    // The smaller of 130/w and 80/h sets the scale, and the rest is split into two borders. For
    // 400 x 300 that is 80/300: the width 106.7 becomes 107, and (130 - 107) / 2 gives 11.5. Small
    // pictures are enlarged: 1 x 1 becomes 80 x 80 with (130 - 80) / 2 = 25 on the left.
    const Case cases[] = {
        {260, 80, {130, 40, 0, 20}},
        {80, 160, {40, 80, 45, 0}},
        {400, 300, {107, 80, 12, 0}}, // left 11.5 -> 12
        {130, 80, {130, 80, 0, 0}},
        {81, 160, {40, 80, 45, 0}},   // width 40.5 -> 40
        {41, 80, {41, 80, 44, 0}},    // left 44.5 -> 44
        {130, 41, {130, 41, 0, 20}},  // top 19.5 -> 20
        {130, 43, {130, 43, 0, 18}},  // top 18.5 -> 18
        {1, 1, {80, 80, 25, 0}},
        {5000, 1, {130, 1, 0, 40}},   // a sliver keeps one row
    };
    for (const Case& c : cases) {
        const TUtilities::Fit f = TUtilities::FitTile(c.w, c.h);
        EXPECT_EQ(f.Width, c.expected.Width) << c.w << "x" << c.h;
        EXPECT_EQ(f.Height, c.expected.Height) << c.w << "x" << c.h;
        EXPECT_EQ(f.Left, c.expected.Left) << c.w << "x" << c.h;
        EXPECT_EQ(f.Top, c.expected.Top) << c.w << "x" << c.h;
    }
}

// Each test gets its own fixture object and so its own empty directory, which is removed with its
// files afterwards.
class LoadTile : public ::testing::Test {
protected:
    // The format is passed apart from the name, so a test can give a file an extension that does
    // not match its content. A failed save is reported, but the path is returned all the same.
    QString write(const QString& name, const QImage& image, const char* format)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(LoadTile, FitsABitmapWithATransparentBorderInAnUnusedColour)
{
    // A wide picture with black in it, so the key must be another colour.
    QImage source(260, 80, QImage::Format_RGB32);
    source.fill(qRgb(200, 30, 30));
    // Black fills the left half. Scaled by one half the picture is 130 x 40, so black ends near
    // column 65 and the picture takes rows 20 to 59.
    QPainter(&source).fillRect(0, 0, 130, 80, Qt::black);
    QString error;
    // The mixed case of the extension is deliberate: the loader has to accept it. BMP is lossless,
    // so exact colours can be expected below.
    const TilePicture tile = TUtilities::LoadTilePicture(write("wide.Bmp", source, "BMP"), &error);
    ASSERT_FALSE(tile.Image.isNull()) << error.toStdString();
    ASSERT_EQ(tile.Image.size(), QSize(130, 80));
    EXPECT_EQ(tile.Key & 0xFFFFFF, 0x010000u) << "black is taken, (1,0,0) is the first free colour";
    // The bottom-left pixel belongs to the border here, and so do rows 19 and 60, just outside the
    // picture.
    EXPECT_EQ(tile.Image.pixel(0, 79), tile.Key);
    EXPECT_EQ(tile.Image.pixel(60, 0), tile.Key);
    EXPECT_EQ(tile.Image.pixel(60, 19), tile.Key);
    EXPECT_EQ(tile.Image.pixel(30, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(tile.Image.pixel(100, 59) & 0xFFFFFF, 0xC81E1Eu);
    EXPECT_EQ(tile.Image.pixel(60, 60), tile.Key);

    // Drawn by a picture control the border is transparent, the picture is not.
    TPictureBox box;
    box.resize(130, 80);
    box.SetPicture(tile);
    const QImage shown = box.RenderImage();
    EXPECT_EQ(qAlpha(shown.pixel(60, 10)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(60, 40)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(0, 79)), 0);
}

// A tile picture is drawn with its key colour transparent however it lands: at its own
// pixels, centred on a whole or a half pixel, stretched, scaled by the device, after a
// change of key and with transparency turned off and on again.
TEST(PictureBoxKey, DrawsTheSamePixelsAsAKeyedCopyWhereverItLands)
{
    QImage picture(130, 80, QImage::Format_RGB32);
    const QRgb key = qRgb(1, 0, 0);
    picture.fill(key);
    QPainter(&picture).fillRect(20, 10, 90, 60, qRgb(200, 30, 30));
    // Two single pixels, one of them in the corner, show up any shift or smoothing that a large
    // even area would hide.
    picture.setPixel(5, 5, qRgb(0, 0, 255));
    picture.setPixel(129, 0, qRgb(0, 255, 0));
    // Builds the reference: matching pixels become fully transparent before any scaling, so
    // smoothing blends towards transparency and not towards the key colour. Alpha is left out of
    // the comparison.
    const auto keyedCopy = [&](QRgb k) {
        QImage keyed = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < keyed.height(); ++y)
            for (int x = 0; x < keyed.width(); ++x)
                if ((keyed.pixel(x, y) & 0xFFFFFF) == (k & 0xFFFFFF))
                    keyed.setPixel(x, y, 0);
        return keyed;
    };
    // Centring leaves (150 - 130) / 2 = 10 for the whole-pixel case and (151 - 130) / 2 = 10.5 for
    // the half-pixel one, where neighbouring pixels are blended.
    const struct {
        const char* name;
        QSize box;
        bool center;
        bool stretch;
        qreal scale;
    } cases[] = {
        {"own pixels", {130, 80}, false, false, 1},
        {"centred on a whole pixel", {150, 100}, true, false, 1},
        {"centred on a half pixel", {151, 101}, true, false, 1},
        {"stretched", {200, 120}, false, true, 1},
        {"stretched to its own size", {130, 80}, true, true, 1},
        {"scaled by the device", {130, 80}, false, false, 2},
    };
    for (const auto& c : cases) {
        // The second key is the colour of the rectangle, so the surround has to stay and the
        // rectangle to vanish.
        for (const QRgb k : {key, qRgb(200, 30, 30)}) {
            TPictureBox box;
            box.resize(c.box);
            box.SetCenter(c.center);
            box.SetStretch(c.stretch);
            box.SetPicture(picture, k);
            // Off and on again after the picture is set, so the keying must survive the switch.
            box.SetTransparent(false);
            box.SetTransparent(true);
            // Both images are painted through this one function, so they share size, format and
            // device scale and can differ only in what is drawn.
            const auto draw = [&](const std::function<void(QPainter&)>& paint) {
                QImage out(c.box * c.scale, QImage::Format_ARGB32_Premultiplied);
                out.fill(Qt::transparent);
                QPainter p(&out);
                p.scale(c.scale, c.scale);
                paint(p);
                return out;
            };
            const QImage shown = draw([&](QPainter& p) { box.render(&p, {}, {}, QWidget::DrawChildren); });
            const QImage expected = draw([&](QPainter& p) {
                // The reference has to interpolate as well, or the stretched and half-pixel cases
                // could not match exactly.
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                const QImage keyed = keyedCopy(k);
                // The only case with both flags set has a box of the picture's own size, so
                // stretched or centred it lands at (0, 0).
                if (c.stretch)
                    p.drawImage(QRectF(0, 0, c.box.width(), c.box.height()), keyed);
                else if (c.center)
                    p.drawImage(QPointF((c.box.width() - 130) / 2.0, (c.box.height() - 80) / 2.0), keyed);
                else
                    p.drawImage(0, 0, keyed);
            });
            EXPECT_EQ(shown, expected) << c.name << " key " << std::hex << k;
        }
    }
    // Off draws every pixel, the key's too.
    TPictureBox box;
    box.resize(130, 80);
    box.SetPicture(picture, key);
    box.SetTransparent(false);
    EXPECT_EQ(qAlpha(box.RenderImage().pixel(0, 0)), 255);
    box.Clear();
    // This point was inside the rectangle, so it is clear only if the picture is really gone.
    EXPECT_EQ(qAlpha(box.RenderImage().pixel(30, 30)), 0);
}

TEST_F(LoadTile, FitsAJpegAsTheOverviewShowsIt)
{
    QImage source(400, 300, QImage::Format_RGB32);
    source.fill(qRgb(250, 250, 250));
    const TilePicture tile = TUtilities::LoadTilePicture(write("photo.JPG", source, "JPG"));
    ASSERT_FALSE(tile.Image.isNull());
    EXPECT_EQ(tile.Image.pixel(11, 40), tile.Key) << "12 columns of border on the left";
    // The picture covers columns 12 to 118, 107 in all. JPEG is lossy, so these checks ask only
    // that the pixel is not the key.
    EXPECT_NE(tile.Image.pixel(12, 40), tile.Key);
    EXPECT_NE(tile.Image.pixel(118, 40), tile.Key);
    EXPECT_EQ(tile.Image.pixel(119, 40), tile.Key) << "11 columns on the right";
}

TEST_F(LoadTile, ReadsTheFirstFrameOfAGif)
{
    // A 1 x 1 white GIF, enlarged to fill the tile's height.
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    const QString path = dir.filePath("dot.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written byte by byte because Qt reads GIF files but does not write them.
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    file.close();
    const TilePicture tile = TUtilities::LoadTilePicture(path);
    ASSERT_FALSE(tile.Image.isNull());
    // Enlarged to 80 x 80 with 25 columns on the left, the dot covers columns 25 to 104; both
    // edges are checked from either side.
    EXPECT_EQ(tile.Image.pixel(24, 40), tile.Key);
    EXPECT_EQ(tile.Image.pixel(25, 40) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tile.Image.pixel(104, 40) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tile.Image.pixel(105, 40), tile.Key);
}

TEST_F(LoadTile, UnreadableFilesGiveANullPictureAndAReason)
{
    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(Qt::red);
    // The content is a valid PNG, so only the extension can be the reason for the refusal.
    const QString png = write("picture.tif", source, "PNG"); // an extension the picker does not take
    QFile damaged(dir.filePath("damaged.bmp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Begins with the two letters of a BMP file, but no valid header follows, so it has to fail in
    // decoding and not by its name.
    damaged.write("BM this is no bitmap");
    damaged.close();
    for (const QString& path : {png, dir.filePath("missing.jpg"), damaged.fileName()}) {
        // Declared inside the loop, so a reason left from the previous file cannot satisfy the
        // check.
        QString error;
        const TilePicture tile = TUtilities::LoadTilePicture(path, &error);
        EXPECT_TRUE(tile.Image.isNull()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
}

// ---- the two checks ----

TEST(Checks, PassWithoutAMessageWhenConnectedOrCoded)
{
    GetHidLink().DeviceConnected = true;
    // A message would be modal: the calls could only return after the watcher answered it.
    NextModal watcher([](QWidget* d) { static_cast<QDialog*>(d)->done(1); });
    EXPECT_TRUE(TUtilities::CheckConnected());
    // 0 and 255 are the ends of a one-byte code and both count as coded; -1 in the next test
    // stands for no code.
    EXPECT_TRUE(TUtilities::CheckDeviceCode(0));
    EXPECT_TRUE(TUtilities::CheckDeviceCode(255));
    EXPECT_FALSE(watcher.Answered());
    // The link object is shared and outlives the test, so the flag is put back.
    GetHidLink().DeviceConnected = false;
}

TEST(Checks, RefuseWithTheWarning)
{
    struct Case {
        const char* name;
        std::function<bool()> check;
        // Row of the language text expected as the message body.
        int messageRow;
    };
    const Case cases[] = {
        {"not connected", [] { return TUtilities::CheckConnected(); }, 31},
        {"no code", [] { return TUtilities::CheckDeviceCode(-1); }, 32},
    };
    GetHidLink().DeviceConnected = false;
    for (const Case& c : cases) {
        QStringList seen;
        bool referenceSet = false;
        int buttonLeft = -1;
        // Set up before the check is called, because the check returns only after the dialog is
        // closed. The dialog's state is copied out here, while it is open, and compared
        // afterwards.
        NextModal answer([&](QWidget* d) {
            auto* meld = qobject_cast<TfrmMeld*>(d);
            // A failed assertion leaves only this lambda, not the test.
            ASSERT_NE(meld, nullptr);
            // MessageDialog must point to the dialog while it is open and be null again once the
            // check has returned.
            referenceSet = MessageDialog == meld;
            seen << meld->Label1->text() << meld->Label2->text() << meld->btn1->Caption();
            EXPECT_FALSE(meld->btn2->isVisible());
            buttonLeft = meld->btn1->x();
            // This click closes the dialog and lets the check return false.
            QTest::mouseClick(meld->btn1, Qt::LeftButton, {}, QPoint(20, 20));
        });
        EXPECT_FALSE(c.check()) << c.name;
        EXPECT_TRUE(answer.Answered()) << c.name;
        // Heading, message and button caption, in the order they were collected; only the message
        // differs between the cases.
        EXPECT_EQ(seen, QStringList({GetLangText(29), GetLangText(c.messageRow), GetLangText(41)})) << c.name;
        EXPECT_TRUE(referenceSet) << c.name;
        EXPECT_EQ(buttonLeft, 175) << c.name;
        EXPECT_EQ(MessageDialog, nullptr) << c.name;
    }
}

} // namespace
