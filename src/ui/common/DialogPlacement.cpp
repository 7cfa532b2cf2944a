/*
 * Chooses the window a dialog should belong to and centres a dialog over its parent.
 */
#include "ui/common/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>

QWidget* ProgramWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Dialogs, popups and tool windows do not count as the program's window.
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
    // Uses the dialog's present size, so it should be final by now: 200 x 100 centred on (500,
    // 400) goes to (400, 350).
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}
