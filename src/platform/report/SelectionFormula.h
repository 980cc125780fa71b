#pragma once
// The record-selection formula the callers pass with a report:
//
//   {Ricette.Id_Ricetta} = 12
//   {Carico.CS} = 'C'
//   {Preventivi.DataPrev}>= Date (2024,03,01)  AND {Preventivi.Accettazione} = True
//   {Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM}
//
// A field in braces compared (=, <>, <, <=, >, >=) with a number, a 'text'
// (or "text"; the quote doubled inside), True, False, Date (y,m,d) or another
// field; conditions joined with and / or / not (any case) and grouped with
// parentheses; blanks anywhere. The formula is parsed into a tree and turned
// into an SQL condition whose values are bound parameters, so no value can
// change the shape of the query. A formula that does not parse is an error.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace report::selection {

struct Operand {
    enum Kind { Field, Number, Text, Boolean, DateValue } kind = Number;
    QString table;          // Field
    QString column;         // Field
    QVariant number;        // Number: qint64 or double
    QString text;           // Text
    bool boolean = false;   // Boolean
    QDate date;             // DateValue
};

struct Node {
    enum Kind { Compare, And, Or, Not } kind = Compare;
    QString op;             // Compare: "=", "<>", "<", "<=", ">", ">="
    Operand left, right;    // Compare
    std::shared_ptr<Node> a, b;   // And/Or: a, b; Not: a
};

// nullptr for an empty or blank formula. Raises ReportError
// (code::FormulaSyntax) naming the position of the fault.
std::shared_ptr<Node> parse(const QString& formula);

struct Condition {
    QString sql;            // "([Carico].[CS] = ?)"
    QVariantList params;    // in the order of the '?'
};

// Maps a table named in the formula to its name in the report's data
// source; returns an empty string when the report does not read that table.
using TableResolver = std::function<QString(const QString& table)>;

// Raises ReportError (code::FormulaField) for a table the resolver refuses.
Condition toSql(const Node& node, const TableResolver& resolve);

// A bracketed SQL name ([Table]) for a table or column name of a template or
// formula; raises ReportError (code) for a name that cannot be one.
QString sqlName(const QString& name, int errorCode);

} // namespace report::selection
