#include "printing/ControlloReport.h"
#include "platform/report/ReportDocument.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "shell/Main.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>

ControlloReport& ControlloReport::Istanza()
{
    static ControlloReport controllo;
    return controllo;
}

void ControlloReport::setDestination(int destinazione)
{
    m_destinazione = destinazione;
}

QPrinter* ControlloReport::Printer()
{
    if (m_stampanteEsterna)
        return m_stampanteEsterna;
    if (!m_stampantePropria)
        m_stampantePropria = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_stampantePropria.get();
}

void ControlloReport::setPrinter(QPrinter* stampante)
{
    m_stampanteEsterna = stampante;
}

QMdiArea* ControlloReport::Area() const
{
    if (m_area)
        return m_area;
    Main* principale = Main::Istanza();
    return principale ? principale->AreaMdi() : nullptr;
}

int ControlloReport::LarghezzaPrincipale() const
{
    QMdiArea* area = Area();
    if (!area)
        return 0;
    return area->window()->width() * TwipsPerPixel;
}

void ControlloReport::Azzera()
{
    m_destinazione = Anteprima;
    FileDestinazione.clear();
    ReportFileName.clear();
    WindowTitle.clear();
    SelectionFormula.clear();
    WindowState = 0;
    WindowHeight = 0;
    WindowWidth = 0;
    PageZoom = 100;
    UltimoErrore = 0;
    DescrizioneErrore.clear();
    CausaErrore = 0;
    DescrizioneCausa.clear();
    UltimaAnteprima.clear();
    UltimoDocumento.reset();
    DopoStampa = nullptr;
    m_area.clear();
    m_stampanteEsterna = nullptr;
    m_stampantePropria.reset();
}

void ImpostaStampante(QWidget* parent)
{
    // The printer's set-up (paper, orientation, margins), kept for the
    // following prints; nothing is printed from here.
    QPrinter* stampante = ControlloReport::Istanza().Printer();
    // Without a printer installed there is no page to set up (the dialog
    // would not even open): the user is told so.
    if (stampante->outputFormat() != QPrinter::NativeFormat) {
        MostraBox(TestoMessaggio(974), 48);
        return;
    }
    // Made on the heap: the window it was asked from may go while it is
    // open, and takes it along.
    QPointer<QPageSetupDialog> dialogo = new QPageSetupDialog(stampante, parent);
    dialogo->setObjectName(QStringLiteral("cdg1"));
    dialogo->exec();
    delete dialogo.data();
}
