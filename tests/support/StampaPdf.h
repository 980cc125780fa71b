#pragma once
// A print command run with a PDF file as its destination, its pages read
// back as text.

#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

#include <functional>

namespace supporto {

// Runs `comando` printing to a new PDF file in the test environment `a` (one
// with percorso() and the boxes shown); the pages printed, none when no
// file was written. A box the command showed is told, with the print's own
// error.
template <typename Ambiente>
QStringList StampaSuPdf(Ambiente& a, const std::function<void()>& comando)
{
    ControlloReport& c = ControlloReport::Istanza();
    static int n = 0;
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso(QStringLiteral("stampa%1.pdf").arg(++n));
    comando();
    if (!a.boxes.isEmpty())
        qWarning() << "box:" << a.boxes.last().testo << c.DescrizioneErrore;
    return QFile::exists(c.FileDestinazione) ? pdfPages(c.FileDestinazione) : QStringList();
}

} // namespace supporto
