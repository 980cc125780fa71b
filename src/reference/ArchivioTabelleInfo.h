#pragma once
// The information tables: every table of the archive whose name begins with
// "z " (a lower-case z and a blank), edited row by row in a grid. What the
// window needs apart from the grid: the list of tables, the column captions,
// the stored grid layout of each table (T_TabelleInfo), the report of each
// list position, the typing rules of a column, and the two currency tables'
// rules: an exchange rate names two known currencies, and a change of the
// configured currency pair reaches the reports' support row _AppoggioCambi.

#include "platform/dao/dao.h"
#include "services/RegolaNumero.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace reference {

struct TabellaInfo {
    QString nome;             // the name without "z " ("Cambi")
    QString ordine;           // the name of its field 1, by which rows sort
};

// Layout of a table's grid, in twips.
struct LayoutGriglia {
    QList<int> larghezze;     // width of grid column 1, 2, ... (index 0 is column 1)
    double altezzaRiga = 0;
};

class ArchivioTabelleInfo {
public:
    // The information tables in alphabetical order.
    QList<TabellaInfo> ElencoTabelle() const;

    // The statement that opens a table for the grid: its rows by field 1.
    static QString SqlTabella(const TabellaInfo& t);

    // The caption of grid column n of table T ("z Cambi", any case): the
    // message entry of that column, "" when the table or column has none.
    static QString TestoColonna(const QString& tabella, int colonna);

    // The report template of the table at a list position ("" for none).
    static QString ReportPosizione(int posizione);

    // The stored layout of "z " + nome with `colonne` columns after column 0;
    // nullopt when the table has no layout row.
    std::optional<LayoutGriglia> LeggiLayout(const QString& nome, int colonne) const;
    // Stores the layout into the table's row; false when it has none (no row
    // is added).
    bool SalvaLayout(const QString& nome, const LayoutGriglia& layout) const;

    // The typing rule of a cell: the character to put in (0 to swallow it).
    // In number columns a point or a comma is the decimal comma (whole-number
    // columns take none) and only digits pass; text columns take everything.
    // A separator typed in a cell being edited follows the rule of every
    // number box (SeparatoreInCasella), which knows the cell's text.
    static QChar RegolaTasto(dao::DataType tipo, QChar c);
    // A number column that takes decimals.
    static bool ColonnaDecimale(dao::DataType tipo);

    // The rule of a figure typed into grid column `colonna` (of type `tipo`)
    // of the table `tabella` (its name without "z "): the number box's
    // range, narrowed to the column's own where the archive holds less (a
    // whole-number column: 255 or 32,767), decimals where the column keeps
    // them, no sign (the grid types none). A currency's decimals (column 3
    // of "Valute", whatever type the column has) follow the figure's own
    // rule (figure::RegolaDecimaliValuta), which the settings and the money
    // masks read too. nullopt for a text column, and for
    // the exchange rate of "Cambi", whose own rule (CambioUtilizzabile, 112)
    // judges it when its row is stored.
    static std::optional<RegolaNumero> RegolaColonna(const QString& tabella, int colonna, dao::DataType tipo);
    // The refusal of `testo` typed into that column, named `nome` (its
    // heading): 957 (no number), 960 (a whole-number column given a
    // fraction) or 964 (out of range); nullopt when the column takes it. A
    // text the archive would otherwise store as a figure no box shows
    // (1E+20), or round without a word, never reaches the table.
    // A currency's decimals refused: beyond 0 to kMassimiDecimaliValuta, or
    // no number; never with an empty cell offered instead, which would give
    // the currency no decimals.
    static constexpr int MsgDecimaliValutaFuoriLimiti = 1146;
    static constexpr int MsgDecimaliValutaNonNumero = 1147;
    static std::optional<QString> RifiutoCella(const QString& tabella, int colonna, dao::DataType tipo,
                                               const QString& nome, const QString& testo);

    // The exchange-rate rule: the codes of a base and a counter currency that
    // no currency has (each in capitals, in that order).
    QStringList ValuteMancanti(const QString& base, const QString& controvalore) const;

    // A rate a kitchen can use: above 0, and one unit of either currency
    // worth no more than the largest figure a box takes (MassimoCifra) of
    // the other, so that the rate and its inverse are both figures the
    // program can show and convert by (1e-9 is none: a unit of the counter
    // currency would be worth a milliard of the base).
    static bool CambioUtilizzabile(double cambio);
    // A rate from the archive's own base currency (the settings' current
    // one) is the factor a change of the base currency to `controvalore`
    // multiplies every stored amount by: the conversion's own check, run
    // where the rate is typed. Raises valuta::ImportoPerduto for an amount
    // it would turn into nothing, valuta::ImportoFuoriMisura for one it
    // would carry beyond what the archive keeps; nothing for a rate from any
    // other currency, or to a currency the table lacks. Reads only.
    void ControllaCambioBase(const QString& base, const QString& controvalore, double cambio) const;

    // After a row of "Cambi" is stored: when it is the configured pair, its
    // rate goes into _AppoggioCambi. True when the support row was written.
    bool CopiaCambio(const QString& base, const QString& controvalore, double cambio) const;
    // The column of "Valute" that holds a currency's decimals, whose rule
    // is the figure's own (costing/DecimaliValuta.h).
    static constexpr int kColonnaDecimali = 3;

    // After a row of "Valute" is stored: the decimals of a configured
    // currency go into _AppoggioCambi (base, counter value or both). A
    // figure the column refuses (another tool stored it, the cook edited
    // another cell of its row) is never carried there: false, nothing
    // written.
    bool CopiaValuta(const QString& sigla, const QVariant& decimali) const;
};

} // namespace reference
