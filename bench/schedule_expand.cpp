// Expanding a full timer program (300 actions: clock times, week days, dates, random hours
// and sun-relative times) over a year, as omnivel-cli schedule and the chart do; and the
// "next" hints of one page of the timer list.
#include "BenchMain.h"
#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/Schedule.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Mixes the kinds of action by taking remainders of the index, so the same program comes out each
// time and the figures can be compared.
void fill(TLoadSave& store)
{
    store.Location = GetLocation("Nederland", "Amsterdam");
    store.TimerActions.All.clear();
    for (int i = 0; i < kMaxTimerActions; ++i) {
        auto a = std::make_shared<ProgAktie>();
        a->RoomIndex = i % 16;
        a->DeviceIndex = i / 16 % 16;
        a->Month = i % 5 == 0 ? 1 + i % 12 : 13;
        // Every third action gets a day of the month from 1 to 31, the others a value from 129 to
        // 255: 3 gives 4, and 4 gives 133.
        a->Day = i % 3 == 0 ? 1 + i % 31 : 128 + 1 + i % 127;
        if (a->Month == 2 && a->Day < 128)
            a->Day = 1 + a->Day % 29;
        a->Hour = i % 24;
        a->Minute = i % 60;
        // Every fourth action gets an offset: 8 gives 9, and 240 starts again at 2.
        a->SunOffset = i % 4 == 0 ? 1 + i % 239 : 0;
        if (a->SunOffset == 120)
            a->SunOffset = 0;
        a->IsRandom = i % 7 == 0 ? 1 : 0;
        a->Command = 17;
        store.TimerActions.All.push_back({a->SortKey(), a});
    }
}

} // namespace

static void BM_ExpandYear(benchmark::State& state)
{
    QTemporaryDir dir;
    TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
    fill(store);
    std::size_t firings = 0;
    for (auto _ : state) {
        // Built anew in each pass, so the time covers setting up the schedule as well as expanding
        // it.
        const Schedule schedule(store, QTimeZone("Europe/Amsterdam"));
        // 365 days from 1 January 2026 end on 31 December, as 2026 is not a leap year.
        firings = schedule.Expand(QDate(2026, 1, 1), 365).size();
        benchmark::DoNotOptimize(firings);
    }
    state.counters["firings"] = static_cast<double>(firings);
}
BENCHMARK(BM_ExpandYear)->Unit(benchmark::kMillisecond);

static void BM_NextThreeForTenLines(benchmark::State& state)
{
    QTemporaryDir dir;
    TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
    fill(store);
    const QTimeZone zone("Europe/Amsterdam");
    // A fixed moment, so the result does not depend on the day of the run. It lies late in the
    // year: action 0 has month 1 and day 1, so its search must go on into the next year.
    const QDateTime now(QDate(2026, 12, 15), QTime(17, 0), zone);
    for (auto _ : state) {
        const Schedule schedule(store, zone);
        for (int i = 0; i < 10; ++i) {
            // The action and the position passed with it must belong to the same line of the list.
            const auto next = schedule.NextFirings(*store.TimerActions.All[static_cast<std::size_t>(i)].Aktie, i, now, 3);
            benchmark::DoNotOptimize(NextFiringsText(next, kEnglish));
        }
    }
}
BENCHMARK(BM_NextThreeForTenLines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    return RunCoreBenchmarks(argc, argv);
}
