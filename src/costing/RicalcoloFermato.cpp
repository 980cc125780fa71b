/*
 * Turns stored data that cannot give a cost into a RicalcoloFermato whose text names the recipe,
 * product or menu at fault. RicetteDaCostare gathers the excluded recipes when it is built, and
 * its Controlla methods then throw as each recipe's turn comes. ControllaNelMenu runs the same
 * checks for a recipe served by a menu and rethrows what they raise with the menu's name around
 * it. LineeNonCostabili puts a whole menu through those checks but catches each refusal and hands
 * it back as a value, one slot a line, so a caller can ask beforehand what a recalculation would
 * throw.
 */
#include "costing/RicalcoloFermato.h"

#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "services/Lingua.h"

#include <algorithm>

namespace costing {

// The what() text is the same for every reason; the names are found only in `motivo` and `testo`.
RicalcoloFermato::RicalcoloFermato(const QString& motivo, const QString& testo)
    : std::runtime_error("a recalculation stopped before writing a figure its data cannot give")
    , ErroreDetto(testo, 48)
    , m_motivo(motivo)
{
}

namespace {

// The reason and, below it, that nothing was saved.
RicalcoloFermato NullaSalvato(const QString& motivo)
{
    // The bare reason is kept apart from the box text because NelMenu puts it inside another
    // message: with the closing line already in it, that line would appear twice.
    return RicalcoloFermato(motivo, motivo + QLatin1Char('\n') + TestoMessaggio(MsgNullaSalvato));
}

// A row whose quantity is not there, or is no number, would cost and weigh
// nothing: the first one (in the recipe's order) is named. `leggibile` is
// whether the row's numbers could be read.
void ControllaRiga(dao::Database& db, qint64 ricetta, qint64 prodotto, const std::optional<double>& quantita,
                   bool leggibile)
{
    // Tested before the quantity, so a row that could not be read is reported as unreadable even
    // when its quantity is empty as well.
    if (!leggibile)
        throw RicalcoloFermato::QuantitaIlleggibile(NomeRicetta(db, ricetta), NomeProdotto(db, prodotto));
    if (!quantita)
        throw RicalcoloFermato::SenzaQuantita(NomeRicetta(db, ricetta), NomeProdotto(db, prodotto));
}

} // namespace

RicalcoloFermato RicalcoloFermato::NonPrezzabile(const ProdottoEscluso& escluso)
{
    // A save refused whole says so as the recipe and menu windows do.
    RicalcoloFermato f(TestoMessaggio(escluso.pezzoSenzaPeso ? MsgRicettaNonCostabilePezzo : MsgRicettaNonCostabile)
                           .arg(ValoreMostrato(escluso.ricetta), ValoreMostrato(escluso.prodotto)),
                       TestoNonSalvato(escluso));
    // Set here and copied by NelMenu; the other factories leave it empty, so a filled escluso()
    // marks this reason.
    f.m_escluso = escluso;
    return f;
}

RicalcoloFermato RicalcoloFermato::SenzaQuantita(const QString& ricetta, const QString& prodotto)
{
    // Both names go into one arg call, which fills the places in a single pass: a description that
    // itself contains "%2" is left as it is, where chained calls would replace it.
    return NullaSalvato(TestoMessaggio(MsgRigaSenzaQuantita).arg(ValoreMostrato(ricetta), ValoreMostrato(prodotto)));
}

RicalcoloFermato RicalcoloFermato::QuantitaIlleggibile(const QString& ricetta, const QString& prodotto)
{
    return NullaSalvato(TestoMessaggio(MsgRigaIlleggibile).arg(ValoreMostrato(ricetta), ValoreMostrato(prodotto)));
}

RicalcoloFermato RicalcoloFermato::PezzoNonPesato(const QString& ricetta, const QString& prodotto)
{
    return NullaSalvato(
        TestoMessaggio(MsgRicettaNonCostabilePezzo).arg(ValoreMostrato(ricetta), ValoreMostrato(prodotto)));
}

RicalcoloFermato RicalcoloFermato::ProdottoNelMenu(const QString& menu, const QString& prodotto)
{
    return NullaSalvato(TestoMessaggio(MsgProdottoNelMenu).arg(ValoreMostrato(menu), ValoreMostrato(prodotto)));
}

RicalcoloFermato RicalcoloFermato::SenzaCoperti(const QString& menu)
{
    const QString coperti =
        TestoLingua(QStringLiteral("Menu.pnl1.2.C"), QStringLiteral("Numero di coperti")).trimmed();
    return NullaSalvato(TestoMessaggio(MsgMenuSenzaCoperti).arg(ValoreMostrato(menu), coperti));
}

RicalcoloFermato RicalcoloFermato::SenzaPorzioni(const QString& menu, const QString& riga)
{
    // the caption of the line's portions in the menu window, where the cook
    // types them
    const QString porzioni =
        TestoLingua(QStringLiteral("Menu.pnl3.0.C"), QStringLiteral("Numero di porzioni")).trimmed();
    return NullaSalvato(
        TestoMessaggio(MsgRigaSenzaPorzioni).arg(ValoreMostrato(menu), ValoreMostrato(riga), porzioni));
}

RicalcoloFermato RicalcoloFermato::NelMenu(const QString& menu) const
{
    RicalcoloFermato f = NullaSalvato(TestoMessaggio(MsgMenuNonCostabile).arg(ValoreMostrato(menu), m_motivo));
    f.m_escluso = m_escluso;
    return f;
}

QString NomeProdotto(dao::Database& db, qint64 id)
{
    return NomeRecord(db, QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?"), id);
}

RicetteDaCostare::RicetteDaCostare(dao::Database& db, const QVector<qint64>& ricette)
    : m_escluse(RicetteNonPrezzabili(ricette, db))
{
}

RicetteDaCostare RicetteDaCostareNel(dao::Database& db, const QVector<qint64>& ricette,
                                     ContestoSalvataggio* salvataggio)
{
    // The answer about the products is asked for once and kept in `salvataggio`, so later calls in
    // the same save reuse it; nothing here refreshes it if products change in between. When it is
    // false, the object returned excludes no recipe and the search for them is spared, but its
    // Controlla overloads that take rows still refuse a bad quantity.
    if (salvataggio && !ricette.isEmpty()) {
        if (!salvataggio->prodottiNonPrezzabili)
            salvataggio->prodottiNonPrezzabili = ProdottiNonPrezzabili(db);
        if (!*salvataggio->prodottiNonPrezzabili)
            return RicetteDaCostare();
    }
    return RicetteDaCostare(db, ricette);
}

void RicetteDaCostare::Controlla(qint64 ricetta) const
{
    // A recipe that was not in the list given to the constructor passes too, since no entry is all
    // this looks for.
    if (const auto e = m_escluse.constFind(ricetta); e != m_escluse.cend())
        throw RicalcoloFermato::NonPrezzabile(*e);
}

void RicetteDaCostare::Controlla(dao::Database& db, qint64 ricetta, const QVector<RigaProdotto>& righe) const
{
    // Rows come before the exclusion: a recipe with both faults is reported for its first bad row.
    for (const RigaProdotto& r : righe)
        ControllaRiga(db, ricetta, r.prodotto->idProdotto, r.quantita, r.leggibile);
    Controlla(ricetta);
}

void RicetteDaCostare::ControllaNelMenu(dao::Database& db, const QString& menu, qint64 ricetta,
                                        const QVector<RigaProdotto>* righe, const PesiServizio* pesi) const
{
    try {
        if (righe)
            Controlla(db, ricetta, *righe);
        else
            Controlla(ricetta);
        // (a priced one is named above as a cost leaving the product out)
        if (righe && pesi && pesi->porzioni > 0 && !(pesi->pesoOttenuto > 0))
            for (const RigaProdotto& r : *righe) {
                // Reached only for a recipe with portions but no obtained weight: with 10 portions
                // and an obtained weight of 0 the rows are examined, with 1200 none is. A product
                // whose figures could not be read is passed over, as they cannot be judged.
                const Ingrediente& p = *r.prodotto;
                if (p.leggibile && PezzoSenzaPeso(p.qtaContenuta, p.misura, p.pesoRiferimento))
                    throw RicalcoloFermato::PezzoNonPesato(NomeRicetta(db, ricetta), NomeProdotto(db, p.idProdotto));
            }
    } catch (const RicalcoloFermato& f) {
        // Only refusals are reworded; a database error goes through unchanged.
        throw f.NelMenu(menu);
    }
}

void ControllaProdottoNelMenu(dao::Database& db, const QString& menu, qint64 prodotto,
                              const std::optional<double>& prezzo, const QVariant& qtaContenuta)
{
    if (prezzo && ContenutoRifiutato(Numero(qtaContenuta)))
        throw RicalcoloFermato::ProdottoNelMenu(menu, NomeProdotto(db, prodotto));
}

QVector<std::optional<RicalcoloFermato>> LineeNonCostabili(dao::Database& db, const QString& menu,
                                                           const QVector<LineaDelMenu>& linee)
{
    struct Linea {
        // Index in `linee`, not in `lette`: lines without an id are dropped, so the two drift
        // apart. If the second of three lines has no id, `lette` holds positions 0 and 2 and slot
        // 1 of the result stays empty.
        int posizione;
        bool ricetta;
        qint64 id;
    };
    QVector<std::optional<RicalcoloFermato>> fermi(linee.size());
    QVector<Linea> lette;
    QVector<qint64> ricette, prodotti;
    for (int i = 0; i < linee.size(); ++i) {
        const LineaDelMenu& l = linee[i];
        const std::optional<qint64> id = IdDa(QVariant(l.codice.trimmed()));
        if (!id)
            continue;          // no id: no recipe or product to cost
        const bool ricetta = l.tipo == QLatin1String("R");
        lette.append({i, ricetta, *id});
        (ricetta ? ricette : prodotti).append(*id);
    }
    // unique removes only neighbouring equals, hence the sort first: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7.
    for (QVector<qint64>* ids : {&ricette, &prodotti}) {
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    // What the recalculation reads of them, read as it reads it.
    TabellaProdotti prodottiRighe;
    const QHash<qint64, ServizioRighe> servizi =
        ricette.isEmpty() ? QHash<qint64, ServizioRighe>() : LeggiServizi(db, ricette, prodottiRighe);
    const RicetteDaCostare costabili(db, ricette);
    struct Prodotto {
        std::optional<double> prezzo;
        QVariant qtaContenuta;
        bool leggibile = true;
    };
    QHash<qint64, Prodotto> datiProdotti;
    if (!prodotti.isEmpty())
        PerBlocchi(db, QStringLiteral("SELECT Id_Prodotto, Prezzo, QtaContenuta FROM Prodotti WHERE Id_Prodotto IN (%1)"),
                   Varianti(prodotti), [&](const dao::Recordset& rs) {
            Prodotto p;
            p.qtaContenuta = rs.Fields(2).Value();
            try {
                p.prezzo = Numero(rs, 1);
                // The result is dropped on purpose: the call only finds out whether the content
                // can be read. A throw from either reading marks this product alone, where letting
                // it out would lose the answer for all the lines.
                Numero(p.qtaContenuta);
            } catch (...) {
                p.leggibile = false;
            }
            datiProdotti.insert(Intero(rs, 0), p);
        });
    for (const Linea& l : std::as_const(lette)) {
        try {
            if (l.ricetta) {
                const auto dati = servizi.constFind(l.id);
                const bool letta = dati != servizi.cend();
                // A recipe with no entry in `servizi` is passed with null rows and weights, so
                // only its exclusion is checked.
                costabili.ControllaNelMenu(db, menu, l.id, letta ? &dati->righe : nullptr,
                                           letta ? &dati->pesi : nullptr);
            } else if (const auto p = datiProdotti.constFind(l.id); p != datiProdotti.cend() && p->leggibile) {
                ControllaProdottoNelMenu(db, menu, l.id, p->prezzo, p->qtaContenuta);
            }
        } catch (const RicalcoloFermato& f) {
            // Caught inside the loop, so one refused line does not keep the following ones from
            // being checked.
            fermi[l.posizione] = f;
        }
    }
    return fermi;
}

std::optional<RicalcoloFermato> MenuNonCostabile(dao::Database& db, const QString& menu,
                                                 const QVector<LineaDelMenu>& linee)
{
    // Every line is checked before the first refusal is picked, so this costs as much as asking
    // for them all.
    for (const std::optional<RicalcoloFermato>& f : LineeNonCostabili(db, menu, linee))
        if (f)
            return f;
    return std::nullopt;
}

void RicetteDaCostare::Controlla(dao::Database& db, qint64 ricetta, const QVector<Ingrediente>& righe) const
{
    // Same order as the overload for RigaProdotto, for rows that carry the product's id and the
    // quantity themselves.
    for (const Ingrediente& r : righe)
        ControllaRiga(db, ricetta, r.idProdotto, r.quantita, r.leggibile);
    Controlla(ricetta);
}

} // namespace costing
