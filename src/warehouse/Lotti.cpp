/*
 * Spreads a quantity consumed or given back over a product's receipt lots, and finds a product by
 * its barcode. The lots are read in the order they are to be used, then updated one at a time
 * until the quantity is exhausted, all in one transaction. Quantities are rounded to three
 * decimals at each step so that binary remainders do not count as stock.
 */
#include "warehouse/Lotti.h"

#include "platform/dao/dao.h"
#include "services/ChiaveRecord.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "services/Riprova.h"

#include <QList>

#include <algorithm>

namespace {

struct Lotto {
    qint64 id = 0;
    double quantita = 0;
    double usata = 0;
};

// The lot update retries up to 11 times in one call.
constexpr int kRiproveLotti = 11;

// The rows are copied and the recordset closed before returning, so the caller's updates cannot
// disturb the set being walked.
QList<Lotto> leggiLotti(dao::Database& db, qint64 idProdotto, bool consumo)
{
    // Consuming: the lots not fully used, earliest expiry first (no expiry
    // before any date), then the older row. Giving back: the used lots the
    // other way round.
    const QString sql = consumo
        ? QStringLiteral("SELECT M_Id_Movimento, M_Quantita, M_Qta_Usata FROM Movimenti"
                         " WHERE M_Id_Prodotto = ? AND M_Qta_Usata < M_Quantita AND M_CarScar = 'C'"
                         " ORDER BY M_DataScadenza, M_Id_Movimento")
        : QStringLiteral("SELECT M_Id_Movimento, M_Quantita, M_Qta_Usata FROM Movimenti"
                         " WHERE M_Id_Prodotto = ? AND M_Qta_Usata <> 0 AND M_CarScar = 'C'"
                         " ORDER BY M_DataScadenza DESC, M_Id_Movimento DESC");
    QList<Lotto> lotti;
    dao::Recordset rs = db.OpenRecordset(sql, {idProdotto}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        Lotto l;
        l.id = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        l.quantita = rs.Fields(1).Value().toDouble();
        l.usata = rs.Fields(2).Value().toDouble();
        lotti.append(l);
        rs.MoveNext();
    }
    rs.Close();
    return lotti;
}

} // namespace

double ArrotondaQuantita(double quantita)
{
    return vb::Round(quantita, 3);
}

// A segno of "+" consumes; any other text gives back. Consuming 5 from lots with 3 and 4 free
// fills the first and takes 2 from the second. If the lots run out first, what remains is not
// recorded anywhere.
void AggiornaQtaUsata(dao::Database& db, dao::Workspace& ws, qint64 idProdotto, double quantita,
                      const QString& segno)
{
    const bool consumo = segno == QLatin1String("+");
    double resto = ArrotondaQuantita(quantita);
    InTransazioneSenzaBox(ws, kRiproveLotti, [&](TransazioneRiprovata& t) {
        // A zero or negative quantity changes nothing, so the direction comes from segno alone.
        if (!(resto > 0))
            return;
        const QList<Lotto> lotti = t.esegui([&] { return leggiLotti(db, idProdotto, consumo); });
        for (const Lotto& l : lotti) {
            // What this lot can take: its free part, or its used part.
            const double spazio = consumo ? ArrotondaQuantita(l.quantita - l.usata) : l.usata;
            // The query compares unrounded figures, so a lot with 0.0004 free is returned but
            // rounds to no space here; a negative used part is passed over too.
            if (!(spazio > 0))
                continue;
            const double d = std::min(spazio, resto);
            const double nuova = ArrotondaQuantita(consumo ? l.usata + d : l.usata - d);
            t.esegui([&] {
                db.Execute(QStringLiteral("UPDATE Movimenti SET M_Qta_Usata = ? WHERE M_Id_Movimento = ?"),
                           {nuova, l.id}, dao::dbFailOnError);
            });
            // Rounding keeps the stop test exact: 0.3 less 0.1 less 0.2 would otherwise leave a
            // tiny remainder that could touch another lot.
            resto = ArrotondaQuantita(resto - d);
            if (!(resto > 0))
                break;
        }
    });
}

void AggiornaQtaUsata(qint64 idProdotto, double quantita, const QString& segno)
{
    AggiornaQtaUsata(G().DB, G().WS, idProdotto, quantita, segno);
}

// Compares trimmed text on both sides and returns the product's id as text, or an empty string
// when no product matches. A barcode held by several products throws NomeAmbiguo with the products
// listed, so callers must be ready for the exception.
QString CercaCodiceBarre(dao::Database& db, const QString& codice)
{
    // An empty barcode is no barcode.
    const QString barre = codice.trimmed();
    if (barre.isEmpty())
        return QString();
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT ext_Id_Prodotto FROM PRODOTTI_EXT WHERE Trim(ext_CodiceBarre) = ?"
                       " ORDER BY ext_Id_Prodotto"),
        {barre}, dao::dbOpenSnapshot);
    QList<qint64> ids;
    QString id;
    // Reads on past the first match, since only the full count tells a unique barcode from a
    // shared one.
    for (; !rs.Eof(); rs.MoveNext()) {
        id = ValoreCampo(rs.Fields(0));
        ids << rs.Fields(0).Value().toLongLong();
    }
    rs.Close();
    // Several products holding it: none gets the stock by the order of the
    // keys.
    if (ids.size() > 1)
        throw NomeAmbiguo(TestoMessaggio(MsgCodiceBarreDiPiu).arg(ValoreMostrato(barre), ProdottiDistinti(db, ids)));
    return id;
}

QString CercaCodiceBarre(const QString& codice)
{
    return CercaCodiceBarre(G().DB, codice);
}
