// A dish that weighs nothing, as a cook meets it: «Bignè alla crema», 8
// cream puffs counted without a reference weight (the card does not ask for
// one), 4 portions, a banquet portion of 80 g and no final weight. The puffs'
// price typed on their card (opened from its menu entry, real keys, Applica):
// with no weight to share the 2,56 by, a portion costs 0,64, à la carte and
// banquet alike, in what the save stores, in the engine, in the recipe
// window and on the menu that serves it; the window's save keeps it.
//
// A recipe whose own row carries a figure beyond its box (a quantity of
// 999.999.999 another tool stored): a price typed on the card, even a lower
// one, is refused
// naming that recipe, its figure and the box's range, never the card's price
// box, which keeps no focus; nothing is stored. The recipe window's save of
// such a dish names the cost and its ingredients, not a price or a food
// cost worked out from it.

#include "costing/Costi.h"
#include "services/FiguraCalcolata.h"
#include "services/Funzioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using supporto::ApplicaAcceso;
using supporto::Clicca;
using supporto::Controllo;
using supporto::Cornice;
using supporto::Digita;
using supporto::Inserisci;

QVariant DellaRicetta(const char* colonna, qint64 id)
{
    return supporto::ValoreQuery(G().DB,
                                 QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = ?").arg(QLatin1String(colonna)),
                                 {id});
}

// The puffs (counted, no reference weight, `prezzo` a piece), the dish of
// `pezzi` of them and a 10-cover menu serving it 10 times, its line at
// banquet (`grammatura` "2") or à la carte ("1") portions.
struct Buffet {
    qint64 bigne = 0, piatto = 0, menu = 0;
    explicit Buffet(const QString& grammatura, double pezzi = 8, double prezzo = 0.3)
    {
        bigne = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                         "Id_UnitaMisuraAcq, Prezzo, CostoLordo) "
                                         "VALUES ('Bignè vuoti', '140', '010', '040', '040', ?, ?)"),
                          {prezzo, prezzo});
        Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {bigne});
        piatto = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, PesoBanchetto, DoruVaze) "
                                          "VALUES ('Bignè alla crema', 4, 80, 32)"));
        Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '160', '010', '010')"),
                  {piatto});
        supporto::InserisciIngredienti(piatto, {{bigne, pezzi}});
        menu = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                        "VALUES ('Buffet di dolci', '020', 10, ?)"),
                         {grammatura});
        Inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                                 "VALUES (?, 'G110', 'Dessert', 1)"),
                  {menu});
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                 "VALUES (?, 'G110', ?, 'Bignè alla crema', 'R', 10, ?, 1)"),
                  {menu, piatto, grammatura});
    }
};

// The puffs' price typed on their card as a cook types it (the gross cost,
// no discount), then Applica.
void PrezzoDaScheda(Cornice& c, const QString& prezzo)
{
    QWidget* prodotti = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Bignè vuoti"));
    QVERIFY(prodotti);
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), QStringLiteral("Bignè vuoti"));
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), prezzo);
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
    QVERIFY(ApplicaAcceso(prodotti));
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
}

} // namespace

class TestPiattoSenzaPeso : public QObject {
    Q_OBJECT
private slots:
    void porzioneDelTotale_data();
    void porzioneDelTotale();
    void rifiutoNeiDatiDellaRicetta();
    void salvataggioRicettaNeiDati_data();
    void salvataggioRicettaNeiDati();
};

void TestPiattoSenzaPeso::porzioneDelTotale_data()
{
    QTest::addColumn<QString>("grammatura");
    QTest::newRow("banquet line") << "2";
    QTest::newRow("à la carte line") << "1";
}

void TestPiattoSenzaPeso::porzioneDelTotale()
{
    QFETCH(QString, grammatura);
    Cornice c;
    CaricaMessaggi();
    const Buffet b(grammatura);

    // The card's save: no word, and the dish stores 0,64 a portion.
    PrezzoDaScheda(c, QStringLiteral("0,32"));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
    QCOMPARE(DellaRicetta("CostoPorzione", b.piatto).toDouble(), 0.64);
    // its cost a kilogram stands for its total, as the window shows it
    QCOMPARE(DellaRicetta("CostoKg", b.piatto).toDouble(), 2.56);

    // The engine: either kind of portion.
    const QString id = QString::number(b.piatto);
    QCOMPARE(CostoRicettaGrammatura(id, QStringLiteral("C")), 0.64);
    QCOMPARE(CostoRicettaGrammatura(id, QStringLiteral("B")), 0.64);

    // The recipe window shows the same two costs; a banquet weight typed
    // changes neither, and its save stores them.
    QWidget* ricette = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Bignè alla crema"));
    QVERIFY(ricette);
    QCOMPARE(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_0"))->text(), QStringLiteral("Bignè alla crema"));
    QCOMPARE(Controllo<QLabel>(ricette, QStringLiteral("lblPnl_12"))->text().trimmed(), QStringLiteral("0,64"));
    QCOMPARE(Controllo<QLabel>(ricette, QStringLiteral("lblPnl_6"))->text().trimmed(), QStringLiteral("0,64"));
    Digita(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_5")), QStringLiteral("120"));
    QCOMPARE(Controllo<QLabel>(ricette, QStringLiteral("lblPnl_6"))->text().trimmed(), QStringLiteral("0,64"));
    // a food cost of 32: 2,00 a portion
    QCOMPARE(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_16"))->text().trimmed(), QStringLiteral("2,00"));
    supporto::SalvataInSilenzio(c, ricette);
    QCOMPARE(DellaRicetta("PesoBanchetto", b.piatto).toDouble(), 120.0);
    QCOMPARE(DellaRicetta("CostoPorzione", b.piatto).toDouble(), 0.64);
    QCOMPARE(DellaRicetta("CostoBanchetto", b.piatto).toDouble(), 0.64);
    QCOMPARE(DellaRicetta("CostoKg", b.piatto).toDouble(), 2.56);
    supporto::ChiudiFinestra(ricette);

    // The menu serving it 10 times to 10 covers: 0,64 a cover.
    QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Buffet di dolci"));
    QVERIFY(menu);
    QTRY_COMPARE_WITH_TIMEOUT(Controllo<QLabel>(menu, QStringLiteral("pnl2_7"))->text().trimmed(),
                              QStringLiteral("0,64"), supporto::Attesa());
}

void TestPiattoSenzaPeso::rifiutoNeiDatiDellaRicetta()
{
    Cornice c;
    CaricaMessaggi();
    // 4,00 a puff already takes the dish's cost a kilogram (its total, as
    // it weighs nothing) to 3.999.999.996
    const Buffet b(QStringLiteral("2"), 999999999, 4);
    const QStringList prima = supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Ricette"))
                              + supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Prodotti"));

    PrezzoDaScheda(c, QStringLiteral("3,5"));
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString testo = c.amb.boxes.first().testo;
    const QString figura = TestoMessaggio(1041).arg(NomeFiguraRicetta(u"CostoKg"), QStringLiteral("Bignè alla crema"));
    QVERIFY2(testo.startsWith(TestoMessaggio(1127).section(QStringLiteral("%1"), 0, 0) + figura), qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("3.999.999.996,00")) && testo.contains(QStringLiteral("999.999.999,00")),
             qPrintable(testo));
    // the card's price box is not what to correct
    QVERIFY2(!testo.contains(QStringLiteral("Bignè vuoti")), qPrintable(testo));
    QCOMPARE(supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Ricette"))
                 + supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Prodotti")),
             prima);
    QWidget* prodotti = supporto::Apri(c, "Menu_06_01");
    QVERIFY(ApplicaAcceso(prodotti));
    QVERIFY(!Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_1"))->hasFocus());
}

// The same dish at 5,00 a puff opened in the recipe window, a box typed and
// Applica: its portions' costs are beyond their boxes, and the refusal names
// the cost, the recipe and its ingredients, never the food cost or the price
// beside them, even when the cook typed one of those (the price it gives,
// or the food cost a typed price gives, is beyond its box only because the
// cost is); nothing is stored and the edit is kept.
void TestPiattoSenzaPeso::salvataggioRicettaNeiDati_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");
    QTest::newRow("banquet weight") << "txt1_5" << "90";
    QTest::newRow("food cost") << "txt1_14" << "30";
    QTest::newRow("price a portion") << "txt1_16" << "12";
    QTest::newRow("markup") << "txt1_12" << "150";
    QTest::newRow("price a kilogram") << "txt1_13" << "40";
}

void TestPiattoSenzaPeso::salvataggioRicettaNeiDati()
{
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    Cornice c;
    CaricaMessaggi();
    const Buffet b(QStringLiteral("2"), 999999999, 5);
    const QStringList prima = supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Ricette"));

    QWidget* ricette = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Bignè alla crema"));
    QVERIFY(ricette);
    auto* box = Controllo<QLineEdit>(ricette, casella);
    Digita(box, tasti);
    QVERIFY(ApplicaAcceso(ricette));
    c.amb.azzera();
    Clicca(ricette, "cmdApplica");
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString testo = c.amb.boxes.first().testo;
    const QString ingredienti = TestoLingua(QStringLiteral("Ricette.SSTab1.1.C"), QStringLiteral("Ingredienti"));
    QVERIFY2(testo.contains(TestoMessaggio(1041).arg(NomeFiguraRicetta(u"CostoBanchetto"),
                                                     QStringLiteral("Bignè alla crema"))),
             qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("«%1»").arg(NomeDidascalia(ingredienti))), qPrintable(testo));
    for (const QString& casellaAccanto : {QStringLiteral("DoruVaze"), QStringLiteral("PrezzoVPorzione"),
                                          QStringLiteral("Ricarico"), QStringLiteral("PrezzoV")})
        QVERIFY2(!testo.contains(QStringLiteral("«%1»").arg(NomeFiguraRicetta(casellaAccanto))), qPrintable(testo));
    QCOMPARE(supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Ricette")), prima);
    QVERIFY(ApplicaAcceso(ricette));
    QCOMPARE(box->text(), tasti);
}

QTEST_MAIN(TestPiattoSenzaPeso)
#include "tst_piattosenzapeso.moc"
