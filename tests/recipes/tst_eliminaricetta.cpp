// Deleting a recipe: the checks that refuse it, the rows and the product it
// takes along, and a failure that leaves everything in place.
#include "BancoRicette.h"

#include "recipes/ArchivioRicette.h"

#include <QTest>

class TestEliminaRicetta : public QObject {
    Q_OBJECT
private slots:
    // The expected code is 0 when the deletion may go ahead, 24 when a menu serves the recipe and
    // 25 when another recipe uses it.
    void controlli_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("esito");
        QTest::newRow("ricetta libera") << "libera" << 0;
        QTest::newRow("riga di menu della ricetta") << "menuR" << 24;
        // A product line holds a product id that may equal the recipe id.
        QTest::newRow("riga di menu di un prodotto con lo stesso id") << "menuP" << 0;
        QTest::newRow("ricetta base usata come ingrediente") << "ingrediente" << 25;
        QTest::newRow("ricetta base non usata") << "base" << 0;
    }
    void controlli()
    {
        QFETCH(QString, caso);
        BancoRicette b;
        // Only the two base cases take course 200; the free recipe and the menu cases stay
        // ordinary ones of course 020.
        const qint64 id = b.ricetta({}, {}, {{"Id_Portata", caso == "ingrediente" || caso == "base" ? "200" : "020"}});
        if (caso.startsWith(QLatin1String("menu"))) {
            const qint64 menu = b.inserisci("Menu", {{"Descrizione", "Pranzo"}});
            // The case name carries the line type: mid(4) leaves R from menuR and P from menuP.
            // Both lines hold the same number in Id_Ricetta, so Tipo alone tells a use of this
            // recipe from a product that shares its id.
            b.inserisci("Menu_Ricette", {{"Id_Menu", menu}, {"Tipo", caso.mid(4)}, {"Id_Ricetta", id}});
        }
        if (caso == QLatin1String("ingrediente") || caso == QLatin1String("base")) {
            // Other recipes reach a base recipe through the product whose Id_Base holds its id.
            // That product alone blocks nothing; a second recipe with 0.2 of it turns the answer
            // from 0 into 25.
            const qint64 prodotto = b.prodotto({{"Id_Tipo", "300"}, {"Id_Base", QString::number(id)}});
            if (caso == QLatin1String("ingrediente"))
                b.ricetta({}, {{prodotto, 0.2}});
        }
        QTEST(ControllaEliminazione(id), "esito");
    }

    void eliminaConTutto()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({}, {{p, 0.5}}, {{"Id_Portata", "200"}, {"Base", "1"}});
        // A second recipe on the same product, there to catch a deletion that goes by product
        // instead of by recipe.
        const qint64 altra = b.ricetta({}, {{p, 0.5}});
        b.inserisci("Ingredienti_T", {{"Id_Ricetta", id}, {"Posizione", 1}, {"Testo", "Base"}});
        b.inserisci("Esecuzioni", {{"Id_Ricetta", id}, {"Testo", "x"}});
        b.inserisci("Fotografie", {{"Id_Ricetta", id}, {"PathFile", b.foto}, {"NomeFile", "a.jpg"}});
        const qint64 prodottoBase = b.prodotto({{"Id_Tipo", "300"}, {"Id_Base", QString::number(id)}});
        // Two extension rows: the one of the product made from this recipe must go with it, the
        // one of the plain ingredient must stay.
        b.inserisci("Prodotti_Ext", {{"ext_Id_Prodotto", prodottoBase}});
        b.inserisci("Prodotti_Ext", {{"ext_Id_Prodotto", p}});

        QVERIFY(EliminaRicetta(id));

        for (const char* t : {"Ricette", "Classificazioni", "Ingredienti", "Ingredienti_T", "Esecuzioni", "Fotografie"})
            QCOMPARE(b.conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE Id_Ricetta = ?").arg(t), {id}), 0);
        QCOMPARE(b.conta("SELECT Count(*) FROM Prodotti WHERE Id_Prodotto = ?", {prodottoBase}), 0);
        QCOMPARE(b.conta("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?", {prodottoBase}), 0);
        // Nothing else.
        QCOMPARE(b.conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", {altra}), 1);
        QCOMPARE(b.conta("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?", {p}), 1);
        QVERIFY(b.boxes.isEmpty());
    }

    // A statement that fails half way: the box "#043", and every row stays.
    void fallimentoNonTogliNulla()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({}, {{p, 0.5}});
        b.inserisci("Esecuzioni", {{"Id_Ricetta", id}, {"Testo", "x"}});
        // In SQLite, ABORT undoes only the statement that failed and leaves the transaction open
        // with its earlier changes. Rows already deleted from other tables therefore come back
        // only if EliminaRicetta rolls the transaction back itself.
        QVERIFY(supporto::EseguiGrezzo(b.db(), QStringLiteral(
            "CREATE TRIGGER blocca BEFORE DELETE ON Ricette BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));

        QVERIFY(!EliminaRicetta(id));

        QVERIFY(b.boxCon(QStringLiteral("#043")));
        QCOMPARE(b.conta("SELECT Count(*) FROM Esecuzioni WHERE Id_Ricetta = ?", {id}), 1);
        QCOMPARE(b.conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", {id}), 1);
        QCOMPARE(b.conta("SELECT Count(*) FROM Ricette WHERE Id_Ricetta = ?", {id}), 1);
        // The failed deletion must also close its transaction; one left open would take in
        // whatever is written next.
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }
};

QTEST_MAIN(TestEliminaRicetta)
#include "tst_eliminaricetta.moc"
