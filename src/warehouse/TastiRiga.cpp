#include "warehouse/TastiRiga.h"

#include "services/CasellaNumero.h"
#include "services/Input.h"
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
    // A key typed over the whole text replaces it.
    if (box->hasSelectedText() && box->selectedText().size() == box->text().size())
        box->clear();
    const QChar c = testo.at(0);
    switch (tipo) {
    case CasellaRiga::Testo:
        return false;
    case CasellaRiga::Data:
        return !(c.isDigit() || c == QLatin1Char('/'));
    case CasellaRiga::Numero: {
        const QString attuale = box->text();
        const int virgola = attuale.indexOf(QLatin1Char(','));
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
        // no digit past the box's decimals, wherever the caret stands: one
        // that would change the figure is refused in words, the box given
        // back as it was before the entry (a zero ending the decimals
        // changes nothing, and is left out)
        if (virgola >= 0 && attuale.size() - virgola - 1 >= decimali) {
            QString risultato = attuale;
            risultato.insert(box->cursorPosition(), c);
            RegolaNumero regola;
            regola.cifreDecimali = decimali;
            if (const std::optional<QString> parole =
                    RifiutoDecimali(CasellaNumero::NomeCasella(box), risultato, regola)) {
                if (CasellaNumero* n = CasellaNumero::di(box))
                    n->rifiutaVoce(*parole);
            }
            return true;
        }
        return false;
    }
    }
    return false;
}
