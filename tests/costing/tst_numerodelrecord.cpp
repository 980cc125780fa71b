// The words that refuse a number column holding no number: the record is
// named after the column with its own preposition, in either language, the
// column by the caption the cook reads on its box, a recipe's row by its
// recipe's name, and a name from the archive cannot turn the sentence
// around.

#include "costing/NomiColonne.h"
#include "costing/NumeroDelRecord.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "support/Cartelle.h"
#include "support/MessaggiSorgente.h"

#include <QTemporaryDir>
#include <QTest>

// Two data-driven tests compare finished wording, character for character, with what the costing
// code builds in Italian and in English. A copy of the supplied database is opened once for the
// whole run, because setting the language needs an open database. Each data row then loads the
// texts of its language into the globals through inLingua, asks for a sentence or a caption, and
// compares. The globals are shared by all rows, so a row relies on nothing an earlier one set.
class TestNumeroDelRecord : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first data row; a check that fails here keeps the tests
    // from running. The file opened is a copy in the temporary directory, so the supplied one is
    // never opened by the tests.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString copia = supporto::CopiaFornito(m_dir.path());
        // An empty path means there was no file to copy; stopping here gives a clear reason
        // instead of a failed open on the next line.
        QVERIFY2(!copia.isEmpty(), "the supplied database file is not built");
        m_db = m_ws.OpenDatabase(copia, PasswordArchivio());
    }
    void cleanupTestCase() { m_db.Close(); }
    // Runs after each data row. Only the message texts are emptied: the language name in the
    // settings stays as the last row left it, so a test has to call inLingua before it compares
    // anything.
    void cleanup() { G().TestiMessaggi.clear(); }

    void frase_data()
    {
        QTest::addColumn<int>("lingua");   // the column of the message table
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");
        // Both endings quote the value exactly as stored, between the quotation marks of their own
        // language, and are shared by the rows so that those differ only in how the record is
        // named.
        const QString coda = QStringLiteral(" contiene «q.b.», che non è un numero (l'ha scritto un altro programma): "
                                            "ciò che ne dipende non è calcolato. Correggere il valore e riaprire.");
        const QString tail = QStringLiteral(" holds “q.b.”, which is no number (another program wrote it): what "
                                            "depends on it is not worked out. Correct the value and open again.");
        // The column is stored as Prezzo, yet the sentence must say «Costo»: the expected text
        // holds the caption, not the stored name.
        QTest::newRow("product, Italian") << 1 << "prodotto" << "Burro"
                                          << "Nell'archivio la colonna «Costo» del prodotto «Burro» (numero 7)" + coda;
        QTest::newRow("menu, Italian") << 1 << "menu" << "Gala"
                                       << "Nell'archivio la colonna «Costo» del menu «Gala» (numero 7)" + coda;
        QTest::newRow("recipe, Italian") << 1 << "ricetta" << "Risotto"
                                         << "Nell'archivio la colonna «Costo» della ricetta «Risotto» (numero 7)" + coda;
        QTest::newRow("recipe row, Italian")
            << 1 << "riga" << "Burro"
            << "Nell'archivio la colonna «Costo» della riga di «Burro» della ricetta «Frolla» (numero 7)" + coda;
        QTest::newRow("product, English") << 2 << "prodotto" << "Butter"
                                          << "In the archive the column “Cost” of the product “Butter” (number 7)" + tail;
        QTest::newRow("menu, English") << 2 << "menu" << "Gala"
                                       << "In the archive the column “Cost” of the menu “Gala” (number 7)" + tail;
        QTest::newRow("recipe, English") << 2 << "ricetta" << "Risotto"
                                         << "In the archive the column “Cost” of the recipe “Risotto” (number 7)" + tail;
        QTest::newRow("recipe row, English")
            << 2 << "riga" << "Butter"
            << "In the archive the column “Cost” of the row of “Butter” of the recipe “Frolla” (number 7)" + tail;
        // a right-to-left override in a name ends where the name does
        QTest::newRow("override in the name")
            << 1 << "prodotto" << QStringLiteral("Burro\u202E olleh")
            << QStringLiteral("Nell'archivio la colonna «Costo» del prodotto «\u2068Burro\u202E olleh\u2069» (numero 7)")
                   + coda;
    }
    void frase()
    {
        QFETCH(int, lingua);
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        // Must come before the record is named, since its words change with the language: "del
        // prodotto" in Italian, "of the product" in English.
        inLingua(lingua);
        // Any type other than the first three falls to the last branch, the recipe row. That
        // builder takes the name before the number, the reverse of the others, and then the
        // recipe's name: "Burro", 7, "Frolla" gives "della riga di «Burro» della ricetta «Frolla»
        // (numero 7)".
        const QString record = tipo == QLatin1String("prodotto") ? costing::RecordProdotto(7, nome)
                             : tipo == QLatin1String("menu")     ? costing::RecordMenu(7, nome)
                             : tipo == QLatin1String("ricetta")  ? costing::RecordRicetta(7, nome)
                                                                 : costing::RecordRigaRicetta(nome, 7, QStringLiteral("Frolla"));
        const costing::NumeroNonLeggibile e(record, {"Prodotti", "Prezzo"}, QStringLiteral("q.b."));
        QCOMPARE(e.testoBox(), atteso);
    }

    // The stored columns the refusals name, by the captions of their boxes
    // in either language; a column no box shows keeps its own name.
    void nomiColonne_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("italiano");
        QTest::addColumn<QString>("inglese");
        QTest::newRow("row quantity") << "Ingredienti" << "Quantita" << "Quantità" << "Quantity";
        QTest::newRow("contents") << "Prodotti" << "QtaContenuta" << "Quantità contenuta (Kg/Lt)"
                                  << "Contents quantity (Kg/Lt)";
        QTest::newRow("reference weight") << "Prodotti" << "PesoRiferimento" << "Peso di riferimento"
                                          << "Reference weight";
        QTest::newRow("portion weight") << "Ricette" << "PesoPorzione" << "Peso porzione a la carte g"
                                        << "À la carte portion weight g";
        QTest::newRow("recipe cost, from the recipe figures") << "Ricette" << "CostoKg" << "Costo al Kg"
                                                              << "Cost per kg";
        QTest::newRow("menu covers") << "Menu" << "Coperti" << "Numero di coperti" << "Number of covers";
        QTest::newRow("menu cost per cover, under its pair") << "Menu" << "CostoCoperto" << "Coperto - Costo"
                                                             << "Cover - Cost";
        // Same column as the reference weight row above, in lower case: the lookup must give the
        // same captions.
        QTest::newRow("letter case aside") << "prodotti" << "pesoriferimento" << "Peso di riferimento"
                                           << "Reference weight";
        QTest::newRow("no box") << "Ricette" << "QtaImpiegata" << "QtaImpiegata" << "QtaImpiegata";
    }
    void nomiColonne()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, italiano);
        QFETCH(QString, inglese);
        inLingua(1);
        QCOMPARE(costing::NomeColonna(tabella, colonna), italiano);
        // The same column is asked for again after the switch, so a caption kept from the first
        // language would fail here.
        inLingua(2);
        QCOMPARE(costing::NomeColonna(tabella, colonna), inglese);
    }

private:
    // Messages and captions in the column `lingua` (1 Italian, 2 English).
    void inLingua(int lingua)
    {
        // Texts and language name must agree: the first gives the messages, the second is what the
        // settings hold when ImpostaLingua, which is handed only the database, is called.
        G().TestiMessaggi = supporto::TestiSorgente(lingua);
        // An empty or cut-short message table is caught here, rather than showing up later as a
        // puzzling difference in a sentence.
        QVERIFY(G().TestiMessaggi.size() > 1094);
        G().Impostazioni.Lingua = lingua == 1 ? QStringLiteral("Italiano") : QStringLiteral("English");
        ImpostaLingua(m_db);
    }

    // Members are destroyed in reverse order, so the database and its workspace go before the
    // directory that holds the file; keep the directory first.
    QTemporaryDir m_dir;
    dao::Workspace m_ws{QStringLiteral("WSNumeroDelRecord")};
    dao::Database m_db;
};

QTEST_GUILESS_MAIN(TestNumeroDelRecord)
#include "tst_numerodelrecord.moc"
