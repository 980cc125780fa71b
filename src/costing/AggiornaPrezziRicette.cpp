// The price cascade after a product change: every recipe that holds the
// product gets a new cost and selling price per kilogram; a base recipe
// passes them to the product that stands for it, and the recipes holding
// that product follow at the next level, until a level brings no recipe.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <functional>

using namespace costing;

namespace {

// What the cascade needs to know of one recipe. None of it changes while the
// cascade runs (it writes only costs and prices), so it is read once, for
// all the recipes the cascade can reach, a few statements for many recipes.
struct Nodo {
    bool classificata = false;            // has a classification row
    bool base = false;                    // course "200"
    std::optional<double> pesoOttenuto;
    std::optional<double> ricarico;
    std::optional<qint64> prodottoBase;   // first product standing for it (base recipes)
    QVector<qint64> utilizzatori;         // recipes holding that product, each once
    QVector<Ingrediente> righe;           // its ingredient rows as read
    bool inCircolo = false;
    bool calcolata = false;
};

void AggiungiUnaVolta(QVector<qint64>& lista, qint64 id)
{
    if (!lista.contains(id))
        lista.append(id);
}

QVariantList Varianti(const QVector<qint64>& ids)
{
    QVariantList v;
    v.reserve(ids.size());
    for (qint64 id : ids)
        v.append(id);
    return v;
}

class Cascata {
public:
    explicit Cascata(dao::Database& db) : m_db(db) {}

    // The recipes holding each product, each once, in the order found.
    QHash<qint64, QVector<qint64>> Utilizzatori(const QVector<qint64>& prodotti)
    {
        static const QString sql = QStringLiteral(
            "SELECT Ingredienti.Id_Prodotto, Ricette.Id_Ricetta FROM Ricette INNER JOIN Ingredienti "
            "ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta WHERE Ingredienti.Id_Prodotto IN (%1) "
            "ORDER BY Ingredienti.Id_Ingrediente");
        QHash<qint64, QVector<qint64>> utilizzatori;
        PerBlocchi(m_db, sql, Varianti(prodotti), [&](const dao::Recordset& rs) {
            AggiungiUnaVolta(utilizzatori[rs.Fields(0).Value().toLongLong()],
                             rs.Fields(1).Value().toLongLong());
        });
        return utilizzatori;
    }

    // Reads every recipe the cascade can reach from `primo`, level by level
    // of base recipes, and marks those that lie on a circle.
    void Esplora(const QVector<qint64>& primo)
    {
        QVector<qint64> daLeggere = primo;
        while (!daLeggere.isEmpty()) {
            QVector<qint64> nuovi;
            for (qint64 id : daLeggere)
                if (!m_nodi.contains(id)) {
                    m_nodi.insert(id, Nodo());
                    nuovi.append(id);
                }
            daLeggere.clear();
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
                "SELECT Id_Base, Id_Prodotto FROM Prodotti WHERE Id_Base IN (%1) ORDER BY Id_Prodotto");
            PerBlocchi(m_db, sqlProdotti, testi, [&](const dao::Recordset& rs) {
                const qint64 ricetta = rs.Fields(0).Value().toString().trimmed().toLongLong();
                auto n = m_nodi.find(ricetta);
                if (n != m_nodi.end() && !n->prodottoBase) {
                    n->prodottoBase = rs.Fields(1).Value().toLongLong();
                    prodottoDi.insert(*n->prodottoBase, ricetta);
                }
            });
            const QHash<qint64, QVector<qint64>> utilizzatori = Utilizzatori(prodottoDi.keys().toVector());
            for (auto it = prodottoDi.cbegin(); it != prodottoDi.cend(); ++it) {
                Nodo& n = m_nodi[it.value()];
                n.utilizzatori = utilizzatori.value(it.key());
                for (qint64 u : n.utilizzatori)
                    if (!m_nodi.contains(u))
                        AggiungiUnaVolta(daLeggere, u);
            }
        }
        MarcaCircoli();
    }

    // The levels, one after another; the new figures are written at the end
    // (and, after a failure, those computed before it).
    void Esegui(QVector<qint64> corrente)
    {
        try {
            while (!corrente.isEmpty()) {
                QVector<qint64> prossima;
                for (qint64 id : corrente) {
                    Nodo& n = m_nodi[id];
                    if (!n.classificata)
                        continue;
                    // A recipe on a circle would bring itself back at every
                    // level; it is computed once, and the circle ends there.
                    if (n.inCircolo && n.calcolata)
                        continue;
                    Calcola(id, n);
                    if (n.prodottoBase)
                        for (qint64 u : n.utilizzatori)
                            AggiungiUnaVolta(prossima, u);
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
    // Classification, obtained weight, markup and ingredient rows of recipes.
    void LeggiRicette(const QVector<qint64>& ids)
    {
        static const QString sql = QStringLiteral(
            "SELECT Ricette.Id_Ricetta, Ricette.PesoOttenuto, Ricette.Ricarico, Classificazioni.Id_Portata "
            "FROM Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta "
            "WHERE Ricette.Id_Ricetta IN (%1) ORDER BY Classificazioni.Id_Classificazione");
        PerBlocchi(m_db, sql, Varianti(ids), [&](const dao::Recordset& rs) {
            Nodo& n = m_nodi[rs.Fields(0).Value().toLongLong()];
            if (n.classificata)
                return;                       // a second classification row
            n.classificata = true;
            n.pesoOttenuto = Numero(rs.Fields(1).Value());
            n.ricarico = Numero(rs.Fields(2).Value());
            n.base = rs.Fields(3).Value().toString() == QLatin1String("200");
        });
        QHash<qint64, QVector<Ingrediente>> righe = LeggiIngredientiDi(m_db, ids, false);
        for (auto it = righe.begin(); it != righe.end(); ++it)
            m_nodi[it.key()].righe = std::move(it.value());
    }

    void Calcola(qint64 id, Nodo& n)
    {
        double costo = 0, peso = 0;
        for (Ingrediente riga : n.righe) {
            // A base product priced earlier in this cascade.
            if (auto p = m_prezzi.constFind(riga.idProdotto); p != m_prezzi.constEnd())
                riga.prezzo = p->first;
            costo += CostoIngrediente(riga);
            peso += PesoIngrediente(riga);
        }
        const double costoKg = ArrotondaFormato(CostoKgRicetta(costo, peso, n.pesoOttenuto),
                                                QStringLiteral("###,###,###.00"));
        const double prezzoV = n.ricarico ? costoKg + costoKg / 100 * *n.ricarico : costoKg;
        const std::pair<double, double> valori{ArrotondaBase(costoKg), ArrotondaBase(prezzoV)};
        if (!m_ricette.contains(id))
            m_ordine.append(id);
        m_ricette.insert(id, valori);
        n.calcolata = true;
        if (n.prodottoBase)
            m_prezzi.insert(*n.prodottoBase, valori);
    }

    void Scrivi()
    {
        static const QString sqlRicetta = QStringLiteral(
            "UPDATE Ricette SET CostoKg = ?, PrezzoV = ? WHERE Id_Ricetta = ?");
        static const QString sqlProdotto = QStringLiteral(
            "UPDATE Prodotti SET Prezzo = ?, PrezzoV = ? WHERE Id_Prodotto = ?");
        for (qint64 id : std::as_const(m_ordine)) {
            const auto& v = m_ricette[id];
            m_db.Execute(sqlRicetta, QVariantList{v.first, v.second, id}, dao::dbFailOnError);
        }
        for (auto it = m_prezzi.cbegin(); it != m_prezzi.cend(); ++it)
            m_db.Execute(sqlProdotto, QVariantList{it->first, it->second, it.key()}, dao::dbFailOnError);
        m_ordine.clear();
        m_ricette.clear();
        m_prezzi.clear();
    }

    // Tarjan's strongly connected components over "base recipe -> recipes
    // holding its product": a recipe is on a circle when its component has
    // more than one recipe or it holds its own base product.
    void MarcaCircoli()
    {
        QHash<qint64, int> indice, minimo;
        QVector<qint64> pila;
        QHash<qint64, bool> inPila;
        int contatore = 0;

        // Iterative, so a long chain of base recipes cannot exhaust the stack.
        struct Cornice { qint64 id; int prossimo; };
        for (auto it = m_nodi.cbegin(); it != m_nodi.cend(); ++it) {
            if (indice.contains(it.key()))
                continue;
            QVector<Cornice> chiamate{{it.key(), 0}};
            indice[it.key()] = minimo[it.key()] = contatore++;
            pila.append(it.key());
            inPila[it.key()] = true;
            while (!chiamate.isEmpty()) {
                Cornice& c = chiamate.last();
                const Nodo& n = m_nodi[c.id];
                if (c.prossimo < n.utilizzatori.size()) {
                    const qint64 w = n.utilizzatori[c.prossimo++];
                    if (!indice.contains(w)) {
                        indice[w] = minimo[w] = contatore++;
                        pila.append(w);
                        inPila[w] = true;
                        chiamate.append({w, 0});
                    } else if (inPila.value(w)) {
                        minimo[c.id] = std::min(minimo[c.id], indice[w]);
                    }
                    continue;
                }
                const qint64 v = c.id;
                chiamate.removeLast();
                if (!chiamate.isEmpty())
                    minimo[chiamate.last().id] = std::min(minimo[chiamate.last().id], minimo[v]);
                if (minimo[v] != indice[v])
                    continue;
                QVector<qint64> componente;
                qint64 w;
                do {
                    w = pila.takeLast();
                    inPila[w] = false;
                    componente.append(w);
                } while (w != v);
                const bool circolo = componente.size() > 1
                    || m_nodi[v].utilizzatori.contains(v);
                if (circolo)
                    for (qint64 x : componente)
                        m_nodi[x].inCircolo = true;
            }
        }
    }

    dao::Database& m_db;
    QHash<qint64, Nodo> m_nodi;
    // Figures computed and not yet written: CostoKg and PrezzoV of recipes
    // (the last computation stands), Prezzo and PrezzoV of base products.
    QVector<qint64> m_ordine;
    QHash<qint64, std::pair<double, double>> m_ricette;
    QHash<qint64, std::pair<double, double>> m_prezzi;
};

} // namespace

bool AggiornaPrezziRicette(const QString& idProdotto, dao::Database db)
{
    try {
        const qint64 idp = IdNumerico(idProdotto);
        ScrittureRaggruppate scritture(db);
        try {
            Cascata cascata(db);
            const QVector<qint64> primo = cascata.Utilizzatori({idp}).value(idp);
            if (!primo.isEmpty()) {
                cascata.Esplora(primo);
                cascata.Esegui(primo);
            }
        } catch (...) {
            scritture.Chiudi();
            throw;
        }
        scritture.Chiudi();
        return true;
    } catch (const std::exception& e) {
        const Errore err = ErroreDa(e);
        MostraBoxSemplice(QString::number(err.numero) + QLatin1Char(' ') + err.descrizione);
        return false;
    }
}
