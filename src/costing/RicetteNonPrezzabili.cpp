#include "costing/RicetteNonPrezzabili.h"

#include "costing/Interni.h"
#include "costing/Costi.h"
#include "costing/RegoleIngredienti.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <algorithm>

namespace costing {

namespace {

// The priced products no recipe unit of which can be priced (NonPrezzabile:
// a purchase unit holding nothing, or a piece without weight from a
// purchase unit holding kilograms), named; the recipe is left to the caller.
// With `prezzati` false, the same products priced or not.
QHash<qint64, ProdottoEscluso> ProdottiVuoti(dao::Database& db, bool prezzati = true)
{
    // The statement leaves out what the rule below cannot name, so that an
    // archive without such a product answers with no row to read: a piece
    // needs a weight only in a counted unit (the kilogram, the litre and the
    // metre weigh themselves). The code is compared letter for letter, not
    // through the column's collation, which would take an accented or
    // superscript digit for a plain one; one with other blanks around it
    // is read and judged below.
    static const QString sql = QStringLiteral(
        "SELECT Id_Prodotto, Descrizione, QtaContenuta, Id_UnitaMisura, PesoRiferimento "
        "FROM Prodotti WHERE %1(QtaContenuta = 0 OR (QtaContenuta > 0 "
        "AND (PesoRiferimento Is Null OR PesoRiferimento = 0) "
        "AND (Id_UnitaMisura Is Null OR Trim(Id_UnitaMisura) NOT IN ('010', '020', '030')))) "
        "ORDER BY Id_Prodotto");
    static const QString soloPrezzati = sql.arg(QStringLiteral("Prezzo Is Not Null AND "));
    static const QString tutti = sql.arg(QString());
    QHash<qint64, ProdottoEscluso> vuoti;
    dao::Recordset rs = db.OpenRecordset(prezzati ? soloPrezzati : tutti, dao::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        Ingrediente p;
        try {
            p.prezzo = 0.0;
            p.qtaContenuta = Numero(rs, 2);
            p.pesoRiferimento = Numero(rs, 4);
        } catch (...) {
            continue;      // no number: the readers name it as such
        }
        p.misura = MisuraLetta(rs, 3);
        if (!NonPrezzabile(p))
            continue;
        const qint64 id = Intero(rs, 0);
        const QString nome = rs.Fields(1).Value().toString().trimmed();
        ProdottoEscluso e;
        e.prodotto = nome.isEmpty() ? QString::number(id) : nome;
        e.pezzoSenzaPeso = !ContenutoRifiutato(p.qtaContenuta);
        vuoti.insert(id, e);
    }
    rs.Close();
    return vuoti;
}

// The walk below for the products `vuoti` already read.
QHash<qint64, ProdottoEscluso> RicetteDa(const QVector<qint64>& ricette, const QHash<qint64, ProdottoEscluso>& vuoti,
                                         dao::Database& db)
{
    QHash<qint64, ProdottoEscluso> esito;
    if (ricette.isEmpty() || vuoti.isEmpty())
        return esito;

    // From the products up: the recipes holding a row of one, then the
    // products standing for those that are base recipes, then the recipes
    // holding those, until no new recipe is met. Each recipe keeps the
    // product first met on its way up (each is reached once, so a circle
    // of base recipes ends the walk).
    static const QString sqlRighe = QStringLiteral(
        "SELECT Id_Prodotto, Id_Ricetta FROM Ingredienti WHERE Id_Prodotto IN (%1) "
        "AND Quantita Is Not Null ORDER BY Id_Prodotto, Id_Ingrediente");
    static const QString sqlBasi = QStringLiteral(
        "SELECT Id_Base, Id_Prodotto FROM Prodotti WHERE Id_Base IN (%1) ORDER BY Id_Base, Id_Prodotto");
    QHash<qint64, qint64> originaleDelProdotto;     // product met -> product left out
    QHash<qint64, qint64> originaleDellaRicetta;    // recipe met -> product left out
    QVector<qint64> prodotti;
    for (auto it = vuoti.cbegin(); it != vuoti.cend(); ++it) {
        originaleDelProdotto.insert(it.key(), it.key());
        prodotti.append(it.key());
    }
    std::sort(prodotti.begin(), prodotti.end());
    while (!prodotti.isEmpty()) {
        QVector<qint64> nuove;
        PerBlocchi(db, sqlRighe, Varianti(prodotti), [&](const dao::Recordset& rs) {
            const std::optional<qint64> ricetta = IdDa(rs, 1);
            if (!ricetta || originaleDellaRicetta.contains(*ricetta))
                return;
            originaleDellaRicetta.insert(*ricetta, originaleDelProdotto.value(Intero(rs, 0)));
            nuove.append(*ricetta);
        });
        prodotti.clear();
        if (nuove.isEmpty())
            break;
        QVariantList testi;
        for (qint64 id : std::as_const(nuove))
            testi.append(QString::number(id));
        PerBlocchi(db, sqlBasi, testi, [&](const dao::Recordset& rs) {
            bool numero = false;
            const qint64 ricetta = rs.Fields(0).Value().toString().trimmed().toLongLong(&numero);
            const qint64 prodotto = Intero(rs, 1);
            if (!numero || originaleDelProdotto.contains(prodotto))
                return;
            originaleDelProdotto.insert(prodotto, originaleDellaRicetta.value(ricetta));
            prodotti.append(prodotto);
        });
    }

    for (qint64 id : ricette) {
        const auto it = originaleDellaRicetta.constFind(id);
        if (it == originaleDellaRicetta.cend() || esito.contains(id))
            continue;
        ProdottoEscluso e = vuoti.value(*it);
        e.ricetta = NomeRicetta(db, id);
        esito.insert(id, e);
    }
    return esito;
}

} // namespace

QString TestoCostoNonMostrato(const ProdottoEscluso& escluso)
{
    return TestoMessaggio(escluso.pezzoSenzaPeso ? MsgCostoNonMostratoPezzo : MsgCostoNonMostrato)
        .arg(ValoreMostrato(escluso.ricetta), ValoreMostrato(escluso.prodotto));
}

QString TestoNonSalvato(const ProdottoEscluso& escluso)
{
    return TestoMessaggio(escluso.pezzoSenzaPeso ? MsgNonSalvatoPezzo : MsgProdottoNonPrezzabile)
        .arg(ValoreMostrato(escluso.ricetta), ValoreMostrato(escluso.prodotto));
}

bool ProdottiNonPrezzabili(dao::Database db)
{
    return !ProdottiVuoti(db, false).isEmpty();
}

QHash<qint64, ProdottoEscluso> RicetteNonPrezzabili(const QVector<qint64>& ricette, dao::Database db)
{
    if (ricette.isEmpty())
        return {};
    return RicetteDa(ricette, ProdottiVuoti(db), db);
}

QHash<qint64, ProdottoEscluso> MenuNonPrezzabili(const QVector<qint64>& menu, dao::Database db)
{
    QHash<qint64, ProdottoEscluso> esito;
    if (menu.isEmpty())
        return esito;
    const QHash<qint64, ProdottoEscluso> vuoti = ProdottiVuoti(db);
    if (vuoti.isEmpty())
        return esito;
    static const QString sql = QStringLiteral(
        "SELECT Id_Menu, Id_Ricetta FROM Menu_Ricette WHERE Tipo = 'R' AND Id_Menu IN (%1) "
        "ORDER BY Id_Menu, Posizione, Id_MenuRicetta");
    QHash<qint64, QVector<qint64>> righe;
    QVector<qint64> ricette;
    PerBlocchi(db, sql, Varianti(menu), [&](const dao::Recordset& rs) {
        const std::optional<qint64> m = IdDa(rs, 0);
        const std::optional<qint64> r = IdDa(rs, 1);
        if (!m || !r)
            return;
        QVector<qint64>& delMenu = righe[*m];
        if (delMenu.contains(*r))
            return;        // (a short block repeats its last menu)
        delMenu.append(*r);
        ricette.append(*r);
    });
    const QHash<qint64, ProdottoEscluso> escluse = RicetteDa(ricette, vuoti, db);
    if (escluse.isEmpty())
        return esito;
    for (auto it = righe.cbegin(); it != righe.cend(); ++it)
        for (qint64 r : it.value())
            if (const auto e = escluse.constFind(r); e != escluse.cend()) {
                esito.insert(it.key(), *e);
                break;
            }
    return esito;
}

std::optional<ProdottoEscluso> RicettaNonPrezzabile(qint64 ricetta, dao::Database db)
{
    const QHash<qint64, ProdottoEscluso> esito = RicetteNonPrezzabili({ricetta}, db);
    if (esito.isEmpty())
        return std::nullopt;
    return esito.constBegin().value();
}

QHash<QString, ProdottoEscluso> RicetteNonPrezzabiliPerCodice(const QStringList& codici, dao::Database db)
{
    QHash<QString, qint64> idDi;
    QVector<qint64> ids;
    for (const QString& c : codici) {
        bool ok = false;
        const qint64 id = c.trimmed().toLongLong(&ok);
        if (!ok || idDi.contains(c))
            continue;
        idDi.insert(c, id);
        ids.append(id);
    }
    const QHash<qint64, ProdottoEscluso> trovate = RicetteNonPrezzabili(ids, db);
    QHash<QString, ProdottoEscluso> esito;
    for (auto it = idDi.cbegin(); it != idDi.cend(); ++it)
        if (const auto t = trovate.constFind(it.value()); t != trovate.cend())
            esito.insert(it.key(), *t);
    return esito;
}

std::optional<ProdottoEscluso> PrimaNonPrezzabile(const QStringList& codici, dao::Database db)
{
    if (codici.isEmpty())
        return std::nullopt;
    const QHash<QString, ProdottoEscluso> escluse = RicetteNonPrezzabiliPerCodice(codici, db);
    for (const QString& c : codici)
        if (const auto e = escluse.constFind(c); e != escluse.cend())
            return *e;
    return std::nullopt;
}

QHash<QString, ProdottoEscluso> BasiNonPrezzabili(qint64 ricetta, dao::Database db)
{
    QStringList basi;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT DISTINCT Prodotti.Id_Base FROM Ingredienti INNER JOIN Prodotti"
                       " ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto"
                       " WHERE Ingredienti.Id_Ricetta = ? AND Prodotti.Id_Base Is Not Null"),
        QVariantList{ricetta}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        basi << ValoreCampo(rs.Fields(0)).trimmed();
    rs.Close();
    return RicetteNonPrezzabiliPerCodice(basi, db);
}

} // namespace costing
