#include "services/CifraCaricata.h"

#include "services/Funzioni.h"

bool CifraComeCaricata(const QString& testo, const QString& caricato)
{
    if (testo.trimmed().isEmpty() || caricato.trimmed().isEmpty())
        return testo.trimmed().isEmpty() && caricato.trimmed().isEmpty();
    const std::optional<double> scritta = NumeroDigitato(testo);
    return scritta && scritta == NumeroDigitato(caricato);
}
