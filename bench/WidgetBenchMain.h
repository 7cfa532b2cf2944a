#pragma once

#include "BenchMain.h"

#include <QApplication>

// The main of a benchmark of screens: a widget application, offscreen unless told otherwise.
inline int RunWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
