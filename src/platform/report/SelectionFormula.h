#pragma once
// The record-selection formula the callers pass with a report:
//
//   {Ricette.Id_Ricetta} = 12
//   {Carico.CS} = 'C'
//   {Preventivi.DataPrev}>= Date (2024,03,01)  AND {Preventivi.Accettazione} = True
//   {Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM}
//
//   LowerCase({Prodotti.Descrizione}) LIKE LowerCase('*olio*')
//   {PRODOTTI_EXT.ext_QuantitaScM} =5AND {PRODOTTI_EXT.ext_Giacenza} =3
//
// A field in braces compared (=, <>, <, <=, >, >=) with a number, a 'text'
// (or "text"; the quote doubled inside), True, False, Date (y,m,d) or another
// field, or matched with LIKE against a text pattern (* any run, ? one
// character, # one digit, [abc] [a-z] [!abc] one of a set; case and accents
// do not count). LowerCase(...) and UpperCase(...) (also LCase, UCase) take a
// field or a text. Conditions are joined with and / or / not (any case) and
// grouped with parentheses; blanks anywhere; a number may be glued to the
// and / or that follows it ("= 5AND"), as the report control reads it.
//
// A chain of and (or of or) is one flat node however long it is; brackets
// and not may nest up to kMaxDepth levels, deeper is a syntax error, so no
// input can exhaust the stack. The formula is parsed into a tree and turned
// into an SQL condition whose values are bound parameters, so no value can
// change the shape of the query. A formula that does not parse is an error.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace report::selection {

// How deep brackets and not may nest.
constexpr int kMaxDepth = 20;
// How many values a condition binds at most (the database binds 999 in one
// statement; the rest is left to the template's own values). Past it the
// numbers and dates of the formula are written into the condition, checked
// as they are; texts are always bound.
constexpr int kMaxParameters = 900;

struct Operand {
    enum Kind { Field, Number, Text, Boolean, DateValue } kind = Number;
    enum Case { AsIs, Lower, Upper } textCase = AsIs;   // Field: LowerCase/UpperCase around it
    QString table;          // Field
    QString column;         // Field
    QVariant number;        // Number: qint64 or double
    QString text;           // Text
    bool boolean = false;   // Boolean
    QDate date;             // DateValue
};

struct Node {
    enum Kind { Compare, And, Or, Not } kind = Compare;
    QString op;             // Compare: "=", "<>", "<", "<=", ">", ">=", "LIKE"
    Operand left, right;    // Compare (LIKE: the field left, the pattern right)
    std::vector<std::shared_ptr<Node>> terms;   // And/Or: two or more, in order; Not: one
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
