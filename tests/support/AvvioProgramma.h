#pragma once
// The program's start-up, run by a test as the program runs it, and the
// settings the program comes with.

#include "shell/Avvio.h"
#include "shell/Main.h"

#include "services/Impostazioni.h"

#include "support/Attese.h"

#include <QStringList>
#include <QTest>

namespace supporto {

// The settings the program comes with, as lines to write (its currency and
// decimals give every amount its format and many captions their " EUR"):
// each section's name and every setting that holds a value.
inline QStringList ImpostazioniDiFabbrica()
{
    QStringList impostazioni;
    for (const QString& riga : TestoIniPredefinito().split(QLatin1Char('\n'))) {
        const QString r = riga.trimmed();
        if (r.startsWith(QLatin1Char('[')) || (r.contains(QLatin1Char('=')) && !r.endsWith(QLatin1Char('='))))
            impostazioni << r;
    }
    return impostazioni;
}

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
