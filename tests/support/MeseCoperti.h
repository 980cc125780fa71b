#pragma once
// A month of the covers sheet stored as the sheet stores it: the day rows as
// typed (covers and takings of each service, then the day's totals), the
// totals row and the averages, worked out as the sheet works them out.

#include "services/Globali.h"
#include "sheets/ArchivioCoperti.h"
#include "sheets/FigureCoperti.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace supporto {

// `celle`: day (1-31) -> column (0-13, the order of the grid) -> text typed.
inline void SalvaMeseCoperti(int anno, int mese, const QMap<int, QMap<int, QString>>& celle)
{
    const int giorni = sheets::GiorniDelMese(anno, mese);
    QVector<QStringList> righe(giorni, QStringList(sheets::kColonneServizi, QString()));
    for (auto g = celle.cbegin(); g != celle.cend(); ++g)
        for (auto c = g->cbegin(); c != g->cend(); ++c)
            righe[g.key() - 1][c.key()] = c.value();
    const sheets::TotaliCoperti t = sheets::CalcolaTotali(righe);
    sheets::DatiMeseCoperti dati;
    for (int d = 0; d < giorni; ++d)
        dati.giorni << righe[d] + QStringList{sheets::FormatoCella(t.totaliGiorno[d][0]),
                                              sheets::FormatoCella(t.totaliGiorno[d][1])};
    for (double v : t.totaliMese)
        dati.totali << sheets::FormatoCella(v);
    dati.giorniContati = t.etichettaGiorni;
    dati.media1 = t.etichettaMedia1;
    dati.media2 = t.etichettaMedia2;
    sheets::ArchivioCoperti(G().DB).SalvaMese(anno, mese, dati);
}

} // namespace supporto
