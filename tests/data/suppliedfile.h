#pragma once
// Shared fixtures of the tests of the supplied database file: where the built
// file and its sources lie, and small readers of the source files that do not
// go through the build tool, so the tests compare the file with the sources
// independently of the code that wrote it.

#include "platform/dao/dao.h"
#include "support/Cartelle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace supplied {

inline QString databasePath() { return supporto::PercorsoFornito(); }
inline QString dataDir() { return QStringLiteral(MESTOLIX_SOURCE_DIR "/data"); }
inline QString password() { return QStringLiteral(MESTOLIX_DB_PASSWORD); }

inline QString readUtf8(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Lines of a source file without line ends; blanks are kept as written.
inline QStringList lines(const QString& path)
{
    QString text = readUtf8(path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList l = text.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// One shared text table (messaggi.tsv, lingue.tsv): language names from the
// "#" header, then the data lines split at tabs.
struct TextTable {
    QStringList languages;
    QList<QStringList> rows;
};

inline TextTable readTextTable(const QString& path)
{
    TextTable t;
    for (const QString& line : lines(path)) {
        if (line.startsWith(QLatin1Char('#'))) {
            if (t.languages.isEmpty())
                t.languages = line.mid(1).trimmed().split(QLatin1Char('\t')).mid(1);
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        t.rows.append(line.split(QLatin1Char('\t')));
    }
    return t;
}

// rows/<Table>.tsv: the table name, its header and its data lines.
struct RowsFile {
    QString table;
    QStringList header;
    QList<QStringList> rows;
};

inline QList<RowsFile> readRowsFiles()
{
    QList<RowsFile> files;
    QDir dir(dataDir() + QStringLiteral("/rows"));
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        RowsFile f;
        f.table = QFileInfo(name).completeBaseName();
        for (const QString& line : lines(dir.filePath(name))) {
            if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
                continue;
            if (f.header.isEmpty())
                f.header = line.split(QLatin1Char('\t'));
            else
                f.rows.append(line.split(QLatin1Char('\t')));
        }
        files.append(f);
    }
    return files;
}

// The catalogue as schema.sql writes it, read with a parser of its own.
struct CatalogueColumn {
    QString name;
    QString declared;     // e.g. "TEXT(100) COLLATE JETTEXT", "INTEGER PRIMARY KEY AUTOINCREMENT"
};
struct CatalogueIndex {
    QString name;         // the part after "<Table>."
    QStringList fields;
    bool unique = false;
};
struct CatalogueTable {
    QString name;
    QList<CatalogueColumn> columns;
    QList<CatalogueIndex> indexes;
};

inline QList<CatalogueTable> readCatalogue()
{
    QString text = readUtf8(dataDir() + QStringLiteral("/schema.sql"));
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    text.remove(comment);

    QList<CatalogueTable> tables;
    static const QRegularExpression tableRe(QStringLiteral("CREATE TABLE \"([^\"]+)\"\\s*\\((.*?)\\n\\);"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression columnRe(QStringLiteral("^\\s*\"([^\"]+)\"\\s+([^,\\n]+?),?\\s*$"),
                                             QRegularExpression::MultilineOption);
    for (auto it = tableRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        CatalogueTable t;
        t.name = m.captured(1);
        for (auto c = columnRe.globalMatch(m.captured(2)); c.hasNext();) {
            const auto cm = c.next();
            t.columns.append({cm.captured(1), cm.captured(2).trimmed()});
        }
        tables.append(t);
    }
    static const QRegularExpression indexRe(
        QStringLiteral("CREATE (UNIQUE )?INDEX (?:IF NOT EXISTS )?\"([^\"]+)\" ON \"([^\"]+)\"\\s*\\(([^)]*)\\);"));
    for (auto it = indexRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        for (CatalogueTable& t : tables) {
            if (t.name != m.captured(3))
                continue;
            CatalogueIndex idx;
            idx.unique = !m.captured(1).isEmpty();
            idx.name = m.captured(2).mid(t.name.size() + 1);
            for (QString f : m.captured(4).split(QLatin1Char(','))) {
                f = f.trimmed();
                f.remove(QLatin1Char('"'));
                idx.fields << f;
            }
            t.indexes.append(idx);
        }
    }
    return tables;
}

// The built file opened read-only with the database password.
inline dao::Database openSupplied(dao::Workspace& ws)
{
    return ws.OpenDatabase(databasePath(), password(), true);
}

// A writable copy of the built file in a temporary folder, for tests that
// run statements against the supplied rows.
inline QString copyOfSupplied(const QTemporaryDir& dir)
{
    return supporto::CopiaFornito(dir.path());
}

} // namespace supplied
