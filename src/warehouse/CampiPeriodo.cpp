/*
 * Watches two line edits through an event filter and reads their text as dates. Enter moves the
 * focus on, and the focus loss that follows hands the field to VerificaUscita with verificaCampo
 * as its check. Verifica runs that same check on demand. No date is stored: Dal and Al parse the
 * current text at each call.
 */
#include "warehouse/CampiPeriodo.h"

#include "warehouse/Giacenze.h"

#include "services/BoxDopoEvento.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

CampiPeriodo::CampiPeriodo(QLineEdit* dal, QLineEdit* al, QObject* parent)
    : QObject(parent)
    , m_campi{dal, al}
{
    for (QLineEdit* c : m_campi) {
        c->setMaxLength(10);
        c->installEventFilter(this);
    }
}

bool CampiPeriodo::Vuoti() const
{
    return m_campi[0]->text().trimmed().isEmpty() && m_campi[1]->text().trimmed().isEmpty();
}

bool CampiPeriodo::verificaCampo(QLineEdit* campo)
{
    QString t = campo->text().trimmed();
    if (t.isEmpty())
        return true;
    if (ControllaData(t) && DataPeriodo(t).isValid()) {
        // Written back only when the text differs, such as after trimming " 01/02/2024", so an
        // unchanged field emits no textChanged.
        if (t != campo->text())
            campo->setText(t);
        return true;
    }
    Messaggio(QStringLiteral("016"));
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

bool CampiPeriodo::Verifica()
{
    // Stops at the first refusal, so a single message appears and the second field cannot take the
    // focus from the first.
    for (QLineEdit* c : m_campi)
        if (!verificaCampo(c))
            return false;
    return true;
}

QDate CampiPeriodo::Dal() const
{
    return DataPeriodo(m_campi[0]->text());
}

QDate CampiPeriodo::Al() const
{
    return DataPeriodo(m_campi[1]->text());
}

void CampiPeriodo::Svuota()
{
    for (QLineEdit* c : m_campi)
        c->clear();
}

bool CampiPeriodo::eventFilter(QObject* o, QEvent* e)
{
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (!campo || (campo != m_campi[0] && campo != m_campi[1]))
        return QObject::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (QWidget* prossimo = campo->nextInFocusChain())
                prossimo->setFocus(Qt::TabFocusReason);
            // Consumes the key, so Enter does not also press a dialog's default button.
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // checked once the move is over, when the cook went on to another box
        VerificaUscita(campo, [this, campo] { return verificaCampo(campo); });
    }
    return QObject::eventFilter(o, e);
}
