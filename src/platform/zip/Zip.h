#pragma once
// Zip packages: write a set of files stored under their bare names, check a
// package's directory, extract it. Every option is given with the call;
// nothing is remembered from one call to the next.
//
//     archiviozip::Esito e = archiviozip::ScriviPacchetto(percorso, archiviozip::FileDellaCartella(temp));
//     if (!e) MostraEsitoZip(e);            // services/MessaggiZip.h
//
//     archiviozip::OpzioniEstrazione o;            // package limits by default
//     o.password = passwordPacchetto;
//     archiviozip::Esito e = archiviozip::EstraiPacchetto(percorso, temp, o);
//
// A package is outside input: before anything is extracted its directory is
// checked (names, links, duplicates, number and sizes of members); the
// member sizes are counted again on the bytes actually written, so a
// directory that lies about them stops the extraction at the limit. Files
// are written new under a name of their own in the destination and moved
// onto their names only when every member has been written, so a failed
// extraction leaves the destination as it was and never writes through a
// link.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace archiviozip {

// Results. 0 is success; 15 means the archive could not be written (the
// export tells it apart); every other failure has a code of its own.
enum Codice : int {
    Ok = 0,
    NienteDaScrivere = 1,        // no file to store
    FileNonLeggibile = 2,        // a file to store is missing or cannot be read
    NomeNonValido = 3,           // a file to store has no bare name
    ArchivioNonScrivibile = 15,  // the archive file cannot be written
    ArchivioNonTrovato = 20,     // the package does not exist
    ArchivioNonValido = 21,      // not a zip file, or damaged directory
    PasswordMancante = 22,       // an encrypted member and no password given
    PasswordErrata = 23,         // the password does not open a member
    VoceNonAmmessa = 24,         // a member name that is not bare, a link, a folder, a duplicate
    TroppeVoci = 25,             // more members than the limit
    VoceTroppoGrande = 26,       // a member larger than the limit
    TotaleTroppoGrande = 27,     // all members together larger than the limit
    DestinazioneNonScrivibile = 28, // a file cannot be created in the destination
    VoceDanneggiata = 29,        // a member cannot be read back (checksum, data)
};

struct Esito {
    int codice = Ok;
    QString dettaglio;           // the file or member concerned, when there is one
    bool ok() const { return codice == Ok; }
    explicit operator bool() const { return ok(); }
};

struct OpzioniScrittura {
    int compressione = 9;        // deflate level 1..9
    QString password;            // empty: members not encrypted; else AES-256
};

struct Limiti {
    qint64 voci = 10000;                        // members at most
    qint64 voce = qint64(256) * 1024 * 1024;    // bytes of one member at most
    qint64 totale = qint64(2) * 1024 * 1024 * 1024; // bytes of all members at most
};

struct OpzioniEstrazione {
    QString password;            // empty: encrypted members are refused
    Limiti limiti;
    // Bare names only (no folder part). Off, a member may name a relative
    // path below the destination; "..", absolute paths, drives and links
    // are refused in any case.
    bool soloNomiSemplici = true;
    // When set, only the members it takes are extracted; the others are
    // checked with the directory all the same but never written.
    std::function<bool(const QString& nome)> scegli;
};

struct VocePacchetto {
    QString nome;
    qint64 dimensione = 0;       // as the directory declares it
    qint64 compressa = -1;       // the bytes it takes in the package; -1 not declared
};

// True for a bare file name: not empty, no "/" or "\", no ":", not "." or
// "..", no control character.
bool NomeSemplice(const QString& nome);

// Every ordinary file lying directly in the folder (no subfolder, no link),
// sorted by name.
QStringList FileDellaCartella(const QString& cartella);

// Writes the package `archivio` holding each file of `file` under its bare
// name (a later file of the same name replaces an earlier one). The package
// is written beside its final name and replaces an older file of that name
// whole, only once it is complete; a failure leaves the older file as it was.
Esito ScriviPacchetto(const QString& archivio, const QStringList& file,
                      const OpzioniScrittura& opzioni = {});

// Checks the package's directory against the options without extracting
// anything; on success `voci` (when given) lists its members.
Esito ControllaPacchetto(const QString& archivio, const OpzioniEstrazione& opzioni = {},
                         QList<VocePacchetto>* voci = nullptr);

// Checks the package, then inflates the member `nome` into memory, at most
// `massimo` bytes (64 MiB at most), into `inizio`: a look at what a member
// holds before a byte of it is written anywhere.
Esito LeggiInizioVoce(const QString& archivio, const QString& nome, qint64 massimo, QByteArray* inizio,
                      const OpzioniEstrazione& opzioni = {});

// Checks the package, then extracts every member into `cartella` (which
// must exist), replacing files of the same name. `estratti` (when given)
// receives the names written. A failure leaves the folder as it was.
Esito EstraiPacchetto(const QString& archivio, const QString& cartella,
                      const OpzioniEstrazione& opzioni = {}, QStringList* estratti = nullptr);

// The member names of a package, in directory order, unchecked (tests and
// listing). Empty when it cannot be opened.
QStringList NomiVoci(const QString& archivio);

} // namespace archiviozip
