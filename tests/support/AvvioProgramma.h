#pragma once
// The program's start-up, run by a test as the program runs it.

#include "shell/Avvio.h"
#include "shell/Main.h"

#include <QElapsedTimer>
#include <QTest>

namespace supporto {

// Runs the start-up to its ready state (the main window enabled, the splash
// gone; five seconds at most), or to its end: null when it stopped.
inline Main* AvviaProgramma()
{
    Main* m = Avvio::AvviaProgramma();
    if (m) {
        QElapsedTimer t;
        t.start();
        while (!m->isEnabled() && t.elapsed() < 5000)
            QTest::qWait(20);
    }
    return m;
}

} // namespace supporto
