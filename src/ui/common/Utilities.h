#pragma once

#include "core/PictureList.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstdint>

struct RemovalCounts;
class QImage;
class QLineEdit;
class QObject;
class QWidget;
class TGradBtn;

// Helpers every screen uses. No state: all operations are class-level.
class TUtilities {
public:
    // The Tag of a label or a picture control (its "Tag" property), otherwise -1.
    static int ControlTag(const QObject* control);
    // Sets the Tag that ControlTag reads.
    static void SetControlTag(QObject* control, int tag);

    // One colour of a widget's palette, set only when it differs. Through the palette, not a
    // style sheet: a sheet costs a parse and a restyle of the widget at every change.
    static void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

    // Gives every gradient button of the form rounded corners (corner ellipse 20 x 20).
    static void RoundButtons(QWidget* form);
    static constexpr int kButtonCornerSize = 20;

    // The gray every button's gradient begins with (the platform's "gray", not Qt's lighter one).
    static inline const QColor ButtonGray{128, 128, 128};

    // The chosen look: white caption on #1A200B. And back to gray-to-white with black text.
    static void HighlightButton(TGradBtn* button);
    static void NormalButton(TGradBtn* button);

    // True when the controller is connected; otherwise the not-connected message.
    static bool CheckConnected();
    // True when the code is not -1; otherwise the message that the device has no code.
    static bool CheckDeviceCode(std::int32_t code);

    // Asks before a removal that takes scene items or timer actions along, naming them;
    // true (go on) at once when nothing else goes, and on "ja".
    static bool ConfirmRemoval(const QString& name, const RemovalCounts& counts);

    // Shows a stored name in a description field whole: the field's limit holds only
    // what is typed, so a longer name from a file is kept unless the user shortens it.
    static void ShowName(QLineEdit* edit, const QString& name, int typedLimit);

    // Reads a .bmp, .jpg, .gif or .png file (by its upper-cased extension, first frame of a GIF)
    // and fits it into a 130 x 80 picture with a transparent border in a colour the picture
    // does not use. A file that cannot be read gives a null picture and the reason in *error.
    static TilePicture LoadTilePicture(const QString& path, QString* error = nullptr);

    // The fitted size and place of a width x height picture in the 130 x 80 tile.
    struct Fit {
        int Width;
        int Height;
        int Left;
        int Top;
    };
    static Fit FitTile(int width, int height);

    // The first colour (blue, then green, then red, each ascending) that no pixel of the
    // 24-bit image has, as 0xRRGGBB; -1 when every colour occurs.
    // Throws std::invalid_argument for an image that is not 24 bits per pixel.
    static std::int32_t FindUnusedColor(const QImage& bitmap);
};
