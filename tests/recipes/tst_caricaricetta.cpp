// Reading a recipe: the header as its boxes show it, the classification,
// the ingredient rows with their quantities, symbols and costs, the group
// titles at their places, and the photo whose file may have gone.
#include "BancoRicette.h"

#include "recipes/ArchivioRicette.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Flattens each row to "chiave|codice|tag|testo", in list order, so that one comparison of string
// lists checks content and order together. Quantities and costs are left out and have their own
// test.
QStringList Righe(const RigheIngredienti& righe)
{
    QStringList out;
    for (const RigaIngrediente& r : righe.righe())
        out << r.chiave + u'|' + r.codice + u'|' + r.tag + u'|' + r.testo;
    return out;
}

// The eight bytes written are no real image, so a photo can count as present here only if the load
// does not decode it. QVERIFY leaves just this helper when the open fails: the failure is
// recorded, but the calling test goes on. The file is flushed and closed when f goes out of scope.
void Tocca(const QString& file)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("immagine");
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row of its
// table. Every run builds its own BancoRicette, fills it with the rows it needs, then calls the
// loader and compares the texts it produced. No run counts on records inserted by another.
class TestCaricaRicetta : public QObject {
    Q_OBJECT
private slots:
    // Each row sets a single recipe column and names the index in txt1 where its text must appear.
    // The column names and types declared here must match the QFETCH and QTEST calls of the test,
    // or the run aborts.
    void intestazione_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<int>("casella");
        QTest::addColumn<QString>("testo");

        // Expected texts use a comma for decimals and a dot for thousands, whatever the locale of
        // the machine: 12.5 gives 12,50 and 1234.5 gives 1.234,50.
        QTest::newRow("prezzo al kg con due decimali") << "PrezzoV" << QVariant(12.5) << 13 << "12,50";
        // A price box drops the zero before the comma. The percentages of the ingredient rows keep
        // it: there 0.5 is shown as 0,50.
        QTest::newRow("prezzo sotto l'unità senza cifra intera") << "PrezzoV" << QVariant(0.5) << 13 << ",50";
        // A default QVariant stands for a database null. The box must stay blank, so a missing
        // price can be told from a price of zero.
        QTest::newRow("prezzo vuoto") << "PrezzoV" << QVariant() << 13 << "";
        QTest::newRow("prezzo a la carte con migliaia") << "PrezzoVPorzione" << QVariant(1234.5) << 16 << "1.234,50";
        QTest::newRow("porzioni") << "Porzioni" << QVariant(4) << 4 << "4";
        QTest::newRow("food cost vuoto: quello delle impostazioni") << "DoruVaze" << QVariant() << 14 << "30";
        // Unlike a price, this percentage is not padded to two decimals: 28.5 stays 28,5.
        QTest::newRow("food cost della ricetta") << "DoruVaze" << QVariant(28.5) << 14 << "28,5";
        QTest::newRow("temperatura negativa") << "TempCons" << QVariant(-18) << 7 << "-18";
    }
    void intestazione()
    {
        QFETCH(QString, colonna);
        QFETCH(QVariant, valore);
        QFETCH(int, casella);
        BancoRicette b;
        const qint64 id = b.ricetta({{colonna, valore}});
        SchedaRicetta s;
        RigheIngredienti righe;
        // A recipe that is not found stops the run here, before any box is compared.
        QVERIFY(CaricaRicetta(id, s, righe).trovata);
        QTEST(s.txt1[casella], "testo");
    }

    // Fills one recipe from several tables and checks that each value reaches its own field:
    // header, translated name, wine, costs, nutrition, classification and method.
    void datiDellaRicetta()
    {
        BancoRicette b;
        // The wine is an ordinary product, inserted first because the recipe stores its id. The
        // load has to return both that id as text and the description looked up through it.
        const qint64 vino = b.prodotto({{"Descrizione", "Barolo"}, {"Id_Tipo", "130"}});
        const qint64 id = b.ricetta(
            {{"Descrizione", "Brasato"}, {"Chef", "Mario"}, {"VinoConsigliato", vino}, {"CostoKg", 7.25},
             {"PrezzoVBanchetto", 10.0}, {"PrezzoV", 3.0}, {"KiloCalorie", 300.0}, {"X100KiloCalorie", 150.0},
             {"Francese", "Boeuf braisé"}},
            {}, {{"Id_Portata", "080"}, {"Id_Categoria", "020"}, {"Id_Stagione", "040"}, {"Id_Regione", "001"},
                 {"Marzo", -1}, {"Vegetariano", 0}, {"Id_Difficolta", "2"}, {"Base", ""}, {"Localita", "Alba"}});
        // The method and its notes live in a table of their own, tied to the recipe by Id_Ricetta.
        // Testo ends up in esecuzione and NoteM in note.
        b.inserisci("Esecuzioni", {{"Id_Ricetta", id}, {"Testo", "Rosolare."}, {"NoteM", "Servire caldo."}});
        SchedaRicetta s;
        RigheIngredienti righe;
        QVERIFY(CaricaRicetta(id, s, righe).trovata);

        QCOMPARE(s.txt1[0], QStringLiteral("Brasato"));
        QCOMPARE(s.txt1[1], QStringLiteral("Mario"));
        QCOMPARE(s.txtPr[0], QStringLiteral("Boeuf braisé"));
        QCOMPARE(s.vino, QString::number(vino));
        QCOMPARE(s.descrizioneVino, QStringLiteral("Barolo"));
        QCOMPARE(s.lblPnl[ricetta::CostoKg], QStringLiteral("7,25"));
        QCOMPARE(s.lblPnl[ricetta::KiloCalorie], QStringLiteral("300"));
        // lbl100 shares its indices with lblPnl: the same KiloCalorie index gives 300 from
        // KiloCalorie in one and 150 from X100KiloCalorie in the other.
        QCOMPARE(s.lbl100[ricetta::KiloCalorie], QStringLiteral("150"));
        // Counter-values at the exchange factor 2.
        QCOMPARE(s.lblPnl[ricetta::ControvalorePrezzoVBanchetto], QStringLiteral("20,00"));
        QCOMPARE(s.lblPnl[ricetta::ControvalorePrezzoV], QStringLiteral("6,00"));
        // PrezzoVPorzione was not given above. Its counter-value still reads 0,00, while the box
        // of a null price stays blank.
        QCOMPARE(s.lblPnl[ricetta::ControvalorePrezzoVPorzione], QStringLiteral("0,00"));
        QCOMPARE(s.portata, QStringLiteral("080"));
        QCOMPARE(s.categoria, QStringLiteral("020"));
        QCOMPARE(s.stagione, QStringLiteral("040"));
        QCOMPARE(s.regione, QStringLiteral("001"));
        // A tick is stored as -1 and its absence as 0. Marzo lands at index 3, the number of the
        // month.
        QVERIFY(s.chk1[3]);
        QVERIFY(!s.chk1[14]);
        QVERIFY(!s.chk1[1]);   // Null: not ticked
        // Id_Difficolta is stored as the text "2" and comes back as a number.
        QCOMPARE(s.difficolta, 2);
        QCOMPARE(s.base, 0);
        QCOMPARE(s.localita, QStringLiteral("Alba"));
        QCOMPARE(s.esecuzione, QStringLiteral("Rosolare."));
        QCOMPARE(s.note, QStringLiteral("Servire caldo."));
        // A load that succeeds must not show a message; the bench collects the boxes in this list.
        QVERIFY(b.boxes.isEmpty());
    }

    // No recipe is inserted, so id 999 cannot exist. The failure is reported through trovata
    // alone, without a message to the user.
    void ricettaInesistente()
    {
        BancoRicette b;
        SchedaRicetta s;
        RigheIngredienti righe;
        QVERIFY(!CaricaRicetta(999, s, righe).trovata);
        QVERIFY(b.boxes.isEmpty());
    }

    // Quantities by weight are stored in kilograms; um 0 shows them in grams and um 1 in
    // kilograms. The cost is price times stored quantity, divided by the content of the package
    // where there is one, and does not depend on the unit shown.
    void quantitaECosti_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("maschera");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QVariant>("prezzo");
        QTest::addColumn<QVariant>("qtaContenuta");
        QTest::addColumn<QVariant>("pesoRiferimento");
        QTest::addColumn<QVariant>("quantita");
        QTest::addColumn<QVariant>("percentuale");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("perc");

        const QVariant nulla;
        // 0.25 kg is shown as 250 gr, and the cost is 8 x 0.25 = 2,000, which reads as two with
        // three decimals, not two thousand.
        QTest::newRow("grammi") << 0 << ".00" << "010" << QVariant(8.0) << nulla << nulla << QVariant(0.25)
                                << QVariant(12.5) << "250" << "gr" << "2,000" << "12,50";
        // A zero quantity must show as 0 and not as a blank. Its cost is also a bare 0, without
        // the three decimals of other amounts.
        QTest::newRow("0 g si vede 0") << 0 << ".00" << "010" << QVariant(8.0) << nulla << nulla << QVariant(0.0)
                                       << nulla << "0" << "gr" << "0" << "";
        // Both separators appear in this row: 1.500 is fifteen hundred grams, while 12,000 is a
        // cost of twelve, from 8 x 1.5.
        QTest::newRow("grammi con migliaia") << 0 << ".00" << "010" << QVariant(8.0) << nulla << nulla
                                             << QVariant(1.5) << QVariant(0.5) << "1.500" << "gr" << "12,000" << "0,50";
        QTest::newRow("chilogrammi") << 1 << ".00" << "010" << QVariant(8.0) << nulla << nulla << QVariant(0.25)
                                     << nulla << "0,250" << "Kg" << "2,000" << "";
        // A unit that counts pieces is not turned into grams: 3 stays 3, and the cost is 3 x 0.4 =
        // 1,200.
        QTest::newRow("pezzi in grammi") << 0 << ".00" << "040" << QVariant(0.4) << nulla << nulla << QVariant(3)
                                         << nulla << "3" << "NR" << "1,200" << "";
        // a count is never padded
        QTest::newRow("pezzi in chili") << 1 << ".00" << "040" << QVariant(0.4) << nulla << nulla
                                        << QVariant(12) << nulla << "12" << "NR" << "4,800" << "";
        // The price of 10 is for a package holding 5, so 1 kg costs 10 / 5 = 2,000.
        QTest::newRow("contenuto della confezione") << 0 << ".00" << "010" << QVariant(10.0) << QVariant(5.0) << nulla
                                                    << QVariant(1.0) << nulla << "1.000" << "gr" << "2,000" << "";
        // The reference weight does not enter the cost of a counted product: 2 x 10 = 20,000.
        // Multiplying by 0.2 as well would give 4,000.
        QTest::newRow("pezzo con peso di riferimento") << 0 << ".00" << "040" << QVariant(10.0) << nulla
                                                       << QVariant(0.2) << QVariant(2) << nulla << "2" << "NR"
                                                       << "20,000" << "";
        // A product with a null price still gives a readable row, with cost 0.
        QTest::newRow("senza prezzo") << 0 << ".00" << "010" << nulla << nulla << nulla << QVariant(0.5) << nulla
                                      << "500" << "gr" << "0" << "";
        // The cost has three decimals here too, as with the two-decimal mask, so 1.2345 rounds to
        // 1,235.
        QTest::newRow("valuta a tre decimali") << 0 << ".000" << "010" << QVariant(1.2345) << nulla << nulla
                                               << QVariant(1.0) << nulla << "1.000" << "gr" << "1,235" << "";
        QTest::newRow("valuta senza decimali") << 0 << "" << "010" << QVariant(1234.0) << nulla << nulla
                                               << QVariant(1.0) << nulla << "1.000" << "gr" << "1.234" << "";
        // a unit with no symbols is no kilogram: counted, as it is stored
        QTest::newRow("unità senza sigle") << 0 << ".00" << "999" << QVariant(1.0) << nulla << nulla
                                           << QVariant(1.0) << nulla << "1" << "" << "1,000" << "";
    }
    void quantitaECosti()
    {
        QFETCH(int, um);
        QFETCH(QString, maschera);
        QFETCH(QString, unita);
        BancoRicette b;
        // The unit and the currency mask are global state read by the load, so they must be set
        // before CaricaIngredienti. Each row sets both and so does not inherit them from the row
        // before.
        G().Impostazioni.UM = qint16(um);
        G().MascheraBase = maschera;
        QVariantMap p{{"Descrizione", "Farina"}, {"Id_UnitaMisura", unita}};
        QFETCH(QVariant, prezzo);
        QFETCH(QVariant, qtaContenuta);
        QFETCH(QVariant, pesoRiferimento);
        p.insert("Prezzo", prezzo);
        p.insert("QtaContenuta", qtaContenuta);
        p.insert("PesoRiferimento", pesoRiferimento);
        const qint64 prodotto = b.prodotto(p);
        QFETCH(QVariant, quantita);
        QFETCH(QVariant, percentuale);
        const qint64 id = b.ricetta({});
        b.inserisci("Ingredienti", {{"Id_Ricetta", id}, {"Id_Prodotto", prodotto}, {"Quantita", quantita},
                                    {"Percentuale", percentuale}, {"Posizione", 1}});

        RigheIngredienti righe;
        // Loads the ingredient rows directly, without the header, so the recipe itself needs no
        // column values.
        CaricaIngredienti(id, righe);
        QCOMPARE(righe.conta(), 1);
        // Rows are numbered from 1. The count checked just before makes sure that this row exists.
        const RigaIngrediente& r = righe.riga(1);
        QCOMPARE(r.tag, QStringLiteral("P"));
        QCOMPARE(r.testo, QStringLiteral("Farina"));
        QCOMPARE(r.codice, QStringLiteral("I%1").arg(prodotto));
        QCOMPARE(r.unita, unita);
        QTEST(r.quantita, "testo");
        QTEST(r.sigla, "sigla");
        QTEST(r.costo, "costo");
        QTEST(r.percentuale, "perc");
    }

    // Lines at 2, 3 and 5, titles at 1 and 4; two lines of one product; a
    // line of a product that is gone is not read, so a title beyond the rows
    // read goes to the end, as does one without a position.
    void ordineETitoli_data()
    {
        QTest::addColumn<bool>("prodottoMancante");
        QTest::addColumn<QStringList>("attese");
        // %1 and %2 stand for the ids of Uova and Zucchero, known only once the products are
        // inserted. The key of an ingredient starts with the count of that product so far: the
        // second Uova gets 0002, so keys stay distinct even when a product repeats. A title's key
        // is T and its position in three digits.
        QTest::newRow("titolo, riga, riga, titolo, riga")
            << false
            << QStringList{"T001|T001|T|Base", "0001I%1|I%1|P|Uova", "0001I%2|I%2|P|Zucchero",
                           "T004|T004|T|Crema", "0002I%1|I%1|P|Uova"};
        // Ingredients lie at 2, 3, 5 and 6, and the one at 5 is dropped. With Base and Crema in
        // place only five rows are read, so the title at 8 lies beyond them and goes last. The
        // title at 0 joins it at the end but comes first of the two, though it is inserted after
        // it.
        QTest::newRow("riga di un prodotto scomparso")
            << true
            << QStringList{"T001|T001|T|Base", "0001I%1|I%1|P|Uova", "0001I%2|I%2|P|Zucchero",
                           "T004|T004|T|Crema", "0002I%1|I%1|P|Uova", "T000|T000|T|Senza posto",
                           "T008|T008|T|Decorazione"};
    }
    void ordineETitoli()
    {
        QFETCH(bool, prodottoMancante);
        QFETCH(QStringList, attese);
        BancoRicette b;
        const qint64 uova = b.prodotto({{"Descrizione", "Uova"}});
        const qint64 zucchero = b.prodotto({{"Descrizione", "Zucchero"}});
        const qint64 id = b.ricetta({});
        auto riga = [&](qint64 p, int pos) {
            b.inserisci("Ingredienti", {{"Id_Ricetta", id}, {"Id_Prodotto", p}, {"Quantita", 0.1}, {"Posizione", pos}});
        };
        auto titolo = [&](const char* t, const QVariant& pos) {
            b.inserisci("Ingredienti_T", {{"Id_Ricetta", id}, {"Testo", t}, {"Posizione", pos}});
        };
        // Stored out of order: the positions decide.
        riga(zucchero, 3);
        // The second Uova moves to 6 to leave position 5 to the line whose product is missing.
        riga(uova, prodottoMancante ? 6 : 5);
        riga(uova, 2);
        titolo("Crema", 4);
        titolo("Base", 1);
        if (prodottoMancante) {
            // No product with this id is created here, so the line points to nothing and must not
            // appear among the rows.
            riga(99999, 5);
            titolo("Decorazione", 8);
            titolo("Senza posto", 0);
        }
        RigheIngredienti righe;
        CaricaIngredienti(id, righe);
        // Loops by reference because replace changes the string in place. It also returns that
        // string, which lets the two replacements be chained.
        for (QString& a : attese)
            a.replace(QStringLiteral("%1"), QString::number(uova)).replace(QStringLiteral("%2"), QString::number(zucchero));
        QCOMPARE(Righe(righe), attese);
    }

    void foto_data()
    {
        QTest::addColumn<QString>("cartella");        // as the row names it; "" the photo folder
        QTest::addColumn<QString>("nomeRiga");
        QTest::addColumn<QString>("fileSuDisco");      // "" none; ending in "/" a folder
        QTest::addColumn<int>("stato");
        QTest::addColumn<bool>("rigaIntatta");
        QTest::addColumn<int>("messaggio");            // the text of the one box shown, 0 none

        QTest::newRow("presente") << "" << "torta.jpg" << "torta.jpg" << int(FotoCaricata::Presente) << true << 0;
        // The row differs from the disk in the case of both folder and file name. The photo must
        // be found all the same, even where the file system tells cases apart.
        QTest::newRow("presente con altre maiuscole") << "MAIUSCOLE" << "torta.jpg" << "Torta.JPG"
                                                     << int(FotoCaricata::Presente) << true << 0;
        // The folder can be read and the file is not in it, so the photo is known to be gone: the
        // name is cleared from the record and message 46 tells the user.
        QTest::newRow("cartella senza il file: riferimento tolto") << "" << "torta.jpg" << ""
                                                                  << int(FotoCaricata::Rimossa) << false << 46;
        // When the folder itself cannot be reached, nothing proves that the photo is gone. The
        // reference is kept and no message appears.
        QTest::newRow("cartella irraggiungibile: riferimento tenuto") << "/non/esiste/" << "torta.jpg" << ""
                                                                     << int(FotoCaricata::NonRaggiungibile) << true << 0;
        QTest::newRow("senza foto") << "" << "" << "" << int(FotoCaricata::Nessuna) << true << 0;
        // there, but no photo a file could hold: said as it is
        QTest::newRow("un dispositivo") << "/dev/" << "zero" << "" << int(FotoCaricata::Rimossa) << false << 1073;
        // Something with the right name exists, but it is a folder. It is treated as no photo: the
        // reference is cleared, with message 1073 instead of 46.
        QTest::newRow("una cartella col nome della foto") << "" << "torta.jpg" << "torta.jpg/"
                                                          << int(FotoCaricata::Rimossa) << false << 1073;
    }
    void foto()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, nomeRiga);
        QFETCH(QString, fileSuDisco);
        QFETCH(int, messaggio);
        BancoRicette b;
        // percorso is only what the record says. Whatever is put on disk goes under b.foto, so the
        // two can be made to disagree.
        QString percorso = b.foto;
        if (cartella == QLatin1String("MAIUSCOLE"))
            percorso = b.foto.toUpper();
        else if (!cartella.isEmpty())
            percorso = cartella;
        if (fileSuDisco.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(b.foto + fileSuDisco));
        else if (!fileSuDisco.isEmpty())
            Tocca(b.foto + fileSuDisco);
        const qint64 id = b.ricetta({});
        b.inserisci("Fotografie", {{"Id_Ricetta", id}, {"PathFile", percorso}, {"NomeFile", nomeRiga}});

        SchedaRicetta s;
        RigheIngredienti righe;
        const EsitoCaricamento e = CaricaRicetta(id, s, righe);

        QTEST(int(e.foto.stato), "stato");
        // The path returned must carry the spelling found on disk, Torta.JPG, and not the one in
        // the record.
        if (e.foto.stato == FotoCaricata::Presente)
            QCOMPARE(e.foto.file, b.foto + fileSuDisco);
        QFETCH(bool, rigaIntatta);
        // Reads the record back from the database, since clearing a reference must be saved and
        // not just left out of the loaded sheet. The next check makes sure that the sheet agrees
        // with it.
        QCOMPARE(b.valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {id}).toString(),
                 rigaIntatta ? nomeRiga : QString());
        QCOMPARE(s.fileFoto, rigaIntatta ? nomeRiga : QString());
        QCOMPARE(b.boxes.size(), messaggio ? 1 : 0);
        // Message 1073 is compared in full: its text, a line break, then the path built from the
        // folder and name in the record, with native separators. For other messages it is enough
        // that the box contains the text.
        if (messaggio == 1073)
            QCOMPARE(b.boxes[0].testo, TestoMessaggio(1073) + QLatin1Char('\n')
                                           + QDir::toNativeSeparators(QDir(percorso).filePath(nomeRiga)));
        else if (messaggio)
            QVERIFY(b.boxes[0].testo.contains(TestoMessaggio(messaggio)));
    }

    // A text column gives its declared length, whole and decimal numbers share the fixed
    // LunghezzaCifra, and a column that is not in the table gives 0 instead of failing.
    void lunghezzeDalleDefinizioni_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("lunghezza");
        QTest::newRow("testo da 100") << "Descrizione" << 100;
        QTest::newRow("intero") << "TempoPreph" << LunghezzaCifra;
        QTest::newRow("decimale") << "PrezzoV" << LunghezzaCifra;
        QTest::newRow("colonna sconosciuta") << "Nessuna" << 0;
    }
    void lunghezzeDalleDefinizioni()
    {
        QFETCH(QString, colonna);
        // The bench is not named again, but it has to be alive while the column definitions of
        // Ricette are looked up.
        BancoRicette b;
        QTEST(LunghezzaMassima(QStringLiteral("Ricette"), colonna), "lunghezza");
    }
};

// Generates the main function that runs the class. The moc include after it is needed because a
// class with Q_OBJECT is defined in a source file, and it must come after that class.
QTEST_MAIN(TestCaricaRicetta)
#include "tst_caricaricetta.moc"
