#pragma once
// A report template: a JSON file of our own (the ".rpt" names are kept),
// described in data/reports/README.md. Lengths are millimetres; x is
// measured from the left margin, y from the top of the band.

#include "platform/report/Expression.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace report {

struct FontSpec {
    QString family;         // empty: inherited
    double size = 0;        // points; 0: inherited
    int bold = -1;          // -1 inherited, 0 no, 1 yes
    int italic = -1;
    int underline = -1;
    FontSpec inherit(const FontSpec& parent) const;
};

struct Item {
    enum Type { Text, Field, Line, Box, Image } type = Text;
    double x = 0, y = 0, w = -1, h = 0;    // w < 0: to the right margin
    QString text;                          // Text: fixed text
    Expression value;                      // Field: the value; Image: the file path
    QString file;                          // Image: a fixed path (${PROGRAM}, ${ARCHIVE}, ${WORK})
    QString format;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;                     // break long text into lines
    bool grow = false;                     // the band grows to show every line
    Expression visible;                    // empty: always
    double pen = 0.2;                      // Line, Box: width of the line (mm)
    QColor color = Qt::black;
    QColor fill;                           // Box: invalid = none
    bool keepAspect = true;                // Image
};

struct SubReport;

struct Band {
    double height = 0;
    std::vector<Item> items;
    Expression visible;
    bool newPageBefore = false;
    bool newPageAfter = false;
    int repeat = 1;                        // printed this many times (blank forms)
    std::shared_ptr<SubReport> sub;        // a band that prints a sub-report instead
};

// One side of a join condition: a column, or a value fixed by the template
// (a number, a 'text', true/false), which travels as a bound parameter.
struct JoinTerm {
    QString field;                             // "Table.Column"; empty: the literal
    QVariant literal;
    bool isField() const { return !field.isEmpty(); }
};

struct Join {
    QString kind = QStringLiteral("inner");   // "inner" or "left"
    QString table;
    QString alias;                             // "as": the name the fields use; empty: the table's own
    QList<QPair<JoinTerm, JoinTerm>> on;       // pairs equal to each other
    QString name() const { return alias.isEmpty() ? table : alias; }
};

struct SortKey {
    QString field;                         // "Table.Column", sorted by the database
    Expression value;                      // or an expression, sorted after reading
    bool descending = false;
};

struct DataSource {
    bool present = false;
    QString table;
    QString alias;                         // "as": the name the fields use; empty: the table's own
    QList<Join> joins;
    QString filter;                        // an SQL condition fixed by the template
    QList<SortKey> sort;
    // The names the fields use for the tables read: a table's alias, or
    // its own name; one table joined twice has two.
    QStringList tables() const;
    // The name as the data source spells it; empty when it does not read it.
    QString resolveTable(const QString& name) const;
};

struct Group {
    QString field;                         // "Table.Column" whose change starts a group
    Expression value;                      // or an expression (the month, a first letter)
    bool descending = false;
    std::vector<Band> header;
    std::vector<Band> footer;
    bool repeatHeader = false;             // the header again at the top of a new page
    bool newPageAfter = false;             // each group on its own pages
};

struct ReportBody {
    DataSource data;
    std::vector<Group> groups;
    std::vector<Band> reportHeader;
    std::vector<Band> pageHeader;
    std::vector<Band> details;
    std::vector<Band> pageFooter;
    std::vector<Band> reportFooter;
};

struct SubReport : ReportBody {
    QList<QPair<QString, Expression>> link;    // sub-report column = value of the outer row
};

struct ReportTemplate : ReportBody {
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(15, 12, 15, 12);
    FontSpec font;
};

// The largest file read as a template: hundreds of times the largest one
// the program has.
constexpr qint64 MaxTemplateBytes = 4 * 1024 * 1024;

// The sizes a template may give, in millimetres (points for a font): a
// page of the largest paper with room to spare. A larger one is a damaged
// template, refused before anything is laid out.
constexpr double MaxTemplateMillimetres = 1000;
constexpr double MaxFontPoints = 400;
constexpr double MaxPenMillimetres = 50;
// Sub-reports inside sub-reports, at most.
constexpr int MaxSubReportDepth = 4;

// Raises ReportError: TemplateNotFound (also for a pipe, a device or a
// folder at the path), TemplateUnreadable (also for a file over
// MaxTemplateBytes), TemplateInvalid, ExpressionSyntax.
ReportTemplate loadTemplate(const QString& path);
ReportTemplate parseTemplate(const QByteArray& json, const QString& origin = QString());

} // namespace report
