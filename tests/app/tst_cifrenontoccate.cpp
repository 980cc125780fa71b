// A save writes back only what the cook changed. From the program's own
// start, a record is opened from its window's menu entry and saved once (so
// that the figures the window works out of it are stored); then another
// tool, or a change into a base currency of more decimals, leaves figures
// with more decimals than the boxes show and figures left empty; the cook
// changes one unrelated box and presses Applica. Every row of every table
// the save touches is compared whole, column by column: only the box's own
// column (and the date of the change) moves.

#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "support/Attese.h"
#include "support/CambioLingua.h"
#include "support/ApriDocumento.h"
#include "support/Cornice.h"
#include "support/FotoArchivio.h"
#include "support/Interrogazioni.h"
#include "support/PulsantiFinestra.h"
#include "warehouse/Carico.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using supporto::Cornice;

// Every row of `tabella` meeting `condizione`, in the order of its first
// column, each column as its type and bytes.
QList<supporto::RigaEsatta> Righe(const QString& tabella, const QString& condizione)
{
    QList<supporto::RigaEsatta> righe;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT * FROM \"" + tabella.toUtf8() + "\" WHERE " + condizione.toUtf8() + " ORDER BY 1";
    if (sqlite3_prepare_v2(G().DB.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return righe;
    while (sqlite3_step(st) == SQLITE_ROW) {
        supporto::RigaEsatta r;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            r[QString::fromUtf8(sqlite3_column_name(st, i))] = supporto::ValoreEsatto(st, i);
        righe << r;
    }
    sqlite3_finalize(st);
    return righe;
}

bool Esegui(const QString& sql)
{
    char* errore = nullptr;
    if (sqlite3_exec(G().DB.handle(), sql.toUtf8().constData(), nullptr, nullptr, &errore) == SQLITE_OK)
        return true;
    QTest::qFail(errore ? errore : "the other tool's figures were not written", __FILE__, __LINE__);
    sqlite3_free(errore);
    return false;
}

} // namespace

class TestCifreNonToccate : public QObject {
    Q_OBJECT
private slots:
    void unaCasellaCambiata_data();
    void unaCasellaCambiata();
    void totaleSenzaCostiInOgniLingua();
};

void TestCifreNonToccate::unaCasellaCambiata_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");        // the tree's entry; for a stock document the query of its id
    QTest::addColumn<QString>("altroStrumento");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QStringList>("testi");     // the first save's, the one compared
    QTest::addColumn<QStringList>("righe");     // "table|condition|columns the change may move"
    QTest::addColumn<QList<int>>("risposte");   // to the save's questions, in turn
    QTest::addColumn<QString>("decimali");      // of the base currency ("" as the kitchen keeps it)

    const char* farina = "(SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Farina 00')";
    // the card's own movements: a cost past the cent, one without a cost, a
    // quantity past the gram; the stock to match them
    QTest::newRow("product card: the note")
        << "Menu_06_01" << "Farina 00"
        << QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, "
                          "  M_DataAcquisto, M_Quantita, M_DataScadenza, M_CostoTotale, M_CarScar) "
                          "  VALUES (%1, 0, 0, 20, '2026-03-02', 2.0005, '2026-04-30', 10.125, 'C');"
                          "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, "
                          "  M_DataAcquisto, M_Quantita, M_DataScadenza, M_CostoTotale, M_CarScar) "
                          "  VALUES (%1, 0, 0, 20, '2026-03-03', 1.5, '2026-04-30', NULL, 'C');"
                          "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, "
                          "  M_DataAcquisto, M_Quantita, M_DataScadenza, M_CostoTotale, M_CarScar) "
                          "  VALUES (%1, 0, 0, 20, '2026-03-04', 1, '2026-05-02', 10.984, 'C');"
                          "UPDATE Prodotti_Ext SET ext_Giacenza = 6 WHERE ext_Id_Prodotto = %1;")
               .arg(QLatin1String(farina))
        << "txt1_16" << QStringList{"Tenere in frigo", "Tenere in frigo a 4 gradi"}
        << QStringList{QStringLiteral("Prodotti|Id_Prodotto = %1|Data,Note").arg(QLatin1String(farina)),
                       QStringLiteral("Prodotti_Ext|ext_Id_Prodotto = %1|").arg(QLatin1String(farina)),
                       QStringLiteral("Movimenti|M_Id_Prodotto = %1|").arg(QLatin1String(farina))}
        << QList<int>{} << QString();

    // the dairy's note: costs past the cent, and a line another tool stored
    // without its costs under a total of 60 the lines do not make
    const char* nota = "(SELECT Id_Carico FROM Carico WHERE NrDocumento = '457')";
    QTest::newRow("receipt: the date")
        << "Menu_09_02" << "SELECT Id_Carico FROM Carico WHERE NrDocumento = '457'"
        << QStringLiteral("UPDATE Movimenti SET M_CostoUnitario = 4.5125, M_CostoTotale = 45.125 "
                          "  WHERE M_Id_Carico = %1 AND M_Quantita = 10;"
                          "UPDATE Movimenti SET M_CostoUnitario = NULL, M_CostoTotale = NULL, M_Quantita = 2.0005 "
                          "  WHERE M_Id_Carico = %1 AND M_Quantita = 2;"
                          "UPDATE Carico SET Importo = 60 WHERE Id_Carico = %1;").arg(QLatin1String(nota))
        << "txt1_1" << QStringList{"10/03/2026", "11/03/2026"}
        << QStringList{QStringLiteral("Carico|Id_Carico = %1|DataCarico").arg(QLatin1String(nota)),
                       QStringLiteral("Movimenti|M_Id_Carico = %1|M_DataAcquisto").arg(QLatin1String(nota))}
        << QList<int>{} << QString();

    QTest::newRow("quote: the heading")
        << "Menu_02_01" << "Matrimonio Bianchi"
        << QStringLiteral("UPDATE Preventivi SET ImportoCostiVariabili = 50.005, PercCostiFissi = NULL "
                          "WHERE Descrizione = 'Matrimonio Bianchi';")
        << "txt1_1" << QStringList{"Gentili sposi", "Gentili sposi Bianchi, Bergamo"}
        << QStringList{"Preventivi|Descrizione = 'Matrimonio Bianchi'|Data,Intestazione"}
        << QList<int>{6, 6} << QString();   // saved below the price worked out: yes

    // the prices as a change into a currency of three decimals leaves them
    // (the food cost is the one the stored price makes, worked out again)
    const char* nozze = "(SELECT Id_Menu FROM Menu WHERE Descrizione = 'Pranzo di nozze Bianchi')";
    QTest::newRow("menu: the note, a currency of three decimals")
        << "Menu_06_03" << "Pranzo di nozze Bianchi"
        << QStringLiteral("UPDATE Menu SET PrezzoVCop = 1079.989, PrezzoVMenu = 43199.56 WHERE Id_Menu = %1;")
               .arg(QLatin1String(nozze))
        << "txt1_2" << QStringList{"Senza glutine", "Senza glutine, due vegetariani"}
        << QStringList{QStringLiteral("Menu|Id_Menu = %1|Data,DoruVaze,Note").arg(QLatin1String(nozze)),
                       QStringLiteral("Menu_Ricette|Id_Menu = %1|").arg(QLatin1String(nozze)),
                       QStringLiteral("Menu_Gruppi|Id_Menu = %1|").arg(QLatin1String(nozze))}
        << QList<int>{} << QStringLiteral("3");

}

void TestCifreNonToccate::unaCasellaCambiata()
{
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, altroStrumento);
    QFETCH(QString, casella);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, righe);
    QFETCH(QList<int>, risposte);
    QFETCH(QString, decimali);
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    // a base currency of other decimals, as a change of currency leaves it
    struct Valuta {
        QString decimali = G().Impostazioni.DecBase;
        QString maschera = G().MascheraBase;
        ~Valuta() { G().Impostazioni.DecBase = decimali; G().MascheraBase = maschera; }
    } valuta;
    if (!decimali.isEmpty()) {
        G().Impostazioni.DecBase = decimali;
        G().MascheraBase = MascheraDecimali(decimali);
    }
    supporto::CucinaManuale();
    // the stock document the window needs: a type of document
    G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = 1 WHERE NrDocumento = '457'"), dao::dbFailOnError);
    const auto apri = [&] { return supporto::ApriDaVoceODocumento(c, voce, record); };
    const auto salva = [&](QWidget* w, const QString& testo) {
        QVERIFY(w);
        auto* box = w->findChild<QLineEdit*>(casella);
        QVERIFY(box);
        MostraControllo(box);
        if (!box->hasFocus())
            QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), supporto::Attesa());
        box->selectAll();
        QTest::keyClicks(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
        auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QVERIFY(applica && applica->isEnabled());
        c.amb.risposte = risposte;
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        QVERIFY2(!applica->isEnabled(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        const QPointer<QWidget> sw = w->parentWidget();
        QVERIFY(sw);
        sw->close();
        QVERIFY(supporto::Quando([&sw] { return !sw; }));
    };
    salva(apri(), testi.value(0));
    if (QTest::currentTestFailed() || !Esegui(altroStrumento))
        return;
    QList<QList<supporto::RigaEsatta>> prima;
    for (const QString& r : righe)
        prima << Righe(r.section(u'|', 0, 0), r.section(u'|', 1, 1));
    const supporto::ArchivioIntero archivioPrima = supporto::FotoArchivio();
    salva(apri(), testi.value(1));
    if (QTest::currentTestFailed())
        return;

    QStringList guasti;
    QStringList guardate;
    for (int i = 0; i < righe.size(); ++i) {
        const QString tabella = righe[i].section(u'|', 0, 0);
        guardate << tabella;
        const QStringList ammesse = righe[i].section(u'|', 2, 2).split(u',', Qt::SkipEmptyParts);
        const QList<supporto::RigaEsatta> dopo = Righe(tabella, righe[i].section(u'|', 1, 1));
        if (prima[i].isEmpty() || dopo.size() != prima[i].size()) {
            guasti << QStringLiteral("%1: %2 rows, then %3").arg(tabella).arg(prima[i].size()).arg(dopo.size());
            continue;
        }
        for (int j = 0; j < dopo.size(); ++j)
            for (const QString& cambiata : supporto::ColonneCambiate(prima[i][j], dopo[j]))
                if (!ammesse.contains(cambiata.section(u':', 0, 0)))
                    guasti << QStringLiteral("%1 row %2: %3").arg(tabella).arg(j + 1).arg(cambiata);
    }
    supporto::ArchivioIntero altrovePrima = archivioPrima, altroveDopo = supporto::FotoArchivio();
    for (const QString& t : guardate) {
        altrovePrima.erase(t);
        altroveDopo.erase(t);
    }
    const QStringList altrove = supporto::DifferenzeArchivio(altrovePrima, altroveDopo);
    if (!altrove.isEmpty())
        guasti << QStringLiteral("other tables changed:\n") + altrove.join(QLatin1Char('\n'));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
}

// A receipt one of whose lines another tool stored without its cost: the
// sum the window shows leaves that line out and says so, in the language
// in use, the words following a switch of language made while it is open.
void TestCifreNonToccate::totaleSenzaCostiInOgniLingua()
{
    struct Fine {
        ~Fine() { CambiaLingua(QStringLiteral("Italiano")); }
    } fine;
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    supporto::CucinaManuale();
    supporto::UtenteCompleto();
    G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = 1 WHERE NrDocumento = '457';"), dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("UPDATE Movimenti SET M_CostoUnitario = NULL, M_CostoTotale = NULL WHERE M_Quantita = 2"),
                   dao::dbFailOnError);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    auto* carico = qobject_cast<Carico*>(sw->widget());
    QVERIFY(carico);
    QVERIFY(carico->ApriCaricoScarico(
        supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Id_Carico FROM Carico WHERE NrDocumento = '457'")).toLongLong()));
    auto* totale = carico->findChild<QLabel*>(QStringLiteral("lblTotale"));
    QVERIFY(totale);
    QCOMPARE(totale->text(), QStringLiteral("45,00 (esclusi i prodotti senza costo noto)"));
    supporto::CambiaLinguaDalMenu(*c.m, QStringLiteral("English"));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(totale->text(), QStringLiteral("45,00 (excluding the products of unknown cost)"),
                              supporto::Attesa());
}

QTEST_MAIN(TestCifreNonToccate)
#include "tst_cifrenontoccate.moc"
