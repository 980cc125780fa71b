/*
 * Decides whether a product's purchase unit or recipe unit may change, given the units before and
 * after; it only reads the archive and leaves the storing to others. Unita reads the two stored
 * unit codes, Controlla compares two such pairs and answers with nothing or with the first refusal
 * met, and NomeUnita turns codes into the names the refusal shows. A recipe unit is held by the
 * recipes that use the product, a purchase unit by its stock, movements, adjustments and minimum
 * stock.
 */
#include "products/CambioUnita.h"

#include "products/RegolePrezzo.h"
#include "services/EsisteRiga.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

namespace products {

namespace {

// A null field and a blank one both become an empty code, so the two compare as equal in
// Controlla.
QString codice(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

std::optional<UnitaProdotto> CambioUnita::Unita(qint64 id) const
{
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Id_UnitaMisuraAcq, Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = ?"),
        QVariantList{id}, dao::dbOpenSnapshot);
    std::optional<UnitaProdotto> u;
    // No value means no such product; a product without units gives a value holding two empty
    // codes.
    if (!rs.Eof())
        u = UnitaProdotto{codice(rs.Fields(0).Value()), codice(rs.Fields(1).Value())};
    rs.Close();
    return u;
}

QString CambioUnita::NomeUnita(const QString& unita) const
{
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Descrizione FROM T_UnitaMisura WHERE Id_UnitaMisura = ?"), QVariantList{unita},
        dao::dbOpenSnapshot);
    // A code with no row in the table, or with an empty description, is shown as the code itself.
    const QString nome = rs.Eof() ? QString() : ValoreCampoTrim(rs.Fields(0));
    rs.Close();
    return ValoreMostrato(nome.isEmpty() ? unita : nome);
}

std::optional<RifiutoUnita> CambioUnita::Controlla(qint64 id, const UnitaProdotto& prima, const UnitaProdotto& dopo,
                                                   const QSet<qint64>& riscritte) const
{
    // Surrounding blanks don't count as a change ("KG " equals "KG"), but letter case does.
    const bool ricetta = prima.ricetta.trimmed() != dopo.ricetta.trimmed();
    const bool acquisto = prima.acquisto.trimmed() != dopo.acquisto.trimmed();
    if (!ricetta && !acquisto)
        return std::nullopt;
    // Called only while a refusal is being built, so a change that passes never runs this query.
    auto nomeProdotto = [&] {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?"),
                                               QVariantList{id}, dao::dbOpenSnapshot);
        const QString nome = rs.Eof() ? QString() : ValoreCampoTrim(rs.Fields(0));
        rs.Close();
        return ValoreMostrato(nome);
    };

    if (ricetta) {
        // The recipes whose rows read the product in its recipe unit, the
        // first by id named; rows left by a recipe no longer there read in
        // nothing the cook sees.
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Ricette.Id_Ricetta, Ricette.Descrizione FROM Ingredienti "
                           "INNER JOIN Ricette ON Ingredienti.Id_Ricetta = Ricette.Id_Ricetta "
                           "WHERE Ingredienti.Id_Prodotto = ? ORDER BY Ricette.Id_Ricetta"),
            QVariantList{id}, dao::dbOpenSnapshot);
        QString nominata;
        // Counts the recipes beyond the named one: -1 none found, 0 just the named one, 1 one
        // more. With recipes 4, 7 and 9 and 7 in riscritte, 4 is named, 7 is skipped and 9 brings
        // altre to 1, which picks the MsgUnitaRicettaInUsoDue text.
        int altre = -1;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (riscritte.contains(rs.Fields(0).Value().toLongLong()))
                continue;
            if (++altre == 0)
                nominata = ValoreMostrato(ValoreCampoTrim(rs.Fields(1)));
        }
        rs.Close();
        if (altre >= 0) {
            // one other recipe is said in words ("e di un'altra"), more by
            // their count
            const QString testo = altre <= 1
                ? TestoMessaggio(altre == 0 ? MsgUnitaRicettaInUso : MsgUnitaRicettaInUsoDue)
                      .arg(nomeProdotto(), nominata, NomeUnita(prima.ricetta), NomeUnita(dopo.ricetta))
                : TestoMessaggio(MsgUnitaRicettaInUsoPiu)
                      .arg(nomeProdotto(), nominata, NomeUnita(prima.ricetta), NomeUnita(dopo.ricetta))
                      .arg(altre);
            // Returning here means that when both units change and both are held, only the recipe
            // refusal is reported. The flag is true for the recipe unit and false for the purchase
            // unit.
            return RifiutoUnita{testo, true};
        }
    }

    if (acquisto) {
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT ext_Giacenza, ext_QuantitaScM FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"),
            QVariantList{id}, dao::dbOpenSnapshot);
        // Without an extension row both values stay null and count as 0, so only movements or
        // adjustments can still refuse the change.
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        const QVariant scorta = rs.Eof() ? QVariant() : rs.Fields(1).Value();
        rs.Close();
        const double giacenza = v.isNull() ? 0.0 : v.toDouble();
        // A zero stock is not enough to pass: 5 loaded and 5 unloaded leave 0, yet the movement
        // rows still hold quantities in the old unit.
        if (giacenza != 0
            || EsisteRiga(m_db, QStringLiteral("SELECT M_Id_Movimento FROM Movimenti WHERE M_Id_Prodotto = ?"), {id})
            || EsisteRiga(m_db, QStringLiteral("SELECT R_Id_Prodotto FROM RettificaMov WHERE R_Id_Prodotto = ?"), {id}))
            return RifiutoUnita{TestoMessaggio(MsgUnitaAcquistoInMagazzino)
                                    .arg(nomeProdotto(), NomeUnita(prima.acquisto), F3(giacenza),
                                         NomeUnita(dopo.acquisto)),
                                false};
        // the minimum stock is counted in the purchase unit too: in a new
        // one it would read as another quantity (10 packs as 10 kg)
        const double minima = scorta.isNull() ? 0.0 : scorta.toDouble();
        if (minima != 0)
            return RifiutoUnita{TestoMessaggio(MsgUnitaAcquistoScortaMinima)
                                    .arg(nomeProdotto(), F3(minima), NomeUnita(prima.acquisto),
                                         NomeUnita(dopo.acquisto)),
                                false};
    }
    return std::nullopt;
}

} // namespace products
