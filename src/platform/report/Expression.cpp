/*
 * Turns the text of a report expression into a tree of nodes and computes that tree against a row,
 * the scopes around it and the print's environment. The lexer cuts the text into tokens, and a
 * recursive-descent parser builds the tree with one method for each level of precedence, refusing
 * unknown names, wrong argument counts and too much nesting. The evaluator walks the tree
 * recursively; functions over a range of rows evaluate their argument again on each row. Errors in
 * the text are thrown as ReportError while parsing, so evaluation relies on names and argument
 * counts already checked and gives Null for what it cannot compute.
 */
#include "platform/report/Expression.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/dao/jetvalues.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

// The operands stand in args in the order written: one for a sign or a not, two for a binary
// operator, as many as given for a call. Function and variable names are lowered when parsed, so
// the evaluator compares them exactly; a field keeps its spelling, as DataSet::column() ignores
// case.
struct ExprNode {
    enum Kind { Literal, Field, Variable, Unary, Binary, Call } kind = Literal;
    QVariant value;                 // Literal
    QString name;                   // Field ("Table.Column"), Variable, Call (lower case), operator
    std::vector<std::shared_ptr<const ExprNode>> args;
    // A leaf is 1 and over() raises the rest: in 2 + 3 * 4 the product has depth 2 and the sum
    // depth 3.
    int depth = 1;                  // levels of the tree from this node down
};

namespace {

using NodePtr = std::shared_ptr<const ExprNode>;

// The position is an index from 0 into the expression's text, kept for error messages; fail()
// shows it counted from 1.
struct Token {
    enum Kind { End, Number, String, Field, Ident, Op } kind = End;
    QString text;
    double number = 0;
    int pos = 0;
};

[[noreturn]] void fail(const QString& text, int pos, const QString& why, int number = code::ExpressionSyntax)
{
    // The expression as far as a reader can take it in.
    const QString shown = text.size() > 120 ? text.left(120) + QStringLiteral("...") : text;
    throw ReportError(number,
                      QStringLiteral("Espressione non valida \"%1\" (posizione %2): %3")
                          .arg(shown).arg(pos + 1).arg(why));
}

// Holds a reference to the text, which must outlive the lexer. Blanks separate tokens and are
// dropped.
class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}
    std::vector<Token> tokens()
    {
        std::vector<Token> out;
        int i = 0;
        const int n = m_s.size();
        while (i < n) {
            QChar c = m_s[i];
            if (c.isSpace()) { ++i; continue; }
            Token t;
            t.pos = i;
            // A field runs to the next closing brace, so table and column names may hold blanks or
            // operator signs, but not a closing brace. Blanks just inside the braces are dropped.
            if (c == QLatin1Char('{')) {
                int close = m_s.indexOf(QLatin1Char('}'), i + 1);
                if (close < 0)
                    fail(m_s, i, QStringLiteral("manca la parentesi graffa di chiusura"));
                t.kind = Token::Field;
                t.text = m_s.mid(i + 1, close - i - 1).trimmed();
                if (!t.text.contains(QLatin1Char('.')))
                    fail(m_s, i, QStringLiteral("un campo si scrive {Tabella.Colonna}"));
                i = close + 1;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && m_s[i + 1].isDigit())) {
                // Takes the whole run of digits and points, so 1.2.3 is one token that the
                // conversion refuses rather than two numbers side by side. A sign is never part of
                // the number: the parser reads it as an operator.
                int j = i;
                while (j < n && (m_s[j].isDigit() || m_s[j] == QLatin1Char('.')))
                    ++j;
                bool ok = false;
                t.kind = Token::Number;
                t.text = m_s.mid(i, j - i);
                // The C locale keeps the decimal point a point whatever the user's regional
                // settings are; the comma is needed to separate arguments.
                t.number = QLocale::c().toDouble(t.text, &ok);
                if (!ok)
                    fail(m_s, i, QStringLiteral("numero non valido"));
                i = j;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                QString v;
                int j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (m_s[j] == c) {
                        // A doubled quote stands for one quote of the text: 'l''ora' reads as
                        // l'ora. The other kind of quote needs no doubling, as only the opening
                        // kind can close the text.
                        if (j + 1 < n && m_s[j + 1] == c) { v += c; j += 2; continue; }
                        closed = true;
                        ++j;
                        break;
                    }
                    v += m_s[j++];
                }
                if (!closed)
                    fail(m_s, i, QStringLiteral("testo senza apice di chiusura"));
                t.kind = Token::String;
                t.text = v;
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i;
                while (j < n && (m_s[j].isLetterOrNumber() || m_s[j] == QLatin1Char('_')))
                    ++j;
                // The words and, or and not come out as plain identifiers too; the parser tells
                // them apart by where they stand.
                t.kind = Token::Ident;
                t.text = m_s.mid(i, j - i);
                i = j;
            } else {
                // Operators of two characters are tried first, otherwise <= would come out as <
                // followed by =.
                static const char* two[] = {"<=", ">=", "<>"};
                t.kind = Token::Op;
                bool matched = false;
                for (const char* op : two) {
                    if (m_s.mid(i, 2) == QLatin1String(op)) {
                        t.text = QLatin1String(op);
                        i += 2;
                        matched = true;
                        break;
                    }
                }
                if (!matched) {
                    if (!QStringLiteral("+-*/&=<>(),").contains(c))
                        fail(m_s, i, QStringLiteral("carattere inatteso '%1'").arg(c));
                    t.text = c;
                    ++i;
                }
            }
            out.push_back(t);
        }
        // The closing End token lets peek() go without a bounds check: the parser steps forward
        // only over a token it has recognised, and never over this one.
        Token end;
        end.pos = n;
        out.push_back(end);
        return out;
    }
private:
    const QString& m_s;
};

// From the loosest binding to the tightest: or, and, not, comparisons, &, + and -, * and /, the
// minus sign, then single values, calls and brackets. Each method reads its operands with the next
// tighter one, so the order of the calls is the precedence. The parser keeps a reference to the
// text, which must outlive it.
class Parser {
public:
    // The whole text is cut into tokens before any parsing, so a bad character near the end is
    // reported ahead of a syntax error near the start.
    Parser(const QString& text) : m_text(text), m_tokens(Lexer(text).tokens()) {}

    NodePtr parseAll()
    {
        // The expression must use up the whole text: in "1 2" the tree ends after the 1 and the 2
        // is refused.
        NodePtr n = parseOr();
        if (peek().kind != Token::End)
            fail(m_text, peek().pos, QStringLiteral("testo in più dopo l'espressione"));
        return n;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isOp(const char* op) const { return peek().kind == Token::Op && peek().text == QLatin1String(op); }
    // Keywords are matched without regard to case. A quoted 'and' is a String token and so never
    // taken for the operator.
    bool isWord(const char* w) const
    {
        return peek().kind == Token::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char* op)
    {
        if (!isOp(op))
            fail(m_text, peek().pos, QStringLiteral("atteso '%1'").arg(QLatin1String(op)));
        ++m_pos;
    }

    // Counts one level of the parser's own recursion (a bracket, a call's
    // arguments, a sign, a not); past MaxExpressionDepth the expression is
    // refused before the recursion can grow any further.
    struct Level {
        Parser& p;
        explicit Level(Parser& parser) : p(parser)
        {
            // When this throws, the destructor does not run and the count stays one too high; the
            // exception abandons the parser, so nothing reads the count again.
            if (++p.m_level > MaxExpressionDepth)
                p.tooDeep();
        }
        ~Level() { --p.m_level; }
        // A copy would lower the count a second time when destroyed.
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };
    // Shared by the two limits, the recursion counted by Level and the tree's height checked in
    // over(), so both give the same error code.
    [[noreturn]] void tooDeep() const
    {
        fail(m_text, peek().pos, QStringLiteral("espressione annidata oltre %1 livelli").arg(MaxExpressionDepth),
             code::TooDeepExpression);
    }
    // A node over its arguments, one level deeper than the deepest of them:
    // a long chain of operators is as deep as its length, and refused the
    // same way.
    NodePtr over(std::shared_ptr<ExprNode> n) const
    {
        // Repeated operators build a tree leaning left without any recursion of the parser, so
        // Level does not see them; this does. The limit matters later too, since eval(), collect()
        // and pageDependent() recurse once for each level of the tree.
        for (const NodePtr& a : n->args)
            n->depth = std::max(n->depth, a->depth + 1);
        if (n->depth > MaxExpressionDepth)
            tooDeep();
        return n;
    }
    NodePtr binary(const QString& op, NodePtr a, NodePtr b) const
    {
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Binary;
        n->name = op;
        n->args = {std::move(a), std::move(b)};
        return over(std::move(n));
    }
    // The operator `op` the current token is, over what `operand` reads
    // after it (the same level again: "not not", "- -").
    NodePtr unary(const QString& op, NodePtr (Parser::*operand)())
    {
        // Needed because parseNot and parseUnary come back to themselves through here without
        // passing parseOr, where the other level is counted.
        const Level level(*this);
        ++m_pos;
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Unary;
        n->name = op;
        n->args = {(this->*operand)()};
        return over(std::move(n));
    }

    NodePtr parseOr()
    {
        // Brackets and call arguments re-enter the grammar here, so counting in this one method
        // covers both. The outermost expression takes one level itself.
        const Level level(*this);
        NodePtr left = parseAnd();
        while (isWord("or")) {
            ++m_pos;
            left = binary(QStringLiteral("or"), left, parseAnd());
        }
        return left;
    }
    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (isWord("and")) {
            ++m_pos;
            left = binary(QStringLiteral("and"), left, parseNot());
        }
        return left;
    }
    // Sits above the comparisons, so "not a = b" means not (a = b).
    NodePtr parseNot()
    {
        if (isWord("not"))
            return unary(QStringLiteral("not"), &Parser::parseNot);
        return parseCompare();
    }
    // Takes at most one comparison: in "a < b < c" the second sign is left unread and refused by
    // the caller. The order of the list does not matter, as isOp() compares the whole token.
    NodePtr parseCompare()
    {
        NodePtr left = parseConcat();
        static const char* ops[] = {"=", "<>", "<=", ">=", "<", ">"};
        for (const char* op : ops) {
            if (isOp(op)) {
                ++m_pos;
                return binary(QLatin1String(op), left, parseConcat());
            }
        }
        return left;
    }
    // Joins bind looser than sums: 'n' & 1 + 2 adds first and then joins 'n' with 3.
    NodePtr parseConcat()
    {
        NodePtr left = parseAdd();
        while (isOp("&")) {
            ++m_pos;
            left = binary(QStringLiteral("&"), left, parseAdd());
        }
        return left;
    }
    // The loop groups from the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3; recursion on the right
    // operand would give 9.
    NodePtr parseAdd()
    {
        NodePtr left = parseMul();
        while (isOp("+") || isOp("-")) {
            QString op = take().text;
            left = binary(op, left, parseMul());
        }
        return left;
    }
    NodePtr parseMul()
    {
        NodePtr left = parseUnary();
        while (isOp("*") || isOp("/")) {
            QString op = take().text;
            left = binary(op, left, parseUnary());
        }
        return left;
    }
    NodePtr parseUnary()
    {
        if (isOp("-"))
            return unary(QStringLiteral("-"), &Parser::parseUnary);
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        const Token t = peek();
        auto n = std::make_shared<ExprNode>();
        switch (t.kind) {
        case Token::Number:
            ++m_pos;
            n->kind = ExprNode::Literal;
            // A number written without a point becomes an integer, so 5 stays in integer
            // arithmetic while 5.0 is a double. Below 9e15 a double still holds every whole number
            // exactly, so the conversion loses nothing.
            if (t.number == std::floor(t.number) && std::fabs(t.number) < 9e15 && !t.text.contains(QLatin1Char('.')))
                n->value = qint64(t.number);
            else
                n->value = t.number;
            return n;
        case Token::String:
            ++m_pos;
            n->kind = ExprNode::Literal;
            n->value = t.text;
            return n;
        case Token::Field:
            ++m_pos;
            n->kind = ExprNode::Field;
            n->name = t.text;
            return n;
        // A word followed by an opening bracket is a call, otherwise a variable. Both are checked
        // here, so a misspelt name fails when the expression is parsed and not in the middle of a
        // print.
        case Token::Ident: {
            ++m_pos;
            const QString word = t.text.toLower();
            if (isOp("(")) {
                ++m_pos;
                n->kind = ExprNode::Call;
                n->name = word;
                // An empty list is let through, as count() takes one; checkCall() refuses it for
                // the functions that need arguments. After a comma an argument must follow.
                if (!isOp(")")) {
                    for (;;) {
                        n->args.push_back(parseOr());
                        if (isOp(",")) { ++m_pos; continue; }
                        break;
                    }
                }
                expectOp(")");
                checkCall(*n, t.pos);
                return over(std::move(n));
            }
            n->kind = ExprNode::Variable;
            n->name = word;
            static const QStringList known = {
                QStringLiteral("pagenumber"), QStringLiteral("totalpages"), QStringLiteral("printdate"),
                QStringLiteral("title"), QStringLiteral("company"), QStringLiteral("true"),
                QStringLiteral("false"), QStringLiteral("null")};
            if (!known.contains(word))
                fail(m_text, t.pos, QStringLiteral("nome sconosciuto '%1'").arg(t.text));
            return n;
        }
        case Token::Op:
            // Brackets leave no node of their own: they count towards the parser's recursion but
            // not towards the tree's depth.
            if (t.text == QLatin1String("(")) {
                ++m_pos;
                NodePtr inner = parseOr();
                expectOp(")");
                return inner;
            }
            fail(m_text, t.pos, QStringLiteral("operatore inatteso '%1'").arg(t.text));
        case Token::End:
            break;
        }
        fail(m_text, t.pos, QStringLiteral("espressione incompleta"));
    }

    // The evaluator indexes its arguments without checking how many there are, relying on the
    // minimum given here. A new function needs both a row in this table and a branch in
    // callFunction(): with the row alone it parses and falls through to Null.
    void checkCall(const ExprNode& n, int pos)
    {
        struct Arity { const char* name; int min; int max; };
        static const Arity table[] = {
            {"sum", 1, 1}, {"count", 0, 1}, {"avg", 1, 1}, {"min", 1, 1}, {"max", 1, 1},
            {"format", 2, 2}, {"iif", 3, 3}, {"nz", 1, 2}, {"isnull", 1, 1},
            {"upper", 1, 1}, {"lower", 1, 1}, {"trim", 1, 1}, {"left", 2, 2}, {"right", 2, 2},
            {"len", 1, 1}, {"abs", 1, 1}, {"round", 1, 2}, {"date", 3, 3}, {"year", 1, 1},
            {"month", 1, 1}, {"day", 1, 1}, {"param", 1, 2}, {"str", 1, 1}};
        for (const Arity& a : table) {
            if (n.name == QLatin1String(a.name)) {
                const int k = int(n.args.size());
                if (k < a.min || k > a.max)
                    fail(m_text, pos, QStringLiteral("numero di argomenti errato per %1").arg(n.name));
                return;
            }
        }
        fail(m_text, pos, QStringLiteral("funzione sconosciuta '%1'").arg(n.name));
    }

    const QString& m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_level = 0;
};

// ---- evaluation -----------------------------------------------------------

QVariant eval(const ExprNode& n, const EvalScope& s, const EvalEnv& env);

QString asText(const QVariant& v, const EvalEnv& env)
{
    return formatValue(v, QString(), env.format);
}

// Null is either an invalid QVariant, such as a field not found, or one that holds a null of its
// type.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Two values joined as text. The joined text is kept to one character past
// the most a print lays out (MaxReportCharacters): a growing text that long
// is refused by its count as it stands, a text that does not grow shows the
// beginning of its first line only, so the characters dropped show nowhere,
// and a chain of joins over long columns takes neither minutes nor the
// memory of gigabytes. The left text is taken over (the values are dropped
// once read), so a chain of joins adds to one text instead of copying the
// whole of it at each step.
QString joined(QVariant& a, QVariant& b, const EvalEnv& env)
{
    constexpr qint64 most = MaxReportCharacters + 1;
    QString left = asText(a, env);
    a = QVariant();
    if (left.size() >= most) {
        left.truncate(most);
        return left;
    }
    QString right = asText(b, env);
    b = QVariant();
    // At least 1, as a left text that already fills the limit has returned above.
    const qint64 room = most - left.size();
    if (right.size() > room)
        right.truncate(room);
    left += right;
    return left;
}

// <0, 0, >0; numbers as numbers, dates as dates, anything else as text
// without regard to case.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Two texts are not compared as numbers even when both look like one: as text "10" comes
    // before "9". One number against a text that reads as a number is still a numeric comparison.
    const bool bothText = a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString;
    bool na = false, nb = false;
    double da = toNumber(a, &na), db = toNumber(b, &nb);
    if (na && nb && !bothText)
        return da < db ? -1 : (da > db ? 1 : 0);
    QDateTime ta = toDateTime(a), tb = toDateTime(b);
    // One side must really be a date, while the other need only convert to one; two texts that
    // merely look like dates are not enough.
    if ((isDateValue(a) || isDateValue(b)) && ta.isValid() && tb.isValid())
        return ta < tb ? -1 : (ta > tb ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// Searches from the innermost scope outwards. The first data set that has the column decides, even
// when its value there is Null; the scopes around it are then not asked. A column none of them has
// gives Null, not an error.
QVariant lookupField(const QString& name, const EvalScope& s)
{
    for (const EvalScope* sc = &s; sc; sc = sc->parent) {
        if (!sc->data)
            continue;
        int col = sc->data->column(name);
        if (col >= 0)
            return sc->data->value(sc->row, col);
    }
    return QVariant();
}

// Walks all the parameters because their names are matched without regard to case, which a direct
// lookup by key would not do.
QVariant paramValue(const EvalEnv& env, const QString& name)
{
    for (auto it = env.params.constBegin(); it != env.params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

// Works on the scope's rows from begin up to, but not including, end. Null values are left out:
// over 10, Null and 20, count(x) is 2, sum(x) is 30 and avg(x) is 15.
QVariant aggregate(const ExprNode& n, const EvalScope& s, const EvalEnv& env)
{
    const QString& f = n.name;
    // Without an argument it counts rows, whatever they hold; a range that ends before it begins
    // counts as 0.
    if (f == QLatin1String("count") && n.args.empty())
        return qint64(std::max(0, s.end - s.begin));
    double sum = 0;
    qint64 count = 0;
    QVariant best;
    bool allInteger = true;
    for (int r = s.begin; r < s.end; ++r) {
        // Only the current row changes in the copy. The range and the parent scopes stay, so the
        // argument may itself use a total of the same rows or a field of an outer scope.
        EvalScope rs = s;
        rs.row = r;
        QVariant v = eval(*n.args[0], rs, env);
        if (isNull(v))
            continue;
        ++count;
        if (f == QLatin1String("min") || f == QLatin1String("max")) {
            // Null values were skipped above, so best is Null only until the first value arrives.
            // Comparing with compareValues() lets min and max work on dates and texts too; of
            // equal values the first is kept.
            if (isNull(best)) {
                best = v;
            } else {
                int c = compareValues(v, best);
                if ((f == QLatin1String("min") && c < 0) || (f == QLatin1String("max") && c > 0))
                    best = v;
            }
        } else if (f != QLatin1String("count")) {
            bool ok = false;
            double d = toNumber(v, &ok);
            if (ok) {
                sum += d;
                // One double, float or numeric text is enough to make the total a double;
                // otherwise it goes back to an integer below.
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
                    || v.typeId() == QMetaType::QString)
                    allInteger = false;
            }
        }
    }
    if (f == QLatin1String("count"))
        return count;
    if (f == QLatin1String("min") || f == QLatin1String("max"))
        return best;
    // With no value to average the result is Null, which also avoids dividing by zero.
    if (f == QLatin1String("avg"))
        return count ? QVariant(sum / double(count)) : QVariant();
    // The sum is gathered in a double, which is exact for whole numbers of this size; a larger one
    // stays a double. Over no rows the sum is the integer 0, not Null.
    if (allInteger && std::fabs(sum) < 9e15)
        return qint64(sum);
    return sum;
}

// The order of the branches matters. Aggregates and iif come first because they evaluate their own
// arguments; the functions that must see a Null first argument come next; after the Null test the
// remaining ones can count on a value in a[0].
QVariant callFunction(const ExprNode& n, const EvalScope& s, const EvalEnv& env)
{
    const QString& f = n.name;
    if (f == QLatin1String("sum") || f == QLatin1String("count") || f == QLatin1String("avg")
        || f == QLatin1String("min") || f == QLatin1String("max"))
        return aggregate(n, s, env);
    // Only the chosen branch is evaluated; the condition counts as false when it is Null.
    if (f == QLatin1String("iif"))
        return isTrue(eval(*n.args[0], s, env)) ? eval(*n.args[1], s, env) : eval(*n.args[2], s, env);

    std::vector<QVariant> a;
    for (const auto& arg : n.args)
        a.push_back(eval(*arg, s, env));

    if (f == QLatin1String("format"))
        return formatValue(a[0], a[1].toString(), env.format);
    if (f == QLatin1String("str"))
        return asText(a[0], env);
    if (f == QLatin1String("nz"))
        return isNull(a[0]) ? (a.size() > 1 ? a[1] : QVariant(qint64(0))) : a[0];
    if (f == QLatin1String("isnull"))
        return isNull(a[0]);
    if (f == QLatin1String("param")) {
        const QVariant valore = paramValue(env, a[0].toString());
        if (a.size() < 2)
            return valore;
        // A table of values the printing service computed, one a key (a
        // record's id): the one of this key, Null for a key it has not.
        if (isNull(a[1]))
            return QVariant();
        // The key is looked up by its text, so a record id of 12 finds the entry "12". Unlike the
        // parameter's name, the key must match in case.
        const QString chiave = a[1].toString();
        if (valore.typeId() == QMetaType::QVariantHash)
            return valore.toHash().value(chiave);
        if (valore.typeId() == QMetaType::QVariantMap)
            return valore.toMap().value(chiave);
        return QVariant();
    }
    if (f == QLatin1String("date")) {
        // The arguments are year, month and day; a day that does not exist, such as date(2023, 2,
        // 30), gives Null.
        QDate d(int(toNumber(a[0])), int(toNumber(a[1])), int(toNumber(a[2])));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (isNull(a[0]))
        return QVariant();
    if (f == QLatin1String("upper"))
        return asText(a[0], env).toUpper();
    if (f == QLatin1String("lower"))
        return asText(a[0], env).toLower();
    if (f == QLatin1String("trim"))
        return asText(a[0], env).trimmed();
    if (f == QLatin1String("len"))
        return qint64(asText(a[0], env).size());
    // A negative count is raised to 0, because QString::left() and right() return the whole text
    // for a negative one.
    if (f == QLatin1String("left"))
        return asText(a[0], env).left(std::max(0, int(toNumber(a[1]))));
    if (f == QLatin1String("right"))
        return asText(a[0], env).right(std::max(0, int(toNumber(a[1]))));
    if (f == QLatin1String("abs")) {
        bool ok = false;
        double d = toNumber(a[0], &ok);
        // The result is a double even for an integer argument.
        return ok ? QVariant(std::fabs(d)) : QVariant();
    }
    if (f == QLatin1String("round")) {
        bool ok = false;
        double d = toNumber(a[0], &ok);
        if (!ok)
            return QVariant();
        // Without a second argument it rounds to a whole number, and halves move away from zero:
        // 2.5 gives 3 and -2.5 gives -3.
        int dec = a.size() > 1 ? int(toNumber(a[1])) : 0;
        // On the digits the reader sees, as the windows round.
        return dao::roundDecimal(d, dec, dao::Half::AwayFromZero);
    }
    if (f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day")) {
        QDateTime dt = toDateTime(a[0]);
        if (!dt.isValid())
            return QVariant();
        QDate d = dt.date();
        return qint64(f == QLatin1String("year") ? d.year() : f == QLatin1String("month") ? d.month() : d.day());
    }
    return QVariant();
}

// Computes one node by first computing its operands. Null travels through the results as an
// ordinary value, so a missing field empties the result instead of stopping the print.
QVariant eval(const ExprNode& n, const EvalScope& s, const EvalEnv& env)
{
    switch (n.kind) {
    case ExprNode::Literal:
        return n.value;
    case ExprNode::Field:
        return lookupField(n.name, s);
    case ExprNode::Variable:
        if (n.name == QLatin1String("pagenumber")) return qint64(env.pageNumber);
        if (n.name == QLatin1String("totalpages")) return qint64(env.pageCount);
        if (n.name == QLatin1String("printdate")) return env.printDate;
        if (n.name == QLatin1String("title")) return env.title;
        // The company's name comes from the print's parameters, under the name Ditta.
        if (n.name == QLatin1String("company")) return paramValue(env, QStringLiteral("Ditta"));
        if (n.name == QLatin1String("true")) return true;
        if (n.name == QLatin1String("false")) return false;
        // Of the names the parser lets through, only null gets this far.
        return QVariant();
    case ExprNode::Unary: {
        QVariant v = eval(*n.args[0], s, env);
        if (n.name == QLatin1String("not"))
            return isNull(v) ? QVariant() : QVariant(!isTrue(v));
        bool ok = false;
        double d = toNumber(v, &ok);
        if (!ok)
            return QVariant();
        // Keeps integers as integers, so that -5 still takes part in integer arithmetic.
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return -v.toLongLong();
        return -d;
    }
    case ExprNode::Binary: {
        const QString& op = n.name;
        // Null means unknown here: false and Null is false, since the other side cannot change it,
        // while true and Null is Null. The right side is not evaluated when the left is already
        // false.
        if (op == QLatin1String("and")) {
            QVariant a = eval(*n.args[0], s, env);
            if (!isNull(a) && !isTrue(a))
                return false;
            QVariant b = eval(*n.args[1], s, env);
            if (isNull(a) || isNull(b))
                return (!isNull(b) && !isTrue(b)) ? QVariant(false) : QVariant();
            return isTrue(b);
        }
        // The mirror of and: Null or true is true, Null or false is Null, and a true left side
        // leaves the right one unevaluated.
        if (op == QLatin1String("or")) {
            QVariant a = eval(*n.args[0], s, env);
            if (!isNull(a) && isTrue(a))
                return true;
            QVariant b = eval(*n.args[1], s, env);
            if (!isNull(b) && isTrue(b))
                return true;
            if (isNull(a) || isNull(b))
                return QVariant();
            return false;
        }
        QVariant a = eval(*n.args[0], s, env);
        QVariant b = eval(*n.args[1], s, env);
        // Must stay ahead of the Null test below, so that joining an empty field to a text does
        // not turn the whole result into Null.
        if (op == QLatin1String("&"))
            return joined(a, b, env);
        // Holds for comparisons too: "x = null" gives Null and is never true, so a condition on a
        // missing value needs isnull(x).
        if (isNull(a) || isNull(b))
            return QVariant();
        if (op == QLatin1String("=")) return compareValues(a, b) == 0;
        if (op == QLatin1String("<>")) return compareValues(a, b) != 0;
        if (op == QLatin1String("<")) return compareValues(a, b) < 0;
        if (op == QLatin1String("<=")) return compareValues(a, b) <= 0;
        if (op == QLatin1String(">")) return compareValues(a, b) > 0;
        if (op == QLatin1String(">=")) return compareValues(a, b) >= 0;

        bool na = false, nb = false;
        double da = toNumber(a, &na), db = toNumber(b, &nb);
        // A date plus a number moves the date by that many days; a fraction is cut off and any
        // time of day is dropped. The date must be on the left.
        if (op == QLatin1String("+") && isDateValue(a) && nb)
            return toDateTime(a).date().addDays(qint64(db));
        // With an operand that is not a number, + joins the two as texts, so 'a' + 'b' gives ab;
        // the other arithmetic operators give Null.
        if (!na || !nb) {
            if (op == QLatin1String("+"))
                return joined(a, b, env);
            return QVariant();
        }
        // Two integers are computed as 64-bit integers and give one; any other pair goes through
        // doubles.
        const bool integers = (a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int)
            && (b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Int);
        if (op == QLatin1String("+")) return integers ? QVariant(a.toLongLong() + b.toLongLong()) : QVariant(da + db);
        if (op == QLatin1String("-")) return integers ? QVariant(a.toLongLong() - b.toLongLong()) : QVariant(da - db);
        if (op == QLatin1String("*")) return integers ? QVariant(a.toLongLong() * b.toLongLong()) : QVariant(da * db);
        // Division always works on doubles, even for two integers: 6 / 4 is 1.5. A zero divisor
        // gives Null.
        if (op == QLatin1String("/")) return db == 0 ? QVariant() : QVariant(da / db);
        return QVariant();
    }
    case ExprNode::Call:
        return callFunction(n, s, env);
    }
    return QVariant();
}

// Gathers the field names from left to right, each once without regard to case and in the spelling
// met first.
void collect(const ExprNode& n, QStringList& out)
{
    if (n.kind == ExprNode::Field && !out.contains(n.name, Qt::CaseInsensitive))
        out << n.name;
    for (const auto& a : n.args)
        collect(*a, out);
}

// Looks at the whole tree, including iif branches that a given row would not take, so the answer
// holds for every row.
bool pageDependent(const ExprNode& n)
{
    if (n.kind == ExprNode::Variable
        && (n.name == QLatin1String("pagenumber") || n.name == QLatin1String("totalpages")))
        return true;
    for (const auto& a : n.args)
        if (pageDependent(*a))
            return true;
    return false;
}

} // namespace

// A blank text gives an expression without a tree, which evaluates to Null and names no fields.
// Any other text either gives a complete tree or throws ReportError.
Expression Expression::parse(const QString& text)
{
    Expression e;
    e.m_text = text;
    if (text.trimmed().isEmpty())
        return e;
    // Checked before the lexer runs, so the work and memory spent on tokens stay bounded.
    if (text.size() > MaxExpressionLength)
        fail(text, MaxExpressionLength,
             QStringLiteral("espressione più lunga di %1 caratteri").arg(MaxExpressionLength),
             code::TooLongExpression);
    Parser p(text);
    // The parser and its tokens end with this call; the nodes hold their own strings and values,
    // so the tree does not depend on them.
    e.m_root = p.parseAll();
    return e;
}

QVariant Expression::evaluate(const EvalScope& scope, const EvalEnv& env) const
{
    if (!m_root)
        return QVariant();
    return eval(*m_root, scope, env);
}

QStringList Expression::fields() const
{
    QStringList out;
    if (m_root)
        collect(*m_root, out);
    return out;
}

bool Expression::usesPage() const
{
    return m_root && pageDependent(*m_root);
}

// Null is false and a number is true unless it is 0. A text that does not read as a number is true
// unless it is blank or says false or falso, in any case and with blanks around it.
bool isTrue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool ok = false;
    double d = toNumber(value, &ok);
    if (ok)
        return d != 0;
    const QString s = value.toString().trimmed().toLower();
    return !s.isEmpty() && s != QLatin1String("0") && s != QLatin1String("false")
        && s != QLatin1String("falso");
}

} // namespace report
