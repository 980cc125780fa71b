#pragma once
// The report engine: reads a template, reads its rows from the database at
// the moment the print is asked for (with the selection formula turned into
// bound parameters), and lays the pages out.

#include "platform/report/DataSet.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/SelectionFormula.h"

#include <QMap>
#include <QPageLayout>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace dao { class Database; }

namespace report {

struct ReportRequest {
    QString templatePath;
    QString title;                                   // window and document title
    QString selectionFormula;                        // empty: every row
    std::optional<QPageLayout::Orientation> orientation;   // empty: the template's
    QVariantMap parameters;                          // param('Ditta'), ...
    QMap<QString, QString> folders;                  // PROGRAM, ARCHIVE, WORK for ${...}
    FormatOptions format;
    QDate printDate;                                 // empty: today
};

// One query of the engine: its SQL (Jet dialect with [bracketed] names and
// '?' parameters), its parameters and the "Table.Column" of each selected column.
struct Query {
    QString sql;
    QVariantList params;
    QStringList columns;
    // Where the FROM clause and the ORDER BY start in sql (-1: none), and
    // whether the rows come from joined tables: the engine reads them
    // bounded (see MaxReportRows).
    int fromAt = -1;
    int orderAt = -1;
    bool joined = false;
};

// Runs a query and gives its rows; raises anything on failure (the engine
// turns it into ReportError code::DataError).
using QueryRunner = std::function<DataSet(const Query&)>;

// Reads through the data layer (a read-only snapshot of the database).
QueryRunner daoRunner(const dao::Database& db);

// The query of a template's main data: every column its expressions name,
// the template's filter, the selection formula and the sort (groups first).
// Raises ReportError (FormulaSyntax, FormulaField, TemplateInvalid).
Query mainQuery(const ReportTemplate& tpl, const QString& selectionFormula);

// The most pages one report lays out: thousands more than the longest list
// of an archive fills. Past it nothing is printed: a ReportError of the
// limit passed (code::TooManyPages, and the codes beside it for the limits
// below), which a caller tells apart from a damaged template.
constexpr int MaxReportPages = 20000;
// What one report may build on the way to its pages, bounded the same way
// and refused the same way, as soon as it is passed and before the next
// piece is built: the rows read by all its queries together (a query is
// asked for no more than one row past what is left, rows that joined
// tables multiply are counted before they are sorted, and a sub-report
// without a link is read once for the whole print), the times its
// sub-reports run (one query each), the bands it prints (each time a band
// prints counts) and the characters its growing texts lay out, all of
// them and in one band printed once. A layout whose bands, laid end to
// end, would already fill more than MaxReportPages pages is refused too.
constexpr qint64 MaxReportRows = 200000;
constexpr qint64 MaxReportSubreports = 50000;
constexpr qint64 MaxReportBands = 200000;
constexpr qint64 MaxReportCharacters = 5000000;
constexpr qint64 MaxBandCharacters = 250000;
// The most of one text a report reads: what the program keeps of a long
// text anywhere (a method, a note). A text another tool stored beyond it (a
// method of a million characters, a name of a megabyte) is read, sorted,
// laid out and printed as its first LongestTextRead characters: the print
// comes out, cut, in the time a list takes, instead of being refused.
constexpr qint64 LongestTextRead = 65535;

// Loads the template, reads the data and lays the pages out.
// Raises ReportError with the code of what went wrong.
std::shared_ptr<ReportDocument> generateReport(const ReportRequest& request, const QueryRunner& run);
// The same, reading through the data layer: every query of the report (a
// sub-report runs one for each row around it) inside one read transaction,
// unless the connection is inside a transaction already. The rows all come
// from one state of the file, and the file is locked once for the report
// instead of once a query.
std::shared_ptr<ReportDocument> generateReport(const ReportRequest& request, const dao::Database& db);
// The same with a template already loaded.
std::shared_ptr<ReportDocument> generateReport(const ReportTemplate& tpl, const ReportRequest& request,
                                               const QueryRunner& run);

} // namespace report
