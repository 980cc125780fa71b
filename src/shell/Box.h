#pragma once
// A plain message box in the Windows styles (buttons + icon + default
// button), answered through G().Presentatore when a test has set one.
// Coded messages go through Messaggio (services); this is for the few boxes
// whose text is composed here ("Errore:" of the splash, fixed texts).

#include <QString>

namespace shell {

// Returns the Windows answer: 1 OK, 2 Cancel, 6 Yes, 7 No. An empty title is
// the application title.
int MostraBox(const QString& testo, int stile, const QString& titolo = QString());

} // namespace shell
