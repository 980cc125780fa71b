// The recipe calculation without a window: weights, shares, costs, prices,
// margins, counter-values and nutrition from rows, header texts and product
// data; the guards that keep every figure finite; and the archive reading
// (products, base recipes) on a real file.
#include "BancoRicette.h"

#include "recipes/CalcoloRicetta.h"

#include "costing/PrezzoDelCuoco.h"

#include <QTest>

using namespace calcolo;

namespace {

std::optional<double> N(const QVariant& v)
{
    return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// A product: unit "010" unless given, price, contained quantity, reference
// weight, and kcal per 100 g.
Prodotto P(qint64 id, const QVariant& prezzo, const QString& unita = QStringLiteral("010"),
           const QVariant& pesoRif = {}, const QVariant& qtaCont = {}, const QVariant& kcal = {})
{
    Prodotto p;
    p.regole.idProdotto = id;
    p.regole.prezzo = N(prezzo);
    p.regole.qtaContenuta = N(qtaCont);
    p.regole.pesoRiferimento = N(pesoRif);
    p.regole.misura = costing::MisuraDi(unita);
    p.unita = unita;
    p.nutrienti[0] = N(kcal);
    return p;
}

RigaIngrediente R(qint64 id, const QString& quantita, const QString& unita = QStringLiteral("010"))
{
    RigaIngrediente r;
    r.tag = QStringLiteral("P");
    r.codice = QStringLiteral("I%1").arg(id);
    r.chiave = QStringLiteral("0001") + r.codice;
    r.quantita = quantita;
    r.unita = unita;
    return r;
}

RigaIngrediente T(const QString& chiave)
{
    RigaIngrediente r;
    r.tag = QStringLiteral("T");
    r.chiave = r.codice = chiave;
    r.testo = QStringLiteral("IMPASTO");
    return r;
}

Parametri Par(int um = 0)
{
    Parametri p;
    p.um = um;
    p.mascheraBase = QStringLiteral(".00");
    p.mascheraControvalore = QStringLiteral(".00");
    p.fattoreCambio = 2;
    return p;
}

Testata Tst(const QString& porzioni, const QString& pesoPorzione = QString(),
            const QString& pesoBanchetto = QString())
{
    Testata t;
    t.porzioni = porzioni;
    t.pesoPorzione = pesoPorzione;
    t.pesoBanchetto = pesoBanchetto;
    return t;
}

using Archivio = QList<Prodotto>;
DatiArchivio Dati(const Archivio& prodotti)
{
    DatiArchivio d;
    for (const Prodotto& p : prodotti)
        d.prodotti.insert(p.regole.idProdotto, p);
    return d;
}

bool Finita(const QString& testo)
{
    return !testo.contains(QLatin1String("inf"), Qt::CaseInsensitive)
           && !testo.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

} // namespace

class TestCalcoloRicetta : public QObject {
    Q_OBJECT
private slots:
    void listaVuota()
    {
        const Risultato r = CalcolaRicetta({}, Tst(QStringLiteral("4")), {}, Par());
        for (int i : {6, 7, 8, 10, 12, 13, 14, 15, 23, 24, 25})
            QCOMPARE(r.pnl.value(i, QStringLiteral("?")), QStringLiteral("0"));
        // no ingredient gives a nutrient: each is unknown, blank
        for (int i : {0, 11, 1, 22})
            QCOMPARE(r.pnl.value(i, QStringLiteral("?")), QString());
        for (int i : {0, 11, 4, 16, 22})
            QCOMPARE(r.cento.value(i, QStringLiteral("?")), QString());
        QVERIFY(!r.prezzoV && !r.prezzoVPorzione);
    }

    void soloTitoli()
    {
        const Risultato r = CalcolaRicetta({T(QStringLiteral("T001")), T(QStringLiteral("T002"))},
                                           Tst(QStringLiteral("4")), {}, Par());
        QVERIFY(r.pnl.isEmpty() && r.cento.isEmpty() && r.percentuali.isEmpty());
        QVERIFY(!r.prezzoV && !r.prezzoVPorzione);
    }

    // 1 kg at 10 a kilogram, 4 portions of 250 g, banquet 200 g: 0.01 a gram.
    void costiEPrezzi_data()
    {
        QTest::addColumn<QString>("foodCost");
        QTest::addColumn<double>("doruVaze");
        QTest::addColumn<QString>("ricarico");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("pvPorzione");   // txt1(16) before
        QTest::addColumn<QString>("pvKg");         // txt1(13) before
        QTest::addColumn<QStringList>("attese");   // "label=caption", "16=" / "13=" price boxes ("-" kept)

        QTest::newRow("food cost 25, markup 50")
            << "25" << 30.0 << "50" << "" << "" << ""
            << QStringList{"12=2,50", "6=2,00", "7=10,00", "13=8,00", "16=10,00", "txt13=15,00",
                           "14=20,00", "8=16,00", "15=30,00", "23=6,00", "24=7,50", "25=5,00", "10=1.000"};
        QTest::newRow("food cost vuoto: quello delle impostazioni")
            << "" << 50.0 << "" << "" << "" << ""
            << QStringList{"16=5,00", "13=4,00", "txt13=10,00"};
        QTest::newRow("food cost 0 e impostazioni 0: prezzi = costi")
            << "0" << 0.0 << "" << "" << "" << ""
            << QStringList{"16=2,50", "13=2,00", "23=0", "24=0"};
        QTest::newRow("un segno solo vale 0")
            << "-" << 0.0 << "" << "" << "" << ""
            << QStringList{"16=2,50", "13=2,00"};
        QTest::newRow("NO-PV tiene il prezzo scritto")
            << "25" << 0.0 << "" << "NO-PV" << "9,00" << ""
            << QStringList{"16=-", "14=18,00", "24=6,50", "13=8,00", "txt13=10,00"};
        QTest::newRow("NO-PVKG tiene il prezzo al kg")
            << "25" << 0.0 << "50" << "NO-PVKG" << "" << "15,55"
            << QStringList{"txt13=-", "15=31,10", "25=5,55", "16=10,00"};
        QTest::newRow("prezzo 0: controvalore vuoto")
            << "25" << 0.0 << "" << "NO-PV" << "0" << ""
            << QStringList{"14=", "8=16,00"};
    }
    void costiEPrezzi()
    {
        QFETCH(QString, foodCost);
        QFETCH(double, doruVaze);
        QFETCH(QString, ricarico);
        QFETCH(QString, marca);
        QFETCH(QString, pvPorzione);
        QFETCH(QString, pvKg);
        QFETCH(QStringList, attese);

        Testata t = Tst(QStringLiteral("4"), QStringLiteral("250"), QStringLiteral("200"));
        t.foodCost = foodCost;
        t.ricarico = ricarico;
        t.prezzoVPorzione = pvPorzione;
        t.prezzoV = pvKg;
        Parametri par = Par();
        par.doruVaze = doruVaze;
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, t, Dati({P(1, 10)}), par, marca);
        for (const QString& a : attese) {
            const QString chiave = a.section(u'=', 0, 0);
            const QString valore = a.section(u'=', 1);
            if (chiave == QLatin1String("16")) {
                QCOMPARE(r.prezzoVPorzione.value_or(QStringLiteral("-")), valore);
            } else if (chiave == QLatin1String("txt13")) {
                QCOMPARE(r.prezzoV.value_or(QStringLiteral("-")), valore);
            } else {
                QVERIFY2(r.pnl.contains(chiave.toInt()), qPrintable(chiave));
                QCOMPARE(r.pnl.value(chiave.toInt()), valore);
            }
        }
    }

    // A portion's cost a half cent before rounding is rounded as the cost
    // engine rounds a serving (a half up), for the à la carte and the banquet
    // portion alike: the figure stored is the one every menu gives it.
    void mezzoCentesimo_data()
    {
        QTest::addColumn<double>("prezzo");      // per kilogram
        QTest::addColumn<QString>("grammi");     // the row's quantity shown
        QTest::addColumn<QString>("porzioni");
        QTest::addColumn<QString>("costo");      // both portions' cost shown
        QTest::newRow("2,50, 200 g, 6 portions") << 2.5 << "200" << "6" << "0,09";
        QTest::newRow("1,25, 100 g, 5 portions") << 1.25 << "100" << "5" << "0,03";
        QTest::newRow("0,85, 1 kg, 10 portions") << 0.85 << "1.000" << "10" << "0,09";
        QTest::newRow("0,45, 1 kg, 10 portions") << 0.45 << "1.000" << "10" << "0,05";
        QTest::newRow("1,05, 1 kg, 10 portions") << 1.05 << "1.000" << "10" << "0,11";
        QTest::newRow("no half: 2,40, 1 kg, 10 portions") << 2.4 << "1.000" << "10" << "0,24";
    }
    void mezzoCentesimo()
    {
        QFETCH(double, prezzo);
        QFETCH(QString, grammi);
        QFETCH(QString, porzioni);
        QFETCH(QString, costo);
        const Risultato r = CalcolaRicetta({R(1, grammi)}, Tst(porzioni), Dati({P(1, prezzo)}), Par());
        QCOMPARE(r.pnl.value(12), costo);
        QCOMPARE(r.pnl.value(6), costo);
    }

    // A portion that costs nothing: a price in the box stands beside it only
    // when it is the cook's (typed, or stored); any other (the one worked
    // out before the cost went) becomes the food cost's price of nothing.
    void prezzoSenzaCosto_data()
    {
        QTest::addColumn<QString>("prezzo");     // txt1(16) before
        QTest::addColumn<bool>("delCuoco");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<double>("mostrato");    // the price after
        QTest::addColumn<QString>("margine");    // lblPnl(24)
        QTest::newRow("worked out before") << "0,67" << false << "" << 0.0 << "0";
        QTest::newRow("the cook's") << "10" << true << "" << 10.0 << "10,00";
        QTest::newRow("the cook's, typed now") << "10" << true << "NO-PV" << 10.0 << "10,00";
        QTest::newRow("empty") << "" << false << "" << 0.0 << "0";
    }
    void prezzoSenzaCosto()
    {
        QFETCH(QString, prezzo);
        QFETCH(bool, delCuoco);
        QFETCH(QString, marca);
        QFETCH(double, mostrato);
        QFETCH(QString, margine);
        Testata t = Tst(QStringLiteral("4"));
        t.foodCost = QStringLiteral("30");
        t.prezzoVPorzione = prezzo;
        t.prezzoVPorzioneDelCuoco = delCuoco;
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, t, Dati({P(1, 0)}), Par(), marca);
        QCOMPARE(r.pnl.value(12), QStringLiteral("0"));
        QString dopo = r.prezzoVPorzione.value_or(prezzo);
        dopo.remove(u'.').replace(u',', u'.');
        QCOMPARE(dopo.toDouble(), mostrato);
        QCOMPARE(r.pnl.value(24), margine);
        // the counter-value of a price, none of no price
        QCOMPARE(r.pnl.value(14).isEmpty(), mostrato == 0);
    }

    // A portion that costs something is priced by its food cost whoever put
    // the price there before.
    void prezzoConCosto()
    {
        for (bool delCuoco : {false, true}) {
            Testata t = Tst(QStringLiteral("4"));
            t.foodCost = QStringLiteral("25");
            t.prezzoVPorzione = QStringLiteral("7");
            t.prezzoVPorzioneDelCuoco = delCuoco;
            const Risultato r = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, t, Dati({P(1, 10)}), Par());
            QCOMPARE(r.prezzoVPorzione.value_or(QString()), QStringLiteral("10,00"));
        }
    }

    // The cook's price stands beside the food cost worked back from it (the
    // box written so when the price was typed): on a portion of 0,10 no food
    // cost of six decimals gives 999,99 back, and pricing it from that food
    // cost would show 1.000,00. A price worked out before, or a food cost
    // typed otherwise, prices the portion by its food cost.
    void prezzoDelFoodCost()
    {
        const QString fc = costing::DoruVazeDelPrezzo(0.1, 999.99);
        for (bool delCuoco : {false, true}) {
            Testata t = Tst(QStringLiteral("4"));
            t.foodCost = fc;
            t.prezzoVPorzione = QStringLiteral("999,99");
            t.prezzoVPorzioneDelCuoco = delCuoco;
            const Risultato r = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, t, Dati({P(1, 0.4)}), Par());
            QCOMPARE(r.pnl.value(12), QStringLiteral("0,10"));
            QCOMPARE(r.prezzoVPorzione.value_or(QStringLiteral("999,99")),
                     delCuoco ? QStringLiteral("999,99") : QStringLiteral("1.000,00"));
        }
        Testata t = Tst(QStringLiteral("4"));
        t.foodCost = QStringLiteral("25");
        t.prezzoVPorzione = QStringLiteral("999,99");
        t.prezzoVPorzioneDelCuoco = true;
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, t, Dati({P(1, 0.4)}), Par());
        QCOMPARE(r.prezzoVPorzione.value_or(QString()), QStringLiteral("0,40"));
    }

    void porzioniEQuantita_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("porzioni");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QString>("lordo");       // lblPnl(10)
        QTest::addColumn<QString>("kcal");        // lblPnl(0), 100 kcal per 100 g

        QTest::newRow("grammi, porzioni vuote = 1") << 0 << "" << "250" << "010" << "250" << "250 ";
        QTest::newRow("porzioni 0 = 1") << 0 << "0" << "250" << "010" << "250" << "250 ";
        QTest::newRow("2.5 porzioni sono 2") << 0 << "2.5" << "1.000" << "010" << "1.000" << "500 ";
        QTest::newRow("3.5 porzioni sono 4") << 0 << "3.5" << "1.000" << "010" << "1.000" << "250 ";
        QTest::newRow("chilogrammi") << 1 << "1" << "0,250" << "010" << "250" << "250 ";
        QTest::newRow("pezzi in grammi: il conteggio") << 0 << "1" << "3" << "040" << "300" << "300 ";
        QTest::newRow("pezzi in chili") << 1 << "1" << "3       " << "040" << "300" << "300 ";
        QTest::newRow("quantità 0") << 0 << "1" << "0" << "010" << "0" << "0 ";
    }
    void porzioniEQuantita()
    {
        QFETCH(int, um);
        QFETCH(QString, porzioni);
        QFETCH(QString, quantita);
        QFETCH(QString, unita);
        QFETCH(QString, lordo);
        QFETCH(QString, kcal);
        // Pieces of 100 g each.
        const Prodotto p = P(1, 10, unita, unita == QLatin1String("040") ? QVariant(0.1) : QVariant(), {}, 100);
        const Risultato r = CalcolaRicetta({R(1, quantita, unita)}, Tst(porzioni), Dati({p}), Par(um));
        QCOMPARE(r.pnl.value(10), lordo);
        QCOMPARE(r.pnl.value(0), kcal);
    }

    // A row read from the archive costs and weighs the figure stored, not
    // its shown text: 0,3 pieces another tool stored; a figure typed over
    // it is the row's new figure.
    void quantitaLettaDallaRiga_data()
    {
        QTest::addColumn<double>("scritto");      // the figure typed now (0: as read)
        QTest::addColumn<double>("quantita");
        QTest::newRow("come letta") << 0.0 << 0.3;
        QTest::newRow("riscritta") << 2.0 << 2.0;
    }
    void quantitaLettaDallaRiga()
    {
        QFETCH(double, scritto);
        QFETCH(double, quantita);
        RigaIngrediente r = R(1, QStringLiteral("0"), QStringLiteral("040"));
        r.impostaValore(0.3, 0);
        r.letta = true;
        r.quantitaMostrata = r.quantita;
        r.quantitaLetta = 0.3;
        if (scritto != 0)
            r.impostaValore(scritto, 0);
        QCOMPARE(QuantitaRiga(r, 0), quantita);
        // pieces of 100 g at 10 a piece
        const Risultato c = CalcolaRicetta({r}, Tst(QStringLiteral("1")),
                                           Dati({P(1, 10, QStringLiteral("040"), 0.1)}), Par());
        QCOMPARE(c.pnl.value(10), QString::number(qRound(quantita * 100)));
    }

    void kiloJoule()
    {
        // 301.2 kcal over 3 portions: "100 " and 100 x 4.184 = "418 ".
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, Tst(QStringLiteral("3")),
                                           Dati({P(1, 1, QStringLiteral("010"), {}, {}, 30.12)}), Par());
        QCOMPARE(r.pnl.value(0), QStringLiteral("100 "));
        QCOMPARE(r.pnl.value(11), QStringLiteral("418 "));
        QCOMPARE(r.cento.value(0), QStringLiteral("30 "));
        QCOMPARE(r.cento.value(11), QStringLiteral("126 "));
    }

    void pesoFinaleEPercentuali()
    {
        // 600 g + 400 g at 10 a kilogram; a final weight of 500 g doubles the
        // cost per gram but not the nutrition per 100 g (on the gross weight).
        Testata t = Tst(QStringLiteral("1"), QStringLiteral("100"));
        t.foodCost = QStringLiteral("50");
        const Archivio a{P(1, 10, QStringLiteral("010"), {}, {}, 100), P(2, 10, QStringLiteral("010"), {}, {}, 200)};
        const QVector<RigaIngrediente> righe{R(1, QStringLiteral("600")), T(QStringLiteral("T002")),
                                             R(2, QStringLiteral("400"))};
        const Risultato senza = CalcolaRicetta(righe, t, Dati(a), Par());
        t.pesoOttenuto = QStringLiteral("500");
        const Risultato con = CalcolaRicetta(righe, t, Dati(a), Par());
        QCOMPARE(senza.pnl.value(12), QStringLiteral("1,00"));
        QCOMPARE(con.pnl.value(12), QStringLiteral("2,00"));
        QCOMPARE(con.pnl.value(7), QStringLiteral("20,00"));
        QCOMPARE(con.pnl.value(10), QStringLiteral("1.000"));
        QCOMPARE(con.cento.value(0), QStringLiteral("140 "));
        QCOMPARE(con.cento.value(0), senza.cento.value(0));
        QCOMPARE(con.percentuali.value(1), QStringLiteral("60,00"));
        QCOMPARE(con.percentuali.value(3), QStringLiteral("40,00"));
        QVERIFY(!con.percentuali.contains(2));
    }

    // Products the engine prices at 0, and rows that weigh nothing: every
    // figure is still a number.
    void guardie_data()
    {
        QTest::addColumn<QVariant>("prezzo");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QVariant>("pesoRif");
        QTest::addColumn<QVariant>("qtaCont");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("costoPorzione");
        QTest::addColumn<QString>("percentuale");

        QTest::newRow("prezzo vuoto") << QVariant() << "010" << QVariant() << QVariant() << "500" << "0" << "100,00";
        QTest::newRow("quantità contenuta 0") << QVariant(12.0) << "010" << QVariant() << QVariant(0.0) << "500" << "0"
                                              << "100,00";
        // a litre weighing 0 (no card stores it) is a litre without a
        // weight: 5 ml at 12,00 a litre shared by the two portions, never
        // free
        QTest::newRow("peso di riferimento 0") << QVariant(12.0) << "020" << QVariant(0.0) << QVariant() << "5"
                                               << "0,03" << "0,00";
        // nothing to weigh a portion by: the two portions share the 60,00
        QTest::newRow("pezzi senza peso: peso lordo 0") << QVariant(12.0) << "040" << QVariant() << QVariant()
                                                        << "5" << "30,00" << "0,00";
        QTest::newRow("tutto a 0") << QVariant(12.0) << "010" << QVariant() << QVariant() << "0" << "0" << "0,00";
        QTest::newRow("testo che non è un numero") << QVariant(12.0) << "010" << QVariant() << QVariant() << "abc"
                                                   << "0" << "0,00";
    }
    void guardie()
    {
        QFETCH(QVariant, prezzo);
        QFETCH(QString, unita);
        QFETCH(QVariant, pesoRif);
        QFETCH(QVariant, qtaCont);
        QFETCH(QString, quantita);
        QFETCH(QString, costoPorzione);
        QFETCH(QString, percentuale);
        Testata t = Tst(QStringLiteral("2"), QStringLiteral("100"));
        t.foodCost = QStringLiteral("30");
        const Risultato r = CalcolaRicetta({R(1, quantita, unita)}, t,
                                           Dati({P(1, prezzo, unita, pesoRif, qtaCont, 50)}), Par());
        QCOMPARE(r.pnl.value(12), costoPorzione);
        QCOMPARE(r.percentuali.value(1), percentuale);
        for (const QString& s : r.pnl)
            QVERIFY2(Finita(s), qPrintable(s));
        for (const QString& s : r.cento)
            QVERIFY2(Finita(s), qPrintable(s));
        QVERIFY(Finita(r.prezzoV.value_or(QString())) && Finita(r.prezzoVPorzione.value_or(QString())));
    }

    // 8 pieces at 0,32 without a reference weight, 4 portions: with no
    // weight to share the 2,56 by, à la carte and banquet portions alike
    // cost 0,64, whatever weight they are given; a final weight brings back
    // the cost per gram.
    void porzioneSenzaPeso_data()
    {
        QTest::addColumn<QString>("pesoPorzione");
        QTest::addColumn<QString>("pesoBanchetto");
        QTest::addColumn<QString>("pesoOttenuto");
        QTest::addColumn<QString>("carta");
        QTest::addColumn<QString>("banchetto");
        QTest::newRow("no weights") << "" << "" << "" << "0,64" << "0,64";
        QTest::newRow("banquet weight 80") << "" << "80" << "" << "0,64" << "0,64";
        QTest::newRow("portion weight 100, banquet 80") << "100" << "80" << "" << "0,64" << "0,64";
        QTest::newRow("final weight 400 g") << "" << "80" << "400" << "0,64" << "0,51";
        QTest::newRow("final weight 0 is none") << "" << "80" << "0" << "0,64" << "0,64";
    }
    void porzioneSenzaPeso()
    {
        QFETCH(QString, pesoPorzione);
        QFETCH(QString, pesoBanchetto);
        QFETCH(QString, pesoOttenuto);
        QFETCH(QString, carta);
        QFETCH(QString, banchetto);
        Testata t = Tst(QStringLiteral("4"), pesoPorzione, pesoBanchetto);
        t.pesoOttenuto = pesoOttenuto;
        t.foodCost = QStringLiteral("32");
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("8"), QStringLiteral("040"))}, t,
                                           Dati({P(1, 0.32, QStringLiteral("040"))}), Par());
        QCOMPARE(r.costoTotale, 2.56);
        QCOMPARE(r.pnl.value(12), carta);
        QCOMPARE(r.pnl.value(6), banchetto);
        // the prices follow the portions' costs at a food cost of 32 %
        QCOMPARE(r.prezzoVPorzione.value_or(QString()), QStringLiteral("2,00"));
        QCOMPARE(r.pnl.value(13), banchetto == QLatin1String("0,64") ? QStringLiteral("2,00") : QStringLiteral("1,59"));
        // Without a weight there is no kilogram to earn on: the margin a
        // kilogram shows none (never the price less the whole batch's cost),
        // the others stand.
        QVERIFY(r.pnl.contains(25));
        QCOMPARE(r.pnl.value(25).isEmpty(), pesoOttenuto != QLatin1String("400"));
        QCOMPARE(r.pnl.value(24), QStringLiteral("1,36"));
    }

    void prodottoMancante()
    {
        // A product gone adds no cost or weight; its share is its quantity.
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("500")), R(9, QStringLiteral("250"))},
                                           Tst(QStringLiteral("1"), QStringLiteral("500")), Dati({P(1, 10)}), Par());
        QCOMPARE(r.pnl.value(10), QStringLiteral("500"));
        QCOMPARE(r.percentuali.value(1), QStringLiteral("100,00"));
        QCOMPARE(r.percentuali.value(2), QStringLiteral("50,00"));
    }

    void scarto()
    {
        // With the waste setting on, 20 % waste counts 80 % of the weight
        // for nutrition; cost and weight stay.
        Prodotto p = P(1, 10, QStringLiteral("010"), {}, {}, 100);
        p.regole.percScarto = 20;
        Parametri par = Par();
        const Risultato senza = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, Tst(QStringLiteral("1")), Dati({p}), par);
        par.usaScarto = true;
        const Risultato con = CalcolaRicetta({R(1, QStringLiteral("1.000"))}, Tst(QStringLiteral("1")), Dati({p}), par);
        QCOMPARE(senza.pnl.value(0), QStringLiteral("1.000 "));
        QCOMPARE(con.pnl.value(0), QStringLiteral("800 "));
        QCOMPARE(con.pnl.value(10), QStringLiteral("1.000"));
        QCOMPARE(con.costoTotale, senza.costoTotale);
    }

    // 150 g of sugar without a sugar value and 500 g of mascarpone with
    // one: the sugars are the mascarpone's share; salt, which neither gives,
    // is blank (unknown), not 0; a value of 0 given is a known 0.
    void nutrientiNotiEIgnoti()
    {
        const int zuccheri = 8, saturi = 5;       // in Nutrienti order
        Prodotto zucchero = P(1, 1);
        zucchero.nutrienti[0] = 400;
        Prodotto mascarpone = P(2, 6);
        mascarpone.nutrienti[0] = 450;
        mascarpone.nutrienti[zuccheri] = 4;
        mascarpone.nutrienti[saturi] = 0;
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("150")), R(2, QStringLiteral("500"))},
                                           Tst(QStringLiteral("10")), Dati({zucchero, mascarpone}), Par());
        QCOMPARE(r.pnl.value(0), QStringLiteral("285 "));        // (600 + 2.250) / 10
        QCOMPARE(r.pnl.value(19), QStringLiteral("2,0"));         // 20 g / 10
        QCOMPARE(r.pnl.value(16), QStringLiteral("0,0"));
        QCOMPARE(r.pnl.value(22), QString());
        QCOMPARE(r.cento.value(22), QString());
        QCOMPARE(r.pnl.value(17), QString());
        QVERIFY(!r.pnl.value(11).isEmpty());                      // kJ follow the known kcal
        const Risultato nessuno = CalcolaRicetta({R(1, QStringLiteral("150"))}, Tst(QStringLiteral("10")),
                                                 Dati({P(1, 1)}), Par());
        QCOMPARE(nessuno.pnl.value(0), QString());
        QCOMPARE(nessuno.pnl.value(11), QString());
        QCOMPARE(nessuno.pnl.value(12), QStringLiteral("0,02"));  // the cost is known
    }

    void ricettaBase_data()
    {
        QTest::addColumn<QVariant>("pesoOttenuto");
        QTest::addColumn<QVariant>("qtaImpiegata");
        QTest::addColumn<bool>("esiste");
        QTest::addColumn<QString>("kcal");

        // 500 g of a base recipe holding 300 kcal a portion.
        QTest::newRow("sul peso ottenuto") << QVariant(1000.0) << QVariant(2000.0) << true << "150 ";
        QTest::newRow("peso ottenuto vuoto: quantità impiegata") << QVariant() << QVariant(2000.0) << true << "75 ";
        // a final weight of 0 is none, as the cost engine reads it
        QTest::newRow("peso 0: quantità impiegata") << QVariant(0.0) << QVariant(2000.0) << true << "75 ";
        // a share that cannot be weighed gives nothing: the value is unknown
        QTest::newRow("peso 0, quantità 0: niente") << QVariant(0.0) << QVariant(0.0) << true << "";
        QTest::newRow("nessun peso: niente") << QVariant() << QVariant() << true << "";
        QTest::newRow("ricetta base sparita") << QVariant(1000.0) << QVariant() << false << "";
    }
    void ricettaBase()
    {
        QFETCH(QVariant, pesoOttenuto);
        QFETCH(QVariant, qtaImpiegata);
        QFETCH(bool, esiste);
        QFETCH(QString, kcal);
        Prodotto p = P(1, 8);
        p.regole.idBase = QStringLiteral("77");
        DatiArchivio d = Dati({p});
        if (esiste) {
            Base b;
            b.pesi.pesoOttenuto = N(pesoOttenuto);
            b.pesi.qtaImpiegata = N(qtaImpiegata);
            b.nutrienti[0] = 300;
            d.basi.insert(QStringLiteral("77"), b);
        }
        const Risultato r = CalcolaRicetta({R(1, QStringLiteral("500"))}, Tst(QStringLiteral("1"), QStringLiteral("500")),
                                           d, Par());
        QCOMPARE(r.pnl.value(0), kcal);
        QCOMPARE(r.pnl.value(12), QStringLiteral("4,00"));   // cost and weight count anyway
    }

    // The archive's twelve nutrients and base recipes, read by id.
    void letturaArchivio()
    {
        BancoRicette b;
        const qint64 base = b.ricetta({{"Descrizione", "Fondo"}, {"PesoOttenuto", 1000}, {"Sale", 4.0},
                                       {"KiloCalorie", 200}});
        const qint64 fondo = b.prodotto({{"Descrizione", "Fondo"}, {"Prezzo", 6.0},
                                         {"Id_Base", QString::number(base)}});
        const qint64 sale = b.prodotto({{"Descrizione", "Sale"}, {"Prezzo", 1.0}, {"Sale", 90.0}});
        QVector<RigaIngrediente> righe{R(fondo, QStringLiteral("500")), R(sale, QStringLiteral("10")),
                                       T(QStringLiteral("T003")), R(999999, QStringLiteral("1"))};
        const DatiArchivio d = LeggiDatiArchivio(b.db(), righe);
        QCOMPARE(d.prodotti.size(), 2);
        QVERIFY(d.basi.contains(QString::number(base)));
        const Risultato r = CalcolaRicetta(righe, Tst(QStringLiteral("1"), QStringLiteral("510")), d, Par());
        // Salt: 4 / 1000 x 500 = 2 from the base, 90 / 100 x 10 = 9 direct.
        QCOMPARE(r.pnl.value(22), QStringLiteral("11,0"));
        QCOMPARE(r.pnl.value(0), QStringLiteral("100 "));
        QCOMPARE(r.pnl.value(12), QStringLiteral("3,01"));
    }

    void pesoPorzioneArrotondato_data()
    {
        QTest::addColumn<QString>("porzioni");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("atteso");   // "-" nothing
        QTest::newRow("1000 su 3") << "3" << "1000" << "1002";
        QTest::newRow("900 su 3") << "3" << "900" << "900";
        QTest::newRow("porzioni vuote") << "" << "900" << "-";
        QTest::newRow("peso vuoto") << "3" << " " << "-";
        QTest::newRow("porzioni 0") << "0" << "900" << "-";
    }
    void pesoPorzioneArrotondato()
    {
        QFETCH(QString, porzioni);
        QFETCH(QString, peso);
        QFETCH(QString, atteso);
        QCOMPARE(PesoPorzioneArrotondato(porzioni, peso).value_or(QStringLiteral("-")), atteso);
    }
};

QTEST_GUILESS_MAIN(TestCalcoloRicetta)
#include "tst_calcoloricetta.moc"
