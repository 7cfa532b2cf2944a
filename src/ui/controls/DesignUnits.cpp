/*
 * Maps a design rectangle to pixels and applies it; null widgets are ignored.
 */
#include "ui/controls/DesignUnits.h"

#include <QWidget>

namespace DesignUnits {

void Place(QWidget* widget, int x, int y, int width, int height)
{
    if (widget)
        widget->setGeometry(Rect(x, y, width, height));
}

} // namespace DesignUnits
