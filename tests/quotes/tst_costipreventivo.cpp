// What a quote computes: the menu lines and their costs, the figures per
// cover and per menu, the captions in both currencies and the cross-update
// of the final price and the food cost.

#include "CucinaPreventivi.h"

#include "costing/Costi.h"
#include "costing/RegoleIngredienti.h"
#include "quotes/CostiPreventivo.h"

#include <QTest>

using namespace quotes;

namespace {

// The cost is for one portion, and the line's share of a cover is portions times cost divided by
// the covers: 10 portions at 6 for 10 covers make 6 a cover.
LineaMenu ricetta(double porzioni, double costo)
{
    LineaMenu l;
    l.tag = QStringLiteral("R");
    l.porzioni = porzioni;
    l.costo = costo;
    return l;
}

// The cost is optional: no value means the product was not found, which is not the same as a
// product that costs 0.
LineaMenu prodotto(double porzioni, std::optional<double> costo)
{
    LineaMenu l;
    l.tag = QStringLiteral("P");
    l.porzioni = porzioni;
    l.costo = costo;
    return l;
}

// A heading line, with neither portions nor cost, put among the others to show that the sums skip
// it.
LineaMenu gruppo()
{
    LineaMenu l;
    l.tag = QStringLiteral("G");
    return l;
}

} // namespace

// Lets QtTest carry the lines as a data column. The macro has to stand outside any namespace,
// hence the full type name.
Q_DECLARE_METATYPE(QVector<quotes::LineaMenu>)

class TestCostiPreventivo : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and data row. CucinaPreventivi sets the exchange factor to 1936.27, so
    // without this reset the captions would depend on which test ran earlier. A factor of 2 keeps
    // the expected counter-values easy to follow.
    void init()
    {
        G().MascheraBase = QStringLiteral(".00");
        G().MascheraControvalore = QString();
        G().FattoreCambio = 2;
    }

    // The quote prices a cost at a food cost as the recipe window does:
    // none (0) sells at cost, VAT added.
    void prezzoComeLaRicetta_data()
    {
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("doruVaze");
        QTest::addColumn<double>("prezzo");
        QTest::addColumn<double>("iva");
        QTest::newRow("no food cost") << 10.0 << 0.0 << 10.0 << 1.0;
        // 10 is 25 % of 40, and 10 % VAT on 40 is 4.
        QTest::newRow("a quarter") << 10.0 << 25.0 << 40.0 << 4.0;
        // 0.33 / 0.30 gives 1.10, and its VAT is 0.11.
        QTest::newRow("rounded to the cent") << 0.33 << 30.0 << 1.1 << 0.11;
        QTest::newRow("nothing costs nothing") << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void prezzoComeLaRicetta()
    {
        QFETCH(double, costo);
        QFETCH(double, doruVaze);
        const PrezzoVendita p = PrezzoDaDoruVaze(costo, doruVaze, 10);
        QTEST(p.prezzo, "prezzo");
        QTEST(p.iva, "iva");
        // Both sides must follow one rule: a change to the recipe's selling price that is not made
        // in the quote fails here.
        QCOMPARE(p.prezzo, costing::PrezzoVenditaServizio(costo, doruVaze));
    }

    void figure_data()
    {
        QTest::addColumn<QVector<LineaMenu>>("linee");
        QTest::addColumn<int>("coperti");
        QTest::addColumn<QStringList>("campi");   // VAT, food cost, fixed %, fixed, variable %, variable
        QTest::addColumn<QList<double>>("attese"); // cost, price, VAT per cover; cost, price, VAT per menu

        const QVector<LineaMenu> dueDaUno{gruppo(), ricetta(1, 1), ricetta(1, 1)};
        // Each line is rounded before the sum: 1 / 3 gives 0.33, twice 0.66, where rounding the
        // sum would give 0.67. The price is 0.66 / 0.30 = 2.20, and the menu figures are the
        // rounded cover figures times 3.
        QTest::newRow("shares rounded per line")
            << dueDaUno << 3 << QStringList{"10", "30", "", "", "", ""}
            << QList<double>{0.66, 2.20, 0.22, 1.98, 6.60, 0.66};
        // Base of most rows below: 60 plus 40 for 10 covers, so 10 a cover and 100 a menu before
        // any other costs.
        const QVector<LineaMenu> cento{ricetta(10, 6), prodotto(10, 4)};
        // no food cost sells at cost, as a recipe's portion and a menu line do
        QTest::newRow("fixed percentage") << cento << 10 << QStringList{"10", "", "10", "", "", ""}
                                          << QList<double>{11, 11, 1.1, 110, 110, 11};
        // The two kinds of costs may each use their own form: 10 plus 10 % is 11, then 50 / 10
        // adds 5, which makes 16.
        QTest::newRow("fixed percentage then a variable amount")
            << cento << 10 << QStringList{"10", "", "10", "", "", "50"} << QList<double>{16, 16, 1.6, 160, 160, 16};
        // The percentages compound: 10 becomes 11 with the fixed costs, and 10 % of 11 brings it
        // to 12.1, not 12. An empty VAT counts 0.
        QTest::newRow("variable percentage on the cost with the fixed costs")
            << cento << 10 << QStringList{"", "", "10", "", "10", ""} << QList<double>{12.1, 12.1, 0, 121, 121, 0};
        // 200 over 10 covers adds 20 to the 10, and a food cost of 50 % doubles the 30.
        QTest::newRow("fixed amount shared by the covers")
            << cento << 10 << QStringList{"", "50", "", "200", "", ""} << QList<double>{30, 60, 0, 300, 600, 0};
        QTest::newRow("food cost 0: sold at cost, with its VAT")
            << cento << 10 << QStringList{"10", "0", "", "", "", ""} << QList<double>{10, 10, 1, 100, 100, 10};
        // The portion share of 0.333 becomes 0.33 before it is multiplied by the covers, so the
        // menu costs 0.99 and not 1.00.
        QTest::newRow("product portion rounded to cents")
            << QVector<LineaMenu>{prodotto(3, 0.333)} << 3 << QStringList{"", "", "", "", "", ""}
            << QList<double>{0.33, 0.33, 0, 0.99, 0.99, 0};
        // What remains is the recipe: 2 portions at 5 for 2 covers, 5 a cover.
        QTest::newRow("product not found and groups add nothing")
            << QVector<LineaMenu>{gruppo(), prodotto(5, std::nullopt), ricetta(2, 5)} << 2
            << QStringList{"", "", "", "", "", ""} << QList<double>{5, 5, 0, 10, 10, 0};
        // With 0 covers the cover figures are 0 and the lines add nothing. The fixed amount of 20
        // still belongs to the menu: 20 / 0.30 = 66.67, with 6.67 of VAT.
        QTest::newRow("no covers: nothing divides")
            << cento << 0 << QStringList{"10", "30", "10", "20", "", ""} << QList<double>{0, 0, 0, 20, 66.67, 6.67};
        // The unreadable VAT and fixed costs drop out while the food cost still works: 10 / 0.25 =
        // 40.
        QTest::newRow("a field that is no number counts 0")
            << cento << 10 << QStringList{"dieci", "25", "abc", "x", "", ""} << QList<double>{10, 40, 0, 100, 400, 0};
        // 1.000 is a thousand, so 100 a cover on top of 10. 110 / 0.125 = 880, and the VAT is 88.
        QTest::newRow("decimal comma and grouping")
            << cento << 10 << QStringList{"10", "12,5", "", "1.000", "", ""}
            << QList<double>{110, 880, 88, 1100, 8800, 880};
    }
    void figure()
    {
        QFETCH(QVector<LineaMenu>, linee);
        QFETCH(int, coperti);
        QFETCH(QStringList, campi);
        QFETCH(QList<double>, attese);
        // The last field is the final price, left empty because none of the six figures compared
        // here is the final price.
        CampiPreventivo c{campi[0], campi[1], campi[2], campi[3], campi[4], campi[5], QString()};
        const Figure f = CalcolaFigure(linee, coperti, c);
        const QList<double> ottenute{f.costoCoperto, f.venditaCoperto, f.ivaCoperto,
                                     f.costoMenu,    f.venditaMenu,    f.ivaMenu};
        // The tolerance is absolute because some expected figures are 0, where a relative
        // comparison of doubles is of no use.
        for (int i = 0; i < attese.size(); ++i)
            QVERIFY2(qAbs(ottenute[i] - attese[i]) < 1e-9,
                     qPrintable(QStringLiteral("figure %1: %2, expected %3").arg(i).arg(ottenute[i]).arg(attese[i])));
    }

    void didascalie()
    {
        const QVector<LineaMenu> linee{ricetta(1, 1), ricetta(1, 1)};
        Figure f = CalcolaFigure(linee, 3, {"10", "30", "", "", "", "", "2,5"});
        // Labels 1, 13, 2 and 3 are cost, price, VAT and price with VAT for a cover; 7, 15, 8 and
        // 9 are the same for the menu. The totals add the rounded parts: 2,20 + 0,22 = 2,42 and
        // 6,60 + 0,66 = 7,26.
        Didascalie d = DidascalieRisultati(f, false);
        QCOMPARE(*d.lblPnl[1], QStringLiteral("0,66"));
        QCOMPARE(*d.lblPnl[13], QStringLiteral("2,20"));
        QCOMPARE(*d.lblPnl[2], QStringLiteral("0,22"));
        QCOMPARE(*d.lblPnl[3], QStringLiteral("2,42"));
        QCOMPARE(*d.lblPnl[7], QStringLiteral("1,98"));
        QCOMPARE(*d.lblPnl[15], QStringLiteral("6,60"));
        QCOMPARE(*d.lblPnl[8], QStringLiteral("0,66"));
        QCOMPARE(*d.lblPnl[9], QStringLiteral("7,26"));
        // counter-value: times 2, whole units
        QCOMPARE(*d.lblPnl[4], QStringLiteral("1"));
        // 7,26 times 2 is 14,52, shown as 15; the cover's 0,66 gives 1,32, shown as 1. Label 0 is
        // the counter-value of the final price, 2,5 times 2.
        QCOMPARE(*d.lblPnl[12], QStringLiteral("15"));
        QCOMPARE(*d.lblPnl[0], QStringLiteral("5"));

        // A final price of 0 gives an empty caption, not a 0.
        f.prezzoFinale = 0;
        QCOMPARE(*DidascalieRisultati(f, false).lblPnl[0], QString());
        // With the amounts hidden a caption can be in two states: no value leaves the label alone,
        // an empty text blanks it. Label 0 gets the first, labels 1 to 16 the second.
        d = DidascalieRisultati(f, true);
        QVERIFY(!d.lblPnl[0]);               // keeps what it shows
        for (int i = 1; i <= 16; ++i)
            QCOMPARE(*d.lblPnl[i], QString());
    }

    void incrociato_data()
    {
        // The index is the field just changed, numbered as in the card: 2 VAT, 3 food cost, 8
        // final price. The rewritten field uses the same numbers.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("iva");
        QTest::addColumn<QString>("doruVaze");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<bool>("nascosti");
        QTest::addColumn<int>("riscritto");      // 0: none
        QTest::addColumn<QString>("testo");
        // 10 / 0.25 = 40, plus 4 of VAT.
        QTest::newRow("food cost gives the final price") << 3 << "10,00" << "10" << "25" << "" << false << 8 << "44,00";
        // The old price of 44 is not used: the new one comes from cost and food cost, 40 plus 22 %
        // of VAT. A changed VAT therefore moves the price and leaves the food cost alone.
        QTest::newRow("VAT rewrites the final price") << 2 << "10,00" << "22" << "25" << "44" << false << 8 << "48,80";
        // The way back takes the VAT off first: 44 / 1.10 = 40, and 10 is 25 % of 40.
        QTest::newRow("final price gives the food cost") << 8 << "10,00" << "10" << "" << "44" << false << 3 << "25,00";
        // The cost arrives as caption text with its grouping dots, and the result is written with
        // them too.
        QTest::newRow("grouped thousands") << 3 << "1.000,00" << "0" << "10" << "" << false << 8 << "10.000,00";
        QTest::newRow("VAT emptied: the price without VAT") << 2 << "10,00" << "" << "25" << "44" << false << 8 << "40,00";
        // a partner is never worked out from a figure that is not there
        QTest::newRow("no food cost: the price stays") << 3 << "10,00" << "10" << "" << "44" << false << 0 << "";
        QTest::newRow("food cost 0: the price stays") << 3 << "10,00" << "10" << "0" << "44" << false << 0 << "";
        QTest::newRow("food cost no figure: the price stays") << 3 << "10,00" << "10" << "tre" << "44" << false << 0 << "";
        QTest::newRow("VAT beside no food cost: the price stays") << 2 << "10,00" << "22" << "" << "44" << false << 0 << "";
        // Emptying the final price must not wipe out the food cost typed beside it.
        QTest::newRow("no final price: the food cost stays") << 8 << "10,00" << "10" << "25" << "" << false << 0 << "";
        QTest::newRow("final price 0: the food cost stays") << 8 << "10,00" << "10" << "25" << "0" << false << 0 << "";
        QTest::newRow("no cost shown: the price stays") << 3 << "" << "10" << "25" << "44" << false << 0 << "";
        // A cost of 0 would turn any food cost into a price of 0 and so overwrite the 44 that was
        // typed.
        QTest::newRow("cost 0: the price stays") << 3 << "0,00" << "10" << "25" << "44" << false << 0 << "";
        QTest::newRow("cost 0: the food cost stays") << 8 << "0,00" << "10" << "25" << "44" << false << 0 << "";
        // Fields other than 2, 3 and 8 start no rewriting, even when all the figures are there.
        QTest::newRow("fixed costs rewrite nothing") << 4 << "10,00" << "10" << "25" << "44" << false << 0 << "";
        // Hidden amounts leave the cost caption empty, so there is nothing to work from in either
        // direction.
        QTest::newRow("hidden amounts rewrite no price") << 3 << "" << "10" << "25" << "44" << true << 0 << "";
        QTest::newRow("hidden amounts rewrite no food cost") << 8 << "" << "10" << "25" << "44" << true << 0 << "";
    }
    void incrociato()
    {
        QFETCH(int, indice);
        QFETCH(QString, costo);
        QFETCH(QString, iva);
        QFETCH(QString, doruVaze);
        QFETCH(QString, prezzo);
        QFETCH(bool, nascosti);
        QFETCH(int, riscritto);
        QFETCH(QString, testo);
        // The list follows CampiPreventivo: VAT, food cost, the two fixed fields, the two variable
        // ones, final price. The four in the middle are empty, since the cost passed in is the one
        // already shown.
        const auto r = AggiornamentoIncrociato(indice, costo, {iva, doruVaze, "", "", "", "", prezzo}, nascosti);
        // No result means that neither partner field is to be touched.
        QCOMPARE(bool(r), riscritto != 0);
        if (r) {
            QCOMPARE(r->indice, riscritto);
            QCOMPARE(r->testo, testo);
        }
    }

    // A final price worked out beyond what its box takes comes back marked,
    // for the window to write it nowhere; one within its box is written.
    void incrociatoOltreLaCasella_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("doruVaze");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<int>("riscritto");
        QTest::addColumn<bool>("oltre");
        // 10 at 0,0000001 % is 10 billion, 11 with VAT, too long for the box. In the next row
        // 0,001 % gives 1,1 million, which fits.
        QTest::newRow("final price of billions") << 3 << "10,00" << "0,0000001" << "" << 8 << true;
        QTest::newRow("final price of millions") << 3 << "10,00" << "0,001" << "" << 8 << false;
        QTest::newRow("final price with VAT of billions") << 2 << "10,00" << "0,0000001" << "" << 8 << true;
    }
    void incrociatoOltreLaCasella()
    {
        QFETCH(int, indice);
        QFETCH(QString, costo);
        QFETCH(QString, doruVaze);
        QFETCH(QString, prezzo);
        QFETCH(int, riscritto);
        QFETCH(bool, oltre);
        const auto r = AggiornamentoIncrociato(indice, costo, {"10", doruVaze, "", "", "", "", prezzo}, false);
        // A result comes back even when it is too large, so a caller has to look at oltre before
        // writing the text.
        QVERIFY(r);
        QCOMPARE(r->indice, riscritto);
        QCOMPARE(r->oltre, oltre);
    }

    // The final price a food cost fills in is the price with VAT the quote
    // shows for it, to the cent: at food cost 33 and VAT 10 a cost of 1,10
    // sells at 3,33 plus 0,33 of VAT, 3,66 (rounding the price with its VAT
    // at once would give 3,67, a cent off what the quote shows).
    void prezzoRiempitoComeMostrato_data()
    {
        QTest::addColumn<double>("costo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("1,10") << 1.10 << "3,66";
        // 1,07 / 0,33 gives 3,24 and its VAT 0,32, together 3,56; rounding once at the end would
        // give 3,57.
        QTest::newRow("1,07") << 1.07 << "3,56";
        // Here the difference goes the other way: 3,58 plus 0,36 makes 3,94, against 3,93 when
        // rounded once.
        QTest::newRow("1,18") << 1.18 << "3,94";
        QTest::newRow("5,39") << 5.39 << "17,96";
    }
    void prezzoRiempitoComeMostrato()
    {
        QFETCH(double, costo);
        QFETCH(QString, atteso);
        // One line of one portion for one cover costs `costo` a cover.
        const Figure f = CalcolaFigure({ricetta(1, costo)}, 1, {"10", "33", "", "", "", "", ""});
        // Label 3 is the cover's price with VAT, the figure the filled-in price has to match.
        const QString mostrato = *DidascalieRisultati(f, false).lblPnl[3];
        QCOMPARE(mostrato, atteso);
        // The cost is handed over as the caption text, the same way the other tests of this
        // function pass it.
        const auto r = AggiornamentoIncrociato(3, *DidascalieRisultati(f, false).lblPnl[1],
                                               {"10", "33", "", "", "", "", ""}, false);
        QVERIFY(r);
        QCOMPARE(r->indice, 8);
        QCOMPARE(r->testo, mostrato);
    }

    // The question before saving a final price below the computed one.
    void prezzoSotto_data()
    {
        QTest::addColumn<QString>("doruVaze");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<QString>("calcolato");
        QTest::addColumn<bool>("chiede");
        // 28,80 a cover with 10% VAT: a final price of 85 gives a food cost
        // of 37,27%, which gives back 85,01 through its rounding.
        QTest::newRow("the food cost echoes the final price") << "37,27" << "85" << "85,01" << false;
        // 28,80 / 0,30 = 96, plus 9,60 of VAT, is 105,60, well above 85.
        QTest::newRow("a typed food cost above the price") << "30" << "85" << "105,60" << true;
        // The final price is rounded to the cents before it is compared, so 84,999 equals 85,00
        // and raises no question.
        QTest::newRow("equal at the cents shown") << "30" << "84,999" << "85,00" << false;
        QTest::newRow("final price above") << "30" << "85" << "31,68" << false;
        // An empty final price counts as below the computed one, so the question is asked.
        QTest::newRow("no final price") << "30" << "" << "31,68" << true;
    }
    void prezzoSotto()
    {
        QFETCH(QString, doruVaze);
        QFETCH(QString, prezzo);
        QFETCH(QString, calcolato);
        QFETCH(bool, chiede);
        // The first argument is the computed price, the second the cost per cover. The cost is
        // needed to recognise a food cost that merely echoes the final price.
        QCOMPARE(PrezzoFinaleSotto(calcolato, QStringLiteral("28,80"), {"10", doruVaze, "", "", "", "", prezzo}), chiede);
    }

    // The two readers treat the same text differently: NumeroCampo follows the figure boxes, with
    // the comma as decimal sign and the dot as grouping, while CopertiDaTesto gives a whole number
    // and takes the dot as decimal sign.
    void letture_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("campo");
        QTest::addColumn<int>("coperti");
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("whole") << "50" << 50.0 << 50;
        QTest::newRow("decimal comma") << "12,5" << 12.5 << 12;
        // For a field this is 1234.5; for the covers the dot is decimal, so the same text reads as
        // 1.
        QTest::newRow("grouping") << "1.234,5" << 1234.5 << 1;
        QTest::newRow("a word") << "trenta" << 0.0 << 0;
        // The covers take the digits in front and ignore the word after them, while a field with
        // any stray text counts 0.
        QTest::newRow("leading digits") << "40 coperti" << 0.0 << 40;
        // A field drops the dot and reads 25. The covers read two and a half and round to the even
        // 2.
        QTest::newRow("half to even") << "2.5" << 25.0 << 2;
        // Covers that do not fit 16 bits become 0; they are not cut down to the largest value.
        QTest::newRow("beyond 16 bits") << "99999" << 99999.0 << 0;
    }
    void letture()
    {
        QFETCH(QString, testo);
        QFETCH(double, campo);
        QFETCH(int, coperti);
        QCOMPARE(NumeroCampo(testo), campo);
        QCOMPARE(CopertiDaTesto(testo), coperti);
    }

    void colonneDelleLinee()
    {
        LineaMenu r = ricetta(20, 1.5);
        r.grammatura = QStringLiteral("B");
        const ColonneLinea cr = Colonne(r, false);
        QCOMPARE(cr.coperti, QStringLiteral("20"));
        QCOMPARE(cr.grammatura, QStringLiteral("B"));
        QCOMPARE(cr.costoUnitario, QStringLiteral("1,50"));
        // The total is portions times unit cost: 20 at 1,50.
        QCOMPARE(cr.totale, QStringLiteral("30,00"));
        // products in whole units: below half a unit nothing shows
        const ColonneLinea cp = Colonne(prodotto(1, 0.4), false);
        QCOMPARE(cp.costoUnitario, QString());
        QCOMPARE(cp.grammatura, QString());
        // 1500 times 2 is shown with grouping and without decimals, unlike the 30,00 of the recipe
        // above.
        QCOMPARE(Colonne(prodotto(1500, 2), false).totale, QStringLiteral("3.000"));
        // Zero portions show as blank.
        QCOMPARE(Colonne(ricetta(0, 2), false).coperti, QString());
        // Hiding the amounts empties the two money columns; the portions stay visible.
        const ColonneLinea nascoste = Colonne(r, true);
        QCOMPARE(nascoste.coperti, QStringLiteral("20"));
        QCOMPARE(nascoste.costoUnitario, QString());
        QCOMPARE(nascoste.totale, QString());
    }

    // The menu's lines read from the archive: every line shows and counts,
    // repeats included, and each id stays readable from its key.
    void lineeDelMenu()
    {
        CucinaPreventivi a;
        const QVector<LineaMenu> linee = LeggiLineeMenu(QStringLiteral("5"));
        QStringList chiavi, id, tag;
        for (const LineaMenu& l : linee) {
            chiavi << l.chiave;
            // The id is what remains of the key without the kind letter in front and the repeat
            // mark behind: R10~2 gives back 10.
            id << IdDaChiave(l.chiave);
            tag << l.tag;
        }
        QCOMPARE(tag, (QStringList{"G", "R", "P", "R", "G", "R", "P"}));
        QCOMPARE(id, (QStringList{"G010", "10", "8", "20", "G020", "10", "10"}));
        // The keys must all differ although recipe 10 occurs twice in this menu; the mark ~2 on
        // the second one sees to that.
        QCOMPARE(QSet<QString>(chiavi.begin(), chiavi.end()).size(), chiavi.size());
        // recipe 10 and product 10 are two lines, each known by its kind
        QCOMPARE(chiavi.mid(5), (QStringList{"R10~2", "P10"}));
        QCOMPARE(linee[0].testo, QStringLiteral("PRIMI"));
        // Lines inside a group are indented by eight blanks, while the group's title starts at the
        // margin.
        QCOMPARE(linee[1].testo, QStringLiteral("        Tagliatelle al ragù"));
        QCOMPARE(linee[1].grammatura, QStringLiteral("B"));
        QCOMPARE(*linee[1].costo, CostoRicettaGrammatura(QStringLiteral("10"), QStringLiteral("B")));
        QCOMPARE(*linee[3].costo, CostoRicettaGrammatura(QStringLiteral("20"), QStringLiteral("B")));
        // Without this the comparisons above could pass with both sides at 0.
        QVERIFY(*linee[1].costo > 0);
        // product 8 "Pane": price 1 per piece, no portion quantity
        QCOMPARE(*linee[2].costo, 0.0);
        // product 10 does not exist: no cost, adds nothing
        QVERIFY(!linee[6].costo);
        // both lines of recipe 10 count
        const Figure f = CalcolaFigure(linee, 50, {});
        // The expected sum repeats the rule of the figures: 20, 30 and 30 portions over 50 covers,
        // each share rounded to the cent before adding.
        const double atteso = 50 * (Dec2(20 * *linee[1].costo / 50) + Dec2(30 * *linee[3].costo / 50)
                                    + Dec2(30 * *linee[5].costo / 50));
        QVERIFY(qAbs(f.costoMenu - Dec2(f.costoCoperto) * 50) < 1e-9);
        QVERIFY(qAbs(f.costoCoperto - Dec2(atteso / 50)) < 1e-9);

        // A menu without groups, a deleted menu and a text that is not an id all give an empty
        // list, not a failure.
        QVERIFY(LeggiLineeMenu(QStringLiteral("8")).isEmpty());      // no groups
        QVERIFY(LeggiLineeMenu(QStringLiteral("99")).isEmpty());     // deleted
        QVERIFY(LeggiLineeMenu(QStringLiteral("5 OR 1=1")).isEmpty());
    }

    void prodottoSenzaQuantitaContenuta()
    {
        CucinaPreventivi a;
        QString avviso;
        // Product 9 has a contained quantity of 0, by which the price cannot be divided. Its
        // portion costs 0 and its description comes back as the warning.
        QCOMPARE(CostoPorzioneProdottoMenu(QStringLiteral("9"), &avviso), std::optional<double>(0.0));
        QCOMPARE(avviso, QStringLiteral("Olio in latta"));
        // Burro: 8 a kilogram, no portion quantity
        QCOMPARE(CostoPorzioneProdottoMenu(QStringLiteral("3"), &avviso), std::optional<double>(0.0));
        // The same variable still held the previous warning, so the call has to clear it when
        // there is nothing to report.
        QCOMPARE(avviso, QString());
        a.esegui(QStringLiteral("UPDATE Prodotti SET QtaPorzione = 50 WHERE Id_Prodotto = 1;"
                                "UPDATE Prodotti SET QtaPorzione = 200, Prezzo = NULL, QtaContenuta = NULL "
                                "WHERE Id_Prodotto = 7;"));
        // The changed products are read back from a freshly opened archive.
        ChiudiArchivio();
        ApriArchivio();
        // Farina: 10 for 5 kg, 50 g a portion: 0.10
        QVERIFY(qAbs(*CostoPorzioneProdottoMenu(QStringLiteral("1"), &avviso) - 0.1) < 1e-12);
        // no price: 0, no failure
        QCOMPARE(CostoPorzioneProdottoMenu(QStringLiteral("7"), &avviso), std::optional<double>(0.0));
        // A product that does not exist has no cost at all, while the one without a price just
        // above costs 0.
        QVERIFY(!CostoPorzioneProdottoMenu(QStringLiteral("404"), &avviso));

        const QVector<LineaMenu> linee = LeggiLineeMenu(QStringLiteral("7"));
        QCOMPARE(linee.size(), 3);
        // The warning travels with the line: after the group and recipe 40, product 9 is the third
        // line of menu 7 and carries its own description.
        QCOMPARE(linee[2].avviso, QStringLiteral("Olio in latta"));
    }
};

QTEST_MAIN(TestCostiPreventivo)
#include "tst_costipreventivo.moc"
