#include "search/RegoleInput.h"

#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"

#include <cmath>

namespace search {

namespace {
constexpr QChar kBackspace(8);
}

EsitoTasto RegolaImporto(const QString& testo, int lunghezzaSelezione, QChar c)
{
    EsitoTasto e{true, c, false};
    if (c == kBackspace)
        return e;
    e.svuota = lunghezzaSelezione == testo.size() && !testo.isEmpty();
    // a key typed over the whole text is judged against the emptied box
    const QString resto = e.svuota ? QString() : testo;
    const bool haVirgola = resto.contains(QLatin1Char(','));
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        e.carattere = QLatin1Char(',');
        e.accettato = !haVirgola;
    } else {
        e.accettato = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    // two decimals at most
    if (e.accettato && haVirgola && resto.size() - resto.indexOf(QLatin1Char(',')) - 1 >= 2)
        e.accettato = false;
    return e;
}

EsitoTasto RegolaCifre(QChar c)
{
    return EsitoTasto{c == kBackspace || (c >= QLatin1Char('0') && c <= QLatin1Char('9')), c, false};
}

EsitoTasto RegolaSeparatore(const QString& testo, QChar c)
{
    EsitoTasto e{true, c, false};
    if (c == QLatin1Char('.'))
        e.carattere = QLatin1Char(',');
    if (e.carattere == QLatin1Char(',') && testo.contains(QLatin1Char(',')))
        e.accettato = false;
    return e;
}

QString FormatoImporto(const QString& testo)
{
    // read as every number box reads it, so the figure shown is the one searched
    const std::optional<double> v = NumeroDigitato(testo);
    if (testo.trimmed().isEmpty() || !v || !std::isfinite(*v))
        return testo;
    // two decimals, or every decimal typed: the figure searched is the one shown
    return FormatoSenzaArrotondare(*v, QStringLiteral("###,##0.00"));
}

} // namespace search
