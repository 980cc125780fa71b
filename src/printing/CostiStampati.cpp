/*
 * Works out which recipe lines of a menu must be printed without a cost figure, and prints menus
 * and quotes with that knowledge. A quote is first resolved to its menu, then follows the same
 * path. The result travels as report parameters plus the first excluded product, which is named in
 * the status line after the report call.
 */
#include "printing/CostiStampati.h"

#include "printing/StampaReport.h"
#include "services/Messaggi.h"
#include "services/StatoMessaggio.h"

#include <QVariantHash>

namespace stampe {

CostiStampati CostiMenuStampati(qint64 menu, dao::Database db)
{
    CostiStampati c;
    // The recipe lines in the menu's order, each by its line id.
    QStringList righe, codici;
    // The two lists grow in step, so the same index gives a line's id and its recipe code.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Id_MenuRicetta, Id_Ricetta FROM Menu_Ricette WHERE Id_Menu = ? AND Tipo = 'R' "
                       "ORDER BY Posizione, Id_MenuRicetta"),
        QVariantList{menu}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        righe << rs.Fields(0).Value().toString();
        codici << rs.Fields(1).Value().toString().trimmed();
    }
    rs.Close();
    if (codici.isEmpty())
        return c;
    const QHash<QString, costing::ProdottoEscluso> escluse = costing::RicetteNonPrezzabiliPerCodice(codici, db);
    if (escluse.isEmpty())
        return c;
    QVariantHash senzaCosto;
    for (qsizetype i = 0; i < codici.size(); ++i)
        if (const auto e = escluse.constFind(codici[i]); e != escluse.cend()) {
            senzaCosto.insert(righe[i], true);
            if (!c.escluso)
                c.escluso = *e;
        }
    c.parametri.insert(QStringLiteral("CostoEscluso"), true);
    c.parametri.insert(QStringLiteral("RigheSenzaCosto"), senzaCosto);
    return c;
}

CostiStampati CostiPreventivoStampati(qint64 preventivo, dao::Database db)
{
    std::optional<qint64> menu;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Id_Menu FROM Preventivi WHERE Id_Preventivo = ?"),
                                         QVariantList{preventivo}, dao::dbOpenSnapshot);
    if (!rs.Eof()) {
        bool numero = false;
        const qint64 id = rs.Fields(0).Value().toString().trimmed().toLongLong(&numero);
        // A quote with a null or empty menu fails the conversion, leaves `menu` unset and gives
        // the empty result, as does a quote that is not found.
        if (numero)
            menu = id;
    }
    rs.Close();
    return menu ? CostiMenuStampati(*menu, db) : CostiStampati();
}

void StampaConCosti(const QString& modello, const QString& titolo, const QString& formula,
                    const CostiStampati& costi)
{
    // The report call comes first, so the status message is written after it.
    StampaReport(G().PercorsoProgramma + modello, titolo, formula, costi.parametri);
    NominaEscluso(costi.escluso);
}

void NominaEscluso(const std::optional<costing::ProdottoEscluso>& escluso)
{
    if (escluso)
        ScriviStatoComposto([e = *escluso] { return costing::TestoCostoNonMostrato(e); }, true);
}

void StampaMenuDaTavola(const QString& modello, const QString& menu)
{
    CostiStampati costi;
    // A failed cost reading ends the command here, so no menu is printed with its exclusions
    // unknown.
    if (!Protetto(QString(), [&] { costi = CostiMenuStampati(menu.toLongLong()); }))
        return;
    StampaConCosti(modello, QStringLiteral("Menu da tavolo"), QStringLiteral("{Menu.Id_Menu} = ") + menu, costi);
}

void StampaPreventivoCliente(const QString& preventivo)
{
    CostiStampati costi;
    if (!Protetto(QString(), [&] { costi = CostiPreventivoStampati(preventivo.toLongLong()); }))
        return;
    StampaConCosti(QStringLiteral("Preventivo.rpt"), QStringLiteral("Preventivo cliente"),
                   QStringLiteral("{Preventivi.Id_Preventivo} = ") + preventivo, costi);
}

} // namespace stampe
