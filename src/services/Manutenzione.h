#pragma once
// Maintenance of the archive file. The maintenance commands close G().DB
// before calling these and open it again afterwards; each opens the file
// itself with the archive password.

#include <QString>
#include <QStringList>

struct sqlite3;

// Checks the archive file's integrity; index damage is rebuilt and checked
// again. True when the file is sound (afterwards). Otherwise shows message 28
// with what the check found and returns false. Shows status 185 while it
// works. The program's indexes the file lacks are made again from the
// program's catalogue, all in one transaction; a table or column it lacks
// (they hold data) or a unique index its rows refuse is named (entry 1106)
// and the file left as it was.
bool RiparaArchivio();
bool RiparaArchivio(const QString& file, const QString& password);

// What a repair found and did, for the report at its end.
struct EsitoRiparazione {
    bool riuscita = false;    // the file is sound afterwards
    bool ricostruita = false; // the first check found damage that the rebuild mended
    QString trovato;          // what the first check found (empty when it found none)
    QStringList rifatti;      // the program's indexes the file lacked, made again
    // What a report says of the indexes made again (entry 1105 and their
    // names); "" when none was.
    QString testoRifatti() const;
};
// The same repair, telling what it found.
bool RiparaArchivio(const QString& file, const QString& password, EsitoRiparazione* esito);
bool RiparaArchivio(EsitoRiparazione* esito);

// Rewrites the archive file compactly (VACUUM). Shows status 184 while it
// works; a failure shows message 27 with the reason and returns false.
bool CompattaArchivio();
bool CompattaArchivio(const QString& file, const QString& password);

// What the check of an archive file found.
enum class EsitoArchivio {
    Sano,             // it opens, reads soundly and holds the archive's tables
    MancanteOVuoto,   // no file, a file of 0 bytes, or one holding no table at all
    NonApribile,      // a wrong password, or a file that is no archive
    NonValido,        // it opens but a table or column is missing or the check finds damage
    IndiciMancanti,   // sound but for indexes of the program's it lacks, which the repair makes again
};

// How thoroughly a file is checked. Every form asks for every table of the
// archive's catalogue with every column (one reading of the file's
// schema). The start-up opens the archive in use every time and keeps to
// the engine's quick check; any file about to become the archive (a
// restore) and the check after it take the full integrity check, which also
// compares each index with its table.
//
// A file from outside the program (a backup about to be restored) is only
// ever opened immutable (ControllaFileEstraneo): read-only, no journal or
// log beside it read, rolled back or made, whatever journal mode the file
// declares. Its quick form (Anteprima) opens it where it lies and reads its
// catalogue only, so a file that is no archive is refused before it is
// copied anywhere, whatever lies beside it.
enum class ModoControllo { Avvio, Completo, Anteprima };

// The files the engine keeps beside a database while it writes it (its
// rollback journal, its write-ahead log and that log's index).
QStringList FileCompagni(const QString& database);
// The first of them that lies beside the database in any form (a file, a
// link, a folder, a pipe); "" when none does.
QString CompagnoPresente(const QString& database);

// Checks the archive file; `motivo` gets what was found, in the user's
// language (empty when sound). Shows nothing.
EsitoArchivio ControllaArchivio(const QString& file, const QString& password, QString* motivo = nullptr,
                                ModoControllo modo = ModoControllo::Completo);
// The same for a file from outside: a plain file only (a link, a folder or
// a pipe in its place is missing), opened immutable; but for the quick look
// refused unopened when a journal lies beside it (`motivo` names it).
EsitoArchivio ControllaFileEstraneo(const QString& file, const QString& password, QString* motivo = nullptr,
                                    ModoControllo modo = ModoControllo::Completo);

// Gives a file about to become the archive the journal mode the program
// writes its archive in (a rollback journal deleted at each commit): a
// file that declares a write-ahead log would keep committed rows in a log
// beside it, which the copies of the one file (the daily copy, the backups,
// the assistance archive) miss. Opens the file writable; throws the data
// layer's error when it cannot.
void ModoGiornaleDelProgramma(const QString& file, const QString& password);

// True when the program's archive file is sound. Otherwise shows, with the
// file's path, message 606 (missing or empty), 605 (wrong password or damaged
// archive) or 607 followed by the reason, and returns false: the callers (the
// start-up, a restore) then end the program. A file sound but for indexes
// of the program's it lacks is named with them (entry 1103) and the repair
// offered (entry 1104): Yes repairs it, says what was made again (1105)
// and checks it again; No ends the program as a failed check does.
bool VerificaArchivio(ModoControllo modo = ModoControllo::Completo);
// The whole check of any file, silent.
bool VerificaArchivio(const QString& file, const QString& password, QString* motivo = nullptr);
// VerificaArchivio(modo) followed by ApriArchivio, on one connection: the
// one the check read the whole file through (every page of it in its cache)
// becomes G().DB when the file is sound. False, with the box shown and
// G().DB closed, when it is not.
bool VerificaEApriArchivio(ModoControllo modo);

// A catalogue statement with each run of what the engine skips between
// tokens (its blanks and its comments) made one space, outside quotes; for
// comparing statements: two statements compare equal only when the engine
// reads the same tokens in both.
QString NormalizzaSpazi(const QString& sql);

// What a file's catalogue holds that the program's own does not, judged by
// what it can make the program or the engine do, read from its schema
// table alone: nothing the file declares (a view, a trigger, a default, a
// check, an index's expression) is prepared or run to find it, and the
// statements are read as text (IstruzioniCatalogo.h), in one pass.
// Each item refused is named in the user's language ("vista «Messaggi»",
// "trigger «X» sulla tabella «Prodotti»"). A reading index the file lacks,
// or any other object it lacks, is no difference here (missing tables and
// columns are MancantiDelCatalogo's).
struct DifferenzeDalDisegno {
    // What the engine would run or evaluate, or what changes what the
    // program's writes do: views, triggers, virtual tables, indexes over an
    // expression or with a condition, indexes comparing by a collation the
    // connection lacks, unique indexes on the program's tables, indexes
    // named as the program seeks its own, a table of the user's with a
    // CHECK or a computed column, objects of a kind the program has not.
    QStringList oggetti;
    // Tables of the program's whose statement is another (a check, a
    // default, a column changed, added or taken away), tables of a form not
    // read, and tables named as the program's information tables ("z ...").
    // Asking a table for its columns evaluates nothing.
    QStringList tabelle;
    // What runs nothing and is kept as it is (by name): the engine's
    // statistics (sqlite_stat1...), a plain index on columns (the unique
    // ones only on a user's own table), a user's own table the program
    // never reads or writes, and the indexes the engine makes for its keys.
    QStringList accolti;
    // The program's own indexes (by the catalogue's name) that the file
    // lacks on a table it has, in the catalogue's order; the indexes the
    // catalogue adds for the program's reads are not among them (the
    // opening adds those). An index holds no data: the repair makes it
    // again from the catalogue's statement (RiparaArchivio).
    QStringList indiciMancanti;
    // Nothing refused (an index missing is no refusal: it is mended).
    bool nessuna() const { return oggetti.isEmpty() && tabelle.isEmpty(); }
    // Why the file is refused: entry 1080 followed by the items.
    QString testo() const;
};
// Raises the data layer's error when the schema table cannot be read.
DifferenzeDalDisegno DifferenzeDalCatalogo(sqlite3* db);

// How a box names one catalogue row that is not the program's, by the kind
// its statement makes (a view, a trigger, a virtual table, an index over an
// expression...): the message entry and its arguments, put into words in
// the language of whoever shows it. `tabellaNota`: a table of that name is
// one expected.
struct OggettoNominato {
    int voce = 0;
    QStringList argomenti;
    QString testo() const;
};
OggettoNominato OggettoDelCatalogo(const QString& tipo, const QString& nome, const QString& tabella,
                                   const QString& sql, bool sqlNullo, bool tabellaNota);

// The text of the archive's catalogue as the program carries it (the
// statements every archive file is made of).
QString TestoCatalogoArchivio();

// The indexes the catalogue adds for the program's own reads, by name and
// statement as the engine stores it: those it writes "CREATE INDEX IF NOT
// EXISTS" (made only where missing), told apart by the engine itself.
struct IndiceLettura {
    QString nome;
    QString istruzione;
};
const QList<IndiceLettura>& IndiciLettura();
// The names of those the open archive lacks.
QStringList IndiciLetturaMancanti(sqlite3* db);
// Creates those the open archive lacks. A file that cannot be written now
// (read-only, or held by another session: nothing waits for it) keeps
// without them until it is next opened; the reads only take longer.
void AggiungiIndiciLettura(sqlite3* db);

// The archive's catalogue: each table with its columns, as the supplied
// archive is built.
struct TabellaCatalogo {
    QString nome;
    QStringList colonne;
};
const QList<TabellaCatalogo>& CatalogoArchivio();
// The tables ("Classificazioni") and columns ("Prodotti.Prezzo") of the
// catalogue the open file lacks, in the catalogue's order (a missing
// table's columns are not listed again); empty when it has them all.
// Raises the data layer's error when the file cannot be read (a wrong key
// too).
QStringList MancantiDelCatalogo(sqlite3* db);
