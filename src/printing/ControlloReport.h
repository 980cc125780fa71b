#pragma once
// The report control of the whole run (one for the program): where reports
// go (preview window, printer or a PDF file), the printer chosen in the
// printer set-up, the MDI area the previews open in, and what the last report
// left on it (window state and size, zoom, error code), as the callers and
// the later reports find them.

#include <QMdiArea>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
namespace report { class ReportDocument; }

class ControlloReport {
public:
    // Destination: 0 preview window, 1 printer, 2 PDF file (FileDestinazione).
    enum Destinazione { Anteprima = 0, Stampante = 1, File = 2 };

    static ControlloReport& Istanza();

    int Destination() const { return m_destinazione; }
    void setDestination(int destinazione);
    QString FileDestinazione;            // the PDF written with Destination 2

    // The printer of the printer set-up; one of its own unless the main
    // window hands its printer over (the control never deletes that one).
    QPrinter* Printer();
    void setPrinter(QPrinter* stampante);

    // The MDI area the previews open in: the one set, else the main window's
    // while it exists; none: previews are windows of their own.
    QMdiArea* Area() const;
    void ImpostaArea(QMdiArea* area) { m_area = area; }
    // Width of the window around the MDI area, in twips (0 without one).
    int LarghezzaPrincipale() const;

    // What the last report set on the control.
    QString ReportFileName;
    QString WindowTitle;
    QString SelectionFormula;
    int WindowState = 0;                 // 0 normal, 2 maximised
    int WindowHeight = 0;                // pixels, kept for the reports that follow
    int WindowWidth = 0;
    int PageZoom = 100;
    int UltimoErrore = 0;                // the last PrintReport result (0 success)
    QString DescrizioneErrore;           // what went wrong, for the log and the tests
    int CausaErrore = 0;                 // the archive's own failure under it (0 none)
    QString DescrizioneCausa;            // and its description, naming the table or column
    QPointer<QWidget> UltimaAnteprima;   // the last preview window opened
    std::shared_ptr<report::ReportDocument> UltimoDocumento;
    // Called after each report was sent to its destination, with the title
    // and the document (a batch of cards is several reports; the tests and
    // the benchmark look at each).
    std::function<void(const QString& titolo, const std::shared_ptr<report::ReportDocument>&)> DopoStampa;

    // Back to the state of a program just started (tests).
    void Azzera();

private:
    ControlloReport() = default;
    int m_destinazione = Anteprima;
    QPointer<QMdiArea> m_area;
    QPrinter* m_stampanteEsterna = nullptr;
    std::unique_ptr<QPrinter> m_stampantePropria;
};

// The printer set-up (the "Imposta Stampante" buttons): the page set-up of the
// control's printer (paper, orientation, margins), not a print dialog.
// Cancelling it changes nothing and says nothing.
void ImpostaStampante(QWidget* parent);
