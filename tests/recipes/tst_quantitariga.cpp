// A recipe row's quantity is held where the rows are written: the check
// every route meets, on weighed and counted rows at their edges and one
// past them, and a recipe save it refuses leaving the archive as it was.
#include "BancoRicette.h"

#include "recipes/ArchivioRicette.h"
#include "recipes/QuantitaRiga.h"
#include "services/Lingua.h"

#include <QTest>

#include <optional>

namespace {

// A flour weighed in kilograms and eggs counted in pieces.
struct Dispensa : BancoRicette {
    qint64 farina = 0, uova = 0;
    Dispensa()
    {
        farina = prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1.0}});
        uova = prodotto({{"Descrizione", "Uova"}, {"Id_UnitaMisura", "040"}, {"Prezzo", 0.3},
                         {"PesoRiferimento", 0.06}});
    }
};

// What the check says of `quantita` on a row of `prodotto`: empty when it
// takes it.
QString RifiutoDellaRiga(Dispensa& d, qint64 prodotto, const QVariant& quantita)
{
    try {
        ricetta::ControllaQuantitaRiga(d.db(), QStringLiteral("Torta"), QString::number(prodotto), quantita);
    } catch (const ricetta::QuantitaRigaRifiutata& e) {
        return e.testoBox();
    }
    return QString();
}

// The rows and figures a save writes, to see that a refused one wrote none.
QVariantList Righe(BancoRicette& b, qint64 id)
{
    return Riga(b, QStringLiteral("SELECT Id_Prodotto, Posizione, Quantita FROM Ingredienti WHERE Id_Ricetta = ? "
                                  "ORDER BY Posizione"),
                {id})
           + Riga(b, QStringLiteral("SELECT Descrizione, Porzioni FROM Ricette WHERE Id_Ricetta = ?"), {id});
}

} // namespace

class TestQuantitaRiga : public QObject {
    Q_OBJECT
private slots:
    void regola_data()
    {
        QTest::addColumn<bool>("pezzi");
        QTest::addColumn<QVariant>("quantita");
        QTest::addColumn<QString>("rifiuto");
        const QString fuori = QStringLiteral("La ricetta «Torta»: la quantità di «%1» è %2, fuori da quanto una riga "
                                             "tiene (da 0 a %3). Nulla è stato registrato.");
        const QString farina = QStringLiteral("Farina"), uova = QStringLiteral("Uova");
        QTest::newRow("weighed, a gram") << false << QVariant(0.001) << "";
        QTest::newRow("weighed, 0") << false << QVariant(0.0) << "";
        QTest::newRow("weighed, at the edge") << false << QVariant(999999.999) << "";
        QTest::newRow("weighed, a gram past the edge")
            << false << QVariant(1000000.0) << fuori.arg(farina, "1.000.000", "999.999,999");
        QTest::newRow("weighed, below 0") << false << QVariant(-0.5) << fuori.arg(farina, "-0,5", "999.999,999");
        QTest::newRow("weighed, half a gram")
            << false << QVariant(0.0015)
            << "La ricetta «Torta»: la quantità di «Farina» è 0,0015, con più decimali di quanti una riga ne tiene "
               "(al massimo 3). Nulla è stato registrato.";
        QTest::newRow("weighed, empty")
            << false << QVariant()
            << "La ricetta «Torta»: la riga di «Farina» non ha una quantità. Nulla è stato registrato.";
        QTest::newRow("counted, one") << true << QVariant(1.0) << "";
        QTest::newRow("counted, at the edge") << true << QVariant(999999.0) << "";
        QTest::newRow("counted, one past the edge")
            << true << QVariant(1000000.0) << fuori.arg(uova, "1.000.000", "999.999");
        QTest::newRow("counted, a fraction past the edge")
            << true << QVariant(999999.5) << fuori.arg(uova, "999.999,5", "999.999");
        QTest::newRow("counted, half a piece")
            << true << QVariant(2.5)
            << "La ricetta «Torta»: la quantità di «Uova» è 2,5, ma il prodotto si conta in pezzi interi. "
               "Nulla è stato registrato.";
        QTest::newRow("counted, empty")
            << true << QVariant()
            << "La ricetta «Torta»: la riga di «Uova» non ha una quantità. Nulla è stato registrato.";
    }
    void regola()
    {
        QFETCH(bool, pezzi);
        QFETCH(QVariant, quantita);
        QFETCH(QString, rifiuto);
        Dispensa d;
        QCOMPARE(RifiutoDellaRiga(d, pezzi ? d.uova : d.farina, quantita), rifiuto);
    }

    // The refusal follows the language the cook reads.
    void inInglese()
    {
        Dispensa d;
        G().Impostazioni.Lingua = QStringLiteral("English");
        CaricaMessaggi();
        ImpostaLingua();
        QCOMPARE(RifiutoDellaRiga(d, d.uova, 2.5), QStringLiteral("The recipe “Torta”: the quantity of “Uova” is 2,5, but the "
                                                         "product is counted in whole pieces. Nothing was stored."));
    }

    // A recipe save with a row its rule refuses (the eggs' row typed when
    // the eggs were weighed, the flour's beyond the column) stores nothing
    // and says why; a row left as it was read is written back as it
    // stands, whatever an older version stored in it.
    void salvataggio_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<bool>("pezzi");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("rifiuto");
        QTest::newRow("a fraction of an egg") << 1 << true << "0,5"
                                              << "La ricetta «Torta»: la quantità di «Uova» è 0,5, ma il prodotto si "
                                                 "conta in pezzi interi. Nulla è stato registrato.";
        QTest::newRow("flour past the column, kilograms")
            << 1 << false << "1000000"
            << "La ricetta «Torta»: la quantità di «Farina» è 1.000.000, fuori da quanto una riga tiene (da 0 a "
               "999.999,999). Nulla è stato registrato.";
        QTest::newRow("half a gram of flour")
            << 0 << false << "1,5"
            << "La ricetta «Torta»: la quantità di «Farina» è 0,0015, con più decimali di quanti una riga ne tiene "
               "(al massimo 3). Nulla è stato registrato.";
        QTest::newRow("two eggs") << 0 << true << "2" << "";
    }
    void salvataggio()
    {
        QFETCH(int, um);
        QFETCH(bool, pezzi);
        QFETCH(QString, testo);
        QFETCH(QString, rifiuto);
        Dispensa d;
        G().Impostazioni.UM = qint16(um);
        // an older version's row of flour with four decimals, read and left
        const qint64 id = d.ricetta({{"Descrizione", "Torta"}, {"Porzioni", 8}}, {{d.farina, 0.2505}});
        SchedaRicetta s;
        RigheIngredienti righe;
        QVERIFY(CaricaRicetta(id, s, righe).trovata);
        s.txt1[ricetta::Porzioni] = QStringLiteral("10");
        const QVariantList prima = Righe(d, id);
        RigaIngrediente r;
        r.tag = QStringLiteral("P");
        const qint64 prodotto = pezzi ? d.uova : d.farina;
        r.codice = QStringLiteral("I%1").arg(prodotto);
        r.chiave = QStringLiteral("0002") + r.codice;
        r.unita = pezzi ? QStringLiteral("040") : QStringLiteral("010");
        r.quantita = testo;
        righe.imposta({righe.riga(1), r});

        const EsitoSalvataggio e = SalvaRicetta(s, righe, false, false, id);

        QCOMPARE(e.salvata, rifiuto.isEmpty());
        if (!rifiuto.isEmpty()) {
            QCOMPARE(d.boxes.size(), 1);
            QCOMPARE(d.boxes.first().testo, rifiuto);
            QCOMPARE(Righe(d, id), prima);
        } else {
            QVERIFY(d.boxes.isEmpty());
            QCOMPARE(Riga(d, "SELECT Id_Prodotto, Quantita FROM Ingredienti WHERE Id_Ricetta = ? ORDER BY Posizione",
                          {id}),
                     (QVariantList{d.farina, 0.2505, d.uova, 2.0}));
        }
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }
};

QTEST_MAIN(TestQuantitaRiga)
#include "tst_quantitariga.moc"
