/*
 * Fills coded combos from queries on the shared database and adjusts how they look and take
 * typing. The fillers all end in AggiungiRigheCombo, which only appends: RicaricaCombo clears
 * first, while the two product type fillers add to what the combo holds. LarghezzaVociCombo
 * measures the items present, so it is called after the filling.
 */
#include "services/ComboArchivio.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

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

void RicaricaCombo(widgets::CodedCombo* combo, const QString& sql, const QString& colonnaCodice,
                   const QString& colonnaTesto)
{
    // Signals stay blocked until the function returns, also when the query throws; the old items
    // are gone by then and no choice has been reset.
    const QSignalBlocker fermo(combo);
    combo->Clear();
    AggiungiRigheCombo(combo, sql, colonnaCodice, {}, colonnaTesto);
    combo->setListIndex(-1);
}

void AggiungiTipiProdotto(widgets::CodedCombo* combo)
{
    AggiungiRigheCombo(combo, QStringLiteral("SELECT * FROM T_TipoProdotto WHERE Id_Tipo <> '300' ORDER BY Id_Tipo"),
                       QStringLiteral("Id_Tipo"));
}

void AggiungiSottoTipiProdotto(widgets::CodedCombo* combo, const QString& tipo)
{
    // The type is bound, not written into the text; for "300" the two conditions exclude each
    // other and nothing is added.
    AggiungiRigheCombo(
        combo,
        QStringLiteral("SELECT * FROM T_SottoTipoProdotto WHERE Id_Tipo <> '300' AND Id_Tipo = ? ORDER BY Id_SottoTipo"),
        QStringLiteral("Id_SottoTipo"), {tipo});
}

void LarghezzaVociCombo(widgets::CodedCombo* combo, int massimo)
{
    if (!combo)
        return;
    const QFontMetrics fm = combo->fontMetrics();
    int largo = 0;
    for (int i = 0; i < combo->ListCount(); ++i)
        largo = std::max(largo, fm.horizontalAdvance(widgets::itemDisplay(combo->List(i))));
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    // The cap applies to the text alone: with `massimo` 150, a 180 pixel item counts as 150, and
    // the style then adds its frame and arrow.
    const QSize testo(std::min(largo, massimo), fm.height());
    combo->setMinimumWidth(combo->style()->sizeFromContents(QStyle::CT_ComboBox, &o, testo, combo).width());
}

void ElencoDigitabile(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable: that call installs a default completer, and a combo without an edit
    // line takes none.
    combo->setCompleter(nullptr);
}
