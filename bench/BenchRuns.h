#pragma once

#include <cstdlib>

// bench/smoke.sh sets OMNIVEL_BENCH_SMOKE to run every benchmark once on little data, only to
// show that it still runs: its figures mean nothing.
inline bool BenchSmokeRun()
{
    const char* value = std::getenv("OMNIVEL_BENCH_SMOKE");
    return value && *value;
}

// `iterations`, or one in a smoke run.
inline int BenchIterations(int iterations)
{
    return BenchSmokeRun() ? 1 : iterations;
}
