#pragma once
// The product box of a document line, as the stock-document and adjustment
// windows both use it: the drop-down lists the products whose description
// starts with what was typed; a pick names its product, typed text the
// first product of that description.

#include "warehouse/Documenti.h"

#include <optional>

class QComboBox;

// Fills the drop-down for the text typed, keeping that text in the box.
void ElencaProdotti(QComboBox* box, ArchivioCarico& archivio);

// The product the box names, or none (also when reading fails: the error
// box has then been shown).
std::optional<ProdottoMagazzino> ProdottoScelto(QComboBox* box, ArchivioCarico& archivio);
