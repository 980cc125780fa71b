#include "analysis/Registra.h"

#include "analysis/AnalisiCosti.h"

#include "printing/StampaReport.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "shell/Comandi.h"

#include <QCoreApplication>

namespace analysis {

namespace {

AnalisiCosti* finestra()
{
    return qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
}

} // namespace

void StampaAnalisiCosti()
{
    AnalisiCosti* w = finestra();
    if (!w)
        return;
    if (w->SalvaAttivo()) {
        const int r = Messaggio(QStringLiteral("014"), vbTrue);
        if (r == vbCancel)
            return;
        if (r == vbYes) {
            if (!w->ControllaDati())
                return;
            w->Toolbar1_ButtonClick(QStringLiteral("Salva"));
            if (w->SalvaAttivo())
                return;
        }
    }
    // An analysis never stored has no rows to print. A stored one prints
    // as stored: the rows are rewritten from the screen only when the screen
    // holds no unsaved change.
    if (!w->SalvaDatiReport())
        return;
    QCoreApplication::processEvents();
    StampaReport(G().PercorsoProgramma + QStringLiteral("AnalisiCosti.rpt"), QStringLiteral("Analisi Costi"),
                 QStringLiteral("{x rptAnalisiCosti.Progr} = ") + QString::number(w->ProgrCorrente()));
}

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("AnalisiCosti"), QStringLiteral("ANALISICOSTI"), QString(),
                             [] { return new AnalisiCosti; }});
    shell::RegistraComando(QStringLiteral("Menu_03_05"), StampaAnalisiCosti, [] { return finestra() != nullptr; });
    shell::Registro::istanza().notifica();
}

} // namespace analysis
