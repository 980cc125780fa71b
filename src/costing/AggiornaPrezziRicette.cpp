// The price cascade after a product change: every recipe that holds the
// product gets a new cost and selling price per kilogram; a base recipe
// passes them to the product that stands for it, and the recipes holding
// that product follow at the next level, until a level brings no recipe.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "costing/RicalcoloFermato.h"
#include "services/Messaggi.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>
#include <vector>

namespace costing {

namespace {

// What the cascade needs to know of one recipe. None of it changes while the
// cascade runs (it writes only costs and prices), so it is read once, for
// all the recipes the cascade can reach, a few statements for many recipes.
struct Nodo {
    bool classificata = false;            // has a classification row
    bool base = false;                    // course "200"
    std::optional<double> pesoOttenuto;
    std::optional<double> ricarico;
    Memorizzato costoKg, prezzoV;         // as stored
    std::optional<qint64> prodottoBase;   // first product standing for it (base recipes)
    Memorizzato prezzoBase, prezzoVBase;  // that product's Prezzo and PrezzoV as stored
    QVector<qint64> utilizzatori;         // recipes holding that product, each once
    QVector<RigaProdotto> righe;          // its ingredient rows as read
    bool inCircolo = false;
    int circolo = -1;                     // which circle, when on one
    bool calcolata = false;
};

void AggiungiUnaVolta(QVector<qint64>& lista, qint64 id)
{
    if (!lista.contains(id))
        lista.append(id);
}

class Cascata {
public:
    // Inside a product save `salvataggio` holds what the second rewrite
    // read, and takes the recipe figures to write at the save's end.
    Cascata(dao::Database& db, ContestoSalvataggio* salvataggio) : m_db(db), m_salvataggio(salvataggio) {}

    // The recipes holding each product, each once, in the order their rows
    // were written. A row of a recipe that no longer exists brings an id of
    // no recipe, which has no classification and is passed over like a
    // recipe without one.
    QHash<qint64, QVector<qint64>> Utilizzatori(const QVector<qint64>& prodotti)
    {
        static const QString sql = QStringLiteral(
            "SELECT Id_Prodotto, Id_Ricetta FROM Ingredienti WHERE Id_Prodotto IN (%1) "
            "ORDER BY Id_Prodotto, Id_Ingrediente");
        QHash<qint64, QVector<qint64>> utilizzatori;
        PerBlocchi(m_db, sql, Varianti(prodotti), [&](const dao::Recordset& rs) {
            if (const std::optional<qint64> ricetta = IdDa(rs, 1))
                AggiungiUnaVolta(utilizzatori[Intero(rs, 0)], *ricetta);
        });
        return utilizzatori;
    }

    // Reads every recipe the cascade can reach from `primo`, level by level
    // of base recipes, and marks those that lie on a circle; with `righe`
    // also the ingredient rows of those it will compute.
    void Esplora(const QVector<qint64>& primo, bool righe = true)
    {
        QVector<qint64> daLeggere = primo;
        QSet<qint64> inDaLeggere;
        while (!daLeggere.isEmpty()) {
            QVector<qint64> nuovi;
            m_nodi.reserve(m_nodi.size() + daLeggere.size());
            for (qint64 id : daLeggere)
                if (!m_nodi.contains(id)) {
                    m_nodi.insert(id, Nodo());
                    nuovi.append(id);
                }
            daLeggere.clear();
            inDaLeggere.clear();
            if (nuovi.isEmpty())
                break;
            LeggiRicette(nuovi);
            // The first product standing for each base recipe, and the
            // recipes holding it: the next ones to read.
            QVariantList testi;
            for (qint64 id : nuovi)
                if (m_nodi[id].base)
                    testi.append(QString::number(id));
            QHash<qint64, qint64> prodottoDi;     // product -> base recipe
            static const QString sqlProdotti = QStringLiteral(
                "SELECT Id_Base, Id_Prodotto, Prezzo, PrezzoV FROM Prodotti WHERE Id_Base IN (%1) "
                "ORDER BY Id_Base, Id_Prodotto");
            QVector<qint64> basi;
            PerBlocchi(m_db, sqlProdotti, testi, [&](const dao::Recordset& rs) {
                const qint64 ricetta = rs.Fields(0).Value().toString().trimmed().toLongLong();
                auto n = m_nodi.find(ricetta);
                const qint64 prodotto = Intero(rs, 1);
                if (n == m_nodi.end() || (n->prodottoBase && *n->prodottoBase < prodotto))
                    return;
                if (!n->prodottoBase)
                    basi.append(ricetta);
                n->prodottoBase = prodotto;
                n->prezzoBase = Memorizzato::Di(rs, 2);
                n->prezzoVBase = Memorizzato::Di(rs, 3);
            });
            for (qint64 ricetta : std::as_const(basi))
                prodottoDi.insert(*m_nodi[ricetta].prodottoBase, ricetta);
            const QHash<qint64, QVector<qint64>> utilizzatori = Utilizzatori(prodottoDi.keys().toVector());
            for (auto it = prodottoDi.cbegin(); it != prodottoDi.cend(); ++it) {
                Nodo& n = m_nodi[it.value()];
                n.utilizzatori = utilizzatori.value(it.key());
                for (qint64 u : n.utilizzatori)
                    if (!m_nodi.contains(u) && !inDaLeggere.contains(u)) {
                        inDaLeggere.insert(u);
                        daLeggere.append(u);
                    }
            }
        }
        MarcaCircoli();
        if (!righe)
            return;
        // The ingredient rows of the recipes that will be computed, and each
        // of their products once, for all of them together.
        QVector<qint64> calcolabili;
        for (auto it = m_nodi.cbegin(); it != m_nodi.cend(); ++it)
            if (it->classificata)
                calcolabili.append(it.key());
        std::sort(calcolabili.begin(), calcolabili.end());
        // Inside a product save the recipes the second rewrite has read come
        // from what it read; their products are copied into this table,
        // whose prices the cascade changes as it goes.
        if (m_salvataggio) {
            const LettureCondivise& lette = m_salvataggio->lette;
            QVector<qint64> mancanti;
            for (qint64 id : std::as_const(calcolabili)) {
                const auto it = lette.righe.constFind(id);
                if (it == lette.righe.constEnd()) {
                    mancanti.append(id);
                    continue;
                }
                QVector<RigaProdotto>& proprie = m_nodi[id].righe;
                proprie.reserve(it->size());
                for (const RigaProdotto& r : *it) {
                    const Ingrediente& p = *r.prodotto;
                    proprie.append({&m_prodotti.try_emplace(p.idProdotto, p).first->second, r.quantita,
                                    r.leggibile});
                }
            }
            calcolabili = mancanti;
        }
        QHash<qint64, QVector<RigaProdotto>> lette =
            LeggiRigheDaCalcolare(m_db, calcolabili, false, m_prodotti,
                                  m_salvataggio ? &m_salvataggio->lette.riserva : nullptr);
        for (auto it = lette.begin(); it != lette.end(); ++it)
            m_nodi[it.key()].righe = std::move(it.value());
        // Which of them would leave a product out: one the cascade reaches
        // stops it before its figures are written.
        QVector<qint64> raggiunte;
        for (auto it = m_nodi.cbegin(); it != m_nodi.cend(); ++it)
            if (it->classificata && !it->inCircolo)
                raggiunte.append(it.key());
        std::sort(raggiunte.begin(), raggiunte.end());
        m_costabili = RicetteDaCostareNel(m_db, raggiunte, m_salvataggio);
    }

    // Whether recipe `id` was read as a base recipe with a product standing
    // for it, whose price the cascade passes on.
    bool DiBase(qint64 id) const
    {
        const auto n = m_nodi.constFind(id);
        return n != m_nodi.cend() && n->classificata && n->base && n->prodottoBase;
    }

    // The recipes read that lie on a circle, by id.
    QVector<qint64> InCircolo() const
    {
        QVector<qint64> ids;
        for (auto it = m_nodi.cbegin(); it != m_nodi.cend(); ++it)
            if (it->inCircolo)
                ids.append(it.key());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The recipes read that lie on a circle passing through one of
    // `ricette` (each such circle whole), by id.
    QVector<qint64> CircoliDi(const QVector<qint64>& ricette) const
    {
        QSet<int> circoli;
        for (qint64 id : ricette)
            if (const auto n = m_nodi.constFind(id); n != m_nodi.cend() && n->inCircolo)
                circoli.insert(n->circolo);
        QVector<qint64> ids;
        for (auto it = m_nodi.cbegin(); it != m_nodi.cend(); ++it)
            if (it->inCircolo && circoli.contains(it->circolo))
                ids.append(it.key());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The recipes from `da` to `a` along "base recipe -> recipe holding its
    // product", the shortest way (the first found among equals, the
    // recipes holding a product in the order their rows were written);
    // empty when `a` cannot be reached.
    QVector<qint64> Percorso(qint64 da, qint64 a) const
    {
        QHash<qint64, qint64> daChi{{da, da}};
        QVector<qint64> coda{da};
        for (qsizetype i = 0; i < coda.size(); ++i) {
            const qint64 id = coda[i];
            if (id == a) {
                QVector<qint64> percorso{a};
                for (qint64 x = a; x != da; x = daChi.value(x))
                    percorso.prepend(daChi.value(x));
                return percorso;
            }
            const auto n = m_nodi.constFind(id);
            if (n == m_nodi.cend() || !n->prodottoBase)
                continue;
            for (qint64 u : n->utilizzatori)
                if (!daChi.contains(u)) {
                    daChi.insert(u, id);
                    coda.append(u);
                }
        }
        return {};
    }

    // The levels, one after another; the new figures are written at the end
    // (and, after a failure, those computed before it).
    void Esegui(QVector<qint64> corrente)
    {
        try {
            while (!corrente.isEmpty()) {
                QVector<qint64> prossima;
                QSet<qint64> inProssima;
                for (qint64 id : corrente) {
                    Nodo& n = m_nodi[id];
                    if (!n.classificata)
                        continue;
                    // The recipes of a circle price one another: each one
                    // computed from the others' stored prices would bring
                    // itself back at every level, and its figure would grow
                    // with every save. They are left as they stand (the
                    // recipes holding their products go on from those
                    // prices), and the save names them.
                    if (n.inCircolo)
                        continue;
                    CalcoloDi(id, [&] { Calcola(id, n); });
                    if (n.prodottoBase)
                        for (qint64 u : n.utilizzatori)
                            if (!inProssima.contains(u)) {
                                inProssima.insert(u);
                                prossima.append(u);
                            }
                }
                corrente = prossima;
            }
        } catch (...) {
            Scrivi();
            throw;
        }
        Scrivi();
    }

private:
    // Classification (the first one, by its id), obtained weight, markup and
    // stored figures of recipes; a recipe without a classification, or
    // without its row, stays unclassified.
    void LeggiRicette(QVector<qint64> ids)
    {
        static const QString sqlClassi = QStringLiteral(
            "SELECT Id_Ricetta, Id_Portata FROM Classificazioni WHERE Id_Ricetta IN (%1) "
            "ORDER BY Id_Ricetta, Id_Classificazione");
        static const QString sqlRicette = QStringLiteral(
            "SELECT Id_Ricetta, PesoOttenuto, Ricarico, CostoKg, PrezzoV FROM Ricette "
            "WHERE Id_Ricetta IN (%1)");
        std::sort(ids.begin(), ids.end());
        const auto leggiRicetta = [&](const dao::Recordset& rs, bool diBase) {
            const qint64 id = Intero(rs, 0);
            Nodo& n = m_nodi[id];
            n.classificata = true;
            // A weight or markup that cannot be read is the recipe's own
            // figure: the failure names it.
            CalcoloDi(id, [&] {
                n.pesoOttenuto = Numero(rs, 1);
                n.ricarico = Numero(rs, 2);
            });
            n.base = diBase;
            n.costoKg = Memorizzato::Di(rs, 3);
            n.prezzoV = Memorizzato::Di(rs, 4);
        };
        if (!PerScansione(m_db, "Ricette", "Id_Ricetta", ids.size())) {
            // By keys, one statement: each recipe's rows come with its
            // classifications in the order of their ids, the first one counts.
            static const QString sqlInsieme = QStringLiteral(
                "SELECT Ricette.Id_Ricetta, Ricette.PesoOttenuto, Ricette.Ricarico, Ricette.CostoKg, "
                "Ricette.PrezzoV, Classificazioni.Id_Portata "
                "FROM Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta "
                "WHERE Ricette.Id_Ricetta IN (%1) ORDER BY Ricette.Id_Ricetta, Classificazioni.Id_Classificazione");
            qint64 ultima = -1;
            PerBlocchi(m_db, sqlInsieme, Varianti(ids), [&](const dao::Recordset& rs) {
                const qint64 id = Intero(rs, 0);
                if (id == ultima)
                    return;                    // a second classification row
                ultima = id;
                leggiRicetta(rs, TestoUguale(rs, 5, QLatin1StringView("200")));
            });
            return;
        }
        // The first classification of a recipe by its id: the first one met
        // in key order, and in the table's order on a walk too.
        QHash<qint64, bool> base;
        LeggiChiavi(m_db, sqlClassi, ids, "Ricette", "Id_Ricetta", [&](const dao::Recordset& rs) {
            const qint64 id = Intero(rs, 0);
            if (!base.contains(id))            // not a second classification row
                base.insert(id, TestoUguale(rs, 1, QLatin1StringView("200")));
        });
        QVector<qint64> classificate;
        for (qint64 id : std::as_const(ids))
            if (base.contains(id))
                classificate.append(id);
        LeggiChiavi(m_db, sqlRicette, classificate, "Ricette", "Id_Ricetta", [&](const dao::Recordset& rs) {
            leggiRicetta(rs, base.value(Intero(rs, 0)));
        });
    }

    void Calcola(qint64 id, Nodo& n)
    {
        // A base product priced earlier in this cascade holds its new price
        // (its row in m_prodotti is the one the ingredient rows point to).
        double costo = 0, peso = 0;
        m_costabili.Controlla(m_db, id, n.righe);
        for (const RigaProdotto& riga : std::as_const(n.righe)) {
            costo += CostoIngrediente(*riga.prodotto, riga.quantita);
            peso += PesoIngrediente(*riga.prodotto, riga.quantita);
        }
        const double costoKg = ArrotondaFormato(CostoKgRicetta(costo, peso, n.pesoOttenuto),
                                                QStringLiteral("###,###,###.00"));
        const double prezzoV = PrezzoKgRicarico(costoKg, n.ricarico);
        const std::pair<double, double> valori{ArrotondaBase(costoKg), ArrotondaBase(prezzoV)};
        if (!m_ricette.contains(id))
            m_ordine.append(id);
        m_ricette.insert(id, valori);
        n.calcolata = true;
        if (n.prodottoBase) {
            m_prezzi.insert(*n.prodottoBase, valori);
            m_nodoDelProdotto.insert(*n.prodottoBase, id);
            if (auto p = m_prodotti.find(*n.prodottoBase); p != m_prodotti.end())
                p->second.prezzo = valori.first;
        }
    }

    void Scrivi()
    {
        static const QString sqlRicetta = QStringLiteral(
            "UPDATE Ricette SET CostoKg = ?, PrezzoV = ? WHERE Id_Ricetta = ?");
        static const QString sqlProdotto = QStringLiteral(
            "UPDATE Prodotti SET Prezzo = ?, PrezzoV = ? WHERE Id_Prodotto = ?");
        // A figure that is already stored is not written again. Inside a
        // product save's work the recipe figures wait for its end.
        RicetteRinviate* rinviate = m_salvataggio ? &m_salvataggio->rinviate : nullptr;
        for (qint64 id : std::as_const(m_ordine)) {
            const auto& v = m_ricette[id];
            const Nodo& n = m_nodi[id];
            // A cost or price beyond the recipe's box refuses the whole
            // work (its base product takes the same figures).
            if (!n.costoKg.Uguale(v.first))
                ControllaFiguraRicetta(m_db, id, u"CostoKg", v.first);
            if (!n.prezzoV.Uguale(v.second))
                ControllaFiguraRicetta(m_db, id, u"PrezzoV", v.second);
            if (rinviate) {
                rinviate->Imposta(Procedura::Prezzi, id, RicetteRinviate::CostoKg, v.first, n.costoKg);
                rinviate->Imposta(Procedura::Prezzi, id, RicetteRinviate::PrezzoV, v.second, n.prezzoV);
                continue;
            }
            if (n.costoKg.Uguale(v.first) && n.prezzoV.Uguale(v.second))
                continue;
            CalcoloDi(id, [&] { m_db.Execute(sqlRicetta, QVariantList{v.first, v.second, id}, dao::dbFailOnError); });
        }
        for (auto it = m_prezzi.cbegin(); it != m_prezzi.cend(); ++it) {
            const Nodo& n = m_nodi[m_nodoDelProdotto.value(it.key())];
            if (n.prezzoBase.Uguale(it->first) && n.prezzoVBase.Uguale(it->second))
                continue;
            m_db.Execute(sqlProdotto, QVariantList{it->first, it->second, it.key()}, dao::dbFailOnError);
        }
        m_ordine.clear();
        m_ricette.clear();
        m_prezzi.clear();
    }

    // Tarjan's strongly connected components over "base recipe -> recipes
    // holding its product": a recipe is on a circle when its component has
    // more than one recipe or it holds its own base product.
    void MarcaCircoli()
    {
        // The recipes numbered 0..n-1 (no recipe is added meanwhile, so the
        // pointers into m_nodi hold), each with the numbers of the recipes
        // holding its product.
        const int n = int(m_nodi.size());
        std::vector<Nodo*> nodi;
        std::vector<qint64> ids;
        nodi.reserve(size_t(n));
        ids.reserve(size_t(n));
        QHash<qint64, int> numero;
        numero.reserve(n);
        for (auto it = m_nodi.begin(); it != m_nodi.end(); ++it) {
            numero.insert(it.key(), int(nodi.size()));
            nodi.push_back(&it.value());
            ids.push_back(it.key());
        }
        std::vector<std::vector<int>> seguenti(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            for (qint64 u : std::as_const(nodi[size_t(i)]->utilizzatori))
                if (const auto j = numero.constFind(u); j != numero.cend())
                    seguenti[size_t(i)].push_back(*j);

        std::vector<int> indice(size_t(n), -1), minimo(size_t(n), 0), pila;
        std::vector<char> inPila(size_t(n), 0);
        int contatore = 0;
        int circoli = 0;
        // Iterative, so a long chain of base recipes cannot exhaust the stack.
        struct Cornice { int v; size_t prossimo; };
        std::vector<Cornice> chiamate;
        for (int radice = 0; radice < n; ++radice) {
            if (indice[size_t(radice)] >= 0)
                continue;
            const auto entra = [&](int v) {
                indice[size_t(v)] = minimo[size_t(v)] = contatore++;
                pila.push_back(v);
                inPila[size_t(v)] = 1;
                chiamate.push_back({v, 0});
            };
            entra(radice);
            while (!chiamate.empty()) {
                Cornice& c = chiamate.back();
                const std::vector<int>& dopo = seguenti[size_t(c.v)];
                if (c.prossimo < dopo.size()) {
                    const int w = dopo[c.prossimo++];
                    if (indice[size_t(w)] < 0)
                        entra(w);
                    else if (inPila[size_t(w)])
                        minimo[size_t(c.v)] = std::min(minimo[size_t(c.v)], indice[size_t(w)]);
                    continue;
                }
                const int v = c.v;
                chiamate.pop_back();
                if (!chiamate.empty())
                    minimo[size_t(chiamate.back().v)] = std::min(minimo[size_t(chiamate.back().v)], minimo[size_t(v)]);
                if (minimo[size_t(v)] != indice[size_t(v)])
                    continue;
                std::vector<int> componente;
                int w;
                do {
                    w = pila.back();
                    pila.pop_back();
                    inPila[size_t(w)] = 0;
                    componente.push_back(w);
                } while (w != v);
                const bool circolo = componente.size() > 1
                    || nodi[size_t(v)]->utilizzatori.contains(ids[size_t(v)]);
                if (!circolo)
                    continue;
                for (int x : componente) {
                    nodi[size_t(x)]->inCircolo = true;
                    nodi[size_t(x)]->circolo = circoli;
                }
                ++circoli;
            }
        }
    }

    dao::Database& m_db;
    ContestoSalvataggio* m_salvataggio;
    QHash<qint64, Nodo> m_nodi;
    // Figures computed and not yet written: CostoKg and PrezzoV of recipes
    // (the last computation stands), Prezzo and PrezzoV of base products.
    QVector<qint64> m_ordine;
    QHash<qint64, std::pair<double, double>> m_ricette;
    QHash<qint64, std::pair<double, double>> m_prezzi;
    QHash<qint64, qint64> m_nodoDelProdotto;      // base product -> its recipe
    // The products of the ingredient rows, each once.
    TabellaProdotti m_prodotti;
    RicetteDaCostare m_costabili;
};

} // namespace

void RicalcolaPrezzi(dao::Database& db, qint64 idp, ContestoSalvataggio* salvataggio)
{
    const OrigineRicalcolo origine(idp);
    ConScrittureRaggruppate(db, [&] {
        Cascata cascata(db, salvataggio);
        const QVector<qint64> primo = cascata.Utilizzatori({idp}).value(idp);
        if (!primo.isEmpty()) {
            cascata.Esplora(primo);
            if (salvataggio)
                for (qint64 id : cascata.InCircolo())
                    if (!salvataggio->circolo.contains(id))
                        salvataggio->circolo.append(id);
            cascata.Esegui(primo);
        }
    });
}

QVector<qint64> RicetteInCircolo(dao::Database& db, const QVector<qint64>& ricette)
{
    if (ricette.isEmpty())
        return {};
    Cascata cascata(db, nullptr);
    cascata.Esplora(ricette, false);
    return cascata.InCircolo();
}

void ErrorePrezzi(const std::exception& e)
{
    if (MostraErroreDetto(e))
        return;
    const ErroreLetto err = LeggiErrore(e);
    MostraBoxSemplice(QString::number(err.numero) + QLatin1Char(' ') + err.descrizione);
}

} // namespace costing

QVector<qint64> CircoloChiusoDa(qint64 ricetta, qint64 prodotto, dao::Database db)
{
    using namespace costing;
    // The base recipe the product stands for.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Id_Base FROM Prodotti WHERE Id_Prodotto = ?"),
                                         QVariantList{prodotto}, dao::dbOpenSnapshot);
    const QString idBase = rs.Eof() ? QString() : rs.Fields(0).Value().toString().trimmed();
    rs.Close();
    bool numero = false;
    const qint64 base = idBase.toLongLong(&numero);
    if (!numero)
        return {};
    // The row brings the base recipe's price into the recipe: a circle when
    // the base recipe is the recipe itself, or when the recipe's own price
    // already reaches the base recipe.
    Cascata cascata(db, nullptr);
    cascata.Esplora({ricetta, base}, false);
    if (!cascata.DiBase(base) || !cascata.DiBase(ricetta))
        return {};
    if (base == ricetta)
        return {ricetta};
    return cascata.Percorso(ricetta, base);
}

QVector<qint64> CircoliAttraverso(const QVector<qint64>& ricette, dao::Database db)
{
    using namespace costing;
    if (ricette.isEmpty())
        return {};
    Cascata cascata(db, nullptr);
    cascata.Esplora(ricette, false);
    return cascata.CircoliDi(ricette);
}

bool AggiornaPrezziRicette(const QString& idProdotto, dao::Database db)
{
    return costing::RicalcoloDaSolo(
        [](dao::Database& d, qint64 id) { costing::RicalcolaPrezzi(d, id, nullptr); }, costing::ErrorePrezzi,
        idProdotto, db);
}
