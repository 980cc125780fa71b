/*
 * Switches print items on and off and runs two reports, each reading what to print from its open
 * window at the moment of the call.
 */
#include "reference/Stampe.h"

#include "reference/Fornitori.h"
#include "reference/TabelleInfo.h"

#include "printing/StampaReport.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "shell/Main.h"


namespace reference {

void AbilitaStampa(const QString& voce, const QString& voceTendina, bool abilita)
{
    shell::AbilitaVoceMenu(voce, abilita);
    if (!voceTendina.isEmpty())
        shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), voceTendina, abilita);
}

void StampaSchedaFornitore()
{
    auto* f = qobject_cast<Fornitori*>(Finestre().finestra(QStringLiteral("Fornitori")));
    // Null both when the window is not open and when it is of another class.
    if (!f)
        return;
    const QString codice = f->CodiceCaricato();
    if (codice.isEmpty())
        return;
    // The code is appended without quotes: supplier 12 gives the filter "{Fornitori.Codice} =12".
    StampaReport(G().Impostazioni.PercorsoArchivi + QStringLiteral("SchedaFornitore.rpt"),
                 QStringLiteral("Scheda Fornitore"), QStringLiteral("{Fornitori.Codice} =") + codice);
}

void StampaTabellaInformativa()
{
    auto* t = qobject_cast<TabelleInfo*>(Finestre().finestra(QStringLiteral("TabelleInfo")));
    if (!t || t->ReportTabella().isEmpty())
        return;
    // Passes no filter, and starts from the program folder where the supplier sheet uses the
    // archive folder.
    StampaReport(G().PercorsoProgramma + t->ReportTabella(), QStringLiteral("Tabelle Informative"));
}

} // namespace reference
