#pragma once
// The Jet dialect rewritten for SQLite: a tokenizer (quotes, brackets and
// #dates# are single tokens, so nothing inside a literal is ever touched)
// and the rewrites over the token list.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace dao::detail {

struct Token {
    enum Kind { Ident, QuotedIdent, String, Number, Param, Op, LParen, RParen, Comma, Dot, Semicolon };
    Kind kind = Op;
    QString text;          // Ident/Op/Number: as written; QuotedIdent/String: the bare value
    bool isDate = false;   // a String that was a #date# literal
    bool collate = false;  // a String compared as text: rendered with COLLATE JETTEXT

    bool is(Kind k) const { return kind == k; }
    bool isWord(const char* w) const
    {
        return kind == Ident && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* o) const { return kind == Op && text == QLatin1String(o); }
};

// Another database file addressed by `IN 'path'` or `[path].Table`.
struct ExternalFile {
    QString alias;
    QString path;
};

// A value written into a column (UPDATE ... SET c = e, INSERT ... VALUES
// (e)): the layer converts a text written into a number or date column as
// Jet does when it stores the value.
struct Assignment {
    QString table;          // as written (external alias excluded)
    QString column;
    int first = -1;         // the expression: tokens [first, last]
    int last = -1;
};

struct Translation {
    enum Kind { Select, Insert, Update, Delete, Ddl, Other };
    Kind kind = Other;
    std::vector<Token> tokens;
    QList<ExternalFile> externals;
    QList<Assignment> assignments;

    // A single-table SELECT without ORDER BY, GROUP BY, DISTINCT or an
    // aggregate: rows come back in key order. orderTable is the table as
    // written, orderQualifier the name that qualifies its columns (alias),
    // orderInsert the token index before which ORDER BY goes (size = end).
    QString orderTable;
    QString orderQualifier;
    QString orderExternalAlias;
    int orderInsert = -1;

    // Top-level SELECT facts for updatable recordsets: the FROM token, the
    // tables of the FROM clause (with the names that qualify their
    // columns) and whether the rows map one-to-one onto table rows (no
    // GROUP BY, DISTINCT, UNION or aggregate).
    struct FromTable {
        QString table;
        QString alias;
        QString external;
    };
    int fromToken = -1;
    bool plain = false;
    QList<FromTable> fromTables;

    // TOP n: appended as LIMIT.
    QString limit;

    // SELECT ... INTO target [IN 'path'] FROM ...: a make-table query.
    bool selectInto = false;
    QString intoTable;
    QString intoAlias;       // external alias of the target, or empty
    QString intoSourceTable; // the single source table when the list is * or T.*
    std::vector<Token> intoSelect;   // the SELECT without INTO

    // Renders the tokens as SQLite text; `replace` gives replacement texts
    // for single tokens (by index), `order` an ORDER BY clause to insert.
    QString render(const QHash<int, QString>& replace = {}, const QString& order = {}) const;
};

// Throws DaoError (SyntaxError) on an unterminated literal.
std::vector<Token> tokenizeJet(const QString& jetSql);
std::shared_ptr<const Translation> translateJet(const QString& jetSql);
QString renderTokens(const std::vector<Token>& tokens, const QHash<int, QString>& replace = {});
QString renderToken(const Token& token);

QString quoteIdent(const QString& name);

} // namespace dao::detail
