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
#include "services/Manutenzione.h"
#include "services/RegolaNumero.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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

// The exchange database at `percorso` as this run of the program closed it
// (its content's digest): only such a file is opened again for writing.
void RicordaDatabaseScritto(const QString& percorso);
bool DatabaseScrittoQui(const QString& percorso);

// ---- the import's check of a package database, before any write

// A member a package may hold: its database (under either name) or a photo
// file. Nothing else is unpacked: a journal beside the database would be
// rolled back into it by the engine, deleting whatever file it names.
bool VoceAmmessa(const QString& nome);

// The files the engine keeps beside a database while it writes it (its
// journals); a database with one of them beside it is never opened.
QStringList FileDiGiornale(const QString& database);
bool HaGiornale(const QString& database);

// One row of a database catalogue (sqlite_master): the statement with its
// blanks normalised (each run one blank, none at the ends).
struct VoceCatalogo {
    QString tipo, nome, tabella, sql;
    bool sqlNullo = false;
    bool operator==(const VoceCatalogo&) const = default;
};
inline size_t qHash(const VoceCatalogo& v, size_t seed = 0)
{
    return qHashMulti(seed, v.tipo, v.nome, v.tabella, v.sql, v.sqlNullo);
}
using CatalogoAtteso = QList<VoceCatalogo>;

// What a package database's catalogue may hold: the rows of the archive's
// own catalogue (as the program carries it) and the rows of an exchange
// database the export makes from `archivio`. Built once for each archive
// file; outside a transaction. Throws on a failure.
const CatalogoAtteso& CatalogoPacchetto(dao::Database archivio);

// Makes the eight tables with their indexes on the new exchange database
// `scambio` (at `percorso`) from the archive: the export's and the
// catalogue's one way of doing it.
void CreaTabelleScambio(dao::Database& scambio, dao::Database archivio, const QString& percorso);

struct EsitoControlloPacchetto {
    bool ok = true;
    int voce = 0;             // the message entry of the reason
    QString dettaglio;        // the table, column or name concerned
    OggettoNominato oggetto;  // or the object of the catalogue, named by its kind
    QString motivo() const;   // the reason in the user's language
};

// Every statement of the catalogue must be one of `atteso` (type, name,
// table and statement), whatever its type column claims: the engine reads
// the statement. Only then the integrity check, which evaluates what the
// catalogue holds; then the eight tables as ordinary tables with the
// carried columns; keys present and unique; values of their column's type
// and range (an amount within the currency range, other numbers within a
// single's, texts no longer than the window's box takes: the defined size,
// 65,535 characters for a memo); descriptions of recipes and products not
// blank; every figure as the box that shows it takes it (figure::FiguraColonna:
// the first one broken is refused by 829 with 1113, 1119, 1120, 1121 or
// MsgFiguraNonIntera naming its record, box and figure; a fraction in a
// column of whole numbers that a box shows is such a figure, not a value
// of another type); photo file names bare. The catalogue's own read may bring down a
// vulnerable engine: run this where a crash costs nothing (ControlloPacchetto.h).
EsitoControlloPacchetto ControllaDatabasePacchetto(dao::Database pacchetto, const CatalogoAtteso& atteso);

// The words of a refused figure beyond those of 1113, 1119, 1120 and 1121:
// a fraction in a box of whole numbers; the record a figure belongs to, by
// its package table (a recipe, a product, a product's stock, an ingredient
// row named by its recipe and product).
constexpr int MsgFiguraNonIntera = 1141;
constexpr int MsgPacchettoRicetta = 1142;
constexpr int MsgPacchettoProdotto = 1143;
constexpr int MsgPacchettoMagazzino = 1144;
constexpr int MsgPacchettoIngrediente = 1145;

// The record of the package's table `tabella` a refusal names, in the
// cook's words in the current language (the table's name for a table no
// figure of which is checked).
QString NomeTabellaPacchetto(const QString& tabella);

// A refused figure of column `colonna` of the package's table `tabella` as
// its box writes it: with the decimals the box keeps (a quantity with its
// three, a whole number with none, an amount with two), or with every
// decimal it holds where those would hide some.
QString TestoFiguraPacchetto(double valore, const QString& tabella, const QString& colonna);

// The caption of the box that shows column `colonna` of the package's table
// `tabella` (the recipe header's, the product card's) in the current
// language (the column's name where no caption is known).
QString NomeColonnaPacchetto(const QString& tabella, const QString& colonna);

// The refusal of a database that the engine will not open: 823 for a file
// laid out as a keyed database (the password is not the expected one), 930
// for anything else (empty, cut, a plain unkeyed file).
EsitoControlloPacchetto RifiutoApertura(const QString& file);

} // namespace scambio
