// The ingredient row model and its two views: keys, the occurrence counter,
// and the list view and code list staying in step through every change.
#include "recipes/RigheIngredienti.h"

#include "platform/widgets/ControlError.h"
#include "platform/widgets/KeyedList.h"

#include <QListWidget>
#include <QTest>

namespace {

// The code is cut from the key at its first I, so "0001I12" gives the code "I12": four digits of
// occurrence counter, then the product's code.
RigaIngrediente Prodotto(const QString& chiave, const QString& testo = QStringLiteral("Farina"))
{
    RigaIngrediente r;
    r.tag = QStringLiteral("P");
    r.chiave = chiave;
    r.codice = chiave.mid(chiave.indexOf(QLatin1Char('I')));
    r.testo = testo;
    r.quantita = QStringLiteral("250");
    r.sigla = QStringLiteral("gr");
    return r;
}

RigaIngrediente Titolo(const QString& chiave, const QString& testo)
{
    RigaIngrediente r;
    r.tag = QStringLiteral("T");
    // A title stands for no product, so its key and its code are the same text, as "T001".
    r.chiave = r.codice = chiave;
    r.testo = testo;
    return r;
}

// The two controls, read back as "key|code|tag|text" per row.
QStringList Viste(const widgets::KeyedList& lista, const QListWidget& codici)
{
    QStringList righe;
    // A mismatch adds a row of its own to the result, so the comparison with the expected rows
    // fails even where the rows themselves agree.
    if (lista.Count() != codici.count())
        righe << QStringLiteral("counts differ");
    // The list view counts its rows from 1 and the code list from 0, hence i - 1 below.
    for (int i = 1; i <= lista.Count(); ++i) {
        const widgets::ListItem it = lista.Item(i);
        righe << it.Key() + u'|' + codici.item(i - 1)->text() + u'|' + it.Tag() + u'|' + it.Text();
    }
    return righe;
}

} // namespace

class TestRigheIngredienti : public QObject {
    Q_OBJECT
private slots:
    void prossimaChiave_data()
    {
        QTest::addColumn<QStringList>("chiavi");
        QTest::addColumn<QString>("prodotto");
        QTest::addColumn<QString>("attesa");

        QTest::newRow("prodotto nuovo") << QStringList{"0001I12"} << "57" << "0001";
        QTest::newRow("seconda riga") << QStringList{"0001I57", "T002"} << "57" << "0002";
        // The counter follows the last row of the product, not the highest one: after 0003 and
        // then 0001 comes 0002, not 0004.
        QTest::newRow("l'ultima riga del prodotto vince")
            << QStringList{"0003I57", "0001I57"} << "57" << "0002";
        // The rule gives a counter that a moved row holds already: the next
        // free one.
        QTest::newRow("contatore già preso") << QStringList{"0002I57", "0001I57"} << "57" << "0003";
        // "I157" ends in "57" but is another product: the whole code after the counter must match,
        // so product 57 starts again at 0001.
        QTest::newRow("id che finisce come un altro") << QStringList{"0001I157"} << "57" << "0001";
    }
    void prossimaChiave()
    {
        QFETCH(QStringList, chiavi);
        QFETCH(QString, prodotto);
        RigheIngredienti righe;
        for (const QString& k : chiavi)
            righe.aggiungi(k.startsWith(u'T') ? Titolo(k, QStringLiteral("Titolo")) : Prodotto(k));
        QTEST(righe.ProssimaChiave(prodotto), "attesa");
    }

    void vistePassoPerPasso()
    {
        RigheIngredienti righe;
        widgets::KeyedList lista;
        // Five columns, because the cost is read back further down as SubItem(4).
        for (int c = 0; c < 5; ++c)
            lista.AddColumn(QString::number(c));
        QListWidget codici;
        // The view is attached while the model is still empty. From here on the test changes the
        // model alone, so what the two controls show has come through the view.
        VistaIngredienti vista(&righe, &lista, &codici);

        righe.imposta({Prodotto("0001I5", "Uova"), Prodotto("0001I7", "Zucchero")});
        QCOMPARE(Viste(lista, codici), (QStringList{"0001I5|I5|P|Uova", "0001I7|I7|P|Zucchero"}));

        righe.inserisci(1, Titolo("T001", "Impasto"));
        righe.aggiungi(Prodotto("0002I5", "Uova"));
        QCOMPARE(Viste(lista, codici), (QStringList{"T001|T001|T|Impasto", "0001I5|I5|P|Uova",
                                                    "0001I7|I7|P|Zucchero", "0002I5|I5|P|Uova"}));

        // The target is the row's place after the move: row 2 ends as row 4, and the old rows 3
        // and 4 go up by one.
        righe.sposta(2, 4);
        QCOMPARE(Viste(lista, codici), (QStringList{"T001|T001|T|Impasto", "0001I7|I7|P|Zucchero",
                                                    "0002I5|I5|P|Uova", "0001I5|I5|P|Uova"}));

        righe.rimuovi(1);
        righe.impostaCosto(1, QStringLiteral("1,250"));
        QCOMPARE(lista.Item(1).SubItem(4), QStringLiteral("1,250"));
        // The row is changed in a copy and handed back through sostituisci, so the model can check
        // the new key and tell the view. The code stays I5 while the counter goes from 0002 to
        // 0003.
        RigaIngrediente cambiata = righe.riga(2);
        cambiata.chiave = QStringLiteral("0003I5");
        righe.sostituisci(2, cambiata);
        QCOMPARE(Viste(lista, codici), (QStringList{"0001I7|I7|P|Zucchero", "0003I5|I5|P|Uova",
                                                    "0001I5|I5|P|Uova"}));

        righe.svuota();
        QCOMPARE(lista.Count(), 0);
        QCOMPARE(codici.count(), 0);
    }

    void rifiuti_data()
    {
        QTest::addColumn<int>("operazione");
        QTest::addColumn<int>("errore");
        QTest::newRow("chiave ripetuta") << 0 << widgets::err::KeyNotUnique;
        // With two rows in the model, position 4 lies beyond even the place just after the last
        // one, 3.
        QTest::newRow("indice oltre la fine") << 1 << widgets::err::InvalidIndex;
        QTest::newRow("riga 0") << 2 << widgets::err::InvalidIndex;
        QTest::newRow("sostituzione con la chiave di un'altra riga") << 3 << widgets::err::KeyNotUnique;
    }
    void rifiuti()
    {
        QFETCH(int, operazione);
        RigheIngredienti righe;
        righe.imposta({Prodotto("0001I5"), Prodotto("0001I7")});
        // Stays 0 when nothing is thrown, so an operation wrongly accepted shows as a wrong
        // number.
        int numero = 0;
        try {
            switch (operazione) {
            case 0: righe.aggiungi(Prodotto("0001I5")); break;
            case 1: righe.inserisci(4, Prodotto("0001I9")); break;
            case 2: righe.rimuovi(0); break;
            default: righe.sostituisci(1, Prodotto("0001I7")); break;
            }
        } catch (const widgets::ControlError& e) {
            numero = e.number();
        }
        QTEST(numero, "errore");
        // A refused operation leaves the model at its two rows.
        QCOMPARE(righe.conta(), 2);
    }
};

QTEST_MAIN(TestRigheIngredienti)
#include "tst_righeingredienti.moc"
