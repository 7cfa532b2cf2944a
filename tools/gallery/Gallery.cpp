// Renders the program's controls, both dialogs in their states, the interface pictures and
// the built-in picture sets into PNG files: omnivel_gallery OUT_DIR.

#include "app/UpdateFlash.h"
#include "core/BuiltInPictures.h"
#include "core/Language.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Artwork.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Melding.h"
#include "ui/common/Utilities.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Draws widgets and pictures into images in memory and writes each one as a PNG into the folder
// held here. After main has made that folder and routed the dialogs' texts to English, it runs the
// six sheet functions one after another. Each builds its own widgets or images and hands the
// result to save, which prints the path and counts it. The two dialog functions first pass their
// windows through composed, which lays them over a backdrop. A picture that cannot be written is
// reported on stderr and the run goes on with the next.
QString g_outDir;

// The gallery shows the English texts and never reads a configuration.
QString T(int row)
{
    return LanguageText(row, kEnglish);
}
// Counts only the files that save has written; main prints it as the total at the end.
int g_written = 0;

QFont arialPx(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the text the same whatever DPI the platform reports; a point size
    // would grow or shrink with it.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

bool save(const QImage& image, const QString& name)
{
    const QString path = QDir(g_outDir).filePath(name);
    // No format is passed, so Qt picks it from the suffix: the name must end in one it can write,
    // such as .png.
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    ++g_written;
    std::printf("%s\n", qPrintable(path));
    return true;
}

// What a compositor shows: the window's own pixels (corners cut) over a backdrop.
QImage composed(QWidget& window, const QImage& backdrop, int margin = 24)
{
    window.ensurePolished();
    QImage own(window.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. What the window does not paint, such as its cut
    // corners, has to start out transparent or it would hide the backdrop.
    own.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the plain background that would
    // otherwise fill the whole rectangle, corners included.
    window.render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
    // The margin is added on both sides of each direction: with the default 24, a window of
    // 400x200 gives a sheet of 448x248.
    QImage sheet(window.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    QPainter p(&sheet);
    // Drawing into a rectangle stretches the backdrop to the sheet, whatever its own size, so it
    // covers all of the margin as well.
    p.drawImage(sheet.rect(), backdrop);
    p.drawImage(margin, margin, own);
    return sheet;
}

QImage backdrop()
{
    return Artwork::MainBackground();
}

// Makes a button with the common look and leaves the exceptions to the caller, who changes
// colours, font, focus or state on the returned pointer. The parent owns the button, so nobody
// deletes it.
TGradBtn* programButton(QWidget* parent, const QString& caption, int x, int y, int w = 130, int h = 40)
{
    auto* b = new TGradBtn(parent);
    b->setGeometry(x, y, w, h);
    b->SetCaption(caption);
    TUtilities::NormalButton(b);
    b->SetShowFocus(false);
    b->SetTextStyle(TTextStyle::tsNormal);
    b->setFont(arialPx(19));
    return b;
}

QLabel* caption(QWidget* parent, const QString& text, int x, int y, int w = 200)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 18);
    l->setFont(arialPx(12));
    // palette() gives read-only access, so the colour is changed in a copy that is then set back
    // on the label.
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(230, 232, 214));
    l->setPalette(palette);
    return l;
}

// Every look of the gradient button, the rounded panel and the picture control.
void controlsSheet()
{
    // The sheet lives on the stack and owns every control made below with new; they are destroyed
    // with it when the function returns.
    QWidget sheet;
    sheet.resize(900, 800);
    // Made before its siblings, so it lies at the bottom of the stacking order. A control created
    // earlier would be hidden behind it.
    auto* bg = new TPictureBox(&sheet);
    bg->setGeometry(sheet.rect());
    bg->SetStretch(true);
    bg->SetTransparent(false);
    bg->SetPicture(Artwork::MainBackground());

    caption(&sheet, QStringLiteral("program buttons (rounded, 160x49 design units)"), 20, 12, 400);
    const QSize big = DesignUnits::Size(160, 49);
    auto* up = programButton(&sheet, QStringLiteral("scenes"), 20, 36, big.width(), big.height());
    auto* pressed = programButton(&sheet, QStringLiteral("pressed"), 170, 36, big.width(), big.height());
    auto* disabled = programButton(&sheet, QStringLiteral("disabled"), 320, 36, big.width(), big.height());
    disabled->setEnabled(false);
    auto* chosen = programButton(&sheet, QStringLiteral("chosen"), 470, 36, big.width(), big.height());
    TUtilities::HighlightButton(chosen);
    auto* dimDn = programButton(&sheet, QStringLiteral("--"), 620, 36, 60, big.height());
    auto* dimUp = programButton(&sheet, QStringLiteral("+"), 690, 36, 60, big.height());
    dimDn->setFont(arialPx(DesignUnits::FontPx(27), true));
    dimUp->setFont(arialPx(DesignUnits::FontPx(27), true));
    auto* learn = programButton(&sheet, QStringLiteral("stop learning"), 760, 36, big.width() - 10, big.height());
    learn->SetBeginColor(QColor(255, 0, 0));
    learn->SetFontColor(Qt::black);
    // Has to stay between the two rows: only the buttons above exist at this point. Called further
    // down, it would reach the square buttons too.
    TUtilities::RoundButtons(&sheet);

    caption(&sheet, QStringLiteral("square buttons: up, pressed, focused, disabled"), 20, 100, 400);
    programButton(&sheet, QStringLiteral("&Open"), 20, 124);
    auto* sqPressed = programButton(&sheet, QStringLiteral("&Open"), 170, 124);
    auto* sqFocus = programButton(&sheet, QStringLiteral("&Open"), 320, 124);
    sqFocus->SetShowFocus(true);
    auto* sqDisabled = programButton(&sheet, QStringLiteral("&Open"), 470, 124);
    sqDisabled->setEnabled(false);
    auto* sqFlat = programButton(&sheet, QStringLiteral("flat"), 620, 124);
    sqFlat->SetBeginColor(QColor(66, 85, 21));
    sqFlat->SetEndColor(QColor(66, 85, 21));
    sqFlat->SetFontColor(Qt::white);

    caption(&sheet, QStringLiteral("gradient styles (navy to aqua, the defaults)"), 20, 184, 400);
    const TGradientStyle styles[] = {TGradientStyle::gsHorizontal, TGradientStyle::gsVertical,
                                     TGradientStyle::gsElliptic,   TGradientStyle::gsRectangle,
                                     TGradientStyle::gsVertCenter, TGradientStyle::gsHorizCenter};
    const char* styleNames[] = {"Horizontal", "Vertical", "Elliptic", "Rectangle", "VertCenter", "HorizCenter"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new TGradBtn(&sheet);
        // A step of 145 for a width of 135 leaves gaps of 10; the sixth button starts at 745 and
        // ends at 880, inside the sheet's 900.
        b->setGeometry(20 + i * 145, 208, 135, 50);
        b->SetGradientStyle(styles[i]);
        b->SetCaption(QString::fromLatin1(styleNames[i]));
        b->setFont(arialPx(16, true));
        b->SetFontColor(Qt::white);
    }
    caption(&sheet, QStringLiteral("text styles: normal, raised light/heavy, inset light/heavy, disabled"), 20, 272, 600);
    // The last entry repeats the second, raised with light shade, but disabled, so those two
    // buttons differ in nothing but their state.
    struct TextLook {
        TTextStyle style;
        TShadeType shade;
        bool enabled;
    } looks[] = {{TTextStyle::tsNormal, TShadeType::stLight, true},  {TTextStyle::tsRaised, TShadeType::stLight, true},
                 {TTextStyle::tsRaised, TShadeType::stHeavy, true},  {TTextStyle::tsInset, TShadeType::stLight, true},
                 {TTextStyle::tsInset, TShadeType::stHeavy, true},   {TTextStyle::tsRaised, TShadeType::stLight, false}};
    for (int i = 0; i < 6; ++i) {
        auto* b = new TGradBtn(&sheet);
        b->setGeometry(20 + i * 145, 296, 135, 50);
        b->SetBeginColor(QColor(150, 150, 150));
        b->SetEndColor(QColor(225, 225, 225));
        b->SetTextStyle(looks[i].style);
        b->SetTextShadeType(looks[i].shade);
        b->SetCaption(QStringLiteral("Omnivel"));
        b->setFont(arialPx(22, true));
        b->SetFontColor(QColor(40, 40, 40));
        b->setEnabled(looks[i].enabled);
        b->SetShowFocus(false);
    }

    caption(&sheet, QStringLiteral("rounded panels: transparent, gradient, mirror gradient, picture; picture control with key colour"), 20, 362, 860);
    auto* transparentPanel = new TRoundPanel(&sheet);
    transparentPanel->setGeometry(20, 386, 200, 150);
    transparentPanel->SetBorder(QColor(200, 210, 160, 140));
    transparentPanel->SetCaption(QStringLiteral("extra"));
    transparentPanel->SetCaptionFont(arialPx(DesignUnits::FontPx(24)));
    auto* gradientPanel = new TRoundPanel(&sheet);
    gradientPanel->setGeometry(240, 386, 200, 150);
    gradientPanel->SetFill(QColor(74, 92, 34), QColor(26, 32, 11));
    gradientPanel->SetCaption(QStringLiteral("scenes overview"));
    gradientPanel->SetCaptionColor(QColor(246, 238, 200));
    gradientPanel->SetCaptionFont(arialPx(DesignUnits::FontPx(24)));
    auto* mirrorPanel = new TRoundPanel(&sheet);
    mirrorPanel->setGeometry(460, 386, 130, 168);
    mirrorPanel->SetFill(Qt::white, QColor(240, 240, 240));
    mirrorPanel->SetMirrorFill(QColor(192, 192, 192), QColor(230, 230, 230));
    // A child of the panel, not of the sheet, so its position counts from the panel's corner: (0,
    // 30) here is (460, 416) on the sheet.
    auto* preview = new TPictureBox(mirrorPanel);
    preview->setGeometry(0, 30, 130, 80);
    preview->SetPicture(BuiltInPictures::Image(PictureLibrary::Rooms, 0));
    auto* picturePanel = new TRoundPanel(&sheet);
    picturePanel->setGeometry(610, 386, 270, 150);
    picturePanel->SetFillPicture(Artwork::DialogBackground());
    picturePanel->SetCaption(QStringLiteral("picture fill"));
    picturePanel->SetCaptionColor(Qt::white);

    // A user's picture fitted with its transparent border, and the same without keying.
    QImage wide(300, 120, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved and loaded again below. At
        // 300x120 the sample is 2.5 times as wide as high, against about 1.6 for the 130x80
        // controls, so it cannot fill them without distortion.
        QPainter p(&wide);
        QLinearGradient g(0, 0, 300, 0);
        g.setColorAt(0, QColor(230, 120, 40));
        g.setColorAt(1, QColor(40, 90, 200));
        p.fillRect(wide.rect(), g);
        p.setPen(Qt::white);
        p.setFont(arialPx(40, true));
        p.drawText(wide.rect(), Qt::AlignCenter, QStringLiteral("300x120"));
    }
    // LoadTilePicture takes a path, so the sample has to pass through a file. It is written with
    // QImage's own save, not the one above, and is therefore neither listed nor counted; it is
    // removed as soon as it is loaded. BMP keeps the colours exact.
    const QString tmp = QDir(g_outDir).filePath(QStringLiteral("gallery-fit-sample.bmp"));
    wide.save(tmp, "BMP");
    const TilePicture fitted = TUtilities::LoadTilePicture(tmp);
    QFile::remove(tmp);
    caption(&sheet, QStringLiteral("LoadTilePicture: keyed / key shown"), 20, 560, 300);
    auto* keyed = new TPictureBox(&sheet);
    keyed->setGeometry(20, 584, 130, 80);
    keyed->SetPicture(fitted);
    auto* unkeyed = new TPictureBox(&sheet);
    unkeyed->setGeometry(170, 584, 130, 80);
    unkeyed->SetTransparent(false);
    unkeyed->SetPicture(fitted);

    caption(&sheet, QStringLiteral("a tile: imgNotSelected / imgSelected with picture and caption"), 330, 560, 500);
    for (int i = 0; i < 2; ++i) {
        // Only the size of this rectangle is used; the second tile is placed 150 pixels to the
        // right of the first. The picture and the label are children of the background, so their
        // rectangles count from the tile's corner.
        const QRect tile = DesignUnits::Rect(0, 0, 160, 243);
        auto* back = new TPictureBox(&sheet);
        back->setGeometry(330 + i * 150, 584, tile.width(), tile.height());
        back->SetStretch(true);
        back->SetPicture(i == 0 ? GetImageFetcher()->imgNotSelected() : GetImageFetcher()->imgSelected());
        auto* pic = new TPictureBox(back);
        pic->setGeometry(DesignUnits::Rect(0, 37, 160, 98));
        pic->SetStretch(true);
        pic->SetPicture(BuiltInPictures::Image(PictureLibrary::Devices, 9 + i));
        auto* label = new QLabel(i == 0 ? QStringLiteral("pendant lamp") : QStringLiteral("kitchen light"), back);
        label->setGeometry(DesignUnits::Rect(0, 145, 160, 44));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(arialPx(DesignUnits::FontPx(20)));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, i == 0 ? Qt::black : Qt::white);
        label->setPalette(palette);
    }

    sheet.ensurePolished();
    // A widget can only hold the focus once it is visible, so the sheet is shown before setFocus.
    sheet.show();
    sqFocus->setFocus();
    // Pressed looks: hold the mouse on the two "pressed" buttons while rendering.
    for (TGradBtn* b : {pressed, sqPressed}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), b->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press at once, so the event may live on the stack. No release
        // follows, which is why the buttons are still down when the sheet is rendered.
        QApplication::sendEvent(b, &press);
    }
    // Takes the focus back in case handling a press has moved it; the caption promises it on this
    // button.
    sqFocus->setFocus();
    QApplication::processEvents();
    QImage image(sheet.size(), QImage::Format_RGB32);
    sheet.render(&image);
    save(image, QStringLiteral("controls.png"));
    (void)up;
}

// Meld does not return until its dialog is answered, so the picture has to be taken by a timer
// that fires inside the dialog's own event loop. The timer's function refers to the dialog, the
// timer and the case by reference; all three outlive the call to Meld.
void meldSheets()
{
    struct Case {
        const char* file;
        QString lines[4];
    } cases[] = {
        {"meld-warning.png", {T(29), T(31), T(41), QString()}},
        {"meld-two-buttons.png", {T(141), T(142) + QLatin1Char(' ') + T(140), T(40), T(140)}},
        {"meld-one-line.png", {T(30), QString(), T(41), T(3)}},
    };
    for (const Case& c : cases) {
        // The real Meld: picture the dialog from inside its modal loop, then answer it.
        TfrmMeld dialog;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // Ticks that come before the dialog is the active modal window are skipped, and the
            // timer tries again 10 ms later.
            if (QApplication::activeModalWidget() != &dialog)
                return;
            // Stopped before the answer is given, so that no further tick can picture or answer
            // the same dialog twice.
            answer.stop();
            save(composed(dialog, backdrop()), QString::fromLatin1(c.file));
            // Answers with the first button if it is visible and otherwise with the second, so
            // that the modal loop ends and the next case can start.
            dialog.btn1->isVisible() ? dialog.btn1Click() : dialog.btn2Click();
        });
        answer.start();
        dialog.Meld(c.lines[0], c.lines[1], c.lines[2], c.lines[3]);
    }
}

void updateSheets()
{
    THidLink& link = GetHidLink();
    // Pairs a file name with a function that brings a fresh dialog into one stage of an update.
    // The stages are set directly on the dialog, without running an update.
    struct State {
        const char* file;
        std::function<void(TfrmUpdate&)> set;
    } states[] = {
        {"update-erasing.png",
         [&](TfrmUpdate& d) {
             d.setLabel2(T(132) + QStringLiteral("Omnivel bootloader"));
             d.setQuitEnabled(false);
         }},
        {"update-programming.png",
         [&](TfrmUpdate& d) {
             d.setLabel2(T(133) + d.DeviceModelName);
             d.setProgressVisible(true);
             d.setProgressMaximum(112);
             // With the maximum at 112, a value of 47 draws the bar at about 42 percent.
             d.setProgressValue(47);
             d.setQuitEnabled(false);
         }},
        {"update-waiting.png",
         [&](TfrmUpdate& d) {
             d.setLabel1(T(134) + d.DeviceModelName + QStringLiteral("...."));
             d.setLabel2(QString());
             d.setQuitEnabled(false);
         }},
        {"update-done.png",
         [&](TfrmUpdate& d) { d.ControllerUpdated(d.DeviceModelName + T(74), T(75)); }},
        {"update-not-reconnected.png",
         [&](TfrmUpdate& d) {
             d.setLabel1(T(148));
             d.setLabel2(QString());
             d.setQuitEnabled(true);
         }},
    };
    for (const State& s : states) {
        // A new dialog for each state, so that a disabled quit button or a visible progress bar
        // does not carry over into the next picture.
        TfrmUpdate dialog(link);
        // Set before the state's own function, since some states replace this text: the waiting
        // one and the not reconnected one put their own in its place.
        dialog.setLabel1(T(1) + QStringLiteral("Omnivel bootloader") + T(2) + dialog.DeviceModelName
                         + QStringLiteral(" 2.0"));
        s.set(dialog);
        save(composed(dialog, backdrop()), QString::fromLatin1(s.file));
    }
}

void interfacePictures()
{
    using P = TImageFetcher::Picture;
    // Each picture alone at 1x and 2x, and a sheet of all at 2x on both backgrounds.
    for (int i = 0; i < TImageFetcher::kPictureCount; ++i) {
        // The cast relies on the enumerators running from 0 to kPictureCount - 1 without gaps.
        const auto which = static_cast<P>(i);
        save(TImageFetcher::Render(which, 1.0), QStringLiteral("ui-%1.png").arg(QString::fromLatin1(TImageFetcher::Name(which))));
        QImage hi = TImageFetcher::Render(which, 2.0);
        // Changes only the scale the image claims to have, not its pixels: the file keeps the full
        // 2x resolution.
        hi.setDevicePixelRatio(1.0);
        save(hi, QStringLiteral("ui-%1@2x.png").arg(QString::fromLatin1(TImageFetcher::Name(which))));
    }
    // All of them at the size the screens show them (the small ones enlarged three times),
    // painted at 2x, on the dark and on the light background.
    struct Cell {
        P which;
        QSize shown;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < TImageFetcher::kPictureCount; ++i) {
        const auto which = static_cast<P>(i);
        QSize shown = TImageFetcher::LogicalSize(which);
        // The four tile backgrounds get the size of a tile in design units. The others are
        // tripled: a logical size of 20x20 would be shown as 60x60.
        if (which == P::Selected || which == P::NotSelected)
            shown = DesignUnits::Size(160, 243);
        else if (which == P::SceneSelected || which == P::SceneNotSelected)
            shown = DesignUnits::Size(160, 143);
        else
            shown *= 3;
        cells.push_back({which, shown});
    }
    const int width = 1100;
    const int band = 560;
    // Two bands of 560 lie one above the other, dark on top and light below; the loop over b
    // paints the same cells in each.
    QImage sheet(width, 2 * band, QImage::Format_RGB32);
    QPainter p(&sheet);
    p.fillRect(0, 0, width, band, QColor(26, 32, 11));
    p.fillRect(0, band, width, band, QColor(236, 236, 230));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(arialPx(11));
    for (int b = 0; b < 2; ++b) {
        int x = 16;
        int y = b * band + 16;
        int rowHeight = 0;
        for (const Cell& cell : cells) {
            // At least 110 wide, so that the name below a narrow picture has room.
            const int cellWidth = std::max(cell.shown.width(), 110);
            // The right limit is 1100 - 16 = 1084: a cell of 110 still fits at x = 974 and goes to
            // the next row from 975 on.
            if (x + cellWidth > width - 16) {
                x = 16;
                // The 30 pixels hold the gap of 4 above the name, its 16 pixels of height and 10
                // of space before the next row. rowHeight is that of the tallest picture, so no
                // name is painted over.
                y += rowHeight + 30;
                rowHeight = 0;
            }
            QImage image = TImageFetcher::Render(cell.which, 2.0);
            p.drawImage(QRect(QPoint(x, y), cell.shown), image);
            p.setPen(b == 0 ? QColor(230, 232, 214) : QColor(40, 40, 40));
            p.drawText(QRect(x, y + cell.shown.height() + 4, cellWidth, 16), Qt::AlignLeft,
                       QString::fromLatin1(TImageFetcher::Name(cell.which)));
            x += cellWidth + 20;
            rowHeight = std::max(rowHeight, cell.shown.height());
        }
    }
    // The painter must let go of the image before it is saved.
    p.end();
    save(sheet, QStringLiteral("interface-pictures.png"));
}

void pictureSets()
{
    for (int set = 0; set < 2; ++set) {
        const bool rooms = set == 0;
        // Eight columns of 140 and four rows of 104 give room for 32 pictures; with a larger
        // kCount the sheet needs more rows, or the rest falls outside it.
        QImage sheet(8 * 140 + 10, 4 * 104 + 10, QImage::Format_RGB32);
        sheet.fill(QColor(26, 32, 11));
        QPainter p(&sheet);
        p.setFont(arialPx(11));
        for (int i = 0; i < BuiltInPictures::kCount; ++i) {
            const QImage picture = rooms ? BuiltInPictures::Image(PictureLibrary::Rooms, i) : BuiltInPictures::Image(PictureLibrary::Devices, i);
            // Picture 13, for example, lands in column 5 of row 1, at x = 710 and y = 114.
            const int x = 10 + (i % 8) * 140;
            const int y = 10 + (i / 8) * 104;
            p.drawImage(x, y, picture);
            p.setPen(QColor(230, 232, 214));
            // The number printed is the index that BuiltInPictures::Image takes for this picture.
            p.drawText(QRect(x, y + 82, 130, 14), Qt::AlignLeft, QString::number(i));
        }
        p.end();
        save(sheet, rooms ? QStringLiteral("rooms.png") : QStringLiteral("devices.png"));
    }
}

void artwork()
{
    QImage main = Artwork::MainBackground().convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&main);
        // Painting detaches the image from any other that shares its pixels, so the logo does not
        // end up in the background Artwork hands out.
        p.drawImage(38, 26, Artwork::Logo());
    }
    save(main, QStringLiteral("main-background.png"));
    save(Artwork::DialogBackground(), QStringLiteral("dialog-background.png"));
    save(Artwork::Logo(), QStringLiteral("logo.png"));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the QApplication is constructed, as that is when Qt loads its platform
    // plugin. A value already in the environment wins, so the gallery can also run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after the application is made, because Qt takes its own options, such as -platform, out
    // of the list first.
    const QStringList args = QApplication::arguments();
    g_outDir = args.size() > 1 ? args[1] : QStringLiteral("build/gallery");
    // mkpath also succeeds when the folder is already there, so a second run writes over the
    // earlier pictures.
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_outDir));
        return 1;
    }
    // The texts in English, from a configuration folder of their own.
    GetHidLink().LangText = [](int row) { return LanguageText(row, kEnglish); };

    controlsSheet();
    meldSheets();
    updateSheets();
    interfacePictures();
    pictureSets();
    artwork();
    std::printf("%d pictures in %s\n", g_written, qPrintable(g_outDir));
    return 0;
}
