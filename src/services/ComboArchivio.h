#pragma once
// Coded combos filled from the archive: one item a row, the row's
// description shown and its code kept (the lookup tables, the product types
// and sub-types the windows filter by).

#include <QString>
#include <QVariantList>

class QComboBox;
namespace widgets { class CodedCombo; }

// Makes `combo` an editable list whose typed text stays as typed: no inline
// completion turns "ri" into the first entry beginning with it (a wrong
// ingredient picked on leaving the box), and nothing typed becomes an entry.
// The list shows the matches when it drops down (the window's type-ahead).
void ElencoDigitabile(QComboBox* combo);

// Adds one coded item per row of `sql` (with its bound `parametri`): the text
// of `colonnaTesto`, the code of `colonnaCodice` (a Null gives ""), after
// the items already there. A failing query reaches the caller with the rows
// read so far added.
void AggiungiRigheCombo(widgets::CodedCombo* combo, const QString& sql, const QString& colonnaCodice,
                        const QVariantList& parametri = {},
                        const QString& colonnaTesto = QStringLiteral("Descrizione"));

// The combo's items anew, as AggiungiRigheCombo adds them, and none chosen;
// the combo raises no signal meanwhile.
void RicaricaCombo(widgets::CodedCombo* combo, const QString& sql, const QString& colonnaCodice,
                   const QString& colonnaTesto = QStringLiteral("Descrizione"));

// The product types a user files products under (the base recipes' type
// "300" left out), in code order.
void AggiungiTipiProdotto(widgets::CodedCombo* combo);
// The sub-types of the product type `tipo`, in code order.
void AggiungiSottoTipiProdotto(widgets::CodedCombo* combo, const QString& tipo);

// Gives the combo at least the width that shows its widest item whole, up
// to `massimo` pixels of text, so that a card laid out around it keeps the
// names whole where it can without crowding what stands beside it.
void LarghezzaVociCombo(widgets::CodedCombo* combo, int massimo);
