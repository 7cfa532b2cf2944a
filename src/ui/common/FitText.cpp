/*
 * Shrinks a font pixel by pixel, stopping at the minimum even if the text is still too wide.
 */
#include "ui/common/FitText.h"

#include <QFontMetrics>

QFont FitFont(QFont font, const QString& text, int width, int minimumPx)
{
    // A font sized in points reports a pixel size of -1 and is returned unchanged.
    if (font.pixelSize() <= 0)
        return font;
    while (font.pixelSize() > minimumPx && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
