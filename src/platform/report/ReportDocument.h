#pragma once
// A report laid out into pages, ready for the preview window, the printer or
// a PDF file. Made by generateReport (ReportEngine.h); it keeps the rows it
// was made from, so it can be drawn again at any zoom.

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace report {

struct DocumentData;

class ReportDocument {
public:
    explicit ReportDocument(std::shared_ptr<DocumentData> d);
    ~ReportDocument();

    int pageCount() const;
    QString title() const;
    // Paper size and orientation; no margins (the template places everything).
    QPageLayout pageLayout() const;

    // Draws page `index` (from 0). The painter's unit is 1/100 mm, the origin
    // the page's top left corner.
    void paintPage(QPainter& painter, int index) const;
    // The page as an image, `dotsPerMm` pixels a millimetre (a white page).
    QImage renderPage(int index, double dotsPerMm) const;

    // Raise ReportError (code::OutputError) when the output cannot be written.
    void writePdf(const QString& path) const;
    void print(QPrinter* printer) const;

    // Units of the painter: 1/100 mm.
    static constexpr double UnitsPerMm = 100.0;

private:
    std::shared_ptr<DocumentData> d;
};

} // namespace report
