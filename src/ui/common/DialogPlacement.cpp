/*
 * Finds the window a dialog belongs to and works out positions that centre a window over its
 * parent or on the screen with the pointer. The functions move windows but do not show or resize
 * them, so a window needs its final size first.
 */
#include "ui/common/DialogPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QWidget* ProgramWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // No window is active while another application has the focus. The type test leaves out
    // popups, tool windows and splash screens.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !qobject_cast<QDialog*>(top) && top->windowType() == Qt::Window)
            return top;
    }
    return nullptr;
}

void CentreOverParent(QWidget* dialog)
{
    QRect area;
    if (dialog->parentWidget())
        area = dialog->parentWidget()->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Without a parent or a screen the area is invalid and the dialog stays where it is.
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

QScreen* PointerScreen()
{
    // screenAt gives null when the pointer is on no screen.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QPoint CentredIn(const QRect& area, const QSize& size)
{
    // A window larger than the area starts at its top left corner: 1200 in 1000 would give -100,
    // which becomes 0.
    return {area.left() + std::max(0, (area.width() - size.width()) / 2),
            area.top() + std::max(0, (area.height() - size.height()) / 2)};
}

QScreen* CentreOnPointerScreen(QWidget* window)
{
    QScreen* screen = PointerScreen();
    if (!screen)
        return nullptr;
    window->setScreen(screen);
    window->move(CentredIn(screen->availableGeometry(), window->frameGeometry().size()));
    return screen;
}
