// The timer list of the demo house's first device, and the hint of its first line with the
// next three firings.
#include "app/BaseForm.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/timers/TimerHandler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <cstdio>

namespace {

void settleTimers(int ms = 400)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
    }
}

bool saveScreen(QWidget* window, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    // From the screen, so that the hint's own window is in the picture.
    QScreen* screen = window->screen();
    const QPixmap shot = screen ? screen->grabWindow(0, window->x(), window->y(), window->width(), window->height())
                                : window->grab();
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

void clickOn(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

bool TimerHintShots(TMainForm& window, const QString& folder)
{
    TRuimteUIHandler* overview = window.Overview();
    clickOn(overview->Tiles[0]->Picture);
    clickOn(overview->DeviceHandler->Tiles[0]->Picture);
    overview->TimerClick();
    settleTimers();
    TTimerHandler* timers = overview->TimerList.get();
    if (!timers || !timers->IsOpen()) {
        std::puts("the timer list did not open");
        return false;
    }
    bool ok = saveScreen(&window, folder, "10-timer-list-for-hint.png");
    TClickLabel* line = timers->Form->Lines[static_cast<std::size_t>(timers->List->IndexOfCurrent() - timers->TopIndex())].pline;
    QToolTip::showText(line->mapToGlobal(QPoint(line->width() / 3, line->height())), line->toolTip(), line);
    settleTimers();
    ok &= saveScreen(&window, folder, "10-timer-line-hint.png");
    QToolTip::hideText();
    timers->TerugClick();
    settleTimers();
    return ok;
}
