#pragma once
// The one main of the benchmarks that touch windows or message boxes: an
// offscreen application, boxes written to the log instead of waiting for a
// click, and the registered benchmarks run. `fine` runs before the
// application goes (windows a benchmark keeps must close while it exists).
// The program fails when a benchmark's own check stopped it
// (EsitoBenchmark.h).

#include "services/Globali.h"
#include "support/EsitoBenchmark.h"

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
    const int esito = esito_bench::EseguiBenchmark(&argc, argv);
    if (fine)
        fine();
    return esito;
}
