// The Jet functions, Jet's LIKE and the JETTEXT collation registered on an
// SQLite connection, and the declared-type mapping of the schema catalogue.

#include "dao.h"
#include "jetfold.h"
#include "jetvalues.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace dao {

using detail::jetCompareUtf8, detail::jetLikeUtf8, detail::registerJetScalarFunctions;

namespace {

int jetTextCollation(void*, int na, const void* a, int nb, const void* b)
{
    // Nothing may unwind through the engine. Should folding ever fail, the
    // bytes decide, which still orders every text the same way.
    try {
        return jetCompareUtf8(static_cast<const unsigned char*>(a), na,
                              static_cast<const unsigned char*>(b), nb);
    } catch (...) {
        const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
        return c != 0 ? c : (na < nb ? -1 : (na > nb ? 1 : 0));
    }
}

// like(pattern, text [, escape]): Jet's LIKE.
void jetLikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    (void)argc;
    const auto* pat = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* txt = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    try {
        sqlite3_result_int(ctx, jetLikeUtf8(txt, nt, pat, np) ? 1 : 0);
    } catch (const std::invalid_argument&) {
        sqlite3_result_error(ctx, "Invalid pattern string in LIKE", -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, "Invalid pattern string in LIKE", -1);
    }
}

} // namespace

void registerJetFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, jetTextCollation, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, jetLikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, jetLikeFunction, nullptr, nullptr, nullptr);
    registerJetScalarFunctions(db);
}

DataType dataTypeFromDeclared(const QString& declared, int* size)
{
    if (size)
        *size = 0;
    const QString d = declared.trimmed().toUpper();
    // The type name is the first word; "TEXT(50)" carries the size.
    int end = 0;
    while (end < d.size() && (d.at(end).isLetter() || d.at(end) == u'_'))
        ++end;
    const QString name = d.left(end);
    if (name == u"BIT" || name == u"BOOLEAN" || name == u"YESNO" || name == u"LOGICAL")
        return DataType::Boolean;
    if (name == u"BYTE" || name == u"TINYINT")
        return DataType::Byte;
    if (name == u"SMALLINT" || name == u"SHORT" || name == u"INTEGER2")
        return DataType::Integer;
    if (name == u"INTEGER" || name == u"INT" || name == u"LONG" || name == u"COUNTER"
        || name == u"AUTOINCREMENT" || name == u"BIGINT")
        return DataType::Long;
    if (name == u"CURRENCY" || name == u"MONEY")
        return DataType::Currency;
    if (name == u"SINGLE" || name == u"REAL" || name == u"FLOAT4")
        return DataType::Single;
    if (name == u"DOUBLE" || name == u"FLOAT" || name == u"NUMERIC" || name == u"DECIMAL"
        || name == u"NUMBER")
        return DataType::Double;
    if (name == u"DATETIME" || name == u"DATE" || name == u"TIME" || name == u"TIMESTAMP")
        return DataType::Date;
    if (name == u"LONGTEXT" || name == u"MEMO" || name == u"NOTE" || name == u"CLOB")
        return DataType::Memo;
    if (name == u"TEXT" || name == u"VARCHAR" || name == u"CHAR" || name == u"CHARACTER"
        || name == u"STRING" || name == u"NVARCHAR") {
        const int open = d.indexOf(u'(', end);
        if (open >= 0) {
            const int close = d.indexOf(u')', open);
            bool ok = false;
            const int n = d.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
            if (size)
                *size = ok ? n : 255;
            return DataType::Text;
        }
        // A bare TEXT column is Jet's Memo in the catalogue's terms only when
        // it says LONGTEXT; plain TEXT is a Text(255).
        if (size)
            *size = 255;
        return DataType::Text;
    }
    // Anything else (an undeclared column of a work table) reads as Text
    // without a defined size.
    return DataType::Text;
}

} // namespace dao
