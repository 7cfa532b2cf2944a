// The timer list on a configuration with 300 actions: opening it, the re-sort and redraw
// after a dialog's OK, and one scroll step. Each should stay well under a frame (16 ms).
#include "WidgetBenchMain.h"
#include "core/LoadSave.h"
#include "ui/timers/TimerHandler.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// Members are destroyed in reverse order, so timers goes before the two panels it was given
// pointers to, and dir removes its folder last. Keep that order when adding a member. The folder's
// path must be in the environment before ReloadLoadSave runs, since the store takes its location
// from there.
struct TimerListOnScreen {
    TimerListOnScreen()
    {
        qputenv("OMNIVEL_CONFIG_DIR", dir.path().toLocal8Bit());
        TLoadSave& store = *ReloadLoadSave();
        for (int r = 0; r < 8; ++r) {
            store.Rooms[static_cast<std::size_t>(r)].Name = QStringLiteral("Room %1").arg(r);
            for (int d = 0; d < 8; ++d)
                store.Rooms[static_cast<std::size_t>(r)].Devices[static_cast<std::size_t>(d)].Name =
                    QStringLiteral("Device %1").arg(d);
        }
        // Room and device repeat after 64 steps and the month after 13, so no two of the 300
        // actions agree in all three (64 x 13 = 832).
        for (int i = 0; i < kMaxTimerActions; ++i) {
            auto a = std::make_shared<ProgAktie>();
            a->RoomIndex = i % 8;
            a->DeviceIndex = (i / 8) % 8;
            a->Month = 1 + i % 13;
            // Every third action carries a set of weekdays (128 + 62 = 190), the others a date
            // from 1 to 28, which exists in every month.
            a->Day = i % 3 == 0 ? 128 + 62 : 1 + i % 28;
            a->Hour = i % 24;
            a->Minute = i % 60;
            a->SunOffset = i % 5 == 0 ? 165 : 0;
            a->IsRandom = i % 7 == 0 ? 1 : 0;
            a->Command = static_cast<std::uint8_t>(i % 18);
            a->Created = 46000 + i * 0.001;
            store.TimerActions.AddIfAbsent(a);
        }
        // The same sizes as the main window's two panels, so layout and painting cover a real
        // screen's area.
        mainPanel.resize(598, 504);
        buttonPanel.resize(150, 500);
        mainPanel.show();
        buttonPanel.show();
        timers = std::make_unique<TTimerHandler>(&mainPanel, &buttonPanel);
    }
    QTemporaryDir dir;
    QWidget mainPanel;
    QWidget buttonPanel;
    std::unique_ptr<TTimerHandler> timers;
};

} // namespace

static void BM_OpenTimerList300(benchmark::State& state)
{
    // Built ahead of the loop, so filling the store is not part of the measured time.
    TimerListOnScreen screen;
    for (auto _ : state) {
        screen.timers->OpenTimerList(3, 4);
        QApplication::processEvents(); // the repaint that follows
    }
}
BENCHMARK(BM_OpenTimerList300)->Unit(benchmark::kMicrosecond);

static void BM_EditThatResorts300(benchmark::State& state)
{
    TimerListOnScreen screen;
    screen.timers->OpenTimerList(3, 4);
    int month = 1;
    for (auto _ : state) {
        // What the month dialog's OK leads to: the action moves within its target.
        month = month % 12 + 1;
        // The month runs 2, 3 ... 12, 1, so each pass sets another value than the pass before.
        screen.timers->List->Current->Month = month;
        screen.timers->ShowLines(-1);
        screen.timers->UpdateButtons();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditThatResorts300)->Unit(benchmark::kMicrosecond);

static void BM_ScrollStep300(benchmark::State& state)
{
    TimerListOnScreen screen;
    screen.timers->OpenTimerList(0, 0);
    bool down = true;
    for (auto _ : state) {
        // The direction turns at the first and last row and holds in between, so a step does not
        // push against an end.
        const int s = screen.timers->List->IndexOfCurrent();
        if (s == 0)
            down = true;
        else if (s == kMaxTimerActions - 1)
            down = false;
        if (down)
            screen.timers->ScrollDown();
        else
            screen.timers->ScrollUp();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollStep300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
