#pragma once
// Reading a file that may come from outside the program (settings, marks,
// anything a user or another program can put in its place) without trusting
// what stands at its path: only a plain file is read, never waited on, and
// never more of it than the caller allows.
//
// What stands at the path is looked at before it is opened (a device is not
// opened at all) and again on the opened file, so a pipe or a device put in
// its place between the two is still refused; the file is opened without
// waiting, so a pipe is never waited on either way.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace lettura {

enum class Esito {
    Letto,          // a plain file, read
    Assente,        // nothing at the path
    Illeggibile,    // a plain file the user may not read
    NonSemplice,    // a pipe, a device, a folder, a socket, a link pointing nowhere
                    // (or any link, when links are refused)
    TroppoGrande,   // a plain file larger than the caller allows
};

enum class Collegamenti {
    Segui,          // a link to a plain file is read as that file
    Rifiuta,        // a link is refused, whatever it points to
};

struct Lettura {
    Esito esito = Esito::Assente;
    QByteArray dati;
    bool letto() const { return esito == Esito::Letto; }
};

// A plain file of at most `massimo` bytes, whole; a larger one is refused
// (TroppoGrande) without being read.
Lettura LeggiFile(const QString& percorso, qint64 massimo, Collegamenti collegamenti);

// The first `massimo` bytes of a plain file: a larger file gives them, with
// TroppoGrande.
Lettura LeggiInizio(const QString& percorso, qint64 massimo, Collegamenti collegamenti);

// A plain file opened for reading, for a reader that takes it a piece at a
// time (a picture's decoder); null for anything else, `esito` (when given)
// saying why. Its size is the reader's to bound.
std::unique_ptr<QFile> ApriFileSemplice(const QString& percorso, Collegamenti collegamenti,
                                        Esito* esito = nullptr);

} // namespace lettura
