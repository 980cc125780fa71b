#include "recipes/TastiRicetta.h"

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
        if (tasto == QLatin1Char(',') || tasto == QLatin1Char('.'))
            return testo.contains(QLatin1Char(',')) ? QChar() : QChar(QLatin1Char(','));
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
