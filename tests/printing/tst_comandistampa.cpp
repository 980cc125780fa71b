// The direct print commands and their delivered templates, printed to PDF
// from a small archive and read back.

#include "AmbienteStampe.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "printing/ComandiStampa.h"
#include "printing/ControlloReport.h"


#include <ctime>

#include <QTest>

namespace {


} // namespace

// The words on one line of the printed text, or the text in the failure.
#define RIGA(testo, ...) QVERIFY2(hasLine(testo, __VA_ARGS__), qPrintable(testo))

// Apart from the check on delivered templates, each test makes its own AmbienteStampe, fills
// tables with esegui, prints with StampaSuPdf and looks for words on the lines of the text it gets
// back. Counts and totals such as "Fornitori: 2" hold only if the archive has no other rows of
// that kind at the start. An entry in boxes means that a message came up, so the list must stay
// empty.
class TestComandiStampa : public QObject {
    Q_OBJECT
private slots:
    void everyTemplateIsDelivered();
    void rubrica();
    void spesaMenu();
    void elencoFornitoriCompleto();
    void elencoFornitoriSintetico();
    void nomiDiUnMegabyte_data();
    void nomiDiUnMegabyte();
    void elenchiCaricoScarico();
    void elencoRettifiche();
    void economiaAlberghiera();
    void schedaImpreseEsterne();
    void unknownItem();
};

void TestComandiStampa::everyTemplateIsDelivered()
{
    // A new direct print changes both numbers. The loop below goes through StampeDirette alone, so
    // the count is the only check here on ComandiStampaDiretta.
    QCOMPARE(StampeDirette().size(), 9);
    QCOMPARE(ComandiStampaDiretta().size(), 9);
    for (const StampaDiretta& s : StampeDirette()) {
        // MESTOLIX_SOURCE_DIR must be a string literal, because the compiler joins it to the text
        // after it. The templates are therefore looked up in the source tree, in program/ or
        // archive/ as cartellaProgramma says.
        const QString cartella = QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/")
            + (s.cartellaProgramma ? "program/" : "archive/");
        QVERIFY2(QFileInfo::exists(cartella + s.modello), qPrintable(s.modello));
    }
}

void TestComandiStampa::rubrica()
{
    AmbienteStampe a;
    // The three rows are the three shapes of an entry: a company without a person, a person
    // without a company, and a company with a contact person. The NULLs differ from row to row, so
    // each shape also prints with some of its details absent.
    a.esegui(QStringLiteral(
        "INSERT INTO Rubrica (RagioneSociale, Cognome, Nome, Indirizzo, Localita, Cap, Provincia, Stato,"
        " TelefonoUfficio, TelefonoCasa, Cellulare, Fax, \"E-Mail\", PartitaIva) VALUES"
        " ('Hotel Bellavista', NULL, NULL, 'Via Roma 1', 'Riccione', '47838', 'RN', 'Italia',"
        "  '0541 100200', NULL, NULL, '0541 100201', 'info@bellavista.it', '01234567890'),"
        " (NULL, 'Verdi', 'Giuseppe', 'Piazza Duomo 3', 'Busseto', '43011', 'PR', NULL,"
        "  NULL, '0524 91000', '333 1234567', NULL, NULL, NULL),"
        " ('Caseificio Aurora', 'Neri', 'Anna', NULL, 'Reggio Emilia', NULL, 'RE', NULL,"
        "  NULL, NULL, NULL, NULL, NULL, NULL);"));
    // The print command itself is passed in and run by StampaSuPdf. The result holds one string
    // for each printed page.
    const QStringList pagine = StampaSuPdf(a, StampaRubrica);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(pagine, "Rubrica");
    const QString t = pagine.join(QString());
    // The preprocessor takes the commas inside the braces as argument separators, so RIGA is
    // variadic and puts the list together again before it calls hasLine.
    RIGA(t, {"Nominativo", "Indirizzo", "Recapiti"});
    RIGA(t, {"Hotel Bellavista", "Via Roma 1", "Uff. 0541 100200"});
    RIGA(t, {"P.IVA 01234567890", "Italia", "info@bellavista.it"});
    RIGA(t, {"47838 Riccione (RN)", "Fax 0541 100201"});
    RIGA(t, {"Verdi Giuseppe", "Piazza Duomo 3", "Casa 0524 91000"});
    RIGA(t, {"Cell. 333 1234567"});
    // a company shows its contact person on the second line
    QVERIFY(t.contains("Caseificio Aurora"));
    // This row has a town and a province but no postal code, so the place expected is shorter than
    // the "47838 Riccione (RN)" of the full address.
    RIGA(t, {"Neri Anna", "Reggio Emilia (RE)"});
    // sorted by the name shown, companies and people together
    QVERIFY(t.indexOf("Caseificio Aurora") < t.indexOf("Hotel Bellavista"));
    // The checks above have already found these names. That matters, because indexOf gives -1 for
    // a missing text and -1 would pass as coming first.
    QVERIFY(t.indexOf("Hotel Bellavista") < t.indexOf("Verdi Giuseppe"));
    QVERIFY(t.contains("Nominativi in rubrica: 3"));
}

void TestComandiStampa::spesaMenu()
{
    AmbienteStampe a;
    QStringList righe;
    // Sixty products of one type are enough to carry the list onto a second page. The number in
    // the name is padded to two digits, so row 1 is "Taglio 01".
    for (int i = 1; i <= 60; ++i)
        righe << QStringLiteral("(%1, 5, '010', '020', 'Carne', 'Bovino', 'Taglio %2', 0.75, 1, 'kg', 20.575)")
                     .arg(i).arg(i, 2, 10, QLatin1Char('0'));
    // A second type with two subtypes. The codes and the descriptions of the subtypes sort in
    // opposite ways, and Prezzemolo costs nothing, so a zero cost has to be printed as well.
    righe << "(100, 5, '040', '010', 'Verdura', 'Ortaggi', 'Zucchine', 1.5, 2, 'kg', 3.4)"
          << "(101, 5, '040', '020', 'Verdura', 'Erbe', 'Basilico', 0.05, 1, 'mz', 1.2)"
          << "(102, 5, '040', '020', 'Verdura', 'Erbe', 'Prezzemolo', 0.02, 1, 'mz', 0)";
    // The test writes the rows of the shopping list straight into the table the print reads, so no
    // menu has to be worked out first. The space in the table name is why it is quoted.
    a.esegui("INSERT INTO \"x rptSpesamenu\" (Id_Prodotto, Id_Menu, Id_Tipo, Id_SottoTipo, DescrizioneT,"
             " DescrizioneST, DescrizioneP, Quantita, QuantitaAcq, SiglaUM, Costo) VALUES " + righe.join(','));
    const QStringList pagine = StampaSuPdf(a, StampaSpesaMenu);
    QVERIFY(a.boxes.isEmpty());
    // QCOMPARE leaves the test when it fails, so the uses of pagine[1] below stay within the list.
    QCOMPARE(pagine.size(), 2);
    IntestazioniStampa(pagine, "Lista della spesa");
    for (const QString& p : pagine)
        RIGA(p, {"Prodotto", "Sottotipo", "Quantità", "UM", "Costo"});
    // the type continues on the second page under its heading
    QVERIFY(pagine[1].indexOf("Carne") < pagine[1].indexOf("Taglio"));
    // Line costs at the three decimals the totals under them add.
    RIGA(pagine[0], {"Taglio 01", "Bovino", "1", "kg", "20,575"});
    const QString t = pagine.join(QString());
    // 60 times 20.575 is 1234.50. Lines rounded to 20.58 before adding would give 1234.80, so this
    // figure shows that the total adds the three decimals.
    RIGA(t, {"Totale Carne", "1.234,50"});
    // The quantity expected is QuantitaAcq, not Quantita: Basilico has 0.05 in the one and 1 in
    // the other.
    RIGA(t, {"Basilico", "Erbe", "1", "mz", "1,20"});
    RIGA(t, {"Prezzemolo", "Erbe", "1", "mz", "0,00"});
    // No quantity here reaches a kilogram, so no quantity (a figure before
    // its unit) has three decimals; the costs have.
    QVERIFY2(!QRegularExpression(QStringLiteral("\\d,\\d{3} +[A-Za-z]")).match(t).hasMatch(), qPrintable(t));
    // The subtype counts by its description: Erbe has code 020 and Ortaggi 010, so an order by
    // code would put Zucchine first.
    QVERIFY(t.indexOf("Basilico") < t.indexOf("Zucchine"));   // by subtype, then name
    RIGA(t, {"Totale Verdura", "4,60"});
    // 60 and 3 products make 63, and 1234.50 plus 4.60 makes 1239.10.
    RIGA(t, {"63 prodotti", "Totale spesa", "1.239,10"});
}

void TestComandiStampa::elencoFornitoriCompleto()
{
    AmbienteStampe a;
    // Code 7 is entered before code 3, and Salumificio before Forno, so the order of entry differs
    // from both code order and name order. Region and state are given as codes and must come out
    // as the descriptions of their tables.
    a.esegui(QStringLiteral(
        "INSERT INTO T_REGIONI (Id_Regione, Descrizione) VALUES ('008', 'Emilia-Romagna');"
        "INSERT INTO T_STATI (Codice, Descrizione) VALUES (1, 'Italia');"
        "INSERT INTO Fornitori (Codice, Descrizione, Indirizzo, Cap, Localita, Provincia, Frazione, Telefono,"
        " Telefonos, Fax, E_mail, PIvaCodFiscale, Persona, Note, CodRegione, CodStato) VALUES"
        " (7, 'Salumificio Emiliano', 'Via Emilia 200', '43100', 'Parma', 'PR', 'San Prospero', '0521 1',"
        "  '0521 2', '0521 3', 'ordini@salumi.it', '00998877665', 'Sig. Ferri',"
        "  'Consegne il martedì e il venerdì; ordine minimo 50 kg', '008', 1),"
        " (3, 'Forno Sole', NULL, NULL, 'Bologna', 'BO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
    const QStringList pagine = StampaSuPdf(a, StampaElencoFornitoriCompleto);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(pagine, "Elenco fornitori");
    const QString t = pagine.join(QString());
    RIGA(t, {"7", "Salumificio Emiliano", "P.IVA/C.F. 00998877665"});
    RIGA(t, {"Via Emilia 200", "Tel. 0521 1 - 0521 2"});
    RIGA(t, {"43100 Parma (PR) - San Prospero", "Fax 0521 3"});
    RIGA(t, {"Emilia-Romagna - Italia", "ordini@salumi.it"});
    QVERIFY(t.contains("Referente: Sig. Ferri"));
    QVERIFY(t.contains("Note: Consegne il martedì e il venerdì; ordine minimo 50 kg"));
    // This supplier has neither region nor state. It would drop out of the list if the print kept
    // only the suppliers with a match in those tables.
    RIGA(t, {"3", "Forno Sole"});
    // in the order the suppliers were entered
    QVERIFY(t.indexOf("Salumificio") < t.indexOf("Forno Sole"));
    QVERIFY(t.contains("Fornitori: 2"));
}

void TestComandiStampa::elencoFornitoriSintetico()
{
    AmbienteStampe a;
    QStringList righe;
    // Seventy rows fill more than one page, so the headings can be checked on both and the closing
    // count on the last.
    for (int i = 1; i <= 70; ++i)
        righe << QStringLiteral("(%1, 'Fornitore %1', 'Cesena', 'FC', '0547 %1', NULL)").arg(i);
    a.esegui("INSERT INTO Fornitori (Codice, Descrizione, Localita, Provincia, Telefono, Fax) VALUES "
             + righe.join(','));
    const QStringList pagine = StampaSuPdf(a, StampaElencoFornitoriSintetico);
    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(pagine.size(), 2);
    IntestazioniStampa(pagine, "Elenco fornitori");
    for (const QString& p : pagine)
        RIGA(p, {"Codice", "Fornitore", "Località", "Telefono", "Fax"});
    RIGA(pagine[0], {"1", "Fornitore 1", "Cesena (FC)", "0547 1"});
    RIGA(pagine[1], {"70", "Fornitore 70", "Cesena (FC)", "0547 70"});
    QVERIFY(pagine[1].contains("Fornitori: 70"));
    // The pattern wants a number after the word, so the column heading "Fornitore" and the closing
    // "Fornitori: 70" do not add to the count. Seventy matches mean that no supplier was lost or
    // repeated at the page break.
    QCOMPARE(pagine.join(QString()).count(QRegularExpression("Fornitore \\d+")), 70);
}

void TestComandiStampa::nomiDiUnMegabyte_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("colonne");     // the key (when set) and the name
    // 0 runs StampaElencoFornitoriSintetico and any other value StampaRubrica; the choice is made
    // in the stampa lambda of the test.
    QTest::addColumn<int>("comando");
    QTest::newRow("suppliers") << "Fornitori" << "Codice, Descrizione" << 0;
    QTest::newRow("address book") << "Rubrica" << "RagioneSociale" << 1;
}

// Sixty names of a megabyte each, beginning with the letters and digits a
// number or a date may begin with: each printed cut at its column, in the
// time a list takes, not read again and again as a would-be number.
void TestComandiStampa::nomiDiUnMegabyte()
{
    QFETCH(QString, tabella);
    QFETCH(QString, colonne);
    QFETCH(int, comando);
    AmbienteStampe a;
    // A comma in colonne means that a key column comes before the name. The INSERT then selects i
    // for it; without a key that part of the statement is empty.
    const bool conCodice = colonne.contains(u',');
    // Sixty names of as many characters as a print reads of a text at most,
    // then the same names grown to a megabyte: the second print costs a
    // few times what the first does (the longer names read once from the
    // file, each laid out only to its cut), not the many times more of a
    // megabyte read again and again. Counted in
    // the processor time the program spends, in the same run, so that a
    // busy machine's other work does not count.
    a.esegui(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
        "INSERT INTO %1 (%2) SELECT %3substr('NI7', i % 3 + 1, 1) || i || ' ' "
        "|| replace(hex(zeroblob(32768)), '00', 'ab') FROM n")
                 .arg(tabella, colonne, conCodice ? QStringLiteral("i, ") : QString()));
    // Processor time of the whole process in microseconds. The seconds are widened to 64 bits
    // before the multiplication, so the product cannot overflow where time_t is narrower.
    const auto processore = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    };
    // The clock is read inside the callback, right before and after the print command, so the work
    // StampaSuPdf does around it is left out of the figure.
    const auto stampa = [&](qint64* us) {
        return StampaSuPdf(a, [&] {
            const qint64 inizio = processore();
            (comando == 0 ? StampaElencoFornitoriSintetico : StampaRubrica)();
            *us = processore() - inizio;
        });
    };
    qint64 corti = 0;
    stampa(&corti);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    // The last field after a comma is the name column: "Codice, Descrizione" gives Descrizione,
    // and "RagioneSociale", which has no comma, comes back whole.
    const QString nome = colonne.section(QLatin1Char(','), -1).trimmed();
    // The text up to and including the first space is kept, so "N3 " stays in front. The new tail
    // is 524288 pairs of "ab", 1048576 characters, 16 times the 65536 of the first print.
    a.esegui(QStringLiteral("UPDATE %1 SET %2 = substr(%2, 1, instr(%2, ' ')) || "
                            "replace(hex(zeroblob(524288)), '00', 'ab')")
                 .arg(tabella, nome));
    qint64 lunghi = 0;
    const QStringList pagine = stampa(&lunghi);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    // If all the time grew in step with the length, the second print would take about 16 times the
    // first and go over the limit of 12. The floor of 1000 microseconds keeps a very small first
    // figure from making the limit too tight to meet.
    QVERIFY2(lunghi < 12 * std::max<qint64>(corti, 1000),
             qPrintable(QStringLiteral("%1 us, %2 us for the short names").arg(lunghi).arg(corti)));
    const QString t = pagine.join(QString());
    for (const char* inizio : {"N3 abab", "I1 abab", "72 abab", "N60 abab", "759 abab"})
        QVERIFY2(t.contains(QLatin1String(inizio)), inizio);
    // every name cut to its column
    QVERIFY2(t.size() < 60 * 1000, qPrintable(QString::number(t.size())));
}

void TestComandiStampa::elenchiCaricoScarico()
{
    AmbienteStampe a;
    // Loads and unloads share the table Carico and are told apart by Cs, 'C' or 'S'. The load of
    // 10 January is entered before that of 5 January, so printing in order of entry would fail the
    // date check.
    a.esegui(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Descrizione) VALUES (1, 'Macelleria Rossi'), (2, 'Ortofrutta Bianchi');"
        "INSERT INTO T_DOCUMENTI (Codice, Descrizione) VALUES (1, 'Fattura'), (2, 'DDT'), (3, 'Buono interno');"
        "INSERT INTO T_PAGAMENTI (Codice, Descrizione) VALUES (1, 'Bonifico 30 gg');"
        "INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (1, 'Chef Rossi');"
        "INSERT INTO Carico (NrDocumento, DataCarico, Anno, Importo, CodDocumento, CodFornitore, CodResponsabile,"
        " CodPagamento, Cs) VALUES"
        " ('F-12', '2023-12-28', '2023', 250.5, 1, 1, NULL, 1, 'C'),"
        " ('D-3', '2024-01-10', '2024', 1000, 2, 2, NULL, NULL, 'C'),"
        " ('F-1', '2024-01-05', '2024', 500, 1, 1, NULL, 1, 'C'),"
        " ('S-1', '2024-01-11', '2024', 75.25, 3, NULL, 1, NULL, 'S');"));

    QStringList pagine = StampaSuPdf(a, StampaElencoCarico);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(pagine, "Elenco carichi di magazzino");
    QString t = pagine.join(QString());
    RIGA(t, {"Data", "Numero", "Documento", "Fornitore", "Pagamento", "Importo"});
    RIGA(t, {"28/12/2023", "F-12", "Fattura", "Macelleria Rossi", "Bonifico 30 gg", "250,50"});
    // The year total uses the singular for one document and the plural for two, so 2023 and 2024
    // check one form each.
    RIGA(t, {"Totale anno 2023 (1 documento)", "250,50"});
    // D-3 has no payment code, and the line must be printed all the same with that column empty.
    RIGA(t, {"10/01/2024", "D-3", "DDT", "Ortofrutta Bianchi", "1.000,00"});
    QVERIFY(t.indexOf("Anno 2023") < t.indexOf("Anno 2024"));
    QVERIFY(t.indexOf("05/01/2024") < t.indexOf("10/01/2024"));
    RIGA(t, {"Totale anno 2024 (2 documenti)", "1.500,00"});
    // 250.50 plus 1500.00 makes 1750.50; the 75.25 of the unload S-1 must not be in it.
    RIGA(t, {"3 documenti", "Totale", "1.750,50"});
    QVERIFY(!t.contains("S-1"));

    // The second print reads the same archive, now for the rows with 'S', and shows the person
    // responsible where the first showed the supplier.
    pagine = StampaSuPdf(a, StampaElencoScarico);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(pagine, "Elenco scarichi di magazzino");
    t = pagine.join(QString());
    RIGA(t, {"Data", "Numero", "Documento", "Responsabile", "Importo"});
    RIGA(t, {"11/01/2024", "S-1", "Buono interno", "Chef Rossi", "75,25"});
    RIGA(t, {"1 documento", "Totale", "75,25"});
    QVERIFY(!t.contains("F-12"));
}

void TestComandiStampa::elencoRettifiche()
{
    AmbienteStampe a;
    // RettificaMov is filled without column names, so the values follow the order of its columns:
    // adjustment, product, stock on record, quantity found. R2 gets no movements on purpose.
    a.esegui(QStringLiteral(
        "INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (1, 'Chef Rossi');"
        "INSERT INTO Prodotti (Id_Prodotto, Descrizione) VALUES (10, 'Farina 00'), (11, 'Burro');"
        "INSERT INTO Rettifica (Id_Rettifica, NrRettifica, DataRettifica, CodResponsabile) VALUES"
        " (1, 'R1', '2024-01-15', 1), (2, 'R2', '2024-02-01', NULL);"
        "INSERT INTO RettificaMov VALUES (1, 10, 10, 7.5), (1, 11, 2, 3.25);"));
    const QStringList pagine = StampaSuPdf(a, StampaElencoRettifiche);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(pagine, "Elenco rettifiche di inventario");
    const QString t = pagine.join(QString());
    RIGA(t, {"Prodotto", "Giacenza", "Rilevata", "Differenza"});
    RIGA(t, {"Rettifica n. R1 del 15/01/2024", "Responsabile: Chef Rossi"});
    RIGA(t, {"Burro", "2,00", "3,25", "1,25"});
    // The difference is the quantity found less the stock on record: 7.50 - 10.00 = -2.50 here,
    // and 3.25 - 2.00 = 1.25 for Burro.
    RIGA(t, {"Farina 00", "10,00", "7,50", "-2,50"});
    QVERIFY(t.indexOf("Burro") < t.indexOf("Farina"));
    QVERIFY(t.contains("2 prodotti rettificati"));
    QVERIFY(t.contains("Rettifica n. R2 del 01/02/2024"));
    // An adjustment without movements still prints its heading and a count of zero.
    QVERIFY(t.contains("0 prodotti rettificati"));
    QVERIFY(t.indexOf("R1 del") < t.indexOf("R2 del"));
    QVERIFY(t.contains("Rettifiche: 2"));
}

void TestComandiStampa::economiaAlberghiera()
{
    AmbienteStampe a;
    // without the picture the page still prints
    QStringList pagine = StampaSuPdf(a, StampaEconomiaAlberghiera);
    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(pagine.size(), 1);
    IntestazioniStampa(pagine, "Economia alberghiera");

    QImage figura(400, 300, QImage::Format_RGB32);
    figura.fill(QColor(0, 128, 0));
    // The file name is appended to a.programma as it is, so that path has to end with a separator.
    QVERIFY(figura.save(a.programma + "EconAlb.bmp", "BMP"));
    StampaSuPdf(a, StampaEconomiaAlberghiera);
    // The text of a page cannot show whether a picture was drawn, so the last document is taken
    // from ControlloReport and its page is rendered as an image.
    const auto documento = ControlloReport::Istanza().UltimoDocumento;
    QVERIFY(documento);
    const QImage pagina = documento->renderPage(0, 1.0);   // a pixel a millimetre
    // The picture has one flat colour, so scaling leaves it unchanged and the pixel can be
    // compared exactly. The point must lie inside the picture: a template that moves it needs a
    // new point here.
    QCOMPARE(pagina.pixelColor(105, 120), QColor(0, 128, 0));
}

void TestComandiStampa::schedaImpreseEsterne()
{
    AmbienteStampe a;
    const QStringList pagine = StampaSuPdf(a, StampaSchedaImpreseEsterne);
    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(pagine.size(), 1);
    IntestazioniStampa(pagine, "Scheda Imprese Esterne");
    QVERIFY(pagine[0].contains("Registro degli interventi delle imprese esterne"));
    RIGA(pagine[0], {"Data", "Impresa", "Intervento eseguito", "Entrata", "Uscita", "Firma"});
    // The blanks to fill in by hand are runs of underscores; their length is left open so that the
    // form can be adjusted.
    QVERIFY(pagine[0].contains(QRegularExpression("Mese _+\\s+Anno _+\\s+Responsabile _+")));
}

void TestComandiStampa::unknownItem()
{
    AmbienteStampe a;
    // This name belongs to no direct print. The command must answer false and stay silent, with no
    // box and no status message.
    QVERIFY(!EseguiStampaDiretta("Menu_03_02_02"));
    QVERIFY(a.boxes.isEmpty());
    QVERIFY(a.stato.messaggi.isEmpty());
}

QTEST_MAIN(TestComandiStampa)
#include "tst_comandistampa.moc"
