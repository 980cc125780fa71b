/*
 * Turns a selection formula typed as text into an SQL condition with its bound values. Parsing
 * comes first: a recursive descent over one moving position builds a tree of Node, and checks
 * syntax without knowing which tables exist. Writing comes second: a walk over that tree appends
 * to a single Condition, whose params must stay in the order of the "?" marks in its sql, and asks
 * the resolver for the table names. Either stage reports a refusal by throwing ReportError, so a
 * caller never gets half a condition.
 */
#include "platform/report/SelectionFormula.h"
#include "platform/report/ReportError.h"

#include <QLocale>
#include <cmath>
#include <vector>

namespace report::selection {

namespace {

// The position is an index from 0 and is shown from 1. The reason and the formula go in through
// one arg call, so a "%1" typed in the formula is not taken for a placeholder. Being noreturn, it
// lets the parsing functions end on it without a return value.
[[noreturn]] void fail(const QString& formula, int pos, const QString& why)
{
    throw ReportError(code::FormulaSyntax,
                      QStringLiteral("Formula di selezione non valida (posizione %1): %2 — %3")
                          .arg(pos + 1).arg(why, formula));
}

// One method for each level of precedence: or binds loosest, then and, then not, then a single
// comparison. Each method leaves m_i just after what it has read, and there is no going back once
// a term has been accepted.
class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) {}

    // Gives null for a formula that is empty or all spaces, meaning no condition. Test for it
    // before toSql, which takes a node by reference.
    std::shared_ptr<Node> parseAll()
    {
        skip();
        if (m_i >= m_s.size())
            return nullptr;
        auto n = parseOr();
        // The grammar stops at the first thing it can't continue with, so what is left over must
        // be refused here: "{A.B} = 1 )" would otherwise pass with its last bracket ignored.
        skip();
        if (m_i < m_s.size())
            fail(m_s, m_i, QStringLiteral("testo inatteso"));
        return n;
    }

private:
    void skip()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    // a keyword as a whole word (any case)
    bool word(const char* w)
    {
        skip();
        const QString kw = QLatin1String(w);
        if (m_s.mid(m_i, kw.size()).compare(kw, Qt::CaseInsensitive) != 0)
            return false;
        // The character after the keyword decides: "or" matches in "or(" but not in "order". On a
        // mismatch only the spaces before the word have been consumed, so callers can try one
        // keyword after another.
        int after = m_i + kw.size();
        if (after < m_s.size() && (m_s[after].isLetterOrNumber() || m_s[after] == QLatin1Char('_')))
            return false;
        m_i = after;
        return true;
    }
    // "and" or "or" as a whole word at position k
    bool keywordAt(int k) const
    {
        // Only looks and moves nothing, so that the number reader can ask about the letters right
        // after its digits: "AND {" is accepted, "ANDY" is not.
        for (const QLatin1String kw : {QLatin1String("and"), QLatin1String("or")}) {
            if (m_s.mid(k, kw.size()).compare(kw, Qt::CaseInsensitive) != 0)
                continue;
            const int after = k + int(kw.size());
            if (after >= m_s.size() || !(m_s[after].isLetterOrNumber() || m_s[after] == QLatin1Char('_')))
                return true;
        }
        return false;
    }
    bool symbol(QChar c)
    {
        skip();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }

    // Counts one level of brackets, not or a case function; past kMaxDepth
    // the formula is refused before the recursion can grow any further.
    struct Livello {
        Parser& p;
        explicit Livello(Parser& parser) : p(parser)
        {
            // Counted before the test, so kMaxDepth levels are accepted and the next one is
            // refused.
            if (++p.m_depth > kMaxDepth)
                fail(p.m_s, p.m_i, QStringLiteral("formula annidata oltre %1 livelli").arg(kMaxDepth));
        }
        // Leaving the scope gives the level back, so brackets side by side don't add up: "(a) and
        // (b)" reaches depth 1, "((a))" depth 2.
        ~Livello() { --p.m_depth; }
    };

    // A chain of one operator is one node with every term, however long.
    std::shared_ptr<Node> chain(Node::Kind kind, const char* keyword,
                                std::shared_ptr<Node> (Parser::*next)())
    {
        // A lone term is returned as it is, with no node around it. For "a or b and c" parseOr
        // first gets a from parseAnd, then sees "or" and gets the And node of b and c, which gives
        // Or(a, And(b, c)).
        auto first = (this->*next)();
        if (!word(keyword))
            return first;
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->terms.push_back(std::move(first));
        do {
            n->terms.push_back((this->*next)());
        } while (word(keyword));
        return n;
    }
    std::shared_ptr<Node> parseOr() { return chain(Node::Or, "or", &Parser::parseAnd); }
    std::shared_ptr<Node> parseAnd() { return chain(Node::And, "and", &Parser::parseNot); }
    std::shared_ptr<Node> parseNot()
    {
        if (word("not")) {
            // "not not x" comes back here once for each "not", so it counts as nesting just like
            // brackets. Since the call below is to parseNot and not to parseAnd, "not a and b"
            // means (not a) and b.
            Livello livello(*this);
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->terms.push_back(parseNot());
            return n;
        }
        return parseAtom();
    }
    std::shared_ptr<Node> parseAtom()
    {
        skip();
        if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('(')) {
            // Brackets group conditions, not values: parseOr expects a whole comparison inside, so
            // "({A.B}) = 1" is refused at the closing bracket for want of an operator.
            Livello livello(*this);
            ++m_i;
            auto inner = parseOr();
            if (!symbol(QLatin1Char(')')))
                fail(m_s, m_i, QStringLiteral("manca la parentesi di chiusura"));
            return inner;
        }
        auto n = std::make_shared<Node>();
        n->kind = Node::Compare;
        n->left = parseOperand();
        n->op = parseOperator();
        // Kept because parseOperand moves m_i past the right side, while the errors about a LIKE
        // pattern should point at where that side starts.
        const int destra = m_i;
        n->right = parseOperand();
        // The field must be on the left here, as LIKE can't be turned round like the other
        // operators. A field or text inside LowerCase or UpperCase keeps its kind and is accepted
        // too.
        if (n->op == QLatin1String("LIKE")) {
            if (n->left.kind != Operand::Field || n->right.kind != Operand::Text)
                fail(m_s, destra, QStringLiteral("LIKE confronta un campo con un modello di testo"));
            checkPattern(n->right.text, destra);
        } else if (n->left.kind != Operand::Field && n->right.kind != Operand::Field) {
            fail(m_s, m_i, QStringLiteral("un confronto deve nominare un campo"));
        }
        return n;
    }
    // A set opened with "[" must be closed: the database refuses the pattern
    // otherwise, so it is refused here with the formula's own error.
    void checkPattern(const QString& pattern, int pos)
    {
        for (int k = 0; k < pattern.size(); ++k) {
            if (pattern[k] != QLatin1Char('['))
                continue;
            // The jump to the closing bracket makes a "[" inside a set an ordinary character: in
            // "[[]" the set runs from 0 to 2 and the pattern is accepted.
            const int chiusa = pattern.indexOf(QLatin1Char(']'), k + 1);
            if (chiusa < 0)
                fail(m_s, pos, QStringLiteral("nel modello di LIKE manca la \"]\""));
            k = chiusa;
        }
    }
    QString parseOperator()
    {
        skip();
        if (word("like"))
            return QStringLiteral("LIKE");
        // The two-character operators come first: with "<" ahead of "<=", the formula "{A.B} <= 5"
        // would be read as "<" and fail on the "=" left behind.
        static const char* ops[] = {"<=", ">=", "<>", "=", "<", ">"};
        for (const char* op : ops) {
            const QString o = QLatin1String(op);
            if (m_s.mid(m_i, o.size()) == o) {
                m_i += o.size();
                return o;
            }
        }
        fail(m_s, m_i, QStringLiteral("atteso un operatore di confronto"));
    }
    Operand parseOperand()
    {
        skip();
        Operand o;
        if (m_i >= m_s.size())
            fail(m_s, m_i, QStringLiteral("formula incompleta"));
        // Still the current character after the keyword tests below, since a word that doesn't
        // match moves nothing once the spaces are skipped.
        const QChar c = m_s[m_i];
        // LowerCase(...) and UpperCase(...) of a field or a text
        const bool lower = word("lowercase") || word("lcase");
        const bool upper = !lower && (word("uppercase") || word("ucase"));
        if (lower || upper) {
            Livello livello(*this);
            if (!symbol(QLatin1Char('(')))
                fail(m_s, m_i, QStringLiteral("LowerCase e UpperCase si scrivono LowerCase (valore)"));
            o = parseOperand();
            if (!symbol(QLatin1Char(')')))
                fail(m_s, m_i, QStringLiteral("manca la parentesi di chiusura"));
            // A text is converted here and now, so LowerCase('ABC') is simply the text abc. A
            // field only gets a mark that fieldSql turns into an SQL function; when the functions
            // are nested, the outer one is set last and wins.
            if (o.kind == Operand::Text)
                o.text = lower ? o.text.toLower() : o.text.toUpper();
            else if (o.kind == Operand::Field)
                o.textCase = lower ? Operand::Lower : Operand::Upper;
            else
                fail(m_s, m_i, QStringLiteral("LowerCase e UpperCase valgono per un campo o un testo"));
            return o;
        }
        if (c == QLatin1Char('{')) {
            int close = m_s.indexOf(QLatin1Char('}'), m_i + 1);
            if (close < 0)
                fail(m_s, m_i, QStringLiteral("manca la parentesi graffa di chiusura"));
            const QString inside = m_s.mid(m_i + 1, close - m_i - 1).trimmed();
            const int dot = inside.indexOf(QLatin1Char('.'));
            // Refuses a missing dot (-1), an empty table (0) and an empty column. Only the first
            // dot divides: "{A.B.C}" gives the column "B.C", which sqlName then refuses.
            if (dot <= 0 || dot == inside.size() - 1)
                fail(m_s, m_i, QStringLiteral("un campo si scrive {Tabella.Colonna}"));
            o.kind = Operand::Field;
            o.table = inside.left(dot).trimmed();
            o.column = inside.mid(dot + 1).trimmed();
            // the names must be plain names: checked here so that a bad one is a syntax error
            try {
                sqlName(o.table, code::FormulaSyntax);
                sqlName(o.column, code::FormulaSyntax);
            } catch (const ReportError&) {
                // The error from sqlName has no position in the formula, so it is replaced by one
                // that does.
                fail(m_s, m_i, QStringLiteral("nome di campo non valido"));
            }
            m_i = close + 1;
            return o;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            int j = m_i + 1;
            bool closed = false;
            while (j < m_s.size()) {
                if (m_s[j] == c) {
                    // The delimiter written twice stands for itself: 'dell''anno' is read as
                    // dell'anno. The other kind of quote needs no doubling, because only the
                    // character that opened the text is looked for.
                    if (j + 1 < m_s.size() && m_s[j + 1] == c) {
                        v += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                v += m_s[j++];
            }
            if (!closed)
                fail(m_s, m_i, QStringLiteral("testo senza apice di chiusura"));
            m_i = j;
            o.kind = Operand::Text;
            o.text = v;
            return o;
        }
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) {
            int j = m_i;
            if (c == QLatin1Char('-') || c == QLatin1Char('+'))
                ++j;
            // Spaces may stand between the sign and the digits: "- 5" is -5.
            while (j < m_s.size() && m_s[j].isSpace())
                ++j;
            int digitsStart = j;
            bool dot = false;
            // Stops at a second point. In "{A.B} = 1.2.3" the operand is 1.2, and parseAll then
            // refuses the ".3" that remains.
            while (j < m_s.size() && (m_s[j].isDigit() || (m_s[j] == QLatin1Char('.') && !dot))) {
                if (m_s[j] == QLatin1Char('.'))
                    dot = true;
                ++j;
            }
            QString digits = m_s.mid(digitsStart, j - digitsStart);
            if (digits.isEmpty() || digits == QLatin1String("."))
                fail(m_s, m_i, QStringLiteral("numero non valido"));
            // a number glued to a letter ("12abc") is no number, unless the
            // letters are the and / or that follows it ("= 5AND {...}")
            if (j < m_s.size() && (m_s[j].isLetter() || m_s[j] == QLatin1Char('_')) && !keywordAt(j))
                fail(m_s, j, QStringLiteral("numero non valido"));
            const bool negative = c == QLatin1Char('-');
            bool ok = false;
            o.kind = Operand::Number;
            // Whole numbers are read as qint64, which is exact where a double would round beyond
            // 2^53. Digits too long for it leave ok false and fall through to the double below.
            if (!dot) {
                qint64 v = digits.toLongLong(&ok);
                if (ok)
                    o.number = negative ? -v : v;
            }
            if (!ok) {
                // The C locale keeps the point as decimal separator whatever the user's language.
                // Digits beyond the range of a double are refused and don't become an infinity.
                double d = QLocale::c().toDouble(digits, &ok);
                if (!ok || !std::isfinite(d))
                    fail(m_s, m_i, QStringLiteral("numero non valido"));
                o.number = negative ? -d : d;
            }
            m_i = j;
            return o;
        }
        if (word("true")) {
            o.kind = Operand::Boolean;
            o.boolean = true;
            return o;
        }
        if (word("false")) {
            o.kind = Operand::Boolean;
            o.boolean = false;
            return o;
        }
        if (word("date")) {
            if (!symbol(QLatin1Char('(')))
                fail(m_s, m_i, QStringLiteral("Date si scrive Date (anno,mese,giorno)"));
            int parts[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                skip();
                int j = m_i;
                while (j < m_s.size() && m_s[j].isDigit())
                    ++j;
                // One to four digits for each part, so toInt can't overflow and the year stays
                // within 9999, as afterDay expects. The year is taken as written: Date(24,1,5) is
                // in the year 24, with no century added.
                if (j == m_i || j - m_i > 4)
                    fail(m_s, m_i, QStringLiteral("Date si scrive Date (anno,mese,giorno)"));
                parts[k] = m_s.mid(m_i, j - m_i).toInt();
                m_i = j;
                if (k < 2 && !symbol(QLatin1Char(',')))
                    fail(m_s, m_i, QStringLiteral("Date si scrive Date (anno,mese,giorno)"));
            }
            if (!symbol(QLatin1Char(')')))
                fail(m_s, m_i, QStringLiteral("manca la parentesi di chiusura di Date"));
            QDate d(parts[0], parts[1], parts[2]);
            // The digits alone prove nothing: Date(2023,2,30) gets this far and is refused here.
            if (!d.isValid())
                fail(m_s, m_i, QStringLiteral("data inesistente"));
            o.kind = Operand::DateValue;
            o.date = d;
            return o;
        }
        fail(m_s, m_i, QStringLiteral("atteso un campo o un valore"));
    }

    // A reference, not a copy: the formula must outlive the parser, as it does in parse.
    const QString& m_s;
    int m_i = 0;
    int m_depth = 0;
};

// Mirrors the operator for swapped sides, and doesn't negate it: "5 < {T.A}" becomes [T].[A] > 5.
// "=" and "<>" read the same both ways and come back unchanged.
QString flip(const QString& op)
{
    if (op == QLatin1String("<")) return QStringLiteral(">");
    if (op == QLatin1String(">")) return QStringLiteral("<");
    if (op == QLatin1String("<=")) return QStringLiteral(">=");
    if (op == QLatin1String(">=")) return QStringLiteral("<=");
    return op;
}

// The name written in the SQL is the one the resolver returns, not the one typed in the formula;
// an empty answer means the table isn't read. With the table resolved to Ordini,
// LowerCase({ordini.Nome}) becomes LCase([Ordini].[Nome]).
QString fieldSql(const Operand& o, const TableResolver& resolve)
{
    const QString table = resolve(o.table);
    if (table.isEmpty())
        throw ReportError(code::FormulaField,
                          QStringLiteral("La formula di selezione nomina la tabella \"%1\", che il modello non legge")
                              .arg(o.table));
    const QString f = sqlName(table, code::FormulaField) + QLatin1Char('.') + sqlName(o.column, code::FormulaField);
    switch (o.textCase) {
    case Operand::Lower: return QStringLiteral("LCase(%1)").arg(f);
    case Operand::Upper: return QStringLiteral("UCase(%1)").arg(f);
    case Operand::AsIs: break;
    }
    return f;
}

// Year, month and day at fixed width, so comparing the texts gives the order of the dates.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The first text above every stored moment of day d: the next day, or for
// the last day a date can have (31/12/9999, which has no next day in four
// digits) the day followed by a character above the date's digits and the
// time's separators.
QString afterDay(const QDate& d)
{
    const QDate next = d.addDays(1);
    if (next.isValid() && next.year() <= 9999)
        return iso(next);
    return iso(d) + QLatin1Char('~');
}

// "?" with the value bound; with `scritto`, a checked number or an ISO date
// written as itself instead (it holds only digits, signs, a point, dashes
// and "~": nothing that can shape the statement), so that a formula of
// thousands of values stays within what the database binds.
QString valore(Condition& c, const QVariant& v, bool scritto)
{
    // The value is stored at the moment its "?" is made, so calls must follow the order in which
    // the marks appear in the statement.
    if (!scritto) {
        c.params << v;
        return QStringLiteral("?");
    }
    switch (v.typeId()) {
    // The quotes are added with no escaping, so only the date texts built by iso and afterDay may
    // come here with scritto true; emitNode passes false for the formula's own texts.
    case QMetaType::QString: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    // 17 significant digits are enough to read back the same double.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: return QString::number(v.toLongLong());
    }
}

// field op Date(y,m,d): date columns hold ISO texts, with or without a time
// part, so a day is the range [day, next day).
void dateCompare(const QString& f, const QString& op, const QDate& d, Condition& c, bool letterali)
{
    const QString day = iso(d), next = afterDay(d);
    auto v = [&](const QString& x) { return valore(c, x, letterali); };
    if (op == QLatin1String("=")) {
        // Two separate statements, because the order in which C++ evaluates the arguments of one
        // call isn't fixed and the day must be bound before the next day. For Date(2024,2,28) the
        // range runs from 2024-02-28 up to but excluding 2024-02-29, so a moment at 17:30 on the
        // 28th is inside.
        const QString a = v(day), b = v(next);
        c.sql += QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(f, a, b);
    } else if (op == QLatin1String("<>")) {
        const QString a = v(day), b = v(next);
        c.sql += QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(f, a, b);
    } else if (op == QLatin1String("<")) {
        c.sql += QStringLiteral("(%1 < %2)").arg(f, v(day));
    } else if (op == QLatin1String("<=")) {
        // Below the next day, not up to this one: "<= 2024-02-28" as text would drop every moment
        // of the 28th that has a time.
        c.sql += QStringLiteral("(%1 < %2)").arg(f, v(next));
    } else if (op == QLatin1String(">")) {
        // After the day means from the next day on, so a later hour of the same day doesn't count.
        c.sql += QStringLiteral("(%1 >= %2)").arg(f, v(next));
    } else {
        c.sql += QStringLiteral("(%1 >= %2)").arg(f, v(day));
    }
}

// Declared ahead because emitChain and emitNode call each other.
void emitNode(const Node& n, const TableResolver& resolve, Condition& c, bool letterali);

// How many terms one bracket of the SQL holds: a longer chain is cut into
// brackets of brackets, so neither the database's parser nor its expression
// tree grows with the length of the chain.
constexpr size_t kTermsPerBracket = 32;

// Writes the terms from begin up to but excluding end. Up to 32 stand in one bracket; 1000 are cut
// into 32 brackets of 31 or 32 terms, just one level deeper.
void emitChain(const std::vector<std::shared_ptr<Node>>& terms, size_t begin, size_t end, const QString& op,
               const TableResolver& resolve, Condition& c, bool letterali)
{
    c.sql += QLatin1Char('(');
    const size_t n = end - begin;
    if (n <= kTermsPerBracket) {
        for (size_t k = begin; k < end; ++k) {
            if (k > begin)
                c.sql += op;
            emitNode(*terms[k], resolve, c, letterali);
        }
    } else {
        // kTermsPerBracket parts as even as can be
        const size_t parts = kTermsPerBracket;
        for (size_t p = 0; p < parts; ++p) {
            // Multiplying before dividing spreads the remainder: 100 terms give parts of 3 or 4,
            // starting 0-3, 3-6, 6-9, 9-12, 12-15. Each part ends where the next begins, and none
            // is empty because n is above 32 here.
            const size_t from = begin + n * p / parts, to = begin + n * (p + 1) / parts;
            if (p > 0)
                c.sql += op;
            emitChain(terms, from, to, op, resolve, c, letterali);
        }
    }
    c.sql += QLatin1Char(')');
}

// Appends to c and returns nothing. Each kind of node writes its own brackets, so the result can
// be joined by any operator without regard to SQL precedence.
void emitNode(const Node& n, const TableResolver& resolve, Condition& c, bool letterali)
{
    switch (n.kind) {
    case Node::And:
    case Node::Or:
        emitChain(n.terms, 0, n.terms.size(), n.kind == Node::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "),
                  resolve, c, letterali);
        return;
    case Node::Not:
        // a row whose condition is unknown (Null) is left out either way
        c.sql += QStringLiteral("(NOT ");
        emitNode(*n.terms.front(), resolve, c, letterali);
        c.sql += QLatin1Char(')');
        return;
    case Node::Compare:
        break;
    }

    const Operand* field = &n.left;
    const Operand* other = &n.right;
    QString op = n.op;
    // The SQL is written with the field first. parseAtom has made sure that at least one side is a
    // field, so after the swap field really points at one.
    if (n.left.kind != Operand::Field) {
        field = &n.right;
        other = &n.left;
        op = flip(op);
    }
    const QString f = fieldSql(*field, resolve);
    if (op == QLatin1String("LIKE")) {
        // the data layer's LIKE: Jet's wildcards, without regard to case or
        // accents; the pattern is always bound
        c.sql += QStringLiteral("(%1 LIKE %2)").arg(f, valore(c, other->text, false));
        return;
    }
    switch (other->kind) {
    case Operand::Field:
        c.sql += QStringLiteral("(%1 %2 %3)").arg(f, op, fieldSql(*other, resolve));
        return;
    case Operand::DateValue:
        dateCompare(f, op, other->date, c, letterali);
        return;
    case Operand::Boolean:
        // Yes/No columns hold -1 and 0; any non-zero value counts as True.
        if (op == QLatin1String("=") || op == QLatin1String("<>")) {
            // True when the test asks for a true value: "= True" and "<> False" both give <> 0,
            // while "= False" and "<> True" give = 0.
            const bool wantTrue = (op == QLatin1String("=")) == other->boolean;
            c.sql += wantTrue ? QStringLiteral("(%1 <> 0)").arg(f)
                              : QStringLiteral("(%1 = 0)").arg(f);
            return;
        }
        // The other operators follow the stored numbers, where True (-1) is below False (0):
        // "{T.A} < False" becomes [T].[A] < 0.
        c.sql += QStringLiteral("(%1 %2 %3)").arg(f, op, other->boolean ? QStringLiteral("-1") : QStringLiteral("0"));
        return;
    case Operand::Number:
        c.sql += QStringLiteral("(%1 %2 %3)").arg(f, op, valore(c, other->number, letterali));
        return;
    case Operand::Text:
        // Bound even when letterali is true: a text can hold quotes and any other character, so it
        // never becomes part of the statement.
        c.sql += QStringLiteral("(%1 %2 %3)").arg(f, op, valore(c, other->text, false));
        return;
    }
}

} // namespace

std::shared_ptr<Node> parse(const QString& formula)
{
    Parser p(formula);
    return p.parseAll();
}

// Writes the condition with every value bound, and starts again with numbers and dates written out
// only if there are more than kMaxParameters of them.
Condition toSql(const Node& node, const TableResolver& resolve)
{
    Condition c;
    emitNode(node, resolve, c, false);
    if (c.params.size() <= kMaxParameters)
        return c;
    // Too many values to bind: numbers and dates are written out, texts
    // stay bound.
    Condition scritta;
    // A second full walk into an empty Condition, since the "?" marks already written in the first
    // can't be told apart by kind of value.
    emitNode(node, resolve, scritta, true);
    // What is still bound at this point are texts and LIKE patterns, which have no written form,
    // so the formula can only be refused.
    if (scritta.params.size() > kMaxParameters)
        throw ReportError(code::FormulaSyntax,
                          QStringLiteral("La formula di selezione confronta più di %1 testi").arg(kMaxParameters));
    return scritta;
}

// Checks a name and returns it trimmed and in square brackets: " Ordini " gives [Ordini]. It must
// have 1 to 64 characters, each a letter, a digit, "_", a space or "-"; a "]" is refused, as it
// would close the bracket early. The caller picks the error code, which tells a syntax error from
// a field that can't be used.
QString sqlName(const QString& name, int errorCode)
{
    const QString n = name.trimmed();
    bool ok = !n.isEmpty() && n.size() <= 64;
    for (QChar ch : n) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char(' ')
              || ch == QLatin1Char('-'))) {
            ok = false;
            break;
        }
    }
    if (!ok)
        throw ReportError(errorCode, QStringLiteral("Nome non valido: \"%1\"").arg(name));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

} // namespace report::selection
