/*
 * Prints templates that need no dialog or window, all driven by one table that ties a menu item to
 * its template, folder, title and formula. The named functions and the command list both go
 * through EseguiStampaDiretta, which looks the item up and starts the report. A new direct print
 * therefore needs a table row first; the command list then picks it up by itself.
 */
#include "printing/ComandiStampa.h"
#include "printing/StampaReport.h"
#include "services/Globali.h"

const QList<StampaDiretta>& StampeDirette()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The receipts and issues lists both select on Carico.CS, with 'C' for one and 'S' for the
    // other.
    static const QList<StampaDiretta> stampe = {
        {QStringLiteral("Menu_03_09"), QStringLiteral("SpesaMenu.rpt"), true, QStringLiteral("Spesa menu"), QString()},
        {QStringLiteral("Menu_03_10"), QStringLiteral("EconAlberg.rpt"), true, QStringLiteral("Economia alberghiera"), QString()},
        {QStringLiteral("Menu_03_14"), QStringLiteral("Rubrica.rpt"), true, QStringLiteral("Rubrica"), QString()},
        {QStringLiteral("Menu_03_15"), QStringLiteral("SchedaImpEst.rpt"), true, QStringLiteral("Scheda Imprese Esterne"), QString()},
        {QStringLiteral("Menu_03_16_01"), QStringLiteral("ElencoFornitoriCompleto.rpt"), false,
         QStringLiteral("Elenco Fornitori Completo"), QString()},
        {QStringLiteral("Menu_03_16_02"), QStringLiteral("ElencoFornitoriSintetico.rpt"), false,
         QStringLiteral("Elenco Fornitori Sintetico"), QString()},
        {QStringLiteral("Menu_03_17_01"), QStringLiteral("ElencoCarico.rpt"), false, QStringLiteral("ElencoCarico"),
         QStringLiteral("{Carico.CS} = 'C'")},
        {QStringLiteral("Menu_03_18_01"), QStringLiteral("ElencoScarico.rpt"), false, QStringLiteral("Elenco Scarico"),
         QStringLiteral("{Carico.CS} = 'S'")},
        {QStringLiteral("Menu_03_19_01"), QStringLiteral("ElencoRettifiche.rpt"), false,
         QStringLiteral("Elenco Rettifiche"), QString()},
    };
    return stampe;
}

QString PercorsoModello(const StampaDiretta& stampa)
{
    const QString cartella = stampa.cartellaProgramma ? G().PercorsoProgramma : G().Impostazioni.PercorsoArchivi;
    // No separator is put between the two parts, so both folder settings have to end with one.
    return cartella + stampa.modello;
}

bool EseguiStampaDiretta(const QString& voce)
{
    for (const StampaDiretta& s : StampeDirette()) {
        if (s.voce == voce) {
            // A row without a formula passes an empty text, so the report runs with no selection.
            StampaReport(PercorsoModello(s), s.titolo, s.formula);
            return true;
        }
    }
    return false;
}

// These wrappers drop the result, so an item name that no longer matches its table row would print
// nothing and say nothing. Change the names in both places together.
void StampaSpesaMenu() { EseguiStampaDiretta(QStringLiteral("Menu_03_09")); }
void StampaEconomiaAlberghiera() { EseguiStampaDiretta(QStringLiteral("Menu_03_10")); }
void StampaRubrica() { EseguiStampaDiretta(QStringLiteral("Menu_03_14")); }
void StampaSchedaImpreseEsterne() { EseguiStampaDiretta(QStringLiteral("Menu_03_15")); }
void StampaElencoFornitoriCompleto() { EseguiStampaDiretta(QStringLiteral("Menu_03_16_01")); }
void StampaElencoFornitoriSintetico() { EseguiStampaDiretta(QStringLiteral("Menu_03_16_02")); }
void StampaElencoCarico() { EseguiStampaDiretta(QStringLiteral("Menu_03_17_01")); }
void StampaElencoScarico() { EseguiStampaDiretta(QStringLiteral("Menu_03_18_01")); }
void StampaElencoRettifiche() { EseguiStampaDiretta(QStringLiteral("Menu_03_19_01")); }

QList<QPair<QString, std::function<void()>>> ComandiStampaDiretta()
{
    QList<QPair<QString, std::function<void()>>> comandi;
    for (const StampaDiretta& s : StampeDirette()) {
        const QString voce = s.voce;
        // The lambda captures its own copy of the item name and looks the row up again when it
        // runs, so it does not depend on the loop variable.
        comandi.append({voce, [voce] { EseguiStampaDiretta(voce); }});
    }
    return comandi;
}
