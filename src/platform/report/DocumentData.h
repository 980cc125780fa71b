#pragma once
// Internals shared by the engine (which lays the pages out) and the document
// (which draws them). Not for use outside platform/report.

#include "platform/report/DataSet.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMap>
#include <deque>
#include <memory>
#include <vector>

namespace report {

// One band printed once: which band, with which row.
struct Placed {
    const Band* band = nullptr;
    const EvalScope* scope = nullptr;
    double y = 0;                     // top, 1/100 mm from the page's top edge
    double height = 0;                // 1/100 mm shown on this page
    double offset = 0;                // of a band split over pages: the part shown before
};

struct PageLayoutData {
    std::vector<Placed> bands;        // page header, body, in order
    const EvalScope* pageScope = nullptr;   // the row the page bands read
};

struct LaidBand;

struct DocumentData {
    ReportTemplate tpl;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    EvalEnv env;
    QMap<QString, QString> folders;   // PROGRAM, ARCHIVE, WORK
    std::deque<DataSet> dataSets;     // stable addresses: scopes point into them
    std::deque<EvalScope> scopes;
    std::vector<PageLayoutData> pages;
    mutable QHash<QString, QImage> images;
    // Fonts and their metrics by the font description they come from: a list of a
    // thousand pages asks for the same three or four fonts at every item.
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
        double blank;   // the width of a blank: what keeps two figures apart
    };
    mutable QHash<QString, std::shared_ptr<const FontEntry>> fonts;
    // The same by the address of an item's font description in the template (which the
    // document owns and never changes), so a drawn item builds no key.
    mutable QHash<const FontSpec*, const FontEntry*> fontsBySpec;

    // geometry, 1/100 mm
    double pageWidth() const;
    double pageHeight() const;
    double left() const { return tpl.margins.left() * 100.0; }
    double top() const { return tpl.margins.top() * 100.0; }
    double contentWidth() const { return pageWidth() - (tpl.margins.left() + tpl.margins.right()) * 100.0; }
    double bottom() const { return pageHeight() - tpl.margins.bottom() * 100.0; }

    QFont font(const FontSpec& spec) const;
    // The description must be one of the template's own (its address is the key).
    const FontEntry& fontEntry(const FontSpec& spec) const;
    const FontEntry& fontEntryFor(const FontSpec& spec) const;
    QString expandPath(const QString& path) const;
    QString itemText(const Item& item, const EvalScope& scope, const EvalEnv& env) const;
    // Where a band's items go once its growing texts have all their lines:
    // a growing text gets taller, and every item that starts below it (a name
    // over the lines under it) moves down by as much. 1/100 mm; the vectors
    // are empty when the band has no growing text.
    struct Growth {
        double height = 0;            // the band's height
        std::vector<double> shift;    // by item: how far it moves down
        std::vector<double> extra;    // by item: how much taller it gets
        double shiftOf(size_t i) const { return shift.empty() ? 0.0 : shift[i]; }
        double extraOf(size_t i) const { return extra.empty() ? 0.0 : extra[i]; }
    };
    // The characters of the band's growing texts, added to `laidOut` as
    // each text is made, nothing laid out: a band or a report past its
    // characters (MaxBandCharacters, MaxReportCharacters) raises the limit's
    // ReportError as soon as the text that passes it is made, before the
    // next one is.
    void countCharacters(const Band& band, const EvalScope& scope, const EvalEnv& env, qint64& laidOut) const;
    // With `laidOut`, the characters are counted as above before any text
    // is laid out.
    Growth growth(const Band& band, const EvalScope& scope, const EvalEnv& env, qint64* laidOut = nullptr) const;
    // Height of a band with its growing items, 1/100 mm.
    double bandHeight(const Band& band, const EvalScope& scope, const EvalEnv& env,
                      qint64* laidOut = nullptr) const;
    // Where a band taller than a page may be cut: below each line of its
    // growing texts (1/100 mm from the band's top), in order.
    std::vector<double> bandBreaks(const Band& band, const EvalScope& scope, const EvalEnv& env) const;
    // Draws the band's part [offset, offset + height) at y on the page.
    void paintBand(QPainter& p, const Band& band, const EvalScope& scope, const EvalEnv& env,
                   double y, double height, double offset = 0) const;

private:
    // The band laid out last, with the texts it was laid out from: a band
    // is measured, cut between its lines and drawn on each page it spans
    // from one layout of its texts, not one for each of these. One band
    // only: a band holds at most MaxBandCharacters.
    std::shared_ptr<const LaidBand> laidBand(const Band& band, const EvalScope& scope, const EvalEnv& env,
                                             qint64* laidOut) const;
    mutable std::shared_ptr<const LaidBand> m_laid;
};

} // namespace report
