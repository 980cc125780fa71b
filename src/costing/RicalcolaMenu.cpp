// The stored costs of the banquet menus, recomputed from the current prices
// after a bulk price update, inside the caller's transaction.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "costing/RicalcoloFermato.h"

#include "services/FiguraCalcolata.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/RegolaNumero.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// The caption a window shows beside a box, in the user's language: the
// cook corrects a figure by the name the card gives it.
QString Didascalia(const char* chiave, const char* italiano)
{
    return TestoLingua(QLatin1String(chiave), QString::fromUtf8(italiano)).trimmed();
}

struct RigaDelMenu {
    QString tipo;
    QVariant id;
    QVariant grammatura;
    QVariant porzioni;
    std::optional<double> numero;     // the id read as a number, once
};

struct MenuDaCostare {
    qint64 id = 0;
    QString descrizione;
    std::optional<double> coperti;
    QVariant costoCoperto, costoMenu;     // as stored
    QVector<RigaDelMenu> righe;
};

struct ProdottoDelMenu {
    QVariant prezzo, qtaContenuta, qtaPorzione, unitaMisura, pesoRiferimento;
};

} // namespace

QVector<ProdottoSenzaPrezzo> RicalcolaMenu(dao::Database db, const std::optional<qint64>& soloMenu)
{
    using namespace costing;
    // Nothing written here (only menu rows) is read back, so the menus, their
    // lines, the recipes and the products they cost are read first, a few
    // statements for all of them.
    QVector<MenuDaCostare> menu;
    QHash<qint64, int> posizione;
    {
        static const QString sql = QStringLiteral("SELECT Id_Menu, Coperti, CostoCoperto, CostoMenu, Descrizione "
                                                  "FROM Menu WHERE Id_TipoMenu <> '010'");
        dao::Recordset rs =
            soloMenu ? db.OpenRecordset(sql + QStringLiteral(" AND Id_Menu = ?"), QVariantList{*soloMenu},
                                        dao::dbOpenSnapshot)
                     : db.OpenRecordset(sql + QStringLiteral(" ORDER BY Id_Menu"), QVariantList{}, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const qint64 id = rs.Fields(0).Value().toLongLong();
            posizione.insert(id, int(menu.size()));
            menu.append({id, ValoreCampo(rs.Fields(4)), Numero(rs, 1), rs.Fields(2).Value(), rs.Fields(3).Value(), {}});
            rs.MoveNext();
        }
        rs.Close();
    }
    QVector<qint64> ricette, prodotti;
    {
        QVector<qint64> ids;
        for (const MenuDaCostare& m : menu)
            ids.append(m.id);
        PerBlocchi(db, QStringLiteral(
                       "SELECT Id_Menu, Tipo, Id_Ricetta, GrammaturaUsata, Porzioni_Coperti "
                       "FROM Menu_Ricette WHERE Id_Menu IN (%1) ORDER BY Id_MenuRicetta"),
                   Varianti(ids), [&](const dao::Recordset& rs) {
            RigaDelMenu r{rs.Fields(1).Value().toString(), rs.Fields(2).Value(), rs.Fields(3).Value(),
                   rs.Fields(4).Value(), std::nullopt};
            r.numero = Numero(r.id);
            if (r.numero)
                (r.tipo == QLatin1String("R") ? ricette : prodotti).append(qint64(*r.numero));
            menu[posizione.value(rs.Fields(0).Value().toLongLong())].righe.append(r);
        });
    }
    for (QVector<qint64>* ids : {&ricette, &prodotti}) {
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    TabellaProdotti prodottiRighe;
    const QHash<qint64, ServizioRighe> servizi = LeggiServizi(db, ricette, prodottiRighe);
    // A recipe whose cost would leave a product out, or with a row without
    // a quantity, stops the work naming the menu serving it: its serving
    // cost would count them as nothing.
    const RicetteDaCostare costabili(db, ricette);
    QHash<qint64, ProdottoDelMenu> datiProdotti;
    PerBlocchi(db, QStringLiteral(
                   "SELECT Id_Prodotto, Prezzo, QtaContenuta, QtaPorzione, Id_UnitaMisura, "
                   "PesoRiferimento FROM Prodotti "
                   "WHERE Id_Prodotto IN (%1)"),
               Varianti(prodotti), [&](const dao::Recordset& rs) {
        datiProdotti.insert(rs.Fields(0).Value().toLongLong(),
                            {rs.Fields(1).Value(), rs.Fields(2).Value(), rs.Fields(3).Value(),
                             rs.Fields(4).Value(), rs.Fields(5).Value()});
    });

    // Serving costs already rounded to the base currency, as the menu
    // editor shows them, one a recipe and kind.
    QHash<QPair<qint64, bool>, double> costiServizio;
    auto servizio = [&](qint64 id, bool allaCarta) {
        const QPair<qint64, bool> chiave{id, allaCarta};
        auto it = costiServizio.constFind(chiave);
        if (it != costiServizio.constEnd())
            return *it;
        const auto dati = servizi.constFind(id);
        const double costo = dati == servizi.constEnd()
            ? 0
            : ArrotondaBase(CostoServizio(dati->righe, dati->pesi,
                                          allaCarta ? QStringLiteral("C") : QStringLiteral("B")));
        costiServizio.insert(chiave, costo);
        return costo;
    };

    static const QString sqlAggiorna = QStringLiteral(
        "UPDATE Menu SET CostoCoperto = ?, CostoMenu = ? WHERE Id_Menu = ?");
    // Every menu is costed before any is written: a menu that stops the
    // work leaves no other one half way.
    QVector<QVariantList> scritture;
    QVector<ProdottoSenzaPrezzo> senzaPrezzo;
    for (const MenuDaCostare& m : menu) {
        QSet<qint64> nominati;      // the products without a price named for this menu
        double perCoperto = 0, totale = 0;
        // A line cannot be shared among no covers: an empty, zero or
        // negative Coperti stops the work naming the menu rather than
        // storing an infinite cost. Covers are a count, read as the menu
        // window reads them: a fraction left by another tool (1e-9 covers)
        // is the whole number it rounds to, not a divisor that makes a cover
        // cost billions.
        const auto copertiDelMenu = [&m] {
            const double coperti = PorzioniIntere(m.coperti);
            if (!m.coperti || !(coperti > 0))
                throw RicalcoloFermato::SenzaCoperti(m.descrizione);
            return coperti;
        };
        for (const RigaDelMenu& r : m.righe) {
            double costo;
            const std::optional<double>& id = r.numero;
            if (r.tipo == QLatin1String("R")) {
                // an empty weight setting is the banquet weights, as every
                // reader of a menu line takes it
                const bool allaCarta = Numero(r.grammatura) == 1;
                if (id) {
                    const auto dati = servizi.constFind(qint64(*id));
                    const bool letta = dati != servizi.constEnd();
                    costabili.ControllaNelMenu(db, m.descrizione, qint64(*id), letta ? &dati->righe : nullptr,
                                               letta ? &dati->pesi : nullptr);
                }
                costo = id ? servizio(qint64(*id), allaCarta) : 0;
            } else {
                const auto p = id ? datiProdotti.constFind(qint64(*id)) : datiProdotti.constEnd();
                if (p == datiProdotti.constEnd())
                    continue;      // the product no longer exists
                const std::optional<double> prezzo = Numero(p->prezzo);
                ControllaProdottoNelMenu(db, m.descrizione, qint64(*id), prezzo, p->qtaContenuta);
                if (!prezzo) {
                    // No price yet: the menu window costs the line at 0 and
                    // names the product; so does this, through its caller.
                    costo = 0;
                    if (!nominati.contains(qint64(*id))) {
                        nominati.insert(qint64(*id));
                        senzaPrezzo.append({m.descrizione, NomeProdotto(db, qint64(*id))});
                    }
                } else {
                    costo = CostoPorzioneProdotto(p->prezzo, p->qtaContenuta, p->qtaPorzione, p->unitaMisura,
                                                  p->pesoRiferimento);
                }
            }
            const double coperti = copertiDelMenu();
            // How many portions a line serves is the cook's figure: without
            // one the line's share is not there (the window counts none
            // while open and one once saved), so the menu is named with the
            // line rather than costed either way.
            const std::optional<double> porzioni = Numero(r.porzioni);
            if (!porzioni) {
                const qint64 riga = id ? qint64(*id) : 0;
                throw RicalcoloFermato::SenzaPorzioni(
                    m.descrizione, r.tipo == QLatin1String("R") ? NomeRicetta(db, riga) : NomeProdotto(db, riga));
            }
            const double linea = Dividi(*porzioni * costo, coperti);
            perCoperto += linea;
            totale += coperti * linea;
        }
        const double costoCoperto = ArrotondaBase(perCoperto), costoMenu = ArrotondaBase(totale);
        // A cost beyond what the menu's boxes show (the covers times prices
        // raised beyond any kitchen's) is refused, never stored: the caller
        // rolls back every price and names the menu.
        for (const double costo : {costoCoperto, costoMenu})
            ControllaFigura(
                costo, RegolaNumero::ConSegno(), [&] { return TestoMessaggio(1017).arg(m.descrizione); },
                [] {
                    return TestoMessaggio(1016).arg(Didascalia("Menu.pnl1.2.C", "Numero di coperti"),
                                                    Didascalia("Prodotti.pnl1.1.C", "Costo"));
                });
        // A menu whose costs did not change is left as it is.
        if (GiaUguale(m.costoCoperto, costoCoperto) && GiaUguale(m.costoMenu, costoMenu))
            continue;
        scritture.append(QVariantList{costoCoperto, costoMenu, m.id});
    }
    for (const QVariantList& valori : std::as_const(scritture))
        db.Execute(sqlAggiorna, valori, dao::dbFailOnError);
    return senzaPrezzo;
}
