#pragma once
// What the recipe window does to its rows and header boxes, without a
// window: the quantity and cost texts of a row typed in the strip, the
// cross-recalculation of the header boxes on a key release, the rescale to
// other portions or another final weight, and the quantities recomputed
// from shares of the gross weight. Each takes texts and gives texts (or a
// refusal with the message to show); the window reads and writes controls.

#include "recipes/CalcoloRicetta.h"
#include "recipes/RigheIngredienti.h"
#include "services/RegolaNumero.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace operazioni {

// Message entries of the refusals.
constexpr int MsgRiparametraPorzioni = 680;   // no portions to rescale from
constexpr int MsgRiparametraPeso = 681;       // a base recipe without final weight
constexpr int MsgPercentualiSenzaLordo = 682; // no gross weight for the shares
constexpr int MsgPercentualiSenzaPeso = 1158; // rows kept, their weight unknown
constexpr int MsgPezziInteri = 684;           // a count of pieces with a fraction
constexpr int MsgQuantitaNonValida = 685;     // a rescale target that is no number
constexpr int MsgCostoRigaOltre = 1011;      // a quantity whose row cost no figure holds
constexpr int MsgDecimaliQuantita = 1012;    // kilograms typed beyond whole grams
constexpr int MsgDecimaliUnita = 1159;       // a pack, a bottle typed beyond three decimals
constexpr int MsgDecimaliGrammi = 1178;      // a fraction of a gram typed
constexpr int MsgRiparametraOltre = 1014;    // a rescale beyond what a figure holds
constexpr int MsgRiparametraZero = 1125;     // a rescale that would empty a row
constexpr int MsgRiparametraAppiattita = 1126;  // rows brought to one smallest step
constexpr int MsgNomeRiparametra = 1131;     // the rescale box named by its frame and caption
constexpr int MsgPercentualeZero = 1132;     // a share that would empty a row
constexpr int MsgRiparametraQuantitaOltre = 1150;  // a rescaled row beyond what a row's quantity holds

// The text of a refusal's message entry, a product's name in place of %1.
QString TestoAvviso(int messaggio, const QString& prodotto = QString());

// ---- a row typed in the strip

struct TestiRiga {
    QString rifiuto;            // not empty: refused, nothing changes
    QString quantita;           // the quantity as the list shows it
    double quantitaArchivio = 0;// in the recipe unit (kilograms, litres, a count)
    QString costo;              // the row cost as shown
};
// The quantity box's figure `letto` (its TestoLetto) of a product of unit
// `unita` and unit cost `u`, typed as the unit is shown in mode `um`
// (costing::UnitaRiga: grams only where the unit shows a thousand times
// larger): a text that is no figure, a figure out of range, a figure
// beyond three decimals of the unit or a row cost no figure holds is
// refused naming the box (`nome`); pieces (unit "040") must be whole.
// Shown as the list shows stored quantities.
TestiRiga TestiQuantita(const QString& nome, const QString& letto, const costing::UnitaRiga& unita, int um,
                        double u);
// The rule of the quantity box for a row of unit `unita` in mode `um`.
RegolaNumero RegolaQuantita(const costing::UnitaRiga& unita, int um);

// ---- the header boxes (key release in txt1)

struct Incrocio {
    bool calcola = false;       // run the calculation afterwards
    QString marca;              // its mark ("NO-PV", "NO-PVKG", "")
    QMap<int, QString> scritture;   // txt1 index -> new text
};
// `txt1` the texts of the 17 boxes; `costoKg` and `costoPorzione` the
// captions of lblPnl(7) and lblPnl(12); `fisso` the setting Fisso. A
// partner is worked out only from figures that are there and above 0: an
// empty, 0 or unreadable factor or divisor (a weight, a count, a cost, a
// food cost, a price) leaves the partner box as it was; a weight or count,
// or a product of them, beyond 32 bits empties it (the calculation still
// runs). Emptying a markup, a food cost or a price empties its partner.
Incrocio RicalcoloIncrociato(int indice, const std::array<QString, 17>& txt1, const QString& costoKg,
                             const QString& costoPorzione, int fisso);

// ---- rescale

struct EsitoRiparametra {
    int messaggio = 0;          // not 0: refused, nothing changes
    QMap<int, QString> quantita;    // row (from 1) -> new quantity text
    QMap<int, double> valori;       // row (from 1) -> the figure it shows, in the recipe unit
    std::optional<QString> porzioni;       // txt1(4)
    std::optional<QString> pesoOttenuto;   // txt1(9)
    // With MsgRiparametraOltre: the product whose quantity would go beyond,
    // empty for the final weight. With MsgRiparametraZero: the product that
    // would come to 0. With MsgRiparametraAppiattita: the first of two
    // products of different quantities that would come to one smallest
    // step, the other in `accanto`, the step as the list shows it (with
    // its unit) in `passo`.
    QString oltre;
    QString accanto;
    QString passo;
    // With MsgRiparametraQuantitaOltre: the product in `oltre`, the
    // quantity it would come to and the largest a row holds, as the list
    // shows them with the row's unit.
    QString quantita1;
    QString massimo;
};
// Scales every product row from the current count (portions, or the final
// weight for a base recipe) to `obiettivo`, rounding up to whole grams (or
// whole pieces) with an excess below 0.001 dropped. Refused when a row
// holding a quantity would come to 0, or weighed rows of different
// quantities would all be brought up to the one smallest step (1 g). A
// counted row rounded up to one piece is a piece the dish still needs: it
// goes on, whatever other counted rows come to.
EsitoRiparametra Riparametra(const QVector<RigaIngrediente>& righe, bool base, const QString& porzioni,
                             const QString& pesoOttenuto, const QString& obiettivo, int um);

// ---- quantities from shares

struct EsitoPercentuali {
    int messaggio = 0;          // not 0: refused, nothing changes
    QString prodotto;           // the product that refused (its description)
    QString percentuale;        // with MsgPercentualeZero: its share, two decimals
    QMap<int, QString> quantita;     // row -> quantity text
    QMap<int, double> valori;        // row -> the figure it shows, in the recipe unit
    QMap<int, QString> percentuali;  // row -> share text
    // The rows whose weight is unknown (a unit that is no kilogram without
    // a reference weight): they keep their quantity; their products, once
    // each, for MsgPercentualiSenzaPeso.
    QStringList senzaPeso;
};
// `celle` the share texts by row (from 1; index 0 unused), `lordo` the
// caption of the gross weight in grams. A row's grams become its quantity
// through the weight of one unit, as the shares were worked out from it
// (a kilogram, or the reference weight of a litre, a piece or a pack):
// kilograms and packs to three decimals, pieces whole; a row whose unit
// weighs nothing known keeps its quantity and is named (senzaPeso). Only the rows whose share differs
// from the one the row shows are worked out again: a share the cook left
// as it stood is a rounding (two decimals) of the quantity, which stays as
// it is. Refused when a row holding a quantity would come to 0 (its share
// rounds to nothing, or to less than one piece). All rows or none.
EsitoPercentuali QuantitaDaPercentuali(const QVector<RigaIngrediente>& righe, const QStringList& celle,
                                       const QString& lordo, const QHash<qint64, calcolo::Prodotto>& prodotti,
                                       int um);

// The sum of the numeric shares, as the total label shows it, and whether
// it is exactly 100.
QString TotalePercentuali(const QStringList& celle);
bool TotaleCento(const QString& totale);

// The quantity the percentage box gives for a product of unit `unita`, in
// the unit it is shown in (grams, or kilograms with two decimals); none for
// a counted unit.
std::optional<QString> QuantitaDaPercentuale(const QString& percentuale, const QString& lordo,
                                             const costing::UnitaRiga& unita, int um);

// Whether a text reads as a regional number; its value (0 when not).
bool Numerico(const QString& testo);
double NumeroTesto(const QString& testo);

} // namespace operazioni
