/*
 * Gives tooltips one look and fixed timing. Install sets their font and colours, wraps the current
 * style to change the delay before a hint appears, and adds an application-wide event filter that
 * shows the hints itself to control how long they stay.
 */
#include "ui/common/HintWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace {

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return TMyHintWindow::kHintPause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows every hint for the fixed time instead of Qt's length-dependent one.
class HintFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Returning false leaves the event to Qt. The widget check also makes the static cast
        // below valid.
        if (e->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTip().isEmpty())
            return false;
        auto* help = static_cast<QHelpEvent*>(e);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), TMyHintWindow::kHintHidePause);
        // Stops the event here; otherwise the widget would show the hint again with Qt's own
        // duration.
        return true;
    }
};

} // namespace

void TMyHintWindow::Install(QApplication* app)
{
    if (!app)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    QToolTip::setFont(font);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 0));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    palette.setColor(QPalette::WindowText, Qt::black);
    QToolTip::setPalette(palette);
    // Built from the style's name, the proxy creates its own base style; the application takes
    // ownership of the proxy.
    QApplication::setStyle(new HintStyle(QApplication::style()->name()));
    app->installEventFilter(new HintFilter(app));
}
