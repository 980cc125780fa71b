#pragma once
// What the user reads when a zip package cannot be written or extracted:
// the one place that turns a zip result into message entries, for every
// caller (recipe export and import, backups, the assistance archive).
//
//     const archiviozip::Esito e = archiviozip::ScriviPacchetto(...);
//     if (!e) MostraEsitoZip(e, OperazioneZip::Scrittura);

#include "platform/zip/Zip.h"

#include <QList>
#include <QString>

enum class OperazioneZip { Scrittura, Estrazione };

// The message entries a result shows, in order, one a line; empty for
// success. Every failure code has its entries (an unknown one too).
QList<int> VociEsitoZip(int codice);

// The text of the box: the entries one a line, then the file or member
// concerned (when the result names one). "" for success.
QString TestoEsitoZip(const archiviozip::Esito& esito);

// Shows the failure in an exclamation box with an OK button, titled with the
// application's title (an extraction adds "  (" and the code and ")").
// Success shows nothing. Returns the result's code.
int MostraEsitoZip(const archiviozip::Esito& esito, OperazioneZip operazione);
