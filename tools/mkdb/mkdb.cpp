// Builds the supplied database file from the sources in data/:
//   schema.sql          the catalogue (tables, Jet types, named indexes)
//   rows/*.sql          statements that add reference rows
//   rows/<Table>.tsv    reference rows of one table, one a line
//   messaggi.tsv        the Messaggi entries, number<TAB>text per language
//   lingue.tsv          the Lingue captions, key<TAB>text per language
// and writes them, keyed with the database password, into one SQLCipher file.
// The file is written under a temporary name and renamed at the end, so a
// failed build never leaves a half-made file in the program folder.
//
// Usage: mkdb --data <data folder> --key-file <file> --out <database file>

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// Turns a folder of text sources into one encrypted database. main reads the options and calls
// build, which opens and keys a temporary file, then runs the schema, the reference rows, the
// messages and the captions inside a single transaction before closing the file and renaming it.
// Db runs SQL and looks up a table's columns, while Insert holds one prepared statement that the
// loaders fill and run row by row. Any error goes through fail, whose exception unwinds to main;
// there the message is printed, the temporary file removed and 1 returned. The schema has to come
// first, because the loaders prepare their statements against its tables.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Since it never returns, callers may go on as if the checked condition held, and languageColumns
// can end on it without a return value. The text reads "where: what", with a file and often a line
// number as the first part.
[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw BuildError((where + QStringLiteral(": ") + what).toStdString());
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot read the file"));
    return QString::fromUtf8(f.readAll());
}

// Lines of a text file without their line ends ("\r\n" or "\n"); every other
// character, leading and trailing blanks included, is kept as written.
QStringList fileLines(const QString& path)
{
    QString text = readText(path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A file ending in a line end splits into one extra empty piece, which is dropped: "a\n" gives
    // one line. Just one is removed, so "a\n\n" keeps an empty second line, and an empty file
    // gives no lines at all.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Table and column names cannot be bound as parameters, so they go into the SQL text in double
// quotes, with a quote inside the name doubled.
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Borrows the connection and never closes it; build's Closer owns it and has to outlive this
// object.
class Db {
public:
    explicit Db(sqlite3* h) : m_h(h) {}
    sqlite3* handle() const { return m_h; }

    void exec(const QString& sql, const QString& where)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before its buffer is freed, and the buffer is freed before
            // fail throws. When SQLite hands back no text of its own, the connection's last error
            // is used.
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(m_h));
            sqlite3_free(err);
            fail(where, msg);
        }
    }

    // Runs a script statement by statement, so an error names its line.
    void execScript(const QString& path)
    {
        // start, tail and next all point into this buffer, so it has to stay alive and unchanged
        // for the whole loop.
        const QByteArray text = readText(path).toUtf8();
        const char* start = text.constData();
        const char* tail = start;
        while (*tail) {
            sqlite3_stmt* st = nullptr;
            const char* next = nullptr;
            const int line = 1 + int(std::count(start, tail + std::strspn(tail, " \t\r\n"), '\n'));
            if (sqlite3_prepare_v2(m_h, tail, -1, &st, &next) != SQLITE_OK)
                fail(path + QStringLiteral(":%1").arg(line), QString::fromUtf8(sqlite3_errmsg(m_h)));
            // A stretch holding just blanks or comments prepares without error but yields no
            // statement.
            if (st) {
                const int rc = sqlite3_step(st);
                // A statement that returns rows counts as done at its first one; the rows are not
                // read.
                if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
                    // The error text is taken first, because finalizing comes next and fail leaves
                    // the function at once.
                    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_h));
                    sqlite3_finalize(st);
                    fail(path + QStringLiteral(":%1").arg(line), msg);
                }
                sqlite3_finalize(st);
            }
            // Guards against looping forever if SQLite consumed nothing.
            if (next == tail)
                break;
            tail = next;
        }
    }

    // The type is held in upper case because bindCell and textSize compare it with upper-case
    // names.
    struct Column {
        QString name;
        QString declared;   // upper case
    };

    std::optional<QList<Column>> columns(const QString& table)
    {
        sqlite3_stmt* st = nullptr;
        const QString sql = QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table));
        if (sqlite3_prepare_v2(m_h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return std::nullopt;
        QList<Column> cols;
        while (sqlite3_step(st) == SQLITE_ROW) {
            cols.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toUpper()});
        }
        sqlite3_finalize(st);
        // SQLite answers table_info for an unknown table with no rows rather than an error, so an
        // empty list is how a missing table shows.
        if (cols.isEmpty())
            return std::nullopt;
        return cols;
    }

private:
    sqlite3* m_h;
};

// One INSERT prepared once and run for many rows. Callers bind the columns by position from 0,
// then call run, which leaves the statement ready for the next row.
class Insert {
public:
    Insert(Db& db, const QString& table, const QStringList& columns, const QString& where)
    {
        QStringList names, marks;
        for (const QString& c : columns) {
            names << quoted(c);
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // A table or column missing from the schema is reported here, before any row is read in.
        // If this throws, the destructor does not run, but no statement was made that would need
        // finalizing.
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            fail(where, QString::fromUtf8(sqlite3_errmsg(db.handle())));
        m_db = db.handle();
    }
    ~Insert() { sqlite3_finalize(m_st); }
    // The destructor finalizes the statement, so a copy would finalize it a second time.
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // SQLite numbers its parameters from 1, the callers their columns from 0; the binders below
    // shift by one in the same way.
    void bindNull(int i) { sqlite3_bind_null(m_st, i + 1); }
    void bindText(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        // The UTF-8 buffer ends with this function while the statement runs later, so SQLite is
        // told to make its own copy.
        sqlite3_bind_text(m_st, i + 1, u.constData(), u.size(), SQLITE_TRANSIENT);
    }
    void bindInt(int i, qint64 v) { sqlite3_bind_int64(m_st, i + 1, v); }
    void bindDouble(int i, double v) { sqlite3_bind_double(m_st, i + 1, v); }

    void run(const QString& where)
    {
        if (sqlite3_step(m_st) != SQLITE_DONE) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(m_st);
            fail(where, msg);
        }
        sqlite3_reset(m_st);
        // A reset keeps the bound values; clearing them means that a column left unbound in the
        // next row becomes Null instead of repeating this row's value.
        sqlite3_clear_bindings(m_st);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

// Defined size of a TEXT(n) column, 0 for any other column.
int textSize(const QString& declared)
{
    // "TEXT(50)" gives 50, and a plain "TEXT" gives 0, which bindCell takes as no limit.
    static const QRegularExpression re(QStringLiteral("^TEXT\\s*\\(\\s*(\\d+)\\s*\\)"));
    const auto m = re.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// One cell of a rows file into its column, by the column's Jet type.
// An empty cell is Null; a cell of exactly "" is the empty text.
void bindCell(Insert& ins, int i, const QString& cell, const Db::Column& col, const QString& where)
{
    // This comes before the type is looked at, so it holds for all columns. The Null is explicit:
    // a default declared for the column is not used, and a NOT NULL column makes run fail.
    if (cell.isEmpty()) {
        ins.bindNull(i);
        return;
    }
    const QString& d = col.declared;
    const QString at = where + QStringLiteral(" (column %1)").arg(col.name);
    if (d.startsWith(QLatin1String("BIT"))) {
        // Jet stores Yes as -1, so a 1 is refused rather than stored as a different kind of true.
        if (cell != QLatin1String("-1") && cell != QLatin1String("0"))
            fail(at, QStringLiteral("a Yes/No cell holds -1 or 0, not \"%1\"").arg(cell));
        ins.bindInt(i, cell.toInt());
    } else if (d.startsWith(QLatin1String("INTEGER")) || d.startsWith(QLatin1String("SMALLINT"))
               || d.startsWith(QLatin1String("BYTE"))) {
        bool ok = false;
        const qint64 v = cell.toLongLong(&ok);
        if (!ok)
            fail(at, QStringLiteral("\"%1\" is no whole number").arg(cell));
        // 32767 passes and 32768 stops the build.
        if (d.startsWith(QLatin1String("SMALLINT")) && (v < -32768 || v > 32767))
            fail(at, QStringLiteral("%1 does not fit a 16-bit Integer").arg(v));
        ins.bindInt(i, v);
    } else if (d.startsWith(QLatin1String("DOUBLE")) || d.startsWith(QLatin1String("SINGLE"))
               || d.startsWith(QLatin1String("CURRENCY"))) {
        bool ok = false;
        const double v = cell.toDouble(&ok);   // C locale: a point before the decimals
        if (!ok)
            fail(at, QStringLiteral("\"%1\" is no number (write decimals after a point)").arg(cell));
        ins.bindDouble(i, v);
    } else if (d.startsWith(QLatin1String("DATETIME"))) {
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}:\\d{2})?$"));
        if (!iso.match(cell).hasMatch())
            fail(at, QStringLiteral("a date is written yyyy-MM-dd, not \"%1\"").arg(cell));
        // The date is stored as the very text of the cell. A time is optional but must be
        // complete, with a T before it and seconds at the end.
        ins.bindText(i, cell);
    } else {
        // TEXT columns and any type not named above come here. The two-quote cell is turned into
        // empty text before the size check, so it counts as 0 characters, not 2.
        const QString text = cell == QLatin1String("\"\"") ? QString() : cell;
        const int size = textSize(d);
        // The size counts QString's units, not UTF-8 bytes: an "è" written as a single character
        // takes one place of a TEXT(5), though it is stored as two bytes.
        if (size > 0 && text.size() > size)
            fail(at, QStringLiteral("%1 characters do not fit the defined size %2").arg(text.size()).arg(size));
        ins.bindText(i, text.isNull() ? QStringLiteral("") : text);
    }
}

// rows/<Table>.tsv: comment lines begin with "#"; the first other line names
// the columns, each further line is one row.
void loadRowsFile(Db& db, const QString& path)
{
    // The file name decides the table: the part before the last dot is looked up in the schema.
    const QString table = QFileInfo(path).completeBaseName();
    const auto cols = db.columns(table);
    if (!cols)
        fail(path, QStringLiteral("the catalogue has no table \"%1\"").arg(table));

    const QStringList lines = fileLines(path);
    QStringList header;
    QList<Db::Column> headerCols;
    // Stays empty until the header line has been read, as the statement is built from the column
    // names there. A file with no header line adds nothing.
    std::optional<Insert> ins;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const QString where = path + QStringLiteral(":%1").arg(n + 1);
        // A line of nothing but tabs is blank too, so a row whose cells are all Null is skipped. A
        // row whose first cell begins with "#" is taken for a comment.
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (header.isEmpty()) {
            header = cells;
            for (const QString& h : header) {
                // Names match whatever their case. headerCols keeps the order of the header, not
                // of the table, so that cell i and headerCols[i] belong together.
                auto it = std::find_if(cols->begin(), cols->end(),
                                       [&](const Db::Column& c) { return c.name.compare(h, Qt::CaseInsensitive) == 0; });
                if (it == cols->end())
                    fail(where, QStringLiteral("table \"%1\" has no column \"%2\"").arg(table, h));
                headerCols.append(*it);
            }
            ins.emplace(db, table, header, where);
            continue;
        }
        // Empty cells at the end still need their tabs: under three columns, a row with just the
        // first filled is written with two tabs after it.
        if (cells.size() != header.size())
            fail(where, QStringLiteral("%1 cells where the header names %2 columns").arg(cells.size()).arg(header.size()));
        for (int i = 0; i < cells.size(); ++i)
            bindCell(*ins, i, cells[i], headerCols[i], where);
        ins->run(where);
    }
}

// Header of a shared text table: "# <key>\t<language>\t<language>...".
QStringList languageColumns(const QStringList& lines, const QString& path)
{
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1Char('#')))
            break;
        // "# key<TAB>Italiano<TAB>English" gives Italiano and English. A comment line without a
        // tab has one cell and is passed over, so remarks may stand above the header, but the
        // search ends at the first line not starting with "#".
        const QStringList cells = line.mid(1).trimmed().split(QLatin1Char('\t'));
        if (cells.size() >= 2)
            return cells.mid(1);
    }
    fail(path, QStringLiteral("the first line must name the language columns (\"# key<TAB>Italiano<TAB>English\")"));
}

// messaggi.tsv: every entry at its number, from 1 up without gaps.
void loadMessaggi(Db& db, const QString& path, int minimumEntries)
{
    const QStringList lines = fileLines(path);
    const QStringList languages = languageColumns(lines, path);
    // The language names from the header serve directly as column names, so a language the table
    // lacks stops the build here.
    Insert ins(db, QStringLiteral("Messaggi"), QStringList{QStringLiteral("Numero")} + languages, path);
    int expected = 1;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = path + QStringLiteral(":%1").arg(n + 1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        bool ok = false;
        // Blank lines are not skipped in this file: an empty first cell is no number and is
        // refused.
        const int number = cells.value(0).toInt(&ok);
        if (!ok)
            fail(where, QStringLiteral("a line begins with the entry number"));
        // One comparison catches gaps, repeats and wrong order: after 1 and 2, a 4 is refused
        // because 3 belongs there.
        if (number != expected)
            fail(where, QStringLiteral("entry %1 found where entry %2 belongs").arg(number).arg(expected));
        if (cells.size() != languages.size() + 1)
            fail(where, QStringLiteral("entry %1 has %2 texts, the header names %3 languages")
                            .arg(number).arg(cells.size() - 1).arg(languages.size()));
        ins.bindInt(0, number);
        // Cell i goes to column i, since the number fills column 0. An empty text is stored as
        // empty text here, where loadLingue stores Null.
        for (int i = 1; i < cells.size(); ++i)
            ins.bindText(i, cells[i]);
        ins.run(where);
        ++expected;
    }
    // expected is one past the last entry loaded. With a minimum of 600, a file ending at 599 is
    // refused and a longer one is accepted.
    if (expected - 1 < minimumEntries)
        fail(path, QStringLiteral("%1 entries; entries 1 to %2 must all be there").arg(expected - 1).arg(minimumEntries));
}

// lingue.tsv: one caption key a line; the window column is the key's first part.
// A key may appear once across every file (seen spans the files).
void loadLingue(Db& db, const QString& path, QHash<QString, QString>& seen)
{
    const QStringList lines = fileLines(path);
    const QStringList languages = languageColumns(lines, path);
    Insert ins(db, QStringLiteral("Lingue"),
               QStringList{QStringLiteral("Chiave"), QStringLiteral("Finestra")} + languages, path);
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QString where = path + QStringLiteral(":%1").arg(n + 1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        const QString key = cells.value(0).trimmed();
        if (key.isEmpty())
            fail(where, QStringLiteral("a line begins with its caption key"));
        if (cells.size() != languages.size() + 1)
            fail(where, QStringLiteral("key %1 has %2 texts, the header names %3 languages")
                            .arg(key).arg(cells.size() - 1).arg(languages.size()));
        // Keys are compared in lower case, so two that differ in case alone clash; the key is
        // stored as written. The map keeps the place of the first one for the error message.
        const QString folded = key.toLower();
        if (seen.contains(folded))
            fail(where, QStringLiteral("key %1 is already at %2").arg(key, seen.value(folded)));
        seen.insert(folded, where);
        ins.bindText(0, key);
        // "Main.File.Apri" gives "Main"; a key without a dot is its own window name.
        ins.bindText(1, key.section(QLatin1Char('.'), 0, 0));
        // Two columns, key and window, come before the languages, so cell i goes to column i + 1.
        for (int i = 1; i < cells.size(); ++i) {
            if (cells[i].isEmpty())
                ins.bindNull(i + 1);   // no text in that language: the window keeps its own
            else
                ins.bindText(i + 1, cells[i]);
        }
        ins.run(where);
    }
}

QString readKey(const QString& path)
{
    QString key = readText(path);
    // Just the line ends an editor adds are cut; blanks at either end remain part of the password.
    while (key.endsWith(QLatin1Char('\n')) || key.endsWith(QLatin1Char('\r')))
        key.chop(1);
    if (key.isEmpty())
        fail(path, QStringLiteral("the database password is empty"));
    return key;
}

void build(const QString& dataDir, const QString& keyFile, const QString& out)
{
    const QString key = readKey(keyFile);
    const QString tmp = out + QStringLiteral(".tmp");
    // A leftover from an interrupted run would otherwise be opened as an existing database, with
    // its old key and tables.
    QFile::remove(tmp);

    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(tmp).constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it still has to be
        // closed.
        sqlite3_close(h);
        fail(tmp, QStringLiteral("cannot create the file"));
    }
    // Closes the connection when anything below throws, which also drops the open transaction. The
    // loaders' statements live in inner scopes and are finalized before this runs; SQLite refuses
    // to close while any remain.
    struct Closer {
        sqlite3* h;
        ~Closer() { sqlite3_close(h); }
    } closer{h};

    const QByteArray k = key.toUtf8();
    // The key has to be set before the first statement touches the file, or its pages would not be
    // written under it.
    if (sqlite3_key(h, k.constData(), k.size()) != SQLITE_OK)
        fail(tmp, QStringLiteral("cannot key the file"));
    // Functions belong to one connection, so they are registered on this one before the first
    // script runs.
    dao::registerJetFunctions(h);

    Db db(h);
    // A single transaction spares a disk sync for each row. The scripts must not begin or commit
    // one themselves: a second BEGIN is an error, and an early COMMIT leaves the last one here
    // with nothing to end.
    db.exec(QStringLiteral("BEGIN"), tmp);
    db.execScript(dataDir + QStringLiteral("/schema.sql"));

    QDir rows(dataDir + QStringLiteral("/rows"));
    // Both kinds of file are taken together in name order, so a script that relies on rows from
    // another file needs a name that sorts after it. An absent folder gives an empty list, not an
    // error.
    const QStringList files = rows.entryList({QStringLiteral("*.sql"), QStringLiteral("*.tsv")},
                                             QDir::Files, QDir::Name);
    for (const QString& f : files) {
        const QString path = rows.filePath(f);
        if (f.endsWith(QLatin1String(".sql")))
            db.execScript(path);
        else
            loadRowsFile(db, path);
    }
    loadMessaggi(db, dataDir + QStringLiteral("/messaggi.tsv"), 600);
    // lingue.tsv, then one file a window in lingue/ (each window's captions
    // apart, so windows added side by side do not touch one file).
    QHash<QString, QString> seen;
    loadLingue(db, dataDir + QStringLiteral("/lingue.tsv"), seen);
    QDir perFinestra(dataDir + QStringLiteral("/lingue"));
    for (const QString& f : perFinestra.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        loadLingue(db, perFinestra.filePath(f), seen);
    db.exec(QStringLiteral("COMMIT"), tmp);

    // The file is closed before it is renamed, and the pointer is then cleared so that Closer does
    // not close it again.
    sqlite3_close(h);
    closer.h = nullptr;
    // QFile::rename does not replace an existing file, so the previous database has to go first.
    QFile::remove(out);
    if (!QFile::rename(tmp, out))
        fail(out, QStringLiteral("cannot move the new file into place"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString dataDir, keyFile, out;
    const QStringList args = app.arguments();
    // Options are read in pairs of name and value. An unknown name is passed over with its value,
    // a repeated one keeps the last value, and a name at the end without a value is not read; the
    // check below then reports whatever is missing.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--data"))
            dataDir = args[i + 1];
        else if (args[i] == QLatin1String("--key-file"))
            keyFile = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    if (dataDir.isEmpty() || keyFile.isEmpty() || out.isEmpty()) {
        std::fputs("usage: mkdb --data <folder> --key-file <file> --out <database file>\n", stderr);
        return 2;
    }
    try {
        build(dataDir, keyFile, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdb: %s\n", e.what());
        // The name has to match the one build makes. By now unwinding has closed the connection,
        // so the file is no longer in use; if the build failed before creating it, this does
        // nothing.
        QFile::remove(out + QStringLiteral(".tmp"));
        return 1;
    }
    return 0;
}
