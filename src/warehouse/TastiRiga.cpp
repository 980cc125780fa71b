#include "warehouse/TastiRiga.h"

#include "services/BoxDopoEvento.h"
#include "services/CasellaNumero.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/RegolaNumero.h"

#include <QKeyEvent>
#include <QLineEdit>

bool FiltraTastoRiga(QLineEdit* box, QKeyEvent* e, CasellaRiga tipo, int decimali)
{
    const QString testo = e->text();
    if (testo.isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
        || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Delete
        || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !testo.at(0).isPrint())
        return false;
    if (box->isReadOnly())
        return false;
    // A key typed over the whole text replaces it, and begins a new entry:
    // a refusal of it gives back that text.
    if (box->hasSelectedText() && box->selectedText().size() == box->text().size()) {
        if (CasellaNumero* numero = CasellaNumero::di(box))
            numero->iniziaVoce();
        box->clear();
    }
    const QChar c = testo.at(0);
    switch (tipo) {
    case CasellaRiga::Testo:
        return false;
    case CasellaRiga::Data:
        return !(c.isDigit() || c == QLatin1Char('/'));
    case CasellaRiga::Numero: {
        const QString attuale = box->text();
        const bool separatore = c == QLatin1Char(',') || c == QLatin1Char('.');
        if (!c.isDigit() && !separatore)
            return true;
        if (separatore) {
            // the rule of every number box: the decimal comma, a separator
            // that would change the figure refused with a word
            SeparatoreInCasella(box, c, decimali > 0);
            if (box->text() != attuale)
                emit box->textEdited(box->text());
            return true;
        }
        // A digit that would leave more decimals than the box takes (its
        // number rule's, else `decimali`) is refused in words, never dropped
        // without one; a digit before the comma adds none.
        QString risultato = attuale;
        const int inizio = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int fine = box->hasSelectedText() ? inizio + int(box->selectedText().size()) : inizio;
        risultato.replace(inizio, fine - inizio, QString(c));
        CasellaNumero* numero = CasellaNumero::di(box);
        const RegolaNumero regola = numero ? numero->regola() : RegolaNumero::Importo(decimali);
        if (const std::optional<QString> parole = RifiutoDecimali(CasellaNumero::NomeCasella(box), risultato, regola)) {
            // the box given back as it was before the entry, the figure
            // selected so that the next keys replace it
            if (numero)
                numero->rifiutaVoce(*parole);
            else
                BoxDallaCasella(box, [testo = *parole] { MostraBox(testo, 48); });
            return true;
        }
        return false;
    }
    }
    return false;
}
