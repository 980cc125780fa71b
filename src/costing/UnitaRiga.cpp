/*
 * Converts a recipe row's quantity between its stored figure and the shown one, and formats it.
 * Sign, conversions and text all ask scalata(um), so one um must be used throughout for them to
 * agree.
 */
#include "costing/UnitaRiga.h"

#include "costing/FigureArchivio.h"
#include "services/Formato.h"

#include <cmath>

namespace costing {

Misura MisuraDi(QStringView codice)
{
    const QStringView c = codice.trimmed();
    if (c == u"010")
        return Misura::Chilo;
    if (c == u"020" || c == u"030")
        return Misura::Propria;
    // An empty or unknown code also lands here.
    return Misura::Contata;
}

bool InMigliaia(QStringView sigla1, QStringView sigla2)
{
    const QStringView piccola = sigla2.trimmed();
    // Signs differing only in case or outer blanks count as one, so "KG" with "kg" gives no
    // thousandths.
    return !piccola.isEmpty() && piccola.compare(sigla1.trimmed(), Qt::CaseInsensitive) != 0;
}

bool UnitaRiga::pezzi() const
{
    return figure::UnitaPezzi(codice);
}

bool UnitaRiga::migliaia() const
{
    if (sigla1.trimmed().isEmpty() && sigla2.trimmed().isEmpty())
        return misura() != Misura::Contata;
    return InMigliaia(sigla1, sigla2);
}

QString UnitaRiga::sigla(int um) const
{
    return scalata(um) ? sigla2 : sigla1;
}

double UnitaRiga::mostrata(double archivio, int um) const
{
    return scalata(um) ? archivio * 1000 : archivio;
}

double UnitaRiga::archivio(double mostrata, int um) const
{
    // Undoes mostrata: 250 shown is stored as 0.25.
    return scalata(um) ? mostrata / 1000 : mostrata;
}

QString UnitaRiga::testo(double archivio, int um) const
{
    if (scalata(um)) {
        // "###,###,###" shows no digit for zero; a row of 0 g shows "0".
        const QString t = vb::Format(archivio * 1000, QStringLiteral("###,###,###"));
        return t.isEmpty() ? QStringLiteral("0") : t;
    }
    if (migliaia())
        return vb::Format(archivio, QStringLiteral("###,##0.000"));
    // A count: whole, or with the decimals a pack's row keeps (half a
    // bottle).
    if (pezzi() || archivio == std::floor(archivio))
        return vb::Format(archivio, QStringLiteral("###,##0"));
    // Only fractions of units outside pezzi() get here.
    return vb::Format(archivio, QStringLiteral("###,##0.000"));
}

} // namespace costing
