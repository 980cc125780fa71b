// The bulk price update without its dialog: the selection, the rounding of
// the new prices, the refusals before anything changes and the one
// transaction with the menu recalculation.
#include "ArchivioProdottiProva.h"
#include "support/MotiviRicalcolo.h"

#include "costing/RicalcoloFermato.h"
#include "products/AggiornamentoPrezzi.h"
#include "services/Messaggi.h"

#include <QTest>

using namespace products;

namespace {

// The four boxes named as the dialog names them by their captions.
void Nomina(SceltaAggiornamento& s)
{
    s.nomi[0] = QStringLiteral("Percentuale");
    s.nomi[1] = QStringLiteral("Valore");
    s.nomi[2] = QStringLiteral("da");
    s.nomi[3] = QStringLiteral("a");
}

SceltaAggiornamento scelta(const char* perc, const char* valore, int direzione = 1)
{
    SceltaAggiornamento s;
    s.percentuale = QString::fromUtf8(perc);
    s.valore = QString::fromUtf8(valore);
    s.direzione = direzione;
    Nomina(s);
    return s;
}

// The words of the refusals that name a box, with their blanks shown.
void TestiRifiuti()
{
    while (G().TestiMessaggi.size() <= 1020)
        G().TestiMessaggi.append(QString());
    G().TestiMessaggi[957] = QStringLiteral("M957:%1");
    G().TestiMessaggi[964] = QStringLiteral("M964:%1:%2:%3");
    G().TestiMessaggi[1019] = QStringLiteral("M1019:%1/%2");
    G().TestiMessaggi[1020] = QStringLiteral("M1020:%1/%2/%3/%4");
}

} // namespace

class TestAggiornamentoPrezzi : public QObject {
    Q_OBJECT
private slots:
    void nuovoPrezzo_data()
    {
        QTest::addColumn<double>("prezzo");
        QTest::addColumn<QString>("percentuale");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("direzione");
        QTest::addColumn<QString>("maschera");
        QTest::addColumn<double>("atteso");
        QTest::newRow("10 up 1,5%") << 10.0 << "1,5" << "" << 1 << ".00" << 10.15;
        QTest::newRow("2,5 down 1%: three decimals kept") << 2.5 << "1" << "" << -1 << ".00" << 2.475;
        QTest::newRow("amount up") << 3.0 << "" << "0,75" << 1 << ".00" << 3.75;
        QTest::newRow("down 150%: 0,01") << 5.0 << "150" << "" << -1 << ".00" << 0.01;
        QTest::newRow("amount above the price: 0,01") << 5.0 << "" << "9" << -1 << ".00" << 0.01;
        // no update prices a product at nothing: the floor is the smallest
        // amount the currency writes
        QTest::newRow("whole units: below 0,5 stays at one unit") << 1.0 << "" << "0,7" << -1 << "" << 1.0;
        QTest::newRow("whole units: 1 down 60%") << 1.0 << "60" << "" << -1 << "" << 1.0;
        QTest::newRow("whole units: 7 down 99%") << 7.0 << "99" << "" << -1 << "" << 1.0;
        QTest::newRow("whole units: 3 down 60% rounds to 1") << 3.0 << "60" << "" << -1 << "" << 1.0;
        QTest::newRow("whole units: 5 down 60%") << 5.0 << "60" << "" << -1 << "" << 2.0;
        QTest::newRow("one decimal: 1 down 99%") << 1.0 << "99" << "" << -1 << ".0" << 0.1;
        QTest::newRow("two decimals: 1 down 99,9%") << 1.0 << "99,9" << "" << -1 << ".00" << 0.01;
        QTest::newRow("whole units: rounded") << 10.0 << "4" << "" << 1 << "" << 10.0;
        QTest::newRow("one decimal mask") << 10.0 << "1,5" << "" << 1 << ".0" << 10.2;
    }
    void nuovoPrezzo()
    {
        QFETCH(double, prezzo);
        QFETCH(QString, percentuale);
        QFETCH(QString, valore);
        QFETCH(int, direzione);
        QFETCH(QString, maschera);
        QFETCH(double, atteso);
        SceltaAggiornamento s;
        s.percentuale = percentuale;
        s.valore = valore;
        s.direzione = direzione;
        QCOMPARE(NuovoPrezzo(prezzo, s, maschera), atteso);
    }

    // Which products a choice selects (prices 1, 5, 10 of type 010/010,
    // 7 of type 010/020, 20 of type 020, 3 of the base-recipe type 300).
    void selezione_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("sottoTipo");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("contati");
        QTest::newRow("every type, type 300 included") << "" << "" << "" << "" << 6;
        QTest::newRow("every type within a range") << "" << "" << "5" << "10" << 3;
        QTest::newRow("a type and every subtype") << "010" << "*" << "" << "" << 4;
        QTest::newRow("a type alone") << "010" << "" << "" << "" << 4;
        QTest::newRow("a subtype") << "010" << "020" << "" << "" << 1;
        QTest::newRow("bounds inclusive") << "010" << "010" << "1" << "5" << 2;
        QTest::newRow("only the upper bound: no range") << "" << "" << "" << "6" << 6;
        QTest::newRow("grouped bound") << "" << "" << "1.000" << "2.000" << 0;
        QTest::newRow("a code is a value, not SQL") << "010' OR '1'='1" << "" << "" << "" << 0;
    }
    void selezione()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, sottoTipo);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(int, contati);
        ArchivioProdotti arc;
        BoxRegistrati box;
        const struct { double prezzo; const char* tipo; const char* sotto; } righe[] = {
            {1, "010", "010"}, {5, "010", "010"}, {10, "010", "010"}, {7, "010", "020"}, {20, "020", "010"}, {3, "300", "010"}};
        for (const auto& r : righe)
            arc.prodotto({{"Prezzo", r.prezzo}, {"Id_Tipo", r.tipo}, {"Id_SottoTipo", r.sotto}});
        box.risposte << vbYes;
        SceltaAggiornamento s = scelta("10", "");
        s.tipo = tipo;
        s.sottoTipo = sottoTipo;
        s.da = da;
        s.a = a;
        const EsitoAggiornamento e = ApplicaAggiornamento(s, arc.db());
        QCOMPARE(e.aggiornati, contati);
        QCOMPARE(box.testo(box.conta() - 1), contati ? QStringLiteral("M81") : QStringLiteral("M87"));
        QCOMPARE(arc.conta(QStringLiteral("SELECT Count(*) FROM Prodotti WHERE Prezzo IN (1, 5, 10, 7, 20, 3)")), 6 - contati);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("percentuale");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("direzione");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("campo");
        QTest::newRow("no percentage and no amount") << "" << "" << "" << "" << 1 << "M80" << "txt1_0";
        QTest::newRow("percentage 0") << "0" << "" << "" << "" << 1 << "M80" << "txt1_0";
        QTest::newRow("upper bound below lower") << "5" << "" << "10" << "2" << 1 << "M832M171" << "txt1_3";
        // the upper box is named, not shown empty between brackets
        QTest::newRow("only the lower bound") << "5" << "" << "10" << "" << 1 << "M1019:da/a" << "txt1_3";
        QTest::newRow("lowering by 100%") << "100" << "" << "" << "" << -1 << "M88" << "txt1_0";
        QTest::newRow("no direction") << "5" << "" << "" << "" << 0 << "M621" << "Option1_0";
        QTest::newRow("percentage no number") << "," << "" << "" << "" << 1 << "M957:Percentuale" << "txt1_0";
        QTest::newRow("bound no number") << "5" << "" << "1,2,3" << "9" << 1 << "M957:da" << "txt1_2";
        QTest::newRow("amount no number") << "" << "1/2" << "" << "" << 1 << "M957:Valore" << "txt1_1";
        QTest::newRow("amount with a currency sign") << "" << "\u20ac 5" << "" << "" << 1 << "M957:Valore" << "txt1_1";
        // a figure with a sign the box does not take: the range is said
        QTest::newRow("upper bound with a sign") << "5" << "" << "1" << "-9" << 1 << "M964:a:0:999.999.999" << "txt1_3";
        QTest::newRow("amount beyond any price") << "" << "1234567890" << "" << "" << 1
                                                 << "M964:Valore:0:999.999.999" << "txt1_1";
    }
    void refusals()
    {
        QFETCH(QString, percentuale);
        QFETCH(QString, valore);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(int, direzione);
        QFETCH(QString, messaggio);
        QFETCH(QString, campo);
        ArchivioProdotti arc;
        BoxRegistrati box;
        const qint64 id = arc.prodotto({{"Prezzo", 4}, {"Id_Tipo", "010"}});
        SceltaAggiornamento s;
        s.percentuale = percentuale;
        s.valore = valore;
        s.da = da;
        s.a = a;
        s.direzione = direzione;
        Nomina(s);
        TestiRifiuti();
        const EsitoAggiornamento e = ApplicaAggiornamento(s, arc.db());
        QCOMPARE(e.aggiornati, -1);
        QCOMPARE(e.campo, campo);
        QCOMPARE(box.testi(), QStringList{messaggio});
        QCOMPARE(arc.campoProdotto("Prezzo", id), 4.0);
    }

    // A new price beyond what a price holds is refused before the question,
    // naming the box that gives the change and the product; no price moves,
    // none of the other products' either.
    void newPriceBeyondRange_data()
    {
        QTest::addColumn<QString>("percentuale");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("campo");
        QTest::newRow("by a percentage") << "20" << ""
                                         << "M1020:Percentuale/Tartufo bianco/1.080.000.000,00/999.999.999,00"
                                         << "txt1_0";
        QTest::newRow("by an amount") << "" << "100.000.000"
                                      << "M1020:Valore/Tartufo bianco/1.000.000.000,00/999.999.999,00" << "txt1_1";
    }
    void newPriceBeyondRange()
    {
        QFETCH(QString, percentuale);
        QFETCH(QString, valore);
        QFETCH(QString, messaggio);
        QFETCH(QString, campo);
        ArchivioProdotti arc;
        BoxRegistrati box;
        TestiRifiuti();
        const qint64 sale = arc.prodotto({{"Prezzo", 0.5}, {"Descrizione", "Sale"}});
        const qint64 tartufo = arc.prodotto({{"Prezzo", 900000000}, {"Descrizione", "Tartufo bianco"}});
        const qint64 menu = arc.menu({{"Id_TipoMenu", "020"}, {"Coperti", 10}, {"CostoMenu", 7}}, {{"P", sale, 10}});
        SceltaAggiornamento s = scelta(percentuale.toUtf8().constData(), valore.toUtf8().constData());
        const EsitoAggiornamento e = ApplicaAggiornamento(s, arc.db());
        QCOMPARE(e.aggiornati, -1);
        QCOMPARE(e.campo, campo);
        QCOMPARE(box.testi(), QStringList{messaggio});
        QCOMPARE(arc.campoProdotto("Prezzo", tartufo), 900000000.0);
        QCOMPARE(arc.campoProdotto("Prezzo", sale), 0.5);
        QCOMPARE(arc.campoMenu("CostoMenu", menu), 7.0);
        // the largest price a box holds is still reached
        box.risposte << vbYes;
        s = scelta("", "99.999.999");
        QCOMPARE(ApplicaAggiornamento(s, arc.db()).aggiornati, 2);
        QCOMPARE(arc.campoProdotto("Prezzo", tartufo), 999999999.0);
    }

    void answerNoChangesNothing()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        box.risposte << vbNo;
        const qint64 id = arc.prodotto({{"Prezzo", 4}});
        QCOMPARE(ApplicaAggiornamento(scelta("10", ""), arc.db()).aggiornati, -1);
        QCOMPARE(box.testi(), QStringList{"M86"});
        QCOMPARE(arc.campoProdotto("Prezzo", id), 4.0);
    }

    // The menus that are not à la carte follow in the same transaction.
    void menusFollow()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        // 8.00 for a 2 kg unit, 30 g a portion: 0.12 a cover, 6.00 for 50 covers.
        const qint64 p = arc.prodotto({{"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30}});
        box.risposte << vbYes << 1 << vbYes;
        const qint64 banchetto = arc.menu({{"Id_TipoMenu", "020"}, {"Coperti", 50}}, {{"P", p, 50}});
        const qint64 carta = arc.menu({{"Id_TipoMenu", "010"}, {"Coperti", 50}, {"CostoMenu", 99}}, {{"P", p, 50}});
        QCOMPARE(ApplicaAggiornamento(scelta("50", ""), arc.db()).aggiornati, 1);
        QCOMPARE(arc.campoProdotto("Prezzo", p), 12.0);
        QCOMPARE(arc.campoMenu("CostoMenu", banchetto), 9.0);
        QCOMPARE(arc.campoMenu("CostoMenu", carta), 99.0);
        // Applied again: the same change once more.
        QCOMPARE(ApplicaAggiornamento(scelta("50", ""), arc.db()).aggiornati, 1);
        QCOMPARE(arc.campoProdotto("Prezzo", p), 18.0);
        QCOMPARE(arc.campoMenu("CostoMenu", banchetto), 13.5);
    }

    // In a base currency of no decimals a steep cut never moves a price the
    // other way: 0,9 lowered by 60 % or 99 % would round up to 1, so it is
    // left as it was and named after the update; one the cut lowers is
    // lowered, to one unit at least, so the menus it goes into still cost
    // something a cover (99 % took every price, and every menu, to 0).
    void wholeUnitsNeverMoveTheOtherWay()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        const QString maschera = G().MascheraBase;
        G().MascheraBase = QString();
        const struct Ripristina {
            QString m;
            ~Ripristina() { G().MascheraBase = m; }
        } ripristina{maschera};
        while (G().TestiMessaggi.size() <= kPrezziLasciati)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[1017] = QStringLiteral("<%1>");
        G().TestiMessaggi[kPrezziLasciati] = QStringLiteral("L:%1");
        const qint64 farina = arc.prodotto({{"Descrizione", "Farina 00"}, {"Prezzo", 0.9}, {"QtaContenuta", 1},
                                            {"QtaPorzione", 100}});
        const qint64 mille = arc.prodotto({{"Descrizione", "Tartufo"}, {"Prezzo", 1000}, {"QtaContenuta", 1},
                                           {"QtaPorzione", 100}});
        const qint64 banchetto = arc.menu({{"Id_TipoMenu", "020"}, {"Coperti", 10}}, {{"P", mille, 10}});
        struct Passo {
            const char* percentuale;
            double tartufo;
            bool ancheTartufo;      // the cut cannot lower the truffle either
        } passi[] = {{"60", 400.0, false}, {"99", 4.0, false}, {"99", 1.0, false}, {"60", 1.0, true}};
        for (const Passo& p : passi) {
            box.boxes.clear();
            box.risposte << vbYes << 1;
            const EsitoAggiornamento e = ApplicaAggiornamento(scelta(p.percentuale, "", -1), arc.db());
            QCOMPARE(arc.campoProdotto("Prezzo", farina), 0.9);
            QCOMPARE(arc.campoProdotto("Prezzo", mille), p.tartufo);
            const bool ancheTartufo = p.ancheTartufo;
            QCOMPARE(e.aggiornati, ancheTartufo ? 0 : 1);
            const QString lasciati = ancheTartufo ? QStringLiteral("<Farina 00>, <Tartufo>") : QStringLiteral("<Farina 00>");
            QCOMPARE(box.testi(), (QStringList{QStringLiteral("M86"), QStringLiteral("M81\n\nL:") + lasciati}));
        }
        QVERIFY(arc.campoMenu("CostoMenu", banchetto) > 0);
        box.risposte << vbYes << 1;
        QCOMPARE(ApplicaAggiornamento(scelta("60", "", -1), arc.db()).lasciati,
                 (QStringList{QStringLiteral("Farina 00"), QStringLiteral("Tartufo")}));
        // a dozen more left: the first ten named, the others counted
        while (G().TestiMessaggi.size() <= kAltriPrezziLasciati)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[kAltriPrezziLasciati] = QStringLiteral("+%1");
        const auto altro = [&arc](int i) {
            arc.prodotto({{"Descrizione", QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))}, {"Prezzo", 0.5}});
        };
        // one beyond the ten is named, never counted as "1 more"
        for (int i = 0; i < 9; ++i)
            altro(i);
        box.boxes.clear();
        box.risposte << vbYes << 1;
        QCOMPARE(ApplicaAggiornamento(scelta("60", "", -1), arc.db()).lasciati.size(), 11);
        QCOMPARE(box.testi().last(), QStringLiteral("M81\n\nL:<Farina 00>, <Tartufo>, <P00>, <P01>, <P02>, <P03>, "
                                                    "<P04>, <P05>, <P06>, <P07>, <P08>"));
        for (int i = 9; i < 12; ++i)
            altro(i);
        box.boxes.clear();
        box.risposte << vbYes << 1;
        QCOMPARE(ApplicaAggiornamento(scelta("60", "", -1), arc.db()).lasciati.size(), 14);
        QCOMPARE(box.testi().last(), QStringLiteral("M81\n\nL:<Farina 00>, <Tartufo>, <P00>, <P01>, <P02>, <P03>, "
                                                    "<P04>, <P05>, <P06>, <P07>, +4"));
        // raising never lowers either: 2,4 up 1 % would round to 2
        arc.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 2.4 WHERE Id_Prodotto = ?"), QVariantList{farina},
                         dao::dbFailOnError);
        box.boxes.clear();
        box.risposte << vbYes << 1;
        ApplicaAggiornamento(scelta("1", ""), arc.db());
        QCOMPARE(arc.campoProdotto("Prezzo", farina), 2.4);
        QCOMPARE(arc.campoProdotto("Prezzo", mille), 1.0);
    }

    // A banquet menu serving a recipe whose cost would leave a product out
    // (the butter's purchase unit holding nothing), or whose row holds no
    // quantity, a menu without covers or a line of it without portions:
    // the update stops in words naming the menu and what it lacks, and
    // nothing is changed, neither a price nor a menu's cost (it stored the
    // wedding menu at a cover's cost without the butter, saying the update
    // was done; a line without portions stopped it with a bare error 13).
    void menuNonCostabileFerma_data()
    {
        QTest::addColumn<QVariant>("contenuta");
        QTest::addColumn<QVariant>("quantita");
        QTest::addColumn<QVariant>("coperti");
        QTest::addColumn<QVariant>("porzioni");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("butter holding nothing") << QVariant(0) << QVariant(0.25) << QVariant(40) << QVariant(40)
                                                << QStringLiteral("<M:Pranzo di nozze Bianchi><C:Pasta frolla:Burro>");
        QTest::newRow("a row without quantity") << QVariant(0.5) << QVariant() << QVariant(40) << QVariant(40)
                                                << QStringLiteral("<M:Pranzo di nozze Bianchi><Q:Pasta frolla:Burro>");
        QTest::newRow("no covers") << QVariant(0.5) << QVariant(0.25) << QVariant(0) << QVariant(40)
                                   << QStringLiteral("<K:Pranzo di nozze Bianchi|Numero di coperti>");
        QTest::newRow("a line without portions")
            << QVariant(0.5) << QVariant(0.25) << QVariant(40) << QVariant()
            << QStringLiteral("<N:Pranzo di nozze Bianchi|Pasta frolla|Numero di porzioni>");
    }
    void menuNonCostabileFerma()
    {
        QFETCH(QVariant, contenuta);
        QFETCH(QVariant, quantita);
        QFETCH(QVariant, coperti);
        QFETCH(QVariant, porzioni);
        QFETCH(QString, motivo);
        ArchivioProdotti arc;
        BoxRegistrati box;
        supporto::SegniMotiviRicalcolo();
        const qint64 farina = arc.prodotto({{"Descrizione", "Farina 00"}, {"Prezzo", 0.9}, {"QtaContenuta", 1}});
        const qint64 burro = arc.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 4.5}, {"QtaContenuta", contenuta}});
        const qint64 frolla = arc.ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 10}, {"PesoBanchetto", 80}},
                                          {{farina, 0.5}, {burro, quantita}});
        const qint64 nozze = arc.menu({{"Descrizione", "Pranzo di nozze Bianchi"}, {"Id_TipoMenu", "020"},
                                       {"Coperti", coperti}, {"CostoCoperto", 0.25}, {"CostoMenu", 10}},
                                      {{"R", frolla, porzioni}});
        box.risposte << vbYes;
        QCOMPARE(ApplicaAggiornamento(scelta("10", ""), arc.db()).aggiornati, -1);
        QCOMPARE(box.testi(), (QStringList{QStringLiteral("M86"), motivo + QStringLiteral("\n\nM210")}));
        QCOMPARE(box.stile(1) & 0xF0, 48);
        QCOMPARE(arc.campoProdotto("Prezzo", farina), 0.9);
        QCOMPARE(arc.campoProdotto("Prezzo", burro), 4.5);
        QCOMPARE(arc.campoMenu("CostoCoperto", nozze), 0.25);
        QCOMPARE(arc.campoMenu("CostoMenu", nozze), 10.0);
        QCOMPARE(arc.db().workspace().TransactionLevel(), 0);
    }

    // A menu line of a product without a price (bought in, priced later):
    // the update goes through, the menus' costs count it at 0 as the menu
    // window does, and the final message names it with its menu, as the
    // window's status line does (a bare error 13 stopped every update,
    // whatever it chose). A menu line with no weight setting is costed at
    // banquet weights, as the window reads it.
    void menuConProdottoSenzaPrezzo()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        while (G().TestiMessaggi.size() <= kProdottoNelMenu)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[kAltriPrezziLasciati] = QStringLiteral("+%1");
        G().TestiMessaggi[kMenuSenzaPrezzi] = QStringLiteral("S:%1");
        G().TestiMessaggi[kProdottoNelMenu] = QStringLiteral("<%1@%2>");
        // 8.00 for a 2 kg unit, 30 g a portion: 0.12 a cover.
        const qint64 grana = arc.prodotto({{"Descrizione", "Grana"}, {"Id_Tipo", "010"}, {"Prezzo", 8},
                                           {"QtaContenuta", 2}, {"QtaPorzione", 30}});
        const qint64 acqua = arc.prodotto({{"Descrizione", "Acqua"}, {"Id_Tipo", "020"}, {"QtaPorzione", 300}});
        const qint64 r = arc.ricetta({{"Descrizione", "Risotto"}, {"Porzioni", 1}}, {{grana, 0.1}});   // 0.40
        const qint64 nozze = arc.menu({{"Descrizione", "Nozze"}, {"Id_TipoMenu", "020"}, {"Coperti", 50}},
                                      {{"P", grana, 50}, {"P", acqua, 50}, {"R", r, 50, QVariant()}});
        SceltaAggiornamento s = scelta("50", "");
        s.tipo = QStringLiteral("010");
        box.risposte << vbYes << 1;
        QCOMPARE(ApplicaAggiornamento(s, arc.db()).aggiornati, 1);
        QCOMPARE(arc.campoProdotto("Prezzo", grana), 12.0);
        QCOMPARE(arc.campoMenu("CostoCoperto", nozze), 0.78);   // 0.18 + 0 + 0.60
        QCOMPARE(arc.campoMenu("CostoMenu", nozze), 39.0);
        QCOMPARE(box.testi(), (QStringList{QStringLiteral("M86"), QStringLiteral("M81\n\nS:<Acqua@Nozze>")}));

        // a dozen menus serving it: the first ten named, the others counted
        for (int i = 0; i < 11; ++i)
            arc.menu({{"Descrizione", QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {"Id_TipoMenu", "020"}, {"Coperti", 10}},
                     {{"P", acqua, 10}});
        box.boxes.clear();
        box.risposte << vbYes << 1;
        QCOMPARE(ApplicaAggiornamento(s, arc.db()).aggiornati, 1);
        QCOMPARE(box.testi().last(), QStringLiteral("M81\n\nS:<Acqua@Nozze>, <Acqua@M00>, <Acqua@M01>, <Acqua@M02>, "
                                                    "<Acqua@M03>, <Acqua@M04>, <Acqua@M05>, <Acqua@M06>, "
                                                    "<Acqua@M07>, <Acqua@M08>, +2"));
    }

    // A menu whose cost the new prices would carry beyond what its boxes
    // show is refused by name: no price and no menu cost is stored.
    void menuCostBeyondItsBoxRefused()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        while (G().TestiMessaggi.size() <= 1017)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[1015] = QStringLiteral("%1 from %2 would be %3, beyond %4");
        G().TestiMessaggi[1016] = QStringLiteral("%1+%2");
        G().TestiMessaggi[1017] = QStringLiteral("<%1>");
        // 9.000.000 a one-kilo portion: 450.000.000 for 50 covers, beyond the
        // box once 150 % higher
        const qint64 p = arc.prodotto({{"Prezzo", 9000000}, {"QtaPorzione", 1000}});
        const qint64 banchetto = arc.menu({{"Descrizione", "Banchetto 6"}, {"Id_TipoMenu", "020"}, {"Coperti", 50},
                                           {"CostoMenu", 7}},
                                          {{"P", p, 50}});
        box.risposte << vbYes;
        QCOMPARE(ApplicaAggiornamento(scelta("150", ""), arc.db()).aggiornati, -1);
        QVERIFY2(box.testi().join('|').contains(QStringLiteral("<Banchetto 6> from Numero di coperti+Costo")),
                 qPrintable(box.testi().join('|')));
        QCOMPARE(arc.campoProdotto("Prezzo", p), 9000000.0);
        QCOMPARE(arc.campoMenu("CostoMenu", banchetto), 7.0);
        QCOMPARE(arc.db().workspace().TransactionLevel(), 0);
    }

    // A product whose price cannot be read fails the whole update.
    void failureRollsBackEverything()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        const qint64 buono = arc.prodotto({{"Prezzo", 10}});
        arc.prodotto({{"Descrizione", "Senza prezzo"}});
        box.risposte << vbYes;
        QCOMPARE(ApplicaAggiornamento(scelta("10", ""), arc.db()).aggiornati, -1);
        QCOMPARE(box.conta(), 2);
        QCOMPARE(box.stile(1), 16);
        QVERIFY(box.testo(1).startsWith(QStringLiteral("M210\n")));
        QCOMPARE(arc.campoProdotto("Prezzo", buono), 10.0);
        QCOMPARE(arc.db().workspace().TransactionLevel(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAggiornamentoPrezzi)
#include "tst_aggiornamentoprezzi.moc"
