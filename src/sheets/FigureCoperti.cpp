/*
 * Computes the covers sheet's figures from plain texts and numbers, with no state between calls.
 * CalcolaTotali turns each cell into a number through ValoreCella, adds it by day and by month,
 * then formats the averages for their labels.
 */
#include "sheets/FigureCoperti.h"

#include "services/Formato.h"
#include "services/Funzioni.h"

namespace sheets {

int GiorniDelMese(int anno, int mese)
{
    switch (mese) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return anno % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

std::optional<int> AnnoDaTesto(const QString& testo)
{
    // The limit of four digits also keeps the conversion below from overflowing.
    if (testo.isEmpty() || testo.size() > 4)
        return std::nullopt;
    for (QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return testo.toInt();
}

QString FormatoCella(double valore) { return vb::Format(valore, QStringLiteral("###,###")); }
QString FormatoMedia1(double valore) { return vb::Format(valore, QStringLiteral("###,###,##0.00")); }
QString FormatoMedia2(double valore) { return vb::Format(valore, QStringLiteral("###,###,##0")); }

double NumeroMostrato(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return 0;
    // A text may pass the numeric test and still fail to convert; it then counts as 0.
    try {
        return vb::CDbl(t);
    } catch (...) {
        return 0;
    }
}

double ValoreCella(const QString& testo)
{
    // read as every number box reads a figure, as the archive stores it
    const std::optional<double> v = NumeroDigitato(testo);
    // An infinite or undefined figure counts 0, so one cell cannot spoil every total.
    return v && std::isfinite(*v) ? *v : 0;
}

TotaliCoperti CalcolaTotali(const QVector<QStringList>& righeGiorno)
{
    TotaliCoperti t;
    t.totaliGiorno.reserve(righeGiorno.size());
    for (const QStringList& riga : righeGiorno) {
        std::array<double, 2> giorno{0, 0};
        QString unite;
        for (int c = 0; c < kColonneServizi; ++c) {
            const QString testo = riga.value(c);
            unite += testo;
            const double v = ValoreCella(testo);
            // Even indexes hold first figures, odd ones second figures: cells 10, 250, 5, 100 give
            // the day 15 and 350.
            giorno[c % 2] += v;
            t.totaliMese[c] += v;
        }
        t.totaliMese[14] += giorno[0];
        t.totaliMese[15] += giorno[1];
        // Judged on the joined texts, not the sum, so a typed 0 counts the day and blanks alone do
        // not.
        if (!unite.trimmed().isEmpty())
            ++t.giorniContati;
        t.totaliGiorno.append(giorno);
    }
    t.etichettaGiorni = QString::number(t.giorniContati);
    // Guards the division and leaves both average labels empty when no day counts. First figures
    // of 15 and 30 over two counted days average 22.5.
    if (t.giorniContati > 0) {
        t.etichettaMedia1 = FormatoMedia1(t.totaliMese[14] / t.giorniContati);
        t.etichettaMedia2 = FormatoMedia2(t.totaliMese[15] / t.giorniContati);
    }
    return t;
}

} // namespace sheets
