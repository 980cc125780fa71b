#pragma once
// How a benchmark program runs its benchmarks and says whether their own
// checks held. A benchmark that compares what it timed with what it expects
// stops with SkipWithError when they differ; the library reports it and
// goes on, so the program counts such runs and ends with a failure when one
// was met: the test suite runs every program once (each benchmark at one
// iteration, MESTOLIX_BENCH_UNA_VOLTA set) and sees a check that no longer
// holds.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace esito_bench {

// Whether the benchmarks run once each, for their checks alone.
inline bool UnaVolta()
{
    const char* v = std::getenv("MESTOLIX_BENCH_UNA_VOLTA");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The iterations or the least time a benchmark asks for, or one iteration
// when the checks alone are run.
inline benchmark::IterationCount Volte(benchmark::IterationCount volte)
{
    return UnaVolta() ? 1 : volte;
}
inline double TempoMinimo(double secondi)
{
    // (the library refuses a least time of 0; any time passes one iteration)
    return UnaVolta() ? 1e-9 : secondi;
}

// A reporter of the library's kind that counts the runs a benchmark's own
// check stopped.
template <class Base>
class Conteggio : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.error_occurred)
                ++fallite;
        Base::ReportRuns(runs);
    }
    int fallite = 0;
};

// Initialize, run the benchmarks chosen, Shutdown: 0 when every check held,
// 1 otherwise. The output asked for on the command line is kept: JSON, or
// the console's (the library's CSV output is on its way out).
inline int EseguiBenchmark(int* argc, char** argv)
{
    std::string formato = "console";
    std::string colore = "auto";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            formato = argv[i] + 19;
        if (std::strncmp(argv[i], "--benchmark_color=", 18) == 0)
            colore = argv[i] + 18;
    }
    benchmark::Initialize(argc, argv);
    int fallite = 0;
    if (formato == "json") {
        Conteggio<benchmark::JSONReporter> r;
        benchmark::RunSpecifiedBenchmarks(&r);
        fallite = r.fallite;
    } else {
        // colours on a terminal, as the library's own console output
        const bool colori = colore == "auto" ? isatty(fileno(stdout)) != 0
                                             : colore == "true" || colore == "yes" || colore == "1";
        Conteggio<benchmark::ConsoleReporter> r(colori ? benchmark::ConsoleReporter::OO_Color
                                                       : benchmark::ConsoleReporter::OO_None);
        benchmark::RunSpecifiedBenchmarks(&r);
        fallite = r.fallite;
    }
    benchmark::Shutdown();
    if (fallite)
        std::fprintf(stderr, "%d benchmark(s) stopped by their own check\n", fallite);
    return fallite ? 1 : 0;
}

} // namespace esito_bench
