#pragma once
// A test's time limit in milliseconds, as a normal build on a loaded machine
// needs it. A build with the memory and undefined-behaviour checks runs the
// same code several times slower: CTest gives its tests the factor in
// MESTOLIX_FATTORE_TEMPO, and the limits grow by it. Such a limit is for a
// WAIT (a state awaited, a loop that would never end stopped): what a test
// asserts of the work itself is a count of it (rows read, characters laid
// out, pauses made) or the work set against the same program's ordinary
// work measured in the same run (VolteIlRiferimento), never that it took
// less than so many milliseconds, which a busy machine breaks.

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <limits>

namespace supporto {

inline qint64 Tempo(qint64 millisecondi)
{
    const int fattore = qEnvironmentVariableIntValue("MESTOLIX_FATTORE_TEMPO");
    return millisecondi * (fattore > 1 ? fattore : 1);
}

// How many times the time of `riferimento` the time of `lavoro` is, the two
// measured now, in turn, each the quickest of `prove` runs: whatever else
// the machine is busy with slows both alike (and a build with the memory
// checks both alike), so a bound on this holds where a bound in
// milliseconds does not. `riferimento` is the ordinary work of the same
// kind (the same call on ordinary data); a runaway in `lavoro` (work
// repeated per row, a loop over a number from a file) is many thousand
// times it. Each function runs `prove` times: both must be repeatable.
inline double VolteIlRiferimento(const std::function<void()>& riferimento, const std::function<void()>& lavoro,
                                 int prove = 3)
{
    qint64 minimoRiferimento = std::numeric_limits<qint64>::max();
    qint64 minimoLavoro = std::numeric_limits<qint64>::max();
    for (int i = 0; i < std::max(prove, 1); ++i) {
        QElapsedTimer t;
        t.start();
        riferimento();
        minimoRiferimento = std::min(minimoRiferimento, t.nsecsElapsed());
        t.restart();
        lavoro();
        minimoLavoro = std::min(minimoLavoro, t.nsecsElapsed());
    }
    // (a reference too quick to measure counts as a microsecond)
    return double(minimoLavoro) / double(std::max<qint64>(minimoRiferimento, 1000));
}

} // namespace supporto
