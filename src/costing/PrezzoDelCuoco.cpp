/*
 * Tries ever longer spellings of a figure until the price worked out from the text matches to the
 * cent; a stored pair is recognised by repeating that search.
 */
#include "costing/PrezzoDelCuoco.h"

#include "services/Formato.h"
#include "services/Funzioni.h"

#include <cmath>

namespace costing {

QString PartnerDelPrezzo(double esatto, double prezzo, int minimo, const QString& formato,
                         const std::function<double(double)>& rifai)
{
    const double atteso = vb::Round(prezzo, 2);
    QString testo;
    for (int d = minimo; d <= 6; ++d) {
        const QString maschera = d == minimo ? formato : QStringLiteral("###,##0.") + QString(d, QLatin1Char('0'));
        testo = vb::Format(vb::Round(esatto, d), maschera);
        const std::optional<double> letto = NumeroDigitato(testo);
        const double rifatto = rifai(letto && std::isfinite(*letto) ? *letto : 0.0);
        if (std::isfinite(rifatto) && vb::Round(rifatto, 2) == atteso)
            break;
    }
    return testo;
}

QString DoruVazeDelPrezzo(double costoPorzione, double prezzo)
{
    // Cost 1 at price 70: 1.43 gives 69.93 and 1.429 gives 69.98, but 1.4286 gives 70.00, so four
    // decimals are kept.
    return PartnerDelPrezzo(costoPorzione * 100 / prezzo, prezzo, 2, QStringLiteral("##0.#0"),
                            [costoPorzione](double f) { return f > 0 ? 100 / f * costoPorzione : 0.0; });
}

bool PrezzoDelDoruVaze(double costoPorzione, double doruVaze, double prezzo)
{
    // Written as negations so that a NaN is refused too, before the price divides.
    if (!(costoPorzione > 0) || !(doruVaze > 0) || !(prezzo > 0))
        return false;
    return NumeroDigitato(DoruVazeDelPrezzo(costoPorzione, prezzo)) == doruVaze;
}

} // namespace costing
