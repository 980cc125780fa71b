#pragma once
// The whole archive as it stands, every row of every table, and the rows
// that differ between two such pictures: what a visit, a press or an answer
// stored shows whatever table it went to.

#include "services/Globali.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <map>

namespace supporto {

// Every row of every table, each value as its type and bytes (a text as
// the bytes stored, a real to its last digit), the rows of a table in
// order so that only a change of a row shows.
using ArchivioIntero = std::map<QString, QStringList>;

// A column of the statement's current row as its type and bytes: Null, a
// whole number, a real to its last digit, a text quoted as stored (its bytes
// where it is not plain text), so that a Null, 0 and '' are three values.
inline QString ValoreEsatto(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QStringLiteral("Null");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(st, i), 'g', 17);
    default: break;
    }
    const QByteArray b(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    // readable where it is plain text, its bytes otherwise
    bool semplice = true;
    for (char c : b)
        semplice = semplice && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    QString v = semplice ? QLatin1Char('\'') + QString::fromLatin1(b.left(60)) + QLatin1Char('\'')
                         : QStringLiteral("x'%1'").arg(QString::fromLatin1(b.left(60).toHex()));
    if (b.size() > 60)
        v += QStringLiteral("...#%1").arg(QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()));
    return v;
}

inline ArchivioIntero FotoArchivio()
{
    ArchivioIntero f;
    sqlite3* db = G().DB.handle();
    QStringList tabelle;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tabelle << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    for (const QString& t : tabelle) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + t.toUtf8() + '"';
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        QStringList& righe = f[t];
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList valori;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                valori << QString::fromUtf8(sqlite3_column_name(st, i)) + QLatin1Char('=') + ValoreEsatto(st, i);
            righe << valori.join(QLatin1Char(' '));
        }
        sqlite3_finalize(st);
        righe.sort();
    }
    return f;
}

// The rows that changed between two pictures, table by table.
inline QStringList DifferenzeArchivio(const ArchivioIntero& prima, const ArchivioIntero& dopo)
{
    QStringList d;
    for (const auto& [tabella, righe] : dopo) {
        const QStringList vecchie = prima.count(tabella) ? prima.at(tabella) : QStringList();
        if (vecchie == righe)
            continue;
        for (const QString& r : vecchie)
            if (!righe.contains(r))
                d << QStringLiteral("  %1 was: %2").arg(tabella, r);
        for (const QString& r : righe)
            if (!vecchie.contains(r))
                d << QStringLiteral("  %1 now: %2").arg(tabella, r);
    }
    return d;
}

// One row of a table, column by column, each value as ValoreEsatto writes
// it; empty when no row meets the condition (a fixed text of the test's own).
using RigaEsatta = std::map<QString, QString>;

inline RigaEsatta LeggiRigaEsatta(const QString& tabella, const QString& condizione)
{
    RigaEsatta r;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT * FROM \"" + tabella.toUtf8() + "\" WHERE " + condizione.toUtf8();
    if (sqlite3_prepare_v2(G().DB.handle(), sql.constData(), -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            r[QString::fromUtf8(sqlite3_column_name(st, i))] = ValoreEsatto(st, i);
    sqlite3_finalize(st);
    return r;
}

// The columns whose values differ between two readings of a row, in the
// order of their names, each as "name: before -> after".
inline QStringList ColonneCambiate(const RigaEsatta& prima, const RigaEsatta& dopo)
{
    QStringList d;
    for (const auto& [colonna, valore] : dopo) {
        const auto p = prima.find(colonna);
        const QString era = p == prima.end() ? QStringLiteral("<none>") : p->second;
        if (era != valore)
            d << QStringLiteral("%1: %2 -> %3").arg(colonna, era, valore);
    }
    return d;
}

// The names alone of the columns ColonneCambiate lists.
inline QStringList NomiCambiati(const RigaEsatta& prima, const RigaEsatta& dopo)
{
    QStringList nomi;
    for (const QString& c : ColonneCambiate(prima, dopo))
        nomi << c.section(QLatin1Char(':'), 0, 0);
    return nomi;
}

} // namespace supporto
