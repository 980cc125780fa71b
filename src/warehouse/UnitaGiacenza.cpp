/*
 * Reads a product's two units and converts a quantity into the one its stock is kept in.
 * LeggiUnitaProdotto supplies the figures, already filtered by Figura, and QuantitaInGiacenza
 * works on them without touching the archive.
 */
#include "warehouse/UnitaGiacenza.h"

#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

namespace {

// A figure of the product as the conversion takes it: a missing, unreadable
// or zero figure is none (nothing can be divided by it, nothing weighs it).
std::optional<double> Figura(const QVariant& v)
{
    // An unreadable value raises a DaoError, which counts as a missing figure here. Negative
    // values are dropped too: -2 gives none, 0.5 stays.
    try {
        const std::optional<double> n = costing::Numero(v);
        if (n && *n > 0)
            return n;
    } catch (const dao::DaoError&) {
    }
    return std::nullopt;
}

} // namespace

std::optional<UnitaProdotto> LeggiUnitaProdotto(dao::Database& db, qint64 idProdotto)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Prodotti.Id_UnitaMisura, Prodotti.Id_UnitaMisuraAcq,"
                       " Prodotti.QtaContenuta, Prodotti.PesoRiferimento, UR.Sigla1, UA.Sigla1"
                       " FROM (Prodotti LEFT JOIN T_UnitaMisura AS UR ON Prodotti.Id_UnitaMisura = UR.Id_UnitaMisura)"
                       " LEFT JOIN T_UnitaMisura AS UA ON Prodotti.Id_UnitaMisuraAcq = UA.Id_UnitaMisura"
                       " WHERE Prodotti.Id_Prodotto = ?"),
        {idProdotto}, dao::dbOpenSnapshot);
    std::optional<UnitaProdotto> u;
    // The outer joins keep a product without unit rows, with empty symbols; only an unknown id
    // leaves the result empty.
    if (!rs.Eof()) {
        UnitaProdotto r;
        r.unitaRicetta = ValoreCampo(rs.Fields(0)).trimmed();
        r.unitaAcquisto = ValoreCampo(rs.Fields(1)).trimmed();
        r.qtaContenuta = Figura(rs.Fields(2).Value());
        r.pesoRiferimento = Figura(rs.Fields(3).Value());
        r.siglaRicetta = ValoreCampo(rs.Fields(4)).trimmed();
        r.siglaAcquisto = ValoreCampo(rs.Fields(5)).trimmed();
        u = r;
    }
    rs.Close();
    return u;
}

std::optional<double> QuantitaInGiacenza(double quantita, const QString& sigla, const UnitaProdotto& u)
{
    const QString s = sigla.trimmed();
    // The purchase unit is tested first, so when both units share a symbol the quantity comes back
    // unchanged and unrounded. Case is ignored: "KG" matches "kg".
    if (u.siglaAcquisto.isEmpty() || s.compare(u.siglaAcquisto, Qt::CaseInsensitive) == 0)
        return quantita;
    if (u.siglaRicetta.isEmpty() || s.compare(u.siglaRicetta, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // the one reading of the lists that hand the quantity over
    const std::optional<double> giacenza = costing::InUnitaAcquisto(quantita, u.unitaRicetta, u.unitaAcquisto,
                                                                    u.qtaContenuta, u.pesoRiferimento);
    if (!giacenza)
        return std::nullopt;
    // Only converted quantities are rounded: 0.6666 becomes 0.667.
    return vb::Round(*giacenza, 3);
}
