// The query builders of every tab run on a small archive: filters in,
// records found (in their order) out, hostile text among the filters; the
// two formula builders through the report engine, selecting what the list
// shows.

#include "AmbienteRicerca.h"

#include "search/QueryRicerca.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportTemplate.h"

#include <QTest>

#include <functional>

using namespace search;

using ImpostaRicette = std::function<void(FiltriRicette&)>;
using ImpostaProdotti = std::function<void(FiltriProdotti&)>;
// QTest keeps table values by meta-type, so a std::function can be a column, and be read back by
// QFETCH, just because it is declared here. The macro specialises a Qt template and must stay at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ImpostaRicette)
Q_DECLARE_METATYPE(ImpostaProdotti)

namespace {

// The column's values in the order of the rows. With ognunaUnaVolta each
// value once (the recipe query returns a recipe once a matching ingredient
// line, and the list shows it once); otherwise every row, rows without an
// id (that the list skips) left out.
QStringList trovati(const Query& q, const QString& colonna, bool ognunaUnaVolta = true)
{
    // A list and not a set: the tests compare it with the expected ids position by position, so it
    // must keep the order in which the ids first turn up.
    QStringList ids;
    // The statement carries placeholders and the values travel apart from it in q.parametri, so
    // what a test typed reaches the database as data.
    dao::Recordset rs = G().DB.OpenRecordset(q.sql, q.parametri, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        const QVariant v = rs.Fields(colonna).Value();
        const QString id = v.toString();
        // Null is tested on the variant, since as text it would be an empty string and count as an
        // id. With ognunaUnaVolta, rows 2, 2, 1 give 2, 1, each id at its first place; without it
        // they give 2, 2, 1, so a test can catch a record listed twice.
        if (!v.isNull() && !(ognunaUnaVolta && ids.contains(id)))
            ids << id;
        // Outside the condition, because a skipped row must be stepped over too or the loop would
        // not end.
        rs.MoveNext();
    }
    rs.Close();
    return ids;
}

// The records a selection formula selects from a template's rows.
QStringList selezionati(const QString& modello, const QString& formula, const QString& colonna)
{
    // The macro must expand to a string literal, as it is joined to the literal beside it at
    // compile time. The templates are read from the source tree, so a change to one of them shows
    // up in these tests.
    const report::ReportTemplate tpl =
        report::loadTemplate(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive/") + modello);
    // The qualified name matters: plain Query means the search builders' type here. The formula
    // goes in as text, with no parameters beside it, unlike the statements that trovati runs.
    const report::Query q = report::mainQuery(tpl, formula);
    const report::DataSet dati = report::daoRunner(G().DB)(q);
    QStringList ids;
    // The column is looked up by its table-qualified name, such as Ricette.Id_Ricetta, once for
    // all the rows.
    const int c = dati.column(colonna);
    for (int r = 0; r < dati.rows.size(); ++r) {
        const QString id = dati.value(r, c).toString();
        // A report has one row for each detail line, so a recipe with three ingredients comes
        // three times and is kept once.
        if (!ids.contains(id))
            ids << id;
    }
    // The sort is by text, so 10 would come before 2. That does no harm as long as the caller
    // sorts its own list of strings in the same way; just the set of records is compared, not the
    // printed order.
    ids.sort();
    return ids;
}

// The index is 1 whatever the code, so it does not give the entry's place in a real list. The rows
// that choose the "all" entry write {0, "*"} instead, and a list left alone is a default Scelta.
Scelta scelta(const QString& codice) { return Scelta{1, codice}; }

} // namespace

// Tests that reach the database build an AmbienteRicerca first, because trovati and selezionati go
// through G().DB. Each data row gets a new one, so records that a test inserts do not show up in
// the next row. The recipe and product builders need no archive, which is why rifiuti and
// formulaRicetteTesto run without one.
class TestQueryRicerca : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a function that changes a default FiltriRicette, and the recipe ids expected
    // in list order. formulaRicette runs on the same table, so a row added here is tried on the
    // report formula as well.
    void ricette_data()
    {
        // QFETCH finds the columns by these names and types at run time; a mismatch compiles and
        // then stops the test.
        QTest::addColumn<ImpostaRicette>("filtri");
        QTest::addColumn<QStringList>("attesi");
        // The typed parameters turn each lambda into the column's std::function and each brace
        // list into a QStringList. Streamed straight into the row, a lambda would keep its own
        // closure type and not match the column.
        auto riga = [](const char* nome, ImpostaRicette f, QStringList attesi) {
            QTest::newRow(nome) << f << attesi;
        };
        // no filter: by course, then name; without lines listed, base recipes not
        riga("nessun filtro", [](FiltriRicette&) {}, {"3", "6", "2", "1"});
        // Choosing the "all" entry counts as no filter: recipe 3, which has no lines, is still
        // found.
        riga("solo righe 'tutte'", [](FiltriRicette& f) { f.categoria = {0, "*"}; f.portata = {0, "*"}; },
             {"3", "6", "2", "1"});
        // a filter set: only recipes with lines, never base ones
        riga("prezzo, un estremo solo", [](FiltriRicette& f) { f.prezzoVDa = "5"; }, {"6", "2", "1"});
        // The blanks around the text are cut and case is ignored, otherwise "  POMO " would find
        // nothing.
        riga("descrizione", [](FiltriRicette& f) { f.descrizione = "  POMO "; }, {"1"});
        riga("descrizione con apice", [](FiltriRicette& f) { f.descrizione = "all'arr"; }, {"2"});
        // A question mark in typed text stands for one character. It travels inside the parameter,
        // so it is not taken for a placeholder of the statement.
        riga("descrizione, modello", [](FiltriRicette& f) { f.descrizione = "p?nne"; }, {"2"});
        riga("testo ostile", [](FiltriRicette& f) { f.descrizione = "' OR 1=1 --"; }, {});
        riga("territorio", [](FiltriRicette& f) { f.territorio = "liv"; }, {"6"});
        // A cost range works with one end alone: up to 2,5 leaves recipe 1, and from 3 in the next
        // row leaves the other two. The comma is the decimal sign.
        riga("costo, solo 'a'", [](FiltriRicette& f) { f.costoA = "2,5"; }, {"1"});
        riga("costo, solo 'da'", [](FiltriRicette& f) { f.costoDa = "3"; }, {"6", "2"});
        // The blank after the comma stays part of the term: " pasta" finds nothing here, though
        // "pasta" finds recipes 2 and 1 in the last row. Recipe 6 comes from "gamberi" alone.
        riga("ingredienti", [](FiltriRicette& f) { f.ingredienti = "gamberi, pasta"; }, {"6"});
        // The terms are alternatives: recipe 6 has the prawns, 2 and 1 the other term, and no
        // recipe needs both.
        riga("ingredienti, senza spazio", [](FiltriRicette& f) { f.ingredienti = "gamberi,semola"; }, {"6", "2", "1"});
        // An empty term between two commas matches any ingredient, so it widens the search to all
        // the recipes with lines.
        riga("ingrediente vuoto = tutti", [](FiltriRicette& f) { f.ingredienti = "gamberi,,x"; }, {"6", "2", "1"});
        // An empty term at the end is dropped, unlike one in the middle: recipe 2, which has no
        // oil, stays out.
        riga("ingrediente con virgola finale", [](FiltriRicette& f) { f.ingredienti = "olio,"; }, {"6", "1"});
        riga("categoria", [](FiltriRicette& f) { f.categoria = scelta("010"); }, {"1"});
        riga("portata", [](FiltriRicette& f) { f.portata = scelta("030"); }, {"6"});
        riga("regione", [](FiltriRicette& f) { f.regione = scelta("002"); }, {"2"});
        riga("stagione", [](FiltriRicette& f) { f.stagione = scelta("010"); }, {"1"});
        // The month array counts from 0, so 0 is January and 2 is March. Ticked months are
        // alternatives: March alone finds 6 and 2 in the next row, and January adds 1.
        riga("gennaio o marzo", [](FiltriRicette& f) { f.mesi[0] = true; f.mesi[2] = true; }, {"6", "2", "1"});
        riga("marzo", [](FiltriRicette& f) { f.mesi[2] = true; }, {"6", "2"});
        riga("vegetariana", [](FiltriRicette& f) { f.vegetariana = true; }, {"2", "1"});
        // The two base boxes add up: each alone finds one recipe in the rows below, both together
        // find the two, and ordinary recipes are left out.
        riga("basi di entrambi", [](FiltriRicette& f) { f.baseCucina = f.basePasticceria = true; }, {"5", "4"});
        riga("base di cucina", [](FiltriRicette& f) { f.baseCucina = true; }, {"4"});
        riga("base di pasticceria", [](FiltriRicette& f) { f.basePasticceria = true; }, {"5"});
        // Here the "all" entry does count: with the base boxes ticked it brings the ordinary
        // recipes back beside the base ones. Recipe 3 stays out, as the ticked boxes are a filter
        // and it has no lines.
        riga("basi e 'tutte le portate'", [](FiltriRicette& f) {
            f.baseCucina = f.basePasticceria = true;
            f.portata = {0, "*"};
        }, {"6", "2", "1", "5", "4"});
        riga("kcal 300,5: 251..351", [](FiltriRicette& f) { f.kcal = "300,5"; }, {"1"});
        riga("kcal 30: 0..80", [](FiltriRicette& f) { f.kcal = "30"; }, {});
        // The figure is the middle of a range reaching 50 to either side; formulaRicetteTesto
        // checks the same limits, 950 and 1050, in the formula's text.
        riga("kcal 1000: 950..1050", [](FiltriRicette& f) { f.kcal = "1000"; }, {"2"});
        riga("ricarico 2,5", [](FiltriRicette& f) { f.ricarico = "2,5"; }, {"1"});
        // A point before three digits groups thousands, so the range is 1234 to 1600 and holds
        // recipe 6, sold at 1.500,00. Read as decimal points, the limits would be 1.234 and 1.6
        // and miss it.
        riga("prezzo 1.234 .. 1.600", [](FiltriRicette& f) { f.prezzoVDa = "1.234"; f.prezzoVA = "1.600"; }, {"6"});
        // All the conditions must hold together: the price range drops recipe 6 and keeps 2 and 1.
        // Parameters are bound by position, so the builder must add values in the order of its
        // placeholders, whatever order the boxes were filled in.
        riga("ordine fisso dei termini", [](FiltriRicette& f) {
            f.prezzoVDa = "1"; f.prezzoVA = "20"; f.ingredienti = "pasta"; f.descrizione = "e";
        }, {"2", "1"});
    }
    void ricette()
    {
        QFETCH(ImpostaRicette, filtri);
        QFETCH(QStringList, attesi);
        AmbienteRicerca a;
        FiltriRicette f;
        filtri(f);
        const Query q = RicercaRicette(f);
        QCOMPARE(q.entita, QStringLiteral("R"));
        QCOMPARE(trovati(q, QStringLiteral("Id_Ricetta")), attesi);
        // typed text never enters the statement
        QVERIFY(!q.sql.contains(QLatin1String("OR 1=1")));
        // One value for each placeholder. It also catches typed text leaking into the statement,
        // since the question mark of "p?nne" would upset the count.
        QCOMPARE(q.sql.count(QLatin1Char('?')), q.parametri.size());
    }

    // The printed list selects the recipes the list shows, also with a
    // recipe without lines (3 here; the template left-joins the lines).
    void formulaRicette_data() { ricette_data(); }
    void formulaRicette()
    {
        QFETCH(ImpostaRicette, filtri);
        QFETCH(QStringList, attesi);
        AmbienteRicerca a;
        FiltriRicette f;
        filtri(f);
        // The expected side comes from the statement builder run on the same filters, so the
        // comparison shows that statement and formula agree. It is sorted because selezionati
        // returns sorted ids.
        QStringList lista = trovati(RicercaRicette(f), QStringLiteral("Id_Ricetta"));
        lista.sort();
        QCOMPARE(selezionati(QStringLiteral("ElencoRicetteR.rpt"), FormulaRicette(f),
                             QStringLiteral("Ricette.Id_Ricetta")), lista);
    }

    void formulaRicetteTesto()
    {
        FiltriRicette f;
        // With no filter the formula still leaves out course 200, and asks nothing about
        // ingredient lines, so recipes without any are printed too.
        QCOMPARE(FormulaRicette(f), QStringLiteral("{Classificazioni.Id_Portata} <> '200'"));
        // A formula has no parameters, so the text goes inside quotes and its apostrophe must be
        // doubled: l'uovo becomes l''uovo. A single one would end the string early.
        f.descrizione = "l'uovo";
        f.kcal = "1000";
        f.mesi[0] = f.mesi[2] = true;
        // Any filter brings in the two "> 0" terms, which drop recipes without a product line. The
        // months stand in brackets because AND binds tighter than OR; without them a March recipe
        // would pass whatever the other terms say. The comparison is exact, down to the order of
        // the terms and the blank at the end.
        QCOMPARE(FormulaRicette(f),
                 QStringLiteral("{Ricette.Id_Ricetta} > 0 AND {Prodotti.Id_Prodotto} > 0 AND "
                                "LowerCase({Ricette.Descrizione}) LIKE "
                                "LowerCase('*l''uovo*') AND ({Classificazioni.Gennaio} = True OR "
                                "{Classificazioni.Marzo} = True) AND {Classificazioni.Id_Portata} <> '200' "
                                "AND ({Ricette.KiloCalorie} >= 950 AND {Ricette.KiloCalorie} <= 1050) "));
    }

    void prodotti_data()
    {
        QTest::addColumn<ImpostaProdotti>("filtri");
        QTest::addColumn<QStringList>("attesi");
        auto riga = [](const char* nome, ImpostaProdotti f, QStringList attesi) {
            QTest::newRow(nome) << f << attesi;
        };
        // by type, subtype, description; type 300 never; a product whose
        // type and subtype have no row never
        riga("nessun filtro", [](FiltriProdotti&) {}, {"6", "3", "1", "7", "2", "4"});
        // A product price range needs both ends. Product 1 sells at 15 and is still listed with an
        // upper end of 5, so one end alone is ignored, unlike the recipes' cost.
        riga("solo prezzo vendita 'a'", [](FiltriProdotti& f) { f.prezzoVA = "5"; }, {"6", "3", "1", "7", "2", "4"});
        riga("un estremo del costo", [](FiltriProdotti& f) { f.costoDa = "5"; }, {"6", "3", "1", "7", "2", "4"});
        riga("liste su 'tutti'", [](FiltriProdotti& f) { f.tipo = {0, "*"}; f.fornitore = {0, "*"}; },
             {"6", "3", "1", "7", "2", "4"});
        riga("descrizione", [](FiltriProdotti& f) { f.descrizione = "OLIO"; }, {"1", "7"});
        riga("olio d'oliva", [](FiltriProdotti& f) { f.descrizione = "olio d'oliva"; }, {"1"});
        // Square brackets hold a set of characters, so "[s]urgel" means "surgel" and finds
        // "Gamberi [surgelati]". A literal reading would look for the brackets around the s and
        // find nothing.
        riga("parentesi come modello", [](FiltriProdotti& f) { f.descrizione = "[s]urgel"; }, {"6"});
        riga("percento letterale", [](FiltriProdotti& f) { f.descrizione = "50%"; }, {"7"});
        riga("testo ostile", [](FiltriProdotti& f) { f.descrizione = "x' OR ''='"; }, {});
        riga("tipo", [](FiltriProdotti& f) { f.tipo = scelta("010"); }, {"6", "3"});
        riga("sottotipo", [](FiltriProdotti& f) { f.tipo = scelta("120"); f.sottotipo = scelta("010"); }, {"4"});
        riga("fornitore", [](FiltriProdotti& f) { f.fornitore = scelta("7"); }, {"1", "2"});
        riga("codice a barre con apice", [](FiltriProdotti& f) { f.codiceBarre = "ab'c"; }, {"2"});
        riga("scorta minima e giacenza", [](FiltriProdotti& f) { f.scortaMinima = "5"; f.giacenza = "5"; }, {"3"});
        // Product 3 costs exactly 1.234,50, so the lower end belongs to the range.
        riga("costo 1.234,50 .. 2.000,00", [](FiltriProdotti& f) { f.costoDa = "1.234,50"; f.costoA = "2.000,00"; },
             {"3"});
        riga("congelato", [](FiltriProdotti& f) { f.congelato = true; }, {"6", "3"});
        riga("deperibile", [](FiltriProdotti& f) { f.deperibile = true; }, {"3", "2"});
        riga("ricarico 2,5 no, 300 sì", [](FiltriProdotti& f) { f.ricarico = "300"; }, {"4"});
        // A point that groups no thousands is the decimal point: 20.0 is 20.
        riga("ricarico 20.0", [](FiltriProdotti& f) { f.ricarico = "20.0"; }, {"3"});
        riga("scorta minima e giacenza 5.0", [](FiltriProdotti& f) { f.scortaMinima = "5.0"; f.giacenza = "5.0"; },
             {"3"});
        // Product 1 sells at exactly 15, so the upper end belongs to the range as well.
        riga("prezzo vendita", [](FiltriProdotti& f) { f.prezzoVDa = "3"; f.prezzoVA = "15"; }, {"1", "7", "2"});
    }
    void prodotti()
    {
        QFETCH(ImpostaProdotti, filtri);
        QFETCH(QStringList, attesi);
        AmbienteRicerca a;
        FiltriProdotti f;
        filtri(f);
        const Query q = RicercaProdotti(f);
        QCOMPARE(q.entita, QStringLiteral("P"));
        // This must run before the insert below: the expected ids are those of the archive without
        // product 8.
        QCOMPARE(trovati(q, QStringLiteral("Id_Prodotto")), attesi);
        QCOMPARE(q.sql.count(QLatin1Char('?')), q.parametri.size());
        // The printed list selects the same products, also with a product
        // whose type and subtype pair has no row (the template reads it).
        a.sql(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Prezzo, "
                             "PrezzoV, Ricarico, Id_UnitaMisura) VALUES (8, 'Olio senza sottotipo', '020', '999', "
                             "10, 15, 300, '010')"));
        // The expected ids come from the table and not from a second query, so product 8 must be
        // missing from the report. In the OLIO row its name matches the filter, and the report
        // must still give just 1 and 7.
        QStringList lista = attesi;
        lista.sort();
        QCOMPARE(selezionati(QStringLiteral("ElencoProdArchivio.rpt"), FormulaProdotti(f),
                             QStringLiteral("Prodotti.Id_Prodotto")), lista);
    }

    // Every box that must hold a number, date or pattern refuses what is
    // none, naming the box, for the statement and the formula alike.
    void rifiuti_data()
    {
        // scheda is 1 for the recipe filters, anything else for the products'. campo is a key of
        // the map in rifiuti, controllo the box name the error must carry.
        QTest::addColumn<int>("scheda");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<int>("messaggio");
        QTest::newRow("kcal virgola") << 1 << "kcal" << "," << "txtKcalR" << kMsgNonNumero;
        QTest::newRow("costo da") << 1 << "costoDa" << "," << "txtCostoDa" << kMsgNonNumero;
        // Two commas make no number, and neither does a comma alone in the rows above.
        QTest::newRow("costo a") << 1 << "costoA" << "1,2,3" << "txtCostoA" << kMsgNonNumero;
        QTest::newRow("ricarico") << 1 << "ricarico" << "," << "txtRicarico" << kMsgNonNumero;
        // Exponent notation is refused, though Qt's own conversion would read it as 100000.
        QTest::newRow("prezzo da") << 1 << "prezzoVDa" << "1e5" << "txtPrezzoVDA" << kMsgNonNumero;
        QTest::newRow("descrizione [") << 1 << "descrizione" << "pasta [al" << "txtDescrizioneR" << kMsgModello;
        // The bad bracket is in the second term, so each term must be checked and not just the
        // first.
        QTest::newRow("ingrediente [") << 1 << "ingredienti" << "olio,[x" << "txtIngrediente" << kMsgModello;
        QTest::newRow("scorta minima") << 0 << "scortaMinima" << "cinque" << "Text1_0" << kMsgNonNumero;
        QTest::newRow("scorta minima, two points") << 0 << "scortaMinima" << "2.5.1" << "Text1_0" << kMsgNonNumero;
        // A point can group thousands or be the decimal sign, but after a comma it can be neither.
        QTest::newRow("giacenza, point after comma") << 0 << "giacenza" << "2,5.1" << "Text1_1" << kMsgNonNumero;
        QTest::newRow("kcal 1e19") << 1 << "kcal" << "1e19" << "txtKcalR" << kMsgNonNumero;
        QTest::newRow("kcal 1e300") << 1 << "kcal" << "1e300" << "txtKcalR" << kMsgNonNumero;
        QTest::newRow("giacenza") << 0 << "giacenza" << "5 OR 1=1" << "Text1_1" << kMsgNonNumero;
        // Qt's conversion reads "inf" as a valid number, so a successful conversion is not enough
        // to accept the text.
        QTest::newRow("ricarico prodotto") << 0 << "ricarico" << "inf" << "Text1_4" << kMsgNonNumero;
        QTest::newRow("prezzo vendita a") << 0 << "prezzoVA" << "abc" << "Text1_6" << kMsgNonNumero;
        QTest::newRow("descrizione prodotto [") << 0 << "descrizione" << "[" << "txtDescrizione" << kMsgModello;
    }
    void rifiuti()
    {
        QFETCH(int, scheda);
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, controllo);
        QFETCH(int, messaggio);
        // The QTest macros return from this lambda only, so it must return void, and a failure on
        // the statement does not keep the formula from being tried. An exception of another type
        // passes through and fails the test.
        auto verifica = [&](const std::function<void()>& f) {
            try {
                f();
                QFAIL("accepted");
            } catch (const ErroreFiltro& e) {
                QCOMPARE(e.controllo(), controllo);
                QCOMPARE(e.messaggio(), messaggio);
            }
        };
        if (scheda == 1) {
            FiltriRicette f;
            // The map leads from a row's campo to the member of f to fill. A name it lacks gives a
            // null pointer, which the next statement would dereference, so a new row for another
            // box needs an entry here.
            QHash<QString, QString*> c{{"kcal", &f.kcal}, {"costoDa", &f.costoDa}, {"costoA", &f.costoA},
                                       {"ricarico", &f.ricarico}, {"prezzoVDa", &f.prezzoVDa},
                                       {"descrizione", &f.descrizione}, {"ingredienti", &f.ingredienti}};
            *c.value(campo) = valore;
            verifica([&] { RicercaRicette(f); });
            verifica([&] { FormulaRicette(f); });
        } else {
            FiltriProdotti f;
            // The products have a map of their own, since names such as ricarico and descrizione
            // occur in both kinds of filter.
            QHash<QString, QString*> c{{"scortaMinima", &f.scortaMinima}, {"giacenza", &f.giacenza},
                                       {"ricarico", &f.ricarico}, {"prezzoVA", &f.prezzoVA},
                                       {"descrizione", &f.descrizione}};
            *c.value(campo) = valore;
            verifica([&] { RicercaProdotti(f); });
            verifica([&] { FormulaProdotti(f); });
        }
    }

    void getIdProdotto_data()
    {
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<int>("id");
        QTest::newRow("con movimenti") << "Olio d'oliva" << 1;
        QTest::newRow("spazi intorno") << "  Pomodoro pelato " << 3;
        // The product exists but has not moved, and the result is 0, the same as for an unknown
        // name.
        QTest::newRow("senza movimenti") << "Olio di semi 50%" << 0;
        // Pasted into a statement, this text would make the condition true and bring back some
        // product's id instead of 0.
        QTest::newRow("nessun prodotto") << "x' OR 'a'='a" << 0;
    }
    void getIdProdotto()
    {
        QFETCH(QString, descrizione);
        QFETCH(int, id);
        AmbienteRicerca a;
        // The column is an int; the cast gives QCOMPARE two values of one type.
        QCOMPARE(GetIdProdotto(descrizione, G().DB), qint64(id));
    }

    // archivio picks the builder in altriArchivi, and the map holds just the boxes filled in: a
    // missing key is an empty box or a list without a choice. A misspelt key is therefore read as
    // no filter and raises no error.
    void altriArchivi_data()
    {
        QTest::addColumn<QString>("archivio");
        QTest::addColumn<QVariantMap>("filtri");
        QTest::addColumn<QString>("entita");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QStringList>("attesi");
        using M = QVariantMap;
        // menus: by type then name without filter (a type without menus
        // gives an empty row), by id with one
        QTest::newRow("menu tutti") << "M" << M{} << "M" << "Id_Menu" << QStringList{"2", "3", "1"};
        QTest::newRow("menu descrizione") << "M" << M{{"descrizione", "d'estate"}} << "M" << "Id_Menu" << QStringList{"2"};
        QTest::newRow("menu tipo") << "M" << M{{"tipo", "020"}} << "M" << "Id_Menu" << QStringList{"1", "3"};
        QTest::newRow("menu coperti") << "M" << M{{"coperti", "30"}} << "M" << "Id_Menu" << QStringList{"3"};
        // Menu 1 is found both from 12,50 and up to 12,5, so both ends belong to the range. One
        // end alone is enough here.
        QTest::newRow("menu costo da") << "M" << M{{"costoDa", "12,50"}} << "M" << "Id_Menu" << QStringList{"1", "3"};
        QTest::newRow("menu costo a") << "M" << M{{"costoA", "12,5"}} << "M" << "Id_Menu" << QStringList{"1", "2"};
        // quotes
        QTest::newRow("prev tutti") << "PR" << M{} << "PR" << "Id_Preventivo" << QStringList{"1", "2", "3"};
        QTest::newRow("prev tipo") << "PR" << M{{"tipo", "020"}} << "PR" << "Id_Preventivo" << QStringList{"1", "2"};
        QTest::newRow("prev accettato") << "PR" << M{{"accettato", true}} << "PR" << "Id_Preventivo" << QStringList{"1"};
        QTest::newRow("prev prezzo") << "PR" << M{{"prezzoDa", "25"}, {"prezzoA", "45"}} << "PR" << "Id_Preventivo"
                                     << QStringList{"1", "2"};
        QTest::newRow("prev apice") << "PR" << M{{"descrizione", "d'aff"}} << "PR" << "Id_Preventivo" << QStringList{"2"};
        // suppliers: no ordering without filter, by code with one
        QTest::newRow("forn codice") << "F" << M{{"codice", "8"}} << "F" << "Codice" << QStringList{"8"};
        QTest::newRow("forn persona apice") << "F" << M{{"persona", "d'amico"}} << "F" << "Codice" << QStringList{"7"};
        QTest::newRow("forn partita iva") << "F" << M{{"partitaIva", "09876543210"}} << "F" << "Codice" << QStringList{"8"};
        QTest::newRow("forn descrizione e località") << "F" << M{{"descrizione", "o"}, {"localita", "a"}} << "F" << "Codice"
                                                    << QStringList{"7", "8"};
        // stock documents: each once, by number then date; no lines, never
        QTest::newRow("carichi tutti") << "C" << M{} << "C" << "Id_Carico" << QStringList{"1", "2", "5", "4"};
        QTest::newRow("carichi numero") << "C" << M{{"numero", "A1"}} << "C" << "Id_Carico" << QStringList{"1", "2"};
        QTest::newRow("carichi numero con apice") << "C" << M{{"numero", "O'1"}} << "C" << "Id_Carico" << QStringList{"4"};
        // The day comes first and needs no leading zero: this is 5 March, the date of document 1,
        // and not 3 May.
        QTest::newRow("carichi data") << "C" << M{{"data", "5/3/2024"}} << "C" << "Id_Carico" << QStringList{"1"};
        QTest::newRow("carichi prodotto") << "C" << M{{"prodotto", "Olio d'oliva"}} << "C" << "Id_Carico"
                                          << QStringList{"1", "2", "4"};
        QTest::newRow("carichi tipo documento") << "C" << M{{"tipoDocumento", "2"}} << "C" << "Id_Carico"
                                               << QStringList{"2"};
        QTest::newRow("carichi fornitore") << "C" << M{{"fornitore", "7"}} << "C" << "Id_Carico"
                                           << QStringList{"1", "5", "4"};
        QTest::newRow("scarichi tutti") << "S" << M{{"scarico", true}} << "S" << "Id_Carico" << QStringList{"3"};
        QTest::newRow("scarichi responsabile") << "S" << M{{"scarico", true}, {"responsabile", "1"}} << "S"
                                               << "Id_Carico" << QStringList{};
        // adjustments
        QTest::newRow("rett tutte") << "RET" << M{} << "RET" << "Id_Rettifica" << QStringList{"1", "2"};
        // A date box holding just blanks counts as empty and is not refused as a bad date.
        QTest::newRow("rett data di spazi") << "RET" << M{{"data", "   "}} << "RET" << "Id_Rettifica"
                                            << QStringList{"1", "2"};
        QTest::newRow("rett prodotto") << "RET" << M{{"prodotto", "Olio d'oliva"}} << "RET" << "Id_Rettifica"
                                       << QStringList{"1", "2"};   // R3's responsible has no row
        QTest::newRow("rett responsabile") << "RET" << M{{"responsabile", "2"}} << "RET" << "Id_Rettifica"
                                           << QStringList{"2"};
        QTest::newRow("rett data") << "RET" << M{{"data", "02/02/2024"}} << "RET" << "Id_Rettifica" << QStringList{"2"};
        // address book
        QTest::newRow("rubrica cognome apice") << "RUB" << M{{"cognome", "d'an"}} << "RUB" << "Id_Rubrica"
                                              << QStringList{"2"};
        QTest::newRow("rubrica telefono casa") << "RUB" << M{{"telefono", "06 55"}} << "RUB" << "Id_Rubrica"
                                              << QStringList{"2"};
        QTest::newRow("rubrica località") << "RUB" << M{{"localita", "roma"}} << "RUB" << "Id_Rubrica"
                                         << QStringList{"2", "3"};   // no company name first
        // Both conditions must hold. Contact 2 comes before 1 because a filtered list is ordered
        // by company name.
        QTest::newRow("rubrica e-mail e cellulare") << "RUB" << M{{"email", "@"}, {"cellulare", "3"}} << "RUB"
                                                   << "Id_Rubrica" << QStringList{"2", "1"};
        QTest::newRow("rubrica codice fiscale") << "RUB" << M{{"codiceFiscale", "BNC"}} << "RUB" << "Id_Rubrica"
                                               << QStringList{"1"};
    }
    void altriArchivi()
    {
        QFETCH(QString, archivio);
        QFETCH(QVariantMap, filtri);
        QFETCH(QString, entita);
        QFETCH(QString, colonna);
        QFETCH(QStringList, attesi);
        AmbienteRicerca a;
        // A missing key gives an invalid variant, whose text is empty, just like an empty box.
        const auto t = [&](const char* k) { return filtri.value(QLatin1String(k)).toString(); };
        // The key itself is tested, not its text, because a list without a choice is a default
        // Scelta and not a choice with an empty code.
        const auto s = [&](const char* k) { return filtri.contains(QLatin1String(k)) ? scelta(t(k)) : Scelta{}; };
        Query q;
        if (archivio == QLatin1String("M")) {
            // The filters are filled by position in the order of the struct's members. Most are
            // strings, so a member added or moved would put texts in the wrong boxes and still
            // compile.
            q = RicercaMenu({t("descrizione"), s("tipo"), t("coperti"), t("costoDa"), t("costoA")});
        } else if (archivio == QLatin1String("PR")) {
            q = RicercaPreventivi({t("descrizione"), t("prezzoDa"), t("prezzoA"), s("tipo"),
                                   filtri.value("accettato").toBool()});
        } else if (archivio == QLatin1String("F")) {
            q = RicercaFornitori({t("codice"), t("descrizione"), t("localita"), t("partitaIva"), t("persona")});
        } else if (archivio == QLatin1String("C") || archivio == QLatin1String("S")) {
            // Receipts and issues share these filters and one builder; scarico, absent from the
            // rows marked C, tells them apart.
            FiltriMovimenti f;
            f.scarico = filtri.value("scarico").toBool();
            f.numero = t("numero");
            f.data = t("data");
            // The comma joins both assignments into one statement, so both depend on the
            // condition. The product counts as chosen from the list through its index of 0;
            // without the key the index keeps its default.
            if (filtri.contains("prodotto"))
                f.prodottoIndice = 0, f.prodotto = t("prodotto");
            f.tipoDocumento = s("tipoDocumento");
            f.fornitore = s("fornitore");
            f.responsabile = s("responsabile");
            q = RicercaMovimenti(f, G().DB);
        } else if (archivio == QLatin1String("RET")) {
            FiltriRettifiche f;
            f.numero = t("numero");
            f.data = t("data");
            if (filtri.contains("prodotto"))
                f.prodottoIndice = 0, f.prodotto = t("prodotto");
            f.responsabile = s("responsabile");
            q = RicercaRettifiche(f, G().DB);
        } else {
            q = RicercaRubrica({t("ragioneSociale"), t("cognome"), t("nome"), t("localita"), t("telefono"),
                                t("cellulare"), t("email"), t("partitaIva"), t("codiceFiscale")});
        }
        QCOMPARE(q.entita, entita);
        QStringList righe;
        try {
            // Repeated rows are kept, so a document listed once for each of its lines would fail
            // the comparison. Rows with a null id, as a menu type without menus gives, are still
            // skipped.
            righe = trovati(q, colonna, false);
        } catch (const dao::DaoError& e) {
            // Caught here so that the failure shows the statement the database refused.
            QFAIL(qPrintable(e.description() + QLatin1Char(' ') + q.sql));
        }
        QCOMPARE(righe, attesi);
        QCOMPARE(q.sql.count(QLatin1Char('?')), q.parametri.size());
    }

    // A recipe without a classification row and menus without a type (or
    // with a type the table lacks) are found like the others: the recipe
    // with no filter and by its name or ingredient, the menus after the
    // typed ones with no filter and by their name.
    void nonClassificati()
    {
        AmbienteRicerca a;
        // Recipe 7 gets an ingredient line because a filter finds only recipes with lines. It gets
        // no classification row, so its course is null in the join. Menu 8 has no type at all,
        // menu 9 a type that is not in the table.
        a.sql(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, PrezzoV) VALUES (7, 'Zuppa orfana', 4);"
                             "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES (7, 1, 1, 0.1);"
                             "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (8, 'Senza tipo', NULL, 10),"
                             " (9, 'Tipo ignoto', '999', 10);"));
        FiltriRicette tutte;
        QVERIFY(trovati(RicercaRicette(tutte), QStringLiteral("Id_Ricetta")).contains(QStringLiteral("7")));
        // In SQL a null course compared with '200' gives neither true nor false, so a plain "not
        // 200" condition would drop this recipe.
        FiltriRicette nome;
        nome.descrizione = QStringLiteral("orfana");
        QCOMPARE(trovati(RicercaRicette(nome), QStringLiteral("Id_Ricetta")), QStringList{"7"});
        // The opposite case: an unknown course must not pass for a base recipe either.
        FiltriRicette basi;
        basi.baseCucina = basi.basePasticceria = true;
        QVERIFY(!trovati(RicercaRicette(basi), QStringLiteral("Id_Ricetta")).contains(QStringLiteral("7")));

        // Repeats are kept to show that each menu comes once. The brackets around the expected
        // list keep the macro from splitting it at its commas.
        QCOMPARE(trovati(RicercaMenu({}), QStringLiteral("Id_Menu"), false), (QStringList{"2", "3", "1", "8", "9"}));
        // The word fills the first member, the description, not the type: it matches "Senza tipo"
        // and "Tipo ignoto", whatever their case.
        QCOMPARE(trovati(RicercaMenu({QStringLiteral("tipo")}), QStringLiteral("Id_Menu"), false),
                 (QStringList{"8", "9"}));
    }

    // Supplier and address-book lists without a filter have no ordering
    // of their own; with one they are ordered.
    void senzaFiltroNonOrdinati()
    {
        QVERIFY(!RicercaFornitori({}).sql.contains(QLatin1String("ORDER BY")));
        QVERIFY(!RicercaRubrica({}).sql.contains(QLatin1String("ORDER BY")));
        // The text fills the first member, the company name, which is enough to switch the
        // ordering on.
        QVERIFY(RicercaRubrica({"a"}).sql.contains(QLatin1String("ORDER BY Rubrica.RagioneSociale")));
    }

    void rifiutiAltriArchivi()
    {
        AmbienteRicerca a;
        // Gives box and message number in one string, such as "TxtCoperti:750", and an empty one
        // when the filter is accepted, so a missing refusal fails the comparison too.
        const auto controllo = [](const std::function<void()>& f) -> QString {
            try {
                f();
            } catch (const ErroreFiltro& e) {
                return e.controllo() + QLatin1Char(':') + QString::number(e.messaggio());
            }
            return QString();
        };
        // The message numbers are written out here: 750 for a text that is no number, 751 for a
        // pattern with an open bracket, 16 for a date.
        QCOMPARE(controllo([] { RicercaMenu({{}, {}, "3 OR 1", {}, {}}); }), QStringLiteral("TxtCoperti:750"));
        QCOMPARE(controllo([] { RicercaMenu({{}, {}, {}, ",", {}}); }), QStringLiteral("TxtCostoCopDa:750"));
        QCOMPARE(controllo([] { RicercaPreventivi({{}, {}, "x", {}, false}); }), QStringLiteral("TxtPrezzoCopA:750"));
        QCOMPARE(controllo([] { RicercaFornitori({"12a"}); }), QStringLiteral("txtCodice:750"));
        QCOMPARE(controllo([] { RicercaRubrica({"[ab"}); }), QStringLiteral("txtRagSoc:751"));
        FiltriMovimenti m;
        // A well-formed date whose day does not exist must be refused, not carried over to 1
        // February.
        m.data = "32/01/2024";
        QCOMPARE(controllo([&] { RicercaMovimenti(m, G().DB); }), QStringLiteral("Data:16"));
        FiltriRettifiche r;
        // A date without a year is refused and not completed with the current one.
        r.data = "1/2";
        QCOMPARE(controllo([&] { RicercaRettifiche(r, G().DB); }), QStringLiteral("txtDataR:16"));
    }
};

// The builders need no window, so the test runs on a core application without a display. The moc
// file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestQueryRicerca)
#include "tst_queryricerca.moc"
