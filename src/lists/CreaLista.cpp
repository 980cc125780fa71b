/*
 * Turns the list's text rows into document lines, and packs those lines into variant maps and
 * back. Rows with nothing to issue are dropped and the rest keep their order. Both conversions
 * share one set of keys, so lines survive the round trip unchanged.
 */
#include "lists/CreaLista.h"

#include "services/Formato.h"

#include <QVariantMap>

namespace lists {

namespace {

const QString kProdotto = QStringLiteral("descrizione");
const QString kCodiceBarre = QStringLiteral("codiceBarre");
const QString kQuantita = QStringLiteral("quantita");
const QString kUnita = QStringLiteral("unita");
const QString kIdProdotto = QStringLiteral("idProdotto");

} // namespace

QVector<RigaDocumento> RigheDocumento(const QVector<QStringList>& righe)
{
    QVector<RigaDocumento> linee;
    for (const QStringList& r : righe) {
        // Columns are read by position, and value() yields an empty string past the end of a short
        // row.
        const QString testo = r.value(2);
        // A consumption row of pieces without a reference weight has no
        // quantity: nothing to issue, like a row of 0.
        if (!vb::IsNumeric(testo))
            continue;
        const double quantita = vb::CDbl(testo);
        if (quantita == 0)
            continue;
        RigaDocumento l;
        l.prodotto = r.value(1);
        l.codiceBarre = r.value(6);
        l.idProdotto = r.value(7);
        const QString unita = r.value(3);
        l.unita = r.value(8);
        // With differing units the quantity counts thousandths of the issue unit: 1500 in GR
        // issued in KG becomes 1.5. Pieces (NR) and equal units keep the text as formatted.
        if (unita != l.unita && unita.toUpper() != QLatin1String("NR"))
            l.quantita = vb::CStr(quantita / 1000);
        else
            l.quantita = testo;
        linee << l;
    }
    return linee;
}

QVariantList ComeVarianti(const QVector<RigaDocumento>& righe)
{
    QVariantList v;
    for (const RigaDocumento& r : righe)
        v << QVariantMap{{kProdotto, r.prodotto},
                         {kCodiceBarre, r.codiceBarre},
                         {kQuantita, r.quantita},
                         {kUnita, r.unita},
                         {kIdProdotto, r.idProdotto}};
    return v;
}

QVector<RigaDocumento> DaVarianti(const QVariantList& righe)
{
    QVector<RigaDocumento> v;
    for (const QVariant& x : righe) {
        const QVariantMap m = x.toMap();
        // Values follow the field order of RigaDocumento; a missing key gives an empty string.
        v << RigaDocumento{m.value(kProdotto).toString(), m.value(kCodiceBarre).toString(),
                           m.value(kQuantita).toString(), m.value(kUnita).toString(),
                           m.value(kIdProdotto).toString()};
    }
    return v;
}

} // namespace lists
