// One cost for a recipe whatever shape its product has: the engine's serving
// cost, the cost per portion the recalculation stores, the recipe window's
// calculation, a menu line, a quote line and the search list all give the
// same figure to the cent; the viewer's row costs are the window's.
//
// The recipe: 10 portions of 0.5 kg of flour at 1.00 a kilogram, 0.25 kg of
// butter at 8.00 and one product of the shape under test (0.2 kg when
// weighed, 4 pieces when counted), with or without a final weight.

#include "BancoRicette.h"

#include "costing/Costi.h"
#include "costing/CostiRicette.h"
#include "menus/RigheCarta.h"
#include "quotes/CostiPreventivo.h"
#include "recipes/ArchivioRicette.h"
#include "recipes/CalcoloRicetta.h"
#include "recipes/FoglioRicetta.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

#include <QTest>

using QVM = QVariantMap;

class TestFormeProdotto : public QObject {
    Q_OBJECT
private slots:
    void costoPorzione_data();
    void costoPorzione();
    void pesoPorzioneConDecimali();
};

void TestFormeProdotto::costoPorzione_data()
{
    QTest::addColumn<QVM>("prodotto");
    QTest::addColumn<QVariant>("pesoOttenuto");
    QTest::addColumn<double>("atteso");
    QTest::addColumn<bool>("senzaCosto");     // named in the status text

    const QVariant nullo;
    auto kg = [](const QVariant& prezzo, const QVariant& contenuta) {
        return QVM{{"Id_UnitaMisura", "010"}, {"Prezzo", prezzo}, {"QtaContenuta", contenuta}};
    };
    auto pezzo = [](const QVariant& prezzo, const QVariant& contenuta, const QVariant& riferimento) {
        return QVM{{"Id_UnitaMisura", "040"}, {"Prezzo", prezzo}, {"QtaContenuta", contenuta},
                   {"PesoRiferimento", riferimento}};
    };
    struct Forma {
        const char* nome;
        QVM prodotto;
        double atteso;
        bool senzaCosto;
    };
    const QList<Forma> forme{
        {"weighed, price a kilogram", kg(10, nullo), 0.45, false},
        {"weighed, 2 kg pack", kg(10, 2), 0.35, false},
        {"weighed, contained 0", kg(10, 0), 0.25, true},
        {"weighed, no price", kg(nullo, nullo), 0.25, false},
        {"weighed, price 0", kg(0, nullo), 0.25, false},
        // An egg of 60 g at 0.25 a piece: 4 cost 1.00.
        {"piece, no contained quantity", pezzo(0.25, nullo, 0.06), 0.35, false},
        {"piece through contained quantity", pezzo(6, 1.8, 0.06), 0.33, false},
        {"piece, no reference weight", pezzo(0.25, nullo, nullo), 0.35, false},
        // Eggs bought by the box of 1,5 kg whose egg weighs nothing: one egg
        // is never priced as a kilogram. Not costed, and named, as a unit
        // holding nothing is; the same with the 0 another tool leaves.
        {"piece, no reference weight, contained", pezzo(6, 1.5, nullo), 0.25, true},
        {"piece, reference weight 0, contained", pezzo(6, 1.5, 0), 0.25, true},
        // a weight of 0 no card stores reads as none, never as a free piece
        {"piece, reference weight 0", pezzo(0.25, nullo, 0), 0.35, false},
        {"piece, contained 0", pezzo(6, 0, 0.06), 0.25, true},
        {"piece, no price", pezzo(nullo, nullo, 0.06), 0.25, false},
        {"piece, price 0", pezzo(0, nullo, 0.06), 0.25, false},
    };
    for (const Forma& f : forme) {
        QTest::addRow("%s", f.nome) << f.prodotto << nullo << f.atteso << f.senzaCosto;
        QTest::addRow("%s, final weight", f.nome) << f.prodotto << QVariant(900) << f.atteso << f.senzaCosto;
    }
}

void TestFormeProdotto::costoPorzione()
{
    QFETCH(QVM, prodotto);
    QFETCH(QVariant, pesoOttenuto);
    QFETCH(double, atteso);
    QFETCH(bool, senzaCosto);

    BancoRicette b;
    const qint64 farina = b.prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1.0}});
    const qint64 burro = b.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}});
    prodotto.insert(QStringLiteral("Descrizione"), QStringLiteral("Uova"));
    const qint64 prova = b.prodotto(prodotto);
    const bool pezzi = prodotto.value(QStringLiteral("Id_UnitaMisura")) == QLatin1String("040");
    QVM testata{{"Porzioni", 10}, {"CostoPorzione", 99}};
    if (!pesoOttenuto.isNull())
        testata.insert(QStringLiteral("PesoOttenuto"), pesoOttenuto);
    const qint64 r = b.ricetta(testata, {{farina, 0.5}, {burro, 0.25}, {prova, pezzi ? 4.0 : 0.2}});
    const QString id = QString::number(r);

    // The engine, both kinds of call.
    QCOMPARE(CostoRicettaGrammatura(id, QStringLiteral("C")), atteso);
    QCOMPARE(vb::Round(CostoRicettaGrammatura(id, QStringLiteral("C"), QStringLiteral("NoFormat")), 2), atteso);

    // The cost per portion the recalculation after a product change stores;
    // a purchase unit holding nothing is refused there in words, the stored
    // cost left as it was rather than one without the product.
    const QVariant contenuta = prodotto.value(QStringLiteral("QtaContenuta"));
    const QVariant riferimento = prodotto.value(QStringLiteral("PesoRiferimento"));
    const bool contenutoZero = contenuta == QVariant(0);
    const bool pezzoSenzaPeso = pezzi && !contenuta.isNull() && contenuta.toDouble() > 0
        && (riferimento.isNull() || riferimento.toDouble() == 0);
    // either way no recipe unit of the product can be priced
    const bool escluso = contenutoZero || pezzoSenzaPeso;
    RicalcolaRicetteProdotto(QString::number(prova));
    QCOMPARE(b.valore(QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?"), {r}).toDouble(),
             escluso ? 99.0 : atteso);

    // The recipe window's calculation on the rows it loads, the portion
    // weight box empty as the recipe was typed.
    RigheIngredienti righe;
    CaricaIngredienti(r, righe);
    calcolo::Testata t;
    t.porzioni = QStringLiteral("10");
    t.pesoOttenuto = pesoOttenuto.isNull() ? QString() : pesoOttenuto.toString();
    const calcolo::Risultato calcolo = calcolo::CalcolaRicetta(
        righe.righe(), t, calcolo::LeggiDatiArchivio(G().DB, righe.righe()), calcolo::Parametri::correnti(),
        QString());
    // a unit holding nothing: no cost shown, the product named instead
    if (escluso)
        QVERIFY(calcolo.pnl.value(12).isEmpty());
    else
        QCOMPARE(vb::CDbl(calcolo.pnl.value(12)), atteso);
    QCOMPARE(calcolo.prodottoEscluso, escluso ? QStringLiteral("Uova") : QString());
    QCOMPARE(calcolo.senzaCosto, senzaCosto ? QStringList{QStringLiteral("Uova")} : QStringList{});

    // A menu line and the pick list of the menu editor.
    QCOMPARE(menus::CostoServizioRiga(id, QStringLiteral("R")), atteso);

    // A quote's line of that menu, à la carte.
    const qint64 menu = b.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Banchetto"}, {"Coperti", 40}});
    b.inserisci(QStringLiteral("Menu_Gruppi"),
                {{"Id_Menu", menu}, {"Id_Gruppo", "010"}, {"Titolo", "Dolci"}, {"Posizione", 1}});
    b.inserisci(QStringLiteral("Menu_Ricette"),
                {{"Id_Menu", menu}, {"Id_Gruppo", "010"}, {"Id_Ricetta", r}, {"Descrizione", "Frolla"},
                 {"Tipo", "R"}, {"Porzioni_Coperti", 40}, {"GrammaturaUsata", "1"}, {"Posizione", 1}});
    const QVector<quotes::LineaMenu> linee = quotes::LeggiLineeMenu(QString::number(menu));
    QCOMPARE(linee.size(), 2);
    // a unit holding nothing gives the line no cost, never one without the
    // product: the line names the recipe and the product instead
    QCOMPARE(linee[1].costo.has_value(), !escluso);
    QCOMPARE(linee[1].escluso.has_value(), escluso);
    if (escluso) {
        QCOMPARE(linee[1].escluso->ricetta, QStringLiteral("Ricetta"));
        QCOMPARE(linee[1].escluso->prodotto, QStringLiteral("Uova"));
    } else {
        QCOMPARE(*linee[1].costo, atteso);
    }

    // The search list.
    QCOMPARE(CostiRicetteGrammatura({r}, QStringLiteral("C")).value(r), atteso);

    // The viewer's row costs are the window's, to the cent.
    const FoglioRicetta foglio = LeggiFoglio(id, false);
    QCOMPARE(foglio.righe.size(), righe.conta());
    for (int i = 0; i < foglio.righe.size(); ++i)
        QCOMPARE(vb::Round(vb::CDbl(foglio.righe[i].costo), 2),
                 vb::Round(vb::CDbl(righe.riga(i + 1).costo), 2));
    QCOMPARE(foglio.senzaCosto, calcolo.senzaCosto);
    QCOMPARE(foglio.escluso.has_value(), escluso);
    // the recalculation's refusal is the one box
    QCOMPARE(b.boxes.size(), escluso ? 1 : 0);
}

// A portion weight typed with decimals, 33,37 g (30 portions of a 1001 g
// recipe costing 12,61 a kilogram): the recipe window costs the portion at
// it, and the recalculation after a product change stores the same cost
// and cost per kilogram, never the cost of a portion rounded up to 34 g
// (0,43 against the window's 0,42).
void TestFormeProdotto::pesoPorzioneConDecimali()
{
    BancoRicette b;
    const qint64 farina = b.prodotto({{"Descrizione", "Farina 00"}, {"Prezzo", 12.61}});
    const qint64 r = b.ricetta({{"Porzioni", 30}, {"PesoOttenuto", 1001}, {"PesoPorzione", 33.37},
                                {"CostoPorzione", 99}, {"CostoKg", 99}},
                               {{farina, 1.0}});

    RigheIngredienti righe;
    CaricaIngredienti(r, righe);
    calcolo::Testata t;
    t.porzioni = QStringLiteral("30");
    t.pesoOttenuto = QStringLiteral("1001");
    t.pesoPorzione = QStringLiteral("33,37");
    const calcolo::Risultato calcolo = calcolo::CalcolaRicetta(
        righe.righe(), t, calcolo::LeggiDatiArchivio(G().DB, righe.righe()), calcolo::Parametri::correnti(),
        QString());
    QCOMPARE(calcolo.pnl.value(12), QStringLiteral("0,42"));

    RicalcolaRicetteProdotto(QString::number(farina));
    QCOMPARE(b.boxes.size(), 0);
    QCOMPARE(b.valore(QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?"), {r}).toDouble(),
             vb::CDbl(calcolo.pnl.value(12)));
    QCOMPARE(b.valore(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {r}).toDouble(),
             vb::CDbl(calcolo.pnl.value(7)));
}

QTEST_MAIN(TestFormeProdotto)
#include "tst_formeprodotto.moc"
