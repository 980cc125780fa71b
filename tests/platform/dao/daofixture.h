/*
 * Builds a small encrypted database file and hands each caller a copy of its own to change. The
 * first makeFixture call in a process goes through makeMaster, which joins the schema and the rows
 * into one script and creates a master file; later calls only copy that file. The cases in
 * tst_jetsql.cpp spell out results computed from these rows, so a changed value or row order here
 * changes what those cases must expect.
 */
#pragma once
// A small keyed database in the schema catalogue's convention, for the
// data layer's tests.

#include "platform/dao/dao.h"
#include "support/Archivi.h"

#include <QTemporaryDir>
#include <QTest>

namespace daotest {

// The master is created with this key, so a test has to open its copy with the same one.
inline const QString kPassword = QStringLiteral("fixture-pw");

// Statements run in array order, so a table comes before its indexes. They carry no closing
// semicolon, because makeMaster puts the separators in.
inline const char* const kSchema[] = {
    R"(CREATE TABLE "Prodotti" ("Id_Prodotto" INTEGER PRIMARY KEY AUTOINCREMENT,
        "Descrizione" TEXT(30) COLLATE JETTEXT, "Id_Tipo" TEXT(3) COLLATE JETTEXT,
        "Id_UnitaMisura" TEXT(3) COLLATE JETTEXT, "Prezzo" DOUBLE, "Congelato" BIT,
        "Data" DATETIME, "Porzioni" SMALLINT, "Note" LONGTEXT COLLATE JETTEXT))",
    R"(CREATE UNIQUE INDEX "Prodotti.Id_Prodotto" ON "Prodotti"("Id_Prodotto"))",
    R"(CREATE INDEX "Prodotti.Descrizione" ON "Prodotti"("Descrizione"))",
    R"(CREATE INDEX "Prodotti.Data" ON "Prodotti"("Data"))",
    R"(CREATE TABLE "Prodotti_Ext" ("ext_Id_Prodotto" INTEGER, "ext_Giacenza" DOUBLE,
        "ext_CodiceBarre" TEXT(20) COLLATE JETTEXT))",
    R"(CREATE UNIQUE INDEX "Prodotti_Ext.Id_Prodotto" ON "Prodotti_Ext"("ext_Id_Prodotto"))",
    R"(CREATE TABLE "T_UnitaMisura" ("Id_UnitaMisura" TEXT(3) COLLATE JETTEXT NOT NULL,
        "Sigla1" TEXT(5) COLLATE JETTEXT))",
    R"(CREATE UNIQUE INDEX "T_UnitaMisura.PrimaryKey" ON "T_UnitaMisura"("Id_UnitaMisura"))",
    R"(CREATE TABLE "Ingredienti" ("Id_Ingrediente" INTEGER PRIMARY KEY AUTOINCREMENT,
        "Id_Ricetta" INTEGER, "Id_Prodotto" INTEGER, "Posizione" SMALLINT, "Quantita" DOUBLE))",
    R"(CREATE INDEX "Ingredienti.Id_Ricetta" ON "Ingredienti"("Id_Ricetta"))",
    R"(CREATE TABLE "AnalisiCosti" ("Progr" INTEGER, "Riga" INTEGER, "Colonna" INTEGER,
        "Valore" DOUBLE, "Descrizione" TEXT(50) COLLATE JETTEXT))",
    R"(CREATE UNIQUE INDEX "AnalisiCosti.PrimaryKey" ON "AnalisiCosti"("Colonna", "Riga", "Progr"))",
    R"(CREATE TABLE "x rptSpesamenu" ("Id_Menu" INTEGER, "Costo" CURRENCY, "Descrizione" TEXT(50) COLLATE JETTEXT))",
};

// Ingredienti rows give no Id_Ingrediente and so are numbered 1 to 4 in the order written. True is
// stored as -1. Product 4 has no unit, product 3 no date, and products 2 and 4 no Prodotti_Ext
// row, which the join and Null cases rely on.
inline const char* const kRows[] = {
    R"(INSERT INTO "T_UnitaMisura" VALUES ('010', 'Kg'), ('040', 'NR'), ('020', 'Lt'))",
    // Rows entered out of name order, so key order and name order differ.
    R"(INSERT INTO "Prodotti" ("Id_Prodotto", "Descrizione", "Id_Tipo", "Id_UnitaMisura", "Prezzo", "Congelato", "Data")
       VALUES (1, 'Zucchine', '100', '010', 2.5, 0, '2024-03-05'),
              (2, 'Àbaco', '100', '040', 1.25, -1, '2024-01-10'),
              (3, 'burro', '110', '010', 8, 0, NULL),
              (4, 'Perù caffè', '130', NULL, 12, 0, '2023-12-31'),
              (5, 'Acciughe', '100', '020', 15.5, -1, '2024-03-06'))",
    R"(INSERT INTO "Prodotti_Ext" VALUES (3, 4, '800'), (1, 10, '100'), (5, 0, NULL))",
    R"(INSERT INTO "Ingredienti" ("Id_Ricetta", "Id_Prodotto", "Posizione", "Quantita")
       VALUES (7, 1, 1, 0.5), (7, 3, 2, 0.1), (8, 2, 1, 3), (7, 4, 3, 0.02))",
    R"(INSERT INTO "x rptSpesamenu" VALUES (1, 1234.5, 'a'))",
    R"(INSERT INTO "AnalisiCosti" VALUES (1, 1, 2, 10, 'a'), (1, 2, 1, 20, 'a'), (2, 1, 1, 30, 'b'), (1, 1, 1, 40, 'a'))",
};

inline void makeMaster(const QString& path)
{
    QStringList script;
    for (const char* s : kSchema)
        script << QString::fromUtf8(s);
    for (const char* s : kRows)
        script << QString::fromUtf8(s);
    // The separator goes between statements only, so the last one ends without a semicolon.
    supporto::CreaFileArchivio(path, script.join(QStringLiteral(";\n")), kPassword);
}


// Makes a fresh keyed file with the schema and rows above (a copy of the
// first one made: keying a new file is slow on purpose).
inline QString makeFixture(const QTemporaryDir& dir, const QString& name = QStringLiteral("fixture.mdb"))
{
    const QString path = dir.filePath(name);
    // Static, so one master serves the whole process and its directory goes away at exit.
    static QTemporaryDir master;
    const QString masterPath = master.filePath(QStringLiteral("master.mdb"));
    if (QFile::exists(masterPath)) {
        // QFile::copy refuses to overwrite, so the previous copy under this name has to go first.
        QFile::remove(path);
        if (!QFile::copy(masterPath, path))
            throw std::runtime_error("cannot copy the fixture");
        return path;
    }
    makeMaster(masterPath);
    // The master now exists, so this second call takes the copy branch and the first caller also
    // gets a copy, not the master itself.
    return makeFixture(dir, name);
}
} // namespace daotest
