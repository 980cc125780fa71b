/*
 * Builds a paged report from a template and a query runner. mainQuery turns the fields the
 * template reads into one SQL statement, readRows runs it within the row limit, and sortRows
 * reorders the rows when a group or sort key is an expression. Builder then flattens the template
 * into a stream of band instances, running sub-reports as it meets them, measures them and places
 * them on pages. Rows, scopes and pages are collected in one DocumentData, and the stages point
 * into it rather than copy. The row count passes from the main query to the sub-reports, so all of
 * them draw on one allowance.
 */
#include "platform/report/ReportEngine.h"
#include "platform/report/DocumentData.h"
#include "platform/report/ReportError.h"
#include "platform/dao/dao.h"

#include <QDate>
#include <QCollator>
#include <QHash>
#include <algorithm>
#include <exception>
#include <optional>

namespace report {

namespace {

// Fields are written "Table.Column" and cut at the first dot. Without a dot, indexOf gives -1 and
// left(-1) returns the whole text, so the table and the column both come out as the full name.
QString tableOf(const QString& field)
{
    return field.left(field.indexOf(QLatin1Char('.'))).trimmed();
}

QString columnOf(const QString& field)
{
    return field.mid(field.indexOf(QLatin1Char('.')) + 1).trimmed();
}

// Names differing only in case count as one field, and the spelling met first is the one kept. The
// order of insertion becomes the order of the selected columns.
void addUnique(QStringList& list, const QString& s)
{
    if (!list.contains(s, Qt::CaseInsensitive))
        list << s;
}

// Declared ahead because gatherBands and gatherBody call each other, once for each level of nested
// sub-reports.
void gatherBody(const ReportBody& body, QStringList& own, QStringList& outer);

void gatherExpression(const Expression& e, QStringList& refs)
{
    for (const QString& f : e.fields())
        addUnique(refs, f);
}

// What a group or a sort key reads: its field, or its expression's fields.
template <typename Key>
void gatherKey(const Key& k, QStringList& refs)
{
    if (k.value.isEmpty())
        addUnique(refs, k.field);
    else
        gatherExpression(k.value, refs);
}

void gatherBands(const std::vector<Band>& bands, QStringList& refs)
{
    for (const Band& b : bands) {
        gatherExpression(b.visible, refs);
        for (const Item& it : b.items) {
            gatherExpression(it.value, refs);
            gatherExpression(it.visible, refs);
        }
        // A link's expression is evaluated on the row around the sub-report, so its fields are
        // needed here, not in the sub-report's own query.
        if (b.sub) {
            for (const auto& l : b.sub->link)
                gatherExpression(l.second, refs);
            QStringList subOwn, subOuter;
            // Fields the sub-report cannot resolve are passed up as references of this body, which
            // resolves them or passes them further up. Its own fields are dropped here, since
            // runSub asks for them again through ownColumns.
            gatherBody(*b.sub, subOwn, subOuter);
            for (const QString& f : subOuter)
                addUnique(refs, f);
        }
    }
}

// The fields a body reads from its own tables, and those it leaves to the
// report around it.
void gatherBody(const ReportBody& body, QStringList& own, QStringList& outer)
{
    QStringList refs;
    for (const Group& g : body.groups) {
        gatherKey(g, refs);
        gatherBands(g.header, refs);
        gatherBands(g.footer, refs);
    }
    for (const SortKey& k : body.data.sort)
        gatherKey(k, refs);
    gatherBands(body.reportHeader, refs);
    gatherBands(body.pageHeader, refs);
    gatherBands(body.details, refs);
    gatherBands(body.pageFooter, refs);
    gatherBands(body.reportFooter, refs);
    // A table this body reads takes precedence over one of the same name in the report around it,
    // because a field goes to `outer` only when it does not resolve here.
    for (const QString& f : refs) {
        if (!body.data.resolveTable(tableOf(f)).isEmpty())
            addUnique(own, f);
        else
            addUnique(outer, f);
    }
}

// Resolves the table as this data source knows it and quotes table and column separately. A field
// of a table the source does not read raises TemplateInvalid.
QString fieldSql(const DataSource& data, const QString& field)
{
    const QString table = data.resolveTable(tableOf(field));
    if (table.isEmpty())
        throw ReportError(code::TemplateInvalid,
                          QStringLiteral("Il campo {%1} è di una tabella che il modello non legge").arg(field));
    return selection::sqlName(table, code::TemplateInvalid) + QLatin1Char('.')
        + selection::sqlName(columnOf(field), code::TemplateInvalid);
}

// Assembles the statement with positional "?" parameters, so q.params must be filled in the order
// the marks appear: join literals, then the selection condition, then the links. runSub depends on
// the link values being last.
Query buildQuery(const ReportBody& body, const QStringList& columns,
                 const std::optional<selection::Condition>& condition,
                 const QList<QPair<QString, QVariant>>& links)
{
    const DataSource& data = body.data;
    Query q;
    QStringList select;
    for (const QString& c : columns) {
        select << fieldSql(data, c);
        // The template's spelling of each field is kept beside the SQL, in the same order, so that
        // runQuery can name the result's columns with it.
        q.columns << c;
    }
    // A body that prints only fixed text still needs one row for each record, so a constant is
    // selected when no field is.
    if (select.isEmpty())
        select << QStringLiteral("1");
    // a table read under a name of its own: "[Table] AS [Name]"
    auto source = [](const QString& table, const QString& alias) {
        QString s = selection::sqlName(table, code::TemplateInvalid);
        if (!alias.isEmpty())
            s += QStringLiteral(" AS ") + selection::sqlName(alias, code::TemplateInvalid);
        return s;
    };
    q.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", "));
    // Marks where " FROM" begins, so that readRows can reuse the tables and conditions with
    // another select list.
    q.fromAt = int(q.sql.size());
    q.sql += QStringLiteral(" FROM ") + source(data.table, data.alias);
    q.joined = !data.joins.empty();
    for (const Join& j : data.joins) {
        QStringList on;
        for (const auto& pair : j.on) {
            QString side[2];
            // The two sides are handled left then right, so a literal's value enters q.params in
            // the same order as its "?" in the text.
            const JoinTerm* term[2] = {&pair.first, &pair.second};
            for (int k = 0; k < 2; ++k) {
                if (term[k]->isField()) {
                    side[k] = fieldSql(data, term[k]->field);
                } else {
                    side[k] = QStringLiteral("?");
                    q.params << term[k]->literal;
                }
            }
            on << side[0] + QStringLiteral(" = ") + side[1];
        }
        q.sql += (j.kind == QLatin1String("left") ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN "))
            + source(j.table, j.alias) + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    QStringList where;
    // The brackets keep an OR inside the filter from combining with what follows: "a OR b" with a
    // link c must read "(a OR b) AND c".
    if (!data.filter.trimmed().isEmpty())
        where << QLatin1Char('(') + data.filter + QLatin1Char(')');
    if (condition) {
        where << condition->sql;
        q.params += condition->params;
    }
    for (const auto& l : links) {
        // In SQL "= NULL" matches nothing, so an empty link is tested with IS NULL and adds no
        // parameter. The statement's text therefore depends on which links are empty, which is why
        // runSub caches one for each pattern.
        if (l.second.isNull() || !l.second.isValid()) {
            where << fieldSql(data, l.first) + QStringLiteral(" IS NULL");
        } else {
            where << fieldSql(data, l.first) + QStringLiteral(" = ?");
            q.params << l.second;
        }
    }
    if (!where.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // From the first expression on (a group's or a sort key's), the rows
    // are sorted after reading.
    QStringList order;
    bool byDatabase = true;
    // Groups come before the sort keys so that the rows of one group arrive together. With groups
    // on field A, an expression and field B, only A goes into ORDER BY, because B may not be
    // ordered ahead of the expression.
    for (const Group& g : body.groups) {
        if (!g.value.isEmpty()) {
            byDatabase = false;
            break;
        }
        order << fieldSql(data, g.field) + (g.descending ? QStringLiteral(" DESC") : QString());
    }
    for (const SortKey& k : data.sort) {
        if (!byDatabase || !k.value.isEmpty())
            break;
        order << fieldSql(data, k.field) + (k.descending ? QStringLiteral(" DESC") : QString());
    }
    if (!order.isEmpty()) {
        // Set only when there is an ORDER BY; readRows cuts the statement here to count the rows
        // without sorting them.
        q.orderAt = int(q.sql.size());
        q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return q;
}

// The outer fields can be left out because gatherBands has already added them to the query of the
// body around this one.
QStringList ownColumns(const ReportBody& body)
{
    QStringList own, outer;
    gatherBody(body, own, outer);
    return own;
}

// Decides whether two neighbouring rows belong to the same group. Two empty values match, and an
// empty one differs from any other; if either is text, both are compared as text without case, so
// "Roma" and "ROMA" form one group; numbers of different types compare by value, so 1 equals 1.0.
bool sameGroupValue(const QVariant& a, const QVariant& b)
{
    const bool na = a.isNull() || !a.isValid(), nb = b.isNull() || !b.isValid();
    if (na || nb)
        return na == nb;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) == 0;
    bool oa = false, ob = false;
    double da = toNumber(a, &oa), db = toNumber(b, &ob);
    if (oa && ob)
        return da == db;
    return a == b;
}

// Runs the query and turns failures into ReportError, so callers handle one kind of exception. A
// ReportError passes unchanged, and a DaoError keeps its number and description as separate
// values.
DataSet runQuery(const QueryRunner& run, const Query& q)
{
    try {
        DataSet ds = run(q);
        // The result takes the template's field names, whatever the runner called the columns,
        // since the later lookups use those names.
        ds.columns = q.columns;
        return ds;
    } catch (const ReportError&) {
        throw;
    } catch (const dao::DaoError& e) {
        throw ReportError(code::DataError,
                          QStringLiteral("Lettura dei dati non riuscita (%1): %2").arg(e.number()).arg(e.description()),
                          e.number(), e.description());
    } catch (const std::exception& e) {
        throw ReportError(code::DataError,
                          QStringLiteral("Lettura dei dati non riuscita: %1").arg(QString::fromUtf8(e.what())));
    }
}

[[noreturn]] void tooMuch(const ReportTemplate& tpl, int limitCode, const char* what, qint64 limit)
{
    throw ReportError(limitCode,
                      QStringLiteral("%1: oltre %2 %3").arg(tpl.title).arg(limit).arg(QLatin1String(what)));
}

// Reads a query's rows within what is left of the report's rows (`rows`
// read so far), asking the database for no more than one row past it.
// Rows of joined tables that must be sorted are counted first, unsorted:
// the database sorts every row a join makes before it gives the first,
// and a join can make billions.
DataSet readRows(const QueryRunner& run, const Query& q, qint64& rows, const ReportTemplate& tpl)
{
    // The extra row is what reveals an overflow. With a limit of 100 and 40 rows already read,
    // room is 60 and the query asks for 61: 60 rows are accepted, while a 61st refuses the report.
    const qint64 room = std::max<qint64>(0, MaxReportRows - rows);
    const QString limit = QStringLiteral(" LIMIT ") + QString::number(room + 1);
    if (q.joined && q.orderAt > q.fromAt && q.fromAt >= 0) {
        Query count;
        // Takes the text from FROM up to ORDER BY, joins and conditions included. The select list
        // holds no "?", so the same parameters still fit.
        count.sql = QStringLiteral("SELECT 1") + q.sql.mid(q.fromAt, q.orderAt - q.fromAt) + limit;
        count.params = q.params;
        count.columns = QStringList{QStringLiteral("n.n")};
        if (runQuery(run, count).rows.size() > room)
            tooMuch(tpl, code::TooManyRows, "righe", MaxReportRows);
    }
    Query bounded = q;
    bounded.sql += limit;
    DataSet ds = runQuery(run, bounded);
    if (ds.rows.size() > room)
        tooMuch(tpl, code::TooManyRows, "righe", MaxReportRows);
    // The caller's total grows only after a successful read, and the next query's room is computed
    // from it.
    rows += ds.rows.size();
    return ds;
}

// Sorts the rows read when the template groups or sorts by an expression:
// groups first, then every sort key, texts as an Italian reader orders them.
void sortRows(const ReportBody& body, DataSet& ds, const EvalEnv& env)
{
    bool needed = false;
    for (const SortKey& k : body.data.sort)
        needed = needed || !k.value.isEmpty();
    for (const Group& g : body.groups)
        needed = needed || !g.value.isEmpty();
    // Without an expression among the keys, the ORDER BY written by buildQuery already covers all
    // of them, and the rows stay as the database gave them.
    if (!needed || ds.rows.size() < 2)
        return;
    // A key is either a column or an expression: `value` is null for a column, and `column` stays
    // -1 for an expression.
    struct Key {
        int column = -1;
        const Expression* value = nullptr;
        bool descending = false;
    };
    std::vector<Key> keys;
    for (const Group& g : body.groups)
        keys.push_back({g.value.isEmpty() ? ds.column(g.field) : -1, g.value.isEmpty() ? nullptr : &g.value,
                        g.descending});
    for (const SortKey& k : body.data.sort)
        keys.push_back({k.value.isEmpty() ? ds.column(k.field) : -1, k.value.isEmpty() ? nullptr : &k.value,
                        k.descending});
    // What a comparison needs of each key value of every row, computed once:
    // empty values first, two numbers (not texts) by their value, anything
    // else by its shown text as an Italian reader orders it: by its first
    // 4,096 characters, far more than a line shows, so a text of a
    // megabyte costs no more to order than a name.
    constexpr qsizetype LongestSortedText = 4096;
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Value {
        bool empty = true;
        bool number = false;
        double n = 0;
        std::optional<QCollatorSortKey> text;
    };
    std::vector<std::vector<Value>> values(size_t(ds.rows.size()), std::vector<Value>(keys.size()));
    // Holds the values of one key at a time and is overwritten for the next, so that they can be
    // formatted if that key turns out to need texts.
    std::vector<QVariant> texts(size_t(ds.rows.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
        // A key whose values are all numbers never compares texts.
        bool allNumbers = true;
        for (int r = 0; r < ds.rows.size(); ++r) {
            // Groups are not known yet, so the expression sees the whole set as its range.
            // emitBody uses the same range when it evaluates group expressions.
            EvalScope s;
            s.data = &ds;
            s.row = r;
            s.begin = 0;
            s.end = int(ds.rows.size());
            QVariant v = keys[k].value ? keys[k].value->evaluate(s, env) : ds.value(r, keys[k].column);
            Value& c = values[size_t(r)][k];
            c.empty = v.isNull() || !v.isValid();
            // A text that looks like a number, such as "10", is left as text; only values of other
            // types are tried as numbers.
            if (!c.empty && v.typeId() != QMetaType::QString)
                c.n = toNumber(v, &c.number);
            allNumbers = allNumbers && (c.empty || c.number);
            texts[size_t(r)] = std::move(v);
        }
        if (allNumbers)
            continue;
        // One value that is not a number is enough to give every non-empty value of the key a
        // text, the numbers included, because a number may then be compared with a text.
        for (int r = 0; r < ds.rows.size(); ++r)
            if (!values[size_t(r)][k].empty)
                values[size_t(r)][k].text =
                    collator.sortKey(formatValue(texts[size_t(r)], QString(), env.format).left(LongestSortedText));
    }
    auto compare = [](const Value& a, const Value& b) {
        if (a.empty || b.empty)
            return a.empty == b.empty ? 0 : (a.empty ? -1 : 1);
        if (a.number && b.number)
            return a.n < b.n ? -1 : (a.n > b.n ? 1 : 0);
        // Reached only when neither value is empty and at least one is not a number. The key was
        // then not all numbers, so both texts have been filled in and can be dereferenced.
        return a.text->compare(*b.text);
    };
    std::vector<int> order(size_t(ds.rows.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The sort must be stable so that rows equal on every key keep the order they were read in. A
    // descending key reverses the sign of the comparison, which also moves its empty values from
    // first to last.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (size_t k = 0; k < keys.size(); ++k) {
            int c = compare(values[size_t(x)][k], values[size_t(y)][k]);
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    QList<QVariantList> rows;
    rows.reserve(ds.rows.size());
    for (int i : order)
        rows << ds.rows[i];
    ds.rows = rows;
}

// One printing of a band for one row or range of rows. The band and scope are borrowed from
// DocumentData, and the order of the instances in the stream is the order of printing.
struct Instance {
    const Band* band = nullptr;
    const EvalScope* scope = nullptr;
    // In 1/100 mm: the drawn height at first, replaced in measure by the height with its grown
    // texts.
    double height = 0;
    bool reportHeader = false;
    bool keepWithNext = false;
    bool newPageBefore = false;
    bool newPageAfter = false;
    // Stream indices of the group headers to print again if a page starts at this band. They are
    // indices, not pointers, because the stream's vector moves its elements as it grows;
    // neighbouring bands can share one list.
    std::shared_ptr<const std::vector<size_t>> openHeaders;
    std::vector<double> breaks;       // of a band taller than a page: where it may be cut
};

// Lays out one report and is used once. It keeps references to the document data and the runner,
// so both must outlive the call to build.
class Builder {
public:
    Builder(DocumentData& d, const QueryRunner& run, qint64 rowsRead) : m_d(d), m_run(run), m_rows(rowsRead) {}

    void build(const DataSet* main)
    {
        // However the bands fall on the pages, no page holds more of them
        // than its height between the margins: laid end to end they tell
        // early a layout that would pass the pages a report may have.
        m_pageRoom = m_d.bottom() - m_d.top();
        // Must exist before emitBody, which falls back on it when no headers are open around a
        // body and copies from it.
        m_noOpen = std::make_shared<const std::vector<size_t>>();
        // The stages depend on this order: measure needs the complete stream, paginate needs the
        // final heights, and the page footers can be counted only when the number of pages is
        // known. `main` is null for a template without data.
        emitBody(m_d.tpl, main, nullptr, true);
        measure();
        paginate();
        countPageFooters();
    }

private:
    // Stores a scope in the document and returns its address. Instances, pages and child scopes
    // keep that pointer, so the container must leave its elements in place when it grows. A row of
    // -1 stands for a body without rows.
    const EvalScope* scope(const DataSet* ds, int row, int begin, int end, const EvalScope* parent)
    {
        EvalScope s;
        s.data = ds;
        s.row = row;
        s.begin = begin;
        s.end = end;
        s.parent = parent;
        m_d.scopes.push_back(s);
        return &m_d.scopes.back();
    }

    // Joins the open headers of the first `levels` groups into one list, outermost first, the
    // order in which they print again.
    std::shared_ptr<const std::vector<size_t>> snapshot(const std::vector<std::vector<size_t>>& open, size_t levels)
    {
        auto v = std::make_shared<std::vector<size_t>>();
        for (size_t k = 0; k < levels && k < open.size(); ++k)
            v->insert(v->end(), open[k].begin(), open[k].end());
        return v;
    }

    // returns the stream indices of the instances made
    std::vector<size_t> emitBands(const std::vector<Band>& bands, const EvalScope* sc, bool reportHeader,
                                  bool keepWithNext, const std::shared_ptr<const std::vector<size_t>>& open)
    {
        std::vector<size_t> made;
        for (const Band& b : bands) {
            // Visibility is decided before anything else, so a hidden band adds nothing to the
            // counts and its sub-report is not run.
            if (!b.visible.isEmpty() && !isTrue(b.visible.evaluate(*sc, m_d.env)))
                continue;
            // A band with a sub-report yields the sub-report's bands in place of its own. Their
            // indices are not returned, so a sub-report inside a group header does not print again
            // with that header.
            if (b.sub) {
                runSub(*b.sub, sc, open);
                continue;
            }
            for (int k = 0; k < b.repeat; ++k) {
                if (++m_bands > MaxReportBands)
                    tooMuch(m_d.tpl, code::TooManyBands, "bande", MaxReportBands);
                Instance in;
                in.band = &b;
                in.scope = sc;
                // Its texts counted now, laid out once the whole report is
                // counted: a report past its characters is refused before
                // one line of it is laid out. Till then a band is as tall
                // as drawn, which its growing texts can only make taller.
                m_d.countCharacters(b, *sc, m_d.env, m_characters);
                // Band heights are in millimetres and the layout works in 1/100 mm: a band of 12.5
                // becomes 1250.
                in.height = b.height * 100.0;
                m_length += in.height;
                if (m_pageRoom > 0 && m_length > m_pageRoom * MaxReportPages)
                    tooMuch(m_d.tpl, code::TooManyPages, "pagine", MaxReportPages);
                in.reportHeader = reportHeader;
                in.keepWithNext = keepWithNext;
                // Of a repeated band, only the first copy may open a new page and only the last
                // may close one, so the copies are not split from each other by these flags.
                in.newPageBefore = b.newPageBefore && k == 0;
                in.newPageAfter = b.newPageAfter && k == b.repeat - 1;
                in.openHeaders = open;
                made.push_back(m_stream.size());
                m_stream.push_back(in);
            }
        }
        return made;
    }

    // Emits one body in printing order: report header, then for each row the headers of the groups
    // it starts, the details and the footers of the groups it ends, and at last the report footer.
    // Sub-reports come back here through runSub and write into the same stream. With no rows, only
    // the report header and footer are emitted.
    void emitBody(const ReportBody& body, const DataSet* ds, const EvalScope* parent, bool isMain)
    {
        const int n = ds ? int(ds->rows.size()) : 0;
        const size_t G = body.groups.size();
        // Held as a copy because the row loop below resets m_currentOpen, while the report footer
        // still needs the headers open around this body.
        const auto outerOpen = m_currentOpen ? m_currentOpen : m_noOpen;

        // The report header sees the first row and the range of all rows, so its totals cover the
        // whole body.
        const EvalScope* all = scope(ds, n > 0 ? 0 : -1, 0, n, parent);
        emitBands(body.reportHeader, all, isMain, false, outerOpen);

        // every row's value of every group level: its column, or its expression
        std::vector<std::vector<QVariant>> gval(G, std::vector<QVariant>(size_t(n)));
        for (size_t k = 0; k < G; ++k) {
            const Group& g = body.groups[k];
            const int col = g.value.isEmpty() && ds ? ds->column(g.field) : -1;
            for (int r = 0; r < n; ++r) {
                if (g.value.isEmpty()) {
                    gval[k][size_t(r)] = ds->value(r, col);
                } else {
                    EvalScope s;
                    s.data = ds;
                    s.row = r;
                    s.begin = 0;
                    s.end = n;
                    s.parent = parent;
                    gval[k][size_t(r)] = g.value.evaluate(s, m_d.env);
                }
            }
        }
        // where each group of each level starts and ends
        std::vector<std::vector<int>> startOf(G, std::vector<int>(size_t(n))), endOf(G, std::vector<int>(size_t(n)));
        // A group starts when its own value or that of any level outside it changes. With rows
        // (A,1), (A,1), (B,1), the inner level starts at rows 0 and 2 although its value stays 1:
        // startOf is 0, 0, 2 and endOf, which is exclusive, is 2, 2, 3.
        for (size_t k = 0; k < G; ++k) {
            for (int r = 0; r < n; ++r) {
                bool starts = r == 0;
                for (size_t j = 0; j <= k && !starts; ++j)
                    starts = !sameGroupValue(gval[j][size_t(r)], gval[j][size_t(r - 1)]);
                startOf[k][size_t(r)] = starts ? r : startOf[k][size_t(r - 1)];
            }
            // Runs backwards because a row that does not end its group copies the end already
            // found for the row after it.
            for (int r = n - 1; r >= 0; --r) {
                const bool ends = r == n - 1 || startOf[k][size_t(r + 1)] == r + 1;
                endOf[k][size_t(r)] = ends ? r + 1 : endOf[k][size_t(r + 1)];
            }
        }

        // For each group level, the stream indices of the header bands now open, filled only when
        // the group repeats its header.
        std::vector<std::vector<size_t>> open(G);
        auto withOuter = [&](size_t levels) {
            // Nothing open at these levels (no group repeats its header):
            // the headers open around the body, shared as they are.
            bool none = true;
            for (size_t k = 0; k < levels && k < open.size() && none; ++k)
                none = open[k].empty();
            if (none)
                return outerOpen;
            auto v = std::make_shared<std::vector<size_t>>(*outerOpen);
            auto mine = snapshot(open, levels);
            v->insert(v->end(), mine->begin(), mine->end());
            return std::shared_ptr<const std::vector<size_t>>(v);
        };

        for (int r = 0; r < n; ++r) {
            // Headers open from the outermost level in. Each gets the range of its whole group, so
            // a total in a header already covers rows not yet printed, and it carries only the
            // open headers of the levels outside it.
            for (size_t k = 0; k < G; ++k) {
                if (startOf[k][size_t(r)] != r)
                    continue;
                const Group& g = body.groups[k];
                const EvalScope* gs = scope(ds, r, r, endOf[k][size_t(r)], parent);
                auto made = emitBands(g.header, gs, false, true, withOuter(k));
                open[k].clear();
                if (g.repeatHeader)
                    open[k] = made;
            }
            // Details see the range of the innermost group, or all the rows when the body has no
            // groups.
            const int begin = G ? startOf[G - 1][size_t(r)] : 0;
            const int end = G ? endOf[G - 1][size_t(r)] : n;
            m_currentOpen = withOuter(G);
            emitBands(body.details, scope(ds, r, begin, end, parent), false, false, m_currentOpen);
            m_currentOpen = nullptr;
            // Footers close from the innermost level out, on the group's last row. The group's own
            // header still counts as open while its footer is emitted, so a footer pushed to a new
            // page has that header above it; only then is it cleared.
            for (size_t kk = G; kk-- > 0;) {
                if (endOf[kk][size_t(r)] != r + 1)
                    continue;
                const Group& g = body.groups[kk];
                const EvalScope* gs = scope(ds, r, startOf[kk][size_t(r)], r + 1, parent);
                emitBands(g.footer, gs, false, false, withOuter(kk + 1));
                open[kk].clear();
                // The break goes on the last band emitted so far, whichever it is, and is left out
                // after the last row so that the group does not push the report footer to a page
                // of its own.
                if (g.newPageAfter && r < n - 1 && !m_stream.empty())
                    m_stream.back().newPageAfter = true;
            }
        }
        emitBands(body.reportFooter, scope(ds, n > 0 ? n - 1 : -1, 0, n, parent), false, false, outerOpen);
    }

    // Emits a sub-report for the row in `outer`, reading its rows first unless they can be reused.
    // Every run counts against the limit, even when nothing is read.
    void runSub(const SubReport& sub, const EvalScope* outer, const std::shared_ptr<const std::vector<size_t>>& open)
    {
        if (++m_subRuns > MaxReportSubreports)
            tooMuch(m_d.tpl, code::TooManySubreports, "sotto-report", MaxReportSubreports);
        // A sub-report without a link reads the same rows for every row
        // around it (the print reads one state of the archive): read once.
        if (sub.link.empty()) {
            // The kept rows are laid out again under the new outer scope. They are not added to
            // m_rows a second time, but their bands count on each run.
            if (const DataSet* read = m_unlinked.value(&sub)) {
                auto saved = m_currentOpen;
                m_currentOpen = open;
                emitBody(sub, read, outer, false);
                m_currentOpen = saved;
                return;
            }
        }
        QList<QPair<QString, QVariant>> links;
        for (const auto& l : sub.link)
            links.append({l.first, l.second.evaluate(*outer, m_d.env)});
        // A sub-report runs once for every row around it with the same
        // statement: it is built once for each pattern of empty links (an
        // empty link reads "IS NULL", which takes no value), and only the
        // link values change from row to row.
        quint64 nulls = 0;
        int bit = 0;
        for (const auto& l : links) {
            if (l.second.isNull() || !l.second.isValid())
                nulls |= quint64(1) << std::min(bit, 63);
            ++bit;
        }
        const auto key = qMakePair(&sub, nulls);
        auto cached = m_subQueries.find(key);
        if (cached == m_subQueries.end() || links.size() > 64) {
            auto columns = m_subColumns.find(&sub);
            // The columns do not depend on the link values, so one list serves every pattern of
            // empty links.
            if (columns == m_subColumns.end())
                columns = m_subColumns.insert(&sub, ownColumns(sub));
            SubQuery made;
            made.query = buildQuery(sub, columns.value(), std::nullopt, links);
            // Counts the parameters that stay the same from row to row by taking off the link
            // values. With one join literal and three links, one of them empty, there are 3
            // parameters, less 2 link values, leaving 1.
            made.fixedParams = int(made.query.params.size());
            for (const auto& l : links)
                if (!l.second.isNull() && l.second.isValid())
                    --made.fixedParams;
            cached = m_subQueries.insert(key, made);
        }
        Query q = cached.value().query;
        // Keeps the fixed values and appends this row's links, skipping the empty ones, in the
        // order buildQuery wrote their marks.
        q.params = q.params.mid(0, cached.value().fixedParams);
        for (const auto& l : links)
            if (!l.second.isNull() && l.second.isValid())
                q.params << l.second;
        // Scopes and m_unlinked hold pointers to data sets stored earlier, so this container too
        // must not move its elements when one is added.
        m_d.dataSets.push_back(readRows(m_run, q, m_rows, m_d.tpl));
        sortRows(sub, m_d.dataSets.back(), m_d.env);
        const DataSet* ds = &m_d.dataSets.back();
        if (sub.link.empty())
            m_unlinked.insert(&sub, ds);
        // The nested emitBody leaves m_currentOpen null. It must be put back, because the band
        // loop that called runSub may hold `open` as a reference to this very member and use it
        // for the bands that follow.
        auto saved = m_currentOpen;
        m_currentOpen = open;
        emitBody(sub, ds, outer, false);
        m_currentOpen = saved;
    }

    // Every band's height with the lines of its growing texts, and where a
    // band taller than a page may be cut, from the one layout of its texts.
    void measure()
    {
        // The total restarts because the heights added while emitting were the drawn ones, and the
        // grown ones are now checked against the same limit.
        m_length = 0;
        const double room = bodyRoom();
        for (Instance& in : m_stream) {
            in.height = m_d.bandHeight(*in.band, *in.scope, m_d.env);
            m_length += in.height;
            if (m_pageRoom > 0 && m_length > m_pageRoom * MaxReportPages)
                tooMuch(m_d.tpl, code::TooManyPages, "pagine", MaxReportPages);
            // The half unit, 0.005 mm, absorbs rounding. The test must match the one in paginate
            // that sends a band to placeSplit, which reads these breaks.
            if (in.height > room + 0.5)
                in.breaks = m_d.bandBreaks(*in.band, *in.scope, m_d.env);
        }
    }

    // The page footers print on every page, each with its page's number:
    // their growing texts count on every page as well.
    void countPageFooters()
    {
        const auto growing = [](const Band& b) {
            return std::any_of(b.items.begin(), b.items.end(), [](const Item& it) {
                return it.grow && (it.type == Item::Text || it.type == Item::Field);
            });
        };
        // Without growing texts in the page footers there is nothing to count, and the pass over
        // every page is skipped.
        if (std::none_of(m_d.tpl.pageFooter.begin(), m_d.tpl.pageFooter.end(), growing))
            return;
        static const EvalScope none;
        EvalEnv e = m_d.env;
        e.pageCount = int(m_d.pages.size());
        for (size_t i = 0; i < m_d.pages.size(); ++i) {
            // A page has no scope when the stream is empty; the static empty scope takes its
            // place.
            const EvalScope& sc = m_d.pages[i].pageScope ? *m_d.pages[i].pageScope : none;
            e.pageNumber = int(i) + 1;
            for (const Band& b : m_d.tpl.pageFooter)
                if (b.visible.isEmpty() || isTrue(b.visible.evaluate(sc, e)))
                    m_d.countCharacters(b, sc, e, m_characters);
        }
    }

    // Room for the body on a page that has only its page header.
    double bodyRoom() const
    {
        // Uses the drawn heights of all page header and footer bands, whether visible or not, so
        // the result does not depend on the page.
        double footer = 0;
        for (const Band& b : m_d.tpl.pageFooter)
            footer += b.height * 100.0;
        double pageHeader = 0;
        for (const Band& b : m_d.tpl.pageHeader)
            pageHeader += b.height * 100.0;
        return m_d.bottom() - footer - m_d.top() - pageHeader;
    }

    // Places the stream on pages from top to bottom. The helpers below share y, the next free
    // position, and the two variables declared after it, which startPage resets for each page.
    void paginate()
    {
        double footer = 0;
        for (const Band& b : m_d.tpl.pageFooter)
            footer += b.height * 100.0;
        const double bodyBottom = m_d.bottom() - footer;
        static const EvalScope none;

        double y = 0;
        // Counts the body bands on the current page, without page headers or repeated group
        // headers. While it is 0 a break for lack of room or a newPageBefore is ignored, which
        // avoids pages holding nothing but headers.
        int bodyCount = 0;
        bool headerPlaced = false;

        auto placePageHeader = [&]() {
            PageLayoutData& page = m_d.pages.back();
            const EvalScope& sc = page.pageScope ? *page.pageScope : none;
            EvalEnv e = m_d.env;
            e.pageNumber = int(m_d.pages.size());
            for (const Band& b : m_d.tpl.pageHeader) {
                if (!b.visible.isEmpty() && !isTrue(b.visible.evaluate(sc, e)))
                    continue;
                // Measured again on each page because its texts can depend on the page number. The
                // character count is passed here, whereas body bands were already counted in
                // emitBands.
                const double h = m_d.bandHeight(b, sc, e, &m_characters);
                page.bands.push_back({&b, page.pageScope ? page.pageScope : &none, y, h, 0});
                y += h;
            }
            headerPlaced = true;
        };
        auto startPage = [&](size_t next) {
            // The exact check of the page limit. The earlier one on m_length is only a lower
            // bound, since headers, footers and space left at the bottom also use up pages.
            if (m_d.pages.size() >= size_t(MaxReportPages))
                throw ReportError(code::TooManyPages,
                                  QStringLiteral("%1: oltre %2 pagine").arg(m_d.tpl.title).arg(MaxReportPages));
            m_d.pages.emplace_back();
            PageLayoutData& page = m_d.pages.back();
            // The page header and footer read the row of the band that opens the page. The index
            // is clamped so that a position past the end uses the last band.
            if (!m_stream.empty())
                page.pageScope = m_stream[std::min(next, m_stream.size() - 1)].scope;
            y = m_d.top();
            bodyCount = 0;
            headerPlaced = false;
            // on the first page the page header follows the report header
            if (m_d.pages.size() > 1 || next >= m_stream.size() || !m_stream[next].reportHeader)
                placePageHeader();
        };
        auto place = [&](const Instance& in) {
            m_d.pages.back().bands.push_back({in.band, in.scope, y, in.height, 0});
            y += in.height;
        };
        // Prints again, at the top of a new page, the headers open at band i. They move y but not
        // bodyCount, so they do not make the page count as used.
        auto repeatHeaders = [&](size_t i) {
            const Instance& in = m_stream[i];
            if (!in.openHeaders)
                return;
            for (size_t idx : *in.openHeaders)
                if (idx < i)
                    place(m_stream[idx]);
        };

        const double room = bodyRoom();

        // A band taller than a page goes on in pieces, cut between the lines
        // of its growing texts (or at the page's end when it has none).
        auto placeSplit = [&](size_t i) {
            const Instance& in = m_stream[i];
            const std::vector<double>& breaks = in.breaks;
            double shown = 0;
            while (shown < in.height - 0.5) {
                const double avail = bodyBottom - y;
                double cut = shown;
                if (shown + avail >= in.height) {
                    cut = in.height;
                } else {
                    // The last break that fits wins, which is the furthest one when the breaks are
                    // in ascending order.
                    for (double b : breaks)
                        if (b > shown + 0.5 && b <= shown + avail)
                            cut = b;
                }
                if (cut <= shown + 0.5) {
                    if (bodyCount > 0) {          // not even a line here: on the next page
                        startPage(i);
                        repeatHeaders(i);
                        continue;
                    }
                    // On a page with no body band yet, another page would offer no more room, so
                    // the band is cut at the page's end. The minimum of 100 units, 1 mm, makes the
                    // loop advance even when nothing is free.
                    cut = std::min(in.height, shown + std::max(avail, 100.0));
                }
                m_d.pages.back().bands.push_back({in.band, in.scope, y, cut - shown, shown});
                y += cut - shown;
                shown = cut;
                ++bodyCount;
                if (shown < in.height - 0.5) {
                    startPage(i);
                    repeatHeaders(i);
                }
            }
        };

        // The first page is opened even for an empty stream, so a report has at least one page.
        startPage(0);
        const size_t n = m_stream.size();
        for (size_t i = 0; i < n; ++i) {
            const Instance& in = m_stream[i];
            // The first band after the report header brings in the page header that startPage held
            // back on page one.
            if (!in.reportHeader && !headerPlaced)
                placePageHeader();
            if (in.height > room + 0.5) {
                if (in.newPageBefore && bodyCount > 0) {
                    startPage(i);
                    repeatHeaders(i);
                }
                placeSplit(i);
                if (in.newPageAfter && i + 1 < n) {
                    startPage(i + 1);
                    repeatHeaders(i + 1);
                }
                continue;
            }
            bool pageBreak = in.newPageBefore && bodyCount > 0;
            double need = in.height;
            // A header must not be left alone at the bottom of a page, so the room needed is that
            // of the run of headers plus the band after it. Headers of 800 and 600 before a detail
            // of 500 need 1900: at y 26000 with the body ending at 27700, the first header already
            // moves to the next page.
            if (in.keepWithNext) {
                need = 0;
                size_t j = i;
                while (j < n && m_stream[j].keepWithNext)
                    need += m_stream[j++].height;
                if (j < n)
                    need += m_stream[j].height;
            }
            if (!pageBreak && bodyCount > 0 && y + need > bodyBottom + 0.5)
                pageBreak = true;
            if (pageBreak) {
                startPage(i);
                repeatHeaders(i);
            }
            place(in);
            ++bodyCount;
            // No page is opened after the last band, which would leave an empty one at the end.
            if (in.newPageAfter && i + 1 < n) {
                startPage(i + 1);
                repeatHeaders(i + 1);
            }
        }
        // The stream held only report header bands, so the page header still has to be placed.
        if (!headerPlaced)
            placePageHeader();
    }

    DocumentData& m_d;
    const QueryRunner& m_run;
    // What the report has built so far, against its limits.
    qint64 m_rows = 0;
    qint64 m_subRuns = 0;
    qint64 m_bands = 0;
    qint64 m_characters = 0;
    double m_length = 0;          // the bands' heights end to end, 1/100 mm
    double m_pageRoom = 0;
    // Grows only during emitBody; measure and paginate hold references to its elements and must
    // not add to it.
    std::vector<Instance> m_stream;
    std::shared_ptr<const std::vector<size_t>> m_noOpen;
    // The headers open around the details being emitted, read by a nested emitBody as its outer
    // list; null means none.
    std::shared_ptr<const std::vector<size_t>> m_currentOpen;
    QHash<const SubReport*, QStringList> m_subColumns;
    struct SubQuery {
        Query query;
        int fixedParams = 0;     // the values of the joins, before the links'
    };
    // Keyed by the sub-report's address in the document's template and the bit pattern of its
    // empty links.
    QHash<QPair<const SubReport*, quint64>, SubQuery> m_subQueries;
    QHash<const SubReport*, const DataSet*> m_unlinked;
};

} // namespace

// Checks the template and the selection formula and returns the main statement without reading
// anything. There is no report around this one to supply a field, so one left unresolved is an
// error, even if it comes from a nested sub-report.
Query mainQuery(const ReportTemplate& tpl, const QString& selectionFormula)
{
    QStringList own, outer;
    gatherBody(tpl, own, outer);
    if (!outer.isEmpty())
        throw ReportError(code::TemplateInvalid,
                          QStringLiteral("Il campo {%1} è di una tabella che il modello non legge").arg(outer.first()));
    std::optional<selection::Condition> condition;
    if (auto tree = selection::parse(selectionFormula)) {
        // A selection on a template without data is refused rather than ignored, so that the user
        // does not take the result for a filtered one.
        if (!tpl.data.present)
            throw ReportError(code::FormulaField,
                              QStringLiteral("Il modello non legge dati: la formula di selezione non si applica"));
        condition = selection::toSql(*tree, [&](const QString& t) { return tpl.data.resolveTable(t); });
    }
    if (!tpl.data.present)
        return Query();
    return buildQuery(tpl, own, condition, {});
}

std::shared_ptr<ReportDocument> generateReport(const ReportRequest& request, const QueryRunner& run)
{
    return generateReport(loadTemplate(request.templatePath), request, run);
}

std::shared_ptr<ReportDocument> generateReport(const ReportTemplate& tpl, const ReportRequest& request,
                                               const QueryRunner& run)
{
    auto d = std::make_shared<DocumentData>();
    // The template is copied because the bands placed on the pages are pointers into it. From here
    // on d->tpl must be used, not the caller's `tpl`, which may be gone before the document is
    // drawn.
    d->tpl = tpl;
    d->orientation = request.orientation.value_or(tpl.orientation);
    d->folders = request.folders;
    d->env.title = request.title.isEmpty() ? tpl.title : request.title;
    // A missing or invalid print date becomes today's.
    d->env.printDate = request.printDate.isValid() ? request.printDate : QDate::currentDate();
    d->env.params = request.parameters;
    d->env.format = request.format;

    // the formula is checked before anything is read
    const Query q = mainQuery(d->tpl, request.selectionFormula);
    const DataSet* main = nullptr;
    qint64 rows = 0;
    if (d->tpl.data.present) {
        if (!run)
            throw ReportError(code::NoDatabase, QStringLiteral("Nessun archivio da cui leggere i dati"));
        d->dataSets.push_back(readRows(run, q, rows, d->tpl));
        // Sorted before `main` is handed to the builder, since emitBody finds groups by comparing
        // neighbouring rows only.
        sortRows(d->tpl, d->dataSets.back(), d->env);
        main = &d->dataSets.back();
    }
    // Starts from the rows already read, so sub-reports get only what the main query left of the
    // limit.
    Builder(*d, run, rows).build(main);
    // The document shares ownership of the data, which keeps alive the bands, scopes and rows its
    // pages point to.
    return std::make_shared<ReportDocument>(d);
}

} // namespace report
