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

#include "ShotSupport.h"

// Selects the first device of the first room with real clicks, opens its timer list and writes two
// pictures, one plain and one with a line's hint. A list that did not open ends the run with false
// before anything is saved.
bool TimerHintShots(TMainForm& window, const QString& folder)
{
    TRuimteUIHandler* overview = window.Overview();
    click(overview->Tiles[0]->Picture);
    click(overview->DeviceHandler->Tiles[0]->Picture);
    overview->TimerClick();
    settle(400);
    TTimerHandler* timers = &overview->TimerList();
    if (!timers || !timers->IsOpen()) {
        std::puts("the timer list did not open");
        return false;
    }
    bool ok = save(&window, folder, "10-timer-list-for-hint.png");
    // Lines holds the rows on screen, so the list index is reduced by the top index: current 7
    // with top 5 gives row 2.
    TClickLabel* line = timers->Form->Lines[static_cast<std::size_t>(timers->List->IndexOfCurrent() - timers->TopIndex())].pline;
    QToolTip::showText(line->mapToGlobal(QPoint(line->width() / 3, line->height())), line->toolTip(), line);
    settle(400);
    ok &= save(&window, folder, "10-timer-line-hint.png");
    QToolTip::hideText();
    timers->TerugClick();
    settle(400);
    return ok;
}
