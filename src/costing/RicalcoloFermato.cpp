#include "costing/RicalcoloFermato.h"

#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "services/Lingua.h"

namespace costing {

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
    return RicalcoloFermato(motivo, motivo + QLatin1Char('\n') + TestoMessaggio(MsgNullaSalvato));
}

} // namespace

RicalcoloFermato RicalcoloFermato::NonPrezzabile(const ProdottoEscluso& escluso)
{
    // A save refused whole says so as the recipe and menu windows do.
    return RicalcoloFermato(TestoMessaggio(escluso.pezzoSenzaPeso ? MsgRicettaNonCostabilePezzo : MsgRicettaNonCostabile)
                                .arg(ValoreMostrato(escluso.ricetta), ValoreMostrato(escluso.prodotto)),
                            TestoNonSalvato(escluso));
}

RicalcoloFermato RicalcoloFermato::SenzaQuantita(const QString& ricetta, const QString& prodotto)
{
    return NullaSalvato(TestoMessaggio(MsgRigaSenzaQuantita).arg(ValoreMostrato(ricetta), ValoreMostrato(prodotto)));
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
    return NullaSalvato(TestoMessaggio(MsgMenuNonCostabile).arg(ValoreMostrato(menu), m_motivo));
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
    if (const auto e = m_escluse.constFind(ricetta); e != m_escluse.cend())
        throw RicalcoloFermato::NonPrezzabile(*e);
}

void RicetteDaCostare::Controlla(dao::Database& db, qint64 ricetta, const QVector<RigaProdotto>& righe) const
{
    // A row without a quantity would cost and weigh nothing: the first one
    // (in the recipe's order) is named.
    for (const RigaProdotto& r : righe)
        if (!r.quantita && r.leggibile)
            throw RicalcoloFermato::SenzaQuantita(NomeRicetta(db, ricetta), NomeProdotto(db, r.prodotto->idProdotto));
    Controlla(ricetta);
}

void RicetteDaCostare::Controlla(dao::Database& db, qint64 ricetta, const QVector<Ingrediente>& righe) const
{
    for (const Ingrediente& r : righe)
        if (!r.quantita && r.leggibile)
            throw RicalcoloFermato::SenzaQuantita(NomeRicetta(db, ricetta), NomeProdotto(db, r.idProdotto));
    Controlla(ricetta);
}

} // namespace costing
