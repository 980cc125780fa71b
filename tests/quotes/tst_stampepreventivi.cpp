// The quote prints: the client quote (with the save before it) and the quote
// list from both folders, printed to PDF and read back.

#include "CucinaPreventivi.h"

#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"
#include "quotes/Preventivi.h"
#include "quotes/Registra.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using quotes::Preventivi;

namespace {

// Pages are joined with nothing between them, so one search covers the whole print and the order
// check below carries on across page breaks.
QString testoPdf(const QString& percorso) { return pdfPages(percorso).join(QString()); }

// Points the shared ControlloReport instance at a file in the test's own folder. The setting stays
// there for the next print, so this must run before the print call, and again for each new file
// name.
QString versoPdf(CucinaPreventivi& a, const QString& nome)
{
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso(nome);
    // A file left from an earlier print would pass for a new one; with it gone, the file's
    // presence afterwards tells whether anything was printed.
    QFile::remove(c.FileDestinazione);
    return c.FileDestinazione;
}

// Stands in for the user's click: the node is selected before the signal goes out, so a handler
// that reads the tree's selection finds the node it was passed.
void clicca(Preventivi& p, const QString& chiave)
{
    const widgets::TreeNode n = p.TreeView1()->Node(chiave);
    p.TreeView1()->setSelectedItem(n);
    emit p.TreeView1()->NodeClick(n);
}

} // namespace

// Each test builds its own CucinaPreventivi first and any window after it, so the window is
// destroyed before the data it works on.
class TestStampePreventivi : public QObject {
    Q_OBJECT
private slots:
    void preventivoCliente()
    {
        CucinaPreventivi a;
        Preventivi p;
        clicca(p, QStringLiteral("M1"));
        const QString pdf = versoPdf(a, QStringLiteral("cliente.pdf"));
        quotes::StampaPreventivoCliente();
        // Checked before the PDF is read, so a failed print is reported by its error code and not
        // as a missing text.
        QCOMPARE(ControlloReport::Istanza().UltimoErrore, 0);
        const QString t = testoPdf(pdf);
        QVERIFY2(t.contains(QStringLiteral("Trattoria da Mario")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Gentili sposi Rossi")));
        QVERIFY(t.contains(QStringLiteral("Data: 01/06/2025")));
        QVERIFY(t.contains(QStringLiteral("Matrimonio Rossi")));
        QVERIFY(hasLine(t, {"Menu:", "Pranzo", "di", "nozze", "-", "50", "coperti"}));
        // groups and lines in their stored order
        const QStringList ordine{"Primi", "Tagliatelle al ragù", "Pane", "Risotto allo zafferano", "Secondi",
                                 "Tagliatelle al ragù", "Grissini", "Aliquota IVA: 10%"};
        // Each search starts where the last match ended, so an entry out of order gives -1 and
        // fails. This is what tells the two "Tagliatelle al ragù" apart: the second must come
        // after "Secondi".
        int da = 0;
        for (const QString& voce : ordine) {
            const int dove = int(t.indexOf(voce, da));
            QVERIFY2(dove >= 0, qPrintable(voce));
            da = dove + int(voce.size());
        }
        QVERIFY(hasLine(t, {"Prezzo", "per", "coperto", "IVA", "compresa:", "EURO", "45,00"}));
        // The total is the price per cover times the covers: 45,00 x 50 = 2.250,00.
        QVERIFY(hasLine(t, {"Totale", "per", "50", "coperti:", "EURO", "2.250,00"}));
        // the other quotes are not on it
        QVERIFY(!t.contains(QStringLiteral("Battesimo")));
    }

    // What prints is the quote on screen: its edits are saved first, and a
    // refused save prints nothing.
    void salvaPrimaDiStampare()
    {
        CucinaPreventivi a;
        Preventivi p;
        clicca(p, QStringLiteral("M1"));
        // With 10 in txt1(4), the 100 in txt1(5) makes the save refuse with message E43.
        p.txt1(4)->setText(QStringLiteral("10"));
        p.txt1(5)->setText(QStringLiteral("100"));
        // The button shows that edits are pending; without them the print would have nothing to
        // save and the refusal would not be reached.
        QVERIFY(p.cmdApplica()->isEnabled());
        QString pdf = versoPdf(a, QStringLiteral("rifiutato.pdf"));
        quotes::StampaPreventivoCliente();
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(a.boxCon(QStringLiteral("E43")));

        // The same window goes on after the refusal: emptying txt1(5) removes what was refused,
        // while the 10 in txt1(4) stays and is saved along with the new title.
        p.txt1(5)->clear();
        p.txt1(0)->setText(QStringLiteral("Nozze Rossi"));
        pdf = versoPdf(a, QStringLiteral("salvato.pdf"));
        quotes::StampaPreventivoCliente();
        // Nobody pressed the button, so its being disabled again shows that the print call itself
        // did the save.
        QVERIFY(!p.cmdApplica()->isEnabled());
        const QString t = testoPdf(pdf);
        QVERIFY2(t.contains(QStringLiteral("Nozze Rossi")), qPrintable(t));
    }

    // Qt Test runs elenco() once for each row here, matching the two by the _data suffix. An empty
    // formula leaves the list unfiltered.
    void elenco_data()
    {
        QTest::addColumn<bool>("archivio");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("elencati");
        QTest::addColumn<QStringList>("assenti");
        const QStringList tutti{"Aperitivo", "Battesimo", "Matrimonio Rossi"};
        QTest::newRow("program folder, every quote") << false << QString() << tutti << QStringList();
        QTest::newRow("archive folder, every quote") << true << QString() << tutti << QStringList();
        // Four conditions joined by AND: the Rossi quote, dated 01/06/2025 and accepted, meets
        // them all, and the other two must drop out.
        QTest::newRow("type, dates and accepted")
            << true
            << QStringLiteral("{T_TipoMenu.Id_TipoMenu} = '020' AND {Preventivi.DataPrev}>= Date (2025,01,01)  AND "
                              "{Preventivi.DataPrev} <= Date (2025,12,31) AND {Preventivi.Accettazione} = True  ")
            << QStringList{"Matrimonio Rossi"} << QStringList{"Aperitivo", "Battesimo"};
        QTest::newRow("one type") << true << QStringLiteral("{T_TipoMenu.Id_TipoMenu} = '030'")
                                  << QStringList{"Battesimo"} << QStringList{"Aperitivo", "Matrimonio Rossi"};
    }
    void elenco()
    {
        QFETCH(bool, archivio);
        QFETCH(QString, formula);
        QFETCH(QStringList, elencati);
        QFETCH(QStringList, assenti);
        CucinaPreventivi a;
        const QString pdf = versoPdf(a, QStringLiteral("elenco.pdf"));
        // The report name is appended directly, so both folder settings have to end in a
        // separator.
        const QString cartella = archivio ? G().Impostazioni.PercorsoArchivi : G().PercorsoProgramma;
        StampaReport(cartella + QStringLiteral("ElencoPreventivi.rpt"), QStringLiteral("Elenco Preventivi"), formula);
        QCOMPARE(ControlloReport::Istanza().UltimoErrore, 0);
        const QString t = testoPdf(pdf);
        for (const QString& s : elencati)
            QVERIFY2(t.contains(s), qPrintable(s + QStringLiteral(" missing in\n") + t));
        for (const QString& s : assenti)
            QVERIFY2(!t.contains(s), qPrintable(s));
        // The full line is looked for only in the rows that expect this quote, since a filtered
        // print has no such line.
        if (elencati.contains(QStringLiteral("Aperitivo")))
            QVERIFY(hasLine(t, {"Aperitivo", "Menu", "cancellato", "No"}));
        if (elencati.contains(QStringLiteral("Matrimonio Rossi")))
            QVERIFY(hasLine(t, {"01/06/2025", "Matrimonio", "Rossi", "Pranzo", "di", "nozze", "50", "45,00", "2.250,00", "Sì"}));
        // The printed count has to follow the filter too: 3 for the unfiltered rows, 1 for the
        // filtered ones.
        QVERIFY(t.contains(QStringLiteral("Preventivi: %1").arg(elencati.size())));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included below, after the class it
// refers to.
QTEST_MAIN(TestStampePreventivi)
#include "tst_stampepreventivi.moc"
