#pragma once
// The product box of a document line, as the stock-document and adjustment
// windows both use it: the drop-down lists the products whose description
// starts with what was typed, products of one name shown apart; a pick
// names its product, typed text the one product of that name (several are
// refused, named apart: none is taken by the order of the keys); the
// line's product once the text is left or the line is checked.

#include "warehouse/Documenti.h"

#include <optional>

class QComboBox;

// Fills the drop-down for the text typed, keeping that text in the box.
void ElencaProdotti(QComboBox* box, ArchivioCarico& archivio);

// The product the box names, or none (also when reading fails, or several
// products bear the name typed: a box has then been shown, and `letto`, when
// given, turns false).
std::optional<ProdottoMagazzino> ProdottoScelto(QComboBox* box, ArchivioCarico& archivio, bool* letto = nullptr);

// What the box shows for a line: `p` as its only item, selected, or nothing.
void MostraProdottoNelBox(QComboBox* box, const std::optional<ProdottoMagazzino>& p);

// The product a line's box names: the product the line shows (`idMostrato`,
// 0 for none) while its description is the text typed, or nothing is typed;
// otherwise the product whose description is typed. `mostrato` tells the
// first case, where the line needs no refill. Reading failures reach the
// caller.
struct ProdottoRiga {
    std::optional<ProdottoMagazzino> prodotto;
    bool mostrato = false;
};
ProdottoRiga ProdottoDellaRiga(ArchivioCarico& archivio, const QString& testo, qint64 idMostrato);
