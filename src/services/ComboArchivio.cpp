#include "services/ComboArchivio.h"

#include <QComboBox>

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "services/Funzioni.h"
#include "services/Globali.h"

void AggiungiRigheCombo(widgets::CodedCombo* combo, const QString& sql, const QString& colonnaCodice,
                        const QVariantList& parametri, const QString& colonnaTesto)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        combo->AddItem(ValoreCampo(rs.Fields(colonnaTesto)), ValoreCampo(rs.Fields(colonnaCodice)));
    rs.Close();
}

void AggiungiTipiProdotto(widgets::CodedCombo* combo)
{
    AggiungiRigheCombo(combo, QStringLiteral("SELECT * FROM T_TipoProdotto WHERE Id_Tipo <> '300' ORDER BY Id_Tipo"),
                       QStringLiteral("Id_Tipo"));
}

void AggiungiSottoTipiProdotto(widgets::CodedCombo* combo, const QString& tipo)
{
    AggiungiRigheCombo(
        combo,
        QStringLiteral("SELECT * FROM T_SottoTipoProdotto WHERE Id_Tipo <> '300' AND Id_Tipo = ? ORDER BY Id_SottoTipo"),
        QStringLiteral("Id_SottoTipo"), {tipo});
}

void ElencoDigitabile(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
}
