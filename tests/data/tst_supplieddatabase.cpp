// The supplied database file as built: it holds the catalogue, reads back
// with the Jet types the catalogue states, cannot be read without its
// password, and keeps every message entry at its number.

#include "suppliedfile.h"

#include <sqlcipher/sqlite3.h>

using namespace supplied;

namespace {

// What the data layer must read back for each declared type of the catalogue.
struct Expected {
    dao::DataType type;
    int size;
    bool autoNumber;
};

Expected expectedFor(const QString& declared)
{
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("AUTOINCREMENT")))
        return {dao::DataType::Long, 0, true};
    static const QRegularExpression text(QStringLiteral("^TEXT\\((\\d+)\\)"));
    if (const auto m = text.match(d); m.hasMatch())
        return {dao::DataType::Text, m.captured(1).toInt(), false};
    const QString word = d.section(QLatin1Char(' '), 0, 0);
    static const QHash<QString, dao::DataType> words{
        {QStringLiteral("BIT"), dao::DataType::Boolean},
        {QStringLiteral("BYTE"), dao::DataType::Byte},
        {QStringLiteral("SMALLINT"), dao::DataType::Integer},
        {QStringLiteral("INTEGER"), dao::DataType::Long},
        {QStringLiteral("CURRENCY"), dao::DataType::Currency},
        {QStringLiteral("SINGLE"), dao::DataType::Single},
        {QStringLiteral("DOUBLE"), dao::DataType::Double},
        {QStringLiteral("DATETIME"), dao::DataType::Date},
        {QStringLiteral("LONGTEXT"), dao::DataType::Memo},
    };
    return {words.value(word, dao::DataType(-1)), 0, false};
}

bool isTextual(const QString& declared)
{
    return declared.startsWith(QLatin1String("TEXT")) || declared.startsWith(QLatin1String("LONGTEXT"));
}

} // namespace

class TestSuppliedDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(databasePath()), qPrintable(databasePath()));
        m_catalogue = readCatalogue();
        const int declared = int(readUtf8(dataDir() + QStringLiteral("/schema.sql")).count(QLatin1String("CREATE TABLE")));
        QVERIFY(declared > 0);
        QCOMPARE(int(m_catalogue.size()), declared);
    }

    // Every declared type is one of the catalogue's Jet words, and every
    // text column compares with the Jet collation (a column without it would
    // compare case-sensitively, unlike every other).
    void catalogueUsesOnlyJetTypes()
    {
        for (const CatalogueTable& t : m_catalogue) {
            QVERIFY2(!t.columns.isEmpty(), qPrintable(t.name));
            for (const CatalogueColumn& c : t.columns) {
                const QString where = t.name + QLatin1Char('.') + c.name + QStringLiteral(": ") + c.declared;
                QVERIFY2(int(expectedFor(c.declared).type) != -1, qPrintable(where));
                if (isTextual(c.declared))
                    QVERIFY2(c.declared.contains(QLatin1String("COLLATE JETTEXT")), qPrintable(where));
            }
        }
    }

    // The file holds exactly the catalogue's tables, and each reads back with
    // the catalogue's fields (order, Jet type, defined size, AutoNumber,
    // required) and named indexes.
    void fileHoldsTheCatalogue()
    {
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);

        QStringList inFile;
        for (const QString& n : db.TableNames())
            if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                inFile << n;
        QStringList inCatalogue;
        for (const CatalogueTable& t : m_catalogue)
            inCatalogue << t.name;
        inFile.sort(Qt::CaseInsensitive);
        inCatalogue.sort(Qt::CaseInsensitive);
        QCOMPARE(inFile, inCatalogue);

        for (const CatalogueTable& t : m_catalogue) {
            const dao::TableDef def = db.TableDefs(t.name);
            QCOMPARE(def.fields.size(), t.columns.size());
            for (int i = 0; i < t.columns.size(); ++i) {
                const CatalogueColumn& c = t.columns[i];
                const dao::FieldDef& f = def.fields[i];
                const QString where = t.name + QLatin1Char('.') + c.name;
                QVERIFY2(f.name == c.name, qPrintable(where + QStringLiteral(" read back as ") + f.name));
                const Expected e = expectedFor(c.declared);
                QVERIFY2(f.type == e.type, qPrintable(where));
                QVERIFY2(f.size == e.size, qPrintable(where + QStringLiteral(" size %1").arg(f.size)));
                QVERIFY2(f.autoNumber == e.autoNumber, qPrintable(where));
                QVERIFY2(f.required == c.declared.contains(QLatin1String("NOT NULL")), qPrintable(where));
            }
            // The AutoNumber key is the table's primary key, as in Jet, also
            // where the catalogue names no index "PrimaryKey".
            QList<CatalogueIndex> expected = t.indexes;
            const bool namedPrimary = std::any_of(expected.begin(), expected.end(), [](const CatalogueIndex& i) {
                return i.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0;
            });
            for (const CatalogueColumn& c : t.columns)
                if (c.declared.contains(QLatin1String("AUTOINCREMENT")) && !namedPrimary)
                    expected.append({QStringLiteral("PrimaryKey"), {c.name}, true});
            QVERIFY2(def.indexes.size() == expected.size(), qPrintable(t.name));
            for (const CatalogueIndex& ci : expected) {
                const dao::IndexDef* idx = def.index(ci.name);
                QVERIFY2(idx, qPrintable(t.name + QLatin1Char('.') + ci.name));
                QCOMPARE(idx->fields, ci.fields);
                QCOMPARE(idx->unique, ci.unique);
            }
        }
    }

    // The indexes the windows open by name on keyed (table-type) access.
    void namedIndexesOpen_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        const char* rows[][2] = {
            {"Prodotti", "Id_Prodotto"}, {"Prodotti_Ext", "Id_Prodotto"}, {"Movimenti", "M_Id_Prodotto"},
            {"Rubrica", "Id_Rubrica"}, {"Ricette", "Id_Ricetta"}, {"Classificazioni", "Id_Ricetta"},
            {"Ingredienti", "Id_Ingrediente"}, {"Ingredienti_T", "Id_Titolo"}, {"Esecuzioni", "Id_Ricetta"},
            {"Fotografie", "Id_Ricetta"}, {"Menu", "Id_Menu"}, {"Menu_Gruppi", "Id_MenuGruppo"},
            {"Menu_Ricette", "Id_MenuRicetta"}, {"Preventivi", "Id_Preventivo"}, {"AnalisiCosti", "PrimaryKey"},
            {"SchedaCoperti", "IdCoperti"}, {"SchedaGara", "Chiave"}, {"T_TipoProdotto", "Id_Tipo"},
            {"T_SottoTipoProdotto", "Id_SottoTipo"}, {"T_UnitaMisura", "Id_UnitaMisura"},
            {"z valute", "Idx2"}, {"z cambi", "Idx2"}, {"T_TabelleInfo", "NomeTabella"},
            {"Lingue", "Chiave"}, {"Messaggi", "PrimaryKey"}, {"Appunti", "Id_Appunti"},
            {"T_Suggerimenti", "PrimaryKey"}, {"x rptSpesamenu", "Id_Prodotto"}, {"x rptSpesamenu", "Report"},
            {"x rptScaricoMenu", "Id_Prodotto"}, {"x rptScaricoMenu", "Report"}, {"x rptAnalisiCosti", "Id_Riga"},
        };
        for (const auto& r : rows)
            QTest::addRow("%s.%s", r[0], r[1]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }

    void namedIndexesOpen()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
        rs.setIndex(index);
        QCOMPARE(rs.Index().toLower(), index.toLower());
        rs.Close();
    }

    // The file opens only with the database password.
    void passwordIsRequired_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the password") << password() << true;
        QTest::newRow("no password") << QString() << false;
        QTest::newRow("a wrong password") << QStringLiteral("kitchenvault41") << false;
        QTest::newRow("the password in capitals") << password().toUpper() << false;
    }

    void passwordIsRequired()
    {
        QFETCH(QString, given);
        QFETCH(bool, opens);
        dao::Workspace ws(QStringLiteral("WSTest"));
        try {
            dao::Database db = ws.OpenDatabase(databasePath(), given, true);
            QVERIFY(opens);
            QVERIFY(db.OpenRecordset(QStringLiteral("SELECT Numero FROM Messaggi"), dao::dbOpenSnapshot).RecordCount() > 0);
        } catch (const dao::DaoError& e) {
            QVERIFY2(!opens, qPrintable(e.description()));
            QCOMPARE(e.number(), dao::err::NotValidPassword);
        }
    }

    // Without the key the file is no readable SQLite database at all.
    void fileIsEncrypted()
    {
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &h, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        const int rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        QCOMPARE(rc, SQLITE_NOTADB);

        QFile f(databasePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    // Entry n is the n-th row in PrimaryKey order, and its texts are those of
    // the line of entry n in messaggi.tsv, blanks included.
    void messagesKeepTheirPositions()
    {
        const TextTable source = readTextTable(dataDir() + QStringLiteral("/messaggi.tsv"));
        QVERIFY(source.rows.size() >= 600);
        QVERIFY(source.languages.contains(QStringLiteral("Italiano")));

        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Messaggi"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("PrimaryKey"));
        QCOMPARE(rs.RecordCount(), int(source.rows.size()));
        int n = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QStringList& line = source.rows.at(n);
            ++n;
            QCOMPARE(line.at(0).toInt(), n);
            for (int l = 0; l < source.languages.size(); ++l) {
                const QString text = rs.Fields(source.languages[l]).Value().toString();
                QVERIFY2(text == line.value(l + 1),
                         qPrintable(QStringLiteral("entry %1 %2: \"%3\"").arg(n).arg(source.languages[l], text)));
            }
        }
        QCOMPARE(n, int(source.rows.size()));
    }

    // The configuration lists the languages from the third column of Lingue
    // on; each must also be a column of Messaggi, or a language change would
    // leave the message boxes empty.
    void languagesMatchBetweenCaptionsAndMessages()
    {
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        const dao::TableDef lingue = db.TableDefs(QStringLiteral("Lingue"));
        const dao::TableDef messaggi = db.TableDefs(QStringLiteral("Messaggi"));
        QVERIFY(lingue.fields.size() >= 3);
        QCOMPARE(lingue.fields[0].name, QStringLiteral("Chiave"));
        QStringList languages;
        for (int i = 2; i < lingue.fields.size(); ++i)
            languages << lingue.fields[i].name;
        QVERIFY(languages.contains(QStringLiteral("Italiano")));
        QVERIFY(languages.contains(QStringLiteral("English")));
        for (const QString& l : languages)
            QVERIFY2(messaggi.field(l), qPrintable(l));
    }

    // Each caption of lingue.tsv and of the windows' own files in lingue/ is
    // found by a seek on its key, as a window's translation looks it up.
    void captionsAreFoundByKey()
    {
        TextTable source = readTextTable(dataDir() + QStringLiteral("/lingue.tsv"));
        const QDir perFinestra(dataDir() + QStringLiteral("/lingue"));
        for (const QString& f : perFinestra.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
            const TextTable finestra = readTextTable(perFinestra.filePath(f));
            QCOMPARE(finestra.languages, source.languages);
            source.rows += finestra.rows;
        }
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Lingue"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Chiave"));
        QCOMPARE(rs.RecordCount(), int(source.rows.size()));
        for (const QStringList& line : source.rows) {
            rs.Seek(QStringLiteral("="), line.at(0).trimmed());
            QVERIFY2(!rs.NoMatch(), qPrintable(line.at(0)));
            for (int l = 0; l < source.languages.size(); ++l) {
                const QVariant v = rs.Fields(source.languages[l]).Value();
                if (line.value(l + 1).isEmpty())
                    QVERIFY2(v.isNull(), qPrintable(line.at(0)));
                else
                    QCOMPARE(v.toString(), line.value(l + 1));
            }
        }
    }

private:
    QList<CatalogueTable> m_catalogue;
};

QTEST_GUILESS_MAIN(TestSuppliedDatabase)
#include "tst_supplieddatabase.moc"
