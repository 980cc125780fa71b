#pragma once
// The check of a package database where a crash cannot reach the program.
// The engine the program runs on has faults that a crafted catalogue
// reaches while the file is only being opened (a crash, or minutes of
// work): the program's own binary, started in its checking mode with a time
// and a memory limit, opens the file and checks it, and reports back. A
// crash, a freeze or an overrun of the checker costs only a refusal; the
// program opens the file only once the checker passed it.
//
//     EsitoControlloPacchetto e = ControllaPacchettoSeparato(file, CatalogoPacchetto(archivio));
//     if (!e.ok) MostraBoxSemplice(TestoMessaggio(221) + e.motivo());
//
// The request (password, file, expected catalogue) goes through the
// checker's standard input, never its command line.

#include "exchange/PacchettoScambio.h"

#include <QString>
#include <QStringList>

namespace scambio {

// The program's argument that starts the checking mode.
inline constexpr char OpzioneControllo[] = "--controlla-pacchetto";

struct LimitiControllo {
    int secondi = 120;                               // wall time
    qint64 memoria = qint64(1536) * 1024 * 1024;     // address space of the checker
};

// The checker to start and its limits: by default this program's own file
// with the checking option. Tests name the built program, or a stand-in
// that crashes or hangs.
void ImpostaProgrammaControllo(const QString& programma, const QStringList& argomenti = {},
                               const LimitiControllo& limiti = {});

// Checks the database file `file` in a checking process. Refusals: the
// checker's own (ControllaDatabasePacchetto, RifiutoApertura), 930 when
// it crashed or answered nothing readable, 931 when it overran its time,
// 933 when it could not be started.
EsitoControlloPacchetto ControllaPacchettoSeparato(const QString& file, const CatalogoAtteso& atteso);

// The checking mode itself (the program's main calls it for the option):
// reads the request from standard input, checks, writes the verdict to
// standard output. The exit code is 0 when a verdict was written.
int EseguiControlloPacchetto();

} // namespace scambio
