#include "recipes/TastiRicetta.h"

#include "costing/FigureArchivio.h"
#include "recipes/SchedaRicetta.h"

QChar FiltraTasti(int indice, const QString& testo, int cursore, QChar tasto)
{
    if (tasto == QChar(8))
        return tasto;
    const bool cifra = tasto >= QLatin1Char('0') && tasto <= QLatin1Char('9');
    switch (indice) {
    case 2: case 3: case 4: case 5: case 9: case 10: case 11:
        return cifra ? tasto : QChar();
    case 7: case 8:
        if (tasto == QLatin1Char('+') || tasto == QLatin1Char('-')) {
            if (testo.contains(QLatin1Char('-')) || testo.contains(QLatin1Char('+')))
                return QChar();
            return (testo.trimmed().isEmpty() || cursore == 0) ? tasto : QChar();
        }
        if (cifra)
            return tasto;
        // a separator in a figure that holds one already is judged by the
        // rule of every number box, which keeps what that one means
        if (tasto == QLatin1Char(',') || tasto == QLatin1Char('.'))
            return testo.contains(QLatin1Char(',')) || testo.contains(QLatin1Char('.')) ? QChar()
                                                                                         : QChar(QLatin1Char(','));
        return QChar();
    default:
        return tasto;
    }
}

int CifreCasella(int indice)
{
    switch (indice) {
    case 2: case 3: case 4: case 5: case 9: case 10: case 11:
        return 1;
    case 7: case 8:
        return 2;
    default:
        return 0;
    }
}

std::optional<RegolaNumero> RegolaTxt1(int indice)
{
    if (indice < 2 || indice >= ricetta::NumeroTxt1)
        return std::nullopt;
    // The rule of the stored figure; the boxes of whole figures type no
    // decimals (the wizard's weights take them, and are kept as stored).
    const std::optional<figure::Figura> f =
        figure::FiguraColonna(u"Ricette", QString::fromLatin1(ricetta::ColonneTxt1[size_t(indice)]));
    if (!f || !f->regola)
        return std::nullopt;
    RegolaNumero r = *f->regola;
    if (CifreCasella(indice) == 1)
        r.decimali = false;
    return r;
}

int PannelloTxt1(int indice)
{
    switch (indice) {
    case 2: case 10: return 2;
    case 3: case 11: return 12;
    case 4: return 4;
    case 5: return 11;
    case 6: return 37;
    case 7: return 21;
    case 8: return 22;
    case 9: return 23;
    case 12: return 28;
    case 13: return 29;
    case 14: return 38;
    case 15: return 39;
    case 16: return 17;
    default: return -1;
    }
}
