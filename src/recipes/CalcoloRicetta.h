#pragma once
// The recipe calculation without a window: from the ingredient rows, the
// header boxes and the product archive, every caption the recipe window
// shows about weight, cost, prices, margins and nutrition. The window reads
// its controls into CalcoloTestata, calls CalcolaRicetta and writes the
// captions back; tests and the benchmark call the same functions.
//
// The per-row rules (weight, unit price, nutrient share) are the cost
// engine's (costing/RegoleIngredienti.h), so the window and the stored
// recalculations agree. Every figure is finite: an empty price costs 0, a
// zero divisor prices the row at 0, a gross weight of 0 gives shares of 0,
// a base recipe weighing nothing adds no nutrition.

#include "costing/RegoleIngredienti.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "recipes/RigheIngredienti.h"
#include "recipes/SchedaRicetta.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace calcolo {

// The twelve nutrients of the window: the label index, the column of
// Prodotti and Ricette, and the display format.
struct Nutriente {
    int etichetta;
    const char* colonna;
    const char* formato;
};
constexpr int NumeroNutrienti = 12;
extern const std::array<Nutriente, NumeroNutrienti> Nutrienti;
constexpr int EtichettaKiloJoule = 11;
using Valori = std::array<std::optional<double>, NumeroNutrienti>;

// A product as the calculation reads it: the engine's row (price, contained
// quantity, unit, reference weight, waste, base id) and twelve nutrients.
struct Prodotto {
    costing::Ingrediente regole;
    QString unita;                 // Id_UnitaMisura
    QString sigla1, sigla2;        // the unit's symbols (large, small)
    Valori nutrienti;              // per 100 g
    // The words naming the first column of its cost (price, contained
    // quantity, reference weight) that holds no number: the product cannot
    // be costed, and its rows are not costed at 0. Empty: all readable.
    QString nonLeggibile;
    // Its description (its number when it has none), for naming it.
    QString descrizione;
};

// A base recipe's stored weights and nutrients per portion.
struct Base {
    costing::DatiRicettaBase pesi;
    Valori nutrienti;
};

// What the calculation reads from the archive for a list of rows.
struct DatiArchivio {
    QHash<qint64, Prodotto> prodotti;
    QHash<QString, Base> basi;     // by the products' Id_Base text
    // The base recipes (by the products' Id_Base text) whose cost would
    // leave a product out, with that product's name: a row of such a base
    // costs the recipe less than it does.
    QHash<QString, costing::ProdottoEscluso> basiEscluse;
};

// Reads the products of the rows' codes and the base recipes they stand
// for: two statements, values bound. A product gone is absent.
DatiArchivio LeggiDatiArchivio(dao::Database& db, const QVector<RigaIngrediente>& righe);
// Only the products (no base recipes): for the re-pricing and the unit
// switch.
QHash<qint64, Prodotto> LeggiProdotti(dao::Database& db, const QVector<qint64>& ids);

// The settings the calculation reads.
struct Parametri {
    int um = 0;                    // 1 kilograms shown, else grams
    bool usaScarto = false;
    double doruVaze = 0;           // default food-cost percentage
    QString mascheraBase;          // ".00"
    QString mascheraControvalore;
    double fattoreCambio = 0;
    static Parametri correnti();   // from G()
};

// The header boxes the calculation reads, as their texts.
struct Testata {
    QString porzioni;              // txt1(4)
    QString pesoBanchetto;         // txt1(5)
    QString pesoPorzione;          // txt1(6)
    QString pesoOttenuto;          // txt1(9)
    QString ricarico;              // txt1(12)
    QString prezzoV;               // txt1(13)
    QString foodCost;              // txt1(14)
    QString prezzoVPorzione;       // txt1(16)
    // The à la carte price in the box is the cook's: typed, or as stored.
    // Only such a price stands beside a portion that costs nothing, or
    // beside the food cost worked back from it.
    bool prezzoVPorzioneDelCuoco = false;
};

struct Risultato {
    // Captions by label index; a label absent is left as it is.
    QMap<int, QString> pnl;
    QMap<int, QString> cento;
    // The two price boxes, when written.
    std::optional<QString> prezzoVPorzione;   // txt1(16)
    std::optional<QString> prezzoV;           // txt1(13)
    // The share column by row (from 1); rows absent keep theirs.
    QMap<int, QString> percentuali;

    // Figures behind the captions, for whoever needs them unformatted.
    double pesoLordoKg = 0;
    double costoTotale = 0;
    // The rows (their text, once each) whose product's unit cost has a zero
    // divisor: costed at 0, named once in the status line.
    QStringList senzaCosto;
    // The rows whose cost or weight is beyond what a number holds (their
    // text once each, and their positions from 1): the recipe's cost and
    // prices cannot be computed, and are left blank; when a weight is
    // beyond, its weight, shares and nutrition too (pesoIgnoto).
    QStringList troppoGrandi;
    QList<int> righeTroppoGrandi;
    // The words of the products whose cost cannot be read (Prodotto::
    // nonLeggibile), once each: their rows are among righeTroppoGrandi, the
    // recipe's cost and prices are left blank as for those.
    QStringList nonLeggibili;
    // The product the recipe's cost would leave out (a priced one whose
    // purchase unit holds nothing, in a row or in a base recipe a row
    // stands for), first in the rows' order: the recipe's cost and prices
    // are left blank as for nonLeggibili, the price boxes keep what they
    // hold. Empty: none.
    QString prodottoEscluso;
    // That product's piece has no weight (its purchase unit holds some);
    // otherwise its purchase unit holds nothing.
    bool esclusoPezzo = false;
    // The product of the first row read without a quantity
    // (RigaIngrediente::senzaQuantita): the recipe's cost would leave the
    // row out, so its cost and prices are left blank as for the above.
    // Empty: none.
    QString rigaSenzaQuantita;
    bool pesoIgnoto = false;
};

// The quantity a row holds, in its product's recipe unit: the row's own
// figure (RigaIngrediente::valore). A row built from a text alone (no
// figure) is read from it through its unit (costing::UnitaRiga); an empty
// text, or one that is no number, is 0.
double QuantitaRiga(const RigaIngrediente& r, int um);

// The unit price of a product by the engine's rule; 0 for an empty price
// and for a zero divisor (a contained quantity or reference weight of 0).
double PrezzoUnitario(const costing::Ingrediente& p);

// The whole calculation. `marca` "NO-PV" keeps the à la carte price of the
// box, "NO-PVKG" the price per kilogram.
Risultato CalcolaRicetta(const QVector<RigaIngrediente>& righe, const Testata& t,
                         const DatiArchivio& archivio, const Parametri& par,
                         const QString& marca = QString());

// The final weight rounded to whole grams per portion (Int(W / P + 0.999)
// x P); nullopt when the portions or the weight are empty or the portions
// are 0.
std::optional<QString> PesoPorzioneArrotondato(const QString& porzioni, const QString& pesoOttenuto);

} // namespace calcolo
