// The rewrites after a product save as one piece of work.

#include "costing/Costi.h"
#include "costing/RicetteNonPrezzabili.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "costing/RicalcoloFermato.h"

#include "services/FiguraCalcolata.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <algorithm>

namespace {

// A busy archive is tried again this many times, a second apart, when the
// work begins and when it commits (the product save's own count).
constexpr int kRiprove = 10;

// The message entry naming the base recipes of a circle.
constexpr int kMessaggioCircolo = 650;

} // namespace

QString costing::NomeRecord(dao::Database& db, const QString& sql, qint64 id)
{
    QString nome;
    try {
        dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
        if (!rs.Eof())
            nome = rs.Fields(0).Value().toString().trimmed();
        rs.Close();
    } catch (const std::exception&) {
        nome.clear();
    }
    return nome.isEmpty() ? QString::number(id) : nome;
}

QString costing::NomeRicetta(dao::Database& db, qint64 id)
{
    return NomeRecord(db, QStringLiteral("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?"), id);
}

QString RicalcoloFallito::testo() const
{
    if (m_ricetta.isEmpty())
        return QString();
    return DescrizioneErrore(number(), description()) + QLatin1Char('\n') + m_ricetta;
}

void RicalcoloFallito::Mostra(const QString& seguito) const
{
    if (!m_ricetta.isEmpty()) {
        MostraBox(seguito.isEmpty() ? testo() : testo() + QStringLiteral("\n\n") + seguito, 48);
        return;
    }
    const dao::DaoError e(number(), description());
    switch (costing::Procedura(m_procedura)) {
    case costing::Procedura::Basi: costing::ErroreBasi(e); break;
    case costing::Procedura::Ricette: costing::ErroreRicette(e); break;
    case costing::Procedura::Prezzi: costing::ErrorePrezzi(e); break;
    }
    if (!seguito.isEmpty())
        MostraBox(seguito, 48);
}

namespace {

// A failure of the rewrites, met in procedure `fase`, as the box shows it:
// a recipe that cannot be costed named; any other failure as it came.
[[noreturn]] void RilanciaFallito(costing::Procedura fase, dao::Database& db)
{
    try {
        throw;
    } catch (const RicalcoloFallito&) {
        throw;
    } catch (const FiguraFuoriCasella&) {
        // a figure beyond its box carries its own words and origin
        throw;
    } catch (const costing::RicalcoloFermato&) {
        // so does a recipe that cannot be costed, naming the product or row
        throw;
    } catch (const RicettaNonCalcolabile& e) {
        throw RicalcoloFallito(int(fase), e.number(), e.description(), costing::NomeRicetta(db, e.ricetta()));
    } catch (const std::exception& e) {
        const ErroreLetto letto = LeggiErrore(e);
        throw RicalcoloFallito(int(fase), letto.numero, letto.descrizione, QString());
    }
}

void AggiungiCircolo(QVector<qint64>& circolo, const QVector<qint64>& altri)
{
    for (qint64 id : altri)
        if (!circolo.contains(id))
            circolo.append(id);
}

} // namespace

EsitoRicalcolo RicalcolaNelSalvataggio(const QString& idProdotto, dao::Database db)
{
    using costing::Procedura;
    // Which procedure a failure belongs to: beginning is the first one's
    // work, committing the last one's.
    Procedura fase = Procedura::Basi;
    // The second hands its reads to the third, and both hand their recipe
    // figures to the save, which writes them once, at the end.
    costing::ContestoSalvataggio salvataggio;
    try {
        const qint64 idp = costing::IdNumerico(idProdotto);
        dao::Workspace ws = db.workspace();
        InTransazioneSenzaBox(ws, kRiprove, [&](TransazioneRiprovata&) {
            fase = Procedura::Basi;
            costing::RicalcolaBasi(db, idp, &salvataggio);
            fase = Procedura::Ricette;
            costing::RicalcolaRicette(db, idp, &salvataggio);
            fase = Procedura::Prezzi;
            costing::RicalcolaPrezzi(db, idp, &salvataggio);
            salvataggio.rinviate.Scrivi(db, fase);
            fase = Procedura::Prezzi;
        });
    } catch (const std::exception&) {
        RilanciaFallito(fase, db);
    }
    EsitoRicalcolo esito;
    esito.circolo = salvataggio.circolo;
    std::sort(esito.circolo.begin(), esito.circolo.end());
    return esito;
}

EsitoRicalcolo RicalcolaPerScarto(dao::Database db)
{
    using costing::Procedura;
    Procedura fase = Procedura::Basi;
    EsitoRicalcolo esito;
    try {
        dao::Workspace ws = db.workspace();
        // A busy archive met anywhere runs the whole work again: the rows
        // of one product are read afresh after the figures of another were
        // written, which a retried statement alone would not undo.
        InTransazioneIntera(ws, kRiprove, [&] {
            esito = EsitoRicalcolo();
            fase = Procedura::Basi;
            QVector<qint64> prodotti;
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT Prodotti.Id_Prodotto FROM Prodotti WHERE Prodotti.PercScarto Is Not Null "
                               "Or Prodotti.PercPerditaPeso Is Not Null"),
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                prodotti.append(costing::Intero(rs, 0));
            rs.Close();
            for (qint64 prodotto : std::as_const(prodotti)) {
                // Only the circles are taken from the context: the second
                // rewrite writes its figures at once, inside this work.
                costing::ContestoSalvataggio contesto;
                // a recipe figure carried beyond its box comes from the
                // product's waste, now counted or no longer
                const OrigineRicalcolo da(prodotto, TestoLingua(QStringLiteral("Prodotti.pnl1.54.C"),
                                                                QStringLiteral("% Scarto")));
                fase = Procedura::Basi;
                costing::RicalcolaBasi(db, prodotto, &contesto);
                fase = Procedura::Ricette;
                costing::RicalcolaRicette(db, prodotto, nullptr);
                AggiungiCircolo(esito.circolo, contesto.circolo);
            }
        });
    } catch (const std::exception&) {
        RilanciaFallito(fase, db);
    }
    std::sort(esito.circolo.begin(), esito.circolo.end());
    return esito;
}

bool RicalcolaDopoSalvataggio(const QString& idProdotto, dao::Database db)
{
    // Without a caller's transaction the work's own level is the
    // transaction, committed when the three have run.
    EsitoRicalcolo esito;
    try {
        esito = RicalcolaNelSalvataggio(idProdotto, db);
    } catch (const RicalcoloFallito& f) {
        if (CascataConEccezioni::attiva())
            throw;
        // Shown after the rollback, so no box waits with the archive held.
        f.Mostra();
        return false;
    } catch (const FiguraFuoriCasella& f) {
        if (CascataConEccezioni::attiva())
            throw;
        MostraBox(f.testoBox(), f.stileBox());
        return false;
    } catch (const costing::RicalcoloFermato& f) {
        if (CascataConEccezioni::attiva())
            throw;
        MostraBox(f.testoBox(), f.stileBox());
        return false;
    }
    AvvisaCircolo(esito.circolo, db);
    return true;
}

QString TestoCircolo(const QVector<qint64>& ricette, dao::Database db)
{
    if (ricette.isEmpty())
        return QString();
    QVector<qint64> ordinate = ricette;
    std::sort(ordinate.begin(), ordinate.end());
    ordinate.erase(std::unique(ordinate.begin(), ordinate.end()), ordinate.end());
    QStringList nomi;
    for (qint64 id : std::as_const(ordinate))
        nomi << costing::NomeRicetta(db, id);
    return TestoMessaggio(kMessaggioCircolo) + nomi.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void AvvisaCircolo(const QVector<qint64>& ricette, dao::Database db)
{
    const QString testo = TestoCircolo(ricette, db);
    if (!testo.isEmpty())
        MostraBox(testo, 48);
}
