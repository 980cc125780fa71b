/*
 * Runs the card and table menu print commands, each as a chain that stops at the first step giving
 * nothing. A record id comes from an open window through the registry or from a search result key,
 * and most commands check it as digits only. A dialog, where there is one, then asks for the
 * layout or language. The cards are prepared before the report is started, because the print call
 * itself is handed no recipe id.
 */
#include "printing/ComandiSchede.h"
#include "printing/CostiStampati.h"
#include "printing/FrmStampeMenu.h"
#include "printing/SchedaRicetta.h"
#include "printing/SchedeRicette.h"
#include "printing/StampaReport.h"
#include "printing/Stampe.h"

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// A record id that may go into a selection formula: digits only.
bool idValido(const QString& id)
{
    // One or more digits, so an empty text and the "-1" of a window with nothing loaded both fail
    // here and need no test of their own.
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    return cifre.match(id).hasMatch();
}

// Gives the window only when it is loaded and declares every procedure listed; one missing
// procedure counts the same as no window, so callers test a single null.
QWidget* finestraCon(const QString& nome, const QStringList& procedure)
{
    QWidget* w = Finestre().finestra(nome);
    if (!w)
        return nullptr;
    for (const QString& p : procedure)
        if (!Finestre().haProcedura(w, p))
            return nullptr;
    return w;
}

QWidget* finestraRicette()
{
    // ModificheInSospeso is not required here: the print command tests for it separately and can
    // do without it.
    return finestraCon(QStringLiteral("Ricette"), {proc::RicettaSelezionata, proc::Applica});
}

QWidget* finestraMenu()
{
    return finestraCon(QStringLiteral("Menu"), {proc::MenuSelezionato});
}

// The id and type of the menu selected in the menu editor; no id when none.
std::optional<QPair<QString, QString>> menuSelezionato()
{
    QWidget* w = finestraMenu();
    QVariant risultato;
    if (!w || !Finestre().chiama(w, proc::MenuSelezionato, {}, &risultato))
        return std::nullopt;
    // Missing list entries read as empty text: without an id the menu is refused just below, while
    // an empty type is passed on and later selects the "B" template.
    const QStringList menu = risultato.toStringList();
    const QString id = menu.value(0).trimmed();
    if (!idValido(id))
        return std::nullopt;
    return QPair<QString, QString>{id, menu.value(1).trimmed()};
}

// A card shows the covers of a menu only: the covers column of every recipe
// is cleared before a single card.
bool azzeraCoperti()
{
    // Both single card commands stop when this gives false, so no card is prepared after a failed
    // update.
    return Protetto(QStringLiteral("#050"), [] {
        G().DB.Execute(QStringLiteral("UPDATE Ricette SET Coperti = null"), dao::dbFailOnError);
    });
}

} // namespace

std::optional<SceltaScheda> ChiediScheda()
{
    Stampe dialogo(QApplication::activeWindow());
    dialogo.setTipoSt(Stampe::SchedaRicetta);
    dialogo.exec();
    // Handles the events still queued when the dialog closes before the caller starts preparing
    // and printing.
    QCoreApplication::processEvents();
    if (dialogo.Annullato)
        return std::nullopt;
    return SceltaScheda{dialogo.NomeReport, dialogo.SchedeBase()};
}

std::optional<QString> ChiediLinguaMenu()
{
    FrmStampeMenu dialogo(QApplication::activeWindow());
    dialogo.exec();
    if (dialogo.Annullato)
        return std::nullopt;
    return dialogo.Lingua();
}

QString ModelloMenuDaTavola(const QString& tipoMenu, const QString& lingua)
{
    // The type is trimmed before the comparison but the language is not. Type "010" with "M"
    // builds "Menu" + "M" + "C" + ".rpt"; any language other than exactly "M" adds no letter.
    const bool carta = tipoMenu.trimmed() == QLatin1String("010");
    const bool tutte = lingua == QLatin1String("M");
    return QStringLiteral("Menu") + (tutte ? QStringLiteral("M") : QString()) + (carta ? QLatin1Char('C') : QLatin1Char('B'))
        + QStringLiteral(".rpt");
}

bool SchedaRicettaApertaDisponibile()
{
    // The same lookup the command starts with, so the menu item and the command agree on whether
    // the window can be used.
    return finestraRicette() != nullptr;
}

void StampaSchedaRicettaAperta()
{
    QWidget* ricette = finestraRicette();
    if (!ricette)
        return;
    // Pending edits are stored first, without asking; a save that is refused
    // or fails prints nothing (the card would not show what the user sees).
    QVariant inSospeso(true);
    // The flag starts as true, so a window that does not declare this procedure is treated as
    // having pending edits and is saved anyway.
    if (Finestre().haProcedura(ricette, proc::ModificheInSospeso))
        Finestre().chiama(ricette, proc::ModificheInSospeso, {}, &inSospeso);
    if (inSospeso.toBool()) {
        QVariant salvata;
        if (!Finestre().chiama(ricette, proc::Applica, {}, &salvata) || !salvata.toBool())
            return;
    }
    // The recipe it has loaded; a course or base-group node holds none.
    QVariant id;
    // Asked after the save, so the id is the one the window holds once its edits are stored.
    Finestre().chiama(ricette, proc::RicettaSelezionata, {}, &id);
    const QString idRicetta = id.toString().trimmed();
    if (!idValido(idRicetta))
        return;

    const std::optional<SceltaScheda> scelta = ChiediScheda();
    // The order matters: a cancelled dialog ends the command before the covers of all recipes are
    // cleared in the archive.
    if (!scelta || !azzeraCoperti())
        return;
    PreparaSchedeRicette(schede::Singola, idRicetta, scelta->schedeBase);
    StampaSchedeRicette(scelta->nomeReport, true);
}

bool MenuApertoDisponibile()
{
    return finestraMenu() != nullptr;
}

void StampaSchedeMenuAperto()
{
    const auto menu = menuSelezionato();
    if (!menu)
        return;
    const std::optional<SceltaScheda> scelta = ChiediScheda();
    if (!scelta)
        return;
    // The covers column is not cleared on this path, unlike before a single card.
    PreparaSchedeRicette(schede::Menu, menu->first, scelta->schedeBase);
    StampaSchedeRicette(scelta->nomeReport);
}

void StampaMenuDaTavolaAperto()
{
    const auto menu = menuSelezionato();
    if (!menu)
        return;
    const std::optional<QString> lingua = ChiediLinguaMenu();
    if (!lingua)
        return;
    stampe::StampaMenuDaTavola(ModelloMenuDaTavola(menu->second, *lingua), menu->first);
}

void StampaSchedaRicettaRicerca(const QString& chiave)
{
    // The key is one letter followed by the id: "R12" gives "12", and a key with nothing after the
    // letter gives an empty id, refused below.
    const QString id = chiave.mid(1).trimmed();
    if (!idValido(id) || !azzeraCoperti())
        return;
    const SchedaPreparata scheda = PreparaSchedaRicetta(id);
    if (!scheda.ricettaEsiste)
        return;
    QVariantMap parametri;
    if (scheda.escluso)
        parametri.insert(QStringLiteral("CostoEscluso"), true);
    // The id goes into the formula unquoted, which works because only digits get this far: "R12"
    // selects {Ricette.Id_Ricetta} = 12.
    StampaReport(G().PercorsoProgramma + QStringLiteral("Ricetta.rpt"), QStringLiteral("Scheda Ricetta"),
                 QStringLiteral("{Ricette.Id_Ricetta} = ") + id, parametri);
    stampe::NominaEscluso(scheda.escluso);
}

bool StampaSchedeRicercaRicette(const QStringList& chiavi)
{
    if (chiavi.isEmpty())
        return true;
    const std::optional<SceltaScheda> scelta = ChiediScheda();
    if (!scelta)
        return false;
    QStringList ids;
    for (const QString& chiave : chiavi)
        ids << chiave.mid(1).trimmed();
    PreparaSchedeRicette(schede::Ricette, schede::ListaIdRicette(ids), scelta->schedeBase);
    StampaSchedeRicette(scelta->nomeReport);
    return true;
}

bool StampaSchedeMenuRicerca(const QString& chiave)
{
    const QString id = chiave.mid(1).trimmed();
    // An unusable key gives true, since false is kept for a cancelled dialog.
    if (!idValido(id))
        return true;
    const std::optional<SceltaScheda> scelta = ChiediScheda();
    if (!scelta)
        return false;
    PreparaSchedeRicette(schede::Menu, id, scelta->schedeBase);
    StampaSchedeRicette(scelta->nomeReport);
    return true;
}
