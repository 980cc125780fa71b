// The words that refuse a number column holding no number: the record is
// named after the column with its own preposition, in either language, and
// a name from the archive cannot turn the sentence around.

#include "costing/NumeroDelRecord.h"
#include "services/Globali.h"
#include "support/MessaggiSorgente.h"

#include <QTest>

class TestNumeroDelRecord : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { G().TestiMessaggi.clear(); }

    void frase_data()
    {
        QTest::addColumn<int>("lingua");   // the column of the message table
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");
        const QString coda = QStringLiteral(" contiene «q.b.», che non è un numero (l'ha scritto un altro programma): "
                                            "ciò che ne dipende non è calcolato. Correggere il valore e riaprire.");
        const QString tail = QStringLiteral(" holds “q.b.”, which is no number (another program wrote it): what "
                                            "depends on it is not worked out. Correct the value and open again.");
        QTest::newRow("product, Italian") << 1 << "prodotto" << "Burro"
                                          << "Nell'archivio la colonna «Prezzo» del prodotto «Burro» (numero 7)" + coda;
        QTest::newRow("menu, Italian") << 1 << "menu" << "Gala"
                                       << "Nell'archivio la colonna «Prezzo» del menu «Gala» (numero 7)" + coda;
        QTest::newRow("recipe, Italian") << 1 << "ricetta" << "Risotto"
                                         << "Nell'archivio la colonna «Prezzo» della ricetta «Risotto» (numero 7)" + coda;
        QTest::newRow("recipe row, Italian")
            << 1 << "riga" << "Burro"
            << "Nell'archivio la colonna «Prezzo» della riga di «Burro» della ricetta numero 7" + coda;
        QTest::newRow("product, English") << 2 << "prodotto" << "Butter"
                                          << "In the archive the column “Prezzo” of the product “Butter” (number 7)" + tail;
        QTest::newRow("menu, English") << 2 << "menu" << "Gala"
                                       << "In the archive the column “Prezzo” of the menu “Gala” (number 7)" + tail;
        QTest::newRow("recipe, English") << 2 << "ricetta" << "Risotto"
                                         << "In the archive the column “Prezzo” of the recipe “Risotto” (number 7)" + tail;
        QTest::newRow("recipe row, English")
            << 2 << "riga" << "Butter"
            << "In the archive the column “Prezzo” of the row of “Butter” in recipe number 7" + tail;
        // a right-to-left override in a name ends where the name does
        QTest::newRow("override in the name")
            << 1 << "prodotto" << QStringLiteral("Burro\u202E olleh")
            << QStringLiteral("Nell'archivio la colonna «Prezzo» del prodotto «\u2068Burro\u202E olleh\u2069» (numero 7)")
                   + coda;
    }
    void frase()
    {
        QFETCH(int, lingua);
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        G().TestiMessaggi = supporto::TestiSorgente(lingua);
        QVERIFY(G().TestiMessaggi.size() > 1094);
        const QString record = tipo == QLatin1String("prodotto") ? costing::RecordProdotto(7, nome)
                             : tipo == QLatin1String("menu")     ? costing::RecordMenu(7, nome)
                             : tipo == QLatin1String("ricetta")  ? costing::RecordRicetta(7, nome)
                                                                 : costing::RecordRigaRicetta(nome, 7);
        const costing::NumeroNonLeggibile e(record, QStringLiteral("Prezzo"), QStringLiteral("q.b."));
        QCOMPARE(e.testoBox(), atteso);
    }
};

QTEST_GUILESS_MAIN(TestNumeroDelRecord)
#include "tst_numerodelrecord.moc"
