// Building both halves of the sun table for one place, as every send does.
#include "sun/Sunrise.h"

#include <benchmark/benchmark.h>

static void BM_BuildSunTables(benchmark::State& state)
{
    for (auto _ : state) {
        tsunrise sun;
        sun.BuildSunriseTable(52 + 22 / 60.0, 4 + 54 / 60.0, 1, 2026);
        sun.BuildSunsetTable(52 + 22 / 60.0, 4 + 54 / 60.0, 1, 2026);
        benchmark::DoNotOptimize(sun.SunTable.data());
    }
}
BENCHMARK(BM_BuildSunTables);

BENCHMARK_MAIN();
