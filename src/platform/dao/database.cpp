// Workspaces, databases, the schema catalogue and the error mapping.

#include "daoimpl.h"
#include "jetvalues.h"
#include "keyderivation.h"
#include "platform/file/LetturaFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <system_error>

namespace dao {

using detail::Assignment, detail::ColumnCache, detail::ExternalFile, detail::StmtGuard,
      detail::TableInfo, detail::Token, detail::Translation, detail::bindValue, detail::quoteIdent,
      detail::translateJet;

// Runs Jet-style SQL on SQLCipher files behind the Workspace and Database handles. A statement
// goes from execute through finalSql, which translates it and fits literals and row order to the
// catalogue, to a cached prepared statement; engine failures come back as DaoError through raise
// and raiseEngineError. A workspace holds weak references to its open files and moves them through
// BEGIN, savepoints and COMMIT together, each connection recording in txLevel how deep it is. A
// change of the tables has to go through schemaChanged, because cached statements, catalogue
// entries and final texts depend on one another. Opening a keyed file derives its key once per
// password and salt and shares the result.
DaoError::DaoError(int number, const QString& description)
    : NumberedError(number, description, QStringLiteral("%1: %2").arg(number).arg(description))
{
}

// The limit in the text is 2^31 - 1, the largest signed 32-bit number. Table and file are also
// stored as members, apart from the message.
NumberingExhausted::NumberingExhausted(const QString& table, const QString& file)
    : DaoError(err::NumberingExhausted,
               QStringLiteral("The numbering of table '%1' has reached its end (2147483647).").arg(table)),
      m_table(table), m_file(file)
{
}

// Scans in order and returns the first name equal without regard to case, or nullptr. The pointer
// leads into fields, so it dies with this TableDef or when the list changes.
const FieldDef* TableDef::field(const QString& name) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Same contract as field(): a case-blind match, nullptr when there is none, and a pointer that
// lives no longer than the indexes list.
const IndexDef* TableDef::index(const QString& name) const
{
    for (const IndexDef& i : indexes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

namespace detail {

// The cache keeps ownership of what it returns: a later put may finalize the statement by eviction
// and clear finalizes it at once, so a caller uses it right away and does not hold it across other
// statements.
sqlite3_stmt* StatementCache::find(const QByteArray& sql)
{
    auto it = m_map.find(sql);
    if (it == m_map.end())
        return nullptr;
    // Splicing moves the node to the front without copying it, and list iterators survive that, so
    // the iterator stored in m_map stays right.
    m_order.splice(m_order.begin(), m_order, *it);
    return (*it)->second;
}

// Ownership passes to the caller: the entry leaves both containers without being finalized, so
// eviction and clear can no longer reach a statement that is still running.
sqlite3_stmt* StatementCache::take(const QByteArray& sql)
{
    auto it = m_map.find(sql);
    if (it == m_map.end())
        return nullptr;
    sqlite3_stmt* st = (*it)->second;
    // The list node goes first because its iterator is read from the map entry, which the next
    // line destroys.
    m_order.erase(*it);
    m_map.erase(it);
    return st;
}

// The text must not be in the cache already. A second insert would point the map at the new node
// and leave the older one in the list; prepare comes here after a failed find, and giveBack asks
// contains first.
void StatementCache::put(const QByteArray& sql, sqlite3_stmt* stmt)
{
    m_order.emplace_front(sql, stmt);
    m_map.insert(sql, m_order.begin());
    // With 96 entries held, a 97th makes the size 97 and the one at the back, the longest unused,
    // is finalized. The map entry is removed before pop_back because its key is read from that
    // node.
    while (m_order.size() > kCapacity) {
        sqlite3_finalize(m_order.back().second);
        m_map.remove(m_order.back().first);
        m_order.pop_back();
    }
}

// Finalizes each statement still held, so a pointer obtained from prepare is dead afterwards.
// Statements handed out by take are not in the list and are untouched.
void StatementCache::clear()
{
    for (auto& p : m_order)
        sqlite3_finalize(p.second);
    m_order.clear();
    m_map.clear();
}

// Positions count from 1, as SQLite numbers parameters. The stored class follows the QVariant's
// type, so the same number given as text is bound as text.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    // Tested before the type, so a null variant of a date, number or text type is bound as NULL
    // and not as zero or an empty string.
    if (v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1, the value Jet and VB use, so comparisons with -1 in existing
        // queries hold; convertedLiteral writes the same number.
        sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
        return;
    case QMetaType::LongLong:
        // The keys most statements bind, taken as they are held.
        sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData()));
        return;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData()));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    // An unsigned 64-bit value may exceed what SQLite's signed integer holds (18446744073709551615
    // against 9223372036854775807), so these types are bound as reals.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QDate:
        {
            const QByteArray u = isoText(v.toDate()).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The buffer ends with
            // this block, long before the statement is stepped; the text and blob cases below rely
            // on the same copy.
            sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        return;
    case QMetaType::QDateTime:
        {
            const QByteArray u = isoText(v.toDateTime()).toUtf8();
            sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        return;
    case QMetaType::QByteArray:
        {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        return;
    default:
        {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    }
}

// A null list counts as zero parameters, so a statement without placeholders runs with nullptr or
// with an empty list.
void bindParameters(sqlite3_stmt* st, const QVariantList* params)
{
    // SQLite reports the highest parameter number, not the number of marks: a text using ?1 twice
    // expects one value. Too many values raise the same error as too few.
    const int expected = sqlite3_bind_parameter_count(st);
    const int given = params ? int(params->size()) : 0;
    if (expected != given)
        throw DaoError(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    for (int i = 0; i < given; ++i)
        bindValue(st, i + 1, params->at(i));
}

} // namespace detail

namespace {

[[noreturn]] void notOpen()
{
    throw DaoError(err::NotOpen, QStringLiteral("Object invalid or no longer set."));
}

// Gives the rest of the message after the prefix, or an empty string when the prefix is absent,
// which lets raiseEngineError use isEmpty as its test for a match.
QString stripPrefix(const QString& msg, const char* prefix)
{
    return msg.startsWith(QLatin1String(prefix)) ? msg.mid(int(qstrlen(prefix))) : QString();
}

} // namespace

// ----------------------------------------------------------------- errors

namespace {

[[noreturn]] void raiseTransactionLost()
{
    throw DaoError(err::TransactionLost,
                   QStringLiteral("The transaction was rolled back by the database engine; its changes were not saved."));
}

} // namespace

// Reads the error held by the connection, so it must come before another engine call replaces that
// error.
void DatabaseImpl::raise(int rc, const QString& context) const
{
    // A commit the watch refused: the transaction the caller counts on is gone.
    if (transactionLost && db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_COMMITHOOK)
        raiseTransactionLost();
    raiseEngineError(db, rc, context);
}

void DatabaseImpl::checkTransaction()
{
    checkOpen();
    // Autocommit being on means that SQLite has no transaction open, which contradicts a txLevel
    // above 0. The finding is kept in transactionLost, so each later check fails too until
    // Rollback brings the file down to level 0.
    if (txLevel > 0 && (transactionLost || sqlite3_get_autocommit(db))) {
        transactionLost = true;
        raiseTransactionLost();
    }
}

void DatabaseImpl::watchCommits()
{
    // A write the engine runs on its own while a level is open (the
    // transaction having been rolled back under the caller) would commit
    // outside the caller's transaction: it is turned back.
    sqlite3_commit_hook(
        db,
        [](void* p) -> int {
            auto* d = static_cast<DatabaseImpl*>(p);
            if (d->txLevel > 0 && !d->committing) {
                d->transactionLost = true;
                return 1;
            }
            return 0;
        },
        this);
}

// Tries the most specific evidence first: the number a Jet function put into the message, then the
// extended code, then the primary code, then the wording. The order matters, since a duplicate key
// is also a plain SQLITE_CONSTRAINT and would otherwise be reported as a validation rule. It does
// not return.
void raiseEngineError(sqlite3* db, int rc, const QString& context)
{
    const QString path = db && sqlite3_db_filename(db, "main")
                             ? QString::fromUtf8(sqlite3_db_filename(db, "main"))
                             : QString();
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    // Errors raised by the Jet functions carry their VB number: "[13] Type mismatch".
    if (msg.startsWith(u'[')) {
        // For "[13] Type mismatch" the bracket closes at position 3: mid(1, 2) is "13" and mid(5)
        // is "Type mismatch", skipping the bracket and the blank. If no number stands between the
        // brackets, the message goes on to the tests below.
        const int close = int(msg.indexOf(u']'));
        bool ok = false;
        const int n = msg.mid(1, close - 1).toInt(&ok);
        if (ok)
            throw DaoError(n, msg.mid(close + 2));
    }
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        throw DaoError(err::DuplicateKey,
                       QStringLiteral("The changes you requested to the table were not successful because they "
                                      "would create duplicate values in the index, primary key, or relationship. "
                                      "Change the data in the field or fields that contain duplicate data, remove "
                                      "the index, or redefine the index to permit duplicate entries and try again."));
    case SQLITE_CONSTRAINT_NOTNULL: {
        // SQLite names the column together with its table, so "NOT NULL constraint failed:
        // Orders.Date" puts "Orders.Date" into the message.
        const QString field = stripPrefix(msg, "NOT NULL constraint failed: ");
        throw DaoError(err::RequiredValue, QStringLiteral("You must enter a value in the '%1' field.").arg(field));
    }
    default:
        break;
    }
    // The low byte is the primary code whether or not extended codes are on: a failed CHECK
    // arrives as 275, which is 256 + 19, and 275 & 0xFF gives 19, SQLITE_CONSTRAINT.
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
        throw DaoError(err::ValidationRule,
                       QStringLiteral("One or more values are prohibited by the validation rule set for the table (%1).")
                           .arg(msg));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DaoError(err::Locked, QStringLiteral("Couldn't update; currently locked by another session."));
    case SQLITE_READONLY:
        throw DaoError(err::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_NOTADB:
        throw DaoError(err::NotValidPassword, QStringLiteral("Not a valid password."));
    case SQLITE_CANTOPEN:
        throw DaoError(err::CannotOpen, QStringLiteral("Could not find file '%1'.").arg(path));
    case SQLITE_FULL:
        throw DaoError(err::DiskFull, QStringLiteral("Not enough space on disk."));
    default:
        break;
    }
    // From here on the primary code is too general, a plain SQL error in most of these cases, so
    // the engine's English wording decides.
    QString name = stripPrefix(msg, "no such table: ");
    if (!name.isEmpty()) {
        const int dot = int(name.indexOf(u'.'));
        // The alias of an attached file is internal and is cut off: "jetext_x.Orders" is reported
        // as "Orders". A dot in a name without that prefix is left alone.
        if (dot >= 0 && name.startsWith(QLatin1String("jetext_")))
            name = name.mid(dot + 1);
        throw DaoError(err::NoSuchTable,
                       QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it "
                                      "exists and that its name is spelled correctly.").arg(name));
    }
    // Jet takes a name it does not know for a parameter without a value, so an unknown column is
    // reported as a missing parameter, with the name added.
    name = stripPrefix(msg, "no such column: ");
    if (!name.isEmpty())
        throw DaoError(err::TooFewParameters, QStringLiteral("Too few parameters. Expected 1. (unknown name '%1')").arg(name));
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("unrecognized token"))
        || msg.contains(QLatin1String("Invalid pattern")) || msg.contains(QLatin1String("wrong number of arguments"))
        || msg.startsWith(QLatin1String("no such function")))
        throw DaoError(err::SyntaxError, QStringLiteral("Syntax error in query expression (%1)%2.")
                                             .arg(msg, context.isEmpty() ? QString() : QStringLiteral(" in '") + context + u'\''));
    throw DaoError(err::Generic, QStringLiteral("Reserved error (%1); %2.").arg(rc).arg(msg));
}

// --------------------------------------------------------------- database

DatabaseImpl::~DatabaseImpl() { close(); }

// May be called again, also by the destructor after an explicit Close: a null db ends it at once.
// The path and recordsAffected are left, so a closed handle still answers for them.
void DatabaseImpl::close()
{
    if (!db)
        return;
    statements.clear();
    // Closing does not commit: a transaction still open is rolled back, its writes with it.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Statements taken out of the cache may still be alive. The v2 close lets the connection
    // linger until the last of them is finalized, and giveBack does that when it finds db null.
    sqlite3_close_v2(db);
    db = nullptr;
    key.fill('\0');
    key.clear();
    catalogue.clear();
    finals.clear();
    attached.clear();
}

void DatabaseImpl::checkOpen() const
{
    if (!db)
        notOpen();
}

// Takes a script of one or more statements and throws at the first that fails; used for
// transaction control. Places that must not throw, such as undoing a failed BeginTrans, call
// sqlite3_exec directly.
void DatabaseImpl::exec(const char* sql)
{
    checkOpen();
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
}

sqlite3_stmt* DatabaseImpl::prepare(const QString& sql)
{
    return prepare(sql.toUtf8());
}

namespace {

// One statement compiled from the whole text: anything but blanks after its
// end (a second statement, or what follows a NUL the engine stops at) is
// refused, so no text ever runs more than the statement it was built for.
sqlite3_stmt* prepareOne(const DatabaseImpl& d, const QByteArray& u)
{
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // The length is passed so that the engine stops at the end of the array, and tail receives the
    // place where the first statement ended.
    const int rc = sqlite3_prepare_v2(d.db, u.constData(), int(u.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        d.raise(rc, QString::fromUtf8(u));
    }
    // "SELECT 1; " passes, as a blank follows the semicolon; "SELECT 1; SELECT 2" is refused at
    // the second S. A NUL is not in the list of blanks, so text hidden behind one is refused too.
    const char* end = u.constData() + u.size();
    for (const char* p = tail; p && p < end; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
            sqlite3_finalize(st);
            throw DaoError(err::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement."));
        }
    }
    // Empty text, or one holding just blanks or comments, compiles without error to a null
    // statement. It is refused here so that callers can rely on a non-null result.
    if (!st)
        throw DaoError(err::SyntaxError, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                                        "'PROCEDURE', 'SELECT', or 'UPDATE'."));
    return st;
}

} // namespace

// One text means one shared statement: preparing the same text again while the first use is still
// stepping returns the same object in mid-run. A reader that stays open uses takeStatement
// instead.
sqlite3_stmt* DatabaseImpl::prepare(const QByteArray& u)
{
    checkOpen();
    if (sqlite3_stmt* st = statements.find(u))
        return st;
    sqlite3_stmt* st = prepareOne(*this, u);
    statements.put(u, st);
    return st;
}

// The caller notes schemaGeneration when it takes the statement and hands that number to giveBack,
// which decides by it whether the statement may be reused.
sqlite3_stmt* DatabaseImpl::takeStatement(const QByteArray& u)
{
    checkOpen();
    if (sqlite3_stmt* st = statements.take(u))
        return st;
    return prepareOne(*this, u);
}

// Takes ownership back in either outcome, so the caller must not touch the statement afterwards.
// Reset and clearing come first: the cache holds statements without a read lock or old parameter
// values.
void DatabaseImpl::giveBack(const QByteArray& u, sqlite3_stmt* st, quint64 generation)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // A closed file's statements are all finalized, and so is one prepared
    // before a change of the tables; a text cached again meanwhile keeps the
    // statement it has.
    if (db && generation == schemaGeneration && !statements.contains(u))
        statements.put(u, st);
    else
        sqlite3_finalize(st);
}

sqlite3_stmt* DatabaseImpl::prepareOwned(const QString& sql)
{
    checkOpen();
    return prepareOne(*this, sql.toUtf8());
}

// Bypasses the cache, for statements such as CREATE TABLE that are not worth keeping.
void DatabaseImpl::runOnce(const QString& sql)
{
    checkOpen();
    sqlite3_stmt* st = prepareOwned(sql);
    int rc;
    // Rows are stepped over and dropped. Stopping at the first would leave a statement that
    // returns rows unfinished.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // Finalizing leaves the failed step's error on the connection, so raise can still read it and
    // the statement is not leaked by the throw.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        raise(rc, sql.left(200));
}

// To be called after a change of tables, with no statement from prepare still in use, since the
// cache finalizes them. The raised generation covers those out on loan through takeStatement:
// giveBack then finalizes them.
void DatabaseImpl::schemaChanged()
{
    ++schemaGeneration;
    statements.clear();
    invalidateCatalogue();
}

// The final texts go with the catalogue because finalSql built their literals and ORDER BY from
// field types and key columns read there.
void DatabaseImpl::invalidateCatalogue()
{
    catalogue.clear();
    finals.clear();
}

std::shared_ptr<const TableInfo> DatabaseImpl::findTable(const QString& name)
{
    return findTable(QString(), name);
}

std::shared_ptr<const TableInfo> DatabaseImpl::findTable(const QString& schema, const QString& name)
{
    checkOpen();
    // The separator keeps schema and name apart: without it "a" with "bc" and "ab" with "c" would
    // share a key. An empty schema reads main but is cached under the empty name.
    const QString key = schema.toLower() + u'\x1f' + name.toLower();
    if (auto it = catalogue.constFind(key); it != catalogue.constEnd())
        return *it;
    const QString sch = schema.isEmpty() ? QStringLiteral("main") : schema;
    const QString qs = quoteIdent(sch);
    // Real name and DDL.
    QString realName, ddl;
    {
        sqlite3_stmt* st = prepare(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE").arg(qs));
        StmtGuard g(st);
        bindValue(st, 1, name);
        if (sqlite3_step(st) != SQLITE_ROW)
            return nullptr;
        realName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        ddl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    auto info = std::make_shared<TableInfo>();
    info->def.name = realName;
    const bool autoincrement = ddl.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    QString rowidAlias;
    int pkCount = 0;
    {
        sqlite3_stmt* st = prepareOwned(QStringLiteral("PRAGMA %1.table_info(%2)").arg(qs, quoteIdent(realName)));
        while (sqlite3_step(st) == SQLITE_ROW) {
            FieldDef f;
            f.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            f.type = dataTypeFromDeclared(declared, &f.size);
            f.required = sqlite3_column_int(st, 3) != 0;
            // This column is the position within the primary key, counted from 1, and 0 for a
            // field outside it.
            const int pk = sqlite3_column_int(st, 5);
            if (pk > 0)
                ++pkCount;
            // In SQLite a sole key column declared exactly INTEGER is another name for the rowid.
            // The count checked after the loop drops the candidate when the key has more than one
            // field.
            if (pk == 1 && declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                rowidAlias = f.name;
            // The position is taken before the append, so it is the index the field is about to
            // get.
            info->fieldByName.insert(f.name.toLower(), int(info->def.fields.size()));
            info->def.fields.append(f);
            info->declared.append(declared);
        }
        sqlite3_finalize(st);
    }
    if (pkCount != 1)
        rowidAlias.clear();
    if (!rowidAlias.isEmpty() && autoincrement) {
        info->autoColumn = rowidAlias;
        for (FieldDef& f : info->def.fields)
            if (f.name == rowidAlias)
                f.autoNumber = true;
    }
    // Indexes: "<Table>.<Index>" carries the Jet name.
    {
        sqlite3_stmt* st = prepareOwned(QStringLiteral("PRAGMA %1.index_list(%2)").arg(qs, quoteIdent(realName)));
        QList<std::pair<QString, IndexDef>> list;
        while (sqlite3_step(st) == SQLITE_ROW) {
            IndexDef ix;
            const QString sqlName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            ix.unique = sqlite3_column_int(st, 2) != 0;
            const QString origin = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            // With table "Orders", the index "Orders.ByDate" becomes "ByDate". The second case
            // covers a prefix that differs from the present table name; an unnamed key index
            // becomes "PrimaryKey", and another index without a dot keeps its SQLite name.
            if (sqlName.startsWith(realName + u'.', Qt::CaseInsensitive))
                ix.name = sqlName.mid(realName.size() + 1);
            else if (sqlName.contains(u'.'))
                ix.name = sqlName.mid(sqlName.indexOf(u'.') + 1);
            else
                ix.name = origin == u"pk" ? QStringLiteral("PrimaryKey") : sqlName;
            ix.primary = origin == u"pk" || ix.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0;
            list.append({sqlName, ix});
        }
        sqlite3_finalize(st);
        for (auto& [sqlName, ix] : list) {
            sqlite3_stmt* si = prepareOwned(QStringLiteral("PRAGMA %1.index_info(%2)").arg(qs, quoteIdent(sqlName)));
            while (sqlite3_step(si) == SQLITE_ROW)
                ix.fields.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(si, 2))));
            sqlite3_finalize(si);
            // Listed newest first; keep them in creation order.
            info->def.indexes.prepend(ix);
        }
    }
    // SQLite makes no index for a key that is the rowid itself, so index_list does not show it.
    // One is added by hand so that callers find a PrimaryKey as they would in Jet.
    if (!rowidAlias.isEmpty() && !info->def.index(QStringLiteral("PrimaryKey"))) {
        IndexDef pk;
        pk.name = QStringLiteral("PrimaryKey");
        pk.fields = {rowidAlias};
        pk.unique = true;
        pk.primary = true;
        info->def.indexes.prepend(pk);
    }
    if (const IndexDef* pk = info->def.index(QStringLiteral("PrimaryKey"))) {
        // A key that is the rowid leaves orderColumns empty, and finalSql then orders by rowid,
        // which gives the same order.
        if (!(pk->fields.size() == 1 && pk->fields.first() == rowidAlias))
            info->orderColumns = pk->fields;
    }
    catalogue.insert(key, info);
    return info;
}

std::shared_ptr<const TableInfo> DatabaseImpl::table(const QString& name)
{
    auto t = findTable(name);
    if (!t)
        throw DaoError(err::NoSuchTable,
                       QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it "
                                      "exists and that its name is spelled correctly.").arg(name));
    return t;
}

namespace {

// The literal Jet stores when a text is written into a column of type t;
// empty when the text stays as it is.
QString convertedLiteral(DataType t, const QString& text)
{
    // Blank text becomes NULL and text that parses becomes a number. Text that does not parse
    // returns empty, and finalSql then wraps the token in JetStoreNumber, so the decision falls
    // when the row is stored.
    if (IsNumericType(t)) {
        if (text.trimmed().isEmpty())
            return QStringLiteral("NULL");
        if (auto v = parseRegionalNumber(text))
            return sqlNumberLiteral(*v);
        return {};
    }
    if (t == DataType::Date) {
        if (text.trimmed().isEmpty())
            return QStringLiteral("NULL");
        if (auto d = parseRegionalDate(text))
            return sqlTextLiteral(isoText(*d));
        return {};
    }
    if (t == DataType::Boolean) {
        // Words are tried before numbers: "vero" gives -1, "off" gives 0, "2" gives -1 as any
        // non-zero number does. Other text is left as written, since finalSql has no store
        // function for this type.
        const QString s = text.trimmed();
        if (s.isEmpty())
            return QStringLiteral("NULL");
        for (const char* yes : {"true", "vero", "yes", "sì", "si", "on"})
            if (s.compare(QString::fromUtf8(yes), Qt::CaseInsensitive) == 0)
                return QStringLiteral("-1");
        for (const char* no : {"false", "falso", "no", "off"})
            if (s.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                return QStringLiteral("0");
        if (auto v = parseRegionalNumber(s))
            return *v != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    }
    return {};
}

} // namespace

// The result is a reference into finals, good until the next text is added or the catalogue is
// invalidated; execute copies what it needs for that reason. The cache key is the exact Jet text,
// so a difference in blanks makes another entry.
const DatabaseImpl::Final& DatabaseImpl::finalSql(const QString& jetSql)
{
    if (auto it = finals.constFind(jetSql); it != finals.constEnd())
        return *it;
    Final f;
    f.tr = translateJet(jetSql);
    const Translation& tr = *f.tr;
    QHash<int, QString> replace;
    for (const Assignment& a : tr.assignments) {
        // Tables of another file are looked up once that file is attached.
        auto info = findTable(a.table);
        if (!info)
            continue;
        const FieldDef* fd = info->field(a.column);
        if (!fd)
            continue;
        // first and last are token positions of the assigned value, both inclusive, so equal
        // positions mean a value of a single token.
        const Token& first = tr.tokens[size_t(a.first)];
        if (a.first == a.last && first.is(Token::String)) {
            const QString lit = convertedLiteral(fd->type, first.text);
            if (!lit.isEmpty()) {
                replace.insert(a.first, lit);
                continue;
            }
        }
        // A plain number or NULL needs no conversion, and skipping it keeps the statement free of
        // a function call for each row.
        if (a.first == a.last && (first.is(Token::Number) || first.isWord("NULL")))
            continue;
        // Any other value (an expression, a parameter) converts as it is stored.
        const char* fn = IsNumericType(fd->type) ? "JetStoreNumber(" : (fd->type == DataType::Date ? "JetStoreDate(" : nullptr);
        if (!fn)
            continue;
        // A replacement stands for the whole token, so the token's own text is rendered into it.
        // For "a + 1" in tokens 5 to 7, token 5 becomes "JetStoreNumber(a" and token 7 becomes
        // "1)", while token 6 stays.
        const QString head = QLatin1String(fn) + renderToken(tr.tokens[size_t(a.first)]);
        if (a.first == a.last) {
            replace.insert(a.first, head + u')');
        } else {
            replace.insert(a.first, head);
            replace.insert(a.last, renderToken(tr.tokens[size_t(a.last)]) + u')');
        }
    }
    QString order;
    if (tr.orderInsert >= 0) {
        auto info = tr.orderExternalAlias.isEmpty() ? findTable(tr.orderTable) : nullptr;
        // When the statement gives a table of another file no alias of its own, the name has to
        // carry the attached file's alias in front; otherwise the qualifier already names it.
        QString qualifier = quoteIdent(tr.orderQualifier);
        if (!tr.orderExternalAlias.isEmpty() && tr.orderQualifier == tr.orderTable)
            qualifier = quoteIdent(tr.orderExternalAlias) + u'.' + quoteIdent(tr.orderTable);
        // With key fields Year and Num and qualifier o, the order is o.Year, o.Num, quoting aside.
        // A table without such fields, or one in another file, is ordered by rowid; an unknown
        // local table gets no order, and the engine then reports it.
        if (info && !info->orderColumns.isEmpty()) {
            QStringList cols;
            for (const QString& c : info->orderColumns)
                cols.append(qualifier + u'.' + quoteIdent(c));
            order = cols.join(QStringLiteral(", "));
        } else if (info || !tr.orderExternalAlias.isEmpty()) {
            order = qualifier + QStringLiteral(".rowid");
        }
    }
    f.sql = tr.render(replace, order);
    f.utf8 = f.sql.toUtf8();
    f.columns = std::make_shared<ColumnCache>();
    f.order = order;
    f.replace = replace;
    // The whole cache is dropped once it is past 512 texts. This comes before the insert, so the
    // entry returned below is not the one thrown away.
    if (finals.size() > 512)
        finals.clear();
    return *finals.insert(jetSql, f);
}

// Attaches with the key of this connection, so the other file must have the same password. An
// alias already attached is passed over before the transaction test and does not fail on it.
void DatabaseImpl::attachExternals(const Translation& tr)
{
    for (const ExternalFile& e : tr.externals) {
        if (attached.contains(e.alias))
            continue;
        // The refusal comes before ATTACH so that the caller gets an error naming the file.
        if (!sqlite3_get_autocommit(db))
            throw DaoError(err::Generic, QStringLiteral("Another database file cannot be opened inside a "
                                                        "transaction ('%1').").arg(e.path));
        if (!QFileInfo::exists(e.path))
            throw DaoError(err::CannotOpen, QStringLiteral("Could not find file '%1'.").arg(e.path));
        sqlite3_stmt* st = prepareOwned(QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(quoteIdent(e.alias)));
        bindValue(st, 1, e.path);
        sqlite3_bind_blob(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            raise(rc);
        // Recorded before the key is checked, so that detachExternals below also removes this file
        // when the check fails.
        attached.insert(e.alias, e.path);
        sqlite3_stmt* chk = nullptr;
        const QByteArray q = QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(e.alias)).toUtf8();
        // Attaching alone does not prove the key: reading the file's sqlite_master does. The count
        // always gives one row, so anything but SQLITE_ROW is a failure.
        int rc2 = sqlite3_prepare_v2(db, q.constData(), -1, &chk, nullptr);
        if (rc2 == SQLITE_OK)
            rc2 = sqlite3_step(chk);
        sqlite3_finalize(chk);
        if (rc2 != SQLITE_ROW) {
            detachExternals();
            throw DaoError(err::NotValidPassword, QStringLiteral("Not a valid password."));
        }
    }
}

// Inside a transaction it leaves the files attached; CommitTrans and Rollback call it again after
// ending level 1. It also empties the statement cache, so no cached statement may be in use when
// it runs.
void DatabaseImpl::detachExternals()
{
    if (attached.isEmpty() || !db || !sqlite3_get_autocommit(db))
        return;
    // Attached files go away after each use: the program may delete or
    // replace them (the exchange file) between statements.
    statements.clear();
    for (auto it = attached.begin(); it != attached.end(); ++it) {
        const QByteArray q = QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(it.key())).toUtf8();
        sqlite3_exec(db, q.constData(), nullptr, nullptr, nullptr);
    }
    // Cached catalogue entries of attached files are stale now.
    for (auto it = catalogue.begin(); it != catalogue.end();) {
        if (it.key().startsWith(QLatin1String("jetext_")))
            it = catalogue.erase(it);
        else
            ++it;
    }
    attached.clear();
}

// Creates the target of a SELECT ... INTO and fills it. When the source table is known the columns
// are declared from its catalogue entry; otherwise the engine derives them from the select.
void DatabaseImpl::runMakeTable(const Translation& tr)
{
    const QString schema = tr.intoAlias.isEmpty() ? QStringLiteral("main") : tr.intoAlias;
    if (findTable(schema == u"main" ? QString() : schema, tr.intoTable))
        throw DaoError(err::TableExists, QStringLiteral("Table '%1' already exists.").arg(tr.intoTable));
    const QString target = quoteIdent(schema) + u'.' + quoteIdent(tr.intoTable);
    const QString select = renderTokens(tr.intoSelect);
    // The shared pointer keeps the entry alive through schemaChanged below, which empties the
    // catalogue.
    std::shared_ptr<const TableInfo> src = tr.intoSourceTable.isEmpty() ? nullptr : findTable(tr.intoSourceTable);
    if (src) {
        // The new table keeps the source's Jet types and text sizes; an
        // AutoNumber becomes a plain Long, keys and indexes are not copied.
        QStringList cols, names;
        for (int i = 0; i < src->def.fields.size(); ++i) {
            const FieldDef& f = src->def.fields[i];
            QString decl = f.autoNumber ? QStringLiteral("INTEGER") : src->declared[i];
            // The collation is not part of the declared type, so it is written again for text
            // columns; without it the copy would compare text differently from other Jet text.
            if (f.type == DataType::Text || f.type == DataType::Memo)
                decl += QStringLiteral(" COLLATE JETTEXT");
            cols.append(quoteIdent(f.name) + u' ' + decl);
            names.append(quoteIdent(f.name));
        }
        runOnce(QStringLiteral("CREATE TABLE %1 (%2)").arg(target, cols.join(QStringLiteral(", "))));
        schemaChanged();
        // INSERT matches by position, so the select has to give the source's fields in their
        // catalogue order.
        runOnce(QStringLiteral("INSERT INTO %1 (%2) %3").arg(target, names.join(QStringLiteral(", ")), select));
    } else {
        // Prepared like every other statement (never run as a script).
        runOnce(QStringLiteral("CREATE TABLE %1 AS %2").arg(target, select));
        schemaChanged();
    }
    recordsAffected = sqlite3_changes(db);
}

void DatabaseImpl::execute(const QString& jetSql, const QVariantList* params, int options)
{
    checkOpen();
    const Final& f = finalSql(jetSql);
    // These copies must outlive f: schemaChanged, reached from runMakeTable and from the DDL
    // branch, empties finals while the translation is still in use.
    const auto tr = f.tr;
    const QString finalText = f.sql;
    const QByteArray finalUtf8 = f.utf8;
    if (tr->kind == Translation::Select && !tr->selectInto)
        throw DaoError(err::CannotExecuteSelect, QStringLiteral("Cannot execute a select query."));
    checkTransaction();
    // Detaches on each way out, including an exception from the attaching itself or from the
    // statement.
    struct Detach {
        DatabaseImpl* d;
        ~Detach() { d->detachExternals(); }
    } detach{this};
    attachExternals(*tr);
    if (tr->selectInto) {
        runMakeTable(*tr);
        return;
    }
    QByteArray sql = finalUtf8;
    if (!(options & dbFailOnError)) {
        // Jet skips the rows that would break a constraint and goes on.
        if (tr->kind == Translation::Insert)
            sql = "INSERT OR IGNORE" + finalText.mid(6).toUtf8();
        else if (tr->kind == Translation::Update)
            sql = "UPDATE OR IGNORE" + finalText.mid(6).toUtf8();
    }
    sqlite3_stmt* st = prepare(sql);
    // Declared after detach, so it is destroyed before it. The statement is reset while it still
    // exists; detaching then may finalize it along with the cache.
    StmtGuard g(st);
    detail::bindParameters(st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        raise(rc, jetSql.left(200));
    recordsAffected = sqlite3_changes(db);
    if (tr->kind == Translation::Ddl) {
        // The cached statements go, this one with them.
        g.stmt = nullptr;
        // The guard was disarmed first because schemaChanged finalizes this statement, and a reset
        // in the guard's destructor would then touch freed memory.
        sqlite3_reset(st);
        schemaChanged();
    }
}

// Returns strong references, so the files cannot vanish while the caller loops over them, and
// drops entries that are closed or no longer owned. OpenDatabase calls it for that pruning alone.
std::vector<std::shared_ptr<DatabaseImpl>> WorkspaceImpl::live()
{
    std::vector<std::shared_ptr<DatabaseImpl>> out;
    std::vector<std::weak_ptr<DatabaseImpl>> keep;
    for (auto& w : databases)
        if (auto d = w.lock(); d && d->db) {
            out.push_back(d);
            keep.push_back(w);
        }
    databases.swap(keep);
    return out;
}

// ---------------------------------------------------------------- Database

bool Database::isOpen() const { return m_d && m_d->db; }

QString Database::Name() const { return m_d ? m_d->path : QString(); }

void Database::Close()
{
    if (m_d)
        m_d->close();
}

void Database::Execute(const QString& jetSql, int options)
{
    if (!m_d)
        notOpen();
    m_d->execute(jetSql, nullptr, options);
}

void Database::Execute(const QString& jetSql, const QVariantList& params, int options)
{
    if (!m_d)
        notOpen();
    m_d->execute(jetSql, &params, options);
}

int Database::RecordsAffected() const { return m_d ? m_d->recordsAffected : 0; }

QStringList Database::TableNames() const
{
    if (!m_d)
        notOpen();
    m_d->checkOpen();
    QStringList out;
    sqlite3_stmt* st = m_d->prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite*' ORDER BY name"));
    StmtGuard g(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    return out;
}

// Accepts a bracketed Jet name, "[Order Details]" for Order Details, and returns a copy that later
// schema changes do not touch. An unknown name raises NoSuchTable.
TableDef Database::TableDefs(const QString& tableName) const
{
    if (!m_d)
        notOpen();
    QString name = tableName;
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return m_d->table(name)->def;
}

Workspace Database::workspace() const
{
    if (!m_d)
        notOpen();
    return Workspace(m_d->ws);
}

// The connection stays owned by the database; the pointer is null once the file is closed.
sqlite3* Database::handle() const { return m_d ? m_d->db : nullptr; }

// --------------------------------------------------------------- Workspace

Workspace::Workspace(const QString& name)
    : m_d(std::make_shared<WorkspaceImpl>())
{
    m_d->name = name;
}

QString Workspace::Name() const { return m_d ? m_d->name : QString(); }

namespace {

// The engine turns a password into the file's key with a deliberately slow
// derivation (tens of milliseconds), and a run opens its archive several
// times (the start alone three). The key derived for a password and a
// file's salt is kept for the run and given to the engine as a raw key,
// which it takes without deriving again; the map is keyed by a digest of
// the password, never the password itself. Parameters: those of the
// engine's file format (PBKDF2 with HMAC-SHA1, 64,000 rounds, a 32-byte key,
// the 16-byte salt the file begins with). A raw key the file refuses is
// dropped and the password given as such, so a mismatch costs one attempt.
constexpr int kSaltBytes = 16;
constexpr int kKdfRounds = 64000;
constexpr int kKeyBytes = 32;

// The path comes from the settings, before anything has looked at what
// stands there: a pipe or a device in the archive's place is never opened
// nor waited on (the opening then tells the archive is missing).
QByteArray fileSalt(const QString& path)
{
    const lettura::Lettura inizio = lettura::LeggiInizio(path, kSaltBytes, lettura::Collegamenti::Segui);
    // Both outcomes count just when exactly 16 bytes came back. A shorter or unreadable file gives
    // an empty salt, and openConnection then hands the password itself to the engine.
    const bool salato = inizio.letto() || inizio.esito == lettura::Esito::TroppoGrande;
    return salato && inizio.dati.size() == kSaltBytes ? inizio.dati : QByteArray();
}

// The derivation of one password for one salt, done once whoever asks
// first: an opening of the file, or a preparation started earlier on a
// thread of its own (PrepareKey), which later openings wait for.
using RawKey = std::shared_future<QByteArray>;

std::mutex g_rawKeysMutex;
// To be touched with g_rawKeysMutex held, as PrepareKey may be called while another thread opens a
// file.
QHash<QByteArray, RawKey>& rawKeys()
{
    static QHash<QByteArray, RawKey> keys;
    return keys;
}

QByteArray rawKeyId(const QByteArray& password, const QByteArray& salt)
{
    // The digest takes 32 bytes and the salt 16, so an id has 48. Two files with one password get
    // different ids, because their salts differ.
    return QCryptographicHash::hash(password + salt, QCryptographicHash::Sha256) + salt;
}

// "x'<64 hex digits>'": the form in which the engine takes a key as it is;
// empty when it cannot be derived.
QByteArray deriveRawKey(QByteArray password, const QByteArray& salt)
{
    QByteArray key = DerivePbkdf2Sha1(password, salt, kKdfRounds, kKeyBytes);
    password.fill('\0');
    // A failed derivation gives an empty result, which rawKeyFor removes from the map so that it
    // is not served again.
    if (key.size() != kKeyBytes)
        return {};
    // 32 bytes make 64 hex digits, 67 characters with the x and the two quotes.
    const QByteArray raw = "x'" + key.toHex() + "'";
    key.fill('\0');
    return raw;
}

// Returns the existing task for the pair or registers a new one. The lock covers the look-up and
// the insert but not the derivation, so openings of other files do not wait behind it.
RawKey rawKeyTask(const QByteArray& password, const QByteArray& salt, std::launch how)
{
    const QByteArray id = rawKeyId(password, salt);
    std::lock_guard<std::mutex> lock(g_rawKeysMutex);
    const auto found = rawKeys().constFind(id);
    if (found != rawKeys().constEnd())
        return found.value();
    // The task's own copy of the password, wiped when it is done.
    const QByteArray copy(password.constData(), password.size());
    // A deferred task runs in the first get() on the caller's thread; an async one starts at once
    // on its own. Others asking for the same pair wait on the shared result. If no thread can be
    // started this throws before anything is inserted.
    RawKey task = std::async(how, deriveRawKey, copy, salt).share();
    rawKeys().insert(id, task);
    return task;
}

void forgetRawKey(const QByteArray& password, const QByteArray& salt)
{
    std::lock_guard<std::mutex> lock(g_rawKeysMutex);
    rawKeys().remove(rawKeyId(password, salt));
}

// Blocks until the key is there, either deriving it here or waiting for a task begun by
// PrepareKey.
QByteArray rawKeyFor(const QByteArray& password, const QByteArray& salt)
{
    const QByteArray raw = rawKeyTask(password, salt, std::launch::deferred).get();
    if (raw.isEmpty())
        forgetRawKey(password, salt);
    return raw;
}

// The name the engine opens: the path, or for an immutable opening a URI
// naming the absolute path with every character but the plain ones escaped.
QByteArray engineName(const QString& path, bool immutable)
{
    if (!immutable)
        return QFile::encodeName(path);
    // Escaping keeps characters of the path from being read as URI syntax: "/a b?.db" becomes
    // "file:/a%20b%3F.db?immutable=1", where an unescaped question mark would have begun the
    // options too early.
    return "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?immutable=1";
}

// Opens, keys and verifies a connection, and returns it owned by the caller. Each failure closes
// the handle before throwing. An empty password sets no key.
sqlite3* openConnection(const QString& path, const QString& password, int flags, bool create,
                        bool rawKeyAllowed = true, bool immutable = false)
{
    sqlite3* db = nullptr;
    const QByteArray p = engineName(path, immutable);
    // An immutable opening is forced to read-only whatever the caller asked for, and the URI flag
    // is needed for the engine to read the option in the name.
    if (immutable)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually allocates a handle even when the opening fails, and it has to be closed;
        // a null one is accepted.
        sqlite3_close_v2(db);
        throw DaoError(err::CannotOpen, QStringLiteral("Could not find file '%1'.").arg(path));
    }
    sqlite3_extended_result_codes(db, 1);
    QByteArray salt;
    if (!password.isEmpty()) {
        QByteArray pw = password.toUtf8();
        // A file about to be created has no salt to read yet, and the retry below must not use a
        // raw key, so both go on with the password.
        salt = create || !rawKeyAllowed ? QByteArray() : fileSalt(path);
        const QByteArray raw = salt.isEmpty() ? QByteArray() : rawKeyFor(pw, salt);
        if (raw.isEmpty())
            rc = sqlite3_key(db, pw.constData(), int(pw.size()));
        else
            rc = sqlite3_key(db, raw.constData(), int(raw.size()));
        pw.fill('\0');
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db);
            throw DaoError(err::NotValidPassword, QStringLiteral("Not a valid password."));
        }
    }
    // Set before the first read of the file, so that the check below already waits for a lock
    // instead of failing at once.
    sqlite3_busy_timeout(db, kLockWaitMs);
    // Every page read from the keyed file is decrypted and checked: a page
    // cache of 16 MB keeps the working set of the whole archive decrypted.
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    // A read of the catalogue tells a wrong key from a good one.
    if (create)
        rc = sqlite3_exec(db, "CREATE TABLE jet_init_ (x); DROP TABLE jet_init_;", nullptr, nullptr, nullptr);
    else
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = rc & 0xFF;
        sqlite3_close_v2(db);
        // A salt is present just when a raw key was tried or its derivation failed. The retry
        // passes false for raw keys, which leaves the salt empty, so this branch cannot be taken
        // twice.
        if (code == SQLITE_NOTADB && !salt.isEmpty()) {
            // The raw key did not open it: the password itself decides.
            forgetRawKey(password.toUtf8(), salt);
            return openConnection(path, password, flags, create, false, immutable);
        }
        if (code == SQLITE_NOTADB)
            throw DaoError(err::NotValidPassword, QStringLiteral("Not a valid password."));
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DaoError(err::Locked, QStringLiteral("Could not use '%1'; file already in use.").arg(path));
        throw DaoError(err::CannotOpen, QStringLiteral("Could not open file '%1'.").arg(path));
    }
    registerJetFunctions(db);
    return db;
}

} // namespace

// Starts the slow derivation ahead of an opening and returns without waiting. It does nothing
// without a password or a readable salt.
void PrepareKey(const QString& path, const QString& password)
{
    if (password.isEmpty())
        return;
    const QByteArray salt = fileSalt(path);
    if (salt.isEmpty())
        return;
    QByteArray pw = password.toUtf8();
    try {
        // The map holds a copy of the future, so dropping the returned one does not block; the
        // last future of a std::async task would wait for its end.
        rawKeyTask(pw, salt, std::launch::async);
    } catch (const std::system_error&) {
        // No thread to be had: the opening derives it as before.
    }
    // The task was given a deep copy of the bytes, so clearing these does not disturb a derivation
    // still running.
    pw.fill('\0');
}

void PrepareCrypto()
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    // A first look-up of a kind of algorithm builds the library's table of
    // every algorithm of that kind; the ones found are let go at once.
    EVP_MD_free(EVP_MD_fetch(nullptr, "SHA1", nullptr));
    EVP_MD_free(EVP_MD_fetch(nullptr, "SHA512", nullptr));
    EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
}

Database Workspace::OpenDatabase(const QString& path, const QString& password, bool readOnly)
{
    if (!m_d)
        notOpen();
    if (!QFileInfo(path).isFile())
        throw DaoError(err::CannotOpen, QStringLiteral("Could not find file '%1'.").arg(path));
    // NOMUTEX turns off SQLite's own locking of the connection, so one database must not be used
    // from two threads at once.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    auto impl = std::make_shared<DatabaseImpl>();
    impl->db = openConnection(path, password, flags, false);
    impl->watchCommits();
    impl->path = QFileInfo(path).absoluteFilePath();
    // Kept because attachExternals needs it for other files; close overwrites it.
    impl->key = password.toUtf8();
    impl->readOnly = readOnly;
    impl->ws = m_d;
    m_d->live();
    m_d->databases.push_back(impl);
    // A database opened inside a transaction joins it.
    for (int level = 1; level <= m_d->level; ++level) {
        if (level == 1)
            impl->exec(readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
        else
            impl->exec(QStringLiteral("SAVEPOINT jet_sp%1").arg(level).toUtf8().constData());
        impl->txLevel = level;
    }
    return Database(impl);
}

// SQLite takes no locks on an immutable file and does not look for changes, so the caller has to
// ensure that nobody writes to it while it is open.
Database Workspace::OpenDatabaseImmutable(const QString& path, const QString& password)
{
    if (!m_d)
        notOpen();
    if (!QFileInfo(path).isFile())
        throw DaoError(err::CannotOpen, QStringLiteral("Could not find file '%1'.").arg(path));
    auto impl = std::make_shared<DatabaseImpl>();
    impl->db = openConnection(path, password, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, false, true, true);
    impl->watchCommits();
    impl->path = QFileInfo(path).absoluteFilePath();
    impl->key = password.toUtf8();
    impl->readOnly = true;
    impl->ws = m_d;
    m_d->live();
    m_d->databases.push_back(impl);
    return Database(impl);
}

Database Workspace::CreateDatabase(const QString& path, const QString& password)
{
    if (!m_d)
        notOpen();
    // Tested first because the flags below would open an existing file instead of refusing it.
    if (QFileInfo::exists(path))
        throw DaoError(err::DatabaseExists, QStringLiteral("Database already exists."));
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    auto impl = std::make_shared<DatabaseImpl>();
    impl->db = openConnection(path, password, flags, true);
    impl->watchCommits();
    impl->path = QFileInfo(path).absoluteFilePath();
    impl->key = password.toUtf8();
    impl->ws = m_d;
    m_d->live();
    m_d->databases.push_back(impl);
    return Database(impl);
}

// Raises all files of the workspace to the next level or none: when one cannot begin, those
// already begun are taken back and the level stays as it was.
void Workspace::BeginTrans()
{
    if (!m_d)
        notOpen();
    const int next = m_d->level + 1;
    auto dbs = m_d->live();
    // No level opens over one the engine has ended: it would begin a new
    // transaction of its own, and its commit would store writes outside the
    // caller's.
    for (auto& d : dbs)
        if (d->txLevel == next - 1)
            d->checkTransaction();
    std::vector<std::shared_ptr<DatabaseImpl>> begun;
    try {
        for (auto& d : dbs) {
            // BEGIN IMMEDIATE takes the write lock now, so a conflict with another session shows
            // here and not at a later write. A read-only connection cannot take it and uses a
            // plain BEGIN.
            if (next == 1)
                d->exec(d->readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
            else
                d->exec(QStringLiteral("SAVEPOINT jet_sp%1").arg(next).toUtf8().constData());
            d->txLevel = next;
            begun.push_back(d);
        }
    } catch (...) {
        // Uses sqlite3_exec directly so that a failing undo cannot replace the exception being
        // passed on. ROLLBACK TO leaves the savepoint open, hence the RELEASE after it.
        for (auto& d : begun) {
            if (next == 1)
                sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
            else
                sqlite3_exec(d->db, QStringLiteral("ROLLBACK TO jet_sp%1; RELEASE jet_sp%1").arg(next).toUtf8().constData(),
                             nullptr, nullptr, nullptr);
            d->txLevel = next - 1;
        }
        throw;
    }
    m_d->level = next;
}

// Without an open level it does nothing. An inner level is released into the one around it, so its
// writes reach the disk with the COMMIT of level 1.
void Workspace::CommitTrans()
{
    if (!m_d)
        notOpen();
    if (m_d->level == 0)
        return;
    const int level = m_d->level;
    auto dbs = m_d->live();
    // A level whose writes the engine threw away is not reported as stored:
    // the commit fails on every file before any of them commits, and the
    // caller's rollback ends the level.
    for (auto& d : dbs)
        if (d->txLevel >= level)
            d->checkTransaction();
    for (auto& d : dbs) {
        // A file whose own depth is lower has nothing open at this level, for example one that
        // already committed before another file failed and the caller tried again.
        if (d->txLevel < level)
            continue;
        if (level == 1) {
            d->committing = true;
            // Clears the flag even when COMMIT throws. Left set, it would let the commit hook pass
            // commits that are not ours.
            struct Fine {
                DatabaseImpl* d;
                ~Fine() { d->committing = false; }
            } fine{d.get()};
            d->exec("COMMIT");
        } else {
            d->exec(QStringLiteral("RELEASE jet_sp%1").arg(level).toUtf8().constData());
        }
        d->txLevel = level - 1;
        // Attached files were held through the transaction, and just now, with autocommit on
        // again, can detachExternals let them go.
        if (level == 1)
            d->detachExternals();
    }
    m_d->level = level - 1;
}

// Ignores engine errors and lowers the level in any case, so a caller can use it to get out of a
// lost transaction.
void Workspace::Rollback()
{
    if (!m_d || m_d->level == 0)
        return;
    const int level = m_d->level;
    for (auto& d : m_d->live()) {
        if (d->txLevel < level)
            continue;
        // The engine may already have rolled back after a failure.
        if (!sqlite3_get_autocommit(d->db)) {
            if (level == 1)
                sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
            else
                sqlite3_exec(d->db, QStringLiteral("ROLLBACK TO jet_sp%1; RELEASE jet_sp%1").arg(level).toUtf8().constData(),
                             nullptr, nullptr, nullptr);
        }
        d->txLevel = level - 1;
        // Going from level 2 to level 1 keeps the flag: the engine ended the whole transaction, so
        // the outer level has lost its writes too and must be rolled back as well.
        if (d->txLevel == 0)
            d->transactionLost = false;
        // Rows cached from the catalogue, and statements, may describe
        // tables the rollback removed or changed back.
        d->schemaChanged();
        if (level == 1)
            d->detachExternals();
    }
    m_d->level = level - 1;
}

int Workspace::TransactionLevel() const { return m_d ? m_d->level : 0; }

// Open levels are rolled back, not committed. The loop ends because each Rollback lowers the level
// by one. Database handles may outlive this and then report that they are not open.
void Workspace::Close()
{
    if (!m_d)
        return;
    while (m_d->level > 0)
        Rollback();
    for (auto& d : m_d->live())
        d->close();
    m_d->databases.clear();
}

} // namespace dao
