#pragma once
// The expressions of a template's fields, visibility conditions, images and
// links: a small language of its own (see data/reports/README.md).
//
//   {Fornitori.Descrizione}            a column of the row being printed
//   'text', "text", 12, 12.5           literals (quotes doubled inside)
//   + - * /  &                         arithmetic, text joining
//   = <> < <= > >=  and or not         comparisons and logic
//   sum(e) count() count(e) avg(e) min(e) max(e)   over the rows of the band's
//                                      group (or of the whole report)
//   format(e, 'pattern') iif(c, a, b) nz(e, d) isnull(e) upper lower trim
//   left(s, n) right(s, n) len(s) abs(e) round(e, n) date(y, m, d)
//   year(d) month(d) day(d) param('Name')
//   PageNumber TotalPages PrintDate Title Company True False Null

#include "platform/report/DataSet.h"
#include "platform/report/ValueFormat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace report {

// Where an expression is evaluated: a row of a data set, the rows its
// aggregates run over [begin, end), and the enclosing report's scope for a
// sub-report (fields of the outer row are found there).
struct EvalScope {
    const DataSet* data = nullptr;
    int row = -1;
    int begin = 0;
    int end = 0;
    const EvalScope* parent = nullptr;
};

// What the whole print shares.
struct EvalEnv {
    int pageNumber = 0;
    int pageCount = 0;
    QString title;
    QDate printDate;
    QVariantMap params;          // "Ditta" is the company name
    FormatOptions format;
};

struct ExprNode;

// How deep an expression may nest (brackets, calls, signs, not, and the
// chain of its operators): far beyond any template's own, and shallow
// enough that reading, evaluating and freeing it never exhausts the stack.
constexpr int MaxExpressionDepth = 100;
// The longest expression read: ten times the longest of a template of ours.
constexpr int MaxExpressionLength = 10000;

class Expression {
public:
    Expression() = default;
    // Raises ReportError (code::ExpressionSyntax) with the position of the
    // fault, also for an expression nested past MaxExpressionDepth.
    static Expression parse(const QString& text);

    bool isEmpty() const { return !m_root; }
    QString text() const { return m_text; }
    QVariant evaluate(const EvalScope& scope, const EvalEnv& env) const;
    // Every "{Table.Column}" the expression names, as written.
    QStringList fields() const;
    // True when the value depends on the page (PageNumber, TotalPages).
    bool usesPage() const;

private:
    std::shared_ptr<const ExprNode> m_root;
    QString m_text;
};

// True when a value counts as true in a condition (non-zero number, true,
// a non-empty text other than "0"/"false").
bool isTrue(const QVariant& value);

} // namespace report
