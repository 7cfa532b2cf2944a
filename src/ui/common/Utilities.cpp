/*
 * Helpers the screens share: tags and colours on widgets, the two button looks, checks that
 * explain themselves in a message, and the loading of tile pictures. LoadTilePicture ties several
 * together: it decodes a shrunk copy, lets FitTile place it by the file's own size, and fills the
 * border with the key colour FindUnusedColor finds. What has to be remembered between calls is
 * kept as a property on the widget.
 */
#include "ui/common/Utilities.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/PictureFile.h"
#include "core/Removal.h"
#include "core/LanguageRows.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Melding.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

// A label or picture box whose tag was never set gives 0, not -1, because an invalid QVariant
// converts to 0.
int TUtilities::ControlTag(const QObject* control)
{
    if (!control)
        return -1;
    if (!qobject_cast<const QLabel*>(control) && !qobject_cast<const TPictureBox*>(control))
        return -1;
    return control->property("Tag").toInt();
}

void TUtilities::SetControlTag(QObject* control, int tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

void TUtilities::SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    if (palette.color(role) == colour)
        return;
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Searches nested children too, but reaches only buttons that exist already, so call it once the
// form is built.
void TUtilities::RoundButtons(QWidget* form)
{
    if (!form)
        return;
    const auto buttons = form->findChildren<TGradBtn*>();
    for (TGradBtn* button : buttons)
        button->SetCornerSize(kButtonCornerSize);
}

void TUtilities::HighlightButton(TGradBtn* button)
{
    if (!button)
        return;
    button->SetFontColor(Qt::white);
    button->SetBeginColor(ColorFromValue(729114));
    button->SetEndColor(ColorFromValue(729114));
}

void TUtilities::NormalButton(TGradBtn* button)
{
    if (!button)
        return;
    button->SetFontColor(Qt::black);
    button->SetBeginColor(ButtonGray);
    button->SetEndColor(Qt::white);
}

bool TUtilities::CheckConnected()
{
    if (GetHidLink().Shown().DeviceConnected)
        return true;
    ShowMeld(GetLangText(Text::Attention), GetLangText(Text::NotConnected), GetLangText(Text::OK), QString());
    return false;
}

bool TUtilities::CheckDeviceCode(std::int32_t code)
{
    if (code != -1)
        return true;
    ShowMeld(GetLangText(Text::Attention), GetLangText(Text::DeviceHasNoCode), GetLangText(Text::OK), QString());
    return false;
}

// The side with the larger ratio fills the tile and the other is centred. For 400 x 200 the ratios
// are 3.08 wide and 2.5 high, so the width becomes 130, the height 65 and Top 8 (7.5 to even).
// Small pictures are enlarged the same way; a size of zero or less gives the whole tile.
TUtilities::Fit TUtilities::FitTile(int width, int height)
{
    // Rounding to nearest with halves to even (the default floating-point mode).
    auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    Fit fit{kPictureWidth, kPictureHeight, 0, 0};
    if (width <= 0 || height <= 0)
        return fit;
    const double heightRatio = height / static_cast<double>(kPictureHeight);
    const double widthRatio = width / static_cast<double>(kPictureWidth);
    if (heightRatio > widthRatio) {
        fit.Height = kPictureHeight;
        fit.Width = round(width / heightRatio);
        fit.Left = round((kPictureWidth - fit.Width) / 2.0);
    } else {
        fit.Width = kPictureWidth;
        fit.Height = round(height / widthRatio);
        fit.Top = round((kPictureHeight - fit.Height) / 2.0);
    }
    // A sliver of a picture still keeps one row or column.
    if (fit.Width < 1) {
        // A 1 x 1000 picture comes to a width of 0.08, rounded to 0; it gets width 1 at Left 64.
        fit.Width = 1;
        fit.Left = round((kPictureWidth - 1) / 2.0);
    }
    if (fit.Height < 1) {
        fit.Height = 1;
        fit.Top = round((kPictureHeight - 1) / 2.0);
    }
    return fit;
}

// Goes through the image once per blue value, marking the red and green pairs seen in a table of
// 65536 bits. Green 2 with red 13 is byte 2 * 32 + 1 = 65, bit 128 >> 5. One table per blue keeps
// the memory at 8 KB.
std::int32_t TUtilities::FindUnusedColor(const QImage& bitmap)
{
    const bool rgb = bitmap.format() == QImage::Format_RGB888;
    if (!rgb && bitmap.format() != QImage::Format_BGR888)
        throw std::invalid_argument("Intented only for 24bit bitmaps");
    const int redAt = rgb ? 0 : 2;
    const int blueAt = rgb ? 2 : 0;
    std::array<std::uint8_t, 8192> table{};
    for (int blue = 0; blue < 256; ++blue) {
        table.fill(0);
        bool any = false;
        for (int y = 0; y < bitmap.height(); ++y) {
            // Rows of a QImage are padded to four bytes, so each row's start is asked for instead
            // of computed from the width.
            const std::uint8_t* line = bitmap.constScanLine(y);
            for (int x = 0; x < bitmap.width(); ++x) {
                const std::uint8_t* px = line + 3 * x;
                if (px[blueAt] != blue)
                    continue;
                const int red = px[redAt];
                const int green = px[1];
                table[static_cast<std::size_t>(green * 32 + red / 8)] |= static_cast<std::uint8_t>(128 >> (red % 8));
                any = true;
            }
        }
        if (!any)
            return blue; // red 0, green 0
        for (int index = 0; index < 8192; ++index) {
            const std::uint8_t byte = table[static_cast<std::size_t>(index)];
            if (byte == 255)
                continue;
            int bit = 0;
            // Ends within the byte, since 255 was skipped above. Byte 65 holding 0xE0 stops at bit
            // 3: red 11, green 2.
            while (byte & (128 >> bit))
                ++bit;
            const int red = (index % 32) * 8 + bit;
            const int green = index / 32;
            return (red << 16) | (green << 8) | blue;
        }
    }
    return -1;
}

TilePicture TUtilities::LoadTilePicture(const QString& path, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return TilePicture{};
    };
    // Decoded already shrunk (a photo costs no full-size copy), but well above the tile's
    // size so the final smooth scaling keeps the detail; the fit uses the file's own size.
    QString readError;
    QSize original;
    const QImage source = PictureFile::Read(path, QSize(4 * kPictureWidth, 4 * kPictureHeight), &readError, &original);
    if (source.isNull())
        return fail(QStringLiteral("%1: %2").arg(path, readError));

    // The shrunk copy's sides are rounded, so its proportions can differ slightly from the file's.
    const Fit fit = FitTile(original.width(), original.height());
    // Converted again after scaling because smooth scaling may return a 32-bit format, for which
    // FindUnusedColor throws.
    const QImage fitted = source.convertToFormat(QImage::Format_RGB888)
                              .scaled(fit.Width, fit.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB888);
    // Searched in the fitted picture, as smooth scaling mixes colours the source did not have.
    const std::int32_t found = FindUnusedColor(fitted);
    // A 130 x 80 picture cannot hold all 16 million colours; black is a safe stand-in.
    const QRgb key = found < 0 ? qRgb(0, 0, 0) : (0xFF000000u | static_cast<QRgb>(found));

    TilePicture result;
    result.Image = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    result.Image.fill(key);
    {
        // The block ends the painter before the image is changed directly and returned.
        QPainter p(&result.Image);
        p.drawImage(fit.Left, fit.Top, fitted);
    }
    // The bottom-left pixel holds the key even when the picture covers the whole tile.
    result.Image.setPixel(0, kPictureHeight - 1, key);
    result.Key = key;
    if (error)
        error->clear();
    return result;
}

// With a limit of 20, a name of 26 characters sets the maximum to 26. Shortened to 22 it drops to
// 22, and below 20 it stays at 20.
void TUtilities::ShowName(QLineEdit* edit, const QString& name, int typedLimit)
{
    const auto limit = [edit, typedLimit](const QString& text) {
        edit->setMaxLength(std::max(typedLimit, static_cast<int>(text.size())));
    };
    // Once edited, the field may keep what is left of a long name but never grow past the
    // limit by typing.
    static const char* const kFollows = "omnivelTypedLimit";
    // The property also marks that the handler is connected, so repeated calls add no second one.
    // The handler reads the limit from it, so a later call can change it.
    if (!edit->property(kFollows).isValid())
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            edit->setMaxLength(std::max(edit->property(kFollows).toInt(), static_cast<int>(text.size())));
        });
    edit->setProperty(kFollows, typedLimit);
    // Must precede setText, which cuts the text to the maximum length.
    limit(name);
    edit->setText(name);
}

// Any answer other than kResultOK counts as a no.
bool TUtilities::ConfirmRemoval(const QString& name, const RemovalCounts& counts)
{
    if (counts.Nothing())
        return true;
    const int language = GetLoadSave()->LanguageIndex;
    return ShowDeleteQuestion(GetLangText(Text::DeleteQuestion) + QLatin1Char('\'') + name + QStringLiteral("'?"),
                    RemovalText(counts, language), GetLangText(Text::Yes), GetLangText(Text::No))
        == TfrmMeld::kResultOK;
}
