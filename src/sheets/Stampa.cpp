#include "sheets/Stampa.h"

#include "sheets/SchedaCoperti.h"
#include "sheets/SchedaGara.h"

#include "platform/widgets/GuardedDialog.h"
#include "printing/StampaReport.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QLineEdit>

namespace sheets {

QString FormulaSchedaCoperti(int anno, int mese)
{
    return QStringLiteral("{SchedaCoperti.Anno} = %1 and {SchedaCoperti.Mese} = %2 and {SchedaCoperti.Giorno} < 32")
        .arg(anno)
        .arg(mese);
}

QString FormulaSchedaGara(qint64 codice)
{
    return QStringLiteral("{SchedaGara.CodScheda} = %1").arg(codice);
}

void StampaSchedaCoperti()
{
    auto* s = qobject_cast<SchedaCoperti*>(Finestre().finestra(QStringLiteral("SchedaCoperti")));
    if (!s)
        return;
    // (the sheet closed under the save's boxes is printed from no more)
    bool salvata = true;
    if (!widgets::outlives(s, [&] { salvata = !s->ModificheInSospeso() || s->cmdApplica_Click(); }) || !salvata)
        return;
    const std::optional<int> anno = AnnoDaTesto(s->txtAnno()->text());
    if (!anno)
        return;
    StampaReport(G().PercorsoProgramma + QStringLiteral("SchedaCoperti.rpt"), QStringLiteral("Scheda Coperti"),
                 FormulaSchedaCoperti(*anno, s->MeseCaricato()));
}

void StampaSchedaGara()
{
    auto* s = qobject_cast<SchedaGara*>(Finestre().finestra(QStringLiteral("SchedaGara")));
    if (!s)
        return;
    if (s->SalvaAbilitato()) {
        // the card closed while the question was open: its own close asked
        // about its edits; nothing is saved or printed from it here
        int r = vbCancel;
        if (!widgets::outlives(s, [&] { r = Messaggio(QStringLiteral("14"), vbTrue); }))
            return;
        if (r == vbCancel)
            return;
        if (r == vbYes && !s->Salva())
            return;
    }
    // A card never stored has no code: nothing to print (never the card
    // chosen before it).
    const qint64 codice = s->CodiceCaricato();
    if (codice <= 0 || s->Titolo().isEmpty())
        return;
    StampaReport(G().PercorsoProgramma + QStringLiteral("SchedaGara.rpt"), QStringLiteral("Scheda Gara"),
                 FormulaSchedaGara(codice));
}

} // namespace sheets
