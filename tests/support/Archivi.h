#pragma once
// Keyed archive files for the tests, made through the data layer: from the
// schema catalogue (data/schema.sql) or from a test's own statements. The
// statements run on the engine as they stand (the catalogue's DDL is not Jet
// SQL). Needs only the data layer, so the data layer's own tests use it too.

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>

namespace supporto {

// The password of the tests' own archive files.
inline const QString kPasswordProva = QStringLiteral("prova-42");

// The text of data/schema.sql; a run without it cannot go on.
inline QString SchemaCatalogo()
{
    QFile schema(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("data/schema.sql not readable");
    return QString::fromUtf8(schema.readAll());
}

// Runs the statements of sql (";"-separated) on the engine; the engine's
// message, or "" when every statement ran.
inline QString SqlGrezzo(const dao::Database& db, const QString& sql)
{
    char* errore = nullptr;
    const int rc = sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &errore);
    QString testo;
    if (rc != SQLITE_OK)
        testo = errore ? QString::fromUtf8(errore) : QStringLiteral("error %1").arg(rc);
    sqlite3_free(errore);
    return testo;
}

// The same inside a test: a failing statement fails the running test with
// the engine's message (the test goes on, as after a failed QVERIFY in a
// helper). False when a statement failed.
inline bool EseguiGrezzo(const dao::Database& db, const QString& sql)
{
    const QString errore = SqlGrezzo(db, sql);
    if (errore.isEmpty())
        return true;
    QTest::qFail(qPrintable(errore), __FILE__, __LINE__);
    return false;
}

// A new keyed file at percorso, made in ws with the statements of ddl (run
// in one transaction) and left open. A failing statement ends the run: no
// test can go on without its archive.
inline dao::Database CreaArchivio(dao::Workspace& ws, const QString& percorso, const QString& ddl,
                                  const QString& password = kPasswordProva)
{
    dao::Database db = ws.CreateDatabase(percorso, password);
    const QString errore = SqlGrezzo(db, QStringLiteral("BEGIN;\n") + ddl + QStringLiteral(";\nCOMMIT;"));
    if (!errore.isEmpty())
        qFatal("test archive %s: %s", qPrintable(percorso), qPrintable(errore));
    return db;
}

// The same file, closed again (for a test that opens it as the program does).
inline void CreaFileArchivio(const QString& percorso, const QString& ddl,
                             const QString& password = kPasswordProva)
{
    dao::Workspace ws(QStringLiteral("Creatore"));
    dao::Database db = CreaArchivio(ws, percorso, ddl, password);
    db.Close();
    ws.Close();
}

// Opens the file in a workspace of its own, runs one Jet SQL statement
// through the data layer (a failure raises dao::DaoError) and closes it.
inline void EseguiSuArchivio(const QString& percorso, const QString& password, const QString& sql)
{
    dao::Workspace ws(QStringLiteral("Prova"));
    dao::Database db = ws.OpenDatabase(percorso, password);
    db.Execute(sql, dao::dbFailOnError);
    db.Close();
    ws.Close();
}

// What another tool can leave in an archive: 200 products, and the index
// of their names switched to an expression that builds a text of 300
// million characters a row. Whatever evaluates the index (the engine's
// integrity check, a rebuild) runs for minutes. The file is written
// through the engine's own schema table, which evaluates nothing.
inline bool IndiceSuEspressione(const QString& percorso, const QString& password)
{
    dao::Workspace ws(QStringLiteral("Espressione"));
    dao::Database db = ws.OpenDatabase(percorso, password);
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 1; i <= 200; ++i)
        sql += QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo) VALUES ('Prodotto %1', '010');").arg(i);
    sql += QStringLiteral("COMMIT;"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_master SET sql = 'CREATE INDEX \"Prodotti.Descrizione\" ON \"Prodotti\""
                          "(length(printf(''%.*c'', 300000000, Descrizione)))' WHERE name = 'Prodotti.Descrizione';"
                          "PRAGMA writable_schema = OFF");
    const bool fatto = EseguiGrezzo(db, sql);
    db.Close();
    ws.Close();
    return fatto;
}

// What another tool can write into an archive beside its rows, with the
// sqlcipher shell: code that the program would run at its next write or
// read, a rule that refuses or changes what it stores, an index that
// evaluates an expression or compares by a rule the program lacks, a table
// a module of the engine answers for. `voce` is the entry that names it when the file
// is refused.
struct CodiceEstraneo {
    const char* caso;
    int voce;
};
inline const QList<CodiceEstraneo>& CodiciEstranei()
{
    static const QList<CodiceEstraneo> casi{
        {"trigger che cancella le ricette", 1082},
        {"trigger senza fine", 1082},
        {"vista al posto di Messaggi", 1081},
        {"tabella con CHECK (0)", 1084},
        {"valore predefinito cambiato", 1084},
        {"indice parziale", 1086},
        {"indice su un'espressione", 1085},
        {"tabella virtuale", 1046},
        {"indice con un confronto sconosciuto", 1045},
        {"indice unico su una tabella del programma", 1044},
        {"tabella propria con CHECK", 1043},
    };
    return casi;
}

// What a user can add with the sqlcipher shell that runs nothing: the
// engine's statistics (ANALYZE, or a newer engine's PRAGMA optimize), a
// plain index of one's own on the program's columns, a table of one's own
// with its rows and indexes. The archive keeps opening with them.
// `oggetto` is one object of the catalogue it adds, kept as it is.
struct CodiceInnocuo {
    const char* caso;
    const char* oggetto;
};
inline const QList<CodiceInnocuo>& CodiciInnocui()
{
    static const QList<CodiceInnocuo> casi{
        {"ANALYZE", "sqlite_stat1"},
        {"indice semplice", "mio_prezzo"},
        {"tabella propria", "MieScorte"},
    };
    return casi;
}

// A test's rows, one a harmless case, in its column "caso".
inline void RigheCodiciInnocui()
{
    QTest::addColumn<QString>("caso");
    for (const CodiceInnocuo& c : CodiciInnocui())
        QTest::newRow(c.caso) << QString::fromLatin1(c.caso);
}

// The entry that names CodiciEstranei()'s case `caso`; 0 for none.
inline int VoceDelCodiceEstraneo(const QString& caso)
{
    for (const CodiceEstraneo& c : CodiciEstranei())
        if (caso == QLatin1String(c.caso))
            return c.voce;
    return 0;
}

// Statements that leave an index of the archive's catalogue declared as
// the program declares it while its entries hold another column's values:
// damage the integrity check finds and a rebuild mends, in a file whose
// catalogue is the program's.
inline QString IndiceDiscorde(const QString& indice, const QString& tabella, const QString& altraColonna)
{
    const QString nome = QString(indice).replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("CREATE TEMP TABLE Salvata AS SELECT sql FROM main.sqlite_master WHERE name = '%1';"
                          "DROP INDEX \"%2\";"
                          "CREATE INDEX \"%2\" ON \"%3\" (\"%4\");"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE main.sqlite_master SET sql = (SELECT sql FROM Salvata) WHERE name = '%1';"
                          "PRAGMA writable_schema = OFF;"
                          "DROP TABLE Salvata")
        .arg(nome, indice, tabella, altraColonna);
}

// A table's stored statement rewritten by `cambia` through the engine's
// own schema table, which evaluates nothing; read back at the next opening.
template <class F>
bool RiscriviIstruzione(const dao::Database& db, const QString& tabella, F&& cambia)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.handle(), "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                       nullptr);
    const QByteArray nome = tabella.toUtf8();
    sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    QString sql;
    if (sqlite3_step(st) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    const QString nuova = cambia(sql);
    if (sql.isEmpty() || nuova == sql) {
        QTest::qFail("the table's statement was not changed", __FILE__, __LINE__);
        return false;
    }
    if (!EseguiGrezzo(db, QStringLiteral("PRAGMA writable_schema = ON")))
        return false;
    sqlite3_prepare_v2(db.handle(), "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2", -1, &st,
                       nullptr);
    const QByteArray testo = nuova.toUtf8();
    sqlite3_bind_text(st, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    const bool fatto = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return EseguiGrezzo(db, QStringLiteral("PRAGMA writable_schema = OFF")) && fatto;
}

// The archive file at `percorso` given one of CodiciEstranei()'s or
// CodiciInnocui()'s cases.
inline bool PiantaCodiceEstraneo(const QString& percorso, const QString& password, const QString& caso)
{
    if (caso == QLatin1String("indice su un'espressione"))
        return IndiceSuEspressione(percorso, password);
    const QString senzaFine =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ");
    dao::Workspace ws(QStringLiteral("Estraneo"));
    dao::Database db = ws.OpenDatabase(percorso, password);
    bool fatto = false;
    if (caso == QLatin1String("trigger che cancella le ricette"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE TRIGGER Pulizia AFTER UPDATE ON Prodotti "
                                                "BEGIN DELETE FROM Ricette; END"));
    else if (caso == QLatin1String("trigger senza fine"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE TRIGGER Eterno AFTER UPDATE ON Prodotti BEGIN "
                                                "SELECT count(*) FROM (%1SELECT i FROM n); END")
                                     .arg(senzaFine));
    else if (caso == QLatin1String("vista al posto di Messaggi"))
        fatto = EseguiGrezzo(db, QStringLiteral("ALTER TABLE Messaggi RENAME TO MessaggiVeri; "
                                                "CREATE VIEW Messaggi AS %1SELECT i AS Numero, '' AS Italiano, "
                                                "'' AS English FROM n")
                                     .arg(senzaFine));
    else if (caso == QLatin1String("tabella con CHECK (0)"))
        fatto = RiscriviIstruzione(db, QStringLiteral("Ricette"), [](QString sql) {
            return sql.left(sql.lastIndexOf(QLatin1Char(')'))) + QStringLiteral(", CHECK (0))");
        });
    else if (caso == QLatin1String("valore predefinito cambiato"))
        fatto = RiscriviIstruzione(db, QStringLiteral("Prodotti"), [](QString sql) {
            return sql.replace(QRegularExpression(QStringLiteral("(\"Prezzo\"\\s+DOUBLE)")),
                               QStringLiteral("\\1 DEFAULT 1"));
        });
    else if (caso == QLatin1String("indice parziale"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE INDEX Scelti ON Prodotti (Id_Prodotto) WHERE Prezzo > 0"));
    else if (caso == QLatin1String("tabella virtuale"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE VIRTUAL TABLE Cerca USING fts4 (Testo)"));
    else if (caso == QLatin1String("indice con un confronto sconosciuto"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE INDEX Confronto ON Prodotti (Descrizione COLLATE NOCASE);"
                                                "PRAGMA writable_schema = ON;"
                                                "UPDATE sqlite_master SET sql = replace(sql, 'NOCASE', 'Straniera') "
                                                "WHERE name = 'Confronto';"
                                                "PRAGMA writable_schema = OFF"));
    else if (caso == QLatin1String("indice unico su una tabella del programma"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE UNIQUE INDEX Unico ON Ricette (Descrizione, Id_Ricetta)"));
    else if (caso == QLatin1String("tabella propria con CHECK"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE TABLE Scorte (Nome TEXT, Quanti INTEGER CHECK (Quanti >= 0))"));
    else if (caso == QLatin1String("ANALYZE"))
        fatto = EseguiGrezzo(db, QStringLiteral("ANALYZE"));
    else if (caso == QLatin1String("indice semplice"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE INDEX mio_prezzo ON Prodotti (Prezzo);"
                                                "CREATE INDEX mie_ricette ON Ricette (Chef COLLATE NOCASE DESC, "
                                                "\"Descrizione\")"));
    else if (caso == QLatin1String("tabella propria"))
        fatto = EseguiGrezzo(db, QStringLiteral("CREATE TABLE MieScorte (Nome TEXT PRIMARY KEY, Quanti INTEGER "
                                                "DEFAULT 0, Giorno TEXT DEFAULT (date('now')), Prodotto INTEGER "
                                                "REFERENCES Prodotti (Id_Prodotto));"
                                                "INSERT INTO MieScorte (Nome, Quanti) VALUES ('farina', 3), ('sale', 1);"
                                                "CREATE UNIQUE INDEX MieScorte_Quanti ON MieScorte (Quanti, Nome)"));
    else
        QTest::qFail(qPrintable(QStringLiteral("no such case: ") + caso), __FILE__, __LINE__);
    db.Close();
    ws.Close();
    return fatto;
}

// The number of the data layer's error a call raises; 0 when it raises
// none.
template <class F>
int ErroreDi(F&& f)
{
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

} // namespace supporto
