#include "wizards/SalvaWizardMenu.h"

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "costing/RicetteNonPrezzabili.h"
#include "menus/RigheCarta.h"
#include "services/Funzioni.h"
#include "wizards/RegoleCaselle.h"
#include "services/Formato.h"
#include "services/FiguraCalcolata.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <QDateTime>

#include <optional>

namespace wizards {

namespace {
const QString kAllaCarta = QStringLiteral("010");
// Lines whose price worked out from the food cost is beyond their box,
// stored without one.
constexpr int kPrezzoRigaOltre = 1129;

// The first box whose text its rule refuses, told as the box tells it;
// true when every box holds what it takes.
bool CaselleAccettate(const DatiWizardMenu& d)
{
    const struct {
        const QString& testo;
        RegolaNumero regola;
        const QString& etichetta;
    } caselle[] = {{d.coperti, RegolaCoperti(), d.etichettaCoperti},
                   {d.iva, RegolaIva(), d.etichettaIva},
                   {d.doruVaze, RegolaDoruVaze(), d.etichettaDoruVaze}};
    // the menu's covers are its figure, not to be left out
    if (d.coperti.trimmed().isEmpty()) {
        Messaggio(QStringLiteral("002") + d.etichettaCoperti.trimmed());
        return false;
    }
    for (const auto& c : caselle)
        if (const std::optional<QString> rifiuto = RifiutoTesto(c.etichetta, c.testo, c.regola)) {
            if (!rifiuto->isEmpty())
                MostraBox(*rifiuto, 48);
            return false;
        }
    return true;
}

// Why the menus' costs could not be recomputed, in words that do not
// contradict the menu saved: a figure beyond its box is named with its
// menu and the box's range; an archive's error, or another failure, told
// as the critical box tells it.
QString MotivoSenzaCosti(const std::exception& e)
{
    if (const auto* oltre = dynamic_cast<const FiguraFuoriCasella*>(&e))
        return oltre->motivo();
    // a menu that cannot be costed, named with the recipe and the product
    // or row, or its covers
    if (const auto* fermo = dynamic_cast<const costing::RicalcoloFermato*>(&e))
        return fermo->motivo();
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e))
        return DescrizioneErrore(d->number(), d->description());
    const ErroreLetto letto = LeggiErrore(e);
    return DescrizioneErrore(letto.numero, letto.descrizione);
}

// A figure as its box reads it, 0 for none.
double Cifra(const QString& testo)
{
    return NumeroDigitato(testo).value_or(0.0);
}

// A line's price the à la carte pricing gives: nullopt when the price worked
// out is beyond the line's price box (a food cost of a hundredth of a percent
// on a dish that costs thousands): the line is stored without a price, as
// the menu editor keeps a line's price and not one beyond its box.
struct PrezziCarta {
    QVector<std::optional<double>> prezzi;   // in the order of the chosen items
    QStringList oltre;                       // the lines priced beyond their box, by name
};

// The prices the lines of an à la carte menu store, in the order of the
// chosen items, as the menu editor gives them: each product line from its
// serving cost at its percentage and the VAT rate (the line panel), every
// recipe line from the serving of its weights (the editor's recomputation).
PrezziCarta PrezziRigheCarta(const DatiWizardMenu& d, const QString& percentuale, dao::Database db)
{
    menus::RigheMenu righe;
    for (const QStringList& scelti : d.scelti)
        for (const QString& elemento : scelti) {
            const Candidato v = LeggiCandidato(elemento);
            menus::NuovaRiga n;
            n.descrizione = v.descrizione;
            n.tipo = v.tipo;
            n.perc = percentuale;
            righe.Aggiungi(v.id.trimmed(), n, {d.coperti, d.grammatura.toInt()});
        }
    QList<int> oltre;
    for (int i = 1; i <= righe.UBound(); ++i) {
        menus::RigaMenu& r = righe[i];
        // A recipe line is priced from the serving of its weights below; a
        // price given it here would stand as one the cook put on it.
        if (r.Tipo == QLatin1String("R"))
            continue;
        const QString costo = FormattaNumero(menus::CostoServizioRiga(r.Codice, r.Tipo, db), G().MascheraBase);
        const menus::PrezzoRiga p = menus::CalcolaRigaCarta(costo, percentuale, d.iva);
        r.Finale = p.finale;
        if (p.oltre)
            oltre << i;
    }
    menus::CalcoliRicetteCarta(kAllaCarta, d.iva, righe, db, &oltre);
    PrezziCarta c;
    for (int i = 1; i <= righe.UBound(); ++i) {
        if (oltre.contains(i)) {
            c.prezzi << std::nullopt;
            c.oltre << righe[i].Descrizione;
        } else {
            c.prezzi << righe[i].Finale;
        }
    }
    return c;
}

// The first chosen recipe (in page order) whose cost would leave a product
// out, with that product: the menu's cost and its lines' prices would
// leave it out too.
std::optional<costing::ProdottoEscluso> RicettaEsclusa(const DatiWizardMenu& d, dao::Database db)
{
    QStringList codici;
    for (const QStringList& scelti : d.scelti)
        for (const QString& elemento : scelti) {
            const Candidato v = LeggiCandidato(elemento);
            if (v.tipo == QLatin1String("R"))
                codici << v.id.trimmed();
        }
    return costing::PrimaNonPrezzabile(codici, db);
}

// What stops every recalculation from costing the new menu with the chosen
// items (a priced product whose purchase unit holds nothing, a recipe row
// without a quantity or with one that is no number): the menu editor
// refuses its save in the same words. An à la carte menu is asked too: its
// lines are priced from the same costs. A menu without a type stores no
// figure worked out from a cost.
std::optional<costing::RicalcoloFermato> MenuFermato(const DatiWizardMenu& d, dao::Database db)
{
    if (!d.tipoScelto)
        return std::nullopt;
    QVector<costing::LineaDelMenu> linee;
    for (const QStringList& scelti : d.scelti)
        for (const QString& elemento : scelti) {
            const Candidato v = LeggiCandidato(elemento);
            linee.append({v.tipo, v.id});
        }
    return costing::MenuNonCostabile(db, d.descrizione, linee);
}
} // namespace

bool CopertiValidi(const QString& coperti)
{
    return StatoTesto(coperti, RegolaCoperti()) == StatoNumero::Valida;
}

EsitoWizardMenu SalvaWizardMenu(const DatiWizardMenu& d, dao::Database db)
{
    EsitoWizardMenu esito;
    if (!CaselleAccettate(d))
        return esito;
    // A menu holds each recipe and each product once: the menu editor would
    // show one line of the two and could never save the menu.
    if (const std::optional<Gemelli> g = PrimiGemelli(d.scelti)) {
        Messaggio(QStringLiteral("811") + LeggiCandidato(g->primo).descrizione);
        return esito;
    }

    dao::Workspace ws = db.workspace();
    TransazioneRiprovata transazione(ws, 0);
    try {
        dao::Recordset menu = db.OpenRecordset(QStringLiteral("Menu"), dao::dbOpenTable);
        menu.setIndex(QStringLiteral("Id_Menu"));
        dao::Recordset gruppi = db.OpenRecordset(QStringLiteral("Menu_Gruppi"), dao::dbOpenTable);
        gruppi.setIndex(QStringLiteral("Id_MenuGruppo"));
        dao::Recordset righe = db.OpenRecordset(QStringLiteral("Menu_Ricette"), dao::dbOpenTable);
        righe.setIndex(QStringLiteral("Id_MenuRicetta"));

        transazione.inizia();

        // Such a recipe is refused as the menu editor refuses it: nothing
        // written, the wizard as the cook left it.
        if (const std::optional<costing::ProdottoEscluso> escluso = RicettaEsclusa(d, db)) {
            transazione.annulla();
            MostraBox(costing::TestoNonSalvato(*escluso), 48);
            return esito;
        }
        if (const std::optional<costing::RicalcoloFermato> fermo = MenuFermato(d, db)) {
            transazione.annulla();
            MostraBox(fermo->testoBox(), fermo->stileBox());
            return esito;
        }

        menu.AddNew();
        const qint64 id = menu.Fields(QStringLiteral("Id_Menu")).Value().toLongLong();
        menu.Fields(QStringLiteral("Descrizione")).setValue(d.descrizione);
        if (d.tipoScelto)
            menu.Fields(QStringLiteral("Id_TipoMenu")).setValue(d.tipo);
        menu.Fields(QStringLiteral("Coperti")).setValue(d.coperti);
        menu.Fields(QStringLiteral("GrammaturaUsata")).setValue(d.grammatura);
        menu.Fields(QStringLiteral("Data")).setValue(QDateTime::currentDateTime());
        const double percentuale = Cifra(d.doruVaze);
        menu.Fields(QStringLiteral("AliquotaIVA")).setValue(Cifra(d.iva));
        menu.Fields(QStringLiteral("DoruVaze")).setValue(percentuale);

        for (int i = 0; i < d.gruppi.size(); ++i) {
            const QString& g = d.gruppi[i];
            gruppi.AddNew();
            gruppi.Fields(QStringLiteral("Id_Menu")).setValue(id);
            gruppi.Fields(QStringLiteral("Id_Gruppo")).setValue(g.left(4));
            gruppi.Fields(QStringLiteral("Titolo")).setValue(g.mid(5));
            gruppi.Fields(QStringLiteral("Posizione")).setValue(i + 1);
            gruppi.Update();
        }

        db.Execute(QStringLiteral("DELETE FROM Menu_Ricette WHERE Id_Menu = ?"), QVariantList{id}, dao::dbFailOnError);

        const qint64 coperti = qint64(Cifra(d.coperti));
        const bool allaCarta = d.tipoScelto && d.tipo == kAllaCarta;
        const PrezziCarta carta = allaCarta ? PrezziRigheCarta(d, TestoPercentuale(percentuale), db) : PrezziCarta();
        int riga = 0;
        const qsizetype n = d.gruppi.size();
        for (int c = 0; c < kCorsi; ++c) {
            const QString gruppo = QLatin1String(CorsiWizardMenu()[c].gruppo);
            const QStringList& scelti = d.scelti[c];
            for (qsizetype j = 0; j < scelti.size(); ++j) {
                const Candidato v = LeggiCandidato(scelti[j]);
                righe.AddNew();
                righe.Fields(QStringLiteral("Id_Menu")).setValue(id);
                righe.Fields(QStringLiteral("Id_Gruppo")).setValue(gruppo);
                righe.Fields(QStringLiteral("Id_Ricetta")).setValue(v.id.trimmed());
                righe.Fields(QStringLiteral("Descrizione")).setValue(v.descrizione);
                righe.Fields(QStringLiteral("Tipo")).setValue(v.tipo);
                righe.Fields(QStringLiteral("Porzioni_Coperti")).setValue(coperti);
                righe.Fields(QStringLiteral("Posizione")).setValue(n + 1 + j);
                righe.Fields(QStringLiteral("GrammaturaUsata")).setValue(d.grammatura);
                if (allaCarta) {
                    righe.Fields(QStringLiteral("Perc")).setValue(percentuale);
                    // a price beyond its box is no price: the line has none
                    if (const std::optional<double> prezzo = carta.prezzi.value(riga))
                        righe.Fields(QStringLiteral("Importo")).setValue(*prezzo);
                }
                ++riga;
                righe.Update();
            }
        }

        menu.Update();
        // The stored costs of the new menu, so lists, searches and quotes
        // show it at its cost before anyone saves it in the editor. Only
        // this menu is costed: an older one the engine cannot cost is none
        // of this save's business. Should the new one not be costed after
        // all, the work is a level of its own, given up alone and told.
        // Whatever stops it (a figure beyond its box, an error of the
        // archive, any other failure) ends that level alone, as it began.
        std::optional<QString> senzaCosti;
        try {
            // The products without a price it counts at 0 go unnamed here:
            // the menu editor names those of the new menu as it opens it.
            InTransazioneSenzaBox(ws, 0, [&](TransazioneRiprovata&) { RicalcolaMenu(db, id); });
        } catch (const std::exception& e) {
            senzaCosti = MotivoSenzaCosti(e);
        }
        transazione.conferma();
        esito.salvato = true;
        esito.id = id;
        menu.Close();
        gruppi.Close();
        righe.Close();
        if (senzaCosti)
            Messaggio(QStringLiteral("812") + *senzaCosti);
        // The lines left without a price are named, with the way to price them.
        if (!carta.oltre.isEmpty()) {
            QStringList nomi;
            for (const QString& n : carta.oltre)
                nomi << TestoMessaggio(1017).arg(ValoreMostrato(n));
            MostraBox(TestoMessaggio(kPrezzoRigaOltre)
                          .arg(nomi.join(QStringLiteral(", ")),
                               vb::Format(menus::RegolaFinale().massimo, QStringLiteral("###,###,##0"))),
                      48);
        }
    } catch (const std::exception& e) {
        transazione.annulla();
        const auto* errore = dynamic_cast<const dao::DaoError*>(&e);
        if (errore && errore->number() == dao::err::DuplicateKey)
            Messaggio(QStringLiteral("17"));
        else
            ErroreCritico(QStringLiteral("#001"), e);
    }
    return esito;
}

} // namespace wizards
