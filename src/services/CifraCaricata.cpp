/*
 * Compares figures as numbers, not as text; the second test formats the stored value with each
 * mask and hands the result to the first.
 */
#include "services/CifraCaricata.h"

#include "services/Funzioni.h"

bool CifraComeCaricata(const QString& testo, const QString& caricato)
{
    if (testo.trimmed().isEmpty() || caricato.trimmed().isEmpty())
        return testo.trimmed().isEmpty() && caricato.trimmed().isEmpty();
    const std::optional<double> scritta = NumeroDigitato(testo);
    // Two texts that are no number never match, even when identical: an empty optional must not
    // equal another.
    return scritta && scritta == NumeroDigitato(caricato);
}

bool CifraComeMostrata(const QString& testo, const QVariant& letto, const QStringList& maschere)
{
    if (letto.isNull() || !letto.isValid())
        return testo.trimmed().isEmpty();
    bool numero = false;
    const double valore = letto.toDouble(&numero);
    if (!numero)
        return false;
    if (NumeroDigitato(testo) == valore)
        return true;
    for (const QString& m : maschere)
        if (CifraComeCaricata(testo, FormattaNumero(valore, m)))
            return true;
    return false;
}
