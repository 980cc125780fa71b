/*
 * Counts code points, not UTF-16 units.
 */
#include "services/TestoColonna.h"

qint64 CaratteriColonna(const QString& testo)
{
    if (testo.contains(QChar(0)))
        return -1;
    qint64 caratteri = testo.size();
    // An emoji: size 2, minus its low surrogate, gives 1.
    for (const QChar c : testo)
        if (c.isLowSurrogate())
            --caratteri;
    return caratteri;
}
