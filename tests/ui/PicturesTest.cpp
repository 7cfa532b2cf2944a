/*
 * Renders pictures and widgets into images and checks sizes, colours and transparency by reading
 * pixels back, so no reference images are needed. The interface pictures come from TImageFetcher
 * and are tested by size and by the colours that tell one state from another. TPictureBox is then
 * given small pictures made on the spot, to check colour keying, stretching and centring. The rest
 * covers the mapping of design units to pixels, the two ways RoundForm shapes a window, and the
 * built-in artwork, which must lie in the resources uncopied.
 */
#include "ui/common/Artwork.h"
#include "core/BuiltInPictures.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/RoundForm.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/PictureBox.h"

#include <QPainter>
#include <QResource>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using P = TImageFetcher::Picture;

// Takes a fraction of the width and height, so the same call works on pictures of different sizes.
// Scaling by size minus one keeps 1.0 on the last pixel, and the cast rounds down: in a picture
// 198 high, 0.97 gives 191.09 and so row 191.
QColor At(const QImage& image, double fx, double fy)
{
    return image.pixelColor(static_cast<int>(fx * (image.width() - 1)), static_cast<int>(fy * (image.height() - 1)));
}

TEST(InterfacePictures, HaveTheirSizesAndAreDrawnAtTheDevicePixelRatio)
{
    for (int i = 0; i < TImageFetcher::kPictureCount; ++i) {
        // The cast needs the Picture values to run from 0 to kPictureCount - 1 without gaps.
        const auto which = static_cast<P>(i);
        for (qreal dpr : {1.0, 2.0}) {
            const QImage image = TImageFetcher::Render(which, dpr);
            // This size is the pixel size divided by the ratio stored in the image, so it fails if
            // the ratio is not set on the picture, even when the pixel count checked next is
            // right.
            EXPECT_EQ(image.deviceIndependentSize().toSize(), TImageFetcher::LogicalSize(which)) << TImageFetcher::Name(which);
            EXPECT_EQ(image.size(), TImageFetcher::LogicalSize(which) * dpr) << TImageFetcher::Name(which);
            // Outside the rounded shapes nothing is painted, so the bottom-left pixel,
            // the transparent colour of the picture controls, is clear.
            EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << TImageFetcher::Name(which);
        }
    }
    TImageFetcher fetcher(2.0);
    EXPECT_EQ(fetcher.imgSelected().size(), QSize(260, 396));
    // Equal cache keys mean that both accessors hand out the same image data, not two equal
    // renderings.
    EXPECT_EQ(fetcher.Get(P::PlineDnD).cacheKey(), fetcher.imgPlineDnD().cacheKey());
}

TEST(InterfacePictures, LookTheirRoles)
{
    TImageFetcher f(1.0);
    // Tiles: dark and light bodies, a green bar at the bottom of both.
    EXPECT_LT(At(f.imgSelected(), 0.5, 0.5).lightness(), 60);
    EXPECT_GT(At(f.imgNotSelected(), 0.5, 0.5).lightness(), 200);
    for (const QImage* tile : {&f.imgSelected(), &f.imgNotSelected(), &f.imgSceneSelected(), &f.imgSceneNotSelected()}) {
        const QColor bar = At(*tile, 0.5, 0.97);
        // The margins over red and blue keep a grey or merely bright bar from passing as green.
        EXPECT_GT(bar.green(), bar.red() + 30);
        EXPECT_GT(bar.green(), bar.blue() + 60);
    }
    // Indicators: only the selected one has a white check mark; the disabled one is light.
    auto whitePixels = [](const QImage& image) {
        // Pixels that are not fully opaque are left out, because a faint white edge pixel also has
        // a high lightness.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).lightness() > 240 && qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        return n;
    };
    EXPECT_GT(whitePixels(f.imgPIsel()), 10);
    EXPECT_EQ(whitePixels(f.imgPINotSel()), 0);
    EXPECT_GT(At(f.imgPIDisabled(), 0.5, 0.6).lightness(), At(f.imgPINotSel(), 0.5, 0.6).lightness() + 60);
    // Lamps: left red, middle green, right yellow; dull olive otherwise.
    auto lamp = [](const QImage& image, int index) { return image.pixelColor(10 + 21 * index + 1, 9); };
    // At ratio 1 the lamps are sampled in row 9 at x = 11, 32 and 53, one step of 21 pixels apart.
    EXPECT_GT(lamp(f.imgLedsRed(), 0).red(), 180);
    EXPECT_LT(lamp(f.imgLedsRed(), 1).green(), 140);
    EXPECT_GT(lamp(f.imgLedsGreen(), 1).green(), 170);
    EXPECT_LT(lamp(f.imgLedsGreen(), 1).red(), 120);
    const QColor yellow = lamp(f.imgLedsYellow(), 2);
    EXPECT_GT(yellow.red(), 180);
    EXPECT_GT(yellow.green(), 150);
    EXPECT_LT(yellow.blue(), 100);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(lamp(f.imgLedsNone(), i).lightness(), 130) << i;
    // Arrow buttons: the pressed ones are darker.
    EXPECT_LT(At(f.imgPlineUpD(), 0.15, 0.15).lightness(), At(f.imgPlineUpU(), 0.15, 0.15).lightness());
    EXPECT_LT(At(f.imgPlineDnD(), 0.15, 0.15).lightness(), At(f.imgPlineDnU(), 0.15, 0.15).lightness());
}

TEST(PictureControl, KeysOutTheBottomLeftColourOfAnOpaquePicture)
{
    // RGB32 stores no alpha, so a clear pixel in the result can only come from the keying.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    // The temporary painter ends with this statement, so painting is finished before the picture
    // is handed on. The square covers 3 to 6 both ways and leaves the bottom-left pixel alone.
    QPainter(&picture).fillRect(3, 3, 4, 4, qRgb(200, 100, 0));
    TPictureBox box;
    box.resize(10, 10);
    box.SetPicture(picture);
    QImage shown = box.RenderImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixel(4, 4), qRgb(200, 100, 0));

    // The picture is not set again: switching transparency must act on the one already there.
    box.SetTransparent(false);
    shown = box.RenderImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(1, 2, 3));

    // An explicit key wins over the bottom-left pixel.
    box.SetTransparent(true);
    // The key is now the colour of the square, so the two areas swap roles: the surround shows and
    // the square is clear.
    box.SetPicture(picture, qRgb(200, 100, 0));
    shown = box.RenderImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(qAlpha(shown.pixel(4, 4)), 0);
}

TEST(PictureControl, StretchesAndCentres)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    // Without this pixel the bottom-left colour would be black and the whole picture would be
    // keyed out.
    picture.setPixel(0, 3, qRgb(9, 9, 9)); // the key
    TPictureBox box;
    box.resize(20, 20);
    box.SetPicture(picture);
    EXPECT_EQ(qAlpha(box.RenderImage().pixel(10, 10)), 0) << "unstretched it stays at the top left";
    box.SetStretch(true);
    EXPECT_EQ(box.RenderImage().pixel(10, 10), qRgb(0, 0, 0));
    box.SetStretch(false);
    box.SetCenter(true);
    // Centred, the picture starts at (20 - 4) / 2 = 8 and covers 8 to 11.
    EXPECT_EQ(box.RenderImage().pixel(9, 9), qRgb(0, 0, 0));
}

TEST(DesignUnitsMapping, TheDesignPanelFillsTheMainPanel)
{
    EXPECT_EQ(DesignUnits::Rect(0, 0, 736, 620).size(), QSize(598, 504));
    EXPECT_EQ(DesignUnits::Size(185, 616), QSize(150, 501));
    // Neighbours stay neighbours: each edge is mapped, not each size.
    const QRect left = DesignUnits::Rect(18, 52, 160, 243);
    // The shared edge is 18 + 160 = 178 for both. At 598/736 = 0.8125 it lands on 144.6, so both
    // sides must round it to the same pixel.
    const QRect right = DesignUnits::Rect(178, 52, 20, 243);
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(DesignUnits::Rect(18, 89, 160, 98).size(), QSize(130, 80)) << "a tile picture shows 1:1";
    EXPECT_EQ(DesignUnits::FontPx(23), 19);
}

// Renders a top-level window as a compositor would receive it.
QImage Composed(QWidget& window)
{
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren leaves out the window's own background, so what no child paints stays
    // transparent.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(RoundedWindows, CornersAreCutWithSoftEdges)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 150);
    auto* background = new TPictureBox(&window);
    QImage fill(200, 150, QImage::Format_RGB32);
    fill.fill(qRgb(40, 80, 20));
    background->SetTransparent(false);
    background->SetPicture(fill);
    background->setGeometry(window.rect());
    RoundForm(&window, 60);
    // A child added later does not cover the corners either.
    auto* late = new QWidget(&window);
    // It lies over the top-left corner, so the checks of (0, 0) and of the diagonal below go
    // through it.
    late->setGeometry(0, 0, 40, 40);
    late->setAutoFillBackground(true);
    late->show();

    ASSERT_TRUE(CanComposeTranslucentWindows()) << "the off-screen platform composes";
    const QImage image = Composed(window);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(199, 149)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 75)), 0) << "the shape starts at (1,1)";
    EXPECT_EQ(qAlpha(image.pixel(100, 75)), 255);
    EXPECT_EQ(qAlpha(image.pixel(198, 75)), 255);
    int soft = 0;
    // Walks the diagonal from the top-left corner, which the rounded edge has to cross.
    for (int i = 0; i < 30; ++i) {
        const int a = qAlpha(image.pixel(i, i));
        soft += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_GT(soft, 0) << "the corner edge is anti-aliased";
}

TEST(RoundedWindows, MaskWhereTheWindowSystemCannotCompose)
{
    // The variable is set only around RoundForm, yet the mask must still follow a later resize, so
    // the choice has to outlast it.
    qputenv("OMNIVEL_WINDOW_MASK", "1");
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 150);
    RoundForm(&window, 20);
    qunsetenv("OMNIVEL_WINDOW_MASK");
    const QRegion mask = window.mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(2, 2)));
    EXPECT_TRUE(mask.contains(QPoint(100, 75)));
    EXPECT_TRUE(mask.contains(QPoint(15, 1)));
    // A hidden widget gets its resize event only when shown, so the window is shown first. x = 250
    // lies outside the old width of 200.
    window.show();
    window.resize(300, 150);
    EXPECT_TRUE(window.mask().contains(QPoint(250, 75))) << "the mask follows the size";
}

TEST(ArtworkPictures, EveryBuiltInPictureIs130By80)
{
    for (int i = 0; i < BuiltInPictures::kCount; ++i) {
        EXPECT_EQ(BuiltInPictures::Image(PictureLibrary::Rooms, i).size(), QSize(130, 80)) << i;
        EXPECT_EQ(BuiltInPictures::Image(PictureLibrary::Devices, i).size(), QSize(130, 80)) << i;
    }
    EXPECT_EQ(Artwork::MainBackground().size(), QSize(800, 600));
    EXPECT_EQ(Artwork::DialogBackground().size(), QSize(480, 360));
    EXPECT_EQ(Artwork::Logo().size(), QSize(130, 39));
}

// The background and the logo are shown from uncompressed pixels in the resources: the same
// pixels as their PNG files, read where they lie.
TEST(ArtworkPictures, TheStartPicturesAreTheirPngsShownInPlace)
{
    const struct {
        QImage shown;
        const char* png;
        const char* pixels;
    } cases[] = {{Artwork::MainBackground(), ":/artwork/background.png", ":/artwork/background.pnm"},
                 {Artwork::Logo(), ":/artwork/logo.png", ":/artwork/logo.pnm"}};
    for (const auto& c : cases) {
        const QImage png(QString::fromLatin1(c.png));
        ASSERT_FALSE(png.isNull()) << c.png;
        // Images of different formats never compare equal, so both are brought to one format
        // first.
        EXPECT_EQ(c.shown.convertToFormat(QImage::Format_ARGB32), png.convertToFormat(QImage::Format_ARGB32)) << c.png;
        const QResource pixels(QString::fromLatin1(c.pixels));
        ASSERT_TRUE(pixels.isValid()) << c.pixels;
        // constBits() does not detach. bits() could copy the pixels and give an address outside
        // the resource.
        const uchar* first = c.shown.constBits();
        // Strictly greater, because the file's header comes before the first pixel.
        EXPECT_TRUE(first > pixels.data() && first < pixels.data() + pixels.size()) << c.pixels << " is copied";
    }
}

} // namespace
