/*
 * Checks how a gradient button paints itself and how it answers mouse and keyboard. Looks are
 * tested by rendering the button to an image and reading pixels; the parts under test get colours
 * of their own, so a pixel tells which layer drew it. Tests that need a parent or a real window
 * use Host, while the others render a bare button. The press tests hang a ClickCounter on the
 * handlers and drive the button with QTest events. Focus and accelerators work only in an active
 * window, so those tests call Host's show first.
 */
#include "support/CaseNames.h"
#include "ui/controls/GradBtn.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Comparing these strings instead of raw pixels leaves alpha out and makes a failure readable as
// three numbers.
std::string Rgb(QRgb c)
{
    return "(" + std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c)) + ")";
}

// Without anti-aliasing a text pixel has exactly the font colour, which PixelsOf depends on. A
// size in pixels does not vary with the screen's resolution.
QFont SharpFont(int pixels = 20)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A button on a white host window, so that positions outside it still hit the window.
struct Host {
    // The default height is odd, so a vertically centred gradient has a single middle row, row 20.
    Host(int w = 100, int h = 41)
    {
        window.resize(300, 200);
        window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        button = new TGradBtn(&window);
        // The offset leaves room around the button: x = -30 on the button is still x = 70 in the
        // window.
        button->setGeometry(100, 80, w, h);
        button->setFont(SharpFont());
    }
    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation is asynchronous, so the focus checks that follow would be unreliable without
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    // Deleted by `window`, its parent.
    TGradBtn* button;
};

// The positions where `image` has exactly `color`.
QVector<QPoint> PixelsOf(const QImage& image, const QColor& color)
{
    QVector<QPoint> points;
    // Points come out row by row, left to right. The pressed-text test compares two such lists
    // element by element and relies on this order; alpha is masked out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color.rgb() & 0xFFFFFF))
                points << QPoint(x, y);
    return points;
}

// One probed pixel: a button of `size` with this style and these colours must show exactly
// `expected` at `at`.
struct GradientCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const GradientCase& c, std::ostream* os) { *os << c.name; }
    TGradientStyle style;
    QSize size;
    QColor begin;
    QColor end;
    QPoint at;
    QColor expected;
};

class Gradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(Gradient, PaintsTheIntegerColourStep)
{
    const GradientCase& c = GetParam();
    TGradBtn button;
    button.resize(c.size);
    // Without a frame the outermost pixels show the gradient, so edge rows and columns can be
    // probed too.
    button.SetBtnFrameSize(0);
    button.SetGradientStyle(c.style);
    button.SetBeginColor(c.begin);
    button.SetEndColor(c.end);
    const QImage image = button.RenderImage();
    EXPECT_EQ(Rgb(image.pixel(c.at)), Rgb(c.expected.rgb())) << c.name;
}

const QColor kBlack(0, 0, 0);
// On 41 rows the middle is 20 steps from the edge, so from black the first step is 200/20 = 10,
// 100/20 = 5 and 50/20 = 2, the half cut off.
const QColor kOrange(200, 100, 50);
// Red and blue fall towards kTo while green rises, so both directions of rounding are covered.
// Over 256 columns the step equals the column: at 128, green is 128 and blue 255 - 128 = 127.
const QColor kFrom(10, 0, 255);
const QColor kTo(0, 255, 0);

// Some rows rest on sums of their own. At 512 rows a colour step covers two rows, so row 257 shows
// step 128. The rectangle's edge at step 7 is 200 * 7 / 255 = 5, 100 * 7 / 255 = 2 and 50 * 7 /
// 255 = 1, and its centre at step 254 is 199, 99, 49. The names contain spaces, which gtest does
// not accept in a test name, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Styles, Gradient,
    ::testing::Values(
        GradientCase{"vert-centre top edge", TGradientStyle::gsVertCenter, {60, 41}, kBlack, kOrange, {30, 0}, kBlack},
        GradientCase{"vert-centre first step", TGradientStyle::gsVertCenter, {60, 41}, kBlack, kOrange, {30, 1}, QColor(10, 5, 2)},
        GradientCase{"vert-centre quarter", TGradientStyle::gsVertCenter, {60, 41}, kBlack, kOrange, {30, 10}, QColor(100, 50, 25)},
        GradientCase{"vert-centre middle", TGradientStyle::gsVertCenter, {60, 41}, kBlack, kOrange, {30, 20}, kOrange},
        GradientCase{"vert-centre mirrored step", TGradientStyle::gsVertCenter, {60, 41}, kBlack, kOrange, {30, 39}, QColor(10, 5, 2)},
        GradientCase{"vert-centre bottom edge", TGradientStyle::gsVertCenter, {60, 41}, kBlack, kOrange, {30, 40}, kBlack},
        GradientCase{"vert-centre even height, upper middle row", TGradientStyle::gsVertCenter, {60, 40}, kBlack, kOrange, {30, 19}, kOrange},
        GradientCase{"vert-centre even height, lower middle row", TGradientStyle::gsVertCenter, {60, 40}, kBlack, kOrange, {30, 20}, kOrange},
        GradientCase{"horiz-centre left edge", TGradientStyle::gsHorizCenter, {41, 20}, kBlack, kOrange, {0, 10}, kBlack},
        GradientCase{"horiz-centre middle", TGradientStyle::gsHorizCenter, {41, 20}, kBlack, kOrange, {20, 10}, kOrange},
        GradientCase{"horiz-centre right edge", TGradientStyle::gsHorizCenter, {41, 20}, kBlack, kOrange, {40, 10}, kBlack},
        GradientCase{"horizontal begin", TGradientStyle::gsHorizontal, {256, 10}, kFrom, kTo, {0, 5}, kFrom},
        // Steps divide after multiplying and truncate towards zero: 10 - 1280/255 = 5, not 4.
        GradientCase{"horizontal middle", TGradientStyle::gsHorizontal, {256, 10}, kFrom, kTo, {128, 5}, QColor(5, 128, 127)},
        GradientCase{"horizontal last-but-one", TGradientStyle::gsHorizontal, {256, 10}, kFrom, kTo, {254, 5}, QColor(1, 254, 1)},
        GradientCase{"horizontal end", TGradientStyle::gsHorizontal, {256, 10}, kFrom, kTo, {255, 5}, kTo},
        GradientCase{"vertical bands of two rows", TGradientStyle::gsVertical, {10, 512}, kFrom, kTo, {5, 257}, QColor(5, 128, 127)},
        GradientCase{"vertical end", TGradientStyle::gsVertical, {10, 512}, kFrom, kTo, {5, 511}, kTo},
        // The first rectangles do not shrink yet at this size: the edge shows step 7.
        GradientCase{"rectangle edge", TGradientStyle::gsRectangle, {64, 64}, kBlack, kOrange, {0, 32}, QColor(5, 2, 1)},
        GradientCase{"rectangle centre", TGradientStyle::gsRectangle, {64, 64}, kBlack, kOrange, {32, 32}, QColor(199, 99, 49)}),
    [](const ::testing::TestParamInfo<GradientCase>& param) { return CaseName(param.param.name); });

TEST(GradBtnLook, EllipticGradientReachesTheEndColourInTheCentre)
{
    TGradBtn button;
    button.resize(64, 40);
    button.SetBtnFrameSize(0);
    button.SetGradientStyle(TGradientStyle::gsElliptic);
    button.SetBeginColor(kBlack);
    button.SetEndColor(kOrange);
    const QImage image = button.RenderImage();
    const QColor centre = image.pixelColor(32, 20);
    // A tolerance is used here, unlike in the table above, where a step must match exactly.
    EXPECT_NEAR(centre.red(), 200, 8);
    EXPECT_NEAR(centre.green(), 100, 8);
    // The corner lies outside the ellipse and has to stay close to the black begin colour.
    const QColor corner = image.pixelColor(0, 0);
    EXPECT_LT(corner.red(), 10);
    EXPECT_LT(corner.green(), 5);
}

TEST(GradBtnLook, FrameIsLightTopLeftAndDarkBottomRightAndSwapsWhenPressed)
{
    Host host;
    TGradBtn* b = host.button;
    b->SetBtnHiliteClr(QColor(255, 0, 0));
    b->SetBtnShadowClr(QColor(0, 0, 255));
    const QColor hilite(255, 0, 0);
    const QColor shadow(0, 0, 255);
    // Two corners belong to both a light and a dark side, (99, 0) and (0, 40), and there the
    // shadow colour must win.
    struct Probe {
        QPoint at;
        QColor up;
    } probes[] = {{{0, 20}, hilite}, {{50, 0}, hilite}, {{0, 0}, hilite},
                  {{99, 20}, shadow}, {{50, 40}, shadow}, {{99, 0}, shadow}, {{0, 40}, shadow}};
    const QImage up = b->RenderImage();
    for (const Probe& p : probes)
        EXPECT_EQ(Rgb(up.pixel(p.at)), Rgb(p.up.rgb())) << p.at.x() << "," << p.at.y();

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 20));
    ASSERT_TRUE(b->IsPressed());
    // Rendered while the button is held. The release comes before the checks, which need only the
    // stored image.
    const QImage pressed = b->RenderImage();
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(Rgb(pressed.pixel(0, 20)), Rgb(shadow.rgb()));
    EXPECT_EQ(Rgb(pressed.pixel(50, 0)), Rgb(shadow.rgb()));
    EXPECT_EQ(Rgb(pressed.pixel(99, 20)), Rgb(hilite.rgb()));
    EXPECT_EQ(Rgb(pressed.pixel(50, 40)), Rgb(hilite.rgb()));
}

TEST(GradBtnLook, FrameSizeDrawsNestedFrames)
{
    TGradBtn b;
    b.resize(60, 30);
    // Three nested frames take columns 0 to 2, so column 3 is the first to show the flat green.
    b.SetBtnFrameSize(3);
    b.SetBtnHiliteClr(QColor(255, 0, 0));
    b.SetBeginColor(QColor(0, 255, 0));
    b.SetEndColor(QColor(0, 255, 0));
    const QImage image = b.RenderImage();
    EXPECT_EQ(Rgb(image.pixel(2, 15)), Rgb(qRgb(255, 0, 0)));
    EXPECT_EQ(Rgb(image.pixel(3, 15)), Rgb(qRgb(0, 255, 0)));
}

// A button with a flat background, so text pixels are easy to find.
std::unique_ptr<TGradBtn> TextButton(const QString& caption)
{
    auto b = std::make_unique<TGradBtn>();
    b->resize(120, 40);
    b->setFont(SharpFont());
    b->SetBtnFrameSize(0);
    b->SetBeginColor(QColor(0, 128, 0));
    b->SetEndColor(QColor(0, 128, 0));
    b->SetCaption(caption);
    // Every text layer gets its own colour on the green ground: magenta for the face, red for
    // disabled, blue for the highlight and yellow for the shadow.
    b->SetFontColor(QColor(255, 0, 255));
    b->SetDisabledColor(QColor(255, 0, 0));
    b->SetTxtHiliteClr(QColor(0, 0, 255));
    b->SetTxtShadowClr(QColor(255, 255, 0));
    return b;
}

// Where the plain caption's pixels are.
QVector<QPoint> GlyphPixels(const QString& caption)
{
    auto b = TextButton(caption);
    // The plain style draws just the face, which makes this a mask for the styled tests. They use
    // the same size, font and caption, so the face falls on the same pixels.
    b->SetTextStyle(TTextStyle::tsNormal);
    return PixelsOf(b->RenderImage(), QColor(255, 0, 255));
}

TEST(GradBtnText, DisabledButtonIsDrawnInsetInTheDisabledColour)
{
    const QVector<QPoint> glyph = GlyphPixels(QStringLiteral("HE"));
    // With no glyph pixels the loops below would check nothing and still pass.
    ASSERT_FALSE(glyph.isEmpty());
    for (TShadeType shade : {TShadeType::stLight, TShadeType::stHeavy}) {
        auto b = TextButton(QStringLiteral("HE"));
        b->SetTextStyle(TTextStyle::tsRaised); // a disabled button ignores it
        b->SetTextShadeType(shade);
        b->setEnabled(false);
        const QImage image = b->RenderImage();
        EXPECT_TRUE(PixelsOf(image, QColor(255, 0, 255)).isEmpty()) << "no font colour when disabled";
        for (const QPoint& p : glyph) {
            EXPECT_EQ(Rgb(image.pixel(p)), Rgb(qRgb(255, 0, 0)));
            const QPoint below = p + QPoint(1, 1);
            // A neighbour that is itself part of the glyph is covered by the face, so the
            // highlight cannot show there.
            if (!glyph.contains(below)) {
                EXPECT_EQ(Rgb(image.pixel(below)), Rgb(qRgb(0, 0, 255))) << "highlight copy down-right";
            }
            const QPoint above = p - QPoint(1, 1);
            // The pixel up-left of p can also be hit by the highlight copy of p - (2, 2), which is
            // drawn one pixel down-right. It is a fair place to look for the shadow only when
            // neither point belongs to the glyph.
            if (!glyph.contains(above) && !glyph.contains(above - QPoint(1, 1))) {
                const QRgb expected = shade == TShadeType::stHeavy ? qRgb(255, 255, 0) : qRgb(0, 128, 0);
                EXPECT_EQ(Rgb(image.pixel(above)), Rgb(expected)) << "shadow copy up-left only when heavy";
            }
        }
    }
}

TEST(GradBtnText, RaisedTextHasItsHighlightUpAndLeft)
{
    const QVector<QPoint> glyph = GlyphPixels(QStringLiteral("HE"));
    auto b = TextButton(QStringLiteral("HE"));
    b->SetTextStyle(TTextStyle::tsRaised);
    b->SetTextShadeType(TShadeType::stHeavy);
    const QImage image = b->RenderImage();
    for (const QPoint& p : glyph) {
        EXPECT_EQ(Rgb(image.pixel(p)), Rgb(qRgb(255, 0, 255)));
        // The mirror image of the inset case: here the shadow copy of p - (2, 2) could land on the
        // probed pixel.
        if (!glyph.contains(p - QPoint(1, 1)) && !glyph.contains(p - QPoint(2, 2))) {
            EXPECT_EQ(Rgb(image.pixel(p - QPoint(1, 1))), Rgb(qRgb(0, 0, 255)));
        }
        if (!glyph.contains(p + QPoint(1, 1))) {
            EXPECT_EQ(Rgb(image.pixel(p + QPoint(1, 1))), Rgb(qRgb(255, 255, 0)));
        }
    }
}

TEST(GradBtnText, AmpersandIsNotMeasured)
{
    const QVector<QPoint> plain = GlyphPixels(QStringLiteral("Open"));
    const QVector<QPoint> marked = GlyphPixels(QStringLiteral("&Open"));
    // Above the underline that marks the accelerator.
    auto leftmost = [](const QVector<QPoint>& points) {
        // Larger than any column of the 120-pixel button, so the first point found replaces it.
        int x = 1000;
        for (const QPoint& p : points)
            if (p.y() < 22)
                x = std::min(x, p.x());
        return x;
    };
    ASSERT_FALSE(plain.isEmpty());
    // The caption is centred, so counting the ampersand's width would move the text to the left.
    EXPECT_EQ(leftmost(marked), leftmost(plain));
    EXPECT_EQ(TGradBtn::StripAccelerators(QStringLiteral("&Open")), QStringLiteral("Open"));
    EXPECT_EQ(TGradBtn::StripAccelerators(QStringLiteral("Fish && Chips")), QStringLiteral("Fish & Chips"));
    // A doubled ampersand stands for the character itself and is stepped over as a pair, so the
    // accelerator is found at the single one behind it.
    EXPECT_EQ(TGradBtn::AcceleratorChar(QStringLiteral("Fish && &Chips")), QChar(u'C'));
    EXPECT_TRUE(TGradBtn::AcceleratorChar(QStringLiteral("A&&B")).isNull());
}

TEST(GradBtnText, JustificationPlacesTheCaption)
{
    auto leftmost = [](TJustification j) {
        auto b = TextButton(QStringLiteral("I"));
        b->SetTextStyle(TTextStyle::tsNormal);
        b->SetJustification(j);
        int x = 1000;
        for (const QPoint& p : PixelsOf(b->RenderImage(), QColor(255, 0, 255)))
            x = std::min(x, p.x());
        return x;
    };
    const int left = leftmost(TJustification::jLeft);
    const int centre = leftmost(TJustification::jCenter);
    const int right = leftmost(TJustification::jRight);
    // The button is 120 wide and the letter narrow, so its leftmost pixel shows where the caption
    // was put: near 0, near 60 or near the right end.
    EXPECT_LT(left, 8);
    EXPECT_NEAR(centre, 60, 6);
    EXPECT_GT(right, 108);
}

TEST(GradBtnLook, WithoutSwappingAPressedButtonDiffersOnlyInFrameAndTextShift)
{
    Host host(120, 40);
    TGradBtn* b = host.button;
    // With swapping off the gradient stays as it is, which leaves only the frame and the text to
    // change.
    b->SetSwapColors(false);
    b->SetTextStyle(TTextStyle::tsNormal);
    b->SetFontColor(QColor(255, 0, 255));
    b->SetBeginColor(QColor(40, 60, 80));
    b->SetEndColor(QColor(220, 230, 240));
    b->SetCaption(QStringLiteral("HE"));
    const QImage up = b->RenderImage();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage pressed = b->RenderImage();
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));

    const QVector<QPoint> upText = PixelsOf(up, QColor(255, 0, 255));
    QVector<QPoint> shifted;
    for (const QPoint& p : upText)
        shifted << p + QPoint(1, 1);
    // The text moves one pixel right and down. Moving all points alike keeps their order, so the
    // lists can be compared directly.
    EXPECT_EQ(PixelsOf(pressed, QColor(255, 0, 255)), shifted);
    // The one-pixel frame is left out of the loop, and so are pixels that carry text in either
    // image.
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 119; ++x) {
            const QPoint p(x, y);
            if (upText.contains(p) || shifted.contains(p))
                continue;
            ASSERT_EQ(Rgb(up.pixel(p)), Rgb(pressed.pixel(p))) << x << "," << y;
        }
    }
    EXPECT_NE(Rgb(up.pixel(0, 20)), Rgb(pressed.pixel(0, 20)));
}

TEST(GradBtnLook, EqualBeginAndEndColoursPaintFlatAlsoWhenPressed)
{
    Host host;
    TGradBtn* b = host.button;
    // The low byte is red: 729114 is 0x0B201A, which gives red 0x1A, green 0x20 and blue 0x0B.
    const QColor chosen = ColorFromValue(729114);
    EXPECT_EQ(chosen, QColor(0x1A, 0x20, 0x0B));
    b->SetBeginColor(chosen);
    b->SetEndColor(chosen);
    // The first pass looks at the button at rest, the second while it is held, when its two equal
    // colours have been swapped.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 20));
        const QImage image = b->RenderImage();
        for (int y = 1; y < 40; ++y)
            for (int x = 1; x < 99; ++x)
                ASSERT_EQ(Rgb(image.pixel(x, y)), Rgb(chosen.rgb())) << "pass " << pass << " at " << x << "," << y;
    }
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 20));
}

TEST(GradBtnLook, FocusRectangleTwoPixelsInsideOnlyWhenShown)
{
    Host host;
    TGradBtn* b = host.button;
    b->SetBeginColor(QColor(0, 128, 0));
    b->SetEndColor(QColor(0, 128, 0));
    host.show();
    // Showing the window may already have given the button the focus, so it is taken away for the
    // reference image.
    b->clearFocus();
    ASSERT_FALSE(b->hasFocus());
    const QImage unfocused = b->RenderImage();
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    const QImage focused = b->RenderImage();
    // The rectangle inverts what lies beneath: (0, 128, 0) becomes (255, 127, 255). Its line is
    // dotted, so the next pixel, (3, 2), is unchanged.
    EXPECT_EQ(Rgb(focused.pixel(2, 2)), Rgb(qRgb(255, 127, 255)));
    EXPECT_EQ(Rgb(focused.pixel(3, 2)), Rgb(unfocused.pixel(3, 2)));
    EXPECT_EQ(Rgb(focused.pixel(1, 1)), Rgb(unfocused.pixel(1, 1)));
    b->SetShowFocus(false);
    // The button still has the focus here; only the drawing of the rectangle is switched off.
    EXPECT_EQ(b->RenderImage(), unfocused);
}

TEST(GradBtnLook, RoundedButtonShowsItsParentInTheCornersWithSoftEdges)
{
    Host host;
    TGradBtn* b = host.button;
    b->SetBeginColor(QColor(0, 0, 0));
    b->SetEndColor(QColor(0, 0, 0));
    b->SetBtnFrameSize(0);
    b->SetCornerSize(20);
    // The whole window is grabbed, since the corners must show the parent, which an image of the
    // button alone could not prove.
    const QImage shot = host.window.grab().toImage();
    const QPoint origin = b->pos();
    EXPECT_EQ(Rgb(shot.pixel(origin)), Rgb(qRgb(255, 255, 255)));
    EXPECT_EQ(Rgb(shot.pixel(origin + QPoint(0, 20))), Rgb(qRgb(255, 255, 255))) << "column 0 lies outside";
    EXPECT_EQ(Rgb(shot.pixel(origin + QPoint(50, 20))), Rgb(qRgb(0, 0, 0)));
    int blended = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const int v = qRed(shot.pixel(origin + QPoint(x, y)));
            // Counts greys strictly between the black button and the white window. A hard-edged
            // arc would give none.
            blended += (v > 0 && v < 255) ? 1 : 0;
        }
    EXPECT_GT(blended, 3) << "the arc is anti-aliased";
}

// ---- pressing and clicking ----

struct ClickCounter {
    // The handlers hold `this`, so the counter must stay in place while the button can still
    // receive events. It takes over the three handlers from whatever was set before.
    explicit ClickCounter(TGradBtn* b)
    {
        b->OnClick = [this](TGradBtn*) { ++clicks; };
        b->OnMouseEnter = [this](TGradBtn*) { ++enters; };
        b->OnMouseLeave = [this](TGradBtn*) { ++leaves; };
    }
    int clicks = 0;
    int enters = 0;
    int leaves = 0;
};

TEST(GradBtnPress, PressSwapsColoursAndClickRestoresThem)
{
    Host host;
    TGradBtn* b = host.button;
    const QColor begin(128, 128, 128);
    b->SetBeginColor(begin);
    b->SetEndColor(Qt::white);
    host.show();
    ClickCounter counter(b);
    // The signal is watched beside the OnClick handler: one click must reach both, once each.
    QSignalSpy spy(b, &TGradBtn::clicked);

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(b->hasFocus());
    // The swap shows in the colour property itself and not just in the painting, so a release that
    // failed to swap back would leave the button reversed.
    EXPECT_EQ(b->BeginColor(), QColor(Qt::white));
    EXPECT_EQ(counter.clicks, 0);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->BeginColor(), begin);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(spy.count(), 1);
}

TEST(GradBtnPress, MovingOffAndReleasingRestoresWithoutAClick)
{
    Host host;
    TGradBtn* b = host.button;
    const QColor begin(128, 128, 128);
    b->SetBeginColor(begin);
    b->SetEndColor(Qt::white);
    host.show();
    ClickCounter counter(b);

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseMove(b, QPoint(-30, 20));
    // Leaving restores the button at once, before the mouse button is let go, and the release
    // outside must not swap the colours a second time.
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->BeginColor(), begin);
    EXPECT_EQ(counter.leaves, 1);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-30, 20));
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->BeginColor(), begin);
}

TEST(GradBtnPress, MovingBackOnWhileHeldPressesAgainAndClicks)
{
    Host host;
    TGradBtn* b = host.button;
    host.show();
    ClickCounter counter(b);
    // Read before the press, because the property returns the other colour while the button is
    // held.
    const QColor begin = b->BeginColor();

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseMove(b, QPoint(-30, 20));
    QTest::mouseMove(b, QPoint(40, 20));
    EXPECT_TRUE(b->IsPressed());
    // Only the return counts as entering; the press itself does not.
    EXPECT_EQ(counter.enters, 1);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(b->BeginColor(), begin);
}

TEST(GradBtnPress, EnterKeyClicksTheFocusedButton)
{
    Host host;
    TGradBtn* b = host.button;
    host.show();
    b->setFocus();
    ClickCounter counter(b);
    QTest::keyClick(b, Qt::Key_Return);
    // Qt has separate codes for the main Return key and the keypad's Enter, and both must click.
    QTest::keyClick(b, Qt::Key_Enter);
    EXPECT_EQ(counter.clicks, 2);
    // Space does not click here, though it does on a standard Qt push button.
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_A);
    EXPECT_EQ(counter.clicks, 2);
}

TEST(GradBtnPress, AcceleratorClicksOnlyAnEnabledButton)
{
    Host host;
    TGradBtn* b = host.button;
    b->SetCaption(QStringLiteral("&Open"));
    auto* other = new TGradBtn(&host.window);
    other->setGeometry(0, 0, 60, 25);
    other->SetCaption(QStringLiteral("A&&B"));
    host.show();
    // The focus is on the other button, so a click on `b` can come only from its accelerator.
    other->setFocus();
    ClickCounter counter(b);
    ClickCounter otherCounter(other);

    QTest::keyClick(&host.window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(counter.clicks, 1);
    QTest::keyClick(&host.window, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(otherCounter.clicks, 0) << "a doubled ampersand is no accelerator";
    b->setEnabled(false);
    QTest::keyClick(&host.window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(counter.clicks, 1);
    b->setEnabled(true);
    b->SetCaption(QStringLiteral("&Save"));
    // The old letter must do nothing after the caption has changed and the new one must click, so
    // the count goes from 1 to 2 and not to 3.
    QTest::keyClick(&host.window, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(&host.window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(counter.clicks, 2) << "the accelerator follows the caption";
}

TEST(GradBtnPress, DisabledButtonIgnoresTheMouse)
{
    Host host;
    TGradBtn* b = host.button;
    host.show();
    ClickCounter counter(b);
    // Disabled only after the window is shown and active, so an ignored click is due to the
    // disabled state and not to a hidden window.
    b->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(b->IsPressed());
}

TEST(GradBtnDefaults, NewButtonLooksAsDeclared)
{
    // No setter is called before these checks, so they pin the defaults that other tests build on,
    // such as the vertically centred gradient.
    TGradBtn b;
    EXPECT_EQ(b.size(), QSize(75, 25));
    EXPECT_EQ(b.BeginColor(), QColor(0, 0, 128));
    EXPECT_EQ(b.EndColor(), QColor(0, 255, 255));
    EXPECT_EQ(b.GradientStyle(), TGradientStyle::gsVertCenter);
    EXPECT_EQ(b.TextStyle(), TTextStyle::tsRaised);
    EXPECT_EQ(b.Justification(), TJustification::jCenter);
    EXPECT_TRUE(b.SwapColors());
    EXPECT_TRUE(b.ShowFocus());
    EXPECT_TRUE(b.TabStop());
    EXPECT_EQ(b.FontColor(), QColor(Qt::black));
    b.SetPresets(TPreset::GoldCoast);
    EXPECT_EQ(b.BeginColor(), QColor(0, 0, 128)) << "presets change nothing at run time";
}

} // namespace
