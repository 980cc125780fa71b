// Batches of recipe cards: the card list [x rptSchedeRicette] of a menu, of
// picked recipes and of one recipe with the base recipes they use, and its
// printing, one card at a time.

#include "ArchivioSchede.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "printing/SchedeRicette.h"
#include "platform/report/ReportPreview.h"
#include "support/Attese.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QPrinter>
#include <QTest>

namespace {

// The card list as "id porzioni coperti pesoRicetta pesoUtilizzato" texts
// (an empty factor is "-").
QStringList listaSchede()
{
    auto t = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()); };
    QStringList l;
    for (const QVariantList& r : ArchivioSchede::righe(
             "SELECT IdRicetta, Porzioni, Coperti, PesoRicetta, PesoUtilizzato FROM [x rptSchedeRicette]"))
        l << QStringLiteral("%1 %2 %3 %4 %5").arg(r[0].toString(), t(r[1]), t(r[2]), t(r[3]), t(r[4]));
    return l;
}

// The cards printed by a batch: the text of each, read back from its PDF.
struct Stampate {
    explicit Stampate(AmbienteStampe& a) : m_a(a)
    {
        ControlloReport::Istanza().DopoStampa = [this](const QString& titolo,
                                                       const std::shared_ptr<report::ReportDocument>& d) {
            const QString pdf = m_a.percorso(QStringLiteral("scheda%1.pdf").arg(testi.size() + 1));
            d->writePdf(pdf);
            titoli << titolo;
            testi << pdfPages(pdf).join(QStringLiteral("\f"));
            destinazioni << ControlloReport::Istanza().Destination();
            documenti << d;
        };
    }
    ~Stampate() { ControlloReport::Istanza().DopoStampa = nullptr; }
    QStringList titoli;
    QStringList testi;
    QList<int> destinazioni;
    QList<std::shared_ptr<report::ReportDocument>> documenti;

private:
    AmbienteStampe& m_a;
};

// The printer writes a PDF file in the tests.
void stampanteSuFile(AmbienteStampe& a)
{
    ControlloReport::Istanza().Printer()->setOutputFileName(a.percorso(QStringLiteral("stampante.pdf")));
}

} // namespace

class TestSchedeRicette : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void batches_data();
    void batches();
    void menuBatchWritesTheCovers();
    void picksClearTheCovers();
    void listOfIds();
    void printsEachCardOnceWithItsOwnCovers();
    void weightToPrepareOnItsOwnRow();
    void baseCardByTheEngineWeight_data();
    void baseCardByTheEngineWeight();
    void missingRecipePrintsNoPage();
    void destination_data();
    void destination();
    void emptyListPrintsNothing();
    void askedCardInFront_data();
    void askedCardInFront();
};

void TestSchedeRicette::batches_data()
{
    QTest::addColumn<QString>("righe");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("origine");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("attesa");

    // menu 5: Tagliatelle for 20 covers, Risotto for 30, Tagliatelle again
    // for 30, two product lines
    QTest::newRow("menu without base recipes") << QString() << "M" << "5" << "0"
                                               << QStringList{"10 10 20 1 1", "20 4 30 1 1", "10 10 30 1 1"};
    // the Ragù of the Tagliatelle (0,5 kg of 2000 g) with the covers and
    // portions of its first card; the Brodo (recipe 3) beside the Ragù
    // (recipe 33) still gets its card, for the Risotto's 0,8 kg, out of
    // its used weight (its obtained weight is 0); the Soffritto, found in
    // the Ragù, after the cards of that level
    QTest::newRow("menu with base recipes, breadth first, each once")
        << QString() << "M" << "5" << "1"
        << QStringList{"10 10 20 1 1", "20 4 30 1 1",      "10 10 30 1 1",
                       "33 10 20 2000 500", "3 4 30 1500 800", "34 10 20 500 200"};
    QTest::newRow("one recipe, not a base") << QString() << "S" << "10" << "0" << QStringList{"10 10 10 1 1"};
    QTest::newRow("one recipe with its base recipes")
        << QString() << "S" << "10" << "1"
        << QStringList{"10 10 10 1 1", "33 10 10 2000 500", "34 10 10 500 200", "3 10 10 1500 300"};
    QTest::newRow("a base recipe: its obtained weight") << QString() << "S" << "33" << "0"
                                                        << QStringList{"33 4 4 2000 2000"};
    QTest::newRow("a base recipe of obtained weight 0: its used weight") << QString() << "S" << "3" << "0"
                                                                          << QStringList{"3 1 1 1500 1500"};
    // A base recipe's weight as the cost engine reads it: its final weight
    // above 0, else its rows' weight above 0. One without a weight is
    // printed as stored (no factor at all), never scaled by a 0, an empty
    // or a negative figure left by another tool.
    QTest::newRow("a base recipe of empty obtained weight: its used weight")
        << "UPDATE Ricette SET PesoOttenuto = NULL WHERE Id_Ricetta = 3" << "S" << "3" << "0"
        << QStringList{"3 1 1 1500 1500"};
    QTest::newRow("a base recipe of negative obtained weight: its used weight")
        << "UPDATE Ricette SET PesoOttenuto = -700 WHERE Id_Ricetta = 3" << "S" << "3" << "0"
        << QStringList{"3 1 1 1500 1500"};
    QTest::newRow("a base recipe without a weight")
        << "UPDATE Ricette SET PesoOttenuto = 0, QtaImpiegata = 0 WHERE Id_Ricetta = 3" << "S" << "3" << "0"
        << QStringList{"3 1 1 - -"};
    QTest::newRow("a base recipe with only negative weights")
        << "UPDATE Ricette SET PesoOttenuto = -700, QtaImpiegata = -20 WHERE Id_Ricetta = 3" << "S" << "3" << "0"
        << QStringList{"3 1 1 - -"};
    QTest::newRow("a nested base of typed obtained weight")
        << "UPDATE Ricette SET PesoOttenuto = 600 WHERE Id_Ricetta = 3" << "S" << "33" << "1"
        << QStringList{"33 4 4 2000 2000", "34 4 4 500 200", "3 4 4 600 300"};
    QTest::newRow("a nested base of empty obtained weight")
        << "UPDATE Ricette SET PesoOttenuto = NULL WHERE Id_Ricetta = 3" << "S" << "33" << "1"
        << QStringList{"33 4 4 2000 2000", "34 4 4 500 200", "3 4 4 1500 300"};
    QTest::newRow("a nested base of negative obtained weight")
        << "UPDATE Ricette SET PesoOttenuto = -700 WHERE Id_Ricetta = 3" << "S" << "33" << "1"
        << QStringList{"33 4 4 2000 2000", "34 4 4 500 200", "3 4 4 1500 300"};
    QTest::newRow("a nested base without a weight")
        << "UPDATE Ricette SET PesoOttenuto = 0, QtaImpiegata = NULL WHERE Id_Ricetta = 3" << "S" << "33" << "1"
        << QStringList{"33 4 4 2000 2000", "34 4 4 500 200", "3 - - - -"};
    QTest::newRow("a nested base with only negative weights")
        << "UPDATE Ricette SET PesoOttenuto = -700, QtaImpiegata = -20 WHERE Id_Ricetta = 3" << "S" << "33" << "1"
        << QStringList{"33 4 4 2000 2000", "34 4 4 500 200", "3 - - - -"};
    QTest::newRow("no classification") << QString() << "S" << "20" << "0" << QStringList{"20 4 4 1 1"};
    QTest::newRow("a recipe that no longer exists") << QString() << "S" << "99" << "1" << QStringList{"99 1 1 1 1"};
    QTest::newRow("a circle of base recipes ends")
        << "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES (3, 4, 2, 0.1)"
        << "S" << "33" << "1" << QStringList{"33 4 4 2000 2000", "34 4 4 500 200", "3 4 4 1500 300"};
    QTest::newRow("picked recipes, never their base recipes") << QString() << "R" << "12~15~40~" << "1"
                                                              << QStringList{"12 - - - -", "15 - - - -", "40 - - - -"};
    QTest::newRow("picked recipes: a last id without its mark counts") << QString() << "R" << "10~40" << "0"
                                                                        << QStringList{"10 - - - -", "40 - - - -"};
    QTest::newRow("a menu line whose recipe no longer exists")
        << "INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Tipo, Porzioni_Coperti, Posizione)"
           " VALUES (7, 'G010', 98, 'R', 12, 1)"
        << "M" << "7" << "1" << QStringList{"98 1 12 1 1"};
    QTest::newRow("another kind") << QString() << "X" << "10" << "1" << QStringList{};
}

void TestSchedeRicette::batches()
{
    QFETCH(QString, righe);
    QFETCH(QString, tipo);
    QFETCH(QString, origine);
    QFETCH(QString, base);
    QFETCH(QStringList, attesa);
    ArchivioSchede a(righe + ";INSERT INTO [x rptSchedeRicette] (IdRicetta) VALUES (77)");
    PreparaSchedeRicette(tipo, origine, base);
    QCOMPARE(listaSchede(), attesa);
    QVERIFY(a.boxes.isEmpty());
}

void TestSchedeRicette::menuBatchWritesTheCovers()
{
    ArchivioSchede a("UPDATE Ricette SET Coperti = 7 WHERE Id_Ricetta = 40");
    PreparaSchedeRicette("M", "5", "1");
    const QList<QVariantList> r = ArchivioSchede::righe("SELECT Id_Ricetta, Coperti FROM Ricette ORDER BY Id_Ricetta");
    QHash<int, QVariant> coperti;
    for (const QVariantList& v : r)
        coperti.insert(v[0].toInt(), v[1]);
    QCOMPARE(coperti[10].toInt(), 30);      // its last line
    QCOMPARE(coperti[20].toInt(), 30);
    QCOMPARE(coperti[40].toInt(), 7);       // not on the menu: untouched
}

void TestSchedeRicette::picksClearTheCovers()
{
    ArchivioSchede a("UPDATE Ricette SET Coperti = 7");
    PreparaSchedeRicette("R", "10~", "0");
    QVERIFY(ArchivioSchede::righe("SELECT Id_Ricetta FROM Ricette WHERE Coperti IS NOT NULL").isEmpty());
}

void TestSchedeRicette::listOfIds()
{
    QCOMPARE(schede::ListaIdRicette({"12", "15", "40"}), "12~15~40~");
    QCOMPARE(schede::ListaIdRicette({}), "");
}

void TestSchedeRicette::printsEachCardOnceWithItsOwnCovers()
{
    // The Tagliatelle are on two lines of the menu, for 20 and 30 covers:
    // two cards, each once, each with its own covers and quantities.
    ArchivioSchede a;
    PreparaSchedeRicette("M", "5", "1");
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = a.percorso("ultima.pdf");
    Stampate s(a);
    StampaSchedeRicette("RicettaS.rpt", true);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    QCOMPARE(s.testi.size(), 6);
    QCOMPARE(s.titoli, QStringList(6, "Scheda Ricetta"));

    QVERIFY(hasLine(s.testi[0], {"Tagliatelle al ragù"}));
    QVERIFY(hasLine(s.testi[0], {"Quantità per 20 coperti"}));
    QVERIFY(!s.testi[0].contains("30 coperti"));
    QVERIFY(hasLine(s.testi[0], {"Farina 00", "2", "Kg"}));      // 1 kg for 10 portions, 20 covers
    QVERIFY(hasLine(s.testi[2], {"Tagliatelle al ragù"}));
    QVERIFY(hasLine(s.testi[2], {"Quantità per 30 coperti"}));
    QVERIFY(!s.testi[2].contains("20 coperti"));
    QVERIFY(hasLine(s.testi[2], {"Farina 00", "3", "Kg"}));
    QVERIFY(hasLine(s.testi[1], {"Risotto allo zafferano"}));
    QVERIFY(hasLine(s.testi[1], {"Quantità per 30 coperti"}));

    // the Ragù for the 20 covers of the first card: 1 kg to prepare
    QVERIFY(hasLine(s.testi[3], {"Ragù"}));
    QVERIFY(hasLine(s.testi[3], {"Peso da preparare: 1,000 kg"}));
    QVERIFY(hasLine(s.testi[3], {"Soffritto (base)", "100", "gr"}));
    for (const QString& t : s.testi)
        QCOMPARE(t.count("Pagina 1 di 1"), 1);
}

void TestSchedeRicette::weightToPrepareOnItsOwnRow()
{
    // The Ragù on two cards of one list (as a menu line itself and as the
    // base of the Tagliatelle): each row keeps its own weight.
    ArchivioSchede a;
    a.esegui("INSERT INTO [x rptSchedeRicette] VALUES (33, 10, 20, 2000, 500), (33, 10, 30, 2000, 500)");
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = a.percorso("ultima.pdf");
    Stampate s(a);
    StampaSchedeRicette("RicettaS.rpt", true);
    QCOMPARE(listaSchede(), (QStringList{"33 10 20 1000 500", "33 10 30 1500 500"}));
    QCOMPARE(s.testi.size(), 2);
    QVERIFY(hasLine(s.testi[0], {"Peso da preparare: 1,000 kg"}));
    QVERIFY(hasLine(s.testi[1], {"Peso da preparare: 1,500 kg"}));
    QVERIFY(hasLine(s.testi[1], {"Soffritto (base)", "150", "gr"}));
}

void TestSchedeRicette::baseCardByTheEngineWeight_data()
{
    QTest::addColumn<QString>("righe");
    QTest::addColumn<QStringList>("burro");       // the words of the Brodo card's butter line
    QTest::addColumn<QString>("daPreparare");     // its weight to prepare ("": none shown)

    // The Brodo (10 g of butter a batch) on the card of the Ragù, which
    // takes 300 g of it for its 4 portions.
    QTest::newRow("typed obtained weight") << "UPDATE Ricette SET PesoOttenuto = 600 WHERE Id_Ricetta = 3"
                                           << QStringList{"Burro", "5", "gr"} << "Peso da preparare: 0,300 kg";
    QTest::newRow("obtained weight 0: its used weight") << QString() << QStringList{"Burro", "2", "gr"}
                                                        << "Peso da preparare: 0,300 kg";
    QTest::newRow("empty obtained weight: its used weight")
        << "UPDATE Ricette SET PesoOttenuto = NULL WHERE Id_Ricetta = 3" << QStringList{"Burro", "2", "gr"}
        << "Peso da preparare: 0,300 kg";
    QTest::newRow("negative obtained weight: its used weight")
        << "UPDATE Ricette SET PesoOttenuto = -700 WHERE Id_Ricetta = 3" << QStringList{"Burro", "2", "gr"}
        << "Peso da preparare: 0,300 kg";
    QTest::newRow("no weight: as stored")
        << "UPDATE Ricette SET QtaImpiegata = 0 WHERE Id_Ricetta = 3" << QStringList{"Burro", "10", "gr"} << QString();
    QTest::newRow("only negative weights: as stored")
        << "UPDATE Ricette SET PesoOttenuto = -700, QtaImpiegata = -20 WHERE Id_Ricetta = 3"
        << QStringList{"Burro", "10", "gr"} << QString();
}

void TestSchedeRicette::baseCardByTheEngineWeight()
{
    QFETCH(QString, righe);
    QFETCH(QStringList, burro);
    QFETCH(QString, daPreparare);
    ArchivioSchede a(righe);
    PreparaSchedeRicette("S", "33", "1");
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = a.percorso("ultima.pdf");
    Stampate s(a);
    StampaSchedeRicette("RicettaS.rpt", true);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    QCOMPARE(s.testi.size(), 3);
    const QString brodo = s.testi[2];
    QVERIFY(hasLine(brodo, {"Brodo"}));
    QVERIFY2(hasLine(brodo, burro), qPrintable(brodo));
    if (daPreparare.isEmpty())
        QVERIFY2(!brodo.contains("Peso da preparare"), qPrintable(brodo));
    else
        QVERIFY2(hasLine(brodo, {daPreparare}), qPrintable(brodo));
}

void TestSchedeRicette::missingRecipePrintsNoPage()
{
    ArchivioSchede a;
    a.esegui("INSERT INTO [x rptSchedeRicette] (IdRicetta, Porzioni, Coperti) VALUES (98, 1, 1), (40, 2, 2)");
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = a.percorso("ultima.pdf");
    Stampate s(a);
    StampaSchedeRicette("Ricetta.rpt", true);
    QCOMPARE(s.testi.size(), 1);
    QVERIFY(hasLine(s.testi[0], {"Pane e burro"}));
    QVERIFY(hasLine(s.testi[0], {"Quantità per 2 porzioni"}));
    QVERIFY(a.boxes.isEmpty());
}

void TestSchedeRicette::destination_data()
{
    QTest::addColumn<bool>("attuale");
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("durante");
    // without the second argument the batch goes to the printer, and the
    // destination is the one of before once it ends
    QTest::newRow("printer, from the preview") << false << int(ControlloReport::Anteprima) << int(ControlloReport::Stampante);
    QTest::newRow("printer, from a file") << false << int(ControlloReport::File) << int(ControlloReport::Stampante);
    QTest::newRow("the destination as set") << true << int(ControlloReport::File) << int(ControlloReport::File);
}

void TestSchedeRicette::destination()
{
    QFETCH(bool, attuale);
    QFETCH(int, prima);
    QFETCH(int, durante);
    ArchivioSchede a;
    stampanteSuFile(a);
    PreparaSchedeRicette("S", "40", "0");
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(prima);
    c.FileDestinazione = a.percorso("file.pdf");
    Stampate s(a);
    StampaSchedeRicette("RicettaS.rpt", attuale);
    QCOMPARE(s.destinazioni, QList<int>{durante});
    QCOMPARE(c.Destination(), prima);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    if (durante == ControlloReport::Stampante)
        QVERIFY(hasLine(pdfPages(a.percorso("stampante.pdf")).join('\n'), {"Pane e burro"}));
    if (c.UltimaAnteprima)
        delete c.UltimaAnteprima;
}

void TestSchedeRicette::emptyListPrintsNothing()
{
    ArchivioSchede a;
    PreparaSchedeRicette("X", "", "0");
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::Anteprima);
    Stampate s(a);
    StampaSchedeRicette("Ricetta.rpt");
    QVERIFY(s.testi.isEmpty());
    QCOMPARE(c.Destination(), int(ControlloReport::Anteprima));
}

QTEST_MAIN(TestSchedeRicette)
#include "tst_schedericette.moc"

void TestSchedeRicette::askedCardInFront_data()
{
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<bool>("massimizzata");
    QTest::newRow("wide frame: maximised previews") << 1024 << true;
    QTest::newRow("narrow frame: previews of their own size") << 700 << false;
}

// A recipe printed with the cards of its base recipes: each card opens a
// preview, and the recipe's own card, the one asked for, ends in front,
// active and at the size the previews open at, the base cards behind it.
void TestSchedeRicette::askedCardInFront()
{
    QFETCH(int, larghezza);
    QFETCH(bool, massimizzata);
    ArchivioSchede a;
    QMainWindow cornice;
    auto* area = new QMdiArea(&cornice);
    cornice.setCentralWidget(area);
    cornice.resize(larghezza, 600);
    cornice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cornice));
    ControlloReport& c = ControlloReport::Istanza();
    c.ImpostaArea(area);
    c.setDestination(ControlloReport::Anteprima);
    PreparaSchedeRicette("S", "10", "1");
    Stampate s(a);
    StampaSchedeRicette("RicettaS.rpt", true);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    QCOMPARE(s.testi.size(), 4);
    QVERIFY(hasLine(s.testi[0], {"Tagliatelle al ragù"}));
    QCOMPARE(area->subWindowList().size(), 4);
    QMdiSubWindow* prima = area->subWindowList().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(area->activeSubWindow(), prima, supporto::Attesa());
    QVERIFY(supporto::Assestato(&cornice));
    QCOMPARE(area->activeSubWindow(), prima);
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast(), prima);
    QCOMPARE(prima->isMaximized(), massimizzata);
    auto* anteprima = qobject_cast<report::ReportPreview*>(prima->widget());
    QVERIFY(anteprima);
    QCOMPARE(anteprima->document(), s.documenti.constFirst());
    for (QMdiSubWindow* sw : area->subWindowList())
        delete sw;
    c.ImpostaArea(nullptr);
}
