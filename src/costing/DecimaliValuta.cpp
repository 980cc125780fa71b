/*
 * Looks a currency up by its code and passes the stored decimals through the same rule that
 * governs typing them. The caller gets the raw value beside the judged one, which is empty when
 * the rule refuses the figure.
 */
#include "costing/DecimaliValuta.h"

#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

namespace figure {

RegolaNumero RegolaDecimaliValuta()
{
    return RegolaNumero::Intero(kMassimiDecimaliValuta);
}

QString NomeDecimaliValuta()
{
    return TestoMessaggio(kDidascaliaDecimaliValuta);
}

std::optional<int> DecimaliAmmessi(const QVariant& valore)
{
    // read as the grid shows it, so that the cell and the settings judge
    // the same text
    const QString testo = valore.isNull() ? QString() : dao::regionalText(valore).trimmed();
    switch (StatoTesto(testo, RegolaDecimaliValuta())) {
    case StatoNumero::Vuota:
        return 0;
    case StatoNumero::Valida:
        // The rule takes whole numbers only, so the cast drops no fraction.
        if (const std::optional<double> v = NumeroDigitato(testo))
            return int(*v);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

DecimaliRegistrati DecimaliValuta(const QString& codice)
{
    // Seek works only on a table-type recordset whose index is already set, hence this open mode
    // and the order of the next two calls.
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("z Valute"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Idx2"));
    rs.Seek(QStringLiteral("="), codice.trimmed());
    if (rs.NoMatch()) {
        rs.Close();
        throw dao::DaoError(dao::err::NoCurrentRecord,
                            QStringLiteral("The currency %1 is not in the currency table").arg(codice));
    }
    DecimaliRegistrati d;
    d.valore = rs.Fields(QStringLiteral("Decimali")).Value();
    rs.Close();
    d.decimali = DecimaliAmmessi(d.valore);
    return d;
}

} // namespace figure
