/*
 * A dynamic cast of the widget's top-level window finds the key host.
 */
#include "ui/common/ArrowKeys.h"

#include <QWidget>

TArrowKeyHost* ArrowKeyHostOf(QWidget* widget)
{
    return widget ? dynamic_cast<TArrowKeyHost*>(widget->window()) : nullptr;
}
