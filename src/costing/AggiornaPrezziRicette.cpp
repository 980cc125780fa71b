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
// cascade runs (it writes only costs and prices), so it is read once.
struct Nodo {
    bool classificata = false;            // has a classification row
    std::optional<double> pesoOttenuto;
    std::optional<double> ricarico;
    std::optional<qint64> prodottoBase;   // first product standing for it (base recipes)
    QVector<qint64> utilizzatori;         // recipes holding that product, each once
    bool inCircolo = false;
    bool calcolata = false;
};

void AggiungiUnaVolta(QVector<qint64>& lista, qint64 id)
{
    if (!lista.contains(id))
        lista.append(id);
}

class Cascata {
public:
    explicit Cascata(dao::Database& db) : m_db(db) {}

    // The recipes holding a product, each once, in the order found.
    QVector<qint64> Utilizzatori(qint64 idProdotto)
    {
        static const QString sql = QStringLiteral(
            "SELECT Ricette.Id_Ricetta FROM Ricette INNER JOIN Ingredienti "
            "ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta WHERE Ingredienti.Id_Prodotto = ? "
            "ORDER BY Ingredienti.Id_Ingrediente");
        QVector<qint64> ids;
        dao::Recordset rs = m_db.OpenRecordset(sql, QVariantList{idProdotto}, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            AggiungiUnaVolta(ids, rs.Fields(0).Value().toLongLong());
            rs.MoveNext();
        }
        rs.Close();
        return ids;
    }

    // Reads every recipe the cascade can reach from `primo` and marks those
    // that lie on a circle of base recipes.
    void Esplora(const QVector<qint64>& primo)
    {
        QVector<qint64> daLeggere = primo;
        while (!daLeggere.isEmpty()) {
            const qint64 id = daLeggere.takeLast();
            if (m_nodi.contains(id))
                continue;
            Nodo& n = m_nodi[id];
            LeggiNodo(id, n);
            for (qint64 u : n.utilizzatori)
                if (!m_nodi.contains(u))
                    daLeggere.append(u);
        }
        MarcaCircoli();
    }

    // The levels, one after another.
    void Esegui(QVector<qint64> corrente)
    {
        while (!corrente.isEmpty()) {
            QVector<qint64> prossima;
            for (qint64 id : corrente) {
                Nodo& n = m_nodi[id];
                if (!n.classificata)
                    continue;
                // A recipe on a circle would bring itself back at every level;
                // it is computed once, and the circle ends there.
                if (n.inCircolo && n.calcolata)
                    continue;
                Calcola(id, n);
                if (n.prodottoBase)
                    for (qint64 u : n.utilizzatori)
                        AggiungiUnaVolta(prossima, u);
            }
            corrente = prossima;
        }
    }

private:
    void LeggiNodo(qint64 id, Nodo& n)
    {
        static const QString sqlRicetta = QStringLiteral(
            "SELECT Ricette.PesoOttenuto, Ricette.Ricarico, Classificazioni.Id_Portata "
            "FROM Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta "
            "WHERE Ricette.Id_Ricetta = ?");
        static const QString sqlProdotto = QStringLiteral(
            "SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ? ORDER BY Id_Prodotto");
        bool base = false;
        {
            dao::Recordset rs = m_db.OpenRecordset(sqlRicetta, QVariantList{id}, dao::dbOpenSnapshot);
            if (!rs.Eof()) {
                n.classificata = true;
                n.pesoOttenuto = Numero(rs.Fields(0).Value());
                n.ricarico = Numero(rs.Fields(1).Value());
                base = rs.Fields(2).Value().toString() == QLatin1String("200");
            }
            rs.Close();
        }
        if (!base)
            return;
        {
            dao::Recordset rs = m_db.OpenRecordset(sqlProdotto, QVariantList{QString::number(id)},
                                                   dao::dbOpenSnapshot);
            if (!rs.Eof())
                n.prodottoBase = rs.Fields(0).Value().toLongLong();
            rs.Close();
        }
        if (n.prodottoBase)
            n.utilizzatori = Utilizzatori(*n.prodottoBase);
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

    void Calcola(qint64 id, Nodo& n)
    {
        double costo = 0, peso = 0;
        for (const Ingrediente& riga : LeggiIngredienti(m_db, id)) {
            costo += CostoIngrediente(riga);
            peso += PesoIngrediente(riga);
        }
        const double costoKg = ArrotondaFormato(CostoKgRicetta(costo, peso, n.pesoOttenuto),
                                                QStringLiteral("###,###,###.00"));
        const double prezzoV = n.ricarico ? costoKg + costoKg / 100 * *n.ricarico : costoKg;
        const double costoKgBase = ArrotondaBase(costoKg);
        const double prezzoVBase = ArrotondaBase(prezzoV);

        static const QString sqlRicetta = QStringLiteral(
            "UPDATE Ricette SET CostoKg = ?, PrezzoV = ? WHERE Id_Ricetta = ?");
        m_db.Execute(sqlRicetta, QVariantList{costoKgBase, prezzoVBase, id}, dao::dbFailOnError);
        n.calcolata = true;

        if (n.prodottoBase) {
            static const QString sqlProdotto = QStringLiteral(
                "UPDATE Prodotti SET Prezzo = ?, PrezzoV = ? WHERE Id_Prodotto = ?");
            m_db.Execute(sqlProdotto, QVariantList{costoKgBase, prezzoVBase, *n.prodottoBase},
                         dao::dbFailOnError);
        }
    }

    dao::Database& m_db;
    QHash<qint64, Nodo> m_nodi;
};

} // namespace

bool AggiornaPrezziRicette(const QString& idProdotto, dao::Database db)
{
    try {
        const qint64 idp = IdNumerico(idProdotto);
        ScrittureRaggruppate scritture(db);
        try {
            Cascata cascata(db);
            const QVector<qint64> primo = cascata.Utilizzatori(idp);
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
