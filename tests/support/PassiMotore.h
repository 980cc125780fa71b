#pragma once
// The work the database engine does for a piece of work, counted: the
// instructions its virtual machine runs on one connection (every row read,
// compared or written is some of them). A count, the same on a busy machine
// as on an idle one, set against the engine's work for an ordinary reading
// of the same file (its schema read once) to bound what a check may cost.

#include <sqlcipher/sqlite3.h>

#include <QtGlobal>

#include <functional>

namespace supporto {

// The engine's instructions `lavoro` runs on `db`.
inline qint64 PassiMotore(sqlite3* db, const std::function<void()>& lavoro)
{
    qint64 passi = 0;
    sqlite3_progress_handler(
        db, 1,
        [](void* n) {
            ++*static_cast<qint64*>(n);
            return 0;
        },
        &passi);
    lavoro();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return passi;
}

// The engine's instructions for reading the file's schema once, every row
// of it (what a check of the tables, columns and indexes reads at least).
inline qint64 PassiLetturaSchema(sqlite3* db)
{
    return PassiMotore(db, [db] {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    });
}

} // namespace supporto
