/*
 * Holds a computed figure to its box's rule and turns a breach into an exception carrying
 * ready-made words. ControllaFigura tests the value and throws; the constructors compose two texts
 * at once, the refusal of the save and the bare reason. DallaRicetta builds the same exception
 * with a recipe as the thing to correct. Both texts format their figures through one helper, so
 * value and limits appear with the same decimals.
 */
#include "services/FiguraCalcolata.h"

#include "services/Formato.h"
#include "services/Funzioni.h"

#include <cmath>

namespace {

QString Testo(double valore, const RegolaNumero& regola)
{
    // never an empty place in the sentence: the words say what it is
    if (!std::isfinite(valore))
        return TestoMessaggio(MsgCifraNonCalcolabile);
    return FormatoCifra(valore, regola.decimali ? QStringLiteral("###,###,##0.00") : QStringLiteral("###,###,##0"));
}

// Names only the limit that was crossed: under a rule of 0 to 100, -5 takes entry 1040 with 0, and
// 120 takes entry 1015 with 100.
QString TestoRifiuto(const QString& figura, const QString& origine, double valore, const RegolaNumero& regola)
{
    // below the box's least figure (a markup under -100 %) the words say so;
    // beyond its largest, or no number at all, the bulk update's words
    if (std::isfinite(valore) && valore < regola.minimo)
        return TestoMessaggio(1040).arg(figura, origine, Testo(valore, regola), Testo(regola.minimo, regola));
    return TestoMessaggio(1015).arg(figura, origine, Testo(valore, regola), Testo(regola.massimo, regola));
}

QString TestoMotivo(const QString& figura, const QString& origine, double valore, const RegolaNumero& regola)
{
    // All five texts go into one arg call, which substitutes in a single pass: a "%1" inside a
    // record's name stays as typed, where chained calls would replace it.
    return TestoMessaggio(MsgFiguraFuoriCasellaMotivo)
        .arg(figura, origine, Testo(valore, regola), Testo(regola.minimo, regola), Testo(regola.massimo, regola));
}

} // namespace

FiguraFuoriCasella::FiguraFuoriCasella(const QString& figura, const QString& origine, double valore,
                                       const RegolaNumero& regola, const QString& campo)
    : std::runtime_error("figure beyond its box")
    , ErroreDetto(TestoRifiuto(figura, origine, valore, regola))
    , m_campo(campo)
    , m_motivo(TestoMotivo(figura, origine, valore, regola))
{
}

FiguraFuoriCasella::FiguraFuoriCasella(const QString& testo, const QString& motivo, const QString& campo)
    : std::runtime_error("figure beyond its box")
    , ErroreDetto(testo)
    , m_campo(campo)
    , m_motivo(motivo)
{
}

FiguraFuoriCasella FiguraFuoriCasella::DallaRicetta(const QString& figura, const QString& ricetta, double valore,
                                                    const RegolaNumero& regola, int messaggio)
{
    // The recipe is named in the reason too, as its origin through entry 1017, and the field stays
    // empty, so a caller finds no control to point at.
    return FiguraFuoriCasella(TestoMessaggio(messaggio).arg(figura, Testo(valore, regola), Testo(regola.minimo, regola),
                                                       Testo(regola.massimo, regola), ricetta),
                              TestoMotivo(figura, TestoMessaggio(1017).arg(ricetta), valore, regola), QString());
}

bool FiguraAmmessa(double valore, const RegolaNumero& regola)
{
    // Both limits are themselves accepted, and the value is compared unrounded.
    return std::isfinite(valore) && valore >= regola.minimo && valore <= regola.massimo;
}

void ControllaFigura(double valore, const RegolaNumero& regola, const std::function<QString()>& figura,
                     const std::function<QString()>& origine, const QString& campo)
{
    if (!FiguraAmmessa(valore, regola))
        throw FiguraFuoriCasella(figura(), origine(), valore, regola, campo);
}

QString NomeDidascalia(const QString& didascalia)
{
    QString t = didascalia;
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    // Repeats because blanks may stand before the colon: "&Prezzo :" loses its "&", then the
    // colon, then the blank, leaving "Prezzo".
    while (t.endsWith(QLatin1Char(':')))
        t = t.chopped(1).trimmed();
    return t;
}
