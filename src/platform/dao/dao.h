#pragma once
// Data access in the shape of DAO on Jet, over an SQLCipher file.
//
// Workspace -> Database -> Recordset -> Field, as the windows' algorithms
// expect them. Objects are cheap handles over shared state (like DAO object
// references): copying a Recordset copies the reference, not the rows.
//
// Statements are Jet SQL (see translateJetSql): LIKE takes Jet's wildcards
// (* ? # [a-z] [!x]; '%' and '_' are plain characters), text compares and
// sorts without regard to case and accents, and a text written into a
// number or date column converts under Italian regional settings.
//
// Values are QVariant; a null QVariant (QVariant()) is Null.
//   Text/Memo -> QString, Boolean -> bool, Byte/Integer/Long -> int/qint64,
//   Single/Double/Currency -> double, Date -> QDateTime (or QDate when there is
//   no time part).

#include "platform/NumberedError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QByteArrayView>
#include <QList>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace dao {

// Jet field types, numbered as DAO numbers them.
enum class DataType {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5,
    Single = 6, Double = 7, Date = 8, Text = 10, Memo = 12
};

// The types that hold a number: Byte, Integer, Long, Currency, Single and
// Double (not Boolean, nor Date).
inline bool IsNumericType(DataType t)
{
    return t == DataType::Byte || t == DataType::Integer || t == DataType::Long || t == DataType::Currency
           || t == DataType::Single || t == DataType::Double;
}

// A forward-only recordset is read as it is walked: it holds one row at a
// time (no MovePrevious, MoveFirst, MoveLast or bookmarks; RecordCount is
// the rows walked so far) and keeps its statement open, so its reads see
// one state of the file, until its end, Close or its last handle goes. For
// long reads whose rows are used once; a statement that reads another file
// is read whole, as a snapshot.
enum RecordsetType { dbOpenDefault = 0, dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4,
                     dbOpenForwardOnly = 8 };
enum ExecuteOption { dbFailOnError = 128 };

// How long a statement waits for a lock another session holds on the file
// before it fails as Locked: the one patience of every piece of work with
// the archive (the retry helpers wait no longer in all).
inline constexpr int kLockWaitMs = 5000;

// Jet-style error numbers raised by the layer.
namespace err {
constexpr int TypeMismatch = 13;           // VB conversion of a value
constexpr int NoCurrentRecord = 3021;      // EOF/BOF or deleted row
constexpr int DuplicateKey = 3022;         // unique index violated
constexpr int NotOpen = 3420;              // object invalid or no longer set
constexpr int ConversionError = 3421;      // text that is no number/date into such a field
constexpr int UpdateWithoutEdit = 3020;    // Update or CancelUpdate without AddNew or Edit
constexpr int ItemNotFound = 3265;         // item not found in this collection (field, index)
constexpr int NoSuchTable = 3078;          // the engine cannot find the input table or query
constexpr int SyntaxError = 3075;          // syntax error in query expression
constexpr int NotUpdatable = 3027;         // database or object is read-only
constexpr int NotValidPassword = 3031;     // not a valid password
constexpr int CannotOpen = 3024;           // could not find or open the file
constexpr int Locked = 3260;               // couldn't update; locked by another user
constexpr int NoIndexSet = 3019;           // operation invalid without a current index
constexpr int Generic = 3000;              // reserved error (anything else from the engine)
constexpr int TableExists = 3010;          // make-table query onto an existing table
constexpr int DiskFull = 3026;             // not enough space on disk
constexpr int TooFewParameters = 3061;     // unknown name in a statement, or missing '?' values
constexpr int CannotExecuteSelect = 3065;  // Execute given a SELECT
constexpr int CharactersAfterEnd = 3142;   // a second statement after ';'
constexpr int FieldTooSmall = 3163;        // text longer than the Text field's size
constexpr int RecordDeleted = 3167;        // the current row has been deleted
constexpr int WriteConflict = 3197;        // the row was changed by another session since it was read
constexpr int DatabaseExists = 3204;       // CreateDatabase onto an existing file
constexpr int InvalidOperation = 3219;     // e.g. a table-type recordset over a SELECT
constexpr int RequiredValue = 3314;        // Null into a required (NOT NULL) field
constexpr int ValidationRule = 3317;       // another constraint of the table
constexpr int InvalidArgument = 3001;      // e.g. Seek with an unknown comparison
constexpr int NotAnIndex = 3800;           // setIndex with a name the table has no index of
constexpr int InvalidBookmark = 3159;      // not a valid bookmark
constexpr int TypeMismatchCriteria = 3464; // a Seek key that cannot convert to its column
constexpr int TransactionLost = 3034;      // the engine ended the open transaction; its writes are gone
constexpr int NumberingExhausted = 3851;   // a table's AutoNumber has reached the largest Long
}

class DaoError : public NumberedError {
public:
    DaoError(int number, const QString& description);
};

// AddNew on a table whose AutoNumber has reached the largest number a Long
// holds (2147483647): the next number would not fit the Long columns that
// refer to the row, so no number is given and no row is added. Carries the
// table and the file, for a refusal that names them.
class NumberingExhausted : public DaoError {
public:
    NumberingExhausted(const QString& table, const QString& file);
    QString table() const { return m_table; }
    QString file() const { return m_file; }

private:
    QString m_table;
    QString m_file;
};

struct FieldDef {
    QString name;
    DataType type = DataType::Text;
    int size = 0;              // defined size of Text fields; 0 otherwise
    bool autoNumber = false;
    bool required = false;
};

struct IndexDef {
    QString name;              // the Jet name, e.g. "PrimaryKey", "Id_Prodotto"
    QStringList fields;        // key fields in index order
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    const FieldDef* field(const QString& name) const;   // case-insensitive, nullptr when absent
    const IndexDef* index(const QString& name) const;
};

class Recordset;
class Database;
class Workspace;

// One column of the current row of a recordset.
class Field {
public:
    QString Name() const;
    DataType Type() const;
    int Size() const;
    QString SourceTable() const;        // table the column comes from, empty for expressions
    QVariant Value() const;
    bool isNull() const;
    // Writing converts as Jet does under Italian regional settings:
    // "1.234,5" into a number field is 1234.5, "05/03/2024" into a date field
    // is 5 March 2024; a text that is no number/date raises ConversionError
    // (the empty text too: write Null for an empty box). A text longer than
    // a Text field's size raises FieldTooSmall.
    void setValue(const QVariant& v);
    Field& operator=(const QVariant& v) { setValue(v); return *this; }
    operator QVariant() const { return Value(); }
private:
    friend class Recordset;
    Field(std::shared_ptr<struct RecordsetImpl> rs, int column) : m_rs(std::move(rs)), m_col(column) {}
    std::shared_ptr<struct RecordsetImpl> m_rs;
    int m_col;
};

class Recordset {
public:
    Recordset() = default;
    bool isValid() const { return bool(m_d); }
    RecordsetType Type() const;
    bool Updatable() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    int RecordCount() const;            // rows of the recordset (after any AddNew/Delete)

    // Fields: by name without regard to case, by "Table.Column", or by position.
    Field Fields(const QString& name) const;
    Field Fields(int position) const;
    Field operator[](const QString& name) const { return Fields(name); }
    Field operator[](int position) const { return Fields(position); }
    int FieldCount() const;
    bool HasField(const QString& name) const;

    // The current row's value at `position` read as a number without
    // building a QVariant, for loops that convert every value at once:
    // Plain with *value set for a stored number (what Value().toDouble()
    // gives), Null for Null, Other when the value needs Fields(position).
    // Value() (text, a Boolean, a date, a row being edited). Raises as
    // Fields(position).Value() does.
    enum class NumberRead { Plain, Null, Other };
    NumberRead NumberAt(int position, double* value) const;
    // The same where Value() gives a double: Plain with *value set for a
    // number in a column of a real type or a real of an expression (Value()
    // is a double QVariant holding it), Null for Null, Other for anything
    // else.
    NumberRead RealAt(int position, double* value) const;
    // The same for a whole number, as keys are read: Plain with *value set
    // for an integer stored in a column of a whole-number type or in an
    // expression (what Value().toLongLong() gives), Null for Null, Other for
    // anything else.
    NumberRead IntegerAt(int position, qint64* value) const;
    // The current row's text at `position` as the UTF-8 bytes it is stored
    // in, without building a QString: Plain with *utf8 set (valid until the
    // row changes) for a text of a Text or Memo column or of an expression
    // (what Value().toString() gives, as UTF-8), Null for Null, Other for
    // anything else.
    NumberRead TextAt(int position, QByteArrayView* utf8) const;

    // Editing (table-type and dynaset only).
    void AddNew();                      // an AutoNumber field already holds its new value
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();                      // current row; the position stays on it (deleted) until a move
    bool EditInProgress() const;

    QVariant Bookmark() const;
    void setBookmark(const QVariant& bookmark);
    QVariant LastModified() const;      // bookmark of the row last added or changed

    // Table-type recordsets: a named index of this table and Seek on it.
    void setIndex(const QString& indexName);
    QString Index() const;
    // comparison: "=", ">=", ">", "<=", "<"; keys in the index's field order
    // (fewer keys than index fields compare on a prefix).
    void Seek(const QString& comparison, const QVariantList& keys);
    void Seek(const QString& comparison, const QVariant& key) { Seek(comparison, QVariantList{key}); }
    bool NoMatch() const;

    void Close();

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<struct RecordsetImpl> d) : m_d(std::move(d)) {}
    std::shared_ptr<struct RecordsetImpl> m_d;
};

class Database {
public:
    Database() = default;
    bool isOpen() const;
    QString Name() const;               // full path of the file
    void Close();

    // Runs a Jet statement. Without dbFailOnError a row that breaks a
    // constraint is skipped, as Jet does; syntax and other errors still raise.
    void Execute(const QString& jetSql, int options = 0);
    // The same with positional parameters for '?' placeholders that are not
    // inside a LIKE pattern (bound, never spliced into the text).
    void Execute(const QString& jetSql, const QVariantList& params, int options = dbFailOnError);
    int RecordsAffected() const;

    // source: a table name (default table-type) or a Jet SELECT (default dynaset).
    Recordset OpenRecordset(const QString& source, RecordsetType type = dbOpenDefault);
    Recordset OpenRecordset(const QString& jetSql, const QVariantList& params,
                            RecordsetType type = dbOpenDynaset);

    // The table definitions (TableDefs walk).
    QStringList TableNames() const;
    TableDef TableDefs(const QString& tableName) const;  // raises NoSuchTable

    Workspace workspace() const;
    sqlite3* handle() const;            // the raw connection, for benchmarks and tools

private:
    friend class Workspace;
    explicit Database(std::shared_ptr<struct DatabaseImpl> d) : m_d(std::move(d)) {}
    std::shared_ptr<struct DatabaseImpl> m_d;
};

// Starts deriving the key that opening the file with this password needs,
// on a thread of its own, so that the slow derivation overlaps the caller's
// other work; the opening waits for it when it is not done yet. Nothing
// happens for a file that cannot be read.
void PrepareKey(const QString& path, const QString& password);

// Readies the cipher library once, on the calling thread: its configuration
// read and the algorithms an archive's pages are read and written with looked
// up, which the library otherwise does on the first opening of an archive.
void PrepareCrypto();

// A session with its own connection(s) and transaction level.
class Workspace {
public:
    explicit Workspace(const QString& name = QStringLiteral("WS"));
    QString Name() const;

    // Opens the file with the database password; a wrong password raises
    // NotValidPassword, a missing file CannotOpen.
    Database OpenDatabase(const QString& path, const QString& password, bool readOnly = false);
    // Opens a file nothing may change, nor add a file beside: read-only,
    // without locks, never reading, rolling back or making a journal or a
    // log beside it (a backup looked at where it lies). The engine reads the
    // file's own bytes, whatever journal mode it declares.
    Database OpenDatabaseImmutable(const QString& path, const QString& password);
    // Makes a new, empty, keyed database file (the exchange database).
    Database CreateDatabase(const QString& path, const QString& password);

    void BeginTrans();                  // nested calls are savepoints
    void CommitTrans();
    void Rollback();                    // nothing open: does nothing
    int TransactionLevel() const;
    void Close();

private:
    friend class Database;
    explicit Workspace(std::shared_ptr<struct WorkspaceImpl> d) : m_d(std::move(d)) {}
    std::shared_ptr<struct WorkspaceImpl> m_d;
};

// The Jet dialect, rewritten for SQLite (exposed for tests and tools).
QString translateJetSql(const QString& jetSql);

// Registers the Jet functions (IIf, Nz, Format, Val, ...), the case- and
// accent-insensitive collation "JETTEXT" and Jet's LIKE on a raw connection.
// Every connection the layer opens has them; the build tool of the supplied
// file calls it too.
void registerJetFunctions(sqlite3* db);

// Safe literals for statements built as text.
QString sqlTextLiteral(const QString& text);     // 'text' with quotes doubled
QString sqlNumberLiteral(double value);          // C-locale number, never quoted

// Raises the Jet-style error for a failure `rc` of the engine on a raw
// connection, as the layer's own statements do: busy or locked 3260, disk
// full 3026, read-only 3027, not a database 3031, and the rest. For tools
// and maintenance work that run the engine directly.
[[noreturn]] void raiseEngineError(sqlite3* db, int rc, const QString& context = {});

// Jet type <-> declared SQLite column type of the schema catalogue.
DataType dataTypeFromDeclared(const QString& declared, int* size = nullptr);

} // namespace dao
