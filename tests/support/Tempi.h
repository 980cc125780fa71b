#pragma once
// A test's time limit in milliseconds, as a normal build on a loaded machine
// needs it. A build with the memory and undefined-behaviour checks runs the
// same code several times slower: CTest gives its tests the factor in
// MESTOLIX_FATTORE_TEMPO, and the limits grow by it. What a limit catches (a
// wait, a loop that never ends, work repeated per row) stays far outside it.

#include <QtGlobal>

namespace supporto {

inline qint64 Tempo(qint64 millisecondi)
{
    const int fattore = qEnvironmentVariableIntValue("MESTOLIX_FATTORE_TEMPO");
    return millisecondi * (fattore > 1 ? fattore : 1);
}

} // namespace supporto
