// Jet SQL to SQLite: tokenizer, rewrites and the translation cache.

#include "jetsql.h"

#include "dao.h"
#include "jetvalues.h"

#include <QDate>
#include <QRegularExpression>

#include <list>
#include <mutex>
#include <unordered_map>

namespace dao::detail {

// Returns the name between double quotes, with each double quote inside it doubled: a"b becomes
// "a""b". In this form names with spaces, or names that are also SQL words such as Order, still
// reach SQLite as names. Nothing is rejected here: an empty name gives just the pair of quotes.
QString quoteIdent(const QString& name)
{
    QString out = name;
    out.replace(u'"', QLatin1String("\"\""));
    return u'"' + out + u'"';
}

namespace {

// Throws and does not return. The noreturn mark lets helpers such as matchParen end on this call
// without a return value, and lets callers treat the code after a failed check as unreachable.
[[noreturn]] void syntaxError(const QString& what)
{
    throw DaoError(err::SyntaxError, QStringLiteral("Syntax error in query expression '%1'.").arg(what));
}

// isLetter takes letters of any alphabet, so accented names are single tokens. A digit cannot
// start a name.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// A dollar sign counts only after the first character: Mid$ is one token, while a leading $ falls
// through to the operator branch of tokenizeJet.
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// #m/d/yyyy [h:mm[:ss] [AM|PM]]# or #yyyy-mm-dd [hh:mm:ss]#.
QString jetDateLiteral(const QString& body)
{
    // The three patterns are tried in turn and are anchored at both ends, so trailing text makes a
    // literal invalid instead of being dropped. With slashes the month comes first: #2/3/2024# is
    // the third of February.
    static const QRegularExpression us(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[\sT]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    static const QRegularExpression timeOnly(QStringLiteral(
        R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)"));
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    QString ampm;
    bool hasTime = false;
    QRegularExpressionMatch mt = us.match(body);
    if (mt.hasMatch()) {
        m = mt.captured(1).toInt();
        d = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
        // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930. The test is on the
        // length of the text, not on the value, so a year typed with four digits is left alone.
        if (mt.capturedLength(3) == 2)
            y += y < 30 ? 2000 : 1900;
        // Group 4 is the hour, so an empty one means a date without a time. Missing seconds come
        // back as an empty capture, which toInt turns into 0.
        if (mt.capturedLength(4)) {
            hasTime = true;
            hh = mt.captured(4).toInt();
            mi = mt.captured(5).toInt();
            ss = mt.captured(6).toInt();
            ampm = mt.captured(7);
        }
    } else if ((mt = iso.match(body)).hasMatch()) {
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
        if (mt.capturedLength(4)) {
            hasTime = true;
            hh = mt.captured(4).toInt();
            mi = mt.captured(5).toInt();
            ss = mt.captured(6).toInt();
        }
    } else if ((mt = timeOnly.match(body)).hasMatch()) {
        // A time alone is placed on 30 December 1899, the day zero of Jet dates, so #6:30# becomes
        // 6:30 on that day.
        y = 1899; m = 12; d = 30;
        hasTime = true;
        hh = mt.captured(1).toInt();
        mi = mt.captured(2).toInt();
        ss = mt.captured(3).toInt();
        ampm = mt.captured(4);
    } else {
        syntaxError(u'#' + body + u'#');
    }
    // Twelve is the special hour: 12 AM becomes 0 and 12 PM stays 12, while 1 PM becomes 13. An
    // hour like 13 PM becomes 25, which the QTime check below refuses.
    if (!ampm.isEmpty()) {
        const bool pm = ampm.startsWith(u'p', Qt::CaseInsensitive);
        if (hh == 12)
            hh = pm ? 12 : 0;
        else if (pm)
            hh += 12;
    }
    // The patterns check only the shape. Values such as month 13, 30 February or minute 75 match
    // them and are caught here by the validity tests of QDate and QTime.
    const QDate date(y, m, d);
    const QTime time(hh, mi, ss);
    if (!date.isValid() || !time.isValid())
        syntaxError(u'#' + body + u'#');
    // hasTime, not the value of the time, picks the form: a literal with an explicit 0:00 still
    // goes through the date-and-time overload.
    return hasTime ? isoText(QDateTime(date, time)) : isoText(date);
}

} // namespace

// Walks the text once from left to right; each branch takes one token and moves i past it. Token
// text is stored without its delimiters, so renderToken has to add quotes again according to the
// kind. Unclosed quotes, brackets and date marks throw, with the rest of the text in the message.
std::vector<Token> tokenizeJet(const QString& s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    auto push = [&](Token::Kind k, const QString& t) {
        Token tok;
        tok.kind = k;
        tok.text = t;
        out.push_back(std::move(tok));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Both quote characters delimit text, and only the one that opened the literal can close
        // it. Doubled, it stands for itself: 'it''s' is stored as it's, and "a'b" as a'b.
        if (c == u'\'' || c == u'"') {
            QString v;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        v += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                v += s[j++];
            }
            if (!closed)
                syntaxError(s.mid(i));
            push(Token::String, v);
            i = j + 1;
            continue;
        }
        if (c == u'[' || c == u'`') {
            // A name between brackets or grave accents is one token: a ';'
            // or a quote inside it is part of the name.
            const int j = int(s.indexOf(c == u'[' ? u']' : u'`', i + 1));
            if (j < 0)
                syntaxError(s.mid(i));
            push(Token::QuotedIdent, s.mid(i + 1, j - i - 1));
            i = j + 1;
            continue;
        }
        if (c == u'#') {
            const int j = int(s.indexOf(u'#', i + 1));
            if (j < 0)
                syntaxError(s.mid(i));
            // A date becomes a String token holding the converted text. The flag set next is what
            // keeps quotedNumbersInArithmetic and collateComparedLiterals from treating it as
            // ordinary text.
            push(Token::String, jetDateLiteral(s.mid(i + 1, j - i - 1)));
            out.back().isDate = true;
            i = j + 1;
            continue;
        }
        // A leading dot starts a number only when a digit follows and the token before is not a
        // name or a closing parenthesis: in "x = .5" the .5 is one number, but after a name the
        // dot is a separator. A minus sign is never part of the number; it becomes an operator of
        // its own.
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit()
                            && (out.empty() || !(out.back().is(Token::Ident) || out.back().is(Token::QuotedIdent)
                                                 || out.back().is(Token::RParen))))) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == u'.') {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            // An exponent only when digits follow: "5AND" is 5 then AND,
            // "1E5" is a number.
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                // k looks ahead past the sign and j moves only once a digit is found. For 2.5E-3,
                // j stops at the E, k steps over the E and the minus, reads the 3, and j then
                // takes k's place, so the whole text is one token.
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            push(Token::Number, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentPart(s[j]))
                ++j;
            push(Token::Ident, s.mid(i, j - i));
            i = j;
            continue;
        }
        // The continue in these cases belongs to the enclosing while loop, so a matched character
        // skips the operator code below.
        switch (c.unicode()) {
        case '(': push(Token::LParen, QStringLiteral("(")); ++i; continue;
        case ')': push(Token::RParen, QStringLiteral(")")); ++i; continue;
        case ',': push(Token::Comma, QStringLiteral(",")); ++i; continue;
        case '.': push(Token::Dot, QStringLiteral(".")); ++i; continue;
        case ';': push(Token::Semicolon, QStringLiteral(";")); ++i; continue;
        case '?': push(Token::Param, QStringLiteral("?")); ++i; continue;
        default: break;
        }
        // Two-character operators must be tried before single ones. Otherwise "<=" would become
        // "<" and "=", which renderTokens would write with a space between them. At the end of the
        // text mid returns one character, which matches none of these.
        const QString two = s.mid(i, 2);
        if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=" || two == u"||") {
            // "!=" is stored as "<>", so the comparison tests in the later passes need to know
            // only one spelling.
            push(Token::Op, two == u"!=" ? QStringLiteral("<>") : two);
            i += 2;
            continue;
        }
        // What is left, such as +, *, = or &, becomes a one-character operator. Unknown characters
        // are not refused here; they go on into the translated statement.
        push(Token::Op, QString(c));
        ++i;
    }
    // Semicolons at the end are dropped here, which lets translateJetUncached treat each one that
    // remains as a sign of further text. A statement made only of semicolons comes out empty.
    while (!out.empty() && out.back().is(Token::Semicolon))
        out.pop_back();
    return out;
}

namespace {
// These words keep a space before an opening parenthesis in renderTokens, giving "x IN (1)",
// whereas another bare word is joined to it like a function name, giving "JetConcat(a, b)".
bool isSqlWord(const Token& t)
{
    static const char* const words[] = {"FROM", "JOIN", "ON", "AND", "OR", "NOT", "IN", "WHERE", "VALUES", "AS",
                                        "SELECT", "EXISTS", "HAVING", "BY", "SET", "THEN", "ELSE", "WHEN"};
    for (const char* w : words)
        if (t.isWord(w))
            return true;
    return false;
}
} // namespace

// Keys of replace are indexes into toks, so a caller must work them out on this very vector. The
// replacement text is written as it is, without quoting, and has to be valid SQL already. Spacing
// is decided from the tokens themselves before the replacement is looked up, so it does not depend
// on the new text.
QString renderTokens(const std::vector<Token>& toks, const QHash<int, QString>& replace)
{
    QString out;
    out.reserve(int(toks.size()) * 6);
    for (int i = 0; i < int(toks.size()); ++i) {
        const Token& t = toks[size_t(i)];
        if (i > 0) {
            const Token& p = toks[size_t(i - 1)];
            const bool noSpace = p.is(Token::LParen) || p.is(Token::Dot) || t.is(Token::RParen)
                                 || t.is(Token::Comma) || t.is(Token::Dot)
                                 || (t.is(Token::LParen) && p.is(Token::Ident) && !isSqlWord(p));
            if (!noSpace)
                out += u' ';
        }
        auto r = replace.constFind(i);
        if (r != replace.constEnd()) {
            out += *r;
            continue;
        }
        out += renderToken(t);
    }
    return out;
}

QString renderToken(const Token& t)
{
    switch (t.kind) {
    case Token::String: {
        QString v = t.text;
        // Literals are written in single quotes whichever quote the statement used, so single
        // quotes inside are doubled: it's becomes 'it''s'. This must come before the NUL handling,
        // whose own quotes must not be doubled.
        v.replace(u'\'', QLatin1String("''"));
        // The engine reads a statement only up to a NUL character: a value
        // holding one (a pasted text) is put together around it instead.
        if (v.contains(QChar(0)))
            v = u'(' + (u'\'' + v.split(QChar(0)).join(QStringLiteral("' || char(0) || '")) + u'\'') + u')';
        else
            v = u'\'' + v + u'\'';
        // COLLATE binds tighter than ||, which is why a value pieced together around a NUL is
        // bracketed above: without the brackets the collation would apply to the last piece only.
        // JETTEXT is not one of SQLite's built-in collations, so the connection that runs the
        // statement must have it registered.
        return t.collate ? v + QStringLiteral(" COLLATE JETTEXT") : v;
    }
    case Token::QuotedIdent:
        return quoteIdent(t.text);
    default:
        // Numbers, operators and bare words go out unchanged. A bare word is not quoted because it
        // may be a keyword or a function name.
        return t.text;
    }
}

// Builds the final text from the stored tokens without changing them, so one translation can be
// rendered many times with other values and orders. An order is used only if orderInsert gives a
// place for it. The limit goes last, since SQLite wants LIMIT after ORDER BY.
QString Translation::render(const QHash<int, QString>& replace, const QString& order) const
{
    QString sql;
    if (!order.isEmpty() && orderInsert >= 0) {
        // The tokens are cut at orderInsert and each half is rendered alone, so keys of the second
        // half must be shifted to start from 0. With orderInsert 4, a replacement for token 6
        // becomes key 2 of the tail, while one for token 3 stays in the head.
        std::vector<Token> head(tokens.begin(), tokens.begin() + orderInsert);
        std::vector<Token> tail(tokens.begin() + orderInsert, tokens.end());
        QHash<int, QString> headRep, tailRep;
        for (auto it = replace.begin(); it != replace.end(); ++it) {
            if (it.key() < orderInsert)
                headRep.insert(it.key(), it.value());
            else
                tailRep.insert(it.key() - orderInsert, it.value());
        }
        sql = renderTokens(head, headRep) + QStringLiteral(" ORDER BY ") + order;
        if (!tail.empty())
            sql += u' ' + renderTokens(tail, tailRep);
    } else {
        sql = renderTokens(tokens, replace);
    }
    if (!limit.isEmpty())
        sql += QStringLiteral(" LIMIT ") + limit;
    return sql;
}

namespace {

using Tokens = std::vector<Token>;

Token makeTok(Token::Kind k, const QString& text)
{
    Token t;
    t.kind = k;
    t.text = text;
    return t;
}

// Only a bare word can be a keyword: a bracketed [Order] has another kind and is still usable as a
// table or alias. The list serves two purposes, ending the operands of & in rewriteConcat and
// telling an alias from the next clause in the FROM helpers, so a change to it affects both.
bool isKeyword(const Token& t)
{
    static const char* const words[] = {
        "AND", "OR", "NOT", "XOR", "EQV", "IMP", "LIKE", "IS", "IN", "BETWEEN", "SELECT", "FROM",
        "WHERE", "SET", "ON", "THEN", "ELSE", "WHEN", "CASE", "END", "AS", "BY", "HAVING", "ORDER",
        "GROUP", "VALUES", "INTO", "ASC", "DESC", "UNION", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER",
        "ESCAPE", "COLLATE", "DISTINCT", "TOP", "LIMIT", "ALL", "UPDATE", "DELETE", "INSERT", "WITH"};
    if (!t.is(Token::Ident))
        return false;
    for (const char* w : words)
        if (t.isWord(w))
            return true;
    return false;
}

// Index of the parenthesis matching the one at i (either direction).
int matchParen(const Tokens& t, int i)
{
    // The token at i must itself be a parenthesis; its kind selects the direction of the search.
    // Depth counts the starting one too, so it returns to 0 exactly at the partner. Unbalanced
    // input throws, so callers can use the result as an index without testing it.
    int depth = 0;
    if (t[size_t(i)].is(Token::LParen)) {
        for (int k = i; k < int(t.size()); ++k) {
            if (t[size_t(k)].is(Token::LParen)) ++depth;
            else if (t[size_t(k)].is(Token::RParen) && --depth == 0) return k;
        }
        syntaxError(QStringLiteral("("));
    }
    for (int k = i; k >= 0; --k) {
        if (t[size_t(k)].is(Token::RParen)) ++depth;
        else if (t[size_t(k)].is(Token::LParen) && --depth == 0) return k;
    }
    syntaxError(QStringLiteral(")"));
}

// Tells a bracketed file name from a bracketed table in front of a dot: a slash, a backslash or a
// database extension in any letter case is enough, so "data.mdb" with no folder counts as well.
bool looksLikePath(const QString& s)
{
    return s.contains(u'\\') || s.contains(u'/') || s.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)
           || s.endsWith(QLatin1String(".accdb"), Qt::CaseInsensitive);
}

// The fixed seed makes the alias depend on the path text alone, so repeated mentions of a file
// meet under one name. The hash is taken of the exact text: the same path in other letter case
// gets another alias.
QString aliasForPath(const QString& path)
{
    return QStringLiteral("jetext_%1").arg(qHash(path, 0x5eed), 0, 16);
}

// `IN 'path'` after a table and `[path].Table`: the other file's tables go
// through an attached alias.
void rewriteExternal(Tokens& t, Translation& tr)
{
    // Records the file once per alias, however many tables are taken from it, and returns the
    // alias to put in front of the table.
    auto addExternal = [&](const QString& path) {
        const QString alias = aliasForPath(path);
        bool known = false;
        for (const ExternalFile& e : tr.externals)
            known = known || e.alias == alias;
        if (!known)
            tr.externals.append({alias, path});
        return alias;
    };
    for (int i = 0; i < int(t.size()); ++i) {
        // [path].Table
        if (t[size_t(i)].is(Token::QuotedIdent) && looksLikePath(t[size_t(i)].text) && i + 2 < int(t.size())
            && t[size_t(i + 1)].is(Token::Dot)) {
            t[size_t(i)].text = addExternal(t[size_t(i)].text);
            continue;
        }
        // Table IN 'path' [connect]
        if (t[size_t(i)].isWord("IN") && i > 0 && i + 1 < int(t.size()) && t[size_t(i + 1)].is(Token::String)) {
            const Token& prev = t[size_t(i - 1)];
            if (!(prev.is(Token::Ident) || prev.is(Token::QuotedIdent)))
                continue;
            QString path = t[size_t(i + 1)].text;
            int consumed = 2;
            // IN '' [;DATABASE=path] or IN '' 'connect'
            if (i + 2 < int(t.size()) && (t[size_t(i + 2)].is(Token::QuotedIdent) || t[size_t(i + 2)].is(Token::String))) {
                const QString connect = t[size_t(i + 2)].text;
                static const QRegularExpression dbRe(QStringLiteral("DATABASE=([^;]*)"),
                                                     QRegularExpression::CaseInsensitiveOption);
                const auto m = dbRe.match(connect);
                // A path in the first literal wins; DATABASE= is consulted only when that literal
                // is empty. If neither names a file, the tokens are left untouched.
                if (m.hasMatch() && path.isEmpty())
                    path = m.captured(1);
                consumed = 3;
            }
            if (path.isEmpty())
                continue;
            const QString alias = addExternal(path);
            // Qualify the table: alias . table
            Tokens repl{makeTok(Token::QuotedIdent, alias), makeTok(Token::Dot, QStringLiteral(".")), prev};
            t.erase(t.begin() + i - 1, t.begin() + i + consumed);
            t.insert(t.begin() + i - 1, repl.begin(), repl.end());
            i += 1;
        }
    }
}

// Single-word changes, made on bare words only. Bracketed names and words after a dot are skipped
// because they name columns or tables, as in T.Date or [True].
void simpleRewrites(Tokens& t)
{
    Tokens out;
    out.reserve(t.size());
    for (int i = 0; i < int(t.size()); ++i) {
        Token tok = t[size_t(i)];
        const bool afterDot = i > 0 && t[size_t(i - 1)].is(Token::Dot);
        const bool call = i + 1 < int(t.size()) && t[size_t(i + 1)].is(Token::LParen);
        if (tok.is(Token::Ident) && !afterDot) {
            if (tok.isWord("DISTINCTROW"))
                continue;
            // A word followed by a parenthesis or a dot is a function or a qualifier here, not a
            // constant or an operator.
            if (!call && !(i + 1 < int(t.size()) && t[size_t(i + 1)].is(Token::Dot))) {
                if (tok.isWord("TRUE")) {
                    // True is -1 in Jet, not 1 as in SQLite, so a comparison with a stored Yes
                    // value depends on this number.
                    out.push_back(makeTok(Token::Number, QStringLiteral("-1")));
                    continue;
                }
                if (tok.isWord("FALSE")) {
                    out.push_back(makeTok(Token::Number, QStringLiteral("0")));
                    continue;
                }
                if (tok.isWord("MOD")) {
                    out.push_back(makeTok(Token::Op, QStringLiteral("%")));
                    continue;
                }
            }
            if (call) {
                // Renamed only when a parenthesis follows, so LEFT JOIN and a column called Date
                // stay as they are. SQLite has its own date, time, round and instr, and the new
                // names keep the calls from reaching them; the connection has to supply the Jet
                // functions. Later passes depend on this too: an unrenamed Left( would be taken
                // for the join keyword.
                static const char* const renames[][2] = {
                    {"Left", "JetLeft"}, {"Right", "JetRight"}, {"IsNull", "JetIsNull"},
                    {"Date", "JetDate"}, {"Time", "JetTime"}, {"Round", "JetRound"},
                    {"InStr", "JetInStr"}};
                for (const auto& r : renames)
                    if (tok.isWord(r[0]))
                        tok.text = QLatin1String(r[1]);
            }
        }
        out.push_back(std::move(tok));
    }
    t.swap(out);
}

bool isArithmetic(const Token& t)
{
    return t.is(Token::Op) && (t.text == u"+" || t.text == u"-" || t.text == u"*" || t.text == u"/");
}

// A regional number in quotes inside arithmetic ("x + '12,5'") is a number,
// as Jet reads it; SQLite would read the text up to the comma.
void quotedNumbersInArithmetic(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        Token& s = t[size_t(i)];
        if (!s.is(Token::String) || s.isDate)
            continue;
        // A plus between two text literals joins them, so it does not count as arithmetic: in 'a'
        // + '5' the '5' stays text. Any other arithmetic neighbour on either side is enough to try
        // the conversion.
        const bool opBefore = i > 0 && isArithmetic(t[size_t(i - 1)])
                              && !(i > 1 && t[size_t(i - 2)].is(Token::String) && t[size_t(i - 1)].text == u"+");
        const bool opAfter = i + 1 < int(t.size()) && isArithmetic(t[size_t(i + 1)])
                             && !(i + 2 < int(t.size()) && t[size_t(i + 2)].is(Token::String) && t[size_t(i + 1)].text == u"+");
        if (!opBefore && !opAfter)
            continue;
        // Text that does not parse as a number stays a text literal. A converted one is a Number
        // token from here on, so neither a later step of this loop nor collateComparedLiterals
        // sees it as text.
        if (auto v = parseRegionalNumber(s.text)) {
            const QString lit = sqlNumberLiteral(*v);
            s = makeTok(Token::Number, lit);
        }
    }
}

// a & b & c -> JetConcat(a, b, c). The operands of & are everything that
// binds tighter (arithmetic, calls, brackets) up to a comparison, a logical
// operator, a comma, a keyword or an unbalanced bracket.
void rewriteConcat(Tokens& t)
{
    // Arithmetic operators are absent from this list, so in "a + 1 & b" the first operand is a +
    // 1. Comparisons are present, so "x = a & b" becomes x = JetConcat(a, b).
    auto isBoundary = [](const Token& x) {
        if (x.is(Token::Comma) || x.is(Token::Semicolon))
            return true;
        if (x.is(Token::Op))
            return x.text == u"=" || x.text == u"<>" || x.text == u"<" || x.text == u">"
                   || x.text == u"<=" || x.text == u">=";
        return isKeyword(x);
    };
    // Each pass rewrites the leftmost chain and searches again from the start. A chain inside
    // brackets is copied whole as an operand first and handled in a later pass: a & (b & c)
    // becomes JetConcat(a, (b & c)) and then JetConcat(a, (JetConcat(b, c))). Every pass removes
    // at least one &, so the loop ends.
    for (;;) {
        int amp = -1;
        for (int i = 0; i < int(t.size()); ++i)
            if (t[size_t(i)].isOp("&")) {
                amp = i;
                break;
            }
        if (amp < 0)
            return;
        // Left end of the first operand.
        int start = amp;
        for (int k = amp - 1; k >= 0; --k) {
            const Token& x = t[size_t(k)];
            if (x.is(Token::RParen)) {
                // Jumps to the opening parenthesis and goes on to its left, which also picks up
                // the function name of a call: in "f(x) & y" the first operand is f(x).
                k = matchParen(t, k);
                start = k;
                continue;
            }
            if (x.is(Token::LParen) || isBoundary(x))
                break;
            start = k;
        }
        // Operands up to the end of the chain.
        QList<std::pair<int, int>> operands;   // [from, to)
        // Pairs are half-open token ranges. For "a & b & c" they are 0 to 1, 2 to 3 and 4 to 5,
        // and end is 5, the first token after the chain.
        operands.append({start, amp});
        int pos = amp + 1;
        int end = pos;
        for (;;) {
            int k = pos;
            while (k < int(t.size())) {
                const Token& x = t[size_t(k)];
                if (x.is(Token::LParen)) {
                    k = matchParen(t, k) + 1;
                    continue;
                }
                if (x.is(Token::RParen) || isBoundary(x) || x.isOp("&"))
                    break;
                ++k;
            }
            operands.append({pos, k});
            end = k;
            if (k < int(t.size()) && t[size_t(k)].isOp("&")) {
                pos = k + 1;
                continue;
            }
            break;
        }
        Tokens repl{makeTok(Token::Ident, QStringLiteral("JetConcat")), makeTok(Token::LParen, QStringLiteral("("))};
        for (int o = 0; o < operands.size(); ++o) {
            if (o > 0)
                repl.push_back(makeTok(Token::Comma, QStringLiteral(",")));
            // An & with nothing on one side gives an empty range. It is refused here, since it
            // would otherwise leave an empty argument in the call.
            if (operands[o].first == operands[o].second)
                syntaxError(QStringLiteral("&"));
            repl.insert(repl.end(), t.begin() + operands[o].first, t.begin() + operands[o].second);
        }
        repl.push_back(makeTok(Token::RParen, QStringLiteral(")")));
        t.erase(t.begin() + start, t.begin() + end);
        t.insert(t.begin() + start, repl.begin(), repl.end());
    }
}

// These words end the operand and condition scans of rewriteRightJoin. A call to Left or Right
// inside a condition does not end them, because simpleRewrites has renamed it before.
bool isJoinWord(const Token& x)
{
    return x.isWord("INNER") || x.isWord("LEFT") || x.isWord("RIGHT") || x.isWord("JOIN") || x.isWord("OUTER")
           || x.isWord("CROSS");
}

// Start of a FROM item ending just before `end` (a table with an optional
// alias, or a bracketed join).
int fromItemStart(const Tokens& t, int end)
{
    // Works backwards from the last token of the item. For "Orders AS o" it steps from o over AS
    // to Orders, and for "Orders o" it steps one back; a closing parenthesis then leads to its
    // partner, and a dot in front of the name takes in the qualifier.
    int k = end - 1;
    if (k < 0)
        syntaxError(QStringLiteral("JOIN"));
    // optional alias
    if ((t[size_t(k)].is(Token::Ident) && !isKeyword(t[size_t(k)])) || t[size_t(k)].is(Token::QuotedIdent)) {
        if (k - 1 >= 0 && t[size_t(k - 1)].isWord("AS"))
            k -= 2;
        else if (k - 1 >= 0 && ((t[size_t(k - 1)].is(Token::Ident) && !isKeyword(t[size_t(k - 1)]))
                                || t[size_t(k - 1)].is(Token::QuotedIdent)))
            k -= 1;     // "Table alias"
    }
    if (k < 0)
        syntaxError(QStringLiteral("JOIN"));
    if (t[size_t(k)].is(Token::RParen))
        return matchParen(t, k);
    // table, possibly qualified: alias . table
    if (k - 2 >= 0 && t[size_t(k - 1)].is(Token::Dot))
        return k - 2;
    return k;
}

// X RIGHT JOIN Y ON c  ->  Y LEFT JOIN X ON c  (SQLite has no RIGHT JOIN).
void rewriteRightJoin(Tokens& t)
{
    // One RIGHT JOIN is turned round per pass. The replacement contains LEFT where RIGHT stood, so
    // each pass leaves one fewer and the loop ends. A word after a dot is a column name and is not
    // counted.
    for (;;) {
        int r = -1;
        for (int i = 0; i + 1 < int(t.size()); ++i) {
            if (t[size_t(i)].isWord("RIGHT") && !(i > 0 && t[size_t(i - 1)].is(Token::Dot))
                && (t[size_t(i + 1)].isWord("JOIN") || t[size_t(i + 1)].isWord("OUTER"))) {
                r = i;
                break;
            }
        }
        if (r < 0)
            return;
        const int join = t[size_t(r + 1)].isWord("OUTER") ? r + 2 : r + 1;
        if (join >= int(t.size()) || !t[size_t(join)].isWord("JOIN"))
            syntaxError(QStringLiteral("RIGHT JOIN"));
        const int leftStart = fromItemStart(t, r);
        // Right operand: up to ON at the same depth.
        int on = -1;
        // Bracketed parts are jumped over, so an ON inside a nested join is not mistaken for the
        // one that belongs to this join. Reaching a closing parenthesis or another join word first
        // means the ON is absent, which throws.
        for (int k = join + 1; k < int(t.size()); ++k) {
            if (t[size_t(k)].is(Token::LParen)) {
                k = matchParen(t, k);
                continue;
            }
            if (t[size_t(k)].isWord("ON")) {
                on = k;
                break;
            }
            if (t[size_t(k)].is(Token::RParen) || isJoinWord(t[size_t(k)]))
                break;
        }
        if (on < 0)
            syntaxError(QStringLiteral("RIGHT JOIN"));
        // The condition runs to the next join, comma, closing parenthesis or clause word at its
        // own level. Subqueries and grouped conditions are jumped over, so a WHERE inside them
        // does not cut it short.
        int condEnd = on + 1;
        while (condEnd < int(t.size())) {
            const Token& x = t[size_t(condEnd)];
            if (x.is(Token::LParen)) {
                condEnd = matchParen(t, condEnd) + 1;
                continue;
            }
            if (x.is(Token::RParen) || x.is(Token::Comma) || isJoinWord(x) || x.isWord("WHERE") || x.isWord("GROUP")
                || x.isWord("ORDER") || x.isWord("HAVING") || x.isWord("UNION"))
                break;
            ++condEnd;
        }
        // The pieces are copied out before t is changed. "A RIGHT JOIN B ON A.x = B.x" is put
        // together again as B LEFT JOIN A ON A.x = B.x; the condition needs no change because it
        // names its tables.
        Tokens left(t.begin() + leftStart, t.begin() + r);
        Tokens right(t.begin() + join + 1, t.begin() + on);
        Tokens cond(t.begin() + on + 1, t.begin() + condEnd);
        Tokens repl = right;
        repl.push_back(makeTok(Token::Ident, QStringLiteral("LEFT")));
        repl.push_back(makeTok(Token::Ident, QStringLiteral("JOIN")));
        repl.insert(repl.end(), left.begin(), left.end());
        repl.push_back(makeTok(Token::Ident, QStringLiteral("ON")));
        repl.insert(repl.end(), cond.begin(), cond.end());
        t.erase(t.begin() + leftStart, t.begin() + condEnd);
        t.insert(t.begin() + leftStart, repl.begin(), repl.end());
    }
}

// Index of the first top-level (depth 0) word w at or after `from`, or -1.
int findTop(const Tokens& t, const char* w, int from = 0, int to = -1)
{
    if (to < 0)
        to = int(t.size());
    // Depth is counted from the starting index, so from must lie outside brackets for the result
    // to mean top level. Words in subqueries are passed over, and so are words after a dot, which
    // are column names.
    int depth = 0;
    for (int k = from; k < to; ++k) {
        const Token& x = t[size_t(k)];
        if (x.is(Token::LParen)) ++depth;
        else if (x.is(Token::RParen)) --depth;
        else if (depth == 0 && x.isWord(w) && !(k > 0 && t[size_t(k - 1)].is(Token::Dot))) return k;
    }
    return -1;
}

// Answers true for any opening parenthesis without looking inside. Callers use false as proof of
// one plain table, so a doubtful case has to count as a join.
bool hasTopJoinOrComma(const Tokens& t, int from, int to)
{
    for (int k = from; k < to; ++k) {
        const Token& x = t[size_t(k)];
        if (x.is(Token::Comma) || x.isWord("JOIN"))
            return true;
        if (x.is(Token::LParen))
            return true;     // a bracketed join or a subquery
    }
    return false;
}

// The end of the FROM list: the first top-level clause word after FROM.
int fromEnd(const Tokens& t, int from)
{
    // from is the index of FROM itself. The result is exclusive: the clause word, or the number of
    // tokens when no clause follows.
    int depth = 0;
    for (int k = from + 1; k < int(t.size()); ++k) {
        const Token& x = t[size_t(k)];
        if (x.is(Token::LParen)) ++depth;
        else if (x.is(Token::RParen)) --depth;
        else if (depth == 0 && (x.isWord("WHERE") || x.isWord("GROUP") || x.isWord("ORDER") || x.isWord("HAVING")
                                || x.isWord("UNION") || x.isWord("LIMIT")))
            return k;
    }
    return int(t.size());
}

struct TableRef {
    QString table;
    QString alias;       // name that qualifies its columns
    QString external;    // attached alias, or empty
};

// Reads "[ext .] table [[AS] alias]" at t[from..to).
bool singleTableRef(const Tokens& t, int from, int to, TableRef& ref)
{
    // Succeeds only if the range is used up exactly, so a join, a comma or a stray word makes it
    // fail. "Orders AS o" gives table Orders and alias o; without an alias the table name serves
    // as one. ref may be partly filled on failure and external is never cleared, so pass a fresh
    // one and read it only after true.
    int k = from;
    auto isName = [&](int i) {
        return i < to && ((t[size_t(i)].is(Token::Ident) && !isKeyword(t[size_t(i)])) || t[size_t(i)].is(Token::QuotedIdent));
    };
    if (!isName(k))
        return false;
    if (k + 2 < to && t[size_t(k + 1)].is(Token::Dot) && isName(k + 2)) {
        ref.external = t[size_t(k)].text;
        k += 2;
    }
    ref.table = t[size_t(k)].text;
    ref.alias = ref.table;
    ++k;
    if (k < to && t[size_t(k)].isWord("AS"))
        ++k;
    if (isName(k)) {
        ref.alias = t[size_t(k)].text;
        ++k;
    }
    return k == to;
}

// Works out what may be done with a SELECT: its limit, its INTO target, the tables it reads and
// whether an order by row can be added. TOP is removed first because every index stored later
// counts tokens in the shortened vector.
void analyseSelect(Translation& tr)
{
    Tokens& t = tr.tokens;
    // TOP n
    int sel = 0;
    if (sel + 2 < int(t.size()) && t[size_t(sel + 1)].isWord("DISTINCT"))
        ++sel;
    if (sel + 2 < int(t.size()) && t[size_t(sel + 1)].isWord("TOP") && t[size_t(sel + 2)].is(Token::Number)) {
        // The number moves to tr.limit, which render writes as LIMIT at the end. "SELECT TOP 5 a"
        // is left as SELECT a. PERCENT has no such counterpart and is refused.
        tr.limit = t[size_t(sel + 2)].text;
        t.erase(t.begin() + sel + 1, t.begin() + sel + 3);
        if (sel + 1 < int(t.size()) && t[size_t(sel + 1)].isWord("PERCENT"))
            syntaxError(QStringLiteral("TOP PERCENT"));
    }
    const int from = findTop(t, "FROM");
    // SELECT list INTO target [IN ...] FROM
    const int into = findTop(t, "INTO", 0, from < 0 ? -1 : from);
    if (into > 0 && from > into) {
        tr.selectInto = true;
        TableRef target;
        if (!singleTableRef(t, into + 1, from, target))
            syntaxError(QStringLiteral("SELECT INTO"));
        tr.intoTable = target.table;
        tr.intoAlias = target.external;
        Tokens sel2(t.begin(), t.begin() + into);
        sel2.insert(sel2.end(), t.begin() + from, t.end());
        tr.intoSelect = sel2;
        // Source table when the list is * or T.*
        const int from2 = findTop(sel2, "FROM");
        const int end2 = fromEnd(sel2, from2);
        TableRef src;
        // The position of INTO proves the shape of the list: 2 can only be "SELECT * INTO", and 4
        // with a dot and a star is "SELECT T.* INTO". The source is recorded only for one table
        // that is not in an attached file.
        const bool star = (into == 2 && t[1].isOp("*"))
                          || (into == 4 && t[2].is(Token::Dot) && t[3].isOp("*"));
        if (star && singleTableRef(sel2, from2 + 1, end2, src) && src.external.isEmpty())
            tr.intoSourceTable = src.table;
        return;
    }
    if (from < 0)
        return;
    const int end = fromEnd(t, from);
    tr.fromToken = from;
    auto isName = [&](int i) {
        return i < end && ((t[size_t(i)].is(Token::Ident) && !isKeyword(t[size_t(i)])) || t[size_t(i)].is(Token::QuotedIdent));
    };
    for (int k = from + 1; k < end; ++k) {
        const Token& prev = t[size_t(k - 1)];
        // A table name can start only after FROM, JOIN, a comma or an opening parenthesis, which
        // keeps the alias behind a table from being listed as a second table.
        if (!isName(k) || !(k - 1 == from || prev.isWord("JOIN") || prev.is(Token::Comma) || prev.is(Token::LParen)))
            continue;
        // A name directly followed by a parenthesis is a call, not a table.
        if (k + 1 < end && t[size_t(k + 1)].is(Token::LParen))
            continue;
        Translation::FromTable ft;
        ft.table = t[size_t(k)].text;
        int j = k + 1;
        if (j + 1 < end && t[size_t(j)].is(Token::Dot) && isName(j + 1)) {
            ft.external = ft.table;
            ft.table = t[size_t(j + 1)].text;
            j += 2;
        }
        ft.alias = ft.table;
        if (j + 1 < end && t[size_t(j)].isWord("AS") && isName(j + 1))
            ft.alias = t[size_t(j + 1)].text;
        else if (isName(j))
            ft.alias = t[size_t(j)].text;
        tr.fromTables.append(ft);
    }
    // A row of a grouped, combined or distinct result does not stand for one table row, so plain
    // stays unset and no place for an order is recorded.
    if (findTop(t, "GROUP") >= 0 || findTop(t, "UNION") >= 0 || (t.size() > 1 && t[1].isWord("DISTINCT")))
        return;
    // Aggregates in the list make one row: nothing to order or update.
    static const char* const aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST",
                                             "STDEV", "STDEVP", "VAR", "VARP", "TOTAL", "GROUP_CONCAT"};
    // The parenthesis is required, so a column named Count or First does not count as an
    // aggregate.
    for (int k = 1; k < from; ++k)
        for (const char* a : aggregates)
            if (t[size_t(k)].isWord(a) && k + 1 < from && t[size_t(k + 1)].is(Token::LParen))
                return;
    // plain is set before the tests on ORDER and on joins: those still return one row per source
    // row, but get no added order. The order fields below are filled only for a single table
    // without an ORDER BY of its own.
    tr.plain = true;
    if (findTop(t, "ORDER") >= 0)
        return;
    if (hasTopJoinOrComma(t, from + 1, end))
        return;
    TableRef ref;
    if (!singleTableRef(t, from + 1, end, ref))
        return;
    tr.orderTable = ref.table;
    tr.orderQualifier = ref.alias;
    tr.orderExternalAlias = ref.external;
    // An ORDER BY has to stand before a LIMIT already in the text, otherwise it goes at the end.
    // This is an index into tr.tokens, so no later step may insert or remove tokens.
    const int limitAt = findTop(t, "LIMIT");
    tr.orderInsert = limitAt >= 0 ? limitAt : int(t.size());
}

// DELETE [*|T.*|T] FROM from [WHERE w]
void rewriteDelete(Translation& tr)
{
    Tokens& t = tr.tokens;
    // For "DELETE T.* FROM" the word FROM is token 4 and for "DELETE T FROM" it is token 2; both
    // put the target at token 1.
    const int from = findTop(t, "FROM");
    if (from < 0)
        return;
    QString target;
    // "DELETE T *" is not Jet: it is left as it is.
    if (from == 4 && t[2].is(Token::Dot) && t[3].isOp("*"))
        target = t[1].text;
    else if (from == 2 && (t[1].is(Token::Ident) || t[1].is(Token::QuotedIdent)) && !t[1].isOp("*"))
        target = t[1].text;
    const int end = fromEnd(t, from);
    const bool joined = hasTopJoinOrComma(t, from + 1, end);
    // With one table, everything between DELETE and FROM is cut, since SQLite accepts nothing
    // there. For "DELETE FROM T" the range is empty and nothing changes.
    if (!joined) {
        t.erase(t.begin() + 1, t.begin() + from);
        return;
    }
    // A delete over a join deletes the target table's rows that the join finds.
    if (target.isEmpty()) {
        // First table of the join.
        for (int k = from + 1; k < end; ++k)
            if (t[size_t(k)].is(Token::Ident) || t[size_t(k)].is(Token::QuotedIdent)) {
                target = t[size_t(k)].text;
                break;
            }
    }
    // The original FROM and WHERE move unchanged into a subquery that collects row ids: "DELETE
    // A.* FROM A INNER JOIN B ON A.x = B.x" becomes DELETE FROM A WHERE rowid IN (SELECT A.rowid
    // FROM A INNER JOIN B ON A.x = B.x), with A quoted. A row that the join finds several times is
    // still deleted once.
    Tokens out{makeTok(Token::Ident, QStringLiteral("DELETE")), makeTok(Token::Ident, QStringLiteral("FROM")),
               makeTok(Token::QuotedIdent, target), makeTok(Token::Ident, QStringLiteral("WHERE")),
               makeTok(Token::Ident, QStringLiteral("rowid")), makeTok(Token::Ident, QStringLiteral("IN")),
               makeTok(Token::LParen, QStringLiteral("(")), makeTok(Token::Ident, QStringLiteral("SELECT")),
               makeTok(Token::QuotedIdent, target), makeTok(Token::Dot, QStringLiteral(".")),
               makeTok(Token::Ident, QStringLiteral("rowid"))};
    out.insert(out.end(), t.begin() + from, t.end());
    out.push_back(makeTok(Token::RParen, QStringLiteral(")")));
    t.swap(out);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// UPDATE <join> SET T.c = e, ... [WHERE w]  ->
// UPDATE T SET c = (SELECT e FROM <join'> WHERE _jt.rowid = T.rowid), ...
//   WHERE rowid IN (SELECT _jt.rowid FROM <join'> [WHERE w])
// where <join'> names T as _jt so that T inside the subqueries is the row
// being updated.
void rewriteUpdateJoin(Translation& tr)
{
    Tokens& t = tr.tokens;
    const int set = findTop(t, "SET");
    if (set < 0)
        return;
    // Only an UPDATE with JOIN in front of SET is rewritten. Others keep their tokens and go
    // straight to findAssignments.
    bool joined = false;
    for (int k = 1; k < set; ++k)
        joined = joined || t[size_t(k)].isWord("JOIN");
    if (!joined)
        return;
    const int where = findTop(t, "WHERE", set);
    const int setEnd = where < 0 ? int(t.size()) : where;
    // Target: the qualifier of the first assignment.
    if (!(set + 2 < setEnd && t[size_t(set + 2)].is(Token::Dot)))
        syntaxError(QStringLiteral("UPDATE"));
    const QString target = t[size_t(set + 1)].text;
    const QString inner = QStringLiteral("_jt");
    Tokens join(t.begin() + 1, t.begin() + set);
    // Rename the target inside the join: "T" -> "T AS _jt", "T." -> "_jt."
    Tokens join2;
    QString realTable = target;
    for (int k = 0; k < int(join.size()); ++k) {
        const Token& x = join[size_t(k)];
        const bool qualifier = k + 1 < int(join.size()) && join[size_t(k + 1)].is(Token::Dot);
        if ((x.is(Token::Ident) || x.is(Token::QuotedIdent)) && sameName(x.text, target) && !isKeyword(x)) {
            // Qualified uses, as in the ON condition, get the new name: with target A, "A INNER
            // JOIN B ON A.x = B.x" becomes A AS _jt INNER JOIN B ON _jt.x = B.x.
            if (qualifier) {
                join2.push_back(makeTok(Token::Ident, inner));
                continue;
            }
            // A FROM item: alias it unless it already has an alias.
            join2.push_back(x);
            const bool aliased = k + 1 < int(join.size())
                                 && (join[size_t(k + 1)].isWord("AS")
                                     || (join[size_t(k + 1)].is(Token::Ident) && !isKeyword(join[size_t(k + 1)])));
            if (!aliased) {
                join2.push_back(makeTok(Token::Ident, QStringLiteral("AS")));
                join2.push_back(makeTok(Token::Ident, inner));
            }
            continue;
        }
        join2.push_back(x);
    }
    // The target may be an alias of a table in the join.
    for (int k = 0; k + 1 < int(join.size()); ++k) {
        const Token& x = join[size_t(k)];
        const Token& y = join[size_t(k + 1)];
        if ((y.is(Token::Ident) || y.is(Token::QuotedIdent)) && sameName(y.text, target) && !isKeyword(x)
            && (x.is(Token::Ident) || x.is(Token::QuotedIdent)))
            realTable = x.text;
        if (y.isWord("AS") && k + 2 < int(join.size()) && sameName(join[size_t(k + 2)].text, target))
            realTable = x.text;
    }
    // Renames only names followed by a dot. Unqualified columns stay as they are and are resolved
    // against the FROM of the subquery they end up in.
    auto renameTarget = [&](const Tokens& in) {
        Tokens o;
        for (int k = 0; k < int(in.size()); ++k) {
            const Token& x = in[size_t(k)];
            if ((x.is(Token::Ident) || x.is(Token::QuotedIdent)) && sameName(x.text, target) && k + 1 < int(in.size())
                && in[size_t(k + 1)].is(Token::Dot))
                o.push_back(makeTok(Token::Ident, inner));
            else
                o.push_back(x);
        }
        return o;
    };
    Tokens whereCond;
    if (where >= 0)
        whereCond = renameTarget(Tokens(t.begin() + where + 1, t.end()));
    Tokens out{makeTok(Token::Ident, QStringLiteral("UPDATE")), makeTok(Token::QuotedIdent, realTable),
               makeTok(Token::Ident, QStringLiteral("SET"))};
    // Assignments.
    int k = set + 1;
    bool first = true;
    while (k < setEnd) {
        // Finds the end of one assignment. Commas inside brackets belong to calls, so "T.a = f(x,
        // y), T.b = 1" splits only at the second comma.
        int e = k;
        int depth = 0;
        while (e < setEnd) {
            if (t[size_t(e)].is(Token::LParen)) ++depth;
            else if (t[size_t(e)].is(Token::RParen)) --depth;
            else if (depth == 0 && t[size_t(e)].is(Token::Comma)) break;
            ++e;
        }
        // col [qualified] = expr
        int eq = k;
        while (eq < e && !t[size_t(eq)].isOp("="))
            ++eq;
        if (eq >= e)
            syntaxError(QStringLiteral("SET"));
        const Token col = t[size_t(eq - 1)];
        Tokens expr(t.begin() + eq + 1, t.begin() + e);
        // An expression without names, made of literals, parameters and operators, does not depend
        // on the join and is written directly. Anything with a name, function calls included, gets
        // a subquery. If the join finds several rows for one target row, SQLite takes the first
        // row of that subquery.
        bool constant = true;
        for (const Token& x : expr)
            constant = constant && !(x.is(Token::Ident) || x.is(Token::QuotedIdent));
        if (!first)
            out.push_back(makeTok(Token::Comma, QStringLiteral(",")));
        first = false;
        out.push_back(col);
        out.push_back(makeTok(Token::Op, QStringLiteral("=")));
        if (constant) {
            out.insert(out.end(), expr.begin(), expr.end());
        } else {
            out.push_back(makeTok(Token::LParen, QStringLiteral("(")));
            out.push_back(makeTok(Token::Ident, QStringLiteral("SELECT")));
            const Tokens e2 = renameTarget(expr);
            out.insert(out.end(), e2.begin(), e2.end());
            out.push_back(makeTok(Token::Ident, QStringLiteral("FROM")));
            out.insert(out.end(), join2.begin(), join2.end());
            for (const char* w : {"WHERE"})
                out.push_back(makeTok(Token::Ident, QLatin1String(w)));
            out.push_back(makeTok(Token::Ident, inner));
            out.push_back(makeTok(Token::Dot, QStringLiteral(".")));
            out.push_back(makeTok(Token::Ident, QStringLiteral("rowid")));
            out.push_back(makeTok(Token::Op, QStringLiteral("=")));
            out.push_back(makeTok(Token::QuotedIdent, realTable));
            out.push_back(makeTok(Token::Dot, QStringLiteral(".")));
            out.push_back(makeTok(Token::Ident, QStringLiteral("rowid")));
            out.push_back(makeTok(Token::RParen, QStringLiteral(")")));
        }
        k = e + 1;
    }
    // Without this condition the subqueries would yield NULL for target rows the join does not
    // find, and those rows would be overwritten. The original WHERE goes inside, where the other
    // tables of the join can be seen.
    out.push_back(makeTok(Token::Ident, QStringLiteral("WHERE")));
    out.push_back(makeTok(Token::Ident, QStringLiteral("rowid")));
    out.push_back(makeTok(Token::Ident, QStringLiteral("IN")));
    out.push_back(makeTok(Token::LParen, QStringLiteral("(")));
    out.push_back(makeTok(Token::Ident, QStringLiteral("SELECT")));
    out.push_back(makeTok(Token::Ident, inner));
    out.push_back(makeTok(Token::Dot, QStringLiteral(".")));
    out.push_back(makeTok(Token::Ident, QStringLiteral("rowid")));
    out.push_back(makeTok(Token::Ident, QStringLiteral("FROM")));
    out.insert(out.end(), join2.begin(), join2.end());
    if (!whereCond.empty()) {
        out.push_back(makeTok(Token::Ident, QStringLiteral("WHERE")));
        out.insert(out.end(), whereCond.begin(), whereCond.end());
    }
    out.push_back(makeTok(Token::RParen, QStringLiteral(")")));
    t.swap(out);
}

// Values written into columns by UPDATE ... SET and INSERT ... VALUES, so
// that the layer can convert them by the column's type.
void findAssignments(Translation& tr)
{
    // Records token ranges with both ends included, as indexes into tr.tokens. They stay valid
    // because the one step that follows, collateComparedLiterals, only sets flags.
    const Tokens& t = tr.tokens;
    // Splits t[from..to) at top-level commas.
    auto split = [&](int from, int to) {
        QList<std::pair<int, int>> parts;
        int depth = 0, start = from;
        for (int i = from; i < to; ++i) {
            if (t[size_t(i)].is(Token::LParen)) ++depth;
            else if (t[size_t(i)].is(Token::RParen)) --depth;
            else if (depth == 0 && t[size_t(i)].is(Token::Comma)) {
                parts.append({start, i});
                start = i + 1;
            }
        }
        parts.append({start, to});
        return parts;
    };
    if (tr.kind == Translation::Update) {
        TableRef ref;
        const int set = findTop(t, "SET");
        // A joined UPDATE has one table before SET by now, because rewriteUpdateJoin ran first. If
        // anything else stands there, nothing is recorded.
        if (set < 0 || !singleTableRef(t, 1, set, ref))
            return;
        const int where = findTop(t, "WHERE", set);
        const int end = where < 0 ? int(t.size()) : where;
        // In "UPDATE T SET a = 1 + 2, b = ?" the parts are tokens 3 to 8 and 9 to 12, ends
        // excluded, so a gets the range 5 to 7 and b gets 11 to 11.
        for (const auto& [a, b] : split(set + 1, end)) {
            // [T .] col = expr
            int eq = a;
            while (eq < b && !t[size_t(eq)].isOp("="))
                ++eq;
            if (eq <= a || eq + 1 >= b)
                continue;
            const Token& col = t[size_t(eq - 1)];
            if (col.is(Token::Ident) || col.is(Token::QuotedIdent))
                tr.assignments.append({ref.table, col.text, eq + 1, b - 1});
        }
        return;
    }
    if (tr.kind == Translation::Insert) {
        // INSERT INTO T ( cols ) VALUES ( vals )
        if (t.size() < 6 || !t[1].isWord("INTO"))
            return;
        TableRef ref;
        int open = -1;
        for (int i = 2; i < int(t.size()); ++i)
            if (t[size_t(i)].is(Token::LParen)) {
                open = i;
                break;
            }
        // Without a column list the first parenthesis is the one after VALUES; the keyword in
        // between makes singleTableRef fail, so nothing is recorded. INSERT ... SELECT is left out
        // as well, here or by the VALUES test below.
        if (open < 0 || !singleTableRef(t, 2, open, ref))
            return;
        const int close = matchParen(t, open);
        QStringList cols;
        // A part that is not exactly one token is stored as an empty name rather than left out, so
        // that columns and values keep the same positions.
        for (const auto& [a, b] : split(open + 1, close))
            cols.append(b == a + 1 ? t[size_t(a)].text : QString());
        if (close + 2 >= int(t.size()) || !t[size_t(close + 1)].isWord("VALUES") || !t[size_t(close + 2)].is(Token::LParen))
            return;
        const int vOpen = close + 2;
        const int vClose = matchParen(t, vOpen);
        int col = 0;
        // Values are paired with columns by position; extra values are ignored. In "INSERT INTO T
        // (a, b) VALUES (1, 'x')" column a gets token 10 and column b token 12.
        for (const auto& [a, b] : split(vOpen + 1, vClose)) {
            if (col < cols.size() && !cols[col].isEmpty() && b > a)
                tr.assignments.append({ref.table, cols[col], a, b - 1});
            ++col;
        }
    }
}

// CREATE [UNIQUE] INDEX name ON T (cols) [WITH PRIMARY|DISALLOW NULL|IGNORE NULL]
// -> an index named "T.name", as the schema catalogue names them.
void rewriteCreateIndex(Tokens& t)
{
    int k = 1;
    if (k < int(t.size()) && t[size_t(k)].isWord("UNIQUE"))
        ++k;
    if (!(k < int(t.size()) && t[size_t(k)].isWord("INDEX")))
        return;
    const int nameAt = k + 1;
    const int on = nameAt + 1;
    // The bounds test also covers nameAt, which lies before on, and leaves a statement of another
    // shape unchanged.
    if (on + 1 >= int(t.size()) || !t[size_t(on)].isWord("ON"))
        return;
    // The table name must be read before the index is renamed: "CREATE INDEX ix ON T (a)" gets the
    // single quoted name "T.ix". The dot is part of the name, not a separator.
    const QString table = t[size_t(on + 1)].text;
    t[size_t(nameAt)] = makeTok(Token::QuotedIdent, table + u'.' + t[size_t(nameAt)].text);
    const int with = findTop(t, "WITH");
    // SQLite's CREATE INDEX has no such WITH clause, so it is cut off to the end of the statement.
    if (with > 0)
        t.erase(t.begin() + with, t.end());
}

// A text literal compared with an expression compares without regard to
// case and accents, as columns do through their collation.
void collateComparedLiterals(Translation& tr)
{
    Tokens& t = tr.tokens;
    int skipFrom = -1, skipTo = -1;
    // In the SET part = assigns and does not compare, so literals there are passed over. For other
    // statements both bounds stay -1 and the test excludes nothing.
    if (tr.kind == Translation::Update) {
        skipFrom = findTop(t, "SET");
        const int where = skipFrom < 0 ? -1 : findTop(t, "WHERE", skipFrom);
        skipTo = where < 0 ? int(t.size()) : where;
    }
    auto isComparison = [](const Token& x) {
        return x.is(Token::Op) && (x.text == u"=" || x.text == u"<>" || x.text == u"<" || x.text == u">"
                                   || x.text == u"<=" || x.text == u">=");
    };
    for (int i = 0; i < int(t.size()); ++i) {
        Token& x = t[size_t(i)];
        if (!x.is(Token::String) || x.isDate || (i >= skipFrom && i < skipTo))
            continue;
        // Only a literal directly beside the comparison operator is marked, on either side.
        // renderToken then writes the COLLATE, so the token count does not change.
        if ((i > 0 && isComparison(t[size_t(i - 1)])) || (i + 1 < int(t.size()) && isComparison(t[size_t(i + 1)])))
            x.collate = true;
    }
}

} // namespace

// Runs the passes in a fixed order. File clauses come first, then the renames, because
// rewriteConcat and rewriteRightJoin would read Left( or Right( as join words. Quoted numbers are
// converted before the chains of & are wrapped, while the neighbours are still in place. Work
// specific to the kind of statement follows on tr->tokens, and the collation flags come last, as
// they need the final tokens.
std::shared_ptr<const Translation> translateJetUncached(const QString& jetSql)
{
    auto tr = std::make_shared<Translation>();
    Tokens t = tokenizeJet(jetSql);
    if (t.empty())
        syntaxError(jetSql);
    // One statement at a time, as Jet runs them: nothing may follow a ';'.
    for (const Token& x : t)
        if (x.is(Token::Semicolon))
            throw DaoError(err::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement."));
    rewriteExternal(t, *tr);
    simpleRewrites(t);
    quotedNumbersInArithmetic(t);
    rewriteConcat(t);
    rewriteRightJoin(t);
    tr->tokens = std::move(t);
    // head refers into tr->tokens. rewriteUpdateJoin and rewriteDelete can swap that vector for a
    // new one, so head must not be read after they have run.
    const Token& head = tr->tokens.front();
    // A statement starting with a parenthesis is classed as a SELECT but not analysed, since
    // analyseSelect expects the word SELECT at index 0.
    if (head.isWord("SELECT") || head.is(Token::LParen)) {
        tr->kind = Translation::Select;
        if (head.isWord("SELECT"))
            analyseSelect(*tr);
    } else if (head.isWord("INSERT")) {
        tr->kind = Translation::Insert;
        findAssignments(*tr);
    } else if (head.isWord("UPDATE")) {
        tr->kind = Translation::Update;
        rewriteUpdateJoin(*tr);
        findAssignments(*tr);
    } else if (head.isWord("DELETE")) {
        tr->kind = Translation::Delete;
        rewriteDelete(*tr);
    } else if (head.isWord("CREATE") || head.isWord("DROP") || head.isWord("ALTER")) {
        tr->kind = Translation::Ddl;
        if (head.isWord("CREATE"))
            rewriteCreateIndex(tr->tokens);
    }
    if (tr->kind != Translation::Ddl)
        collateComparedLiterals(*tr);
    return tr;
}

namespace {

// A small LRU cache of translations: windows run the same statements again
// and again.
class TranslationCache {
public:
    // Looks up by the exact text, so another spacing or letter case is another entry. A hit moves
    // its list node to the front; splice keeps iterators valid, so the map needs no update. The
    // shared pointer keeps the translation alive for the caller even if it is evicted later.
    std::shared_ptr<const Translation> get(const QString& sql)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_map.find(sql);
        if (it == m_map.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->second;
    }
    void put(const QString& sql, std::shared_ptr<const Translation> tr)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Two threads can both miss and translate the same text. The first one to arrive stays,
        // and the second must not add a list node that the map would not know about.
        if (m_map.count(sql))
            return;
        m_order.emplace_front(sql, std::move(tr));
        m_map.emplace(sql, m_order.begin());
        while (m_order.size() > kCapacity) {
            // The map entry goes first, because its key is read from the list node that pop_back
            // destroys. Adding entry 513 removes the one that was used longest ago.
            m_map.erase(m_order.back().first);
            m_order.pop_back();
        }
    }

private:
    static constexpr size_t kCapacity = 512;
    struct Hash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    // Front is the most recent use. Each list node has exactly one map entry pointing to it, and
    // both are changed only under m_mutex.
    std::list<std::pair<QString, std::shared_ptr<const Translation>>> m_order;
    std::unordered_map<QString, decltype(m_order)::iterator, Hash> m_map;
    std::mutex m_mutex;
};

TranslationCache& cache()
{
    // Made on first use; the language guarantees that this happens once even when several threads
    // arrive together.
    static TranslationCache c;
    return c;
}

} // namespace

// The lock is not held while translating, so a slow statement does not hold up other threads. If
// the translation throws, nothing is stored and the same text fails anew each time. The result is
// shared between callers and therefore const.
std::shared_ptr<const Translation> translateJet(const QString& jetSql)
{
    if (auto hit = cache().get(jetSql))
        return hit;
    auto tr = translateJetUncached(jetSql);
    cache().put(jetSql, tr);
    return tr;
}

} // namespace dao::detail

namespace dao {

QString translateJetSql(const QString& jetSql)
{
    const auto tr = detail::translateJet(jetSql);
    if (tr->selectInto)
        return detail::renderTokens(tr->intoSelect);
    QString order;
    // Orders by row id where analyseSelect found one table and no ORDER BY. The qualifier is the
    // alias when there is one, because SQLite does not accept the table's own name once it has an
    // alias: "SELECT * FROM Orders o" ends in ORDER BY "o".rowid.
    if (tr->orderInsert >= 0)
        order = detail::quoteIdent(tr->orderQualifier) + QStringLiteral(".rowid");
    return tr->render({}, order);
}

} // namespace dao
