#include "printing/InputElenchi.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "services/BoxDopoEvento.h"
#include "services/ComboArchivio.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

bool RiempiComboElenco(widgets::CodedCombo* combo, const QString& sql, const QString& colonnaCodice,
                       const QVariantList& parametri)
{
    const QSignalBlocker blocco(combo);
    combo->Clear();
    const bool ok = Protetto(QString(), [&] {
        AggiungiRigheCombo(combo, sql, colonnaCodice, parametri);
    });
    if (!ok)
        combo->Clear();
    combo->setCurrentIndex(-1);
    return ok;
}

namespace {

// The check without the focus: the message shown on a wrong date.
bool DataAccettata(QLineEdit* box)
{
    QString testo = box->text();
    if (testo.trimmed().isEmpty())
        return true;
    if (ControllaData(testo)) {
        if (testo != box->text())
            box->setText(testo);
        return true;
    }
    Messaggio(QStringLiteral("016"));
    return false;
}

} // namespace

bool ControllaDataElenco(QLineEdit* box)
{
    if (DataAccettata(box))
        return true;
    QPointer<QLineEdit> p(box);
    QTimer::singleShot(0, box, [p] {
        if (p)
            p->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

void DateElenco::uscita(QLineEdit* box)
{
    // The box is checked once the focus has settled: a key of the menu bar,
    // a click on it or on another window takes the focus without leaving
    // the box for another one (the box the check runs through: refused, the
    // box gets the focus back).
    VerificaUscita(box, [box] { return DataAccettata(box); });
}

bool DateElenco::primaDiStampare(QLineEdit* box)
{
    return ControllaDataElenco(box);
}
