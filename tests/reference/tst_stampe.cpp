// The prints of the reference windows, to PDF and read back: the supplier
// sheet of the supplier shown, and information tables by the report of
// their list position.

#include "AmbienteRiferimento.h"

#include "reference/Fornitori.h"
#include "reference/Stampe.h"
#include "reference/TabelleInfo.h"

#include "platform/report/PdfText.h"
#include "platform/widgets/CodedItems.h"
#include "printing/ControlloReport.h"
#include "support/StampaPdf.h"

#include <QDir>
#include <QTest>

// Runs the print commands to PDF and checks the text read back from the pages, mostly a line at a
// time. The commands take no arguments, so what gets printed depends on the window opened and the
// supplier or table chosen in it beforehand; with nothing chosen, no page comes out. The report
// control is one shared object, and its formula and file name are read after the print. The macro
// is variadic because the commas inside a braced list would otherwise split it into several
// arguments.
#define RIGA(testo, ...) QVERIFY2(hasLine(testo, __VA_ARGS__), qPrintable(testo))

namespace {

// The world of the tests with the delivered templates where the program
// finds them and the report control writing PDF files.
struct Banco {
    AmbienteRiferimento a;
    Banco()
    {
        // MESTOLIX_SOURCE_DIR has to be a quoted string, as the compiler joins it to the path that
        // follows.
        copia(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program"), a.programma);
        copia(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive"), a.archivi);
        G().Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Mario");
        // The control outlives a test, so a formula or file name left in it could pass for the
        // next one's; it is cleared here and again in the destructor.
        ControlloReport::Istanza().Azzera();
    }
    ~Banco() { ControlloReport::Istanza().Azzera(); }

    QStringList stampa(const std::function<void()>& comando) { return supporto::StampaSuPdf(a, comando); }

    // The destination is put straight before the file name, so it must end in a separator.
    // Subfolders are not copied, and QFile::copy does not overwrite a file already there.
    static void copia(const QString& da, const QString& a)
    {
        for (const QFileInfo& fi : QDir(da).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), a + fi.fileName());
    }
};

} // namespace

class TestStampe : public QObject {
    Q_OBJECT
private slots:
    void schedaFornitore()
    {
        Banco b;
        // Supplier 7 has the fields checked below filled in; 8 is there to show that the formula
        // keeps other suppliers off the sheet.
        b.a.sql(QStringLiteral(
            "INSERT INTO Fornitori (Codice, Descrizione, Indirizzo, Cap, Localita, Provincia, Frazione, Telefono,"
            " Telefonos, Fax, E_mail, PIvaCodFiscale, Libero1, Persona, Libero2, Note, CodRegione, CodStato, DataAgg)"
            " VALUES (7, 'Salumificio Emiliano', 'Via Emilia 200', '43100', 'Parma', 'PR', 'San Prospero',"
            " '0521 1', '0521 2', '0521 3', 'ordini@salumi.it', '00998877665', 'Consegna il martedì',"
            " 'Sig. Ferri', 'Pagamento 60 gg', 'Prosciutti stagionati\nsolo su ordine', '008', 380, '2024-03-05'),"
            " (8, 'Altro fornitore', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            " NULL, NULL, NULL, NULL)"));
        reference::Fornitori f;
        // nothing shown: nothing printed
        QVERIFY(b.stampa(reference::StampaSchedaFornitore).isEmpty());
        QVERIFY(f.ApriFornitore(7));
        const QStringList pagine = b.stampa(reference::StampaSchedaFornitore);
        QCOMPARE(pagine.size(), 1);
        QCOMPARE(ControlloReport::Istanza().SelectionFormula, QStringLiteral("{Fornitori.Codice} =7"));
        const QString t = pagine[0];
        QVERIFY(t.contains(QStringLiteral("Scheda fornitore")));
        QVERIFY(t.contains(QStringLiteral("Trattoria da Mario")));
        // The stored 2024-03-05 is printed day first.
        RIGA(t, {"Codice", "7", "Aggiornato il", "05/03/2024"});
        RIGA(t, {"Ragione sociale", "Salumificio Emiliano"});
        RIGA(t, {"Indirizzo", "Via Emilia 200"});
        RIGA(t, {"Località", "Parma"});
        RIGA(t, {"Frazione", "San Prospero"});
        RIGA(t, {"Cap", "43100", "Provincia", "PR"});
        // The row holds the codes 008 and 380; the sheet must print the names they stand for.
        RIGA(t, {"Regione", "Emilia-Romagna", "Stato", "Italia"});
        RIGA(t, {"Telefono", "0521 1", "Telefono 2", "0521 2"});
        RIGA(t, {"Fax", "0521 3"});
        RIGA(t, {"E-Mail", "ordini@salumi.it"});
        RIGA(t, {"P. IVA / Cod. fiscale", "00998877665"});
        RIGA(t, {"Referente", "Sig. Ferri"});
        RIGA(t, {"Altro", "Consegna il martedì", "Pagamento 60 gg"});
        // The note has a line break, so its second half stands on a line without the heading and
        // is looked for by itself.
        RIGA(t, {"Note", "Prosciutti stagionati"});
        QVERIFY(t.contains(QStringLiteral("solo su ordine")));
        QVERIFY(!t.contains(QStringLiteral("Altro fornitore")));

        // A long name wraps on the card and a long address is printed whole,
        // with the rows below them in their places.
        b.a.sql(QStringLiteral(
            "UPDATE Fornitori SET Descrizione = 'Antica Salumeria e Macelleria dei Fratelli Bertolucci di Langhirano"
            " e Collecchio s.n.c.', E_mail = 'amministrazione.ordini@anticasalumeriabertolucci-langhirano.it'"
            " WHERE Codice = 7"));
        QVERIFY(f.ApriFornitore(7));
        const QString lunga = b.stampa(reference::StampaSchedaFornitore).join(QString());
        // U+2026 is the ellipsis, the sign of a text cut short to fit its space.
        QVERIFY2(!lunga.contains(QChar(0x2026)), qPrintable(lunga));
        RIGA(lunga, {"Ragione sociale", "Antica Salumeria e Macelleria dei Fratelli"});
        QVERIFY2(lunga.contains(QStringLiteral("Collecchio s.n.c.")), qPrintable(lunga));
        RIGA(lunga, {"E-Mail", "amministrazione.ordini@anticasalumeriabertolucci-langhirano.it"});
        RIGA(lunga, {"Indirizzo", "Via Emilia 200"});
        RIGA(lunga, {"P. IVA / Cod. fiscale", "00998877665"});
        // The last piece of the wrapped name must be read before the address, the row that follows
        // it.
        QVERIFY(lunga.indexOf(QStringLiteral("Collecchio")) < lunga.indexOf(QStringLiteral("Via Emilia 200")));
    }

    void tabelleInformative_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("intestazioni");
        QTest::addColumn<QStringList>("riga");
        QTest::newRow("cambi") << "Cambi" << "TabInf09.rpt" << QStringList{"Valuta base", "Valuta di cambio", "Cambio"}
                               << QStringList{"EUR", "USD", "1,08"};
        QTest::newRow("riferimenti cucchiaio") << "Riferimenti cucchiaio" << "TabInf04.rpt"
                                               << QStringList{"Prodotto", "Misura", "Grammi"}
                                               << QStringList{"Olio", "raso", "10"};
        // Headings each whole on one line, under them the row.
        QTest::newRow("scarti") << "Scarti e perdita di peso" << "TabInf06.rpt"
                                << QStringList{"Prodotto", "Scarto (%)", "Calo in cottura (%)", "Resa (%)", "Cottura"}
                                << QStringList{"Carciofi", "60", "0", "40", "pulitura"};
        // These headings take more than one line, so the list holds just the pieces that fall on
        // the same line, such as cuore (°C).
        QTest::newRow("cottura") << "Scheda tecnica cottura" << "TabInf07.rpt"
                                 << QStringList{"Alimento", "Metodo", "(°C)", "Tempo", "cuore (°C)", "(%)",
                                                "Pezzatura", "Note"}
                                 << QStringList{"Roast beef", "Arrosto misto", "160"};
    }
    void tabelleInformative()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, report);
        QFETCH(QStringList, intestazioni);
        QFETCH(QStringList, riga);
        Banco b;
        reference::TabelleInfo t;
        QVERIFY(b.stampa(reference::StampaTabellaInformativa).isEmpty());   // no table chosen
        // Entries are matched by the part of them that is displayed, and choosing one by index is
        // what sets the report checked next.
        for (int i = 0; i < t.Combo1()->ListCount(); ++i)
            if (widgets::itemDisplay(t.Combo1()->List(i)) == tabella)
                t.Combo1()->setListIndex(i);
        QCOMPARE(t.ReportTabella(), report);
        const QStringList pagine = b.stampa(reference::StampaTabellaInformativa);
        QVERIFY(!pagine.isEmpty());
        // The templates of these tables come from the program's folder, not the archive's.
        QCOMPARE(ControlloReport::Istanza().ReportFileName, b.a.programma + report);
        // The headings are wanted on the first page, whereas the row may fall on any page and is
        // looked for in all of them joined.
        RIGA(pagine[0], intestazioni);
        QVERIFY2(!pagine.join(QString()).contains(QChar(0x2026)), qPrintable(pagine[0]));
        RIGA(pagine.join(QString()), riga);
        QVERIFY(pagine[0].contains(tabella));
        QVERIFY(pagine.last().contains(QStringLiteral("Righe: ")));
    }
};

QTEST_MAIN(TestStampe)
#include "tst_stampe.moc"
