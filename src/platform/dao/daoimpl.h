#pragma once
// Internal state behind the Workspace, Database and Recordset handles.

#include "dao.h"
#include "jetsql.h"

#include <sqlcipher/sqlite3.h>

#include <QHash>
#include <QVariant>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dao {

struct WorkspaceImpl;

namespace detail {

// One table of the catalogue, with what the layer needs beyond TableDef.
struct TableInfo {
    TableDef def;
    QString autoColumn;          // the AutoNumber column, or empty
    QStringList declared;        // declared column types, as in the DDL
    QStringList orderColumns;    // default order: PrimaryKey fields, or empty for rowid
    QHash<QString, int> fieldByName;   // lower-case name -> position in def.fields
    const FieldDef* field(const QString& name) const
    {
        auto it = fieldByName.constFind(name.toLower());
        return it == fieldByName.constEnd() ? nullptr : &def.fields[*it];
    }
};

// One column of a SELECT's result, as a recordset presents it.
struct ColumnMeta {
    QString name;          // result column name
    QString table;         // table the column comes from ("" for expressions)
    QString schema;        // "main" or an attached alias
    QString origin;        // column name in that table
    QString qualifier;     // the table's alias in the statement, when it has one
    DataType type = DataType::Text;
    int size = 0;
    bool declared = false; // false: an expression, typed by its value
    bool autoNumber = false;
    int source = -1;       // index into RecordsetImpl::sources, -1 read-only
};

// The columns of a result with the name hash of each (for field lookup).
// Recordsets of one statement share them.
struct ResultColumns {
    std::vector<ColumnMeta> meta;
    std::vector<quint32> hash;
    // For each column, the kinds of stored value a typed reader takes as
    // they stand (ReadAs bits), fixed by the column's type once for all rows.
    std::vector<quint8> readAs;
};

// The kinds of stored value a typed reader of a column takes without
// converting them (Recordset::NumberAt, IntegerAt, TextAt): anything else
// is read the general way, through the field's value.
enum ReadAs : quint8 {
    NumberFromInteger = 1,  // an integer, read as a number
    NumberFromReal = 2,     // a real
    WholeFromInteger = 4,   // an integer, read as a whole number
    TextAsText = 8,         // a text, as its UTF-8 bytes
    RealFromInteger = 16    // an integer, read as the double Value() gives
};
quint8 readAsFor(const ColumnMeta& m);

// The visible columns of a statement, read from the prepared statement the
// first time it opens a recordset: its text names the same columns every
// time, so later opens take them from here instead of building the names
// and types again.
struct ColumnCache {
    sqlite3_stmt* stmt = nullptr;      // the statement they were read from
    std::shared_ptr<const ResultColumns> columns;
};

// Prepared statements kept for reuse, least recently used dropped first.
class StatementCache {
public:
    ~StatementCache() { clear(); }
    sqlite3_stmt* find(const QByteArray& sql);
    // Takes the statement out of the cache (nullptr when it holds none): a
    // reader that keeps it running owns it until it gives it back.
    sqlite3_stmt* take(const QByteArray& sql);
    bool contains(const QByteArray& sql) const { return m_map.contains(sql); }
    void put(const QByteArray& sql, sqlite3_stmt* stmt);
    void clear();

private:
    static constexpr size_t kCapacity = 96;
    std::list<std::pair<QByteArray, sqlite3_stmt*>> m_order;
    QHash<QByteArray, std::list<std::pair<QByteArray, sqlite3_stmt*>>::iterator> m_map;
};

// Resets a statement when it goes out of scope, releasing its read lock.
struct StmtGuard {
    sqlite3_stmt* stmt;
    explicit StmtGuard(sqlite3_stmt* s) : stmt(s) {}
    ~StmtGuard()
    {
        if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    StmtGuard(const StmtGuard&) = delete;
    StmtGuard& operator=(const StmtGuard&) = delete;
};

void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
// Binds a statement's parameters in order; a count other than the one the
// statement asks for is "too few parameters".
void bindParameters(sqlite3_stmt* st, const QVariantList* params);

} // namespace detail

struct DatabaseImpl {
    sqlite3* db = nullptr;
    QString path;
    QByteArray key;                 // kept to open other files with the same key; never shown
    bool readOnly = false;
    std::shared_ptr<WorkspaceImpl> ws;
    int recordsAffected = 0;
    int txLevel = 0;                // transaction depth applied to this connection
    // The engine ended the transaction of the open levels by itself (a
    // trigger's RAISE(ROLLBACK), some I/O and full-disk failures): their
    // writes are gone. Until the caller rolls those levels back, no write and
    // no commit is taken (checkTransaction).
    bool transactionLost = false;
    bool committing = false;        // our own COMMIT is running (the commit hook lets it pass)
    detail::StatementCache statements;
    QHash<QString, std::shared_ptr<const detail::TableInfo>> catalogue;
    QHash<QString, QString> attached;   // alias -> path
    struct Final {
        QString sql;
        QByteArray utf8;                     // sql as the engine takes it
        QString order;                       // the ORDER BY added for key order
        QHash<int, QString> replace;         // converted literals
        std::shared_ptr<const detail::Translation> tr;
        std::shared_ptr<detail::ColumnCache> columns;   // filled by the first open
    };
    QHash<QString, Final> finals;       // Jet text -> final SQLite text

    ~DatabaseImpl();
    void close();
    void checkOpen() const;

    // Raises the Jet-style error for the connection's last failure.
    [[noreturn]] void raise(int rc, const QString& context = {}) const;
    void exec(const char* sql);
    // Raises TransactionLost when the workspace counts an open transaction
    // on this file and the engine no longer holds one.
    void checkTransaction();
    // Watches the commits of the connection: none but ours while a level is open.
    void watchCommits();
    sqlite3_stmt* prepare(const QString& sql);          // cached; use with StmtGuard
    sqlite3_stmt* prepare(const QByteArray& utf8);      // the same from the UTF-8 text
    sqlite3_stmt* prepareOwned(const QString& sql);     // caller finalizes
    // The cached statement taken out of the cache, or a new one: the caller
    // gives it back (giveBack) or finalizes it.
    sqlite3_stmt* takeStatement(const QByteArray& utf8);
    void giveBack(const QByteArray& utf8, sqlite3_stmt* st, quint64 generation);
    // Counts the changes of the file's tables: a statement prepared before
    // one still names the columns it was built with (until it next runs), so
    // none is kept across it.
    quint64 schemaGeneration = 0;
    void schemaChanged();
    void runOnce(const QString& sql);                    // prepared, stepped to its end, finalized

    std::shared_ptr<const detail::TableInfo> table(const QString& name);    // raises NoSuchTable
    std::shared_ptr<const detail::TableInfo> findTable(const QString& name);
    std::shared_ptr<const detail::TableInfo> findTable(const QString& schema, const QString& name);
    void invalidateCatalogue();

    // The final SQLite text of a Jet statement for this file (catalogue-aware).
    const Final& finalSql(const QString& jetSql);
    void attachExternals(const detail::Translation& tr);
    void detachExternals();
    void runMakeTable(const detail::Translation& tr);
    void execute(const QString& jetSql, const QVariantList* params, int options);
};

struct WorkspaceImpl {
    QString name;
    int level = 0;
    std::vector<std::weak_ptr<DatabaseImpl>> databases;
    std::vector<std::shared_ptr<DatabaseImpl>> live();
};

} // namespace dao
