#pragma once
// The exchange package: a zip file ("Sapidex.zip") holding one small keyed
// database, the exchange database "VorkanaIE.mdb", and the recipe photos,
// all at its top level. The export writes it from the archive's work folder
// TEMP; the import unpacks a package there and reads it.
//
// The exchange database has eight tables, each an empty copy of the
// archive's table of the same name (same columns and types) with one unique
// index on its key. Keys keep the exporting archive's values; they only
// link the package's rows to one another.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace scambio {

inline const QString FileDatabaseScambio = QStringLiteral("VorkanaIE.mdb");
inline const QString FileDatabaseArchivio = QStringLiteral("VorkanaFC.mdb");
inline const QString FilePacchetto = QStringLiteral("Sapidex.zip");

// One table of the package: its key column and the name of its unique index.
struct TabellaScambio {
    QString tabella;
    QString chiave;
    QString indice;
    QStringList colonne;      // the columns the package carries, key first
};
// The eight tables in the order the export creates them.
const QList<TabellaScambio>& TabelleScambio();
const TabellaScambio& Tabella(const QString& nome);

// The recipe columns copied on import: every carried column of Ricette but
// Id_Ricetta and Descrizione (40). The product columns likewise (31).
QStringList ColonneRicetta();
QStringList ColonneProdotto();

// The archive's work folder: PercorsoArchivi & "TEMP/".
QString CartellaLavoro();
QString PercorsoDatabaseScambio();
// True when the work folder holds any file; deletes every file of it
// (folders inside are left alone). False when a file cannot be deleted.
bool CartellaLavoroHaFile();
bool SvuotaCartellaLavoro();

// A photo file a package may carry and the images folder may receive: a
// bare name ending in .bmp, .jpg, .jpeg, .png or .gif (any letter case).
bool FileFoto(const QString& nome);

// The folder as the disk names it (letter case found as the program finds
// it, links resolved), empty when it is no existing folder.
QString CartellaCanonica(const QString& cartella);

// The file of a photo row (folder and name) when the folder is the images
// folder of the settings and the name a photo file lying there as an
// ordinary file; empty otherwise. Photos are read from nowhere else.
QString FotoNellaCartellaImmagini(const QString& cartella, const QString& nome);

// The password of packages made "with a code" (the original recipes of the
// base-recipe option): settings key DATABASE/PasswordPacchetto, with the
// program's historical value as its default. Never log or show it.
QString PasswordPacchetto();

// The archive's password, with which the exchange database is keyed.
QString PasswordScambio();

// The statements that make the package's tables on an open exchange
// database from the archive `archivio`: for each table, the empty copy
// (run on the archive, naming the exchange file by its path in the safe
// form) and its index (run on the exchange database).
struct IstruzioniTabella {
    QString copia;
    QString indice;
};
QList<IstruzioniTabella> IstruzioniCreazione(const QString& percorsoScambio);

// ---- the import's check of a package database, before any write

struct EsitoControlloPacchetto {
    bool ok = true;
    QString motivo;           // the reason in the user's language
};

// The database must open with the key; its catalogue must hold only what
// the archive's design has (tables and columns of the archive, plain
// columns, indexes over plain columns: no view, trigger, computed column,
// check, default or expression index), checked before the integrity check,
// which would evaluate them; then pass the integrity check, hold the
// eight tables as ordinary tables with the
// carried columns in the archive's types; keys present and unique, values
// of their column's type and size (no infinite number), descriptions of recipes and products not
// blank, photo file names bare. `archivio` gives the expected types.
EsitoControlloPacchetto ControllaDatabasePacchetto(dao::Database pacchetto, dao::Database archivio);

} // namespace scambio
