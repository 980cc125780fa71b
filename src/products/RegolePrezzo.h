#pragma once
// The input rules of the product card that need no window: the price rules
// run when a box is left, the key filters of the numeric boxes, and the
// reading and showing of the card's numbers.
//
// Boxes are named by their index in the card's txt1 array:
//   1 net price P, 22 gross cost G, 23 discount D, 19 markup R, 21 VAT V,
//   20 selling price S.
// Selling side: S = C × (1 + R / 100) with C = P × (1 + V / 100).
// Purchase side: P = G × (1 − D / 100).

#include "costing/FigureArchivio.h"
#include "services/RegolaNumero.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace products {

enum Casella {
    kDescrizione = 0, kPrezzo = 1, kCodiceBarre = 2, kKiloCalorie = 3, kFibre = 7,
    kQtaPorzione = 8, kQtaContenuta = 9, kGiacenza = 10, kScortaMinima = 11,
    kDataAcquisto = 12, kQuantita = 13, kDataScadenza = 14, kCostoTotale = 15, kNote = 16,
    kPerditaPeso = 17, kScarto = 18, kRicarico = 19, kPrezzoV = 20, kIva = 21,
    kCostoLordo = 22, kSconto = 23, kSale = 30,
    kNumeroCaselle = 31
};

// The column each txt1 box shows: "ext..." a column of Prodotti_Ext, "M_..."
// a movement entry field, any other a column of Prodotti.
QString ColonnaCasella(int indice);

// The number a box holds: 0 when its trimmed text is empty, the number it
// reads as under the regional settings (thousands points accepted), nothing
// when it is no number.
std::optional<double> ValoreCasella(const QString& testo);

// "###,##0.000" and "###,##0.00" under the regional settings.
QString F3(double valore);
QString F2(double valore);

// The six price boxes and the two recomputation flags (set by typed keys).
// Each holds its box's figure as the number box reads it, written plainly
// (TestoLetto), or the text of a box that holds no figure: the rules read
// them as the box does, an empty box as 0, and work out nothing from a text
// that is no figure.
struct CasellePrezzo {
    QString prezzo, lordo, sconto, ricarico, iva, vendita;
    bool venditaModificata = false;
    bool acquistoModificato = false;

    QString& testo(int indice);
};

// Runs the rule of leaving box `indice` on the boxes: the dependent boxes
// get their new texts and the flags the rule clears are cleared. A rule that
// cannot be worked out (a box that is no number, a gross cost of 0 to
// derive the discount from, a discount of 100 to derive the gross cost from)
// leaves the box it would write unchanged. Boxes without a rule change nothing.
void RegolaUscita(int indice, CasellePrezzo& c);

// The text a box shows once left, after its rule: a lone comma emptied in
// the kcal, proteins, fats, carbohydrates, portion and contents boxes; the
// net price, selling price and movement cost show `cifra`, the figure their
// number box reads, with three decimals. A text the box reads no figure
// from, and any other box's text, come back unchanged.
QString PulisciUscita(int indice, const QString& testo, std::optional<double> cifra);

// Keys typed into a box: which boxes' recomputation flags a typed
// Backspace, comma, point or digit (or the Delete key) sets.
bool ImpostaVendita(int indice);
bool ImpostaAcquisto(int indice);

// The key filter of the card's boxes. `tutto` is true when the whole text is
// selected. Enter, Backspace and "/" are not passed here. The decimals a
// box takes are its number box's to judge (RegolaNumero::cifreDecimali).
struct EsitoTasto {
    bool svuota = false;        // the box is emptied first
    bool accetta = true;        // the key goes in...
    QChar carattere;            // ...as this character
    // A comma or point in a number box: placed (or refused with a word) by
    // the rule every number box follows, SeparatoreInCasella (Input.h).
    bool separatore = false;
};
EsitoTasto FiltraTasti(int indice, const QString& testo, bool tutto, QChar tasto);

// The reference-weight box's own filter: digits, and the separators of
// every number box; no decimal limit, nothing emptied.
EsitoTasto FiltraTastiRiferimento(const QString& testo, QChar tasto);

// The rule of the card's number box `indice` (what it takes, what the save
// stores in its column: the stored figure's, figure::FiguraColonna), nullopt
// for a box that holds no figure; the table of its column ("Prodotti",
// "Prodotti_Ext" or "Movimenti"); and the caption panel beside it (-1 for
// none), whose text names it.
std::optional<RegolaNumero> RegolaCasella(int indice);
QString TabellaCasella(int indice);
int PannelloCasella(int indice);

// The figures at the edges of the rule of the card's number box `indice`
// (its largest, and its smallest where it takes a sign), written as the
// card writes them at their widest: grouped, with the three decimals of the
// amounts the card formats, two for the markup it works out, the column's
// own where it keeps a number of them. The box is held wide enough to show
// each whole. Empty for a box that holds no figure.
QStringList CifreAiMargini(int indice);

} // namespace products
