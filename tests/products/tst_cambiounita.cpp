// A product's units under the figures stored in them: the card's save
// refuses a recipe unit that recipe rows read their quantities in, and a
// purchase unit that the stock, the movements or the adjustments are
// counted in, naming a recipe or the stock; nothing of the card is stored
// then. Units free of such figures are saved as typed.
#include "ArchivioProdottiProva.h"

#include "products/ArchivioProdotti.h"
#include "products/CambioUnita.h"
#include "services/Messaggi.h"
#include "support/MessaggiSorgente.h"

#include <QTest>

using namespace products;

namespace {

// Butter bought in packs, used by weight.
struct Burro {
    ArchivioProdotti a;
    qint64 id = 0;
    QList<qint64> ricette;

    Burro()
    {
        G().TestiMessaggi = supporto::TestiSorgente(1);
        a.inserisci(QStringLiteral("T_UnitaMisura"),
                    {{"Id_UnitaMisura", "050"}, {"Descrizione", "Confezione"}, {"Sigla1", "cf"}});
        id = a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 4.1}, {"Id_Tipo", "010"}, {"Id_SottoTipo", "010"},
                         {"Id_UnitaMisuraAcq", "050"}, {"Id_UnitaMisura", "010"}, {"QtaContenuta", 0.25}});
    }
    void inRicette(int n)
    {
        const char* nomi[] = {"Pasta frolla", "Crema al burro", "Sfoglia"};
        for (int i = 0; i < n; ++i)
            ricette << a.ricetta({{"Descrizione", nomi[i]}, {"Porzioni", 4}}, {{id, 0.3}});
    }
    void giacenza(double g, double minima = 0)
    {
        a.inserisci(QStringLiteral("Prodotti_Ext"),
                    {{"ext_Id_Prodotto", id}, {"ext_Giacenza", g}, {"ext_QuantitaScM", minima}});
    }
    int minima()
    {
        return a.conta(QStringLiteral("SELECT ext_QuantitaScM FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1").arg(id));
    }
    QString unita(const char* colonna) { return a.valore(QStringLiteral("Prodotti"), QLatin1String(colonna), id).toString(); }
};

} // namespace

class TestCambioUnita : public QObject {
    Q_OBJECT
private slots:
    void cardSave_data()
    {
        QTest::addColumn<int>("ricette");          // recipes whose rows hold the butter
        QTest::addColumn<double>("giacenza");      // its stock (an extension row when it or the minimum is not 0)
        QTest::addColumn<double>("minima");        // its minimum stock
        QTest::addColumn<bool>("movimento");       // a stock movement of it
        QTest::addColumn<bool>("rettifica");       // an adjustment line of it
        QTest::addColumn<QString>("ricetta");      // the recipe unit the card is saved with
        QTest::addColumn<QString>("acquisto");     // the purchase unit
        QTest::addColumn<QString>("parole");       // "" saved; else a part of the refusal
        QTest::addColumn<QString>("fuoco");

        QTest::newRow("recipe unit under one recipe's row")
            << 1 << 0.0 << 0.0 << false << false << "040" << "050"
            << QString::fromUtf8("Il prodotto «Burro» è nelle righe della ricetta «Pasta frolla», con quantità in "
                                 "«Chilogrammo»: con l'unità di misura in ricetta «Pezzo»")
            << "cboUM";
        QTest::newRow("recipe unit under three recipes' rows")
            << 3 << 0.0 << 0.0 << false << false << "040" << "050"
            << QString::fromUtf8("della ricetta «Pasta frolla» e di altre 2") << "cboUM";
        QTest::newRow("purchase unit under the stock")
            << 0 << 6.0 << 0.0 << false << false << "010" << "010"
            << QString::fromUtf8("contati in «Confezione» (giacenza: 6,000): con l'unità d'acquisto «Chilogrammo»")
            << "cboUmAcq";
        QTest::newRow("purchase unit under movements, no stock left")
            << 0 << 0.0 << 0.0 << true << false << "010" << "010" << QString::fromUtf8("«Confezione» (giacenza: 0,000)")
            << "cboUmAcq";
        QTest::newRow("purchase unit under an adjustment")
            << 0 << 0.0 << 0.0 << false << true << "010" << "010" << QString::fromUtf8("«Confezione»") << "cboUmAcq";
        QTest::newRow("both under both: the recipe named first")
            << 1 << 6.0 << 0.0 << false << false << "040" << "010" << QString::fromUtf8("«Pasta frolla»") << "cboUM";
        QTest::newRow("recipe unit under two recipes' rows")
            << 2 << 0.0 << 0.0 << false << false << "040" << "050"
            << QString::fromUtf8("della ricetta «Pasta frolla» e di un'altra, con quantità in «Chilogrammo»")
            << "cboUM";
        // 10 packs are no 10 kg
        QTest::newRow("purchase unit under the minimum stock alone")
            << 0 << 0.0 << 10.0 << false << false << "010" << "010"
            << QString::fromUtf8("Il prodotto «Burro» ha una scorta minima di 10,000 contata in «Confezione»: "
                                 "con l'unità d'acquisto «Chilogrammo»")
            << "cboUmAcq";
        QTest::newRow("purchase unit under the stock and the minimum: the stock named")
            << 0 << 6.0 << 10.0 << false << false << "010" << "010"
            << QString::fromUtf8("(giacenza: 6,000)") << "cboUmAcq";
        QTest::newRow("recipe unit of a product with a minimum stock")
            << 0 << 0.0 << 10.0 << false << false << "040" << "050" << QString() << QString();
        QTest::newRow("recipe unit of a product only in stock")
            << 0 << 6.0 << 0.0 << true << false << "040" << "050" << QString() << QString();
        QTest::newRow("purchase unit of a product only in recipes")
            << 2 << 0.0 << 0.0 << false << false << "010" << "010" << QString() << QString();
        QTest::newRow("both units of a product in nothing")
            << 0 << 0.0 << 0.0 << false << false << "040" << "010" << QString() << QString();
    }
    void cardSave()
    {
        QFETCH(int, ricette);
        QFETCH(double, giacenza);
        QFETCH(double, minima);
        QFETCH(bool, movimento);
        QFETCH(bool, rettifica);
        QFETCH(QString, ricetta);
        QFETCH(QString, acquisto);
        QFETCH(QString, parole);
        QFETCH(QString, fuoco);

        Burro b;
        b.inRicette(ricette);
        if (giacenza != 0 || minima != 0 || movimento)
            b.giacenza(giacenza, minima);
        if (movimento) {
            b.a.movimento(b.id, 6);
            b.a.movimento(b.id, -6);
        }
        if (rettifica)
            b.a.inserisci(QStringLiteral("RettificaMov"), {{"R_Id_Rettifica", 1}, {"R_Id_Prodotto", b.id},
                                                           {"R_GiacenzaAttuale", 2.0}, {"R_NuovaGiacenza", 0.0}});
        const QStringList prima = {b.unita("Id_UnitaMisuraAcq"), b.unita("Id_UnitaMisura")};

        SchedaProdotto s;
        QVERIFY(LeggiScheda(b.a.db(), QString::number(b.id), s));
        s.unitaRicetta = ricetta;
        s.unitaAcquisto = acquisto;
        if (ricetta != QLatin1String("010"))
            s.pesoRiferimento = QStringLiteral("0,25");
        s.txt1[kPrezzo] = QStringLiteral("5,000");
        BoxRegistrati box;
        const EsitoSalvataggio e = SalvataggioProdotto(b.a.db()).Salva(s, QStringLiteral("~UPD~"), false,
                                                                       QString::number(b.id));
        if (parole.isEmpty()) {
            QVERIFY2(e.salvato, qPrintable(box.testi().join('|')));
            QCOMPARE(b.unita("Id_UnitaMisuraAcq"), acquisto);
            QCOMPARE(b.unita("Id_UnitaMisura"), ricetta);
            QCOMPARE(b.a.campoProdotto("Prezzo", b.id), 5.0);
            return;
        }
        QVERIFY(!e.salvato);
        QCOMPARE(e.campo, fuoco);
        QCOMPARE(box.conta(), 1);
        QVERIFY2(box.testo().contains(parole), qPrintable(box.testo()));
        QVERIFY(box.testo().endsWith(TestoMessaggio(MsgUnitaNonSalvata)));
        // nothing of the card stored: units, price, rows and stock as they were
        QCOMPARE((QStringList{b.unita("Id_UnitaMisuraAcq"), b.unita("Id_UnitaMisura")}), prima);
        QCOMPARE(b.a.campoProdotto("Prezzo", b.id), 4.1);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT Count(*) FROM Ingredienti WHERE Quantita = 0.3")), ricette);
        QCOMPARE(b.minima(), int(minima));
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }

    // The other recipes are counted in words that read in both languages:
    // one is "un'altra", never "altre 1".
    void altreRicette_data()
    {
        QTest::addColumn<int>("lingua");       // the messages' column: 1 Italian, 2 English
        QTest::addColumn<int>("ricette");
        QTest::addColumn<QString>("parole");
        QTest::newRow("Italian, one more") << 1 << 2 << QString::fromUtf8("«Pasta frolla» e di un'altra, con");
        QTest::newRow("Italian, two more") << 1 << 3 << QString::fromUtf8("«Pasta frolla» e di altre 2, con");
        QTest::newRow("English, one more") << 2 << 2 << QString::fromUtf8("“Pasta frolla” and of one more, with");
        QTest::newRow("English, two more") << 2 << 3 << QString::fromUtf8("“Pasta frolla” and of 2 more, with");
    }
    void altreRicette()
    {
        QFETCH(int, lingua);
        QFETCH(int, ricette);
        QFETCH(QString, parole);
        Burro b;
        G().TestiMessaggi = supporto::TestiSorgente(lingua);
        b.inRicette(ricette);
        const CambioUnita regola(b.a.db());
        const std::optional<RifiutoUnita> r =
            regola.Controlla(b.id, *regola.Unita(b.id), UnitaProdotto{QStringLiteral("050"), QStringLiteral("040")});
        QVERIFY(r && r->ricetta);
        QVERIFY2(r->testo.contains(parole), qPrintable(r->testo));
    }

    // The rule itself, as the import asks it: the rows of the recipes the
    // caller rewrites in the new unit do not count, nor rows left by a
    // recipe that is gone.
    void ruleWithRewrittenRecipes()
    {
        Burro b;
        b.inRicette(2);
        b.a.ingrediente(9999, b.id, 0.1);
        const CambioUnita regola(b.a.db());
        QVERIFY(!regola.Unita(424242));
        const std::optional<UnitaProdotto> prima = regola.Unita(b.id);
        QVERIFY(prima);
        QCOMPARE(prima->acquisto, QStringLiteral("050"));
        QCOMPARE(prima->ricetta, QStringLiteral("010"));
        const UnitaProdotto pezzi{QStringLiteral("050"), QStringLiteral("040")};

        std::optional<RifiutoUnita> r = regola.Controlla(b.id, *prima, pezzi, {b.ricette[0]});
        QVERIFY(r);
        QVERIFY(r->ricetta);
        QVERIFY2(r->testo.contains(QString::fromUtf8("della ricetta «Crema al burro», con")), qPrintable(r->testo));
        QVERIFY(!regola.Controlla(b.id, *prima, pezzi, {b.ricette[0], b.ricette[1]}));
        QVERIFY(!regola.Controlla(b.id, *prima, *prima));
        // the purchase unit of a product with no stock row, movement or adjustment
        QVERIFY(!regola.Controlla(b.id, *prima, UnitaProdotto{QStringLiteral("010"), QStringLiteral("010")}));
    }
};

QTEST_GUILESS_MAIN(TestCambioUnita)
#include "tst_cambiounita.moc"
