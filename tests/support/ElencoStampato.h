#pragma once
// The complete recipe list as a cook prints it: Stampe > Ricette > Elenco
// Completo inside the frame, the whole list, its template as the program
// ships it, printed to a PDF and read back as text.

#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"
#include "services/Globali.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Digitare.h"

#include <QFile>
#include <QString>

namespace supporto {

// The printed list's text; empty when the dialog did not open or no file
// was printed.
inline QString ElencoRicetteStampato(Cornice& c)
{
    QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive/ElencoRicetteC.rpt"),
                G().Impostazioni.PercorsoArchivi + QStringLiteral("ElencoRicetteC.rpt"));
    const QString file = c.amb.percorso(QStringLiteral("ricette.pdf"));
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = file;
    QWidget* elenco = Apri(c, "Menu_03_02_01");
    if (!elenco)
        return QString();
    Clicca(elenco, "cmbStampa");
    if (!Quando([&file] { return QFile::exists(file); }))
        return QString();
    return pdfPages(file).join(QString());
}

} // namespace supporto
