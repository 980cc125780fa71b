/*
 * Reads Null and blank text as missing, then chooses between the price as it is and its share for
 * one portion.
 */
#include "costing/PrezzoPorzione.h"

namespace {
bool vuoto(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}
}

double PrezzoPorzioneProdotto(const QVariant& prezzo, const QVariant& prezzoIntero,
                              const QVariant& qtaContenuta, const QVariant& qtaPorzione)
{
    double p = vuoto(prezzo) ? 0.0 : prezzo.toDouble();
    const bool intero = !vuoto(prezzoIntero) && prezzoIntero.toDouble() != 0;
    if (intero || vuoto(qtaContenuta) || vuoto(qtaPorzione))
        return p;
    const double contenuta = qtaContenuta.toDouble();
    if (contenuta == 0)
        return 0;
    // Price 12, content 0.75, portion 150: 12 / 750 * 1000 = 16, then 0.15 * 16 = 2.40.
    p = p / (contenuta * 1000) * 1000;
    return qtaPorzione.toDouble() / 1000 * p;
}
