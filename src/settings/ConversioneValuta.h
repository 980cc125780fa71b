#pragma once
// Changing the base currency: every stored amount is multiplied by the rate
// from the old base currency to the new one and rounded to the new currency's
// decimals, all tables in one transaction, so the archive never holds amounts
// in two currencies. And the support row the report templates read.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace valuta {

// The day of the covers sheet an amount out of range lies in, as the
// refusal names it: day, month, year.
constexpr int MsgGiornoCoperti = 1189;
// The month whose totals row an amount out of range lies in: month, year.
constexpr int MsgTotaleMeseCoperti = 1210;

// How many decimals a converted column keeps.
enum class Precisione {
    Importo,          // the base currency's decimals
    PrezzoUnitario,   // prices per unit: 3 when the currency has 2, else its own
    Intero,           // figures the program keeps as whole numbers
};

// The largest amount the archive keeps (the currency type's range): an
// amount that a conversion would carry beyond it is never stored.
inline constexpr double MassimoImportoArchivio = 922337203685477.0;

struct ColonnaImporto {
    QString tabella;
    QString colonna;
    Precisione precisione = Precisione::Importo;
    // A report's work table, written again by each print: an amount of it
    // that a rate rounds to nothing is no amount lost, and no box shows it
    // (it is held to what the archive keeps).
    bool lavoro = false;
};

// The largest amount `c` may hold once converted: what the box showing the
// column takes, read from the rule of that box (the recipe's figures, the
// product card's boxes), the largest figure any number box takes for the
// other windows' columns; what the archive keeps for a work table.
double MassimoColonna(const ColonnaImporto& c);

// The stored money columns, in the order they are converted. Free-text
// columns (the competition card's cost texts) are not among them; the cost
// statement's amount cells, stored as digit texts, are converted apart, and
// so are the covers sheet's takings, whose totals and daily average are
// worked out again from the converted days.
const QList<ColonnaImporto>& ColonneImporti();

// Decimals of a column for a base currency with `decimaliBase` decimals.
int DecimaliColonna(Precisione precisione, int decimaliBase);

// `valore` rounded to `decimali` decimals, halves away from zero, as a
// decimal number would be (1.005 gives 1.01, -2.5 gives -3 at 0 decimals).
double ArrotondaImporto(double valore, int decimali);

// The currency code and description held in a currency list text
// (description, 100 blanks, code): the last 100 characters, and the first
// 100, trimmed and in capitals.
QString CodiceValuta(const QString& testoLista);
QString DescrizioneValuta(const QString& testoLista);
// The code as the settings file keeps it: from character 101, trimmed,
// capitals as stored.
QString CodiceValutaImpostazioni(const QString& testoLista);

// A conversion refused before anything was written: an amount of
// `tabella`.`colonna` would leave the range of an amount once converted.
// `record` names the row holding it where the table is one of a card (a
// product, a recipe, a menu, a quote), with the amount, what it would
// become and the most its box shows; empty otherwise.
struct ImportoFuoriMisura : std::exception {
    QString tabella, colonna;
    QString record;
    double importo = 0, convertito = 0, massimo = 0;
    int decimali = 0;
    ImportoFuoriMisura(QString t, QString c) : tabella(std::move(t)), colonna(std::move(c)) {}
    const char* what() const noexcept override { return "converted amount out of range"; }
};

// The words of the refusal: the record, its column, the amount and what it
// would become where the record is known; the table and the column else.
// The column is named as NomeColonnaImporto names it.
QString TestoFuoriMisura(const ImportoFuoriMisura& e);

// An amount's column as the cook reads it: the caption of the box or the
// heading of the sheet's column that shows it (the covers sheet's "Lunch -
// Incasso"), in the current language; its own name where nothing shows it.
QString NomeColonnaImporto(const QString& tabella, const QString& colonna);

// A conversion refused before anything was written: a non-zero amount of
// `tabella`.`colonna` would become nothing, or change its sign, once
// converted (a rate of 0 or below, or one so small that the amount rounds
// to 0 in the new currency's decimals).
struct ImportoPerduto : std::exception {
    QString tabella, colonna;
    ImportoPerduto(QString t, QString c) : tabella(std::move(t)), colonna(std::move(c)) {}
    const char* what() const noexcept override { return "converted amount lost"; }
};

// Whether `fattore` may multiply every stored amount of `db`, rounded for a
// base currency of `decimaliBase` decimals: raises ImportoFuoriMisura for
// the first amount it would carry beyond what the archive keeps, and
// ImportoPerduto for the first non-zero amount it would turn into 0 or
// whose sign it would change (the work tables' amounts aside). Reads only.
void ControllaFattore(dao::Database db, double fattore, int decimaliBase);

// Multiplies every stored amount of `db` by `fattore`, rounded for a base
// currency of `decimaliBase` decimals; Null amounts stay Null. Runs in one
// transaction of `ws` (the workspace `db` was opened in): either every table
// is converted or, on any failure, none is; the failure reaches the caller.
// A factor ControllaFattore refuses converts nothing.
void ConvertiImporti(dao::Workspace ws, dao::Database db, double fattore, int decimaliBase);

// The moments inside a base-currency change, for a failure injected there.
enum class PassoCambio { ImportiConvertiti, ValutaRegistrata };

// A new base currency for the archive, in one transaction of `ws`: every
// stored amount multiplied by `fattore` (0: none) and rounded for
// `decimaliBase`, and the archive's record of its base currency set to
// `codice`. An archive that already records `codice` is not converted again.
// On any failure nothing changes and the failure reaches the caller. True
// when the amounts were converted. `passo` is called inside the
// transaction after each step (a failure raised there rolls it back).
bool CambiaValutaBase(dao::Workspace ws, dao::Database db, double fattore, const QString& codice,
                      int decimaliBase, const std::function<void(PassoCambio)>& passo = {});

// Rewrites the currency columns of every row of _AppoggioCambi (row errors
// skipped).
void RiscriviAppoggioCambi(dao::Database db, const QString& base, const QString& controvalore,
                           double cambio, const QString& decimaliBase,
                           const QString& decimaliControvalore);

} // namespace valuta
