#include "platform/report/SelectionFormula.h"
#include "platform/report/ReportError.h"

#include <QLocale>
#include <cmath>
#include <vector>

namespace report::selection {

namespace {

[[noreturn]] void fail(const QString& formula, int pos, const QString& why)
{
    throw ReportError(code::FormulaSyntax,
                      QStringLiteral("Formula di selezione non valida (posizione %1): %2 — %3")
                          .arg(pos + 1).arg(why, formula));
}

class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) {}

    std::shared_ptr<Node> parseAll()
    {
        skip();
        if (m_i >= m_s.size())
            return nullptr;
        auto n = parseOr();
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
        int after = m_i + kw.size();
        if (after < m_s.size() && (m_s[after].isLetterOrNumber() || m_s[after] == QLatin1Char('_')))
            return false;
        m_i = after;
        return true;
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

    std::shared_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (word("or")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Or;
            n->a = left;
            n->b = parseAnd();
            left = n;
        }
        return left;
    }
    std::shared_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (word("and")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::And;
            n->a = left;
            n->b = parseNot();
            left = n;
        }
        return left;
    }
    std::shared_ptr<Node> parseNot()
    {
        if (word("not")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->a = parseNot();
            return n;
        }
        return parseAtom();
    }
    std::shared_ptr<Node> parseAtom()
    {
        skip();
        if (symbol(QLatin1Char('('))) {
            auto inner = parseOr();
            if (!symbol(QLatin1Char(')')))
                fail(m_s, m_i, QStringLiteral("manca la parentesi di chiusura"));
            return inner;
        }
        auto n = std::make_shared<Node>();
        n->kind = Node::Compare;
        n->left = parseOperand();
        n->op = parseOperator();
        n->right = parseOperand();
        if (n->left.kind != Operand::Field && n->right.kind != Operand::Field)
            fail(m_s, m_i, QStringLiteral("un confronto deve nominare un campo"));
        return n;
    }
    QString parseOperator()
    {
        skip();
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
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('{')) {
            int close = m_s.indexOf(QLatin1Char('}'), m_i + 1);
            if (close < 0)
                fail(m_s, m_i, QStringLiteral("manca la parentesi graffa di chiusura"));
            const QString inside = m_s.mid(m_i + 1, close - m_i - 1).trimmed();
            const int dot = inside.indexOf(QLatin1Char('.'));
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
            while (j < m_s.size() && m_s[j].isSpace())
                ++j;
            int digitsStart = j;
            bool dot = false;
            while (j < m_s.size() && (m_s[j].isDigit() || (m_s[j] == QLatin1Char('.') && !dot))) {
                if (m_s[j] == QLatin1Char('.'))
                    dot = true;
                ++j;
            }
            QString digits = m_s.mid(digitsStart, j - digitsStart);
            if (digits.isEmpty() || digits == QLatin1String("."))
                fail(m_s, m_i, QStringLiteral("numero non valido"));
            // a number glued to a letter ("12abc") is no number
            if (j < m_s.size() && (m_s[j].isLetter() || m_s[j] == QLatin1Char('_')))
                fail(m_s, j, QStringLiteral("numero non valido"));
            const bool negative = c == QLatin1Char('-');
            bool ok = false;
            o.kind = Operand::Number;
            if (!dot) {
                qint64 v = digits.toLongLong(&ok);
                if (ok)
                    o.number = negative ? -v : v;
            }
            if (!ok) {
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
            if (!d.isValid())
                fail(m_s, m_i, QStringLiteral("data inesistente"));
            o.kind = Operand::DateValue;
            o.date = d;
            return o;
        }
        fail(m_s, m_i, QStringLiteral("atteso un campo o un valore"));
    }

    const QString& m_s;
    int m_i = 0;
};

QString flip(const QString& op)
{
    if (op == QLatin1String("<")) return QStringLiteral(">");
    if (op == QLatin1String(">")) return QStringLiteral("<");
    if (op == QLatin1String("<=")) return QStringLiteral(">=");
    if (op == QLatin1String(">=")) return QStringLiteral("<=");
    return op;
}

QString fieldSql(const Operand& o, const TableResolver& resolve)
{
    const QString table = resolve(o.table);
    if (table.isEmpty())
        throw ReportError(code::FormulaField,
                          QStringLiteral("La formula di selezione nomina la tabella \"%1\", che il modello non legge")
                              .arg(o.table));
    return sqlName(table, code::FormulaField) + QLatin1Char('.') + sqlName(o.column, code::FormulaField);
}

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// field op Date(y,m,d): date columns hold ISO texts, with or without a time
// part, so a day is the range [day, next day).
void dateCompare(const QString& f, const QString& op, const QDate& d, Condition& c)
{
    const QString day = iso(d), next = iso(d.addDays(1));
    if (op == QLatin1String("=")) {
        c.sql += QStringLiteral("(%1 >= ? AND %1 < ?)").arg(f);
        c.params << day << next;
    } else if (op == QLatin1String("<>")) {
        c.sql += QStringLiteral("(%1 < ? OR %1 >= ?)").arg(f);
        c.params << day << next;
    } else if (op == QLatin1String("<")) {
        c.sql += QStringLiteral("(%1 < ?)").arg(f);
        c.params << day;
    } else if (op == QLatin1String("<=")) {
        c.sql += QStringLiteral("(%1 < ?)").arg(f);
        c.params << next;
    } else if (op == QLatin1String(">")) {
        c.sql += QStringLiteral("(%1 >= ?)").arg(f);
        c.params << next;
    } else {
        c.sql += QStringLiteral("(%1 >= ?)").arg(f);
        c.params << day;
    }
}

QVariant literalValue(const Operand& o)
{
    switch (o.kind) {
    case Operand::Number: return o.number;
    case Operand::Text: return o.text;
    case Operand::Boolean: return o.boolean ? -1 : 0;
    case Operand::DateValue: return iso(o.date);
    case Operand::Field: break;
    }
    return QVariant();
}

void emitNode(const Node& n, const TableResolver& resolve, Condition& c)
{
    switch (n.kind) {
    case Node::And:
    case Node::Or:
        c.sql += QLatin1Char('(');
        emitNode(*n.a, resolve, c);
        c.sql += n.kind == Node::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        emitNode(*n.b, resolve, c);
        c.sql += QLatin1Char(')');
        return;
    case Node::Not:
        // a row whose condition is unknown (Null) is left out either way
        c.sql += QStringLiteral("(NOT ");
        emitNode(*n.a, resolve, c);
        c.sql += QLatin1Char(')');
        return;
    case Node::Compare:
        break;
    }

    const Operand* field = &n.left;
    const Operand* other = &n.right;
    QString op = n.op;
    if (n.left.kind != Operand::Field) {
        field = &n.right;
        other = &n.left;
        op = flip(op);
    }
    const QString f = fieldSql(*field, resolve);
    switch (other->kind) {
    case Operand::Field:
        c.sql += QStringLiteral("(%1 %2 %3)").arg(f, op, fieldSql(*other, resolve));
        return;
    case Operand::DateValue:
        dateCompare(f, op, other->date, c);
        return;
    case Operand::Boolean:
        // Yes/No columns hold -1 and 0; any non-zero value counts as True.
        if (op == QLatin1String("=") || op == QLatin1String("<>")) {
            const bool wantTrue = (op == QLatin1String("=")) == other->boolean;
            c.sql += wantTrue ? QStringLiteral("(%1 <> 0)").arg(f)
                              : QStringLiteral("(%1 = 0)").arg(f);
            return;
        }
        c.sql += QStringLiteral("(%1 %2 ?)").arg(f, op);
        c.params << literalValue(*other);
        return;
    case Operand::Number:
    case Operand::Text:
        c.sql += QStringLiteral("(%1 %2 ?)").arg(f, op);
        c.params << literalValue(*other);
        return;
    }
}

} // namespace

std::shared_ptr<Node> parse(const QString& formula)
{
    Parser p(formula);
    return p.parseAll();
}

Condition toSql(const Node& node, const TableResolver& resolve)
{
    Condition c;
    emitNode(node, resolve, c);
    return c;
}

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
