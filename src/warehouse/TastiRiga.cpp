#include "warehouse/TastiRiga.h"

#include "services/Input.h"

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
        // no digit past the box's decimals, wherever the caret stands
        if (virgola >= 0 && attuale.size() - virgola - 1 >= decimali)
            return true;
        return false;
    }
    }
    return false;
}
