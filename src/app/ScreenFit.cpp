/*
 * Lowers a screen's scale through Qt's private high-DPI interface when the window is larger than
 * the available area. FitFactor does the arithmetic and FitScreen applies it, reporting the scale
 * before and after.
 */
#include "app/ScreenFit.h"

#include <QLoggingCategory>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcWindow)

namespace ScreenFit {

double FitFactor(const QRect& available, const QSize& window)
{
    // Also keeps the divisions below away from zero.
    if (available.isEmpty() || window.isEmpty())
        return 1;
    const double across = static_cast<double>(available.width()) / window.width();
    const double down = static_cast<double>(available.height()) / window.height();
    // The tighter direction decides: 640 x 450 for an 800 x 600 window gives min(1, 0.8, 0.75) =
    // 0.75.
    return std::min({1.0, across, down});
}

Result FitScreen(QScreen* screen, const QSize& window)
{
    Result result;
    if (!screen)
        return result;
    result.Screen = screen->name();
    result.Before = screen->devicePixelRatio();
    result.After = result.Before;
    const double fit = FitFactor(screen->availableGeometry(), window);
    if (fit >= 1)
        return result;
    // Qt's factor for a screen is the global one (QT_SCALE_FACTOR) times the screen's own;
    // only the screen's own is changed, so other screens keep theirs.
    const double total = QHighDpiScaling::factor(screen);
    // A null screen yields the global factor alone.
    const double global = QHighDpiScaling::factor(static_cast<const QPlatformScreen*>(nullptr));
    if (total <= 0 || global <= 0)
        return result;
    // With a total of 3, a global factor of 2 and a fit of 0.8, the screen's own factor goes from
    // 1.5 to 1.2.
    QHighDpiScaling::setScreenFactor(screen, total / global * fit);
    result.After = screen->devicePixelRatio();
    qCInfo(lcWindow).noquote() << QStringLiteral("screen '%1' scaled from %2 to %3 so that the window fits")
                                      .arg(result.Screen)
                                      .arg(result.Before)
                                      .arg(result.After);
    return result;
}

} // namespace ScreenFit
