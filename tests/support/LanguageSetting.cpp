/*
 * Stores the language, or removes it for a negative number, and syncs so that later readers see
 * it.
 */
#include "LanguageSetting.h"

#include <QSettings>

void SetLanguageSetting(int language)
{
    QSettings settings(QStringLiteral("Varnholt"), QStringLiteral("Omnivel"));
    if (language < 0)
        settings.remove(QStringLiteral("Language"));
    else
        settings.setValue(QStringLiteral("Language"), language);
    settings.sync();
}
