#pragma once

#include <QRect>
#include <QSize>

#include <cmath>

class QWidget;

// The screens are laid out in design units of 120 pixels per inch. One scale maps them to
// pixels so that the 736 x 620 design panel fills the 598 x 504 main panel (13/16).
// High-DPI screens are handled by Qt's device pixel ratio on top of this. The picture
// picker is designed at 96 pixels per inch and placed 1:1, without this mapping.
namespace DesignUnits {

inline constexpr double kScale = 598.0 / 736.0;

// One coordinate or length; halves round away from zero.
inline int Px(int designUnits)
{
    return static_cast<int>(std::lround(designUnits * kScale));
}

// Maps both edges, so neighbouring controls stay neighbours after scaling.
inline QRect Rect(int x, int y, int width, int height)
{
    const int left = Px(x);
    const int top = Px(y);
    return QRect(left, top, Px(x + width) - left, Px(y + height) - top);
}

inline QSize Size(int width, int height) { return QSize(Px(width), Px(height)); }

// A font size in design pixels to a pixel size on the scaled screen.
inline int FontPx(int designPixels) { return Px(designPixels); }

// Places a control at its design position.
void Place(QWidget* widget, int x, int y, int width, int height);

} // namespace DesignUnits
