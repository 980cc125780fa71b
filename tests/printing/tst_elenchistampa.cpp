// The seven list templates printed to PDF from a small archive and read
// back: the rows each filter of the dialogs keeps and drops, lookups that
// are missing, totals and Italian numbers; and each of them printed from a
// fresh archive.

#include "printing/CifreElenchi.h"
#include "costing/PrezzoDelCuoco.h"
#include "services/Funzioni.h"
#include "AmbienteStampe.h"
#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"
#include "printing/FormuleElenchi.h"
#include "printing/StampaReport.h"

#include <QTest>

// QTest keeps column values by their metatype, so the two filter structs must be declared before
// addColumn and QFETCH can use them. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(elenchi::FiltriSelStampe)
Q_DECLARE_METATYPE(elenchi::FiltriProdotti)

namespace {

// Prints one template and returns the text of the PDF, one string for each page. An empty formula
// applies no filter; parametri carries figures worked out beforehand, which the template prints in
// place of stored ones.
QStringList stampa(AmbienteStampe& a, const QString& modello, const QString& titolo, const QString& formula,
                   const QVariantMap& parametri = {})
{
    // Emptied before each print, so that a test which prints several times finds in boxes only the
    // messages of the last one.
    a.boxes.clear();
    return StampaSuPdf(a, [&] { StampaReport(G().Impostazioni.PercorsoArchivi + modello, titolo, formula, parametri); });
}


// Whether each name is printed, for the rows a filter keeps and drops.
void righe(const QString& testo, const QStringList& presenti, const QStringList& assenti)
{
    // Names are looked for as plain substrings, so a test may give only part of one. A failed
    // check leaves this helper and marks the test as failed, but the lines after the call still
    // run.
    for (const QString& p : presenti)
        QVERIFY2(testo.contains(p), qPrintable(p + " missing in\n" + testo));
    // A short fragment is the stricter choice here: "Crema" rules out any text containing it, not
    // just the full recipe name.
    for (const QString& p : assenti)
        QVERIFY2(!testo.contains(p), qPrintable(p + " printed in\n" + testo));
}

// A macro and not a function, so that a failure returns from the test itself and is reported at
// its line. The variable arguments are needed because the preprocessor splits a braced list at its
// commas.
#define RIGA(testo, ...) QVERIFY2(hasLine(testo, __VA_ARGS__), qPrintable(testo))

// Four recipes chosen for their gaps: 3 has no classification at all, 4 has no region and no
// difficulty, and neither has ingredients. Base is empty for the tagliatelle, '1' (kitchen) for
// the broth and '2' (pastry) for the custard. The products get no price here; the tests that need
// costs set them.
void ricette(AmbienteStampe& a)
{
    // The lines of recipe 1 are inserted with position 2 before position 1, so a list that
    // followed the order of insertion instead of Posizione would print the eggs first.
    a.esegui(QStringLiteral(
        "INSERT INTO T_Categorie (Id_Categoria, Descrizione) VALUES ('001', 'Primi classici'), ('002', 'Creme');"
        "INSERT INTO T_Portate (Id_Portata, Descrizione) VALUES ('040', 'Primi piatti'), ('200', 'Ricette base');"
        "INSERT INTO T_Stagioni (Id_Stagione, Descrizione) VALUES ('001', 'Inverno'), ('002', 'Estate');"
        "INSERT INTO T_REGIONI (Id_Regione, Descrizione) VALUES ('008', 'Emilia-Romagna'), ('009', 'Toscana');"
        "INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1, Sigla2) VALUES"
        " ('010', 'Chilogrammo', 'Kg', 'gr'), ('040', 'Numero', 'NR', 'NR');"
        "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura) VALUES"
        " (1, 'Tagliatelle fresche', '020', '010', '010'), (2, 'Uova', '150', '010', '040'),"
        " (3, 'Latte intero', '060', '010', '010');"
        "INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni, PesoPorzione, PesoBanchetto, CostoPorzione,"
        " CostoBanchetto, CostoKg, PrezzoVPorzione, PrezzoVBanchetto, DoruVaze, AliquotaIVA, KiloCalorie) VALUES"
        " (1, 'Tagliatelle al ragù', 4, 180, 150, 2.35, 1.9, 13.05, 1234.5, 10, 30, 10, 650),"
        " (2, 'Crema pasticcera', 10, 100, 80, 0.4, 0.32, 4, 3, 2.5, 25, 10, 210),"
        " (3, 'Pane di casa', 8, 60, 50, 0.15, 0.12, 2.5, 1, 1, 20, 4, 160),"
        " (4, 'Brodo vegetale', 6, 250, 200, 0.3, 0.25, 1.2, 2, 2, 30, 10, 20);"
        "INSERT INTO Classificazioni (Id_Ricetta, Id_Categoria, Id_Portata, Id_Stagione, Id_Regione,"
        " Id_Difficolta, Base) VALUES (1, '001', '040', '001', '008', '2', ''),"
        " (2, '002', '200', '002', '009', '1', '2'), (4, '002', '200', '001', NULL, '', '1');"
        "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES"
        " (1, 2, 2, 3), (1, 1, 1, 0.4), (2, 3, 1, 1), (2, 2, 2, 6);"));
}

// Menu 1 has two groups, each inserted out of order, menu 2 has one line and empty amounts, menu 3
// has no groups. The Ricette table is not filled here, so the names of the dishes can only come
// from Menu_Ricette.
void menu(AmbienteStampe& a)
{
    a.esegui(QStringLiteral(
        "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('010', 'Menu alla carta'), ('020', 'Banchetto');"
        "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti, Data, CostoCoperto, PrezzoVCop, CostoMenu,"
        " PrezzoVMenu, DoruVaze) VALUES"
        " (1, 'Pranzo di nozze', '020', 120, '2024-06-15', 18.5, 55, 2220, 6600, 33.64),"
        " (2, 'Carta estiva', '010', 0, '2024-05-01', NULL, NULL, NULL, NULL, NULL),"
        " (3, 'Festa di classe', '020', 30, '2024-09-01', 12, 30, 360, 900, 40);"
        "INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES"
        " (1, 'G2', 'Primi', 2), (1, 'G1', 'Antipasti', 1), (2, 'G1', 'Dalla cucina', 1);"
        "INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti,"
        " Posizione) VALUES (1, 'G1', 5, 'Culatello e melone', 'R', 120, 2),"
        " (1, 'G1', 6, 'Crostini misti', 'R', 120, 1), (1, 'G2', 1, 'Tagliatelle al ragù', 'R', 120, 1),"
        " (2, 'G1', 9, 'Gnocco fritto', 'R', 1, 1);"));
}

// Quotes over the menus above. Quote 3 names menu 99, which does not exist, and quote 2 carries a
// time of day on the last day of March. Accettazione is stored as -1 for accepted and 0 for not.
void preventivi(AmbienteStampe& a)
{
    // The menus must be there too, since covers and menu type of a quote are not in its own row
    // but come from its menu.
    menu(a);
    a.esegui(QStringLiteral(
        "INSERT INTO Preventivi (Id_Preventivo, Descrizione, Intestazione, DataPrev, Accettazione, Id_Menu,"
        " DescrizioneMenu, CostoCoperto) VALUES"
        " (1, 'Nozze Bianchi', 'Sig. Bianchi', '2024-03-01', -1, 1, 'Pranzo di nozze', 60),"
        " (2, 'Nozze Verdi', 'Sig.ra Verdi', '2024-03-31T18:30:00', 0, 1, 'Pranzo di nozze', 50),"
        " (3, 'Cena aziendale', 'Ditta Rossi', '2024-04-02', -1, 99, 'Menu tolto', 45),"
        " (4, 'Festa scuola', 'Scuola Pascoli', '2024-02-28', 0, 3, 'Festa di classe', 1000.25);"));
}

// Products with deliberate holes: type 090 of the oil is missing from the type lookup, the rocket
// and the base cream have no Prodotti_Ext row, and the oil has one without supplier or stock. The
// fillet, with 3 in stock against a minimum of 5, is the one product under its minimum.
void prodotti(AmbienteStampe& a)
{
    // The fillet is bought by the pack of 2,5 Kg and the others in the unit they are used in, so
    // both forms of the purchase unit get printed. Its two movements differ in expiry date, which
    // lets a date filter split one product's rows.
    a.esegui(QStringLiteral(
        "INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('030', 'Carni'), ('070', 'Ortaggi'),"
        " ('300', 'Ricette base');"
        "INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione) VALUES ('030', '010', 'Bovino'),"
        " ('030', '020', 'Suino'), ('070', '010', 'Insalate'), ('300', '010', 'Base');"
        "INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1, Sigla2) VALUES"
        " ('010', 'Chilogrammo', 'Kg', 'gr'), ('050', 'Confezione', 'Conf', 'Conf');"
        "INSERT INTO Fornitori (Codice, Descrizione) VALUES (7, 'Macelleria Rossi'), (8, 'Orto Verde');"
        "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisuraAcq, QtaContenuta,"
        " Id_UnitaMisura, Prezzo, Iva, PercScarto) VALUES"
        " (1, 'Filetto di manzo', '030', '010', '050', 2.5, '010', 1234.5, 10, 12.5),"
        " (2, 'Lonza di maiale', '030', '020', '010', 1, '010', 9.8, 10, 5),"
        " (3, 'Rucola', '070', '010', '010', 1, '010', 1.2, 4, 20),"
        " (4, 'Crema di base', '300', '010', '010', 1, '010', 3, 10, 0),"
        " (5, 'Olio d''oliva', '090', '010', '010', 1, '010', 8.5, 22, 0),"
        " (6, 'Lattuga', '070', '010', '010', 1, '010', 1.2, 4, 15);"
        "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodFornitore, ext_Giacenza, ext_QuantitaScM,"
        " ext_CodiceBarre) VALUES (1, 7, 3, 5, '8001234567890'), (2, 7, 10, 2, NULL), (5, NULL, 0, 0, NULL),"
        " (6, 8, 4, 0, NULL);"
        "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Cs) VALUES (1, 'F-101', '2024-06-01', 'C'),"
        " (2, 'S-7', '2024-06-05', 'S');"
        "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, M_Quantita,"
        " M_DataScadenza, M_CostoUnitario, M_Qta_Usata, M_CarScar) VALUES"
        " (1, 1, 7, '2024-06-01', 5, '2024-06-30', 1234.5, 2, 'C'),"
        " (1, 1, 7, '2024-06-01', 4, '2024-07-15', 1200, 0, 'C'),"
        " (2, 2, NULL, '2024-06-05', 1.5, '2024-06-10', 9.8, 0, 'S');"));
}

} // namespace

// Each test creates its own AmbienteStampe, fills its archive with one of the helpers above,
// prints through stampa and looks for names and figures in the PDF text. No data passes from one
// test to another, so a row may be run alone. Filters go through the same functions that build the
// dialogs' formulas, so formula and template are tested together. An empty boxes after a print
// means that no message was raised.
class TestElenchiStampa : public QObject {
    Q_OBJECT
private slots:
    void ricetteSintetico_data();
    void ricetteSintetico();
    void ricetteCompleto();
    void ricetteCompletoSenzaContenuto();
    void prezzoPorzioneDelCuoco();
    void ricettaBaseSenzaFoodCost();
    void ricetteCompletoSuPiuPagine();
    void elencoMenu_data();
    void elencoMenu();
    void elencoPreventivi_data();
    void elencoPreventivi();
    void preventiviTotali();
    void prodottiArchivio_data();
    void prodottiArchivio();
    void prodottiGiacenti();
    void prodottiMovimentati_data();
    void prodottiMovimentati();
    void stockListsKeepLongTexts_data();
    void stockListsKeepLongTexts();
    void archivioNuovo_data();
    void archivioNuovo();
};

// One filter object is reused for all rows; each row keeps its own copy, and f = {} clears the
// previous filter where it must not combine with the next.
void TestElenchiStampa::ricetteSintetico_data()
{
    QTest::addColumn<elenchi::FiltriSelStampe>("filtri");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    const QStringList tutte = {"Tagliatelle al ragù", "Crema pasticcera", "Pane di casa", "Brodo vegetale"};
    elenchi::FiltriSelStampe f;
    QTest::newRow("no filter: a recipe without classification too") << f << tutte << QStringList();
    // The custard and the broth are both in category 002; the bread has no classification row and
    // so drops out as soon as any of these filters is set.
    f.categoria = "002";
    QTest::newRow("category") << f << QStringList{"Crema pasticcera", "Brodo vegetale"}
                              << QStringList{"Tagliatelle", "Pane di casa"};
    f = {};
    f.portata = "040";
    QTest::newRow("course") << f << QStringList{"Tagliatelle al ragù"} << QStringList{"Crema", "Pane", "Brodo"};
    f = {};
    f.stagione = "001";
    QTest::newRow("season") << f << QStringList{"Tagliatelle al ragù", "Brodo vegetale"}
                            << QStringList{"Crema", "Pane"};
    f = {};
    f.regione = "009";
    QTest::newRow("region") << f << QStringList{"Crema pasticcera"} << QStringList{"Tagliatelle", "Pane", "Brodo"};
    f = {};
    // The number is compared with the text in Classificazioni.Base: 1 finds the broth, 2 the
    // custard, and the empty value of the tagliatelle matches neither.
    f.base = 1;
    QTest::newRow("kitchen base") << f << QStringList{"Brodo vegetale"} << QStringList{"Tagliatelle", "Pane", "Crema"};
    f.base = 2;
    QTest::newRow("pastry base") << f << QStringList{"Crema pasticcera"} << QStringList{"Tagliatelle", "Pane", "Brodo"};
    // Base 2 is still set from the row before. Category 002 and season 001 alone would keep the
    // broth, but its base is 1; the custard has base 2 but season 002. All three together keep
    // nothing.
    f.categoria = "002";
    f.stagione = "001";
    QTest::newRow("all that meet: none") << f << QStringList() << tutte;
}

void TestElenchiStampa::ricetteSintetico()
{
    QFETCH(elenchi::FiltriSelStampe, filtri);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    AmbienteStampe a;
    ricette(a);
    const QStringList p = stampa(a, "ElencoRicetteS.rpt", "Elenco Sintetico Ricette",
                                 elenchi::FormulaSelStampe("RIC", filtri));
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Elenco Sintetico Ricette", {"Ricetta", "Categoria", "Porzioni"});
    const QString t = p.join(QString());
    righe(t, presenti, assenti);
    // Four expected names occur only in the row without a filter. The order and the counts below
    // need all the recipes on the list.
    if (presenti.size() == 4) {
        RIGA(t, {"Tagliatelle al ragù", "Primi classici", "4", "2,35", "1.234,50", "30,00"});
        // by course: the unclassified first, then the courses in code order
        QVERIFY(t.indexOf("Senza portata") < t.indexOf("Pane di casa"));
        // The blank course comes before 040 and 040 before 200, so the headings run by code and
        // not by name.
        QVERIFY(t.indexOf("Pane di casa") < t.indexOf("Primi piatti"));
        QVERIFY(t.indexOf("Tagliatelle") < t.indexOf("Ricette base"));
        // Within a course the order is by name: the broth is recipe 4 and the custard recipe 2, so
        // an order by number would turn them round.
        QVERIFY(t.indexOf("Brodo vegetale") < t.indexOf("Crema pasticcera"));
        // The count at the end covers the whole list; the two below belong to courses: one recipe
        // under Primi piatti, two under Ricette base.
        QVERIFY(t.contains("Ricette: 4"));
        QVERIFY(t.contains("1 ricetta\n"));      // a course of one recipe
        QVERIFY(t.contains("2 ricette"));
    }
}

// Milk priced by a unit that holds nothing (a contents of 0 another tool
// left): the custard that uses it, and the bread made with a product
// standing for the custard (priced 6,00 by an older cost), get none of the
// figures worked out today, and the first is named with the milk; the
// tagliatelle keep theirs. The bread's line prints its captions without a
// figure between them.
void TestElenchiStampa::ricetteCompletoSenzaContenuto()
{
    AmbienteStampe a;
    ricette(a);
    // Id_Base '2' makes product 4 stand for recipe 2, and the new ingredient line puts it into
    // recipe 3. The missing content thus reaches the bread at second hand, and the product's own
    // price of 6 must not step in for it.
    a.esegui(QStringLiteral(
        "UPDATE Prodotti SET Prezzo = 5 WHERE Id_Prodotto = 1;"
        "UPDATE Prodotti SET Prezzo = 1.2, QtaContenuta = 0 WHERE Id_Prodotto = 3;"
        "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Prezzo, Id_Base)"
        " VALUES (4, 'Crema pasticcera', '300', '010', '010', 6, '2');"
        "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES (3, 4, 1, 0.2);"));
    dao::Workspace ws(QStringLiteral("Cifre"));
    dao::Database db = ws.OpenDatabase(a.archivio(), PasswordArchivio(), true);
    std::optional<costing::ProdottoEscluso> escluso;
    // The result maps the name of each figure to a table keyed by recipe number as text. escluso
    // is an output: it is filled when a product had to be left out of the costing.
    const QVariantMap cifre = elenchi::ParametriSelStampe(QStringLiteral("RICOMP"), db, &escluso);
    db.Close();
    // A recipe that cannot be costed has no entry at all, rather than an entry of 0, so the
    // template can tell "unknown" from a real zero.
    for (const char* nome : {"CostoBanchetto", "PrezzoVBanchetto", "CostoPorzione"}) {
        const QVariantHash tabella = cifre.value(QLatin1String(nome)).toHash();
        QVERIFY2(tabella.contains(QStringLiteral("1")), nome);
        QVERIFY2(!tabella.contains(QStringLiteral("2")) && !tabella.contains(QStringLiteral("3")), nome);
    }
    // Checked before the members are read, because an empty optional may not be dereferenced.
    QVERIFY(escluso);
    QCOMPARE(escluso->prodotto, QStringLiteral("Latte intero"));
    // Custard and bread both fail because of the milk. Which of them is named is left open, so the
    // test does not depend on the order in which recipes are costed.
    QVERIFY2(QStringList({"Crema pasticcera", "Pane di casa"}).contains(escluso->ricetta), qPrintable(escluso->ricetta));

    const QString t = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette", "{Ricette.Id_Ricetta} = 3", cifre)
                          .join(QString());
    QVERIFY(a.boxes.isEmpty());
    RIGA(t, {"Pane di casa"});
    RIGA(t, {"Costo porzione", "Costo banchetto"});
    RIGA(t, {"Prezzo porzione", "Prezzo banchetto"});
}

// A base recipe is not sold: both recipe lists leave out the food cost its
// save stored (30 % here, as the window fills it in), a served recipe keeps
// its own.
void TestElenchiStampa::ricettaBaseSenzaFoodCost()
{
    // Recipe 4 is a kitchen base and recipe 1 a served dish, and both have 30 stored in DoruVaze,
    // so only the kind of recipe can make the difference.
    AmbienteStampe a;
    ricette(a);
    const QString completo = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette",
                                    "{Ricette.Id_Ricetta} = 4 or {Ricette.Id_Ricetta} = 1").join(QString());
    RIGA(completo, {"Brodo vegetale"});
    // Two recipes are on the list but one caption is printed; that it stands before the broth's
    // name shows it belongs to the tagliatelle, whose course comes first.
    QCOMPARE(completo.count("Food cost"), 1);
    RIGA(completo, {"Food cost 30,00%"});
    QVERIFY(completo.indexOf("Food cost") < completo.indexOf("Brodo vegetale"));   // Tagliatelle's own
    const QString sintetico = stampa(a, "ElencoRicetteS.rpt", "Elenco Sintetico Ricette",
                                     "{Ricette.Id_Ricetta} = 4").join(QString());
    RIGA(sintetico, {"Brodo vegetale"});
    // The broth's stored amounts are 0,30, 0,25, 1,20 and 2,00, none of which contains "30,00";
    // finding that text would mean the food cost was printed.
    QVERIFY2(!sintetico.contains("30,00"), qPrintable(sintetico));
    QVERIFY(a.boxes.isEmpty());
}

// A portion price the cook typed, stored beside the food cost worked back
// from it, is listed as typed: 9.999,99 on a portion of 0,73, whose food
// cost of six decimals would price it at 10.000,00. A food cost stored
// otherwise prices the portion by it.
void TestElenchiStampa::prezzoPorzioneDelCuoco()
{
    AmbienteStampe a;
    ricette(a);
    // With these prices recipe 1 costs 0,4 x 5 + 3 x 0,3 = 2,90, which over 4 portions is 0,725,
    // rounded to 0,73.
    a.esegui(QStringLiteral("UPDATE Prodotti SET Prezzo = 5 WHERE Id_Prodotto = 1;"
                            "UPDATE Prodotti SET Prezzo = 0.3 WHERE Id_Prodotto = 2;"));
    // 0,73 / 9999,99 is 0,00730000... %, kept as 0,0073 with six decimals; dividing back gives
    // 10.000,00, one cent away from what was typed.
    const QString fc = costing::DoruVazeDelPrezzo(0.73, 9999.99);
    // The typed price is stored as 9999.99 in both rounds. With the food cost that matches it, it
    // is kept; with 30 it is replaced by 0,73 / 0,30 = 2,43.
    for (const auto& [doruVaze, prezzo] : {std::pair{fc, 9999.99}, std::pair{QStringLiteral("30"), 2.43}}) {
        dao::Workspace ws(QStringLiteral("Cifre"));
        dao::Database db = ws.OpenDatabase(a.archivio(), PasswordArchivio(), false);
        // The food cost is a text, so it goes through NumeroDigitato before it is bound as a
        // number. The write must come before ParametriSelStampe reads the recipe on the same
        // connection.
        db.Execute(QStringLiteral("UPDATE Ricette SET PrezzoVPorzione = 9999.99, DoruVaze = ? WHERE Id_Ricetta = 1"),
                   QVariantList{NumeroDigitato(doruVaze).value_or(0)}, dao::dbFailOnError);
        const QVariantMap cifre = elenchi::ParametriSelStampe(QStringLiteral("RICOMP"), db);
        db.Close();
        // The cost is the same in both rounds, since the update touches the price and the food
        // cost but no ingredient.
        QCOMPARE(cifre.value(QStringLiteral("CostoPorzione")).toHash().value(QStringLiteral("1")).toDouble(), 0.73);
        QCOMPARE(cifre.value(QStringLiteral("PrezzoVPorzione")).toHash().value(QStringLiteral("1")).toDouble(), prezzo);
    }
}

// Prints the full recipe list several times over one archive that grows along the way: first the
// four recipes with today's figures, then recipes with empty fields, picked out by number so that
// earlier rows cannot hide a wrong figure.
void TestElenchiStampa::ricetteCompleto()
{
    AmbienteStampe a;
    ricette(a);
    // The banquet figures are the cost engine's of today, as the print
    // dialog hands them over: 0,4 kg of tagliatelle at 5,00 and 3 eggs at
    // 0,30 over the 400 g they weigh, 150 g a banquet serving: 1,0875;
    // priced at a food cost of 30 %. The stored 1,90 and 10,00 are stale.
    a.esegui(QStringLiteral("UPDATE Prodotti SET Prezzo = 5 WHERE Id_Prodotto = 1;"
                            "UPDATE Prodotti SET Prezzo = 0.3 WHERE Id_Prodotto = 2;"));
    dao::Workspace ws(QStringLiteral("Cifre"));
    dao::Database db = ws.OpenDatabase(a.archivio(), PasswordArchivio(), true);
    // Worked out before the print and handed to stampa as parameters. The later prints in this
    // test pass none and so show the stored amounts.
    const QVariantMap cifre = elenchi::ParametriSelStampe(QStringLiteral("RICOMP"), db);
    db.Close();
    const QStringList p = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette", QString(), cifre);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Elenco Completo Ricette", {"Ricetta", "Portata"});
    const QString t = p.join(QString());
    RIGA(t, {"Categoria: Primi classici", "Stagione: Inverno", "Regione: Emilia-Romagna"});
    // The codes are printed as words: difficulty '2' is Media and '1' Facile; an empty base is No,
    // '1' Cucina and '2' Pasticceria.
    RIGA(t, {"Ricetta base: No", "Difficoltà: Media", "Porzioni: 4", "Peso porzione: 180 g",
             "Peso banchetto: 150 g"});
    // The portion's cost and price too are the engine's of today, as the
    // recipe window shows them (0,73 priced at 30 %), not the stored 2,35
    // and 1.234,50.
    RIGA(t, {"Costo porzione", "0,73", "Costo banchetto", "1,09", "Costo al kg", "13,05"});
    // The portion price comes from the rounded cost: 0,73 / 0,30 = 2,43, where 0,725 would give
    // 2,42. The banquet price is 1,0875 / 0,30 = 3,625, printed as 3,63. The cost per kg on the
    // line above is still the stored 13,05.
    RIGA(t, {"Prezzo porzione", "2,43", "Prezzo banchetto", "3,63", "Food cost 30,00%", "IVA 10%",
             "Kcal 650"});
    // the lines in their order, with quantity and unit
    RIGA(t, {"Tagliatelle fresche", "0,400", "Kg"});
    RIGA(t, {"Uova", "3,000", "NR"});
    // The eggs were inserted first but have position 2, so this order comes from Posizione.
    QVERIFY(t.indexOf("Tagliatelle fresche") < t.indexOf("Uova"));
    RIGA(t, {"Ricetta base: Pasticceria", "Difficoltà: Facile"});
    RIGA(t, {"Ricetta base: Cucina"});
    // a recipe without classification is listed, with its values
    RIGA(t, {"Pane di casa", "Senza portata"});
    // A lookup that finds nothing prints a dash, so the caption does not stand alone.
    RIGA(t, {"Categoria: -", "Stagione: -", "Regione: -"});
    // no line heading for a recipe without lines
    QCOMPARE(t.count("Ingredienti"), 2);
    // nothing entered is no figure: no food cost, VAT or calories of 0
    a.esegui(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni) VALUES (5, 'Acqua aromatica', 1)"));
    // Recipe 5 has only a name and one portion. It is printed alone because the captions searched
    // for below are rightly there for the other recipes.
    const QString vuota = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette",
                                 "{Ricette.Id_Ricetta} = 5").join(QString());
    RIGA(vuota, {"Acqua aromatica", "Senza portata"});
    for (const char* assente : {"Food cost", "IVA", "Kcal", "Peso porzione", "Peso banchetto", " 0 g"})
        QVERIFY2(!vuota.contains(QLatin1String(assente)), qPrintable(vuota));
    // a base recipe typed without portions or weights: its portion and
    // banquet figures are the 0 nobody set, printed blank with their captions
    // for the banquet left out; a typed portion price stays
    a.esegui(QStringLiteral(
        "INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni, PesoPorzione, PesoBanchetto, CostoPorzione,"
        " CostoBanchetto, CostoKg, PrezzoVPorzione, PrezzoVBanchetto) VALUES"
        " (6, 'Fondo bruno', NULL, NULL, NULL, 0, 0, 3.2, 0, 0), (7, 'Salsa verde', NULL, NULL, NULL, 0, 0, 5, 4.5, 0)"));
    // Recipe 6 has zeros stored for its costs and prices and no weights. Only its cost per kg,
    // 3,20, is a real figure, so any "0,00" in this print would be one of the zeros.
    const QString base = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette",
                                "{Ricette.Id_Ricetta} = 6").join(QString());
    RIGA(base, {"Costo al kg", "3,20"});
    for (const char* assente : {"0,00", "Costo banchetto", "Prezzo banchetto"})
        QVERIFY2(!base.contains(QLatin1String(assente)), qPrintable(assente + ("\n" + base)));
    RIGA(base, {"Costo porzione", "Costo al kg"});
    RIGA(stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette", "{Ricette.Id_Ricetta} = 7").join(QString()),
         {"Prezzo porzione", "4,50"});
    // The short list must treat the same zeros alike: recipe 6 keeps its name without amounts, and
    // recipe 7 still shows the typed 4,50.
    const QString sintetico = stampa(a, "ElencoRicetteS.rpt", "Elenco Sintetico Ricette",
                                     "{Ricette.Id_Ricetta} >= 6").join(QString());
    RIGA(sintetico, {"Fondo bruno"});
    RIGA(sintetico, {"Salsa verde", "4,50"});
    QVERIFY2(!sintetico.contains("0,00"), qPrintable(sintetico));
    // ElencoRicetteR is a third template over the same recipes, and it too leaves the zeros blank.
    const QString ricerca = stampa(a, "ElencoRicetteR.rpt", "Ricette", "{Ricette.Id_Ricetta} = 6").join(QString());
    RIGA(ricerca, {"Fondo bruno"});
    QVERIFY2(!ricerca.contains("0,00"), qPrintable(ricerca));
    // a base recipe with the pastry filter only
    const QString solo = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette",
                                "{Classificazioni.Base} = '2' ").join(QString());
    // Milk is an ingredient of the custard: finding it shows that a filter on the classification
    // keeps the recipe's lines as well as its heading.
    righe(solo, {"Crema pasticcera", "Latte intero"}, {"Tagliatelle", "Pane di casa", "Brodo"});
}

// Recipes with many lines over several pages: a line is never on a page
// without its recipe's name (the name comes again above the lines that go
// on to the next page).
void TestElenchiStampa::ricetteCompletoSuPiuPagine()
{
    AmbienteStampe a;
    ricette(a);
    QStringList sql;
    // Recipes 101 to 109 lie above the four of the helper, so the formula "> 100" prints just
    // these. Their numbers are padded to two digits, as the search further down expects.
    for (int r = 1; r <= 9; ++r) {
        sql << QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni) VALUES (%1, 'Ricetta %2', 4);")
                   .arg(100 + r).arg(r, 2, 10, QLatin1Char('0'));
        for (int i = 1; i <= 9; ++i) {
            // Gives each line a product of its own: 100 x r + i runs from 101 to 909 without
            // repeats and clear of products 1 to 3.
            const int prodotto = 100 * r + i;
            // For r = 2 and i = 5 this adds product 205, 'Prodotto 02-5', to recipe 102 at
            // position 5. The name carries its recipe's number, so a printed line can be traced
            // back to its recipe.
            sql << QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisura) VALUES (%1, 'Prodotto %2-%3', '010');"
                                  "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES (%4, %1, %3, 0.1);")
                       .arg(prodotto).arg(r, 2, 10, QLatin1Char('0')).arg(i).arg(100 + r);
        }
    }
    a.esegui(sql.join(QString()));
    const QStringList p = stampa(a, "ElencoRicetteC.rpt", "Elenco Completo Ricette", "{Ricette.Id_Ricetta} > 100");
    QVERIFY(a.boxes.isEmpty());
    // With fewer pages there might be no recipe split by a page break, and the check below would
    // prove little.
    QVERIFY(p.size() >= 3);
    // This counter hides the helper of the same name for the rest of the test.
    int righe = 0;
    for (int pagina = 0; pagina < p.size(); ++pagina) {
        // The captured digits say which recipe a line belongs to: "Prodotto 02-5" requires
        // "Ricetta 02" somewhere on the same page.
        const auto linee = QRegularExpression(QStringLiteral("Prodotto (\\d\\d)-\\d")).globalMatch(p[pagina]);
        for (auto it = linee; it.hasNext();) {
            const QString ricetta = it.next().captured(1);
            ++righe;
            QVERIFY2(p[pagina].contains(QStringLiteral("Ricetta ") + ricetta),
                     qPrintable(QStringLiteral("page %1: %2").arg(pagina + 1).arg(p[pagina])));
        }
    }
    // 9 recipes of 9 lines each. Besides showing that no lines went missing at the page breaks,
    // the count makes sure that the search matched at all.
    QCOMPARE(righe, 81);
}

// Dishes are named among the absent ones too: a menu that is filtered out must take its groups and
// lines with it.
void TestElenchiStampa::elencoMenu_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    QTest::newRow("every menu") << "" << QStringList{"Pranzo di nozze", "Carta estiva", "Festa di classe"}
                                << QStringList();
    QTest::newRow("banquets") << "020" << QStringList{"Pranzo di nozze", "Festa di classe"}
                              << QStringList{"Carta estiva", "Gnocco fritto"};
    QTest::newRow("à la carte") << "010" << QStringList{"Carta estiva", "Gnocco fritto"}
                                << QStringList{"Pranzo di nozze", "Culatello"};
}

void TestElenchiStampa::elencoMenu()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    AmbienteStampe a;
    menu(a);
    elenchi::FiltriSelStampe f;
    f.tipoMenu = tipo;
    f.categoria = "001";      // a recipe filter left selected counts nothing here
    const QStringList p = stampa(a, "ElencoMenu.rpt", "Elenco Completo Menu", elenchi::FormulaSelStampe("MENU", f));
    QVERIFY(a.boxes.isEmpty());
    // Headings of two lines, every word whole.
    IntestazioniStampa(p, "Elenco Completo Menu", {"Menu", "Data", "Coperti", "coperto", "coperto", "menu", "menu", "cost %"});
    // The upper line of the headings. The captions given to IntestazioniStampa are the lower line,
    // which is why "coperto" and "menu" occur twice there.
    RIGA(p[0], {"Costo per", "Prezzo per", "Costo del", "Prezzo del", "Food"});
    const QString t = p.join(QString());
    righe(t, presenti, assenti);
    // Holds for the rows without a type and with type 020; the à la carte row has no banquet to
    // check.
    if (t.contains("Pranzo di nozze")) {
        RIGA(t, {"Banchetto"});
        RIGA(t, {"Pranzo di nozze", "15/06/2024", "120", "18,50", "55,00", "2.220,00", "6.600,00", "33,64"});
        // groups and lines in their stored order
        QVERIFY(t.indexOf("Antipasti") < t.indexOf("Crostini misti"));
        QVERIFY(t.indexOf("Crostini misti") < t.indexOf("Culatello e melone"));
        // Group G2 was inserted before G1 but has position 2. The last dish of Antipasti standing
        // before the heading Primi shows that each group is finished before the next begins.
        QVERIFY(t.indexOf("Culatello e melone") < t.indexOf("Primi"));
        QVERIFY(t.indexOf("Primi") < t.indexOf("Tagliatelle al ragù"));
        // The number beside a dish is its own Porzioni_Coperti, which here equals the covers of
        // the menu.
        RIGA(t, {"Tagliatelle al ragù", "120"});
    }
}

void TestElenchiStampa::elencoPreventivi_data()
{
    QTest::addColumn<elenchi::FiltriSelStampe>("filtri");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    elenchi::FiltriSelStampe f;
    QTest::newRow("every quote, one of a deleted menu too")
        << f << QStringList{"Nozze Bianchi", "Nozze Verdi", "Cena aziendale", "Festa scuola"} << QStringList();
    // Dates are given as typed in the dialog, day first, while the archive stores year first. Both
    // ends belong to the range: quote 1 falls on its first day and quote 2 on its last.
    f.dataDa = "01/03/2024";
    f.dataA = "31/03/2024";
    QTest::newRow("March: 18:30 on the last day kept")
        << f << QStringList{"Nozze Bianchi", "Nozze Verdi"} << QStringList{"Cena aziendale", "Festa scuola"};
    f = {};
    // With no start date everything earlier is kept, such as the quote of 28 February, and the day
    // itself still counts.
    f.dataA = "01/03/2024";
    QTest::newRow("up to a day") << f << QStringList{"Nozze Bianchi", "Festa scuola"}
                                 << QStringList{"Nozze Verdi", "Cena aziendale"};
    f = {};
    // The mirror case: the day given is included and there is no upper end.
    f.dataDa = "31/03/2024";
    QTest::newRow("from a day") << f << QStringList{"Nozze Verdi", "Cena aziendale"}
                                << QStringList{"Nozze Bianchi", "Festa scuola"};
    f = {};
    f.accettato = true;
    QTest::newRow("accepted") << f << QStringList{"Nozze Bianchi", "Cena aziendale"}
                              << QStringList{"Nozze Verdi", "Festa scuola"};
    f = {};
    // The type is looked up through the quote's menu. Menu 99 does not exist, so the company
    // dinner has no type and is dropped, though the list without a filter shows it.
    f.tipoMenuPrev = "020";
    QTest::newRow("menu type") << f << QStringList{"Nozze Bianchi", "Nozze Verdi", "Festa scuola"}
                               << QStringList{"Cena aziendale"};
}

// The formula from FormulaSelStampe is the only thing that varies here; amounts and totals have
// their own test below.
void TestElenchiStampa::elencoPreventivi()
{
    QFETCH(elenchi::FiltriSelStampe, filtri);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    AmbienteStampe a;
    preventivi(a);
    const QStringList p = stampa(a, "ElencoPreventivi.rpt", "Elenco Preventivi",
                                 elenchi::FormulaSelStampe("PREV", filtri));
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Elenco Preventivi", {"Data", "Preventivo / intestazione", "Menu / tipo", "Coperti"});
    righe(p.join(QString()), presenti, assenti);
}

// A quote's total is its price per cover times the covers of its menu: 60 x 120 = 7.200 and 50 x
// 120 = 6.000.
void TestElenchiStampa::preventiviTotali()
{
    AmbienteStampe a;
    preventivi(a);
    const QString t = stampa(a, "ElencoPreventivi.rpt", "Elenco Preventivi", QString()).join(QString());
    QVERIFY(a.boxes.isEmpty());
    RIGA(t, {"01/03/2024", "Nozze Bianchi", "Pranzo di nozze", "120", "60,00", "7.200,00", "Sì"});
    RIGA(t, {"31/03/2024", "Nozze Verdi", "Pranzo di nozze", "120", "50,00", "6.000,00", "No"});
    RIGA(t, {"Sig.ra Verdi", "Banchetto"});
    // the deleted menu: its stored name, no covers, no total
    RIGA(t, {"02/04/2024", "Cena aziendale", "Menu tolto", "45,00", "Sì"});
    // Without a menu the covers are unknown, so the total stays blank; a printed 0,00 would read
    // as a quote worth nothing.
    QVERIFY(!hasLine(t, {"45,00", "0,00"}));
    // 1.000,25 x 30 = 30.007,50 exercises the thousands point and the decimals together.
    RIGA(t, {"Festa scuola", "Festa di classe", "30", "1.000,25", "30.007,50", "No"});
    // by date
    QVERIFY(t.indexOf("Festa scuola") < t.indexOf("Nozze Bianchi"));
    // With the check before it this gives 28/02, 01/03, 31/03, 02/04, an order the quote numbers
    // 4, 1, 2, 3 would not produce.
    QVERIFY(t.indexOf("Nozze Verdi") < t.indexOf("Cena aziendale"));
    // 7.200,00 + 6.000,00 + 30.007,50 = 43.207,50. The company dinner is one of the four counted
    // but adds nothing to the sum.
    RIGA(t, {"Preventivi: 4", "Totale", "43.207,50"});
    // Quotes 1 and 3 are accepted; since 3 has no total, the accepted sum is that of quote 1
    // alone.
    RIGA(t, {"Accettati: 2", "Totale accettati", "7.200,00"});
    // the same template in the program folder, for the search list's print
    QVERIFY(QFileInfo::exists(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/ElencoPreventivi.rpt")));
}

// The members of FiltriProdotti are, in order, type, subtype, last expiry date and the flag for
// stock under the minimum. The "A" formula leaves out type 300 even when none of them is set.
void TestElenchiStampa::prodottiArchivio_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    const QString base = elenchi::FormulaStampeProd("A", {});
    QTest::newRow("every product but the base recipes")
        << base << QStringList{"Filetto di manzo", "Lonza di maiale", "Rucola", "Olio d'oliva", "Lattuga"}
        << QStringList{"Crema di base"};
    QTest::newRow("type") << elenchi::FormulaStampeProd("A", {"030", "", "", false})
                          << QStringList{"Filetto di manzo", "Lonza di maiale"} << QStringList{"Rucola", "Olio"};
    // A subtype code repeats from type to type ('010' occurs under 030, 070 and 300), so it is
    // given together with its type.
    QTest::newRow("type and subtype") << elenchi::FormulaStampeProd("A", {"030", "020", "", false})
                                      << QStringList{"Lonza di maiale"} << QStringList{"Filetto", "Rucola"};
    // the search window's formulas on the same template
    QTest::newRow("search: description")
        << "{Prodotti.Id_Tipo} <> '300' AND LowerCase({Prodotti.Descrizione}) LIKE LowerCase('*OLIO D''OLIVA*') "
        << QStringList{"Olio d'oliva"} << QStringList{"Filetto", "Rucola", "Lattuga"};
    // The table name is in capitals here and in mixed case elsewhere; both must reach the same
    // table. Products without a supplier or without a Prodotti_Ext row do not match.
    QTest::newRow("search: supplier") << "{Prodotti.Id_Tipo} <> '300' AND {PRODOTTI_EXT.ext_CodFornitore} = 7"
                                      << QStringList{"Filetto di manzo", "Lonza di maiale"}
                                      << QStringList{"Rucola", "Lattuga", "Olio"};
    QTest::newRow("search: nothing set") << "{Prodotti.Id_Tipo} <> '300'"
                                         << QStringList{"Filetto di manzo", "Rucola"} << QStringList{"Crema di base"};
}

// Runs the dialog's formulas and those of the search window over one template. The search by
// description also covers an apostrophe doubled inside the quotes, wildcards at both ends and a
// comparison that ignores case.
void TestElenchiStampa::prodottiArchivio()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    AmbienteStampe a;
    prodotti(a);
    const QStringList p = stampa(a, "ElencoProdArchivio.rpt", "Elenco Prodotti in Archivio", formula);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Elenco Prodotti in Archivio", {"Prodotto", "Acquisto", "Prezzo", "IVA", "Scarto", "Fornitore"});
    const QString t = p.join(QString());
    righe(t, presenti, assenti);
    // The details are checked only where the filter keeps the fillet; the rows that drop it test
    // the filter alone.
    if (t.contains("Filetto di manzo")) {
        RIGA(t, {"Carni"});
        RIGA(t, {"Bovino"});
        // purchase unit with its content in the recipe unit
        RIGA(t, {"Filetto di manzo", "Conf da 2,5 Kg", "1.234,50", "10", "12,5", "Macelleria Rossi",
                 "8001234567890"});
        // Subtypes follow their codes within a type: 010 Bovino, then 020 Suino.
        QVERIFY(t.indexOf("Bovino") < t.indexOf("Suino"));
        // bought in the recipe unit: no content to tell
        RIGA(t, {"Lonza di maiale", "Kg", "9,80"});
        QVERIFY(!t.contains("9,800"));    // prices in the money format, as every amount
    }
    // The search by description finds the oil too but expects just that one name, so it skips this
    // check; the rows that list several products make it.
    if (t.contains("Olio d'oliva") && presenti.size() > 1)
        RIGA(t, {"Tipo 090"});   // a type missing from the lookups keeps its products
}

// Stock list with values: what is in stock times its price, summed by type and for the whole
// store.
void TestElenchiStampa::prodottiGiacenti()
{
    AmbienteStampe a;
    prodotti(a);
    const QStringList p = stampa(a, "ElencoProdGiacMag.rpt", "Elenco Prodotti Giacenti a Magazzino",
                                 elenchi::FormulaStampeProd("G", {}));
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Elenco Prodotti Giacenti a Magazzino", {"Prodotto", "UM", "Giacenza", "Minima", "Prezzo", "Valore"});
    const QString t = p.join(QString());
    // The oil is dropped because its stock is 0, the rocket and the base cream because they have
    // no stock row at all.
    righe(t, {"Filetto di manzo", "Lonza di maiale", "Lattuga"}, {"Rucola", "Olio", "Crema di base"});
    // 3 x 1.234,50 = 3.703,50. The asterisk marks stock below the minimum, here 3 against 5.
    RIGA(t, {"Filetto di manzo", "Conf", "3,00", "5,00", "1.234,50", "3.703,50", "*"});
    RIGA(t, {"Lonza di maiale", "Kg", "10,00", "2,00", "9,80", "98,00"});
    // The pork has 10 in stock and a minimum of 2, so its line must not carry the mark.
    QVERIFY(!hasLine(t, {"98,00", "*"}));
    // 3.703,50 + 98,00 = 3.801,50 for meat; with the lettuce at 4 x 1,20 = 4,80 the store comes to
    // 3.806,30.
    RIGA(t, {"Valore Carni", "3.801,50"});
    RIGA(t, {"Valore Ortaggi", "4,80"});
    RIGA(t, {"Valore del magazzino", "3.806,30"});
    // by type: the type's total before the next type
    QVERIFY(t.indexOf("Valore Carni") < t.indexOf("Lattuga"));
    // one type only
    const QString carni = stampa(a, "ElencoProdGiacMag.rpt", "Elenco Prodotti Giacenti a Magazzino",
                                 elenchi::FormulaStampeProd("G", {"070", "", "", false}))
                              .join(QString());
    // carni holds the print for type 070, the vegetables. The total at the end covers the filtered
    // rows only, hence 4,80 and not 3.806,30.
    righe(carni, {"Lattuga"}, {"Filetto", "Lonza"});
    RIGA(carni, {"Valore del magazzino", "4,80"});
}

// Dates serve as the markers, since each of the three movements has an expiry date of its own. The
// rocket has no movements and so is missing even without a filter.
void TestElenchiStampa::prodottiMovimentati_data()
{
    QTest::addColumn<elenchi::FiltriProdotti>("filtri");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    QTest::newRow("every movement") << elenchi::FiltriProdotti{}
                                    << QStringList{"30/06/2024", "15/07/2024", "10/06/2024"} << QStringList{"Rucola"};
    // The filter works on movements, not on products: the fillet keeps its batch of 30/06, the day
    // given being included, and loses the one of 15/07.
    QTest::newRow("expiring by 30/06/2024") << elenchi::FiltriProdotti{"", "", "30/06/2024", false}
                                            << QStringList{"30/06/2024", "10/06/2024", "Lonza di maiale"}
                                            << QStringList{"15/07/2024"};
    // Here the whole product decides: the fillet, 3 in stock against 5, keeps both movements, and
    // the pork, 10 against 2, loses its own.
    QTest::newRow("under minimum") << elenchi::FiltriProdotti{"", "", "", true}
                                   << QStringList{"30/06/2024", "15/07/2024", "Filetto di manzo"}
                                   << QStringList{"Lonza", "10/06/2024"};
    QTest::newRow("subtype") << elenchi::FiltriProdotti{"030", "020", "", false}
                             << QStringList{"Lonza di maiale"} << QStringList{"Filetto"};
}

void TestElenchiStampa::prodottiMovimentati()
{
    QFETCH(elenchi::FiltriProdotti, filtri);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    AmbienteStampe a;
    prodotti(a);
    const QStringList p = stampa(a, "ElencoProdMovMag.rpt", "Elenco Prodotti Movimentati a Magazzino",
                                 elenchi::FormulaStampeProd("M", filtri));
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Elenco Prodotti Movimentati a Magazzino", {"Data", "Tipo", "Documento", "Fornitore", "Quantità"});
    const QString t = p.join(QString());
    righe(t, presenti, assenti);
    if (t.contains("Filetto di manzo")) {
        // Stock and minimum stand once in the product's heading line; the movements follow below
        // it.
        RIGA(t, {"Filetto di manzo", "Conf", "Giacenza 3,00", "Minima 5,00"});
        // After the supplier come the quantity moved, the quantity already used, the expiry date
        // and the unit cost. 'C' in M_CarScar is printed as Carico, 'S' as Scarico.
        RIGA(t, {"01/06/2024", "Carico", "F-101", "Macelleria Rossi", "5,00", "2,00", "30/06/2024", "1.234,50"});
    }
    // The issue has no supplier, and its line must still be printed with the other columns in
    // place.
    if (t.contains("Lonza di maiale"))
        RIGA(t, {"05/06/2024", "Scarico", "S-7", "1,50", "0,00", "10/06/2024", "9,80"});
}

// Each row names the long texts its template has to show: the receipts a document, a supplier and
// a payment, the issues a reason and a person in charge, the two movement lists the supplier
// alone.
void TestElenchiStampa::stockListsKeepLongTexts_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("testi");
    const QString documento = "Documento di trasporto (DDT)";
    const QString fornitore = "Macelleria e salumeria artigianale dei Fratelli Rossi di Parma";
    QTest::newRow("receipts") << "ElencoCarico.rpt" << "{Carico.CS} = 'C'"
                              << QStringList{documento, fornitore, "Bonifico bancario 60 gg data fattura fine mese"};
    QTest::newRow("issues") << "ElencoScarico.rpt" << "{Carico.CS} = 'S'"
                            << QStringList{"Scarico per deperimento o rottura", "Direttore food and beverage"};
    QTest::newRow("movements") << "ElencoMovMag.rpt" << QString() << QStringList{fornitore};
    QTest::newRow("products moved") << "ElencoProdMovMag.rpt" << QString() << QStringList{fornitore};
}

// The supplied lookup texts and a long supplier name are printed whole, over
// as many lines as they need, never cut with "…".
void TestElenchiStampa::stockListsKeepLongTexts()
{
    QFETCH(QString, modello);
    QFETCH(QString, formula);
    QFETCH(QStringList, testi);
    AmbienteStampe a;
    prodotti(a);
    // The helper leaves the two stock documents without codes. These statements add the lookup
    // rows and point the documents at them, and the new name of supplier 7 reaches every list that
    // prints it.
    a.esegui(QStringLiteral(
        "UPDATE Fornitori SET Descrizione = 'Macelleria e salumeria artigianale dei Fratelli Rossi di Parma'"
        " WHERE Codice = 7;"
        "INSERT INTO T_DOCUMENTI (Id_Documento, Codice, Descrizione) VALUES (1, 1, 'Documento di trasporto (DDT)'),"
        " (10, 10, 'Scarico per deperimento o rottura');"
        "INSERT INTO T_PAGAMENTI (Id_Pagamento, Codice, Descrizione) VALUES"
        " (5, 5, 'Bonifico bancario 60 gg data fattura fine mese');"
        "INSERT INTO T_RESPONSABILE (Id_Responsabile, Codice, Descrizione) VALUES (7, 7, 'Direttore food and beverage');"
        "UPDATE Carico SET CodDocumento = 1, CodFornitore = 7, CodPagamento = 5, Anno = '2024', Importo = 1234.5"
        " WHERE Id_Carico = 1;"
        "UPDATE Carico SET CodDocumento = 10, CodResponsabile = 7, Anno = '2024', Importo = 14.7 WHERE Id_Carico = 2;"));
    const QStringList p = stampa(a, modello, "Elenco", formula);
    QVERIFY(a.boxes.isEmpty());
    const QString t = p.join(QString());
    // 0x2026 is the single character "…", the sign of a text cut to the width of its column.
    QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));
    // A text broken over several lines is no longer one run in the PDF text, so it is looked for
    // word by word.
    for (const QString& testo : testi)
        for (const QString& parola : testo.split(' '))
            QVERIFY2(t.contains(parola), qPrintable(parola + "\n" + t));
    // Checks the start of each long text on one line with the date and the amount: the cells of a
    // row must begin at the same height even when they go on below.
    if (modello == "ElencoCarico.rpt")
        RIGA(t, {"01/06/2024", "F-101", "Documento di trasporto", "Macelleria e salumeria", "Bonifico bancario", "1.234,50"});
}

// Each template is paired with a filter on a field or a lookup table it has to know. The formula
// for ElencoProdArchivio is empty, so that template is printed twice without a filter.
void TestElenchiStampa::archivioNuovo_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("formula");
    QTest::newRow("ElencoRicetteS") << "ElencoRicetteS.rpt" << "{T_Categorie.Id_Categoria} = '001' ";
    QTest::newRow("ElencoRicetteC") << "ElencoRicetteC.rpt" << "{T_Regioni.Id_Regione} = '008' ";
    QTest::newRow("ElencoMenu") << "ElencoMenu.rpt" << "{T_TipoMenu.Id_TipoMenu} = '020' ";
    QTest::newRow("ElencoPreventivi") << "ElencoPreventivi.rpt" << "{Preventivi.Accettazione} = True  ";
    QTest::newRow("ElencoProdArchivio") << "ElencoProdArchivio.rpt" << "";
    QTest::newRow("ElencoProdGiacMag") << "ElencoProdGiacMag.rpt" << "{Prodotti_Ext.ext_Giacenza} <> 0  ";
    QTest::newRow("ElencoProdMovMag") << "ElencoProdMovMag.rpt"
                                      << "{Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM} ";
}

void TestElenchiStampa::archivioNuovo()
{
    QFETCH(QString, modello);
    QFETCH(QString, formula);
    AmbienteStampe a;
    // The archive of the test environment is closed before the supplied one is copied into place.
    ChiudiArchivio();
    QVERIFY(!supporto::CopiaFornito(a.archivi).isEmpty());
    // The first pass prints without a filter and the second with the row's formula; a field the
    // template could not resolve would show as a message in boxes.
    for (const QString& f : {QString(), formula}) {
        const QStringList p = stampa(a, modello, "Elenco", f);
        QVERIFY2(a.boxes.isEmpty(), qPrintable(modello));
        // Even a list with little or nothing to show must give one complete page, with the page
        // count filled in.
        QCOMPARE(p.size(), 1);
        QVERIFY(p[0].contains("Pagina 1 di 1"));
    }
}

// Starts the tests with an application object. As in any test whose Q_OBJECT class sits in the
// .cpp file, the moc output is included after it.
QTEST_MAIN(TestElenchiStampa)
#include "tst_elenchistampa.moc"
