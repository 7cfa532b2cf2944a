/*
 * Sends mouse clicks to widgets, keeps the event loop running for a while and writes the window as
 * it stands on the screen to an image file. Callers click, settle and then save, as a picture
 * taken at once could miss pending repaints.
 */
#include "ShotSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
    }
}

bool save(QWidget* window, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QScreen* screen = window->screen();
    // Reading the screen also catches a dialog lying over the window, which grab() would leave
    // out.
    const QPixmap shot = screen ? screen->grabWindow(0, window->x(), window->y(), window->width(), window->height())
                                : window->grab();
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
