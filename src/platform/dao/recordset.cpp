// Recordsets: table-type (a cursor over a named index of one table),
// dynaset (rows of a SELECT, each column written back to its own table's
// row) and snapshot (read-only rows), and their fields.

#include "daoimpl.h"
#include "jetfold.h"
#include "jetvalues.h"
#include "storedtext.h"

#include <array>
#include <limits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

namespace dao {

using namespace detail;

namespace {

// One value of a row: a number, or text/blob bytes in the recordset's arena.
struct Cell {
    // `type` says which member holds the value. Text and blob are kept as an offset and a length,
    // not as a pointer, because the arena moves in memory as it grows and a pointer kept here
    // would dangle.
    union {
        qint64 i;
        double d;
        struct {
            quint32 off;
            quint32 len;
        } s;
    };
    // A new cell is NULL until something is stored in it. update() relies on this when it appends
    // a row to a join: the cells of a table that got no new row, its rowid cell included, read as
    // Null.
    int type = SQLITE_NULL;
    Cell() : i(0) {}
};

// One table that supplies columns to the recordset. ColumnMeta::source is an index into the list
// of these, and a column with a negative one (an expression, say) cannot be written.
struct Source {
    QString schema;
    QString table;
    std::shared_ptr<const TableInfo> info;
    // The place is counted within one row: the last cell for a table-type, and for a dynaset a
    // cell after the visible columns. With 5 visible columns and two tables the rowids are in
    // cells 5 and 6.
    int rowidCell = -1;    // cell holding the table's rowid in each row
};

[[noreturn]] void raiseErr(int n, const QString& text) { throw DaoError(n, text); }
[[noreturn, gnu::cold, gnu::noinline]] void noCurrent()
{
    raiseErr(err::NoCurrentRecord, QStringLiteral("No current record."));
}
[[noreturn, gnu::cold, gnu::noinline]] void notOpen()
{
    raiseErr(err::NotOpen, QStringLiteral("Object invalid or no longer set."));
}
[[noreturn, gnu::cold, gnu::noinline]] void rowDeleted()
{
    raiseErr(err::RecordDeleted, QStringLiteral("Record is deleted."));
}

// AutoNumber values handed out by AddNew before the row exists, per file
// and table, so two recordsets of this program never get the same one.
std::mutex& reservationMutex()
{
    // The mutex is built at the first call, which the language makes safe between threads, so it
    // exists whenever a recordset needs it, whatever the order of static initialisation.
    static std::mutex m;
    return m;
}
QHash<QString, qint64>& reservations()
{
    // Holds the last number handed out for each key. The numbers only go up while the program
    // runs: one taken by an AddNew that is then cancelled is not given out again, so gaps are
    // normal. Touch it only with the mutex above held.
    static QHash<QString, qint64> r;
    return r;
}

} // namespace

// The state shared by a Recordset and the Field objects taken from it. Rows lie flat in `cells`:
// cell c of row r is at r * stride + c, visible columns first and the rowids of the source tables
// after them. A table-type and a forward-only recordset hold one row at a time, while a dynaset
// and a snapshot hold all of theirs from the opening on.
struct RecordsetImpl {
    std::shared_ptr<DatabaseImpl> db;
    RecordsetType type = dbOpenSnapshot;
    bool updatable = false;
    bool closed = false;
    // The columns and their name hashes, shared with the statement's cache
    // (and with other recordsets of the statement) unless this recordset
    // changed them (dynasets, table-type).
    std::shared_ptr<const ResultColumns> columns;
    const std::vector<ColumnMeta>& cols() const { return columns->meta; }
    std::vector<Source> sources;
    // Cells per row: the visible columns plus one rowid for each source. A snapshot and a
    // forward-only recordset have no sources, so there it is just the number of columns.
    int stride = 0;

    // Rows of a dynaset or snapshot; the current row of a table-type or of
    // a forward-only recordset (copied from its statement only when a
    // reader asks for the row as a whole: see rowHeld).
    mutable std::vector<Cell> cells;
    // Text and blob bytes of the held cells. In a dynaset a row read again appends its new bytes
    // and leaves the old ones where they are, since the other cells' offsets must stay good. It is
    // cleared only where a single row is held and is about to be replaced.
    mutable std::string arena;
    // One flag per held row. A deleted row keeps its place and is skipped by the moves; taking it
    // out would shift the later rows, and bookmarks, which are row positions, would then point at
    // the wrong ones.
    std::vector<char> deleted;
    int rows = 0;
    // Rows not deleted, as RecordCount() gives them. For a forward-only recordset it counts the
    // rows stepped onto so far, so it grows during the walk and is the full count only at the end.
    int live = 0;
    // Means something only while neither bof nor eof is set: moving off the end leaves it at
    // `rows`, moving off the start at -1. currentRow() checks the flags and the range before it
    // uses it.
    int pos = -1;
    bool bof = true;
    bool eof = true;

    // Table-type.
    std::shared_ptr<const TableInfo> table;
    // Empty until setIndex(). The table then walks in its default order from TableInfo, and Seek()
    // refuses to run.
    QString indexName;
    QStringList keyCols;
    // For each entry of keyCols, at the same position, the cell of the row that holds that key.
    // tableStep() and Seek() go through it, so both lists change together in setIndexKeys().
    std::vector<int> keyCells;
    bool hasCurrent = false;
    bool currentDeleted = false;
    bool noMatch = false;
    // Statements prepared for this recordset alone, by a key that encodes the shape of their SQL.
    // Their text names the current key columns, so they are thrown away whenever the index
    // changes.
    QHash<quint64, sqlite3_stmt*> owned;

    // Editing.
    enum Mode { None, Editing, Adding } mode = None;
    // One value per visible column, in the form the database stores and not in the form Value()
    // shows. Update() writes just the columns flagged in `changed`; the others are there
    // unwritten.
    std::vector<QVariant> editVals;
    std::vector<char> changed;
    // In the same form as Bookmark(): a rowid for a table-type, a row position otherwise. It can
    // therefore be handed straight to setBookmark() to reach the record just written.
    QVariant lastModified;

    // Forward-only: the running statement (owned, out of the cache), its
    // text, and the current row in cells[0..stride) once held. The typed
    // readers read a value straight from the statement, which holds the
    // row until the next step; only a reader of the row as a whole
    // (Value(), an edit buffer) has it copied, so a walk over many rows
    // does not copy every value of every row.
    sqlite3_stmt* forwardStmt = nullptr;
    // False only between a step of the forward-only statement and the first reader that wants the
    // whole row. The other kinds leave it true, so currentRow() never tries to copy a row for
    // them. Mutable, like the cells and the arena, because const readers do that copy.
    mutable bool rowHeld = true;
    QByteArray forwardSql;
    quint64 forwardGeneration = 0;
    bool forward() const { return type == dbOpenForwardOnly; }

    ~RecordsetImpl()
    {
        // Both kinds of statement go while `db` still holds the database: members are destroyed
        // after this body has run, and giving a statement back needs the database object.
        releaseForward();
        finalizeOwned();
    }

    void releaseForward()
    {
        // The pointer is emptied before the statement is handed over, so it goes back once even
        // though the end of the walk, Close() and the destructor may all come through here.
        if (sqlite3_stmt* st = std::exchange(forwardStmt, nullptr))
            db->giveBack(forwardSql, st, forwardGeneration);
    }

    // The next row of a forward-only recordset into the cells; false at the
    // end, when the statement goes back.
    bool stepForward()
    {
        // A new row makes the cells stale without touching them: they are filled again only if
        // holdRow() is called. Until then the typed readers go to the statement itself.
        const int rc = sqlite3_step(forwardStmt);
        if (rc == SQLITE_ROW) {
            rowHeld = false;
            ++live;
            return true;
        }
        if (rc != SQLITE_DONE) {
            // raise() throws, and the statement is given back on the way out, after the error has
            // been made. The same exception then goes on to the caller.
            try {
                db->raise(rc);
            } catch (...) {
                releaseForward();
                throw;
            }
        }
        releaseForward();
        return false;
    }

    void requireScrollable() const
    {
        // A running statement can only step ahead and no earlier row is kept, so going back,
        // jumping to an end and bookmarks are refused for a forward-only recordset.
        if (forward())
            raiseErr(err::InvalidOperation, QStringLiteral("Operation is not supported for this type of object."));
    }

    void finalizeOwned()
    {
        // The map is emptied as well, so the recordset stays usable afterwards: ownedStmt() finds
        // nothing and prepares afresh with the key columns of that moment.
        for (sqlite3_stmt* s : std::as_const(owned))
            sqlite3_finalize(s);
        owned.clear();
    }

    void check() const
    {
        // Three ways to be unusable: Close() was called on the recordset, it has no database
        // object, or the database's own connection is gone while the recordset still holds the
        // object. The public methods pass through here by way of checked().
        if (closed || !db || !db->db) [[unlikely]]
            notOpen();
    }

    bool isTable() const { return type == dbOpenTable; }

    // ----------------------------------------------------------- cells

    void storeCell(Cell& c, sqlite3_stmt* st, int col) { storeValue(c, sqlite3_column_value(st, col)); }

    // The statement's current row into the cells (forward-only).
    void holdRow() const
    {
        // One row is held at a time, so the arena starts again from offset 0 and a long walk does
        // not pile up the text of the rows already passed. Views or offsets taken from an earlier
        // row are no longer good after this.
        arena.clear();
        for (int c = 0; c < stride; ++c)
            storeValue(cells[size_t(c)], sqlite3_column_value(forwardStmt, c));
        rowHeld = true;
    }

    // The statement holding the current row of a forward-only recordset
    // whose row has not been copied, for a typed reader of one value;
    // nullptr otherwise (the reader then reads the cells).
    sqlite3_stmt* rowInStatement() const
    {
        // Beyond either end there is no row in the statement, which has already been given back
        // after the last one; the null return sends the reader to currentRow(), which raises the
        // proper error. With an edit buffer open the statement is not the right source either.
        return rowHeld || mode != None || bof || eof ? nullptr : forwardStmt;
    }

    void storeValue(Cell& c, sqlite3_value* v) const
    {
        c.type = sqlite3_value_type(v);
        switch (c.type) {
        case SQLITE_INTEGER:
            c.i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            // The text is asked for before its length: sqlite3_value_text() may convert the value
            // to UTF-8, and sqlite3_value_bytes() then gives the length of that form. Asked the
            // other way round, the length could belong to another encoding.
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.s.len = quint32(sqlite3_value_bytes(v));
            c.s.off = quint32(arena.size());
            arena.append(p, c.s.len);
            break;
        }
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(v));
            c.s.len = quint32(sqlite3_value_bytes(v));
            c.s.off = quint32(arena.size());
            // SQLite gives a null pointer for a blob of zero length. The cell stays a blob with
            // length 0, which is not the same as Null.
            if (c.s.len)
                arena.append(p, c.s.len);
            break;
        }
        default:
            break;
        }
    }

    QString cellText(const Cell& c) const { return storedText(arena.data() + c.s.off, qsizetype(c.s.len)); }

    QVariant rawValue(const Cell& c) const
    {
        // The value as stored, with no regard to the column's type. Text and blob bytes are copied
        // out of the arena, so the result outlives a move to another row. A NULL cell gives an
        // invalid QVariant.
        switch (c.type) {
        case SQLITE_INTEGER: return qint64(c.i);
        case SQLITE_FLOAT: return c.d;
        case SQLITE_TEXT: return cellText(c);
        case SQLITE_BLOB: return QByteArray(arena.data() + c.s.off, qsizetype(c.s.len));
        default: return QVariant();
        }
    }

    const Cell* currentRow() const
    {
        // Gives the current row or throws, so callers need no test of their own: no current record
        // beyond the ends, record deleted for a row that is still the position but is gone. The
        // pointer holds until the cells change, as they do on a fetch in a table-type or when
        // update() appends a row.
        if (isTable()) {
            if (!hasCurrent || bof || eof)
                noCurrent();
            if (currentDeleted)
                rowDeleted();
            return cells.data();
        }
        if (bof || eof || pos < 0 || pos >= rows)
            noCurrent();
        if (deleted[size_t(pos)])
            rowDeleted();
        // Happens only in a forward-only recordset, where `pos` stays 0 and the one row is copied
        // at the first reader that needs it whole.
        if (!rowHeld)
            holdRow();
        return cells.data() + size_t(pos) * size_t(stride);
    }

    // ------------------------------------------------------- conversion

    static QVariant present(const ColumnMeta& m, const QVariant& raw)
    {
        // Turns a stored value into what Value() shows, by the declared type of the column. SQLite
        // may hold a value of another kind than the column declares, so each type also deals with
        // text in a number's place and the reverse. What cannot be converted is mostly returned as
        // it is stored rather than raised as an error.
        if (raw.isNull())
            return QVariant();
        if (!m.declared)
            return raw;
        const int t = raw.typeId();
        const bool isText = t == QMetaType::QString;
        switch (m.type) {
        case DataType::Boolean:
            if (isText) {
                // A text in a Yes/No column is tried as a number first: "-1" is True and "0" is
                // False. Of the words only "true" counts, in either case, and other text reads as
                // False.
                const QString s = raw.toString().trimmed();
                if (auto n = parseRegionalNumber(s))
                    return *n != 0;
                return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            }
            return raw.toDouble() != 0;
        case DataType::Byte:
        case DataType::Integer:
        case DataType::Long:
            // An int when the number fits one and a 64-bit integer otherwise: 7 comes back as an
            // int, while 3000000000 stays a qint64 and is not cut.
            if (t == QMetaType::LongLong) {
                const qint64 v = raw.toLongLong();
                if (v >= INT_MIN && v <= INT_MAX)
                    return int(v);
                return v;
            }
            if (isText) {
                // "12" gives the int 12, a text with decimals gives the double, and so does a
                // whole number too large for an int. Text that is no number is handed back as it
                // is, by the next return.
                if (auto n = parseRegionalNumber(raw.toString()))
                    return *n == std::trunc(*n) && std::fabs(*n) < 2147483648.0 ? QVariant(int(*n)) : QVariant(*n);
                return raw;
            }
            return raw;
        case DataType::Currency:
        case DataType::Single:
        case DataType::Double:
            if (isText) {
                if (auto n = parseRegionalNumber(raw.toString()))
                    return *n;
                return raw;
            }
            return raw.toDouble();
        case DataType::Date: {
            std::optional<QDateTime> d;
            if (isText)
                d = parseStoredDate(raw.toString());
            else if (t == QMetaType::LongLong || t == QMetaType::Double)
                d = dateFromSerial(raw.toDouble());
            if (!d)
                return raw;
            // A time of exactly midnight is taken as no time at all, and the caller gets a plain
            // QDate; any other time gives a QDateTime. Code that reads a Date field must be ready
            // for both types.
            if (d->time() == QTime(0, 0))
                return d->date();
            return *d;
        }
        case DataType::Text:
        case DataType::Memo:
            // A number stored in a text column is shown as text: the integer 12 becomes "12".
            // Reals go through regionalText(), so they are written as the other numbers shown to
            // the user.
            if (t == QMetaType::LongLong)
                return QString::number(raw.toLongLong());
            if (t == QMetaType::Double)
                return regionalText(raw);
            return raw;
        }
        return raw;
    }

    QVariant present(int col, const Cell& c) const
    {
        // The shortcuts below must give exactly what present(m, rawValue(c)) gives; they merely
        // skip the intermediate QVariant. A change to a type in the general function has to be
        // made here too. Booleans, dates and values of a kind the column does not declare go on to
        // the last line.
        const ColumnMeta& m = cols()[size_t(col)];
        // Fast paths for the common cases.
        if (c.type == SQLITE_NULL)
            return QVariant();
        if (c.type == SQLITE_TEXT && (!m.declared || m.type == DataType::Text || m.type == DataType::Memo))
            return cellText(c);
        const bool real = m.type == DataType::Double || m.type == DataType::Single || m.type == DataType::Currency;
        if (c.type == SQLITE_INTEGER) {
            if (!m.declared)
                return qint64(c.i);
            if (m.type == DataType::Long || m.type == DataType::Integer || m.type == DataType::Byte) {
                if (c.i >= INT_MIN && c.i <= INT_MAX)
                    return int(c.i);
                return qint64(c.i);
            }
            if (real)
                return double(c.i);
        }
        if (c.type == SQLITE_FLOAT && (!m.declared || real))
            return c.d;
        return present(m, rawValue(c));
    }

    // The value Jet stores when v is written into column m.
    static QVariant storage(const ColumnMeta& m, const QVariant& v)
    {
        // The way in, opposite to present(): setValue() and Seek() both convert through here, so
        // that a key sought and a value written take the same form. Null is accepted for every
        // type, and a value that does not fit raises an error before anything has been changed.
        if (v.isNull())
            return QVariant();
        auto conversionError = []() -> QVariant {
            raiseErr(err::ConversionError, QStringLiteral("Data type conversion error."));
        };
        const int t = v.typeId();
        const bool isText = t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
        const bool isDate = t == QMetaType::QDate || t == QMetaType::QDateTime;
        // One road to a number for the types below. True is -1 and False 0, as Jet has them; a
        // date becomes its serial number; text is read by the regional rules; what gives no number
        // raises the conversion error.
        auto asNumber = [&]() -> double {
            if (t == QMetaType::Bool)
                return v.toBool() ? -1.0 : 0.0;
            if (isDate) {
                const QDateTime dt = t == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                return serialFromDate(dt);
            }
            if (isText) {
                if (auto n = parseRegionalNumber(v.toString()))
                    return *n;
                conversionError();
            }
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok)
                conversionError();
            return d;
        };
        switch (m.type) {
        case DataType::Boolean: {
            if (isText) {
                const QString s = v.toString().trimmed();
                // This list is decoded as UTF-8 because one of its words has an accented letter,
                // while the words of the next list are plain ASCII. A text in neither list must be
                // a number, or asNumber() raises the conversion error.
                for (const char* yes : {"true", "vero", "yes", "sì", "si", "on"})
                    if (s.compare(QString::fromUtf8(yes), Qt::CaseInsensitive) == 0)
                        return qint64(-1);
                for (const char* no : {"false", "falso", "no", "off"})
                    if (s.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                        return qint64(0);
            }
            return qint64(asNumber() != 0 ? -1 : 0);
        }
        case DataType::Byte:
        case DataType::Integer:
        case DataType::Long: {
            // Rounding comes before the range check, with halves going to the even neighbour: 2.5
            // is stored as 2 and 3.5 as 4. For a Byte, 255.4 becomes 255 and is accepted, while
            // 255.5 becomes 256 and is refused.
            const double r = roundHalfEven(asNumber(), 0);
            const double lo = m.type == DataType::Byte ? 0 : (m.type == DataType::Integer ? -32768.0 : -2147483648.0);
            const double hi = m.type == DataType::Byte ? 255 : (m.type == DataType::Integer ? 32767.0 : 2147483647.0);
            if (r < lo || r > hi)
                conversionError();
            return qint64(r);
        }
        case DataType::Currency:
            return roundHalfEven(asNumber(), 4);
        case DataType::Single:
            // The trip through float drops the digits a Single cannot hold, so the stored value is
            // the one a Single would give back: 0.1 is stored as 0.10000000149011612.
            return double(float(asNumber()));
        case DataType::Double:
            return asNumber();
        case DataType::Date: {
            // Dates are stored as text in the form isoText() writes, whatever they come from: a
            // date value, a text in the regional form, or a serial number.
            if (t == QMetaType::QDate)
                return isoText(v.toDate());
            if (t == QMetaType::QDateTime)
                return isoText(v.toDateTime());
            if (isText) {
                if (auto d = parseRegionalDate(v.toString()))
                    return isoText(*d);
                conversionError();
            }
            return isoText(dateFromSerial(asNumber()));
        }
        case DataType::Text:
        case DataType::Memo: {
            const QString s = isText ? v.toString() : regionalText(v);
            // The length is counted in UTF-16 units, as QString counts it. A size of 0 means no
            // limit, which Seek() uses to convert a key without this check, and a Memo is not
            // limited at all.
            if (m.type == DataType::Text && m.size > 0 && s.size() > m.size)
                raiseErr(err::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data you "
                                                            "attempted to add. Try inserting or pasting less data."));
            return s;
        }
        }
        return v;
    }

    // ---------------------------------------------------------- columns

    // A case-insensitive hash of a name, computed without allocating.
    static quint32 nameHash(QStringView s)
    {
        // Two names that differ only in case get the same hash, 'A' (65) being folded to 'a' (97)
        // before it is mixed in. Equal hashes do not prove equal names: lookupField() uses them to
        // pass over columns quickly and then compares the names themselves.
        quint32 h = 2166136261u;
        for (QChar c : s) {
            char32_t u = c.unicode();
            u = u < 128 ? ((u >= 'A' && u <= 'Z') ? u + 32 : u) : QChar::toCaseFolded(u);
            h = (h ^ u) * 16777619u;
        }
        return h;
    }

    // Names given as string literals have static data: their address
    // identifies them, so a loop that reads the same fields row after row
    // looks each one up once.
    struct Memo {
        const QChar* data = nullptr;
        qsizetype size = 0;
        int index = -1;
    };
    // A ring of 16 entries, in which the newest overwrites the oldest: the 17th name goes into
    // slot 0. The entries stay good because the columns of a recordset do not change once it is
    // open.
    mutable std::array<Memo, 16> memo{};
    mutable unsigned memoNext = 0;

    int fieldIndex(const QString& rawName) const
    {
        // A null header pointer marks a string whose characters are not in a counted heap block.
        // Names built at run time are left out of the memo, since their address can later belong
        // to another text of the same length, and the memo would then answer for the wrong field.
        const bool literal = const_cast<QString&>(rawName).data_ptr().d_ptr() == nullptr;
        if (literal) {
            for (const Memo& m : memo)
                if (m.data == rawName.constData() && m.size == rawName.size())
                    return m.index;
        }
        const int found = lookupField(rawName);
        // A name that was not found is not remembered, so asking for it again makes the whole
        // search again. That costs time in a loop over rows, but the answer stays correct.
        if (literal && found >= 0)
            memo[memoNext++ % memo.size()] = {rawName.constData(), rawName.size(), found};
        return found;
    }

    int lookupField(const QString& rawName) const
    {
        // Tries the name as given first, which settles nearly every plain name by its hash. Only
        // then are brackets taken off and a table prefix split away. If two columns bear the same
        // name, the first one wins; a prefix is the way to reach the other.
        const quint32 h = nameHash(rawName);
        const int n = int(cols().size());
        for (int i = 0; i < n; ++i)
            if (columns->hash[size_t(i)] == h && cols()[size_t(i)].name.size() == rawName.size()
                && cols()[size_t(i)].name.compare(rawName, Qt::CaseInsensitive) == 0)
                return i;
        QString name = rawName;
        name.remove(u'[').remove(u']');
        // "[Orders].[Id]" becomes "Orders.Id", then table "Orders" and column "Id". The prefix may
        // be the table's name or its alias in the statement, and the column may be its original
        // name or the one it was given there. A dot at the very start does not count as a
        // separator.
        const int dot = int(name.lastIndexOf(u'.'));
        if (dot > 0) {
            const QString tbl = name.left(dot);
            const QString col = name.mid(dot + 1);
            for (int i = 0; i < n; ++i) {
                const ColumnMeta& m = cols()[size_t(i)];
                if ((m.table.compare(tbl, Qt::CaseInsensitive) == 0 || m.qualifier.compare(tbl, Qt::CaseInsensitive) == 0)
                    && (m.origin.compare(col, Qt::CaseInsensitive) == 0 || m.name.compare(col, Qt::CaseInsensitive) == 0))
                    return i;
            }
            // A name written with its table's alias.
            for (int i = 0; i < n; ++i)
                if (cols()[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
        } else if (name != rawName) {
            // One more round without the brackets: "[Id]" is looked up as "Id". It cannot go on,
            // since the second call has no brackets left to remove.
            return lookupField(name);
        }
        return -1;
    }

    int requireField(const QString& name) const
    {
        const int i = fieldIndex(name);
        if (i < 0)
            raiseErr(err::ItemNotFound, QStringLiteral("Item not found in this collection ('%1').").arg(name));
        return i;
    }

    static std::shared_ptr<const ResultColumns> named(std::vector<ColumnMeta> meta)
    {
        // Builds the three lists side by side: entry i of `hash` and of `readAs` belongs to column
        // i of `meta`. The lookup and the typed readers index them without further checks, so a
        // set of columns must be built here or have all three lists filled together.
        auto c = std::make_shared<ResultColumns>();
        c->meta = std::move(meta);
        c->hash.reserve(c->meta.size());
        c->readAs.reserve(c->meta.size());
        for (const ColumnMeta& m : c->meta) {
            c->hash.push_back(nameHash(m.name));
            c->readAs.push_back(readAsFor(m));
        }
        return c;
    }

    // ------------------------------------------------------ table-type

    QString qualifiedTable() const { return quoteIdent(table->def.name); }

    QString orderList(bool desc) const
    {
        // The rowid at the end makes the order total: rows with equal keys still have a fixed
        // place, and tableStep() can go from one to the next without skipping or repeating any.
        // All the parts turn round together, so the descending order is the exact reverse of the
        // ascending one.
        QStringList parts;
        for (const QString& k : keyCols)
            parts.append(quoteIdent(k) + (desc ? QStringLiteral(" DESC") : QString()));
        parts.append(desc ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
        return parts.join(QStringLiteral(", "));
    }

    sqlite3_stmt* ownedStmt(quint64 key, const std::function<QString()>& build)
    {
        // `build` runs only when the key is new, so everything that changes the SQL text must be
        // in the key. Values are never part of the text; they are bound at each use.
        if (auto it = owned.constFind(key); it != owned.constEnd())
            return *it;
        sqlite3_stmt* st = db->prepareOwned(build());
        owned.insert(key, st);
        return st;
    }

    // The rowid comes last and so lands in cell stride - 1, where keyCell(), Bookmark() and the
    // table's Source look for it. The cells before it follow the table's own column order.
    QString selectHead() const { return QStringLiteral("SELECT *, rowid FROM ") + qualifiedTable(); }

    // Reads the statement's first row into the current row; false when none.
    bool fetchInto(sqlite3_stmt* st)
    {
        // When there is no row, the cells and the flags are left exactly as they were. tableStep()
        // depends on this: it tries several statements in turn, all bound from the key of the row
        // still held.
        StmtGuard g(st);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            db->raise(rc);
        // The old row is dropped only now that a new one has arrived. The values bound from the
        // arena are SQLite's own copies, so clearing it does not pull them from under the
        // statement.
        arena.clear();
        cells.assign(size_t(stride), Cell());
        for (int c = 0; c < stride; ++c)
            storeCell(cells[size_t(c)], st, c);
        hasCurrent = true;
        currentDeleted = false;
        return true;
    }

    void bindCell(sqlite3_stmt* st, int index, const Cell& c) const
    {
        // Binds the stored value in its own type, with no conversion, so that a comparison in SQL
        // sees what was read. SQLITE_TRANSIENT makes SQLite copy the bytes, because the arena may
        // be cleared or moved while the statement still has them bound.
        switch (c.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(st, index, c.i); break;
        case SQLITE_FLOAT: sqlite3_bind_double(st, index, c.d); break;
        case SQLITE_TEXT: sqlite3_bind_text(st, index, arena.data() + c.s.off, int(c.s.len), SQLITE_TRANSIENT); break;
        case SQLITE_BLOB: sqlite3_bind_blob(st, index, arena.data() + c.s.off, int(c.s.len), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(st, index);
        }
    }

    // Keys of `owned`. kFirst, kLast, kRowid and kCount are used as they are; kNext, kPrev and
    // kSeek are shifted into the top byte, with the shape of the query in the bits below. The two
    // groups cannot collide.
    enum StmtKind : quint64 { kFirst = 1, kLast, kNext, kPrev, kRowid, kCount, kSeek };

    void tableMoveEnd(bool last)
    {
        // The last row is the first one of the reversed order, so both ends are a one-row query
        // that an index can answer. An empty table sets bof and eof together and raises nothing
        // here; moveFirst() and moveLast() turn that into an error.
        sqlite3_stmt* st = ownedStmt(last ? kLast : kFirst, [&] {
            return selectHead() + QStringLiteral(" ORDER BY ") + orderList(last) + QStringLiteral(" LIMIT 1");
        });
        if (fetchInto(st)) {
            bof = eof = false;
        } else {
            hasCurrent = false;
            bof = eof = true;
        }
    }

    // The row after (or before) the current key in index order. NULL keys
    // sort first. Moving forward from a key without NULLs is one row-value
    // range query; otherwise the candidates are tried from the longest equal
    // key prefix down, each an index range of its own:
    //   prefix equal and k_j beyond v_j, then (backwards) prefix equal and k_j NULL.
    void tableStep(bool forward)
    {
        // Starts from the key values in the cells, not from a row in the database. This is why a
        // step still works after the current row has been deleted: its key is held, and the
        // neighbours are found from it.
        const int nk = int(keyCols.size());
        // Bit k is set when key column k is NULL in the current row. With keys (5, NULL) the mask
        // is binary 10.
        quint64 nullMask = 0;
        for (int k = 0; k < nk; ++k)
            if (cells[size_t(keyCells[size_t(k)])].type == SQLITE_NULL)
                nullMask |= quint64(1) << k;
        auto keyCell = [&](int k) -> const Cell& {
            return k < nk ? cells[size_t(keyCells[size_t(k)])] : cells[size_t(stride - 1)];
        };
        auto keyName = [&](int k) { return k < nk ? quoteIdent(keyCols[k]) : QStringLiteral("rowid"); };
        // For keys (a, b) = (3, 7) and rowid 17 the condition is (a, b, rowid) > (3, 7, 17). A
        // NULL among the bound values would make the comparison NULL and lose rows, hence the test
        // of the mask. A row with a NULL where the current one has a value sorts earlier and is
        // rightly left out.
        if (forward && nullMask == 0) {
            sqlite3_stmt* st = ownedStmt(quint64(kNext) << 56, [&] {
                QStringList l, r;
                for (int k = 0; k <= nk; ++k) {
                    l.append(keyName(k));
                    r.append(QStringLiteral("?%1").arg(k + 1));
                }
                const QString cond = nk == 0 ? QStringLiteral("rowid > ?1")
                                             : QStringLiteral("(%1) > (%2)").arg(l.join(u','), r.join(u','));
                return selectHead() + QStringLiteral(" WHERE ") + cond + QStringLiteral(" ORDER BY ") + orderList(false)
                       + QStringLiteral(" LIMIT 1");
            });
            for (int k = 0; k <= nk; ++k)
                bindCell(st, k + 1, keyCell(k));
            if (fetchInto(st))
                bof = eof = false;
            else
                eof = true;
            return;
        }
        // Forward from (a, b) = (5, NULL), rowid 9, the tries are: a = 5, b NULL, rowid > 9; then
        // a = 5, b not NULL; then a > 5. Backwards from (5, 7), rowid 9: a = 5, b = 7, rowid < 9;
        // a = 5, b < 7; a = 5, b NULL; a < 5; a NULL. A longer shared prefix lies nearer in the
        // order, so the first row found is the neighbour and the loop must not be reordered.
        for (int j = nk; j >= 0; --j) {
            const bool jNull = j < nk && (nullMask & (quint64(1) << j));
            for (int variant = 0; variant < 2; ++variant) {
                // variant 0: k_j beyond v_j; variant 1 (backwards, nullable k_j): k_j IS NULL.
                if (variant == 1 && (forward || j == nk || jNull))
                    continue;
                if (variant == 0 && jNull && !forward)
                    continue;          // nothing sorts before NULL
                const quint64 prefixNulls = nullMask & ((quint64(1) << j) - 1);
                // The key packs what shapes the SQL: the direction in the top byte, j + 1 from bit
                // 40, the variant in bit 39, and below it which prefix columns are tested with IS
                // NULL. As j + 1 is at least 1, it never equals the key of the row-value query
                // above.
                const quint64 key = (quint64(forward ? kNext : kPrev) << 56) | (quint64(j + 1) << 40)
                                    | (quint64(variant) << 39) | prefixNulls;
                sqlite3_stmt* st = ownedStmt(key, [&] {
                    QStringList cond;
                    for (int k = 0; k < j; ++k)
                        cond.append((prefixNulls & (quint64(1) << k)) ? keyName(k) + QStringLiteral(" IS NULL")
                                                                      : QStringLiteral("%1 = ?%2").arg(keyName(k)).arg(k + 1));
                    if (variant == 1)
                        cond.append(keyName(j) + QStringLiteral(" IS NULL"));
                    else if (jNull)
                        cond.append(keyName(j) + QStringLiteral(" IS NOT NULL"));
                    else
                        cond.append(QStringLiteral("%1 %2 ?%3").arg(keyName(j), forward ? QStringLiteral(">") : QStringLiteral("<")).arg(j + 1));
                    return selectHead() + QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "))
                           + QStringLiteral(" ORDER BY ") + orderList(!forward) + QStringLiteral(" LIMIT 1");
                });
                for (int k = 0; k < j; ++k)
                    if (!(prefixNulls & (quint64(1) << k)))
                        bindCell(st, k + 1, keyCell(k));
                // Parameter k + 1 belongs to key column k even when a NULL in the prefix leaves a
                // number unused, so the bindings keep to the same numbering as the text. The forms
                // with IS NULL or IS NOT NULL on column j have nothing to bind for it.
                if (variant == 0 && !jNull)
                    bindCell(st, j + 1, keyCell(j));
                if (fetchInto(st)) {
                    bof = eof = false;
                    return;
                }
            }
        }
        // No neighbour on this side: only the flag changes and the cells keep the last row, though
        // currentRow() will not give it out. Coming back, the moves start again from the end of
        // the table.
        if (forward)
            eof = true;
        else
            bof = true;
    }

    bool tableFetchRowid(qint64 rowid)
    {
        // A rowid that no longer exists gives false and leaves the row held before untouched, so
        // the caller decides whether that is an error.
        sqlite3_stmt* st = ownedStmt(kRowid, [&] { return selectHead() + QStringLiteral(" WHERE rowid = ?1"); });
        sqlite3_bind_int64(st, 1, rowid);
        return fetchInto(st);
    }

    void setIndexKeys(const QStringList& keys)
    {
        // The old statements go first: their keys say nothing of which columns they order by, so
        // one kept from the previous index would be found again and walk in the wrong order. The
        // key columns are then matched to cells by name, and an unknown one raises an error.
        finalizeOwned();
        keyCols = keys;
        keyCells.clear();
        for (const QString& k : keys) {
            int c = -1;
            for (int i = 0; i < int(cols().size()); ++i)
                if (cols()[size_t(i)].name.compare(k, Qt::CaseInsensitive) == 0)
                    c = i;
            if (c < 0)
                raiseErr(err::ItemNotFound, QStringLiteral("Item not found in this collection ('%1').").arg(k));
            keyCells.push_back(c);
        }
    }

    // ----------------------------------------------------------- moves

    void cancelEdit() { mode = None; }

    // Like every move, it drops an edit in progress without writing it and without a warning.
    // Deleted rows are passed over, and a recordset with no row left raises "No current record",
    // unlike moveNext(), which reaches the end quietly.
    void moveFirst()
    {
        check();
        requireScrollable();
        cancelEdit();
        if (isTable()) {
            tableMoveEnd(false);
            if (eof)
                noCurrent();
            return;
        }
        for (int r = 0; r < rows; ++r)
            if (!deleted[size_t(r)]) {
                pos = r;
                bof = eof = false;
                return;
            }
        noCurrent();
    }

    void moveLast()
    {
        check();
        requireScrollable();
        cancelEdit();
        if (isTable()) {
            tableMoveEnd(true);
            if (eof)
                noCurrent();
            return;
        }
        for (int r = rows - 1; r >= 0; --r)
            if (!deleted[size_t(r)]) {
                pos = r;
                bof = eof = false;
                return;
            }
        noCurrent();
    }

    void moveNext()
    {
        check();
        cancelEdit();
        // Stepping onto the end is allowed once; a further step from there raises. This also keeps
        // stepForward() from being called after the last row, when the statement has already been
        // given back.
        if (eof)
            noCurrent();
        if (forward()) {
            // One row held, at position 0.
            bof = false;
            eof = !stepForward();
            return;
        }
        if (isTable()) {
            // From before the first row, the next one is the first of the index. Otherwise the
            // step is made from the key in the cells.
            if (bof || !hasCurrent)
                tableMoveEnd(false);
            else
                tableStep(true);
            if (bof && !eof)
                bof = false;
            return;
        }
        // With 4 rows, row 2 deleted and the position at 1, the next row is 3, and the one after
        // leaves `pos` at 4 with eof set. When no live row is left bof is set too, so that an
        // emptied recordset looks like one opened empty.
        int r = bof ? 0 : pos + 1;
        while (r < rows && deleted[size_t(r)])
            ++r;
        pos = r;
        bof = false;
        eof = r >= rows;
        if (eof && live == 0)
            bof = true;
    }

    void movePrevious()
    {
        check();
        requireScrollable();
        cancelEdit();
        if (bof)
            noCurrent();
        if (isTable()) {
            if (eof)
                tableMoveEnd(true);
            else
                tableStep(false);
            if (eof && !bof)
                eof = false;
            return;
        }
        // The mirror of moveNext(): from beyond the end it starts at the last row, and running off
        // the start leaves `pos` at -1 with bof set.
        int r = eof ? rows - 1 : pos - 1;
        while (r >= 0 && deleted[size_t(r)])
            --r;
        pos = r;
        eof = false;
        bof = r < 0;
        if (bof && live == 0)
            eof = true;
    }

    // ------------------------------------------------------------ edits

    void requireUpdatable() const
    {
        if (!updatable)
            raiseErr(err::NotUpdatable, QStringLiteral("Database or object is read-only."));
    }

    qint64 reserveAutoNumber(const Source& s)
    {
        // The file's path is in the key, so two connections to one file share their numbers, and
        // the table's name is in lower case because names do not tell cases apart. The separator
        // is a control character that keeps the parts from running together.
        const QString key = db->path + u'\x1f' + s.schema + u'\x1f' + s.table.toLower();
        qint64 dbMax = 0;
        {
            const QString sch = quoteIdent(s.schema);
            // An AutoNumber is a Long: a row another tool numbered beyond
            // that range (up to the largest 64-bit key) does not stop the
            // numbering of every new row; numbers go on after the highest
            // one a Long holds.
            sqlite3_stmt* st = db->prepare(
                QStringLiteral("SELECT max(coalesce((SELECT seq FROM %1.sqlite_sequence WHERE name = ?1 "
                               "AND seq <= 2147483647), 0), "
                               "coalesce((SELECT max(rowid) FROM %1.%2 WHERE rowid <= 2147483647), 0))")
                    .arg(sch, quoteIdent(s.info->def.name)));
            StmtGuard g(st);
            bindValue(st, 1, s.info->def.name);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_ROW)
                db->raise(rc);
            dbMax = sqlite3_column_int64(st, 0);
        }
        // The lock covers reading the last number and raising it, so two threads cannot take the
        // same one. The query above ran without it, but an outdated maximum does no harm between
        // them: the larger of the two counts is used.
        std::lock_guard<std::mutex> lock(reservationMutex());
        qint64& reserved = reservations()[key];
        const qint64 last = std::max(reserved, dbMax);
        // The number after the largest Long would be stored in the row but
        // cut or refused by every Long column that refers to it: the table
        // has no number left, and the row is not added.
        if (last >= std::numeric_limits<qint32>::max())
            throw NumberingExhausted(s.info->def.name, db->path);
        // With 12 reserved and 10 in the table the next number is 13; if other rows have since
        // reached 20 it is 21. An empty table with no history starts at 1. The number is taken
        // here, not when the row is written.
        reserved = last + 1;
        return reserved;
    }

    void addNew()
    {
        check();
        requireUpdatable();
        // The numbers first: a table without one left leaves the recordset
        // as it was, with no row being added.
        std::vector<QVariant> vals(cols().size());
        // The AutoNumber columns count as changed from the start, so update() writes the very
        // number the program could already read after AddNew. In a join it also means that each
        // source with such a column gets a row, even if nothing else was set in it.
        std::vector<char> set(cols().size(), 0);
        for (int i = 0; i < int(cols().size()); ++i) {
            const ColumnMeta& m = cols()[size_t(i)];
            if (m.autoNumber && m.source >= 0) {
                vals[size_t(i)] = reserveAutoNumber(sources[size_t(m.source)]);
                set[size_t(i)] = 1;
            }
        }
        mode = Adding;
        editVals = std::move(vals);
        changed.assign(set.begin(), set.end());
    }

    void edit()
    {
        check();
        requireUpdatable();
        // The current row is taken before the mode changes, so an Edit with no current record
        // fails and leaves no half-open edit behind.
        const Cell* row = currentRow();
        mode = Editing;
        editVals.assign(cols().size(), QVariant());
        changed.assign(cols().size(), 0);
        for (int i = 0; i < int(cols().size()); ++i)
            editVals[size_t(i)] = rawValue(row[i]);
    }

    void setValue(int col, const QVariant& v)
    {
        check();
        if (mode == None)
            raiseErr(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        const ColumnMeta& m = cols()[size_t(col)];
        // Columns without a source are expressions and columns whose table could not be told apart
        // when the recordset was opened. They can be read but have no row to be written to.
        if (m.source < 0)
            raiseErr(err::NotUpdatable, QStringLiteral("Field '%1' cannot be updated.").arg(m.name));
        // The conversion comes before the buffer is touched: a value that is refused leaves the
        // one set earlier, and the edit stays open.
        QVariant stored = storage(m, v);
        // A value written as the row holds it is no change: the column keeps
        // what it was read from, byte for byte (a text in another encoding,
        // a figure's every decimal), and a record only visited is stored as
        // it stood. A box shows an empty text and a Null alike, and a tick
        // box shows a Null and No alike: the empty text or the No written
        // over a Null is the Null it was read from.
        if (mode == Editing) {
            const Cell& letta = currentRow()[col];
            const bool vuotoSuNull = letta.type == SQLITE_NULL && (m.type == DataType::Text || m.type == DataType::Memo)
                                     && stored.typeId() == QMetaType::QString && stored.toString().isEmpty();
            const bool noSuNull = letta.type == SQLITE_NULL && m.type == DataType::Boolean && !stored.isNull()
                                  && !present(m, stored).toBool();
            // Both sides are compared as Value() would show them, so a number held as text in a
            // Long column equals the same number written as an integer. The test on Null keeps a
            // Null and a real value from passing as equal where the two rules above do not apply.
            if (vuotoSuNull || noSuNull
                || (stored.isNull() == (letta.type == SQLITE_NULL) && present(m, stored) == present(col, letta))) {
                // Writing the original value back also undoes an earlier assignment in the same
                // edit: the flag is cleared and Update() leaves the column out.
                editVals[size_t(col)] = rawValue(letta);
                changed[size_t(col)] = 0;
                return;
            }
        }
        editVals[size_t(col)] = std::move(stored);
        changed[size_t(col)] = 1;
    }

    QVariant value(int col) const
    {
        check();
        // While adding, every column is read from the buffer, and one not set yet is Null, even if
        // the table has a default that will fill it on insertion. While editing, only the changed
        // columns come from the buffer and the rest from the row.
        if (mode != None && (changed[size_t(col)] || mode == Adding))
            return present(cols()[size_t(col)], editVals[size_t(col)]);
        const Cell* row = currentRow();
        return present(col, row[col]);
    }

    bool isNullAt(int col) const
    {
        check();
        if (mode != None && (changed[size_t(col)] || mode == Adding))
            return editVals[size_t(col)].isNull();
        return currentRow()[col].type == SQLITE_NULL;
    }

    QString sourceName(const Source& s) const
    {
        return s.schema == u"main" ? quoteIdent(s.info->def.name) : quoteIdent(s.schema) + u'.' + quoteIdent(s.info->def.name);
    }

    // A write the engine refused for a reason of its own (a trigger another
    // tool left, a type it will not store): the table is named, since the
    // engine's words name none.
    [[noreturn]] void raiseWrite(int rc, const Source& s) const
    {
        // raise() does not return, which is what allows [[noreturn]] here. Errors with a number of
        // their own pass through unchanged, since callers may test that number; only the generic
        // one is rebuilt with the table's name.
        try {
            db->raise(rc);
        } catch (const DaoError& e) {
            if (e.number() != err::Generic)
                throw;
            throw DaoError(err::Generic, QStringLiteral("%1 (table '%2')").arg(e.description(), s.info->def.name));
        }
    }

    void runWrite(const QString& sql, const QVariantList& binds, const Source& s)
    {
        sqlite3_stmt* st = db->prepare(sql);
        StmtGuard g(st);
        for (int i = 0; i < binds.size(); ++i)
            bindValue(st, i + 1, binds[i]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            raiseWrite(rc, s);
    }

    // Writes the edited columns of source `s` only while its row still holds
    // what this recordset read: one statement whose condition compares every
    // column of the source with the value read, exactly (case included).
    // Another session's change in between raises 3197 and writes nothing;
    // a row another session deleted raises 3167 (Jet's optimistic locking).
    void writeIfUnchanged(const Cell* row, int s, const QStringList& sets, QVariantList binds, qint64 rowid)
    {
        const Source& src = sources[size_t(s)];
        QStringList same;
        std::vector<int> readCols;
        binds.append(rowid);
        const int rowidMark = int(binds.size());
        for (int i = 0; i < int(cols().size()); ++i) {
            const ColumnMeta& m = cols()[size_t(i)];
            if (m.source != s)
                continue;
            // IS, and not =, lets a NULL read match a NULL still there, and COLLATE BINARY makes
            // "a" differ from "A" even in a column that ignores case. With two columns to set the
            // numbering is ?1 and ?2 for them, ?3 for the rowid and ?4 onward for the values read.
            same.append(QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(quoteIdent(m.origin)).arg(rowidMark + 1 + int(readCols.size())));
            readCols.push_back(i);
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3%4")
                                .arg(sourceName(src), sets.join(QStringLiteral(", ")))
                                .arg(rowidMark)
                                .arg(same.isEmpty() ? QString() : QStringLiteral(" AND ") + same.join(QStringLiteral(" AND ")));
        sqlite3_stmt* st = db->prepare(sql);
        StmtGuard g(st);
        for (int i = 0; i < binds.size(); ++i)
            bindValue(st, i + 1, binds[i]);
        for (int k = 0; k < int(readCols.size()); ++k)
            bindCell(st, rowidMark + 1 + k, row[readCols[size_t(k)]]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            raiseWrite(rc, src);
        // No row changed means that the condition failed, either because a value differs or
        // because the row is gone. The query that follows tells the two apart by the rowid alone.
        if (sqlite3_changes(db->db) > 0)
            return;
        sqlite3_stmt* exists = db->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(sourceName(src)));
        StmtGuard ge(exists);
        sqlite3_bind_int64(exists, 1, rowid);
        const int rc2 = sqlite3_step(exists);
        if (rc2 == SQLITE_ROW)
            raiseErr(err::WriteConflict, QStringLiteral("The database engine stopped the process because you and another "
                                                        "user are attempting to change the same data at the same time."));
        if (rc2 != SQLITE_DONE)
            db->raise(rc2);
        rowDeleted();
    }

    // Reads the columns of one source for the row with this rowid into a
    // row of cells (dynaset rows).
    void refreshSource(Cell* row, int s, qint64 rowid)
    {
        // What was stored can differ from what was sent, through a default, a trigger or the
        // column's affinity, so the row is read back. The next edit depends on it:
        // writeIfUnchanged() compares the table with these cells, and stale ones would look like
        // another user's change.
        const Source& src = sources[size_t(s)];
        QStringList names;
        std::vector<int> idx;
        for (int i = 0; i < int(cols().size()); ++i)
            if (cols()[size_t(i)].source == s) {
                names.append(quoteIdent(cols()[size_t(i)].origin));
                idx.push_back(i);
            }
        names.append(QStringLiteral("rowid"));
        sqlite3_stmt* st = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                           .arg(names.join(QStringLiteral(", ")), sourceName(src)));
        StmtGuard g(st);
        sqlite3_bind_int64(st, 1, rowid);
        const int rc = sqlite3_step(st);
        // If the row is already gone, the cells stay as they were and no error is raised here;
        // only a real failure of the query is.
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE)
                db->raise(rc);
            return;
        }
        for (int k = 0; k < int(idx.size()); ++k)
            storeCell(row[idx[size_t(k)]], st, k);
        storeCell(row[src.rowidCell], st, int(idx.size()));
    }

    void update()
    {
        check();
        if (mode == None)
            raiseErr(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        db->checkTransaction();
        const int ns = int(sources.size());
        // A join may write to several tables, one statement each. The savepoint makes them succeed
        // or fail together; a single table needs none, as one statement is already whole by
        // itself.
        const bool multi = ns > 1;
        if (multi)
            db->exec("SAVEPOINT jet_update");
        try {
            if (mode == Adding) {
                std::vector<qint64> newRowids(size_t(ns), 0);
                std::vector<char> inserted(size_t(ns), 0);
                bool anyChanged = false;
                for (char c : changed)
                    anyChanged = anyChanged || c;
                for (int s = 0; s < ns; ++s) {
                    QStringList names, marks;
                    QVariantList binds;
                    for (int i = 0; i < int(cols().size()); ++i)
                        if (cols()[size_t(i)].source == s && changed[size_t(i)]) {
                            names.append(quoteIdent(cols()[size_t(i)].origin));
                            marks.append(QStringLiteral("?%1").arg(binds.size() + 1));
                            binds.append(editVals[size_t(i)]);
                        }
                    // A table with no value set gets no row. When nothing at all was set, the
                    // first table still gets one made of its defaults, so that AddNew followed
                    // directly by Update adds a record.
                    if (names.isEmpty() && (anyChanged || s > 0))
                        continue;
                    const QString sql = names.isEmpty()
                                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sourceName(sources[size_t(s)]))
                                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(sourceName(sources[size_t(s)]), names.join(QStringLiteral(", ")),
                                                       marks.join(QStringLiteral(", ")));
                    runWrite(sql, binds, sources[size_t(s)]);
                    // Read at once, since the insert into the next source would replace it.
                    newRowids[size_t(s)] = sqlite3_last_insert_rowid(db->db);
                    inserted[size_t(s)] = 1;
                }
                if (isTable()) {
                    // The current row does not move to the new one. LastModified() gives its
                    // rowid, and the caller goes there through setBookmark().
                    lastModified = newRowids[0];
                } else {
                    // The new row joins the end of the recordset.
                    cells.resize(cells.size() + size_t(stride));
                    deleted.push_back(0);
                    // The pointer is taken after the resize, which may move the cells. A source
                    // that got no row leaves its cells Null here, and a later edit of its columns
                    // is refused because its rowid is missing.
                    Cell* row = cells.data() + size_t(rows) * size_t(stride);
                    for (int s = 0; s < ns; ++s)
                        if (inserted[size_t(s)])
                            refreshSource(row, s, newRowids[size_t(s)]);
                    // The position of the new row is the count before it is raised: with 5 rows
                    // held, the new one is at 5. The current position stays where it was.
                    lastModified = qint64(rows);
                    ++rows;
                    ++live;
                    if (bof && eof) {
                        // An empty recordset stays positioned nowhere.
                    }
                }
            } else {
                Cell* row = const_cast<Cell*>(currentRow());
                for (int s = 0; s < ns; ++s) {
                    QStringList sets;
                    QVariantList binds;
                    for (int i = 0; i < int(cols().size()); ++i)
                        if (cols()[size_t(i)].source == s && changed[size_t(i)]) {
                            sets.append(QStringLiteral("%1 = ?%2").arg(quoteIdent(cols()[size_t(i)].origin)).arg(binds.size() + 1));
                            binds.append(editVals[size_t(i)]);
                        }
                    if (sets.isEmpty())
                        continue;
                    // In an outer join the side without a match has no row, and its rowid cell is
                    // NULL. There is nothing to update there, so the edit is refused instead of
                    // adding a row.
                    const Cell& rid = row[sources[size_t(s)].rowidCell];
                    if (rid.type != SQLITE_INTEGER)
                        raiseErr(err::NotUpdatable, QStringLiteral("Cannot update: the row of '%1' is missing from the join.")
                                                        .arg(sources[size_t(s)].table));
                    writeIfUnchanged(row, s, sets, binds, rid.i);
                    if (isTable()) {
                        // Loads the whole row again, as refreshSource() does for a dynaset, and
                        // replaces the cells, so the pointer to the row is taken anew afterwards.
                        tableFetchRowid(rid.i);
                        row = cells.data();
                        lastModified = rid.i;
                    } else {
                        refreshSource(row, s, rid.i);
                        lastModified = qint64(pos);
                    }
                }
            }
        } catch (...) {
            // ROLLBACK TO undoes the writes but leaves the savepoint open, so it is released as
            // well. Any error of this clean-up is ignored, and the caller gets the one that caused
            // it.
            if (multi)
                sqlite3_exec(db->db, "ROLLBACK TO jet_update; RELEASE jet_update", nullptr, nullptr, nullptr);
            throw;
        }
        if (multi)
            db->exec("RELEASE jet_update");
        // Reached only when everything was written. After a failure the mode and the buffer
        // remain, so the caller can correct a value and call Update() again, or give up with
        // CancelUpdate().
        mode = None;
    }

    void remove()
    {
        check();
        requireUpdatable();
        db->checkTransaction();
        const Cell* row = currentRow();
        cancelEdit();
        // A row of a join is deleted from the first table that supplies it.
        int s = 0;
        // In an outer join the first tables may have no row here, which shows as a rowid that is
        // no integer. Only one table loses its row; the other tables of the join keep theirs.
        while (s < int(sources.size()) && row[sources[size_t(s)].rowidCell].type != SQLITE_INTEGER)
            ++s;
        if (s >= int(sources.size()))
            raiseErr(err::NotUpdatable, QStringLiteral("Database or object is read-only."));
        runWrite(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(sourceName(sources[size_t(s)])),
                 {row[sources[size_t(s)].rowidCell].i}, sources[size_t(s)]);
        if (isTable()) {
            // The position stays on the deleted row, and reading it raises "Record is deleted"
            // until a move. The cells are kept because tableStep() needs the key to find the
            // neighbours.
            currentDeleted = true;
        } else {
            deleted[size_t(pos)] = 1;
            --live;
        }
    }
};

namespace {

// The way in for the public methods: it refuses an empty handle before anything is read through
// it, then a closed recordset. The raw pointer it returns is good as long as the caller's shared
// pointer is.
inline RecordsetImpl* checked(const std::shared_ptr<RecordsetImpl>& d)
{
    if (!d) [[unlikely]]
        notOpen();
    d->check();
    return d.get();
}

} // namespace

// --------------------------------------------------------------- opening

namespace detail {

std::shared_ptr<RecordsetImpl> openTableRecordset(const std::shared_ptr<DatabaseImpl>& db, const QString& name)
{
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = db;
    rs->type = dbOpenTable;
    rs->table = db->table(name);
    rs->updatable = !db->readOnly;
    const TableInfo& info = *rs->table;
    std::vector<ColumnMeta> cols;
    cols.reserve(size_t(info.def.fields.size()));
    for (const FieldDef& f : info.def.fields) {
        ColumnMeta m;
        m.name = f.name;
        m.table = info.def.name;
        m.schema = QStringLiteral("main");
        m.origin = f.name;
        m.type = f.type;
        m.size = f.size;
        m.declared = true;
        m.autoNumber = f.autoNumber;
        m.source = 0;
        cols.push_back(m);
    }
    rs->columns = RecordsetImpl::named(std::move(cols));
    rs->stride = int(rs->cols().size()) + 1;
    // The single source is number 0, the one each column above points to, and its rowid is the
    // extra cell at the end of the row.
    rs->sources.push_back({QStringLiteral("main"), info.def.name, rs->table, rs->stride - 1});
    // The order matters: the keys are matched against the columns set above, and the first row is
    // fetched with the order those keys give and with the stride to size its cells. An empty table
    // opens without an error, with bof and eof both set.
    rs->setIndexKeys(info.orderColumns);
    rs->tableMoveEnd(false);
    return rs;
}

std::shared_ptr<RecordsetImpl> openQueryRecordset(const std::shared_ptr<DatabaseImpl>& db, const QString& jetSql,
                                                  const QVariantList* params, RecordsetType type)
{
    const DatabaseImpl::Final f = db->finalSql(jetSql);
    const Translation& tr = *f.tr;
    if (tr.kind != Translation::Select || tr.selectInto)
        throw DaoError(err::InvalidOperation, QStringLiteral("Invalid operation."));
    // Declared before the files are attached, so a failure halfway also detaches. Locals are
    // destroyed in reverse order, so the guards on statements declared further down finish before
    // the files they read go away.
    struct Detach {
        DatabaseImpl* d;
        ~Detach() { d->detachExternals(); }
    } detach{db.get()};
    db->attachExternals(tr);

    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = db;
    // A statement reading another file is read whole: the file is detached
    // when the open ends (and so is one still attached from before).
    if (type == dbOpenForwardOnly && !(tr.externals.isEmpty() && db->attached.isEmpty()))
        type = dbOpenSnapshot;
    rs->type = type;
    const bool forward = type == dbOpenForwardOnly;
    sqlite3_stmt* st = forward ? db->takeStatement(f.utf8) : db->prepare(f.utf8);
    // Until the recordset holds it, a taken statement goes back on a failure.
    struct Taken {
        DatabaseImpl* d;
        const QByteArray& sql;
        sqlite3_stmt* st;
        quint64 generation;
        ~Taken() { if (st) d->giveBack(sql, st, generation); }
    } taken{db.get(), f.utf8, forward ? st : nullptr, db->schemaGeneration};
    const int visible = sqlite3_column_count(st);
    // The columns as the statement names them; the same text names the
    // same columns, so they are read once (a statement of another file, which
    // may be a different file next time, is read every time).
    std::shared_ptr<const ResultColumns> shown;
    // The cached columns are used only if they were read from this very statement and their number
    // still agrees; otherwise they are read again below.
    if (f.columns && f.columns->stmt == st && f.columns->columns
        && int(f.columns->columns->meta.size()) == visible)
        shown = f.columns->columns;
    if (!shown) {
        std::vector<ColumnMeta> cols;
        cols.reserve(size_t(visible));
        for (int c = 0; c < visible; ++c) {
            ColumnMeta m;
            m.name = QString::fromUtf8(sqlite3_column_name(st, c));
            const char* tbl = sqlite3_column_table_name(st, c);
            const char* org = sqlite3_column_origin_name(st, c);
            const char* sch = sqlite3_column_database_name(st, c);
            const char* decl = sqlite3_column_decltype(st, c);
            // SQLite gives no table and no origin for an expression, and no declared type either.
            // Such a column stays undeclared, so its value is shown as it is stored and it never
            // gets a source to be written to.
            if (tbl) {
                m.table = QString::fromUtf8(tbl);
                m.origin = QString::fromUtf8(org);
                m.schema = QString::fromUtf8(sch);
            }
            if (decl) {
                m.declared = true;
                m.type = dataTypeFromDeclared(QString::fromUtf8(decl), &m.size);
            }
            // Kept so that a field can be asked for by the alias used in the statement: with
            // "Orders AS o", both "o.Id" and "Orders.Id" find the column.
            for (const auto& ft : tr.fromTables)
                if (!m.table.isEmpty() && ft.table.compare(m.table, Qt::CaseInsensitive) == 0 && ft.alias != ft.table)
                    m.qualifier = ft.alias;
            cols.push_back(m);
        }
        shown = RecordsetImpl::named(std::move(cols));
        if (f.columns && tr.externals.isEmpty()) {
            f.columns->stmt = st;
            f.columns->columns = shown;
        }
    }
    rs->columns = shown;
    // Dynasets: each source table's rowid rides along in hidden columns.
    if (type == dbOpenDynaset && tr.plain && tr.fromToken >= 0 && !db->readOnly) {
        // A copy, because the columns just shown may be shared with the cache and with other
        // recordsets, which must not see the sources assigned here. If none of the tables can be
        // identified, the shared ones stay and the recordset is read-only.
        std::vector<ColumnMeta> cols = shown->meta;
        QStringList extra;
        for (int c = 0; c < visible; ++c) {
            ColumnMeta& m = cols[size_t(c)];
            if (m.table.isEmpty())
                continue;
            int found = -1;
            for (int s = 0; s < int(rs->sources.size()); ++s)
                if (rs->sources[size_t(s)].table == m.table && rs->sources[size_t(s)].schema == m.schema)
                    found = s;
            if (found < 0) {
                // The qualifier of this table in the FROM clause; a table
                // that appears twice cannot be told apart, so stays read-only.
                QString qualifier;
                int matches = 0;
                for (const auto& ft : tr.fromTables) {
                    const bool sameSchema = (ft.external.isEmpty() && m.schema == u"main") || ft.external == m.schema;
                    if (sameSchema && ft.table.compare(m.table, Qt::CaseInsensitive) == 0) {
                        ++matches;
                        // The name by which the statement itself can refer to the table. A table
                        // of another file without an alias needs its schema in front; in the other
                        // cases the alias is enough, being the table's own name when none was
                        // written.
                        qualifier = ft.alias == ft.table && !ft.external.isEmpty()
                                        ? quoteIdent(ft.external) + u'.' + quoteIdent(ft.table)
                                        : quoteIdent(ft.alias);
                    }
                }
                if (matches != 1)
                    continue;
                Source s;
                s.schema = m.schema;
                s.table = m.table;
                s.info = db->findTable(m.schema == u"main" ? QString() : m.schema, m.table);
                if (!s.info)
                    continue;
                // The cell number and the rowid appended to `extra` must advance together: the
                // n-th source has the n-th hidden column. A table passed over by a `continue`
                // above adds neither.
                s.rowidCell = visible + int(rs->sources.size());
                rs->sources.push_back(s);
                extra.append(qualifier + QStringLiteral(".rowid"));
                found = int(rs->sources.size()) - 1;
            }
            m.source = found;
            if (const FieldDef* fd = rs->sources[size_t(found)].info->field(m.origin))
                m.autoNumber = fd->autoNumber;
        }
        if (!extra.isEmpty()) {
            QHash<int, QString> rep = f.replace;
            // The rowids are put in just before FROM, so "SELECT a, b FROM t" becomes "SELECT a,
            // b, t.rowid FROM t" in substance. Coming last, they leave the visible columns at the
            // same positions as in the first statement.
            rep.insert(tr.fromToken, QStringLiteral(", ") + extra.join(QStringLiteral(", ")) + QStringLiteral(" FROM"));
            st = db->prepare(tr.render(rep, f.order));
            rs->updatable = true;
            auto own = std::make_shared<ResultColumns>();
            own->meta = std::move(cols);
            // Names and types are the same as in the shared columns; only the source and the
            // AutoNumber mark were changed. The hashes and reading flags can thus be copied as
            // they are.
            own->hash = shown->hash;
            own->readAs = shown->readAs;
            rs->columns = std::move(own);
        }
    }
    // Columns of a read-only recordset have no source (shared ones never do).
    rs->stride = visible + int(rs->sources.size());

    // A forward-only statement must go on running after this function returns, so it gets no guard
    // here; the recordset gives it back later.
    StmtGuard g(forward ? nullptr : st);
    bindParameters(st, params);
    if (forward) {
        // Ownership passes to the recordset in one step: from here `taken` does nothing, and the
        // recordset's own release covers any failure that follows.
        rs->forwardStmt = std::exchange(taken.st, nullptr);
        rs->forwardSql = f.utf8;
        rs->forwardGeneration = taken.generation;
        rs->cells.assign(size_t(rs->stride), Cell());
        // One row at position 0, so that currentRow() works with the same arithmetic as for the
        // other kinds. If the first step finds nothing, bof and eof keep their initial true and
        // the recordset is empty.
        rs->rows = 1;
        rs->deleted.assign(1, 0);
        rs->pos = 0;
        if (rs->stepForward())
            rs->bof = rs->eof = false;
        return rs;
    }
    const size_t stride = size_t(rs->stride);
    rs->cells.reserve(stride * 16);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const size_t at = rs->cells.size();
        rs->cells.resize(at + stride);
        // Taken after the resize, which may have moved all the rows. Storing values grows the
        // arena but not the cells, so the pointer holds for the whole row.
        Cell* row = rs->cells.data() + at;
        for (size_t c = 0; c < stride; ++c)
            rs->storeValue(row[c], sqlite3_column_value(st, int(c)));
        ++rs->rows;
    }
    if (rc != SQLITE_DONE)
        db->raise(rc, jetSql.left(200));
    rs->deleted.assign(size_t(rs->rows), 0);
    rs->live = rs->rows;
    if (rs->rows > 0) {
        rs->pos = 0;
        rs->bof = rs->eof = false;
    }
    return rs;
}

} // namespace detail

Recordset Database::OpenRecordset(const QString& source, RecordsetType type)
{
    if (!m_d)
        throw DaoError(err::NotOpen, QStringLiteral("Object invalid or no longer set."));
    m_d->checkOpen();
    QString s = source.trimmed();
    const bool isQuery = s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || s.startsWith(u'(')
                         || s.startsWith(QLatin1String("TRANSFORM"), Qt::CaseInsensitive)
                         || s.startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive);
    if (!isQuery) {
        // Anything not recognised as a statement is a table's name, with or without brackets
        // around it. Left to the default type, a name opens a table-type recordset, with indexes
        // and Seek(), whereas a statement opens a dynaset.
        QString name = s;
        if (name.startsWith(u'[') && name.endsWith(u']'))
            name = name.mid(1, name.size() - 2);
        if (type == dbOpenDefault || type == dbOpenTable)
            return Recordset(openTableRecordset(m_d, name));
        m_d->table(name);   // NoSuchTable for an unknown name
        return Recordset(openQueryRecordset(m_d, QStringLiteral("SELECT * FROM [") + name + u']', nullptr, type));
    }
    if (type == dbOpenTable)
        throw DaoError(err::InvalidOperation, QStringLiteral("Invalid operation."));
    return Recordset(openQueryRecordset(m_d, s, nullptr, type == dbOpenDefault ? dbOpenDynaset : type));
}

Recordset Database::OpenRecordset(const QString& jetSql, const QVariantList& params, RecordsetType type)
{
    if (!m_d)
        throw DaoError(err::NotOpen, QStringLiteral("Object invalid or no longer set."));
    m_d->checkOpen();
    // The overload with parameters always takes its text as a statement, so a table's name is not
    // accepted in its place and a table-type recordset cannot be asked for.
    if (type == dbOpenTable)
        throw DaoError(err::InvalidOperation, QStringLiteral("Invalid operation."));
    return Recordset(openQueryRecordset(m_d, jetSql, &params, type == dbOpenDefault ? dbOpenDynaset : type));
}

// ------------------------------------------------------------- Recordset

RecordsetType Recordset::Type() const { return checked(m_d)->type; }
bool Recordset::Updatable() const { return checked(m_d)->updatable; }

bool Recordset::Eof() const { return checked(m_d)->eof; }
bool Recordset::Bof() const { return checked(m_d)->bof; }
void Recordset::MoveFirst() { checked(m_d)->moveFirst(); }
void Recordset::MoveLast() { checked(m_d)->moveLast(); }
void Recordset::MoveNext() { checked(m_d)->moveNext(); }
void Recordset::MovePrevious() { checked(m_d)->movePrevious(); }

void Recordset::Move(int rows)
{
    auto d = checked(m_d);
    // Move(0) goes nowhere and keeps an edit in progress; it only raises if there is no usable
    // current row.
    if (rows == 0) {
        d->currentRow();
        return;
    }
    // Stops quietly at the end: from the first of 3 rows, Move(5) makes three steps and leaves eof
    // set, where five calls of MoveNext() would raise. Deleted rows are not counted as steps.
    for (int i = 0; i < rows && !d->eof; ++i)
        d->moveNext();
    for (int i = 0; i > rows && !d->bof; --i)
        d->movePrevious();
}

int Recordset::RecordCount() const
{
    auto d = checked(m_d);
    if (!d->isTable())
        return d->live;
    // A table-type holds no list of rows, so the table is counted anew at each call, and rows
    // added by others are included. On a large table this is not a call to make in a loop.
    sqlite3_stmt* st = d->ownedStmt(RecordsetImpl::kCount, [&] {
        return QStringLiteral("SELECT count(*) FROM ") + d->qualifiedTable();
    });
    StmtGuard g(st);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        d->db->raise(rc);
    return sqlite3_column_int(st, 0);
}

Field Recordset::Fields(const QString& name) const
{
    const int i = checked(m_d)->requireField(name);
    // A Field is the recordset and a column number, not a value. It reads whatever row is current
    // when it is used, so one taken before a loop can serve for all its rows.
    return Field(m_d, i);
}

Field Recordset::Fields(int position) const
{
    auto d = checked(m_d);
    if (position < 0 || position >= int(d->cols().size()))
        throw DaoError(err::ItemNotFound, QStringLiteral("Item not found in this collection (%1).").arg(position));
    return Field(m_d, position);
}

quint8 detail::readAsFor(const ColumnMeta& m)
{
    // An expression's value is taken as it is; a declared column's as its
    // type gives it to Value() (a number QVariant read as toDouble() or
    // toLongLong() reads it, a text as toString()).
    if (!m.declared)
        return NumberFromInteger | NumberFromReal | WholeFromInteger | TextAsText;
    switch (m.type) {
    // Integers in these columns are shown as doubles, hence RealFromInteger and no
    // WholeFromInteger. These flags must follow present(): a change to what Value() gives for a
    // type has to be made here as well, or the typed readers will disagree with it.
    case DataType::Double: case DataType::Single: case DataType::Currency:
        return NumberFromInteger | NumberFromReal | RealFromInteger;
    case DataType::Long: case DataType::Integer: case DataType::Byte:
        return NumberFromInteger | WholeFromInteger;
    case DataType::Text: case DataType::Memo:
        return TextAsText;
    // Booleans and dates need converting before they mean anything to the caller, so no shortcut
    // is offered and their non-Null cells are read through Value().
    default:
        return 0;
    }
}

namespace {
// A value of the current row as the typed readers below take it.
struct ValoreCella {
    // Only the member that matches `type` is set. The text is a view and not a copy: its bytes
    // belong to the statement or to the arena, and moving the recordset ends its life.
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    QByteArrayView testo;     // only when asked for
};

[[noreturn, gnu::cold, gnu::noinline]] void itemNotFound(int position)
{
    throw DaoError(err::ItemNotFound, QStringLiteral("Item not found in this collection (%1).").arg(position));
}

// The value at a position of the current row, and what its column lets a
// typed reader take as it stands (ReadAs), for the typed readers below:
// from the statement of a forward-only recordset whose row has not been
// copied, from the cells otherwise. False while the row is being edited or
// added, whose values are the edit buffer's and are read through Value().
// Inlined in each reader: a walk over many rows reads every value here.
template <bool conTesto>
[[gnu::always_inline]] inline bool ValoreLetto(const RecordsetImpl* d, int position, quint8* as, ValoreCella* v)
{
    // This list has one entry per visible column, so the check also keeps the hidden rowid cells
    // out of reach.
    const std::vector<quint8>& readAs = d->columns->readAs;
    if (position < 0 || size_t(position) >= readAs.size()) [[unlikely]]
        itemNotFound(position);
    if (d->mode != RecordsetImpl::None) [[unlikely]]
        return false;
    *as = readAs[size_t(position)];
    if (sqlite3_stmt* st = d->rowInStatement()) [[likely]] {
        // Each value read as the type it is stored in, so none is converted
        // in the statement (a copy of the row made later reads the same);
        // the value once, then its parts, as the copy reads them.
        sqlite3_value* valore = sqlite3_column_value(st, position);
        v->type = sqlite3_value_type(valore);
        switch (v->type) {
        case SQLITE_INTEGER:
            v->i = sqlite3_value_int64(valore);
            break;
        case SQLITE_FLOAT:
            v->d = sqlite3_value_double(valore);
            break;
        case SQLITE_TEXT:
            if constexpr (conTesto) {
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(valore));
                v->testo = QByteArrayView(p, qsizetype(sqlite3_value_bytes(valore)));
            }
            break;
        default:
            break;
        }
        return true;
    }
    // Also the way for a forward-only recordset beyond its ends, where there is no row in the
    // statement: currentRow() raises the error the caller expects.
    const Cell& c = d->currentRow()[position];
    v->type = c.type;
    switch (c.type) {
    case SQLITE_INTEGER:
        v->i = c.i;
        break;
    case SQLITE_FLOAT:
        v->d = c.d;
        break;
    case SQLITE_TEXT:
        if constexpr (conTesto)
            v->testo = QByteArrayView(d->arena.data() + c.s.off, qsizetype(c.s.len));
        break;
    default:
        break;
    }
    return true;
}
} // namespace

namespace {
// A cell read as a double where Value() gives a number of the kinds in
// `daIntero` for an integer cell (and a real one for a real cell).
[[gnu::always_inline]] inline Recordset::NumberRead DoubleLetto(const RecordsetImpl* d, int position, double* value,
                                                                quint8 daIntero)
{
    // Plain is the one answer that sets `value`. Null and Other leave it as it was, and after
    // Other the caller should read the field through Value(), which also covers an open edit.
    quint8 as = 0;
    ValoreCella c;
    if (!ValoreLetto<false>(d, position, &as, &c))
        return Recordset::NumberRead::Other;
    switch (c.type) {
    case SQLITE_NULL:
        return Recordset::NumberRead::Null;
    case SQLITE_INTEGER:
        if (as & daIntero) {
            *value = double(c.i);
            return Recordset::NumberRead::Plain;
        }
        break;
    case SQLITE_FLOAT:
        if (as & NumberFromReal) {
            *value = c.d;
            return Recordset::NumberRead::Plain;
        }
        break;
    default:
        break;
    }
    return Recordset::NumberRead::Other;
}
} // namespace

// The cells Value() gives as a number QVariant, converted as toDouble()
// converts it; anything else goes through Value().
Recordset::NumberRead Recordset::NumberAt(int position, double* value) const
{
    return DoubleLetto(checked(m_d), position, value, NumberFromInteger);
}

// The cells Value() gives as a double QVariant.
Recordset::NumberRead Recordset::RealAt(int position, double* value) const
{
    // A Long column holding 7 gives Other here, since Value() would show an integer, while
    // NumberAt() gives 7.0. A Currency column holding the integer 7 gives 7.0 in both.
    return DoubleLetto(checked(m_d), position, value, RealFromInteger);
}

Recordset::NumberRead Recordset::IntegerAt(int position, qint64* value) const
{
    quint8 as = 0;
    ValoreCella c;
    if (!ValoreLetto<false>(checked(m_d), position, &as, &c))
        return NumberRead::Other;
    if (c.type == SQLITE_NULL)
        return NumberRead::Null;
    // A real number stored in a whole-number column is not cut to fit: even 3.0 gives Other and is
    // left to Value().
    if (c.type == SQLITE_INTEGER && (as & WholeFromInteger)) {
        *value = c.i;
        return NumberRead::Plain;
    }
    return NumberRead::Other;
}

Recordset::NumberRead Recordset::TextAt(int position, QByteArrayView* utf8) const
{
    quint8 as = 0;
    ValoreCella c;
    if (!ValoreLetto<true>(checked(m_d), position, &as, &c))
        return NumberRead::Other;
    if (c.type == SQLITE_NULL)
        return NumberRead::Null;
    // (a text in another encoding is read by Value(), which decodes it)
    if (c.type == SQLITE_TEXT && (as & TextAsText) && isValidUtf8(c.testo.data(), c.testo.size())) {
        *utf8 = c.testo;
        return NumberRead::Plain;
    }
    return NumberRead::Other;
}

int Recordset::FieldCount() const { return int(checked(m_d)->cols().size()); }
// Takes the same forms of a name as Fields(): brackets, a table or alias in front, any case. It
// answers without raising for an unknown name.
bool Recordset::HasField(const QString& name) const { return checked(m_d)->fieldIndex(name) >= 0; }

void Recordset::AddNew() { checked(m_d)->addNew(); }
void Recordset::Edit() { checked(m_d)->edit(); }
void Recordset::Update() { checked(m_d)->update(); }

void Recordset::CancelUpdate()
{
    auto d = checked(m_d);
    if (d->mode == RecordsetImpl::None)
        throw DaoError(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // The buffer is simply no longer used. AutoNumber values taken by AddNew are not returned, so
    // cancelling leaves a gap in the numbering.
    d->cancelEdit();
}

void Recordset::Delete() { checked(m_d)->remove(); }
bool Recordset::EditInProgress() const { return checked(m_d)->mode != RecordsetImpl::None; }

QVariant Recordset::Bookmark() const
{
    auto d = checked(m_d);
    d->requireScrollable();
    const Cell* row = d->currentRow();
    // A rowid finds its row again whatever index is in use. For the other kinds the bookmark is a
    // position among the rows held, and so has a meaning only within this recordset.
    if (d->isTable())
        return qint64(row[d->stride - 1].i);
    return qint64(d->pos);
}

void Recordset::setBookmark(const QVariant& bookmark)
{
    auto d = checked(m_d);
    d->requireScrollable();
    bool ok = false;
    const qint64 b = bookmark.toLongLong(&ok);
    if (!ok)
        throw DaoError(err::InvalidBookmark, QStringLiteral("Not a valid bookmark."));
    // A value that is no number is refused before this line and leaves the edit alone; from here
    // the edit is lost even if the row is not found.
    d->cancelEdit();
    if (d->isTable()) {
        // When the row is gone the fetch changes nothing, and the recordset stays on the row it
        // had.
        if (!d->tableFetchRowid(b))
            throw DaoError(err::RecordDeleted, QStringLiteral("Record is deleted."));
        d->bof = d->eof = false;
        return;
    }
    if (b < 0 || b >= d->rows)
        throw DaoError(err::InvalidBookmark, QStringLiteral("Not a valid bookmark."));
    if (d->deleted[size_t(b)])
        throw DaoError(err::RecordDeleted, QStringLiteral("Record is deleted."));
    d->pos = int(b);
    d->bof = d->eof = false;
}

QVariant Recordset::LastModified() const
{
    auto d = checked(m_d);
    // Nothing has been written through this recordset yet. Deleting a record does not set it; only
    // Update() does.
    if (d->lastModified.isNull())
        throw DaoError(err::InvalidBookmark, QStringLiteral("Not a valid bookmark."));
    return d->lastModified;
}

void Recordset::setIndex(const QString& indexName)
{
    auto d = checked(m_d);
    if (!d->isTable())
        throw DaoError(err::InvalidOperation, QStringLiteral("Operation is not supported for this type of object."));
    const IndexDef* ix = d->table->def.index(indexName);
    if (!ix)
        throw DaoError(err::NotAnIndex, QStringLiteral("'%1' isn't an index in this table.").arg(indexName));
    d->cancelEdit();
    d->indexName = ix->name;
    QStringList keys = ix->fields;
    // Drops the statements of the old index and takes the new keys. No row is fetched, so the
    // cells still hold the current row, and the next step starts from its values in the new key
    // columns.
    d->setIndexKeys(keys);
    // The current row stays current; its neighbours are now by this index.
}

QString Recordset::Index() const { return checked(m_d)->indexName; }

void Recordset::Seek(const QString& comparison, const QVariantList& keys)
{
    auto d = checked(m_d);
    if (!d->isTable())
        throw DaoError(err::InvalidOperation, QStringLiteral("Operation is not supported for this type of object."));
    if (d->indexName.isEmpty())
        throw DaoError(err::NoIndexSet, QStringLiteral("Operation invalid without a current index."));
    const int nk = int(d->keyCols.size());
    const int p = int(keys.size());
    // Fewer keys than the index has are allowed and compare the leading columns only: on an index
    // (a, b), one key seeks by a. None at all, or more than there are columns, is an error.
    if (p < 1 || p > nk)
        throw DaoError(err::InvalidArgument, QStringLiteral("Invalid argument."));
    const QString op = comparison.trimmed();
    int opCode;
    if (op == u"=") opCode = 0;
    else if (op == u">=") opCode = 1;
    else if (op == u">") opCode = 2;
    else if (op == u"<=") opCode = 3;
    else if (op == u"<") opCode = 4;
    else throw DaoError(err::InvalidArgument, QStringLiteral("Invalid argument."));
    d->cancelEdit();
    // Key values convert as they would be stored in their columns.
    QVariantList converted;
    converted.reserve(p);
    for (int k = 0; k < p; ++k) {
        const ColumnMeta& m = d->cols()[size_t(d->keyCells[size_t(k)])];
        // A Null equals nothing and comes neither before nor after anything in SQL, so the search
        // ends as one without a match, and no statement is run.
        if (keys[k].isNull()) {
            d->noMatch = true;
            d->hasCurrent = false;
            d->bof = d->eof = true;
            return;
        }
        try {
            // With the size set to 0, a text longer than the column is not refused as too large to
            // store. It is sought like any other and simply matches nothing under "=".
            ColumnMeta unsized = m;
            unsized.size = 0;
            converted.append(RecordsetImpl::storage(unsized, keys[k]));
        } catch (const DaoError&) {
            throw DaoError(err::TypeMismatchCriteria,
                           QStringLiteral("Data type mismatch in criteria expression ('%1').").arg(m.name));
        }
    }
    // The operator and the number of keys decide the SQL text, so both are in the key; the values
    // are bound below. Searching again with the same operator reuses the statement.
    const quint64 key = (quint64(RecordsetImpl::kSeek) << 56) | (quint64(opCode) << 8) | quint64(p);
    sqlite3_stmt* st = d->ownedStmt(key, [&] {
        QStringList l, r;
        for (int k = 0; k < p; ++k) {
            l.append(quoteIdent(d->keyCols[k]));
            r.append(QStringLiteral("?%1").arg(k + 1));
        }
        QString cond;
        // Among rows that match, the order of the index decides, with the rowid last, so "=" finds
        // the first of several duplicates and MoveNext() goes on to the others.
        if (opCode == 0) {
            QStringList eq;
            for (int k = 0; k < p; ++k)
                eq.append(l[k] + QStringLiteral(" = ") + r[k]);
            cond = eq.join(QStringLiteral(" AND "));
        } else {
            // The entries stand in the order of the operation codes above. Several keys are
            // compared as one row value, column after column. With keys 3, 10, 10 and 12 in the
            // table, "<=" 10 ends on the second 10 and "<" 10 on the 3.
            static const char* const ops[] = {"=", ">=", ">", "<=", "<"};
            cond = p == 1 ? l[0] + u' ' + QLatin1String(ops[opCode]) + u' ' + r[0]
                          : u'(' + l.join(u',') + QStringLiteral(") ") + QLatin1String(ops[opCode]) + QStringLiteral(" (")
                                + r.join(u',') + u')';
        }
        // "<" and "<=" search backwards from the end of the index.
        return d->selectHead() + QStringLiteral(" WHERE ") + cond + QStringLiteral(" ORDER BY ")
               + d->orderList(opCode >= 3) + QStringLiteral(" LIMIT 1");
    });
    for (int k = 0; k < p; ++k)
        bindValue(st, k + 1, converted[k]);
    if (d->fetchInto(st)) {
        d->noMatch = false;
        d->bof = d->eof = false;
    } else {
        // A search that fails leaves no current record, not the one held before. NoMatch() has to
        // be looked at before any field is read, and it takes another Seek, a MoveFirst or
        // MoveLast, or a bookmark to have a position again.
        d->noMatch = true;
        d->hasCurrent = false;
        d->bof = d->eof = true;
    }
}

bool Recordset::NoMatch() const { return checked(m_d)->noMatch; }

void Recordset::Close()
{
    if (!m_d)
        return;
    // The statements are let go first, through the database the recordset keeps holding. Fields
    // share this same object, so they raise "Object invalid or no longer set" from now on. Closing
    // twice is harmless, since there is nothing left to release.
    m_d->finalizeOwned();
    m_d->releaseForward();
    m_d->closed = true;
}

// ----------------------------------------------------------------- Field

QString Field::Name() const { return checked(m_rs)->cols()[size_t(m_col)].name; }

DataType Field::Type() const
{
    auto d = checked(m_rs);
    const ColumnMeta& m = d->cols()[size_t(m_col)];
    if (m.declared)
        return m.type;
    // An expression is typed by its value.
    QVariant v;
    // The answer can change from row to row, and with no readable current row it is Text rather
    // than an error. A Null is reported as Text too, as it carries no type.
    try {
        v = d->rawValue(d->currentRow()[m_col]);
    } catch (const DaoError&) {
        return DataType::Text;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: return DataType::Long;
    case QMetaType::Double: return DataType::Double;
    default: return DataType::Text;
    }
}

int Field::Size() const { return checked(m_rs)->cols()[size_t(m_col)].size; }
QString Field::SourceTable() const { return checked(m_rs)->cols()[size_t(m_col)].table; }
QVariant Field::Value() const
{
    const RecordsetImpl* d = checked(m_rs);
    // The common case, a row as read: straight to its cell.
    if (d->mode == RecordsetImpl::None)
        return d->present(m_col, d->currentRow()[m_col]);
    // An edit or a new row is open: the buffer decides, column by column, whether its value or the
    // one of the row is shown.
    return d->value(m_col);
}
bool Field::isNull() const { return checked(m_rs)->isNullAt(m_col); }
void Field::setValue(const QVariant& v) { checked(m_rs)->setValue(m_col, v); }

} // namespace dao
