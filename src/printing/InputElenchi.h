#pragma once
// What the two list print dialogs share: loading a filter combo from its
// lookup table, and the date check of a date box.

#include <QString>
#include <QVariantList>

class QLineEdit;
namespace widgets { class CodedCombo; }

// Empties the combo and adds one coded item per row of the query: the text of
// column "Descrizione", the code of `colonnaCodice` (a Null gives ""). No row
// is selected. A failure shows the standard error box and leaves the combo
// empty; false then.
bool RiempiComboElenco(widgets::CodedCombo* combo, const QString& sql, const QString& colonnaCodice,
                       const QVariantList& parametri = {});

// The date check of a box as leaving it does: an empty box passes; an
// accepted date is rewritten dd/mm/yyyy; a rejected one shows the coded
// invalid-date message (code "16"), keeps its text and gets the focus back
// (after the events in progress). True when the box is empty or valid.
bool ControllaDataElenco(QLineEdit* box);

// The date boxes of a dialog that prints: Stampa checks each box before it
// prints, as leaving it does (a date typed and printed with Alt+S, or pasted,
// was never checked). A click on Stampa that takes the focus out of a wrong
// date shows the message once: the leaving check waits for the click and
// keeps quiet once Stampa's own check has spoken (VerificaUscita).
class DateElenco {
public:
    // The focus left the box: checked once the event that moved it ended.
    void uscita(QLineEdit* box);
    // Before printing: true when the box is empty or valid.
    bool primaDiStampare(QLineEdit* box);
};
