#pragma once

#include <QFont>
#include <QString>

// The font at its pixel size, or smaller down to minimumPx, so that `text` fits `width`:
// translated texts must not run off a fixed-size label or button.
QFont FitFont(QFont font, const QString& text, int width, int minimumPx = 12);
