#pragma once
// The program's start-up, run by a test as the program runs it.

#include "shell/Avvio.h"
#include "shell/Main.h"

#include "support/Attese.h"

#include <QTest>

namespace supporto {

// Runs the start-up to its ready state (the main window enabled, the splash
// gone, what the start left queued done), or to its end: null when it
// stopped.
inline Main* AvviaProgramma()
{
    Main* m = Avvio::AvviaProgramma();
    if (m && Quando([m] { return m->isEnabled(); }))
        Assestato(m);
    return m;
}

} // namespace supporto
