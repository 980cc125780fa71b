// The bounds of the stored recipe figures: one rule a column, the recipe
// window's box's, held wherever a route writes the figure.

#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "costing/Interni.h"

#include "services/FiguraCalcolata.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

namespace {

struct FiguraRicetta {
    const char* colonna;
    const char* didascalia;     // the Lingue row of the box's caption
    const char* italiano;
};

// The costs and prices the recipe window shows and the cost engine writes.
constexpr FiguraRicetta kFigure[] = {
    {"CostoKg", "Ricette.pnl1.20.C", "Costo al Kg"},
    {"CostoPorzione", "Ricette.pnl1.26.C", "Costo porz. a la carte"},
    {"CostoBanchetto", "Ricette.pnl1.18.C", "Costo porz. banchetto"},
    {"PrezzoV", "Ricette.pnl1.29.C", "Prezzo vendita Kg"},
    {"PrezzoVPorzione", "Ricette.pnl1.17.C", "Prezzo vend. a la carte"},
    {"PrezzoVBanchetto", "Ricette.pnl1.27.C", "Prezzo vend. banchetto"},
    {"Ricarico", "Ricette.pnl1.28.C", "% Ricarico"},
    {"DoruVaze", "Ricette.pnl1.38.C", "% Food cost"},
};

const FiguraRicetta* Figura(QStringView colonna)
{
    for (const FiguraRicetta& f : kFigure)
        if (colonna.compare(QLatin1String(f.colonna), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

thread_local OrigineRicalcolo* s_origine = nullptr;
// While the rewrites run on the archive as it stands, to learn whether the
// recipes' own data carry a figure beyond its box (FiguraOltreNeiDati): the
// entry whose words name such a figure; 0 otherwise.
thread_local int s_datiInArchivio = 0;

} // namespace

std::optional<RegolaNumero> RegolaFiguraRicetta(QStringView colonna)
{
    if (!Figura(colonna))
        return std::nullopt;
    const std::optional<figure::Figura> f = figure::FiguraColonna(u"Ricette", colonna);
    return f ? f->regola : std::nullopt;
}

QString NomeFiguraRicetta(QStringView colonna)
{
    const FiguraRicetta* f = Figura(colonna);
    if (!f)
        return colonna.toString();
    return NomeDidascalia(TestoLingua(QLatin1String(f->didascalia), QLatin1String(f->italiano)));
}

void ControllaFiguraRicetta(dao::Database& db, qint64 ricetta, QStringView colonna,
                            const std::optional<double>& valore)
{
    const std::optional<RegolaNumero> regola = RegolaFiguraRicetta(colonna);
    if (!regola || !valore)
        return;
    const auto figura = [&] {
        return TestoMessaggio(1041).arg(NomeFiguraRicetta(colonna), ValoreMostrato(costing::NomeRicetta(db, ricetta)));
    };
    if (s_datiInArchivio) {
        if (!FiguraAmmessa(*valore, *regola))
            throw FiguraFuoriCasella::DallaRicetta(figura(), ValoreMostrato(costing::NomeRicetta(db, ricetta)),
                                                   *valore, *regola, s_datiInArchivio);
        return;
    }
    ControllaFigura(
        *valore, *regola, figura, [&] { return OrigineRicalcolo::Testo(db); }, OrigineRicalcolo::Campo());
}

std::optional<FiguraFuoriCasella> FiguraOltreNeiDati(const QString& idProdotto, dao::Database db)
{
    // The three rewrites of a save of the product as it stands.
    return FiguraOltreNeiDati([&] { RicalcolaNelSalvataggio(idProdotto, db); }, 1127, db);
}

std::optional<FiguraFuoriCasella> FiguraOltreNeiDati(const std::function<void()>& ricalcolo, int messaggio,
                                                     dao::Database db)
{
    // The recalculation in a level that is always rolled back: nothing is
    // written, whatever it meets.
    struct Verifica {
        explicit Verifica(int messaggio) { s_datiInArchivio = messaggio; }
        ~Verifica() { s_datiInArchivio = 0; }
    };
    dao::Workspace ws = db.workspace();
    std::optional<FiguraFuoriCasella> oltre;
    TransazioneRiprovata prova(ws, 0);
    try {
        prova.inizia();
    } catch (const std::exception&) {
        return oltre;
    }
    try {
        const Verifica verifica(messaggio);
        ricalcolo();
    } catch (const FiguraFuoriCasella& f) {
        oltre = f;
    } catch (const std::exception&) {
        // another failure is the refused save's own to tell
    }
    prova.annulla();
    return oltre;
}

OrigineRicalcolo::OrigineRicalcolo(qint64 prodotto, const QString& didascalia, const QString& campo)
    : m_prodotto(prodotto), m_didascalia(didascalia), m_campo(campo), m_esterna(s_origine)
{
    s_origine = this;
}

OrigineRicalcolo::~OrigineRicalcolo()
{
    s_origine = m_esterna;
}

QString OrigineRicalcolo::Testo(dao::Database& db)
{
    qint64 prodotto = 0;
    QString didascalia;
    for (const OrigineRicalcolo* o = s_origine; o; o = o->m_esterna) {
        if (prodotto == 0)
            prodotto = o->m_prodotto;
        if (didascalia.isEmpty())
            didascalia = o->m_didascalia;
    }
    if (prodotto == 0)
        return QString();
    if (didascalia.isEmpty())
        didascalia = TestoLingua(QStringLiteral("Prodotti.pnl1.1.C"), QStringLiteral("Costo"));
    QString nome;
    try {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?"),
                                             QVariantList{prodotto}, dao::dbOpenSnapshot);
        if (!rs.Eof())
            nome = rs.Fields(0).Value().toString().trimmed();
        rs.Close();
    } catch (const std::exception&) {
        nome.clear();
    }
    if (nome.isEmpty())
        nome = QString::number(prodotto);
    return TestoMessaggio(1042).arg(NomeDidascalia(didascalia), ValoreMostrato(nome));
}

QString OrigineRicalcolo::Campo()
{
    for (const OrigineRicalcolo* o = s_origine; o; o = o->m_esterna)
        if (!o->m_campo.isEmpty())
            return o->m_campo;
    return QString();
}
