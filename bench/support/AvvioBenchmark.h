#pragma once
// The one main of the benchmarks that touch windows or message boxes: an
// offscreen application, boxes written to the log instead of waiting for a
// click, and the registered benchmarks run. `fine` runs before the
// application goes (windows a benchmark keeps must close while it exists).

#include "services/Globali.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int AvviaBenchmark(int argc, char** argv, const std::function<void()>& fine = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    G().Presentatore = [](const QString& testo, int, const QString&) {
        qWarning("box: %s", qPrintable(testo));
        return 1;
    };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fine)
        fine();
    return 0;
}
