#pragma once
// The recipe sheet as the read-only viewer shows it: header values, times,
// suggested wine, photo file, method, notes, and the ingredient rows with
// their group titles in list order. Plain code on the program's open archive
// (G().DB); the viewer window shows what LeggiFoglio returns, tests call it
// directly.

#include "costing/RicetteNonPrezzabili.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

struct RigaFoglio {
    QString chiave;      // "0001I<product id>" for a product, "T<pos 3 digits>" for a title
    QString tag;         // "P" product, "T" title
    QString testo;       // product description or title text
    QString quantita;    // product rows only
    QString um;
    QString costo;       // "" while amounts are hidden
};

struct FoglioRicetta {
    bool trovata = false;            // the Ricette row exists
    QString titolo;                  // Label1(0)
    // Label2(1) .. Label2(7): chef, portions, à la carte weight, banquet
    // weight, preparation time, cooking time, wine (index 0 unused).
    std::array<QString, 8> valori;
    QString esecuzione;
    QString note;
    QString fileFoto;                // the photo's path on disk, "" for none
    QList<RigaFoglio> righe;         // list order, titles at their positions
    // Products whose unit cost has a zero divisor (costed at 0), once each:
    // the card names them in one status text.
    QStringList senzaCosto;
    // The recipe's cost would leave this product out (a priced one whose
    // unit holds nothing, in a row or in a base recipe a row stands for):
    // a row standing for such a base recipe shows no cost, and the card
    // names the recipe and the product. Only read while amounts show.
    std::optional<costing::ProdottoEscluso> escluso;
};

// Reads the sheet of recipe `id`. An id that is no whole number gives an
// empty sheet without touching the archive; one that matches no recipe gives
// an empty sheet too. Each part (header, wine, method and notes, photo,
// ingredients, titles) is read on its own: a part that fails is left empty
// and the next one is read. `nascondiImporti` leaves the cost column empty.
FoglioRicetta LeggiFoglio(const QString& id, bool nascondiImporti);

// The key of the next product row of `idProdotto` after `righe`: the number
// of its last row there plus one ("0001" for the first), four digits, "I"
// and the id.
QString ProssimaChiave(const QList<RigaFoglio>& righe, const QString& idProdotto);

// A preparation or cooking time: hours (entry 322 for exactly 1, else the
// value, a blank and entry 323; nothing for 0 or empty), " e " when both
// parts are there, minutes (the value followed by "'"; nothing for 0 or
// empty).
QString TestoTempo(const QVariant& ore, const QVariant& minuti);

