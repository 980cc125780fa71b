#include "services/DoruVazePredefinito.h"

#include "services/Formato.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <QLocale>
#include <QVariantList>

#include <cmath>
#include <stdexcept>

namespace {

// A figure as the refusal names it: grouped, at most two decimals.
QString CifraRifiuto(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const double centesimi = std::round(v * 100) / 100;
    return it.toString(centesimi, 'f', centesimi == std::floor(centesimi) ? 0 : 2);
}

} // namespace

RegolaNumero RegolaDoruVazePredefinito()
{
    // a share of the whole selling price: a default above it would price
    // every dish below its own cost
    return RegolaNumero::Percentuale();
}

bool DoruVazePredefinitoAmmesso(double valore)
{
    const RegolaNumero r = RegolaDoruVazePredefinito();
    return std::isfinite(valore) && valore >= r.minimo && valore <= r.massimo;
}

std::optional<QString> RifiutoDoruVazePredefinito(double valore)
{
    if (DoruVazePredefinitoAmmesso(valore))
        return std::nullopt;
    const RegolaNumero r = RegolaDoruVazePredefinito();
    return TestoMessaggio(1108).arg(CifraRifiuto(valore), CifraRifiuto(r.minimo), CifraRifiuto(r.massimo));
}

void ScriviDoruVazeAppoggio(double valore)
{
    if (const std::optional<QString> rifiuto = RifiutoDoruVazePredefinito(valore))
        throw std::invalid_argument(rifiuto->toStdString());
    G().DB.Execute(QStringLiteral("UPDATE [_AppoggioCambi] SET DoruVaze = ?"), QVariantList{valore}, 0);
}

std::optional<QString> ImpostaDoruVazePredefinito(double valore)
{
    if (std::optional<QString> rifiuto = RifiutoDoruVazePredefinito(valore))
        return rifiuto;
    // a settings file that cannot take it has said so (610): the program
    // keeps the default it had, as the next start would read it
    if (!ScriviIni(QStringLiteral("PREFERENZE"), QStringLiteral("DoruVaze"), vb::CStr(valore), FileIni()))
        return QString();
    G().Impostazioni.DoruVaze = valore;
    ScriviDoruVazeAppoggio(valore);
    return std::nullopt;
}
