// The archive's text collation, JETTEXT (case and accents aside), as a
// loadable SQLite extension: with it the stock sqlcipher shell reads the
// archive's tables and checks its indexes, for a user who wants to look at
// or rescue their own data without the program.
//
//     sqlcipher VorkanaFC.mdb
//     sqlite> PRAGMA key = '...';
//     sqlite> .load /usr/lib/mestolix/jettext
//
// The comparison is the data layer's own, compiled in, so the shell orders
// and finds rows exactly as the program does.

#include "jetfold.h"

#include <sqlcipher/sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int confronta(void*, int na, const void* a, int nb, const void* b)
{
    return dao::detail::jetCompareUtf8(static_cast<const unsigned char*>(a), na,
                                       static_cast<const unsigned char*>(b), nb);
}

} // namespace

extern "C" {

// The entry point the shell's ".load .../jettext" looks for.
__attribute__((visibility("default"))) int sqlite3_jettext_init(sqlite3* db, char** errore,
                                                                const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    (void)errore;
    return sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, confronta, nullptr);
}

}
