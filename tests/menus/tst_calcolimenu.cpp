// The banquet figures of an open menu (cost per cover and per menu, prices
// from the food cost, VAT, counter-value, margin, nutrition totals), the
// products that cannot be priced, the price boxes of the cost tab and the
// covers carried into the lines.

#include "ArchivioMenuProva.h"

#include "menus/CalcoliMenu.h"
#include "services/Formato.h"

#include <QTest>

using namespace menus;

namespace {

// Recipe lines and product lines of known cost on the test archive:
//   recipe "tre": every serving costs 3.00 (12.00 for 1.2 kg, 4 portions of
//     300 g); 500 kcal a portion, 250 for the banquet weight of 150 g;
//   recipe "carta": banquet serving (140 g) 0.70, à la carte serving (300 g)
//     1.50; 280 kcal a portion of 280 g, 140 for the banquet weight;
//   product "dodici": 8.00 for 2 kg, 30 g a portion: 0.12 a portion;
//     90 kcal per 100 g;
//   product "senzaPorzione": priced, no portion weight; 40 kcal;
//   product "senzaPrezzo": no price, counted at 0;
//   product "contenuta0": priced, its purchase unit holds nothing: no menu
//     serving it can be costed.
struct Dati {
    ArchivioMenuProva a;
    qint64 tre = 0, carta = 0, dodici = 0, senzaPorzione = 0, senzaPrezzo = 0, contenuta0 = 0, cancellato = 0;
    Dati()
    {
        const qint64 p10 = a.prodotto({{"Prezzo", 10}});
        tre = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}, {"PesoBanchetto", 0}, {"KiloCalorie", 500},
                         {"Proteine", 20}},
                        {{p10, 1.2}});
        a.db().Execute(QStringLiteral("UPDATE Ricette SET PesoBanchetto = Null WHERE Id_Ricetta = ?"), QVariantList{tre});
        const qint64 p5 = a.prodotto({{"Prezzo", 5}});
        carta = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 280}, {"PesoBanchetto", 140}, {"KiloCalorie", 280}},
                          {{p5, 1.2}});
        dodici = a.prodotto({{"Descrizione", "Olive"}, {"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30},
                             {"KiloCalorie", 90}, {"Sale", 1.5}});
        senzaPorzione = a.prodotto({{"Descrizione", "Acqua"}, {"Prezzo", 1}, {"KiloCalorie", 40}});
        senzaPrezzo = a.prodotto({{"Descrizione", "Tartufo"}, {"QtaPorzione", 10}, {"KiloCalorie", 10}});
        contenuta0 = a.prodotto({{"Descrizione", "Vino sfuso"}, {"Prezzo", 4}, {"QtaContenuta", 0}, {"QtaPorzione", 100}});
        cancellato = a.prodotto({{"Prezzo", 1}, {"QtaPorzione", 100}, {"KiloCalorie", 1000}});
        a.db().Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{cancellato});
    }
    qint64 id(const QString& nome) const
    {
        const QHash<QString, qint64> ids = {{"tre", tre}, {"carta", carta}, {"dodici", dodici},
                                            {"senzaPorzione", senzaPorzione}, {"senzaPrezzo", senzaPrezzo},
                                            {"contenuta0", contenuta0}, {"cancellato", cancellato}};
        return ids.value(nome);
    }
};

// A line: "R" or "P", which, portions, grammage.
struct Linea {
    QString tipo, chi;
    int porzioni;
    int grammatura = 2;
};

RigheMenu Righe(const Dati& d, const QList<Linea>& linee)
{
    RigheMenu r;
    for (const Linea& l : linee) {
        NuovaRiga n;
        n.tipo = l.tipo;
        n.porzioni = QString::number(l.porzioni);
        n.grammatura = QString::number(l.grammatura);
        r.Aggiungi(QString::number(d.id(l.chi)), n, {});
    }
    return r;
}

} // namespace

Q_DECLARE_METATYPE(QList<Linea>)

class TestCalcoliMenu : public QObject {
    Q_OBJECT
private slots:
    void costi_data();
    void costi();
    void prezzi_data();
    void prezzi();
    void senzaCalcolo_data();
    void senzaCalcolo();
    void nutrienti();
    void senzaPesi_data();
    void senzaPesi();
    void prodottiNonPrezzati();
    void caselleDiPrezzo_data();
    void caselleDiPrezzo();
    void prezzoTotale();
    void prezzoDigitato_data();
    void prezzoDigitato();
    void prezzoStabilito_data();
    void prezzoStabilito();
    void figureOltreLaCasella();
    void riportaCoperti();
};

void TestCalcoliMenu::costi_data()
{
    QTest::addColumn<QString>("coperti");
    QTest::addColumn<QList<Linea>>("linee");
    QTest::addColumn<double>("perCoperto");
    QTest::addColumn<double>("totale");
    QTest::newRow("10 portions of 3.00 for 20 covers") << "20" << QList<Linea>{{"R", "tre", 10}} << 1.5 << 30.0;
    QTest::newRow("banquet weight for grammage 2") << "10" << QList<Linea>{{"R", "carta", 10, 2}} << 0.7 << 7.0;
    QTest::newRow("a la carte weight for grammage 1") << "10" << QList<Linea>{{"R", "carta", 10, 1}} << 1.5 << 15.0;
    QTest::newRow("grammage 0 is banquet") << "10" << QList<Linea>{{"R", "carta", 10, 0}} << 0.7 << 7.0;
    // Each line is rounded to the cent per cover before it counts:
    // 1 x 3.00 / 7 = 0.43, times 7 covers = 3.01.
    QTest::newRow("each line rounded on its own") << "7" << QList<Linea>{{"R", "tre", 1}} << 0.43 << 3.01;
    QTest::newRow("product portion") << "50" << QList<Linea>{{"P", "dodici", 50}} << 0.12 << 6.0;
    QTest::newRow("deleted product adds nothing") << "20" << QList<Linea>{{"R", "tre", 10}, {"P", "cancellato", 20}} << 1.5 << 30.0;
    QTest::newRow("product without portion costs 0") << "20" << QList<Linea>{{"P", "senzaPorzione", 20}} << 0.0 << 0.0;
    QTest::newRow("covers read up to the comma") << "20,9" << QList<Linea>{{"R", "tre", 10}} << 1.5 << 30.0;
    QTest::newRow("no lines") << "20" << QList<Linea>{} << 0.0 << 0.0;
}

void TestCalcoliMenu::costi()
{
    QFETCH(QString, coperti);
    QFETCH(QList<Linea>, linee);
    QFETCH(double, perCoperto);
    QFETCH(double, totale);
    Dati d;
    const FigureMenu f = Calcoli({QStringLiteral("020"), coperti, QStringLiteral("10"), QStringLiteral("30")},
                                 Righe(d, linee));
    QCOMPARE(int(f.esito), int(FigureMenu::Esito::Calcolato));
    QCOMPARE(f.CostoCopertoCorrente, perCoperto);
    QCOMPARE(f.CostoMenuCorrente, totale);
    QCOMPARE(f.coperto.costo, perCoperto);
    QCOMPARE(f.menu.costo, totale);
    QVERIFY(f.nonPrezzati.isEmpty());
}

void TestCalcoliMenu::prezzi_data()
{
    // 60 portions of 3.00 for 20 covers: 9.00 a cover, 180.00 the menu.
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("doruVaze");
    QTest::addColumn<QList<double>>("coperto");    // price, VAT, final, counter-value, margin
    QTest::addColumn<QList<double>>("menu");
    QTest::newRow("food cost 30, VAT 10") << "10" << "30" << QList<double>{30, 3, 33, 66, 24}
                                          << QList<double>{600, 60, 660, 1320, 480};
    QTest::newRow("food cost 0: price is the cost") << "10" << "0" << QList<double>{9, 0.9, 9.9, 19.8, 0.9}
                                                    << QList<double>{180, 18, 198, 396, 18};
    QTest::newRow("empty food cost counts 0") << "0" << "" << QList<double>{9, 0, 9, 18, 0}
                                              << QList<double>{180, 0, 180, 360, 0};
    QTest::newRow("food cost that is no number counts 0") << "0" << "1,2,3" << QList<double>{9, 0, 9, 18, 0}
                                                          << QList<double>{180, 0, 180, 360, 0};
    QTest::newRow("decimal comma food cost") << "0" << "22,5" << QList<double>{40, 0, 40, 80, 31}
                                             << QList<double>{800, 0, 800, 1600, 620};
    QTest::newRow("VAT rate rounded half to even") << "10,5" << "30" << QList<double>{30, 3, 33, 66, 24}
                                                   << QList<double>{600, 60, 660, 1320, 480};
}

void TestCalcoliMenu::prezzi()
{
    QFETCH(QString, iva);
    QFETCH(QString, doruVaze);
    QFETCH(QList<double>, coperto);
    QFETCH(QList<double>, menu);
    Dati d;
    const FigureMenu f = Calcoli({QStringLiteral("020"), QStringLiteral("20"), iva, doruVaze},
                                 Righe(d, {{"R", "tre", 60}}));
    QCOMPARE(f.coperto.costo, 9.0);
    const FigureRiga* righe[] = {&f.coperto, &f.menu};
    const QList<double>* attese[] = {&coperto, &menu};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(righe[i]->prezzo, attese[i]->at(0));
        QCOMPARE(righe[i]->iva, attese[i]->at(1));
        QCOMPARE(righe[i]->finale, attese[i]->at(2));
        QCOMPARE(righe[i]->controvalore, attese[i]->at(3));
        QCOMPARE(righe[i]->margine, attese[i]->at(4));
    }
}

void TestCalcoliMenu::senzaCalcolo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("coperti");
    QTest::addColumn<int>("esito");
    QTest::newRow("a la carte") << "010" << "20" << int(FigureMenu::Esito::AllaCarta);
    QTest::newRow("no covers") << "020" << "" << int(FigureMenu::Esito::SenzaCoperti);
    QTest::newRow("zero covers") << "020" << "0" << int(FigureMenu::Esito::SenzaCoperti);
    QTest::newRow("no type, no covers") << "" << "abc" << int(FigureMenu::Esito::SenzaCoperti);
}

void TestCalcoliMenu::senzaCalcolo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, coperti);
    Dati d;
    const FigureMenu f = Calcoli({tipo, coperti, QStringLiteral("10"), QStringLiteral("30")},
                                 Righe(d, {{"R", "tre", 10}}));
    QTEST(int(f.esito), "esito");
    QCOMPARE(f.CostoCopertoCorrente, 0.0);
    QCOMPARE(f.CostoMenuCorrente, 0.0);
}

void TestCalcoliMenu::nutrienti()
{
    // One serving of each recipe line (the banquet one for grammage 2) and
    // the product's values per 100 g, whatever the portions or covers.
    Dati d;
    const FigureMenu f = Calcoli({QStringLiteral("020"), QStringLiteral("20"), QString(), QString()},
                                 Righe(d, {{"R", "tre", 10, 1}, {"R", "carta", 20, 2}, {"P", "dodici", 5},
                                           {"P", "senzaPorzione", 5}, {"P", "cancellato", 5}}));
    using Opt = std::optional<double>;
    QCOMPARE(f.nutrienti[0], Opt(500.0 + 140.0 + 90.0 + 40.0));
    QCOMPARE(f.nutrienti[1], Opt(20.0));
    QCOMPARE(f.nutrienti[11], Opt(1.5));
    // The sugars no line gives are unknown, not 0.
    QCOMPARE(f.nutrienti[8], Opt());
}

void TestCalcoliMenu::senzaPesi_data()
{
    QTest::addColumn<QVariant>("pesoBanchetto");
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("kcal");
    QTest::addColumn<double>("proteine");
    // 1.2 kg at 10.00 a kg in 4 portions: a derived portion of 300 g that
    // costs 3.00 and holds the 299 kcal and 12 g of protein stored for a
    // portion; a banquet weight of 150 g is half of it: 1.50, 149.5, 6.
    QTest::newRow("no weights: the derived portion") << QVariant() << 3.0 << 299.0 << 12.0;
    QTest::newRow("banquet weight only") << QVariant(150) << 1.5 << 149.5 << 6.0;
}

void TestCalcoliMenu::senzaPesi()
{
    // A recipe saved without a portion weight: its cost and its nutrients per
    // cover both come from the same served weight.
    QFETCH(QVariant, pesoBanchetto);
    QFETCH(double, costo);
    QFETCH(double, kcal);
    QFETCH(double, proteine);
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    const qint64 r = a.ricetta({{"Porzioni", 4}, {"KiloCalorie", 299}, {"Proteine", 12}, {"Lipidi", 9},
                                {"Glucidi", 40}},
                               {{p10, 1.2}});
    a.db().Execute(QStringLiteral("UPDATE Ricette SET PesoPorzione = Null, PesoBanchetto = ? WHERE Id_Ricetta = ?"),
                   QVariantList{pesoBanchetto, r});
    RigheMenu righe;
    NuovaRiga n;
    n.tipo = QStringLiteral("R");
    n.porzioni = QStringLiteral("40");
    n.grammatura = QStringLiteral("2");
    righe.Aggiungi(QString::number(r), n, {});
    const FigureMenu f = Calcoli({QStringLiteral("020"), QStringLiteral("40"), QString(), QString()}, righe);
    QCOMPARE(int(f.esito), int(FigureMenu::Esito::Calcolato));
    QCOMPARE(f.CostoCopertoCorrente, costo);
    QCOMPARE(f.CostoMenuCorrente, costo * 40);
    using Opt = std::optional<double>;
    QCOMPARE(f.nutrienti[0], Opt(kcal));
    QCOMPARE(f.nutrienti[1], Opt(proteine));
    QVERIFY(f.nutrienti[2].value_or(0) > 0);
    QVERIFY(f.nutrienti[3].value_or(0) > 0);
}

void TestCalcoliMenu::prodottiNonPrezzati()
{
    // A product without a price costs 0 for its line; the computation goes
    // on and names it, once.
    Dati d;
    const FigureMenu f = Calcoli({QStringLiteral("020"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("30")},
                                 Righe(d, {{"R", "tre", 10}, {"P", "senzaPrezzo", 20}, {"P", "senzaPrezzo", 20}}));
    QCOMPARE(int(f.esito), int(FigureMenu::Esito::Calcolato));
    QCOMPARE(f.CostoMenuCorrente, 30.0);
    QCOMPARE(f.nonPrezzati, (QStringList{"Tartufo"}));
    QVERIFY(!f.fermo);
    QCOMPARE(f.nutrienti[0], std::optional<double>(500.0 + 10.0 + 10.0));

    // A priced product whose purchase unit holds nothing has no cost a
    // portion: the menu gets none (nothing a save could store), and the
    // product is named with the menu as every recalculation names it, not
    // among those without a price.
    G().TestiMessaggi.resize(1200);
    G().TestiMessaggi[1167] = QStringLiteral("%1 serve %2");
    TestataCalcoli testata{QStringLiteral("020"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("30")};
    testata.descrizione = QStringLiteral("Cena sociale");
    const FigureMenu g =
        Calcoli(testata, Righe(d, {{"R", "tre", 10}, {"P", "senzaPrezzo", 20}, {"P", "contenuta0", 20}}));
    QCOMPARE(int(g.esito), int(FigureMenu::Esito::NonPrezzabile));
    QCOMPARE(g.CostoCopertoCorrente, 0.0);
    QCOMPARE(g.CostoMenuCorrente, 0.0);
    QVERIFY(g.nonPrezzati.isEmpty());
    QVERIFY(g.fermo);
    QCOMPARE(g.fermo->motivo(), QStringLiteral("Cena sociale serve Vino sfuso"));
    // nor is an à la carte menu priced from it: its lines are priced from
    // the same serving costs, and the line is named the same way
    testata.tipo = QStringLiteral("010");
    const FigureMenu carta = Calcoli(testata, Righe(d, {{"P", "contenuta0", 20}}));
    QCOMPARE(int(carta.esito), int(FigureMenu::Esito::AllaCarta));
    QVERIFY(carta.fermo);
    QCOMPARE(carta.fermo->motivo(), QStringLiteral("Cena sociale serve Vino sfuso"));
}

void TestCalcoliMenu::caselleDiPrezzo_data()
{
    QTest::addColumn<QString>("costo");          // the caption of the cost per cover
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("doruVaze");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<double>("prezzoAtteso");     // from the food cost; -1 nothing worked out
    QTest::addColumn<double>("doruVazeAtteso");   // from the price; -1 nothing worked out
    QTest::newRow("food cost 30 on 9,00") << "9,00 " << "10" << "30" << "33" << 33.0 << 30.0;
    QTest::newRow("price 22 on 5,00") << "5,00 " << "10" << "25" << "22" << 22.0 << 25.0;
    QTest::newRow("price 20 on 5,00 gives 27,5") << "5,00 " << "10" << "27,5" << "20" << 20.0 << 27.5;
    // a partner is never worked out from a figure that is not there
    QTest::newRow("empty food cost and price") << "5,00 " << "10" << "" << "" << -1.0 << -1.0;
    QTest::newRow("food cost and price 0") << "5,00 " << "10" << "0" << "0" << -1.0 << -1.0;
    QTest::newRow("empty cost caption") << "" << "10" << "30" << "20" << -1.0 << -1.0;
    QTest::newRow("cost 0") << "0,00" << "10" << "30" << "20" << -1.0 << -1.0;
    QTest::newRow("pasted texts") << "9,00 " << "10" << "3,,0" << "1,2,3" << -1.0 << -1.0;
}

void TestCalcoliMenu::caselleDiPrezzo()
{
    QFETCH(QString, costo);
    QFETCH(QString, iva);
    QFETCH(QString, doruVaze);
    QFETCH(QString, prezzo);
    QTEST(PrezzoDaDoruVaze(costo, iva, doruVaze).value_or(-1), "prezzoAtteso");
    QTEST(DoruVazeDaPrezzo(costo, iva, prezzo).value_or(-1), "doruVazeAtteso");
    QCOMPARE(TestoDoruVaze(25), QStringLiteral("25"));
    QCOMPARE(TestoDoruVaze(27.5), QStringLiteral("27,5"));
}

void TestCalcoliMenu::prezzoTotale()
{
    // 264 for 12 covers on a cost of 5,00 and VAT 10: 22 a cover, food cost 25.
    std::optional<DaPrezzoMenu> d = DaPrezzoTotale(QStringLiteral("5,00 "), QStringLiteral("10"),
                                                   QStringLiteral("264"), QStringLiteral("12"));
    QVERIFY(d);
    QCOMPARE(d->prezzoCoperto, 22.0);
    QCOMPARE(d->doruVaze.value_or(-1), 25.0);
    QVERIFY(!DaPrezzoTotale(QStringLiteral("5,00"), QStringLiteral("10"), QStringLiteral("264"), QString()));
    QVERIFY(!DaPrezzoTotale(QStringLiteral("5,00"), QStringLiteral("10"), QStringLiteral("264"), QStringLiteral("0")));
    // an emptied or 0 price gives neither partner
    QVERIFY(!DaPrezzoTotale(QStringLiteral("5,00"), QStringLiteral("10"), QString(), QStringLiteral("12")));
    QVERIFY(!DaPrezzoTotale(QStringLiteral("5,00"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("12")));
    // a menu that costs nothing: the price per cover, no food cost
    d = DaPrezzoTotale(QString(), QStringLiteral("10"), QStringLiteral("264"), QStringLiteral("12"));
    QVERIFY(d);
    QCOMPARE(d->prezzoCoperto, 22.0);
    QVERIFY(!d->doruVaze);
}

void TestCalcoliMenu::prezzoDigitato_data()
{
    QTest::addColumn<int>("fisso");            // PrezzoFisso
    QTest::addColumn<QString>("prezzo");       // the typed price's box
    QTest::addColumn<double>("coperto");       // final price per cover
    QTest::addColumn<double>("ivaCoperto");
    QTest::addColumn<double>("menu");          // final price of the menu (40 covers)
    QTest::addColumn<double>("doruVaze");      // -1: none worked out
    const int nessuno = int(PrezzoFisso::Nessuno), coperto = int(PrezzoFisso::Coperto), menu = int(PrezzoFisso::Menu);
    // 3,00 a cover, 120,00 the menu, VAT 10, food cost box 30
    QTest::newRow("food cost 30") << nessuno << "150" << 11.0 << 1.0 << 440.0 << -1.0;
    QTest::newRow("per cover 150 stands") << coperto << "150" << 150.0 << 13.64 << 6000.0 << 2.2;
    QTest::newRow("per cover 999999 stands") << coperto << "999999" << 999999.0 << 90909.0 << 39999960.0 << 0.0;
    QTest::newRow("per menu 1.234,50 stands") << menu << "1234,5" << 30.86 << 2.81 << 1234.5 << 10.69;
    QTest::newRow("an emptied price: the food cost again") << coperto << "" << 11.0 << 1.0 << 440.0 << -1.0;
    QTest::newRow("a price that is no figure: the food cost") << menu << "1,2,3" << 11.0 << 1.0 << 440.0 << -1.0;
}

// A typed price is the price: the VAT inside it, the price without it and
// the food cost follow from it; the other price is the covers' share.
void TestCalcoliMenu::prezzoDigitato()
{
    QFETCH(int, fisso);
    QFETCH(QString, prezzo);
    QFETCH(double, doruVaze);
    Dati d;
    const FigureMenu f = Calcoli({QStringLiteral("020"), QStringLiteral("40"), QStringLiteral("10"),
                                  QStringLiteral("30"), PrezzoFisso(fisso), prezzo},
                                 Righe(d, {{"R", "tre", 40}}), d.a.db());
    QCOMPARE(f.CostoCopertoCorrente, 3.0);
    QCOMPARE(f.CostoMenuCorrente, 120.0);
    QTEST(f.coperto.finale, "coperto");
    QTEST(f.coperto.iva, "ivaCoperto");
    QCOMPARE(f.coperto.prezzo + f.coperto.iva, f.coperto.finale);
    QCOMPARE(f.coperto.margine, f.coperto.finale - 3.0);
    QTEST(f.menu.finale, "menu");
    QCOMPARE(f.doruVaze.value_or(-1.0), doruVaze);
}

void TestCalcoliMenu::prezzoStabilito_data()
{
    QTest::addColumn<QString>("doruVaze");
    QTest::addColumn<QString>("prezzoCoperto");
    QTest::addColumn<QString>("prezzoMenu");
    QTest::addColumn<int>("atteso");
    // 40 covers, VAT 10, 3,00 a cover and 120,00 the menu when saved
    QTest::newRow("prices from the food cost") << "30" << "11" << "440" << int(PrezzoFisso::Nessuno);
    QTest::newRow("no price stored") << "30" << "" << "0" << int(PrezzoFisso::Nessuno);
    QTest::newRow("per cover typed") << "2,2" << "150" << "6000" << int(PrezzoFisso::Coperto);
    QTest::newRow("per cover below cost typed") << "0" << "999999" << "39999960" << int(PrezzoFisso::Coperto);
    QTest::newRow("per menu typed") << "10,69" << "30,86" << "1234,5" << int(PrezzoFisso::Menu);
}

// The price a stored menu was saved with stands again when it is opened:
// told from the stored prices, food cost and costs.
void TestCalcoliMenu::prezzoStabilito()
{
    QFETCH(int, atteso);
    QFETCH(QString, doruVaze);
    QFETCH(QString, prezzoCoperto);
    QFETCH(QString, prezzoMenu);
    QCOMPARE(int(PrezzoStabilito({QStringLiteral("40"), QStringLiteral("10"), doruVaze, prezzoCoperto, prezzoMenu,
                                  QStringLiteral("3"), QStringLiteral("120")})),
             atteso);
}

// Costs and prices a save would store beyond what a box holds are found, in
// the order costs then prices.
void TestCalcoliMenu::figureOltreLaCasella()
{
    const auto oltre = [](double costoCoperto, double costoMenu, const char* coperto, const char* menu) {
        return int(FiguraOltreCasella(costoCoperto, costoMenu, QString::fromUtf8(coperto), QString::fromUtf8(menu)));
    };
    QCOMPARE(oltre(3, 120, "11", "440"), int(FiguraCalcolata::Nessuna));
    QCOMPARE(oltre(3, 120, "999.999.999", "999999999"), int(FiguraCalcolata::Nessuna));
    QCOMPARE(oltre(3, 132029738708.56, "11", "440"), int(FiguraCalcolata::CostoMenu));
    QCOMPARE(oltre(qInf(), 120, "11", "440"), int(FiguraCalcolata::CostoCoperto));
    QCOMPARE(oltre(3, 120, "1.000.000.000", "440"), int(FiguraCalcolata::PrezzoCoperto));
    QCOMPARE(oltre(3, 120, "11", "4.999.999.500,00"), int(FiguraCalcolata::PrezzoMenu));
    // a text that is no figure is the box's own refusal, not a figure too large
    QCOMPARE(oltre(3, 120, "1,2,3", ""), int(FiguraCalcolata::Nessuna));
}

void TestCalcoliMenu::riportaCoperti()
{
    RigheMenu r;
    for (int porzioni : {20, 10, 20}) {
        NuovaRiga n;
        n.porzioni = QString::number(porzioni);
        n.copertiSpesa = QString::number(30 - porzioni);
        r.Aggiungi(QString::number(porzioni * 10 + r.UBound()), n, {});
    }
    QCOMPARE(RiportaCoperti(r, false, 20, 30), (QStringList{"P200", "P202"}));
    QCOMPARE(r[1].Porzioni, 30);
    QCOMPARE(r[2].Porzioni, 10);
    QCOMPARE(r[3].Porzioni, 30);
    // An à la carte menu carries the covers into the shopping covers.
    QCOMPARE(RiportaCoperti(r, true, 20, 25), (QStringList{"P101"}));
    QCOMPARE(r[2].CopertiSpesa, 25);
    QCOMPARE(r[1].CopertiSpesa, 10);
}

QTEST_GUILESS_MAIN(TestCalcoliMenu)
#include "tst_calcolimenu.moc"
