#include "recipes/SceltaProdotto.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "services/Clessidra.h"
#include "services/Funzioni.h"
#include "services/Globali.h"

#include <QSignalBlocker>

QStringList ElencoProdotti(const QString& testo)
{
    const QString t = testo.trimmed();
    QStringList voci;
    if (t.isEmpty())
        return voci;
    const QString modello = t.size() == 1 ? t + QLatin1Char('*') : QLatin1Char('*') + t + QLatin1Char('*');
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Descrizione LIKE ? ORDER BY Descrizione"), {modello},
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        voci << ValoreCampo(rs.Fields(0));
    rs.Close();
    return voci;
}

void RiempiSceltaProdotto(widgets::CodedCombo* cbo, bool& ricarica)
{
    if (!ricarica)
        return;
    const QString t = cbo->currentText().trimmed();
    const QSignalBlocker fermo(cbo);
    if (t.isEmpty()) {
        cbo->Clear();
        cbo->setEditText(t);
        return;
    }
    Clessidra clessidra;
    cbo->Clear();
    cbo->setEditText(t);
    QStringList voci;
    try {
        voci = ElencoProdotti(t);
    } catch (const std::exception&) {
        voci.clear();
    }
    for (const QString& v : std::as_const(voci))
        cbo->AddItem(v);
    // Adding the first entry puts it in the edit line: the typed text goes back.
    cbo->setEditText(t);
    ricarica = false;
}
