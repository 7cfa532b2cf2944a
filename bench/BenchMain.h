#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Runs the benchmarks the program defines, under the application its main has made.
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark without screens.
inline int RunCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
