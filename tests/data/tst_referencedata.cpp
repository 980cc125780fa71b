// The reference rows of the supplied database file: every row of the sources
// arrives, the codes that several windows compare exist with the values they
// rely on, the information tables fit their window, and the stored
// statistics run.

#include "suppliedfile.h"

#include <QDate>

using namespace supplied;

namespace {

// Splits a joined key into one value per index field, in index order: "300|010" becomes "300" then
// "010". A key without a bar gives a single value. Values stay strings, so a numeric key such as
// "1" is also handed to Seek as text.
QVariantList keysOf(const QString& joined)
{
    QVariantList keys;
    for (const QString& k : joined.split(QLatin1Char('|')))
        keys << k;
    return keys;
}

// The statistics window's completion of a stored statement: the title in
// quotes in place of "#T#" and the one character after it, the period's
// days as month/day/year date literals in place of "#DAL#" and "#AL#".
QString completeStatistic(const QString& sql, const QString& title, const QDate& from, const QDate& to)
{
    // Each search starts where the previous placeholder was found, so the three must appear in
    // this order. "#AL#" cannot match inside "#DAL#", because the letters AL there follow a D and
    // not a hash sign.
    const int pT = sql.indexOf(QLatin1String("#T#"));
    const int pD = sql.indexOf(QLatin1String("#DAL#"), pT);
    const int pA = sql.indexOf(QLatin1String("#AL#"), pD);
    // The empty string is the failure signal; statisticsRun checks for it before it executes
    // anything.
    if (pT < 0 || pD < 0 || pA < 0)
        return {};
    QString t = title;
    // A quote inside an SQL literal is written twice, otherwise a title with an apostrophe would
    // end the literal early.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The offsets are the placeholder lengths: 3 plus the one swallowed character for "#T#", 5 for
    // "#DAL#", 4 for "#AL#". With pT at 7 and pD at 20, the text kept between them starts at 11
    // and is 9 characters long. The space after the closing quote stands in for the swallowed
    // character. The hash signs and slashes in the date format are copied as they are, so the
    // fifth day of March starts as #03/05/.
    return (sql.left(pT) + QLatin1Char('\'') + t + QStringLiteral("' ") + sql.mid(pT + 4, pD - pT - 4)
            + from.toString(QStringLiteral("#MM/dd/yyyy#")) + sql.mid(pD + 5, pA - pD - 5)
            + to.toString(QStringLiteral("#MM/dd/yyyy#")) + sql.mid(pA + 4))
        .trimmed();
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row
// of that table. Each run opens its own workspace and database, so no state passes from one row to
// the next. The tests read the supplied file itself, except statisticsRun, which writes and
// therefore works on a temporary copy.
class TestReferenceData : public QObject {
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips the remaining tests, so a file that was not built gives
    // one message with its path and not a failure per row.
    void initTestCase() { QVERIFY2(QFile::exists(databasePath()), qPrintable(databasePath())); }

    // Every data line of rows/<Table>.tsv is a row of its table.
    void everySourceRowArrives_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        // The cast matters: QFETCH needs exactly the type named in addColumn, and the size of a Qt
        // container is not an int on every platform.
        for (const RowsFile& f : readRowsFiles())
            QTest::newRow(qPrintable(f.table)) << f.table << int(f.rows.size());
    }

    void everySourceRowArrives()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        // Without this a source file with no data lines would pass by matching an empty table, 0
        // against 0.
        QVERIFY(rows > 0);
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        // The brackets are needed for table names with a space, such as "z valute".
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Count(*) AS N FROM [%1]").arg(table), dao::dbOpenSnapshot);
        // This compares counts, not contents: a lost row and a surplus row both fail, while a row
        // with wrong values is left to the other tests.
        QCOMPARE(rs.Fields(QStringLiteral("N")).Value().toInt(), rows);
    }

    // Codes and values that windows and the cost engine compare, found the
    // way they find them: a seek on the table's named index.
    void sharedCodes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("key");      // several key values joined by "|"
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");   // invalid: the row only has to exist

        // Taking the expected value as a QVariant keeps the type of the literal, and sharedCodes
        // chooses its comparison by that type. Write a rate as 1.0 and not 1: an int expectation
        // compares through toInt, so 1936 would also accept a stored 1936.27.
        auto row = [](const char* name, const char* table, const char* index, const char* key, const char* column,
                      const QVariant& value) {
            QTest::newRow(name) << QString::fromUtf8(table) << QString::fromUtf8(index) << QString::fromUtf8(key)
                                << QString::fromUtf8(column) << value;
        };
        row("weight unit symbol", "T_UnitaMisura", "Id_UnitaMisura", "010", "Sigla1", QStringLiteral("Kg"));
        row("weight unit in grams", "T_UnitaMisura", "Id_UnitaMisura", "010", "Sigla2", QStringLiteral("gr"));
        row("pieces symbol", "T_UnitaMisura", "Id_UnitaMisura", "040", "Sigla1", QStringLiteral("NR"));
        row("pieces never scaled", "T_UnitaMisura", "Id_UnitaMisura", "040", "Sigla2", QStringLiteral("NR"));
        row("litre in millilitres", "T_UnitaMisura", "Id_UnitaMisura", "020", "Sigla2", QStringLiteral("ml"));
        row("base-recipe product type", "T_TipoProdotto", "Id_Tipo", "300", "Descrizione", QVariant());
        row("type without reference weight", "T_TipoProdotto", "Id_Tipo", "140", "Descrizione", QVariant());
        row("wines offered for menus", "T_TipoProdotto", "Id_Tipo", "130", "VisMenu", true);
        // The subtype index is keyed by product type first, then subtype. A subtype code means
        // nothing alone: 010 belongs to base recipes here and to wines under type 130.
        row("kitchen base recipes", "T_SottoTipoProdotto", "Id_SottoTipo", "300|010", "Descrizione", QVariant());
        row("pastry base recipes", "T_SottoTipoProdotto", "Id_SottoTipo", "300|020", "Descrizione", QVariant());
        row("suggested wines", "T_SottoTipoProdotto", "Id_SottoTipo", "130|010", "PrezzoIntero", true);
        row("coffee by the portion", "T_SottoTipoProdotto", "Id_SottoTipo", "120|060", "PrezzoIntero", false);
        row("cheese offered for menus", "T_SottoTipoProdotto", "Id_SottoTipo", "060|030", "VisMenu", true);
        row("euro decimals", "z valute", "Idx2", "EUR", "Decimali", 2);
        // Zero is a real expectation and is compared; only a default-constructed QVariant means
        // that no value is expected.
        row("yen decimals", "z valute", "Idx2", "JPY", "Decimali", 0);
        row("euro to euro", "z cambi", "Idx2", "EUR|EUR", "Cambio", 1.0);
        // The base currency comes first in the key and the rate counts units of the second
        // currency for one of the base, so one euro reads as 1936.27 lire. Swapping the two codes
        // would look up the inverse rate.
        row("lira to euro fixed rate", "z cambi", "Idx2", "EUR|ITL", "Cambio", 1936.27);
        row("euro to dollar", "z cambi", "Idx2", "EUR|USD", "Cambio", QVariant());
        row("first tip", "T_Suggerimenti", "PrimaryKey", "1", "English", QVariant());
    }

    void sharedCodes()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        // DAO allows Index and Seek only on a table-type recordset, and the index must be set
        // before the seek. A snapshot would not do here.
        dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
        rs.setIndex(index);
        rs.Seek(QStringLiteral("="), keysOf(key));
        QVERIFY2(!rs.NoMatch(), qPrintable(key));
        const QVariant stored = rs.Fields(column).Value();
        // This applies to rows without an expected value as well: their row must exist and the
        // named column must also be filled.
        QVERIFY(!stored.isNull());
        if (!value.isValid())
            return;
        // The stored value is converted to the expected type, so the test does not depend on which
        // numeric type the column has. QCOMPARE treats doubles as equal when they are very close.
        // The text comparison is exact, so "Kg" and "kg" differ.
        if (value.typeId() == QMetaType::Bool)
            QCOMPARE(stored.toBool(), value.toBool());
        else if (value.typeId() == QMetaType::Double)
            QCOMPARE(stored.toDouble(), value.toDouble());
        else if (value.typeId() == QMetaType::Int)
            QCOMPARE(stored.toInt(), value.toInt());
        else
            QCOMPARE(stored.toString(), value.toString());
    }

    // Codes of the lookup tables that windows and the menu wizard use by
    // value, each found with a query as the lists build them.
    void lookupCodesExist_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::newRow("base-recipe course")
            << QStringLiteral("SELECT * FROM T_Portate WHERE Id_Portata = '200'") << 1;
        // The list names 16 codes and skips 050 and 130, so 16 rows mean that each code exists
        // once. A code added to the list must raise the count too.
        QTest::newRow("courses of the menu wizard")
            << QStringLiteral("SELECT * FROM T_Portate WHERE Id_Portata IN ('010','020','030','040','060','070',"
                              "'080','090','100','110','120','140','150','160','170','180')")
            << 16;
        QTest::newRow("a la carte menu type")
            << QStringLiteral("SELECT * FROM T_TipoMenu WHERE Id_TipoMenu = '010'") << 1;
        // Id_Gruppo is text and the range is compared as text, which works because the codes are
        // padded to three digits. Steps of ten from 010 to 150 make 15 rows; a new group numbered
        // between them would break the count.
        QTest::newRow("menu groups of the wizard pages")
            << QStringLiteral("SELECT * FROM T_Gruppi WHERE Id_Gruppo BETWEEN '010' AND '150'") << 15;
        QTest::newRow("drinks of the wizard")
            << QStringLiteral("SELECT * FROM T_SottoTipoProdotto WHERE Id_Tipo = '120' AND "
                              "Id_SottoTipo IN ('010','020','030','040','050','060')")
            << 6;
        QTest::newRow("wines and liquors of the wizard")
            << QStringLiteral("SELECT * FROM T_SottoTipoProdotto WHERE Id_Tipo = '130' AND "
                              "Id_SottoTipo IN ('010','020','030')")
            << 3;
        QTest::newRow("the twenty regions") << QStringLiteral("SELECT * FROM T_REGIONI") << 20;
        // This query looks for offenders, so the expected count is 0. A row whose Codice is Null
        // would not be counted, since a comparison with Null is not true.
        QTest::newRow("region codes are the numbers of their text codes")
            << QStringLiteral("SELECT * FROM T_REGIONI WHERE Codice <> Val(Id_Regione)") << 0;
        QTest::newRow("document ids equal their codes")
            << QStringLiteral("SELECT * FROM T_DOCUMENTI WHERE Id_Documento <> Codice") << 0;
        QTest::newRow("towns of every province")
            << QStringLiteral("SELECT DISTINCT Provincia FROM T_COMUNI") << 107;
        QTest::newRow("province found from the town, whatever its case")
            << QStringLiteral("SELECT Provincia FROM T_COMUNI WHERE Descrizione = 'forlì' AND Provincia = 'FC'") << 1;
        // The outer join keeps each type even without a match, and the Null test then leaves just
        // the types that have no subtype.
        QTest::newRow("every product type has a subtype")
            << QStringLiteral("SELECT T_TipoProdotto.Id_Tipo FROM T_TipoProdotto LEFT JOIN T_SottoTipoProdotto "
                              "ON T_TipoProdotto.Id_Tipo = T_SottoTipoProdotto.Id_Tipo "
                              "WHERE T_SottoTipoProdotto.Id_Tipo Is Null")
            << 0;
        // The currency table is joined twice, as B for the base and C for the other currency,
        // because both codes of a rate must be known. The inner joins are in parentheses, as Jet
        // requires for more than one join.
        QTest::newRow("every rate names known currencies")
            << QStringLiteral("SELECT [z cambi].Id_Cambio FROM ([z cambi] LEFT JOIN [z valute] AS B "
                              "ON [z cambi].Cod_Valuta_base = B.Sigla_valuta) LEFT JOIN [z valute] AS C "
                              "ON [z cambi].Cod_Valuta_cambio = C.Sigla_valuta "
                              "WHERE B.Sigla_valuta Is Null OR C.Sigla_valuta Is Null")
            << 0;
        // NOT IN finds nothing at all once its subquery returns a Null. The condition that both
        // codes are equal keeps a Null base code out of the subquery, so the 0 expected here is a
        // real result.
        QTest::newRow("every currency reads a factor of 1 to itself")
            << QStringLiteral("SELECT * FROM [z valute] WHERE Sigla_valuta NOT IN "
                              "(SELECT Cod_Valuta_base FROM [z cambi] WHERE Cod_Valuta_cambio = Cod_Valuta_base "
                              "AND Cambio = 1)")
            << 0;
        QTest::newRow("the support row of the reports") << QStringLiteral("SELECT * FROM [_AppoggioCambi]") << 1;
        QTest::newRow("one user row without a company name, so the first run asks for it")
            << QStringLiteral("SELECT * FROM Utente WHERE Trim(Nz(RagioneSociale, '')) = ''") << 1;
        // Nz turns a missing name into an empty text, so each user row falls under either this
        // query or the one before it. Together they prove that the table holds exactly one row.
        QTest::newRow("no user row with a company name")
            << QStringLiteral("SELECT * FROM Utente WHERE Trim(Nz(RagioneSociale, '')) <> ''") << 0;
        QTest::newRow("statistic printed by the window itself")
            << QStringLiteral("SELECT * FROM T_STATISTICHE WHERE Codice = 5") << 1;
    }

    void lookupCodesExist()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        int n = 0;
        // The rows are counted by walking to the end, because a DAO snapshot knows its full
        // RecordCount only after the last row was visited. An empty result starts at Eof and gives
        // 0, which the queries for offenders rely on.
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        QCOMPARE(n, rows);
    }

    // The information tables window lists every table whose name begins with
    // "z ", chooses its report by the alphabetical position (first the
    // exchange rates, last the currencies), takes the layout from
    // T_TabelleInfo (whose rows it never adds) and lets grid column 3 take
    // digits only.
    void informationTablesFitTheirWindow()
    {
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = openSupplied(ws);
        QStringList info;
        for (const QString& n : db.TableNames())
            if (n.startsWith(QLatin1String("z ")))
                info << n;
        // The window depends on alphabetical positions, so the test sorts too and does not rely on
        // the order in which the names are returned. Ignoring case keeps names with a capital
        // after the prefix in their place.
        info.sort(Qt::CaseInsensitive);

        const QStringList known{
            QStringLiteral("z cambi"), QStringLiteral("z gradi di bruciatura prodotti"),
            QStringLiteral("z grammature piatti"), QStringLiteral("z riferimenti cucchiaino"),
            QStringLiteral("z riferimenti cucchiaio"), QStringLiteral("z riferimenti liquidi"),
            QStringLiteral("z scarti e perdita di peso"), QStringLiteral("z scheda tecnica cottura"),
            QStringLiteral("z stagionalità prodotti"), QStringLiteral("z valute")};
        // The sizes are compared first so that the loop below cannot index past the end of the
        // shorter list.
        QCOMPARE(info.size(), known.size());
        for (int i = 0; i < known.size(); ++i)
            QCOMPARE(info[i].toLower(), known[i]);
        // The currency rules compare the shown names with case.
        QVERIFY(info.contains(QStringLiteral("z Cambi")));
        // The loop above lowers the case before it compares, so it cannot notice a changed
        // capital; these two checks do.
        QVERIFY(info.contains(QStringLiteral("z Valute")));

        const dao::TableDef layout = db.TableDefs(QStringLiteral("T_TabelleInfo"));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("T_TabelleInfo"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("NomeTabella"));
        for (const QString& name : info) {
            const dao::TableDef def = db.TableDefs(name);
            // The first column is hidden, so a table needs at least a second one to show anything.
            QVERIFY2(def.fields.size() >= 2, qPrintable(name));
            QVERIFY2(def.fields[0].autoNumber, qPrintable(name + QStringLiteral(": the hidden first column")));
            // Columns count from 0 with the hidden one included, so grid column 3 is the fourth
            // field. Tables with three fields or fewer have no such column and skip the check.
            if (def.fields.size() > 3) {
                const dao::DataType t = def.fields[3].type;
                QVERIFY2(t == dao::DataType::Integer || t == dao::DataType::Long || t == dao::DataType::Double,
                         qPrintable(name + QStringLiteral(": grid column 3 takes digits only")));
            }
            // The number is padded to two digits: field 0 needs LargCol_00 and field 10 needs
            // LargCol_10. A field added to an information table therefore also needs its width
            // column in T_TabelleInfo.
            for (int i = 0; i < def.fields.size(); ++i)
                QVERIFY2(layout.field(QStringLiteral("LargCol_%1").arg(i, 2, 10, QLatin1Char('0'))),
                         qPrintable(name + QStringLiteral(" column %1 has no width column").arg(i)));
            rs.Seek(QStringLiteral("="), name);
            QVERIFY2(!rs.NoMatch(), qPrintable(name + QStringLiteral(" has no layout row")));
            // A Null height converts to 0, so this rejects an empty height as well as a zero one.
            QVERIFY(rs.Fields(QStringLiteral("AltezzaRiga")).Value().toDouble() > 0);
        }
    }

    // Every stored statistic, completed as the statistics window completes
    // it, runs in the Jet dialect and fills its work table from stock
    // movements of the period only.
    void statisticsRun_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");          // rows written for the fixture below
        QTest::addColumn<QString>("group");     // Gruppo of the first row by Descrizione, Gruppo
        QTest::addColumn<QString>("description");
        // The two -1 marks work differently: for quantity it skips the check, for amount it
        // demands that the column is Null.
        QTest::addColumn<double>("quantity");   // -1: not summed
        QTest::addColumn<double>("amount");    // -1: unknown, left blank
        QTest::newRow("purchases by product") << 1 << 2 << "Farine, cereali, pasta e riso" << "Farina 00" << 25.0 << 20.0;
        // The amount is the share of the purchase cost for what was used: 25 units cost 20, so 4
        // units cost 20 / 25 * 4 = 3.2. The fixture stores the same figure on the issue.
        QTest::newRow("consumption by product") << 2 << 2 << "Farine, cereali, pasta e riso" << "Farina 00" << 4.0 << 3.2;
        QTest::newRow("purchases by supplier") << 3 << 2 << "Molino Rossi" << "Farina 00" << 25.0 << 20.0;
        QTest::newRow("consumption by type") << 4 << 2 << "Farine, cereali, pasta e riso" << "Farine" << -1.0 << 3.2;
        // Of the 10 bought, 8 are used, which leaves a quantity of 2. The other mozzarella lot
        // expires after the period, so one row is expected.
        QTest::newRow("lots expiring") << 5 << 1 << "Latte e formaggi" << "Mozzarella" << 2.0 << 8.0;
        QTest::newRow("purchases by type") << 6 << 2 << "Farine, cereali, pasta e riso" << "Farine" << -1.0 << 20.0;
        QTest::newRow("issues by person") << 7 << 1 << "Capo pasticcere" << "Farina 00" << 4.0 << 3.2;
        // An adjustment stores no cost of its own: the amount is blank.
        QTest::newRow("inventory differences") << 8 << 1 << "Ammanchi" << "Mozzarella" << 1.0 << -1.0;
        // The receipt and the issue share one document type, so both rows have the same
        // description and Gruppo decides which comes first. The 28 is the receipt's own total; the
        // earlier receipt of 99 must not be added.
        QTest::newRow("documents by type") << 9 << 2 << "Carichi" << "Documento di trasporto (DDT)" << -1.0 << 28.0;
    }

    void statisticsRun()
    {
        QFETCH(int, code);
        QFETCH(int, rows);
        QFETCH(QString, group);
        QFETCH(QString, description);
        QFETCH(double, quantity);
        QFETCH(double, amount);

        // Declared before the workspace and the database, so it is destroyed after them and the
        // copy is closed before its folder is removed. Each data row gets a fresh copy, so the
        // fixed ids of the fixture cannot collide with those of an earlier run.
        QTemporaryDir dir;
        const QString copy = copyOfSupplied(dir);
        QVERIFY(!copy.isEmpty());
        dao::Workspace ws(QStringLiteral("WSTest"));
        dao::Database db = ws.OpenDatabase(copy, password());

        // Two flours and a mozzarella from one supplier; in March a receipt
        // document, an issue of flour to the pastry chef, an adjustment that
        // found one mozzarella missing; a receipt of February lies outside
        // the period.
        const QStringList fixture{
            "INSERT INTO Fornitori (Codice, Descrizione) VALUES (7, 'Molino Rossi')",
            "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisuraAcq) "
            "VALUES (1, 'Farina 00', '020', '010', '010')",
            "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisuraAcq) "
            "VALUES (2, 'Mozzarella', '060', '010', '040')",
            "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, CodDocumento, CodFornitore, Importo, Cs) "
            "VALUES (1, '15/A', #3/4/2024#, 1, 7, 28, 'C')",
            "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, CodDocumento, CodResponsabile, Importo, Cs) "
            "VALUES (2, '3', #3/20/2024#, 1, 4, 12, 'S')",
            "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, CodDocumento, CodFornitore, Importo, Cs) "
            "VALUES (3, '9/A', #2/10/2024#, 1, 7, 99, 'C')",
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, M_Quantita, "
            "M_CostoTotale, M_CarScar, M_Qta_Usata) VALUES (1, 1, 7, #3/4/2024#, 25, 20, 'C', 4)",
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, M_Quantita, "
            "M_CostoTotale, M_CarScar, M_DataScadenza, M_Qta_Usata) "
            "VALUES (2, 1, 7, #3/4/2024#, 10, 8, 'C', #3/12/2024#, 8)",
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, M_Quantita, "
            "M_CostoTotale, M_CarScar, M_DataScadenza) "
            "VALUES (2, 1, 7, #3/4/2024#, 2, 12, 'C', #4/30/2024#)",
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_DataAcquisto, M_Quantita, M_CostoTotale, M_CarScar) "
            "VALUES (1, 2, #3/20/2024#, 4, 3.2, 'S')",
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Rettifica, M_DataAcquisto, M_Quantita, M_CostoTotale, M_CarScar) "
            "VALUES (2, 1, #3/25/2024#, 1, 0, 'S')",
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, M_Quantita, "
            "M_CostoTotale, M_CarScar) VALUES (1, 3, 7, #2/10/2024#, 50, 99, 'C')",
        };
        // The statements run in list order, products and documents before the movements that refer
        // to them. With dbFailOnError a failed insert raises an error here and does not surface
        // later as a wrong sum.
        for (const QString& sql : fixture)
            db.Execute(sql, dao::dbFailOnError);
        // The mozzarella's type, renamed so the expiring lot is told apart.
        db.Execute(QStringLiteral("UPDATE T_TipoProdotto SET Descrizione = 'Latte e formaggi' WHERE Id_Tipo = '060'"),
                   dao::dbFailOnError);

        dao::Recordset stat = db.OpenRecordset(
            QStringLiteral("SELECT Descrizione, SQL FROM T_STATISTICHE WHERE Codice = %1").arg(code), dao::dbOpenSnapshot);
        QVERIFY(!stat.Eof());
        const QString title = stat.Fields(QStringLiteral("Descrizione")).Value().toString();
        const QString sql = completeStatistic(stat.Fields(QStringLiteral("SQL")).Value().toString(), title,
                                              QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY2(!sql.isEmpty(), "a placeholder is missing or out of order");
        stat.Close();

        // The work table is emptied first, so that the rows counted below come from this statement
        // alone.
        db.Execute(QStringLiteral("DELETE * FROM zrptStatistiche"), dao::dbFailOnError);
        db.Execute(sql, dao::dbFailOnError);

        // The order makes the first row predictable, and the expected group and description are
        // stated for exactly that row.
        dao::Recordset out = db.OpenRecordset(
            QStringLiteral("SELECT * FROM zrptStatistiche ORDER BY Descrizione, Gruppo"), dao::dbOpenSnapshot);
        int n = 0;
        for (; !out.Eof(); out.MoveNext()) {
            // The counter rises for each row, but the values are compared for the first row only.
            if (n++ > 0)
                continue;
            QCOMPARE(out.Fields(QStringLiteral("Titolo")).Value().toString(), title);
            QCOMPARE(out.Fields(QStringLiteral("Gruppo")).Value().toString(), group);
            QCOMPARE(out.Fields(QStringLiteral("Descrizione")).Value().toString(), description);
            if (quantity >= 0)
                QCOMPARE(out.Fields(QStringLiteral("Quantita")).Value().toDouble(), quantity);
            if (amount >= 0)
                QCOMPARE(out.Fields(QStringLiteral("Importo")).Value().toDouble(), amount);
            else
                QVERIFY(out.Fields(QStringLiteral("Importo")).Value().isNull());
        }
        // This also catches a statistic that wrote nothing: the loop body would never have run, so
        // none of its comparisons could have failed.
        QCOMPARE(n, rows);
    }
};

// This main creates a QCoreApplication, so the test runs without a display. The moc include below
// is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestReferenceData)
#include "tst_referencedata.moc"
