/*
 * Photographs the timer list, its dialogs, a scene's list and the list in three languages, driving
 * the real controls. The pictures build on each other: the clicks on a room, a device and the
 * timer button open the list that the dialog pictures then work on. File writing and waiting are
 * left to the caller's save and settle, and one failed picture makes the result false without
 * stopping the rest.
 */
#include "TimerShots.h"

#include "core/LoadSave.h"
#include "ui/common/IndicatorHandler.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/timers/ProgSetTime.h"
#include "ui/timers/TimerDialog.h"
#include "ui/timers/TimerHandler.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Double-clicks a column and photographs the dialog that opens, then closes it.
bool shootDialog(TTimerHandler& timers, int line, int column, const char* name,
                 const std::function<bool(const char*)>& save, const std::function<void()>& settle,
                 const std::function<void(QWidget*)>& prepare = {})
{
    bool ok = false;
    bool seen = false;
    QTimer poll;
    poll.setInterval(50);
    // The dialog is modal, so the code after the double click waits until it closes. The timer
    // must already run by then, because its callback photographs and closes the dialog from inside
    // the dialog's event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TTimerDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before settling, as a further tick while events run would handle the same dialog
        // twice.
        poll.stop();
        seen = true;
        // Runs before settle, so the picture shows what the preparation changed.
        if (prepare)
            prepare(dialog);
        settle();
        ok = save(name);
        dialog->reject();
    });
    poll.start();
    timers.LineClick(line);
    timers.ColumnDblClick(line, column);
    poll.stop();
    if (!seen)
        std::printf("the dialog for %s did not open\n", name);
    return ok && seen;
}

// Searches the visible rows only, skipping those without an action, and falls back to row 0 when
// none matches.
int lineOf(TTimerHandler& timers, const std::function<bool(const ProgAktie&)>& wanted)
{
    for (int i = 0; i < TTimerHandler::kLineCount; ++i) {
        const ProgAktiePtr& a = timers.Line(i).Aktie;
        if (a && wanted(*a))
            return i;
    }
    return 0;
}

} // namespace

bool TimerShots(QWidget* window, TRuimteUIHandler* overview, const std::function<bool(const char*)>& save,
                const std::function<void()>& settle)
{
    // The first device of the first room: the demo gives it several actions.
    click(overview->Tiles[0]->Picture);
    click(overview->DeviceHandler->Tiles[0]->Picture);
    settle();
    click(overview->ButtonHandler->Form().ButTimer);
    settle();
    bool ok = save("timer-1-list.png");

    TTimerHandler& timers = overview->TimerList();
    ok &= shootDialog(timers, lineOf(timers, [](const ProgAktie& a) { return a.RoomIndex == 0; }), PlineClass::Month,
                      "timer-2-month-dialog.png", save, settle);
    ok &= shootDialog(timers, lineOf(timers, [](const ProgAktie& a) { return a.Day > 128 && a.Day < 255; }),
                      PlineClass::Day, "timer-3-day-dialog.png", save, settle);
    ok &= shootDialog(timers, lineOf(timers, [](const ProgAktie& a) { return a.SunOffset != 0 && !a.IsScene(); }),
                      PlineClass::Time, "timer-4-time-dialog-sun.png", save, settle);
    ok &= shootDialog(timers, lineOf(timers, [](const ProgAktie& a) { return a.SunOffset == 0 && !a.IsScene(); }),
                      PlineClass::Time, "timer-5-time-dialog-clock.png", save, settle, [](QWidget* d) {
                          // The cast is unchecked and relies on the Time column opening a
                          // TFormTijd.
                          auto* time = static_cast<TFormTijd*>(d);
                          click(time->ButRandom);
                      });
    ok &= shootDialog(timers, lineOf(timers, [](const ProgAktie& a) { return a.RoomIndex == 0 && a.DeviceIndex == 0; }),
                      PlineClass::Action, "timer-6-command-dialog.png", save, settle);
    timers.TerugClick();
    settle();

    // A scene's actions, as the scenes overview opens them.
    timers.OpenTimerList(17, 0);
    settle();
    ok &= save("timer-7-list-scene.png");
    timers.TerugClick();

    // Long translations: German, Portuguese and Hungarian.
    TLoadSave& store = *GetLoadSave();
    // Kept because the loop overwrites the store's shared setting, which is put back after the
    // last picture.
    const int language = store.LanguageIndex;
    QWidget* mainPanel = overview->HostPanel;
    QWidget* buttonPanel = overview->ButtonHost;
    const struct {
        int Index;
        const char* Name;
    } languages[] = {{2, "timer-8-list-de.png"}, {5, "timer-9-list-pt.png"}, {8, "timer-10-list-hu.png"}};
    for (const auto& l : languages) {
        store.LanguageIndex = l.Index;
        // Built after the language is set, on the same panels as the overview, and closed before
        // it is destroyed at the end of the pass.
        TTimerHandler translated(mainPanel, buttonPanel);
        translated.OpenTimerList(0, 0);
        settle();
        ok &= save(l.Name);
        translated.TerugClick();
    }
    store.LanguageIndex = language;
    (void)window;
    settle();
    return ok;
}
