/*
 * Turns the JSON text of a print template into a ReportTemplate, checking it on the way.
 * loadTemplate gets the bytes and hands them to parseTemplate, which reads title, font and page,
 * then gives the rest to readBody; from there data, groups, bands and items are read downwards,
 * and a band holding a sub-report comes back to readBody. Each JSON object that has a fixed set of
 * keys is wrapped in a Reader, which carries the object's place in the template, so that an error
 * names it, as in "modello.details[0].items[2]". Errors leave as exceptions at the first one
 * found, so a caller gets a whole template or none.
 */
#include "platform/report/ReportTemplate.h"
#include "platform/report/ReportError.h"
#include "platform/report/SelectionFormula.h"
#include "platform/file/LetturaFile.h"

#include <cmath>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

// Fills only what this font leaves unset: an empty family, a size of 0 or less, a negative flag. A
// flag of 0 is a choice and stays, so "bold": false under a bold parent gives plain text, while a
// font without "bold" becomes bold.
FontSpec FontSpec::inherit(const FontSpec& parent) const
{
    FontSpec f = *this;
    if (f.family.isEmpty()) f.family = parent.family;
    if (f.size <= 0) f.size = parent.size;
    if (f.bold < 0) f.bold = parent.bold;
    if (f.italic < 0) f.italic = parent.italic;
    if (f.underline < 0) f.underline = parent.underline;
    return f;
}

// The names by which the rest of the template can refer to the data, the main table's first and
// the joins' in their order. An aliased main table is listed by its alias alone. readData calls
// this while the joins are still being added, to find a name used twice.
QStringList DataSource::tables() const
{
    QStringList t;
    if (!table.isEmpty())
        t << (alias.isEmpty() ? table : alias);
    for (const Join& j : joins)
        t << j.name();
    return t;
}

// Gives back the name as tables() spells it, not as the caller did: " clienti" finds "Clienti".
// The empty result means that no table here has that name.
QString DataSource::resolveTable(const QString& name) const
{
    for (const QString& t : tables())
        if (t.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

namespace {

// Reads one JSON object, refusing keys it does not know (a misspelt key
// would otherwise be silently ignored). Keys starting with "_" are notes.
class Reader {
public:
    // The check runs over the keys present, so a missing key is not an error here; the getters
    // give its default and the callers refuse it where it is needed. fail() can be called already
    // in this body because m_where is set by then. The list of allowed keys is not kept.
    Reader(const QJsonObject& o, QString where, QStringList allowed)
        : m_o(o), m_where(std::move(where))
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key().startsWith(QLatin1Char('_')))
                continue;
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("voce sconosciuta \"%1\"").arg(it.key()));
        }
    }
    // Throws with the place in front of the reason. The number is what lets a caller tell a plain
    // mistake in the template from a limit that was passed; without one it is TemplateInvalid.
    [[noreturn]] void fail(const QString& why, int number = code::TemplateInvalid) const
    {
        throw ReportError(number, QStringLiteral("%1: %2").arg(m_where, why));
    }
    // A key holding JSON null counts as present, so the typed getters below refuse it instead of
    // giving the default.
    bool has(const char* k) const { return m_o.contains(QLatin1String(k)); }
    QJsonValue value(const char* k) const { return m_o.value(QLatin1String(k)); }
    // The place to hand to whatever reads a value inside this object. The names must be chained
    // this way at every level: readBand counts the sub-reports in the resulting text.
    QString where(const QString& sub) const { return m_where + QLatin1Char('.') + sub; }

    QString string(const char* k, const QString& def = QString()) const
    {
        if (!has(k))
            return def;
        if (!value(k).isString())
            fail(QStringLiteral("\"%1\" deve essere un testo").arg(QLatin1String(k)));
        return value(k).toString();
    }
    // JSON has a single kind of number, so 5 and 5.0 both pass; "5" in quotes is refused. No range
    // is checked: use measure() for what has limits.
    double number(const char* k, double def) const
    {
        if (!has(k))
            return def;
        if (!value(k).isDouble())
            fail(QStringLiteral("\"%1\" deve essere un numero").arg(QLatin1String(k)));
        return value(k).toDouble();
    }
    // A number that must lie within [min, max].
    double measure(const char* k, double def, double min, double max) const
    {
        const double v = number(k, def);
        // Written as a negation so that a value which compares false with everything is refused
        // too. Only a value above max gets a limit's own code: with a range of 0 to 10, 12 goes
        // through limitOf() and -1 is TemplateInvalid. The default is checked as well, so it has
        // to lie within the range.
        if (!(v >= min && v <= max))
            fail(QStringLiteral("\"%1\" fuori misura: %2 (da %3 a %4)")
                     .arg(QLatin1String(k)).arg(v).arg(min).arg(max),
                 v > max ? limitOf(max) : code::TemplateInvalid);
        return v;
    }
    // A measure past the largest the program lays out: the limit it passed.
    static int limitOf(double max)
    {
        if (max == MaxFontPoints)
            return code::TooLargeFont;
        if (max == MaxPenMillimetres)
            return code::TooThickPen;
        return code::TooLargeMeasure;
    }
    bool boolean(const char* k, bool def) const
    {
        if (!has(k))
            return def;
        if (!value(k).isBool())
            fail(QStringLiteral("\"%1\" deve essere true o false").arg(QLatin1String(k)));
        return value(k).toBool();
    }
    // An absent key hands an empty text to the parser, and readItem then asks isEmpty() to know
    // whether the expression was given. A number or a boolean is stopped by string() first: even a
    // constant has to be written as text.
    Expression expression(const char* k) const
    {
        return Expression::parse(string(k));
    }
    // An absent object comes back empty, and a Reader made on it answers with defaults throughout.
    // That is how "font" and "page" can be left out without a case of their own.
    QJsonObject object(const char* k) const
    {
        if (!has(k))
            return QJsonObject();
        if (!value(k).isObject())
            fail(QStringLiteral("\"%1\" deve essere un oggetto").arg(QLatin1String(k)));
        return value(k).toObject();
    }
    QJsonArray array(const char* k) const
    {
        if (!has(k))
            return QJsonArray();
        if (!value(k).isArray())
            fail(QStringLiteral("\"%1\" deve essere un elenco").arg(QLatin1String(k)));
        return value(k).toArray();
    }

private:
    QJsonObject m_o;
    QString m_where;
};

// For values that turn out not to be objects, and for errors found before there is a Reader to
// call fail() on. The message has the same form as the Reader's.
[[noreturn]] void invalid(const QString& where, const QString& why)
{
    throw ReportError(code::TemplateInvalid, QStringLiteral("%1: %2").arg(where, why));
}

// Splits at the first dot and has both halves checked by sqlName, then returns the field without
// the blanks around it. The result is thus a name with something on either side of the dot.
QString checkedField(const QString& field, const QString& where)
{
    const QString f = field.trimmed();
    const int dot = f.indexOf(QLatin1Char('.'));
    // indexOf gives -1 without a dot and 0 when the dot comes first, so one test covers "Nome" and
    // ".Nome"; the second covers "Clienti.".
    if (dot <= 0 || dot == f.size() - 1)
        invalid(where, QStringLiteral("\"%1\" non è un campo Tabella.Colonna").arg(field));
    selection::sqlName(f.left(dot), code::TemplateInvalid);
    selection::sqlName(f.mid(dot + 1), code::TemplateInvalid);
    return f;
}

// A side of a join condition: "Table.Column", a 'text' in single quotes
// (the quote doubled inside), a number, true or false (-1 and 0, as Yes/No
// columns hold them).
JoinTerm joinTerm(const QJsonValue& v, const Reader& r)
{
    JoinTerm t;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers become qint64, so 3 and 3.0 are the same literal, while 2.5 stays a
        // double. The bound lies just under 2^53, up to which a double holds every integer
        // exactly; beyond it the value is left as it was read.
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            t.literal = qint64(d);
        else
            t.literal = d;
        return t;
    }
    if (v.isBool()) {
        t.literal = v.toBool() ? -1 : 0;
        return t;
    }
    if (!v.isString())
        r.fail(QStringLiteral("un lato di \"on\" è un campo, un testo tra apici, un numero, true o false"));
    const QString s = v.toString().trimmed();
    if (s.startsWith(QLatin1Char('\''))) {
        // The length is tested because a lone quote both starts and ends with one: without it the
        // mid() below would be asked for a length of -1, which means the whole rest of the text.
        if (s.size() < 2 || !s.endsWith(QLatin1Char('\'')))
            r.fail(QStringLiteral("testo senza apice di chiusura in \"on\": %1").arg(s));
        const QString dentro = s.mid(1, s.size() - 2);
        QString testo;
        // Undoes the doubling: in 'L''Aquila' the loop meets the first inner quote, sees another
        // after it, skips to that one and appends it once, giving L'Aquila. A quote without its
        // twin, also as the last inner character, is an error.
        for (int k = 0; k < dentro.size(); ++k) {
            if (dentro[k] == QLatin1Char('\'')) {
                if (k + 1 >= dentro.size() || dentro[k + 1] != QLatin1Char('\''))
                    r.fail(QStringLiteral("un apice dentro un testo di \"on\" si raddoppia: %1").arg(s));
                ++k;
            }
            testo += dentro[k];
        }
        t.literal = testo;
        return t;
    }
    // What is neither quoted, nor a number, nor a boolean must be a field. A text whose quotes
    // were forgotten therefore ends here, and is refused when it has no dot.
    t.field = checkedField(s, r.where(QStringLiteral("on")));
    return t;
}

// Leaves unset what the JSON does not give, for inherit() to fill: size 0 means not given, and the
// three flags are written only when their key is there. Setting them to 0 for an absent key would
// cut off the parent's bold or italic.
FontSpec readFont(const QJsonObject& o, const QString& where)
{
    Reader r(o, where, {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
                        QStringLiteral("italic"), QStringLiteral("underline")});
    FontSpec f;
    f.family = r.string("family");
    f.size = r.measure("size", 0, 0, MaxFontPoints);
    if (r.has("bold")) f.bold = r.boolean("bold", false) ? 1 : 0;
    if (r.has("italic")) f.italic = r.boolean("italic", false) ? 1 : 0;
    if (r.has("underline")) f.underline = r.boolean("underline", false) ? 1 : 0;
    return f;
}

// The default is returned unchecked and may be an invalid colour. readItem uses this for "fill",
// where isValid() then tells whether a fill was asked for.
QColor readColor(const Reader& r, const char* key, const QColor& def)
{
    if (!r.has(key))
        return def;
    QColor c = QColor::fromString(r.string(key));
    if (!c.isValid())
        r.fail(QStringLiteral("colore non valido in \"%1\"").arg(QLatin1String(key)));
    return c;
}

// Reads the keys in an order that matters: the type decides the default height, "grow" decides
// "wrap", and "wrap" decides the default vertical alignment. What an item must have for its type
// is checked at the end, when everything is known.
Item readItem(const QJsonValue& v, const QString& where)
{
    if (!v.isObject())
        invalid(where, QStringLiteral("un elemento deve essere un oggetto"));
    Reader r(v.toObject(), where,
             {QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
              QStringLiteral("h"), QStringLiteral("text"), QStringLiteral("value"), QStringLiteral("file"),
              QStringLiteral("format"), QStringLiteral("font"), QStringLiteral("align"),
              QStringLiteral("valign"), QStringLiteral("wrap"), QStringLiteral("grow"),
              QStringLiteral("visible"), QStringLiteral("pen"), QStringLiteral("color"),
              QStringLiteral("fill"), QStringLiteral("keepAspect")});
    Item it;
    const QString type = r.string("type", QStringLiteral("text"));
    if (type == QLatin1String("text")) it.type = Item::Text;
    else if (type == QLatin1String("field")) it.type = Item::Field;
    else if (type == QLatin1String("line")) it.type = Item::Line;
    else if (type == QLatin1String("box")) it.type = Item::Box;
    else if (type == QLatin1String("image")) it.type = Item::Image;
    else r.fail(QStringLiteral("tipo di elemento sconosciuto \"%1\"").arg(type));

    it.x = r.measure("x", 0, -MaxTemplateMillimetres, MaxTemplateMillimetres);
    it.y = r.measure("y", 0, -MaxTemplateMillimetres, MaxTemplateMillimetres);
    // A width of -1 stands for "not given". One that is given and not negative is read again
    // through measure() for its upper limit; a negative one is kept as it is until the check near
    // the end, which tells it from the absent one with has("w").
    it.w = r.number("w", -1);
    if (r.has("w") && it.w >= 0)
        it.w = r.measure("w", -1, 0, MaxTemplateMillimetres);
    // Without "h" a line gets height 0, so it is horizontal, and other items get 5. A negative
    // height skips measure() and is refused below with a message of its own.
    it.h = r.number("h", it.type == Item::Line ? 0 : 5);
    if (it.h >= 0)
        it.h = r.measure("h", it.h, 0, MaxTemplateMillimetres);
    it.text = r.string("text");
    it.value = r.expression("value");
    it.file = r.string("file");
    it.format = r.string("format");
    it.font = readFont(r.object("font"), r.where(QStringLiteral("font")));
    it.wrap = r.boolean("wrap", false);
    it.grow = r.boolean("grow", false);
    // An item that grows has to wrap, so "grow" wins even over an explicit "wrap": false. This
    // must come before "valign" is read: {"grow": true} alone gives wrapped text aligned to the
    // top, not to the middle.
    if (it.grow)
        it.wrap = true;
    it.visible = r.expression("visible");
    it.pen = r.measure("pen", 0.2, 0, MaxPenMillimetres);
    it.color = readColor(r, "color", Qt::black);
    it.fill = readColor(r, "fill", QColor());
    it.keepAspect = r.boolean("keepAspect", true);

    Qt::Alignment h = Qt::AlignLeft, vert = Qt::AlignVCenter;
    const QString align = r.string("align", QStringLiteral("left"));
    if (align == QLatin1String("left")) h = Qt::AlignLeft;
    else if (align == QLatin1String("right")) h = Qt::AlignRight;
    else if (align == QLatin1String("center")) h = Qt::AlignHCenter;
    else if (align == QLatin1String("justify")) h = Qt::AlignJustify;
    else r.fail(QStringLiteral("allineamento sconosciuto \"%1\"").arg(align));
    const QString valign = r.string("valign", it.wrap ? QStringLiteral("top") : QStringLiteral("middle"));
    if (valign == QLatin1String("top")) vert = Qt::AlignTop;
    else if (valign == QLatin1String("middle")) vert = Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom")) vert = Qt::AlignBottom;
    else r.fail(QStringLiteral("allineamento verticale sconosciuto \"%1\"").arg(valign));
    // One horizontal and one vertical flag, each from its own chain above; an unknown word has
    // already thrown, so neither part is ever missing.
    it.align = h | vert;

    if (it.type == Item::Field && it.value.isEmpty())
        r.fail(QStringLiteral("un campo ha bisogno di \"value\""));
    if (it.type == Item::Image && it.value.isEmpty() && it.file.isEmpty())
        r.fail(QStringLiteral("un'immagine ha bisogno di \"file\" o \"value\""));
    if (it.w < 0 && r.has("w"))
        r.fail(QStringLiteral("larghezza negativa"));
    if (it.h < 0)
        r.fail(QStringLiteral("altezza negativa"));
    return it;
}

// Declared ahead because the reading is recursive: a band can hold a sub-report, whose own bands
// are read by readBand again.
std::shared_ptr<SubReport> readSubReport(const QJsonObject& o, const QString& where);

// A band either has items of its own or holds a sub-report, not both; an empty "items" list beside
// "subreport" is accepted. The heights, conditions and page breaks are read alike in the two
// cases.
Band readBand(const QJsonValue& v, const QString& where)
{
    if (!v.isObject())
        invalid(where, QStringLiteral("una sezione deve essere un oggetto"));
    Reader r(v.toObject(), where,
             {QStringLiteral("height"), QStringLiteral("items"), QStringLiteral("visible"),
              QStringLiteral("newPageBefore"), QStringLiteral("newPageAfter"),
              QStringLiteral("repeat"), QStringLiteral("subreport")});
    Band b;
    b.height = r.number("height", 0);
    // Tested before measure() so that a negative height gets a clear message; measure() then has
    // only the upper limit left to refuse.
    if (b.height < 0)
        r.fail(QStringLiteral("altezza negativa"));
    b.height = r.measure("height", 0, 0, MaxTemplateMillimetres);
    b.visible = r.expression("visible");
    b.newPageBefore = r.boolean("newPageBefore", false);
    b.newPageAfter = r.boolean("newPageAfter", false);
    // The fraction is dropped before the range is checked, so 2.7 counts as 2. Zero is allowed.
    b.repeat = int(r.number("repeat", 1));
    if (b.repeat < 0 || b.repeat > 1000)
        r.fail(QStringLiteral("\"repeat\" fuori misura"));
    const QJsonArray items = r.array("items");
    for (int i = 0; i < items.size(); ++i)
        b.items.push_back(readItem(items[i], r.where(QStringLiteral("items[%1]").arg(i))));
    if (r.has("subreport")) {
        // The place of a band names every sub-report it is in.
        if (where.count(QLatin1String(".subreport")) >= MaxSubReportDepth)
            r.fail(QStringLiteral("sotto-report annidati oltre %1 livelli").arg(MaxSubReportDepth),
                   code::TooDeepSubreports);
        if (!b.items.empty())
            r.fail(QStringLiteral("una sezione con \"subreport\" non ha elementi propri"));
        b.sub = readSubReport(r.object("subreport"), r.where(QStringLiteral("subreport")));
    }
    return b;
}

// Accepts a list of bands or a single band written without the brackets. An absent key gives no
// bands. A value that is neither list nor object goes to readBand too, which refuses it.
std::vector<Band> readBands(const Reader& r, const char* key)
{
    std::vector<Band> out;
    if (!r.has(key))
        return out;
    const QJsonValue v = r.value(key);
    const QString where = r.where(QLatin1String(key));
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i)
            out.push_back(readBand(a[i], where + QStringLiteral("[%1]").arg(i)));
    } else {
        out.push_back(readBand(v, where));
    }
    return out;
}

// Reads where the rows come from: a main table, its joins, a filter and an order. Table names and
// aliases go through sqlName, fields through checkedField.
DataSource readData(const QJsonObject& o, const QString& where)
{
    Reader r(o, where, {QStringLiteral("table"), QStringLiteral("as"), QStringLiteral("joins"),
                        QStringLiteral("filter"), QStringLiteral("sort")});
    DataSource d;
    // Set for any "data" object, and what readBody and readSubReport look at to know that there
    // are rows to read.
    d.present = true;
    d.table = r.string("table").trimmed();
    if (d.table.isEmpty())
        r.fail(QStringLiteral("manca \"table\""));
    selection::sqlName(d.table, code::TemplateInvalid);
    d.alias = r.string("as").trimmed();
    if (!d.alias.isEmpty())
        selection::sqlName(d.alias, code::TemplateInvalid);
    d.filter = r.string("filter");
    // A semicolon is refused wherever it stands in the filter, inside a quoted text included.
    if (d.filter.contains(QLatin1Char(';')))
        r.fail(QStringLiteral("\"filter\" è una sola condizione"));
    const QJsonArray joins = r.array("joins");
    for (int i = 0; i < joins.size(); ++i) {
        const QString jw = r.where(QStringLiteral("joins[%1]").arg(i));
        if (!joins[i].isObject())
            invalid(jw, QStringLiteral("un collegamento deve essere un oggetto"));
        Reader jr(joins[i].toObject(), jw,
                  {QStringLiteral("kind"), QStringLiteral("table"), QStringLiteral("as"), QStringLiteral("on")});
        Join j;
        j.kind = jr.string("kind", QStringLiteral("inner")).toLower();
        if (j.kind != QLatin1String("inner") && j.kind != QLatin1String("left"))
            jr.fail(QStringLiteral("\"kind\" è inner o left"));
        j.table = jr.string("table").trimmed();
        selection::sqlName(j.table, code::TemplateInvalid);
        j.alias = jr.string("as").trimmed();
        if (!j.alias.isEmpty())
            selection::sqlName(j.alias, code::TemplateInvalid);
        // Compares, letter case aside, with the main table and the joins before this one, which is
        // why a join is appended to d only once it is complete. Two equal names would leave
        // resolveTable() giving the first for both.
        if (d.tables().contains(j.name(), Qt::CaseInsensitive))
            jr.fail(QStringLiteral("\"%1\" è già letta: una tabella letta due volte ha un nome suo (\"as\")")
                        .arg(j.name()));
        const QJsonArray on = jr.array("on");
        if (on.isEmpty())
            jr.fail(QStringLiteral("manca \"on\""));
        for (const QJsonValue& pair : on) {
            // toArray() gives an empty array for anything that is not one, so a pair written as a
            // text or an object is refused by the size test.
            const QJsonArray p = pair.toArray();
            if (p.size() != 2)
                jr.fail(QStringLiteral("\"on\" è un elenco di coppie [\"A.x\", \"B.y\"] o [\"A.x\", valore]"));
            const JoinTerm a = joinTerm(p[0], jr), b = joinTerm(p[1], jr);
            // ["Righe.Tipo", 3] passes and [1, 1] does not: a condition between two constants
            // would say nothing about the tables being joined.
            if (!a.isField() && !b.isField())
                jr.fail(QStringLiteral("una coppia di \"on\" nomina almeno un campo"));
            j.on.append({a, b});
        }
        d.joins.append(j);
    }
    const QJsonArray sort = r.array("sort");
    for (int i = 0; i < sort.size(); ++i) {
        SortKey k;
        const QString sw = r.where(QStringLiteral("sort[%1]").arg(i));
        // The short form, "Clienti.Nome" alone, for a field with no direction given; an expression
        // or a descending order needs the object form.
        if (sort[i].isString()) {
            k.field = checkedField(sort[i].toString(), sw);
        } else {
            Reader sr(sort[i].toObject(), sw,
                      {QStringLiteral("field"), QStringLiteral("value"), QStringLiteral("descending")});
            // Equal means both or neither, so exactly one has to be there. An entry that is
            // neither text nor object also ends here, since toObject() makes it an empty object
            // with neither key.
            if (sr.has("field") == sr.has("value"))
                sr.fail(QStringLiteral("un ordinamento ha \"field\" oppure \"value\""));
            if (sr.has("field"))
                k.field = checkedField(sr.string("field"), sw);
            else
                k.value = sr.expression("value");
            k.descending = sr.boolean("descending", false);
        }
        d.sort.append(k);
    }
    return d;
}

// Fills the part that the main report and a sub-report share. pageBands is false for a sub-report,
// whose Reader does not allow the page keys either: a "pageHeader" written there is an error, not
// something skipped.
void readBody(const Reader& r, ReportBody& body, bool pageBands)
{
    if (r.has("data"))
        body.data = readData(r.object("data"), r.where(QStringLiteral("data")));
    const QJsonArray groups = r.array("groups");
    for (int i = 0; i < groups.size(); ++i) {
        const QString gw = r.where(QStringLiteral("groups[%1]").arg(i));
        if (!groups[i].isObject())
            invalid(gw, QStringLiteral("un gruppo deve essere un oggetto"));
        Reader gr(groups[i].toObject(), gw,
                  {QStringLiteral("field"), QStringLiteral("value"), QStringLiteral("descending"),
                   QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("repeatHeader"),
                   QStringLiteral("newPageAfter")});
        Group g;
        // The same rule as for a sort key: a field or an expression, exactly one of them.
        if (gr.has("field") == gr.has("value"))
            gr.fail(QStringLiteral("un gruppo ha \"field\" oppure \"value\""));
        if (gr.has("field"))
            g.field = checkedField(gr.string("field"), gw);
        else
            g.value = gr.expression("value");
        g.descending = gr.boolean("descending", false);
        g.header = readBands(gr, "header");
        g.footer = readBands(gr, "footer");
        g.repeatHeader = gr.boolean("repeatHeader", false);
        g.newPageAfter = gr.boolean("newPageAfter", false);
        body.groups.push_back(std::move(g));
    }
    // Groups are formed from rows, so they need a source. A report with neither groups nor data is
    // accepted when it is the main one.
    if (!body.groups.empty() && !body.data.present)
        r.fail(QStringLiteral("i gruppi hanno bisogno di \"data\""));
    body.reportHeader = readBands(r, "reportHeader");
    body.details = readBands(r, "details");
    body.reportFooter = readBands(r, "reportFooter");
    if (pageBands) {
        body.pageHeader = readBands(r, "pageHeader");
        body.pageFooter = readBands(r, "pageFooter");
    }
}

std::shared_ptr<SubReport> readSubReport(const QJsonObject& o, const QString& where)
{
    Reader r(o, where, {QStringLiteral("data"), QStringLiteral("link"), QStringLiteral("groups"),
                        QStringLiteral("reportHeader"), QStringLiteral("details"),
                        QStringLiteral("reportFooter")});
    auto sub = std::make_shared<SubReport>();
    readBody(r, *sub, false);
    // Stricter than for the main report: a sub-report has to name its own data, with or without
    // groups.
    if (!sub->data.present)
        r.fail(QStringLiteral("un sotto-report ha bisogno di \"data\""));
    const QJsonObject link = r.object("link");
    // The keys are fields and the values expressions, as in "Righe.IdOrdine": "...". No Reader is
    // used, since the keys are free, so a note starting with "_" has no special meaning here and
    // is checked as a field. QJsonObject goes through its keys in sorted order, not in the order
    // they were written.
    for (auto it = link.begin(); it != link.end(); ++it) {
        if (!it.value().isString())
            r.fail(QStringLiteral("\"link\" associa un campo a un'espressione"));
        sub->link.append({checkedField(it.key(), where), Expression::parse(it.value().toString())});
    }
    return sub;
}

} // namespace

// Messages begin with the file's name without its folder, or with "modello" when no origin is
// given. The origin serves only for that; nothing is read from it.
ReportTemplate parseTemplate(const QByteArray& json, const QString& origin)
{
    const QString where = origin.isEmpty() ? QStringLiteral("modello") : QFileInfo(origin).fileName();
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        invalid(where, QStringLiteral("JSON non valido alla posizione %1: %2").arg(pe.offset).arg(pe.errorString()));
    if (!doc.isObject())
        invalid(where, QStringLiteral("il modello deve essere un oggetto JSON"));
    Reader r(doc.object(), where,
             {QStringLiteral("mestolixReport"), QStringLiteral("title"), QStringLiteral("page"),
              QStringLiteral("font"), QStringLiteral("data"), QStringLiteral("groups"),
              QStringLiteral("reportHeader"), QStringLiteral("pageHeader"), QStringLiteral("details"),
              QStringLiteral("pageFooter"), QStringLiteral("reportFooter")});
    // An absent marker reads as 0 and is refused like any other number than 1. The unknown keys
    // have been checked by then, so a JSON file of another kind may be refused for its first
    // strange key instead.
    if (r.number("mestolixReport", 0) != 1)
        r.fail(QStringLiteral("manca \"mestolixReport\": 1 (non è un modello di stampa di Mestolix)"));

    ReportTemplate t;
    t.title = r.string("title");
    // The base font is complete, every flag 0 or 1, so what inherit() returns is complete too. A
    // template with only "font": {"size": 12, "bold": true} gets DejaVu Sans, 12, bold, not
    // italic, not underlined.
    t.font.family = QStringLiteral("DejaVu Sans");
    t.font.size = 9;
    t.font.bold = 0;
    t.font.italic = 0;
    t.font.underline = 0;
    t.font = readFont(r.object("font"), r.where(QStringLiteral("font"))).inherit(t.font);

    const QJsonObject page = r.object("page");
    Reader pr(page, r.where(QStringLiteral("page")),
              {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins")});
    // The size is compared in capitals, so "a4" and "Letter" are good; the orientation below has
    // to be in small letters.
    const QString size = pr.string("size", QStringLiteral("A4")).toUpper();
    if (size == QLatin1String("A4")) t.pageSize = QPageSize(QPageSize::A4);
    else if (size == QLatin1String("A5")) t.pageSize = QPageSize(QPageSize::A5);
    else if (size == QLatin1String("A3")) t.pageSize = QPageSize(QPageSize::A3);
    else if (size == QLatin1String("LETTER")) t.pageSize = QPageSize(QPageSize::Letter);
    else pr.fail(QStringLiteral("formato di pagina sconosciuto \"%1\"").arg(size));
    const QString orientation = pr.string("orientation", QStringLiteral("portrait"));
    if (orientation == QLatin1String("portrait")) t.orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape")) t.orientation = QPageLayout::Landscape;
    else pr.fail(QStringLiteral("orientamento sconosciuto \"%1\"").arg(orientation));
    if (pr.has("margins")) {
        const QJsonArray m = pr.array("margins");
        if (m.size() != 4)
            pr.fail(QStringLiteral("\"margins\" è [sinistro, alto, destro, basso]"));
        // Any margin that fails stops the reading, but the code differs: one above the maximum is
        // TooLargeMeasure, a negative one or a text is TemplateInvalid. Without "margins" the
        // template keeps those it was made with.
        for (const QJsonValue& v : m)
            if (!v.isDouble() || !(v.toDouble() >= 0 && v.toDouble() <= MaxTemplateMillimetres))
                pr.fail(QStringLiteral("\"margins\" sono quattro misure da 0 a %1").arg(MaxTemplateMillimetres),
                        v.isDouble() && v.toDouble() > MaxTemplateMillimetres ? code::TooLargeMeasure
                                                                             : code::TemplateInvalid);
        // The list follows the order of QMarginsF: left, top, right, bottom.
        t.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    }
    readBody(r, t, true);
    return t;
}

// Gives the path to parseTemplate as the origin, so errors inside the template name the file.
// Those errors pass through unchanged; only failures in getting the bytes are given their own
// codes here.
ReportTemplate loadTemplate(const QString& path)
{
    // Templates lie in the archive folder, which may be shared: only a plain
    // file of a template's size is read (a pipe is never waited on).
    const lettura::Lettura letto = lettura::LeggiFile(path, MaxTemplateBytes, lettura::Collegamenti::Segui);
    switch (letto.esito) {
    case lettura::Esito::Letto:
        return parseTemplate(letto.dati, path);
    case lettura::Esito::Assente:
    // Something at the path that is not a plain file is reported as not found, the same as nothing
    // being there.
    case lettura::Esito::NonSemplice:
        throw ReportError(code::TemplateNotFound, QStringLiteral("Modello di stampa non trovato: %1").arg(path));
    // A file over MaxTemplateBytes is reported like one that cannot be read: both leave the switch
    // for the throw after it.
    case lettura::Esito::TroppoGrande:
    case lettura::Esito::Illeggibile:
        break;
    }
    throw ReportError(code::TemplateUnreadable, QStringLiteral("Modello di stampa non leggibile: %1").arg(path));
}

} // namespace report
